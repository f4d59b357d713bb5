"""RaidenFTPD commands that change accounts: one short "200" line each.

Every change is also written to the user-changes log that UCHANGES shows.
"""

import time

from .model import SimError
from .reply import single

CLASSES = {"0": "root", "1": "super", "2": "normal", "3": "guest"}


class RaidenAdmin:
    def changed(self, ctx, text):
        self.state.uchanges.append((self.now(), ctx.user, text))
        return single(200, text)

    def cmd_chlvl(self, ctx, rest):
        name, level = self.need(rest.split(), 2, "<user> <0|1|2|3>")[:2]
        u = self.user(name)
        if level not in CLASSES:
            raise SimError("class", level)
        u.user_class = CLASSES[level]
        return self.changed(ctx, "class of %s set to %s." % (name, u.user_class))

    def cmd_chratio(self, ctx, rest):
        name, ratio = self.need(rest.split(), 2, "<user> <ratio>")[:2]
        u = self.user(name)
        u.ratio = self.ranged(ratio, 0, 100)
        return self.changed(ctx, "ratio of %s set to %s." % (name, ratio))

    def cmd_enable(self, ctx, rest):
        u = self.user(self.need(rest.split(), 1, "<user>")[0])
        u.enabled = True
        return self.changed(ctx, "user %s enabled." % u.name)

    def cmd_disable(self, ctx, rest):
        u = self.user(self.need(rest.split(), 1, "<user>")[0])
        u.enabled = False
        return self.changed(ctx, "user %s disabled." % u.name)

    def cmd_expire(self, ctx, rest):
        name, date = self.need(rest.split(), 2, "<user> <YYYY/MM/DD>")[:2]
        u = self.user(name)
        try:
            time.strptime(date, "%Y/%m/%d")
        except ValueError:
            raise SimError("date", date) from None
        u.expire_date = date
        return self.changed(ctx, "user %s expires on %s." % (name, date))

    def cmd_chlogin(self, ctx, rest):
        name, logins = self.need(rest.split(), 2, "<user> <logins>")[:2]
        u = self.user(name)
        u.max_logins = self.ranged(logins, 0, 1000)
        return self.changed(ctx, "logins of %s set to %s." % (name, logins))

    def cmd_chpass(self, ctx, rest):
        name, password = self.need(rest.split(None, 1), 2, "<user> <password>")
        self.user(name).set_password(password.strip())
        return self.changed(ctx, "password of %s changed." % name)

    def cmd_chgrp(self, ctx, rest):
        name, groups = self.need(rest.split(), 2, "<user> <group>[,<group>...]")[:2]
        u = self.user(name)
        wanted = list(dict.fromkeys(g for g in groups.split(",") if g))
        for g in wanted:
            if g not in self.state.groups:
                self.state.add_group(g, "")
        u.groups = wanted
        return self.changed(ctx, "groups of %s set to %s." % (name, ",".join(wanted)))

    def cmd_delgrp(self, ctx, rest):
        name, group = self.need(rest.split(), 2, "<user> <group>")[:2]
        u = self.user(name)
        if group not in u.groups:
            raise SimError("group", group)
        u.groups.remove(group)
        return self.changed(ctx, "%s removed from group %s." % (name, group))

    def cmd_addip(self, ctx, rest):
        name, mask = self.need(rest.split(), 2, "<user> <ident@ip>")[:2]
        self.state.add_ip(self.user(name), mask)
        return self.changed(ctx, "ip %s added to %s." % (mask, name))

    def cmd_delip(self, ctx, rest):
        name, mask = self.need(rest.split(), 2, "<user> <ident@ip>")[:2]
        u = self.user(name)
        # The page sends site-wide masks with a user name too, so look
        # everywhere a mask can be.
        for masks in (u.ip_deny, self.state.site_allow, self.state.site_deny):
            if mask in masks:
                masks.remove(mask)
                return self.changed(ctx, "ip %s removed." % mask)
        self.state.del_ip(u, mask)
        return self.changed(ctx, "ip %s removed from %s." % (mask, name))

    def cmd_give(self, ctx, rest):
        name, amount = self.need(rest.split(), 2, "<user> <MB>")[:2]
        u = self.user(name)
        u.credits += self.ranged(amount, 0, 1 << 40) * 1024
        return self.changed(ctx, "gave %s MB credit to %s." % (amount, name))

    def cmd_take(self, ctx, rest):
        name, amount = self.need(rest.split(), 2, "<user> <MB>")[:2]
        u = self.user(name)
        kb = self.ranged(amount, 0, 1 << 40) * 1024
        if kb > u.credits:
            raise SimError("credits", name)
        u.credits -= kb
        return self.changed(ctx, "took %s MB credit from %s." % (amount, name))

    def cmd_adduser(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <password> [<group>]")
        group = args[2] if len(args) > 2 else None
        if group is not None and group not in self.state.groups:
            self.state.add_group(group, "")
        self.state.add_user(args[0], args[1], ctx.user, group)
        return self.changed(ctx, "user %s added." % args[0])

    def cmd_deluser(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        self.user(name)
        # RaidenFTPD has no deleted state: the account is gone at once.
        del self.state.users[name]
        return self.changed(ctx, "user %s deleted." % name)

    def cmd_kick(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        victims = [s for s in self.state.online(name) if s is not ctx.session]
        if not victims:
            raise SimError("online", name)
        for s in victims:
            self.state.close_session(s)
            if s.handler is not None:
                s.handler.kicked()
        return single(200, "%s kicked." % name)
