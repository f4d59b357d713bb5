"""The site's state as one object: what SITE commands read and change."""

import fnmatch
import heapq
import time

from .model import IP_SLOTS, VALID_FLAGS, Group, Session, SimError, Transfer, User, valid_name


class SiteState:
    """Everything that SITE commands read and change."""

    def __init__(self, now=None):
        self.started = time.time() if now is None else now
        self.users = {}
        self.groups = {}
        self.sessions = []
        self.dirlog = []
        self.dupefiles = []
        self.nukes = []
        self.requests = []
        self.logins_log = []
        self.syslog = []
        self.site_allow = []
        self.site_deny = []
        self.next_pid = 20001
        self.stealth = False
        self.site_open = True
        self.uchanges = []
        # Until this time new connections are turned away (the crowd's "refuse").
        self.refuse_until = 0.0

    # --- look-ups -------------------------------------------------------

    def user(self, name):
        user = self.users.get(name)
        if user is None:
            raise SimError("user", name)
        return user

    def group(self, name):
        """A group by name; private groups may be written with their "*"."""
        group = self.groups.get(name)
        if group is None and name.startswith("*"):
            group = self.groups.get(name[1:])
            if group is not None and not group.private:
                group = None
        if group is None:
            raise SimError("group", name)
        return group

    def sorted_users(self, deleted=False):
        return sorted((u for u in self.users.values() if u.deleted == deleted),
                      key=lambda u: u.name)

    def members(self, group_name, include_deleted=False):
        found = []
        for user in self.users.values():
            if user.deleted and not include_deleted:
                continue
            if group_name in user.groups or group_name in user.priv_groups:
                found.append(user)
        return sorted(found, key=lambda u: u.name)

    def member_count(self, group_name):
        return sum(1 for u in self.users.values()
                   if not u.deleted and group_name in u.groups)

    def online(self, name=None):
        return [s for s in self.sessions if name is None or s.user == name]

    # --- user changes ----------------------------------------------------

    def add_user(self, name, password, added_by, group=None, masks=()):
        if name in self.users:
            raise SimError("exists", name)
        if not valid_name(name, 23):
            raise SimError("badname", name)
        if group is not None:
            self.group(group)
        user = User(name, created=time.time(), added_by=added_by)
        user.set_password(password)
        user.last_seen = 0
        if group is not None:
            user.groups.append(group)
        for mask in masks[:IP_SLOTS]:
            self.add_ip(user, mask)
        self.users[name] = user
        return user

    def rename_user(self, old, new):
        user = self.user(old)
        if new in self.users:
            raise SimError("exists", new)
        if not valid_name(new, 23):
            raise SimError("badname", new)
        del self.users[old]
        user.name = new
        self.users[new] = user
        for session in self.sessions:
            if session.user == old:
                session.user = new
        return user

    def delete_user(self, name):
        user = self.user(name)
        if user.deleted:
            raise SimError("deleted", name)
        user.flags += "6"
        return user

    def readd_user(self, name):
        user = self.user(name)
        if not user.deleted:
            raise SimError("notdeleted", name)
        user.flags = user.flags.replace("6", "")
        return user

    def purge(self, name=None):
        """Removes deleted users for good; returns the names removed."""
        if name is not None:
            user = self.user(name)
            if not user.deleted:
                raise SimError("notdeleted", name)
            del self.users[name]
            return [name]
        gone = [u.name for u in self.users.values() if u.deleted]
        for n in gone:
            del self.users[n]
        return gone

    def toggle_group(self, user, group_name):
        """glFTPD's CHGRP: one call joins, the next leaves. Returns True on join."""
        group = self.group(group_name)
        members = user.priv_groups if group.private else user.groups
        if group.name in members:
            members.remove(group.name)
            return False
        members.append(group.name)
        return True

    @staticmethod
    def add_ip(user, mask):
        if "@" not in mask or len(mask) > 64:
            raise SimError("badmask", mask)
        if mask in user.ips:
            raise SimError("dupmask", mask)
        for i, slot in enumerate(user.ips):
            if not slot:
                user.ips[i] = mask
                return i
        raise SimError("full", user.name)

    @staticmethod
    def del_ip(user, mask):
        """Removes a mask, given as text or as its slot number."""
        if mask.isdigit() and int(mask) < IP_SLOTS and user.ips[int(mask)]:
            index = int(mask)
        elif mask in user.ips:
            index = user.ips.index(mask)
        else:
            raise SimError("nomask", mask)
        removed = user.ips[index]
        user.ips[index] = ""
        return removed

    @staticmethod
    def apply_flags(user, value):
        """"+34-A" adds and removes; a value without a sign replaces."""
        if not value:
            raise SimError("badflags", value)
        if value[0] not in "+-":
            if not set(value) <= VALID_FLAGS:
                raise SimError("badflags", value)
            user.flags = "".join(dict.fromkeys(value))
            return
        flags = user.flags
        sign = "+"
        for c in value:
            if c in "+-":
                sign = c
            elif c not in VALID_FLAGS:
                raise SimError("badflags", value)
            elif sign == "+" and c not in flags:
                flags += c
            elif sign == "-":
                flags = flags.replace(c, "")
        user.flags = flags

    # --- groups ----------------------------------------------------------

    def add_group(self, name, description):
        if name in self.groups:
            raise SimError("gexists", name)
        if not valid_name(name, 15):
            raise SimError("badname", name)
        group = Group(name, description)
        self.groups[name] = group
        return group

    def delete_group(self, name):
        group = self.group(name)
        if group.private:
            raise SimError("private", group.name)
        if self.member_count(group.name):
            raise SimError("members", group.name)
        for user in self.users.values():
            if group.name in user.groups:
                user.groups.remove(group.name)
        del self.groups[group.name]
        return group

    def rename_group(self, old, new):
        group = self.group(old)
        if group.private:
            raise SimError("private", group.name)
        if new in self.groups:
            raise SimError("gexists", new)
        if not valid_name(new, 15):
            raise SimError("badname", new)
        del self.groups[group.name]
        for user in self.users.values():
            user.groups = [new if g == group.name else g for g in user.groups]
        group.name = new
        self.groups[new] = group
        return group

    # --- sessions ----------------------------------------------------------

    def open_session(self, user, host, handler=None):
        session = Session(self.next_pid, user, host, time.time(), handler=handler)
        self.next_pid += 1
        self.sessions.append(session)
        if user in self.users:
            record = self.users[user]
            record.total_logins += 1
            record.last_seen = session.since
        self.logins_log.append((session.since, user, host))
        return session

    def close_session(self, session):
        if session in self.sessions:
            self.sessions.remove(session)

    # --- dupe and dir logs ---------------------------------------------------

    def search_dirlog(self, terms):
        terms = [t.lower() for t in terms]
        return [r for r in self.dirlog if all(t in r.path.lower() for t in terms)]

    def undupe(self, mask):
        """Drops matching file names from the dupe database; returns them."""
        gone = [f for f in self.dupefiles if fnmatch.fnmatchcase(f[0].lower(), mask.lower())]
        self.dupefiles = [f for f in self.dupefiles if f not in gone]
        return gone

    # --- statistics ----------------------------------------------------------

    def top_users(self, period, direction, count, group=None):
        pool = (u for u in self.users.values()
                if not u.deleted and (group is None or group in u.groups or group in u.priv_groups))
        stats = ((getattr(u, direction)[period], u) for u in pool)
        # A partial sort: on a site of 50,000 users only the top few matter.
        return heapq.nsmallest(count, (s for s in stats if s[0].files or s[0].kbytes),
                               key=lambda s: (-s[0].kbytes, s[1].name))

    def top_groups(self, period, direction, count):
        totals = {}
        for user in self.users.values():
            if user.deleted or not user.groups:
                continue
            t = getattr(user, direction)[period]
            agg = totals.setdefault(user.groups[0], Transfer())
            agg.files += t.files
            agg.kbytes += t.kbytes
            agg.seconds += t.seconds
        ranked = [(t, self.groups[g]) for g, t in totals.items() if g in self.groups and t.kbytes]
        ranked.sort(key=lambda s: (-s[0].kbytes, s[1].name))
        return ranked[:count]

    def totals(self, period):
        up, down = Transfer(), Transfer()
        for user in self.users.values():
            for agg, t in ((up, user.up[period]), (down, user.down[period])):
                agg.files += t.files
                agg.kbytes += t.kbytes
                agg.seconds += t.seconds
        return up, down
