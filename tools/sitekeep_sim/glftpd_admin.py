"""glFTPD commands that change users and groups."""

from .model import SimError

MAX_LINES = 40  # longest list of per-user lines before "... and n more"


# Commands that only a siteop (flag 1) may use; GADDUSER also a group admin (flag 2) of the group.
SITEOP_ONLY = ("CHANGE", "CHPASS", "CHGRP", "ADDIP", "DELIP", "RENUSER", "DELUSER", "READD", "PURGE",
               "ADDUSER", "GRPADD", "GRPDEL", "GRPREN", "GRPNFO", "GRPLOG", "GIVE", "TAKE", "KICK", "KILL")


class GlftpdAdmin:
    def register_admin(self):
        self.commands.update({
            "CHANGE": self.cmd_change, "CHPASS": self.cmd_chpass, "CHGRP": self.cmd_chgrp,
            "ADDIP": self.cmd_addip, "DELIP": self.cmd_delip, "RENUSER": self.cmd_renuser,
            "DELUSER": self.cmd_deluser, "READD": self.cmd_readd, "PURGE": self.cmd_purge,
            "GADDUSER": self.cmd_gadduser, "ADDUSER": self.cmd_adduser,
            "GRPADD": self.cmd_grpadd, "GRPDEL": self.cmd_grpdel, "GRPREN": self.cmd_grpren,
            "GRPNFO": self.cmd_grpnfo, "GRPLOG": self.cmd_grplog,
            "GIVE": self.cmd_give, "TAKE": self.cmd_take, "MSG": self.cmd_msg,
        })

    def guard_admin(self):
        """Wraps the siteop-only commands; call once every command is registered."""
        for verb in SITEOP_ONLY:
            self.commands[verb] = self.siteop_only(verb, self.commands[verb])

    def siteop_only(self, verb, handler):
        def run(ctx, rest):
            if not self.is_siteop(ctx):
                raise SimError("denied", verb)
            return handler(ctx, rest)
        return run

    def caller(self, ctx):
        return self.state.users.get(ctx.user)

    def is_siteop(self, ctx):
        user = self.caller(ctx)
        return user is not None and "1" in user.flags

    def targets(self, target):
        """A user, "=group" (every active member) or "*" (every active user)."""
        if target == "*":
            return self.state.sorted_users()
        if target.startswith("="):
            return self.state.members(self.state.group(target[1:]).name)
        return [self.state.user(target)]

    @staticmethod
    def capped(lines):
        if len(lines) <= MAX_LINES:
            return lines
        return lines[:MAX_LINES] + ["... and %d more." % (len(lines) - MAX_LINES)]

    # --- CHANGE -------------------------------------------------------------

    def limit(self, text, low, high, unlimited):
        """A number, or the word the user box shows for "no limit".

        The user page sends back what the box showed when only a neighbouring
        value changed ("num_logins Unlimited 2"), so the words count too.
        """
        if text.lower() in ("unlimited", "disabled", "never"):
            return unlimited
        return self.ranged(text, low, high)

    def change_field(self, user, field, values, text):
        """Applies one CHANGE field; returns the new value as shown."""
        num = self.number
        if field == "ratio":
            user.ratio = self.limit(values[0], 0, 100, 0)
            return values[0]
        if field == "sratio":
            ratio, section = num(values[0]), num(values[1]) if len(values) > 1 else 0
            user.sratios[section] = ratio
            return "%d in section %d" % (ratio, section)
        if field == "credits":
            user.credits = self.ranged(values[0], 0, 1 << 50)
            return "%d KB" % user.credits
        if field == "flags":
            self.state.apply_flags(user, values[0])
            return user.flags
        if field == "num_logins":
            user.max_logins = self.limit(values[0], 0, 1000, 0)
            if len(values) > 1:
                user.same_ip = self.limit(values[1], 0, 1000, 0)
            return " ".join(values[:2])
        if field in ("max_sim_up", "max_sim_down"):
            setattr(user, field, self.limit(values[0], -1, 1000, -1))
            return values[0]
        if field in ("max_ulspeed", "max_dlspeed"):
            speed = self.decimal(values[0])
            if speed < 0:
                raise SimError("number", values[0])
            setattr(user, field, speed)
            return "%.1f K/s" % speed
        if field == "wkly_allotment":
            user.wkly_allotment = self.limit(values[0], 0, 1 << 50, 0)
            user.allotment_section = num(values[1]) if len(values) > 1 else 0
            return "%d KB" % user.wkly_allotment
        if field in ("time_limit", "idle_time"):
            setattr(user, field, self.limit(values[0], 0, 100000, 0))
            return values[0]
        if field == "group_slots":
            user.gadmin_slots = self.ranged(values[0], -1, 1000)
            if len(values) > 1:
                user.leech_slots = self.ranged(values[1], -1, 1000)
            return " ".join(values[:2])
        if field in ("tagline", "comment"):
            setattr(user, field, text[:80])
            return text[:80]
        if field in ("homedir", "startup_dir"):
            if not values[0].startswith("/"):
                raise SimError("path", values[0])
            setattr(user, field, values[0])
            return values[0]
        if field == "timeframe":
            start = self.ranged(values[0], 0, 23)
            stop = self.ranged(values[1], 0, 23) if len(values) > 1 else 0
            user.timeframe = (start, stop)
            return "%d %d" % (start, stop)
        raise SimError("field", field)

    def cmd_change(self, ctx, rest):
        parts = rest.split(None, 2)
        self.need(parts, 3, "<user|=group|*> <field> <value>")
        users = self.targets(parts[0])
        field = parts[1].lower()
        text = parts[2].strip()
        values = text.split()
        lines = []
        for user in users:
            shown = self.change_field(user, field, values, text)
            lines.append("Changed %s of %s to %s." % (field, user.name, shown))
        if not lines:
            lines.append("No users matched %s." % parts[0])
        return self.reply(self.capped(lines))

    # --- one user -------------------------------------------------------------

    def cmd_chpass(self, ctx, rest):
        name, password = self.need(rest.split(None, 1), 2, "<user> <password>")
        for user in self.targets(name):
            user.set_password(password.strip())
        return self.ok("Password changed for %s." % name)

    def cmd_chgrp(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <group> [<group> ...]")
        user = self.state.user(args[0])
        for g in args[1:]:
            self.state.group(g)
        lines = []
        for g in args[1:]:
            joined = self.state.toggle_group(user, g)
            lines.append("%s %s group %s." % (user.name, "added to" if joined else "removed from", g.lstrip("*")))
        return self.reply(lines)

    def cmd_addip(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <ident@ip> [<ident@ip> ...]")
        user = self.state.user(args[0])
        lines = []
        for mask in args[1:]:
            slot = self.state.add_ip(user, mask)
            lines.append("IP%d %s added to %s." % (slot, mask, user.name))
        return self.reply(lines)

    def cmd_delip(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <ident@ip|number> [...]")
        user = self.state.user(args[0])
        lines = ["IP %s removed from %s." % (self.state.del_ip(user, m), user.name) for m in args[1:]]
        return self.reply(lines)

    def cmd_renuser(self, ctx, rest):
        old, new = self.need(rest.split(), 2, "<user> <newname>")[:2]
        self.state.rename_user(old, new)
        if ctx.user == old:
            ctx.user = new
        return self.ok("User %s renamed to %s." % (old, new))

    def cmd_deluser(self, ctx, rest):
        args = self.need(rest.split(), 1, "<user> [<user> ...]")
        lines = []
        for name in args:
            self.state.delete_user(name)
            lines.append("User %s deleted." % name)
        return self.reply(lines)

    def cmd_readd(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        self.state.readd_user(name)
        return self.ok("User %s readded." % name)

    def cmd_purge(self, ctx, rest):
        args = rest.split()
        gone = self.state.purge(args[0] if args else None)
        lines = ["User %s purged." % n for n in sorted(gone)] or ["No deleted users to purge."]
        return self.reply(self.capped(lines))

    def cmd_gadduser(self, ctx, rest):
        args = self.need(rest.split(), 3, "<group> <user> <password> [<ident@ip> ...]")
        group = self.state.group(args[0])
        caller = self.caller(ctx)
        gadmin = caller is not None and "2" in caller.flags and group.name in caller.groups
        if not self.is_siteop(ctx) and not gadmin:
            raise SimError("denied", "GADDUSER")
        if group.private:
            raise SimError("private", group.name)
        for mask in args[3:]:
            if "@" not in mask:
                raise SimError("badmask", mask)
        self.state.add_user(args[1], args[2], ctx.user, group.name, args[3:])
        return self.ok("User %s added to group %s." % (args[1], group.name))

    def cmd_adduser(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <password> [<ident@ip> ...]")
        for mask in args[2:]:
            if "@" not in mask:
                raise SimError("badmask", mask)
        self.state.add_user(args[0], args[1], ctx.user, None, args[2:])
        return self.ok("User %s added." % args[0])

    # --- groups ------------------------------------------------------------------

    def cmd_grpadd(self, ctx, rest):
        parts = self.need(rest.split(None, 1), 1, "<group> [<description>]")
        name = parts[0]
        self.state.add_group(name, parts[1].strip() if len(parts) > 1 else "")
        return self.reply((), last="Group (%s) successfully added." % name)

    def cmd_grpdel(self, ctx, rest):
        name = self.need(rest.split(), 1, "<group>")[0]
        group = self.state.delete_group(name)
        return self.reply((), last="Group (%s) successfully deleted." % group.name)

    def cmd_grpren(self, ctx, rest):
        old, new = self.need(rest.split(), 2, "<group> <newname>")[:2]
        self.state.rename_group(old, new)
        return self.ok("Group %s renamed to %s." % (old, new))

    def cmd_grpnfo(self, ctx, rest):
        parts = self.need(rest.split(None, 1), 2, "<group> <description>")
        group = self.state.group(parts[0])
        if group.private:
            raise SimError("private", group.name)
        group.description = parts[1].strip()[:60]
        return self.ok("Description of %s set to: %s" % (group.name, group.description))

    def cmd_grplog(self, ctx, rest):
        name, logins = self.need(rest.split(), 2, "<group> <logins>")[:2]
        group = self.state.group(name)
        group.logins = self.ranged(logins, 0, 1000)
        return self.ok("Group logins of %s set to %d." % (group.name, group.logins))

    # --- credits and messages -------------------------------------------------

    def cmd_give(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <kbytes> [<message>]")
        user = self.state.user(args[0])
        amount = self.ranged(args[1], 0, 1 << 50)
        user.credits += amount
        return self.ok("Gave %d KB of credits to %s." % (amount, user.name))

    def cmd_take(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <kbytes> [<reason>]")
        user = self.state.user(args[0])
        amount = self.ranged(args[1], 0, 1 << 50)
        if amount > user.credits:
            raise SimError("credits", user.name)
        user.credits -= amount
        return self.ok("Took %d KB of credits from %s." % (amount, user.name))

    def cmd_msg(self, ctx, rest):
        parts = self.need(rest.split(None, 1), 2, "<user|=group|*> <message>")
        users = self.targets(parts[0])
        for user in users:
            user.messages.append((self.now(), ctx.user, parts[1].strip()))
        return self.ok("Message sent to %d user(s)." % len(users))
