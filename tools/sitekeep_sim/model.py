"""In-memory state of a simulated site: users, groups, sessions, logs.

One model serves every personality: the glFTPD user record is the richest
of the four daemons, so it carries every field and the other daemons show
the subset (plus a few RaidenFTPD-only fields) they know about.
"""

import fnmatch
import hashlib
import time

# Flag characters of a glFTPD user and the names "SITE USERS <flag>" takes.
FLAG_NAMES = {
    "SITEOP": "1", "GADMIN": "2", "GLOCK": "3", "EXEMPT": "4", "COLOR": "5",
    "DELETED": "6", "USEREDIT": "7", "ANONYMOUS": "8", "NUKE": "A",
    "UNNUKE": "B", "UNDUPE": "C", "KICK": "D", "KILL": "E", "TAKE": "F",
    "GIVE": "G", "USERS": "H", "IDLER": "I",
}
VALID_FLAGS = set("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")

PERIODS = ("day", "week", "month", "all")
IP_SLOTS = 10


class SimError(Exception):
    """A command that the daemon refuses; each personality words the reply.

    kind names the reason ("user" = no such user, "group", "exists", ...),
    subject the name or value it is about.
    """

    def __init__(self, kind, subject=""):
        super().__init__(kind, subject)
        self.kind = kind
        self.subject = subject


def valid_name(name, longest):
    return 0 < len(name) <= longest and all(c.isalnum() or c in "_-." for c in name)


def hash_password(password):
    # Passwords never sit in memory in the clear, not even in a test peer.
    return hashlib.sha256(("sitekeep-sim:" + password).encode("utf-8")).hexdigest()


class Transfer:
    """Files, kilobytes and seconds of one direction in one period."""

    __slots__ = ("files", "kbytes", "seconds")

    def __init__(self, files=0, kbytes=0, seconds=0):
        self.files = files
        self.kbytes = kbytes
        self.seconds = seconds

    def speed(self):
        return self.kbytes / self.seconds if self.seconds else 0.0


class User:
    __slots__ = (
        "name", "password_hash", "comment", "created", "added_by", "expires",
        "time_on_today", "last_seen", "flags", "idle_time", "ratio", "sratios",
        "credits", "total_logins", "max_logins", "same_ip", "max_sim_up",
        "max_sim_down", "max_ulspeed", "max_dlspeed", "times_nuked", "bytes_nuked",
        "wkly_allotment", "allotment_section", "messages", "time_limit",
        "gadmin_slots", "leech_slots", "tagline", "groups", "priv_groups", "ips",
        "homedir", "startup_dir", "timeframe", "up", "down",
        # RaidenFTPD keeps a class, an enabled state, an expiry date, a login
        # limit of its own and a list of masks that may not log on.
        "user_class", "enabled", "expire_date", "ip_deny", "timeout",
    )

    def __init__(self, name, created=0.0, added_by="glftpd", up=None, down=None):
        self.name = name
        self.password_hash = ""
        self.comment = ""
        self.created = created
        self.added_by = added_by
        self.expires = 0
        self.time_on_today = 0
        self.last_seen = created
        self.flags = "3"
        self.idle_time = 0
        self.ratio = 3
        self.sratios = {}
        self.credits = 15000  # kilobytes, as in a fresh glFTPD account
        self.total_logins = 0
        self.max_logins = 2
        self.same_ip = 0
        self.max_sim_up = -1
        self.max_sim_down = -1
        self.max_ulspeed = 0.0
        self.max_dlspeed = 0.0
        self.times_nuked = 0
        self.bytes_nuked = 0
        self.wkly_allotment = 0
        self.allotment_section = 0
        self.messages = []
        self.time_limit = 0
        self.gadmin_slots = 0
        self.leech_slots = 0
        self.tagline = "No Tagline Set"
        self.groups = []
        self.priv_groups = []
        self.ips = [""] * IP_SLOTS
        self.homedir = "/site"
        self.startup_dir = "/"
        self.timeframe = (0, 0)
        self.up = up if up is not None else {p: Transfer() for p in PERIODS}
        self.down = down if down is not None else {p: Transfer() for p in PERIODS}
        self.user_class = "normal"
        self.enabled = True
        self.expire_date = ""
        self.ip_deny = []
        self.timeout = 300

    @property
    def deleted(self):
        return "6" in self.flags

    @property
    def group(self):
        return self.groups[0] if self.groups else ""

    def set_password(self, password):
        self.password_hash = hash_password(password)

    def masks(self):
        return [m for m in self.ips if m]


class Group:
    __slots__ = ("name", "description", "private", "logins", "slots")

    def __init__(self, name, description, private=False):
        self.name = name
        self.description = description
        self.private = private
        self.logins = 0
        self.slots = (0, 0)


class Session:
    """One logged-on connection; real ones carry the handler that serves them."""

    __slots__ = ("pid", "user", "ident", "host", "since", "last_active", "action",
                 "file", "speed", "encrypted", "handler")

    def __init__(self, pid, user, host, since, ident="*", handler=None):
        self.pid = pid
        self.user = user
        self.ident = ident
        self.host = host
        self.since = since
        self.last_active = since
        self.action = "IDLE"
        self.file = ""
        self.speed = 0.0
        self.encrypted = False
        self.handler = handler


class Release:
    """A directory of the dir log: what NEW, SEARCH and DUPE look through."""

    __slots__ = ("path", "user", "group", "time", "files", "kbytes")

    def __init__(self, path, user, group, when, files, kbytes):
        self.path = path
        self.user = user
        self.group = group
        self.time = when
        self.files = files
        self.kbytes = kbytes

    @property
    def name(self):
        return self.path.rstrip("/").rsplit("/", 1)[-1]


class Nuke:
    __slots__ = ("path", "nuker", "time", "multiplier", "reason", "kbytes", "nukees",
                 "unnuked", "unnuker", "unnuke_reason", "unnuke_time")

    def __init__(self, path, nuker, when, multiplier, reason, kbytes, nukees):
        self.path = path
        self.nuker = nuker
        self.time = when
        self.multiplier = multiplier
        self.reason = reason
        self.kbytes = kbytes
        self.nukees = nukees
        self.unnuked = False
        self.unnuker = ""
        self.unnuke_reason = ""
        self.unnuke_time = 0.0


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
        pool = self.sorted_users() if group is None else self.members(group)
        stats = [(getattr(u, direction)[period], u) for u in pool]
        stats = [s for s in stats if s[0].files or s[0].kbytes]
        stats.sort(key=lambda s: (-s[0].kbytes, s[1].name))
        return stats[:count]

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
