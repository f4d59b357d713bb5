"""ioFTPD: "200-" lines without a blank after the dash, boxed tables.

USERS is a "|"-separated table under a "+-----" rule; UINFO is a box whose
labels ("Login:", "Unfo :", "Ratio  :", "Ip1." ...) Sitekeep reads by name,
so every empty value is followed by a long run of blanks.
"""

import time

from .dirs import DirCommands
from .model import SimError
from .personality import Personality
from .reply import columns, fit, hms, single

INNER = 72  # characters between "| " and " |"
IP_SHOWN = 8  # ioFTPD's form has eight mask slots
EMPTY_RUN = 22  # blanks after a label that mean "no value"


def room(row):
    """Widens a row so that an empty value at its end reads as empty."""
    text = row.rstrip()
    return row if len(row) - len(text) >= EMPTY_RUN else text.ljust(len(text) + EMPTY_RUN)


class IoFtpd(DirCommands, Personality):
    name = "ioftpd"
    code = 200
    errors = {
        "user": (550, "User '{0}' does not exist."),
        "group": (550, "Group '{0}' does not exist."),
        "exists": (550, "User '{0}' already exists."),
        "gexists": (550, "Group '{0}' already exists."),
        "badname": (501, "Invalid name '{0}'."),
        "deleted": (550, "User '{0}' is already deleted."),
        "notdeleted": (550, "User '{0}' is not deleted."),
        "badmask": (501, "Invalid ip '{0}': use ident@host."),
        "dupmask": (550, "Ip '{0}' already exists."),
        "full": (550, "User '{0}' has no free ip slots."),
        "nomask": (550, "Ip '{0}' does not exist."),
        "badflags": (501, "Invalid flags '{0}'."),
        "number": (501, "Invalid value '{0}'."),
        "field": (501, "Invalid field '{0}'."),
        "nofile": (550, "{0}: The system cannot find the file specified."),
        "outside": (550, "{0}: Permission denied."),
        "fexists": (550, "{0}: File already exists."),
        "notempty": (550, "{0}: Directory not empty."),
        "notdir": (550, "{0}: Not a directory."),
        "nuked": (550, "{0}: Already nuked."),
        "notnuked": (550, "{0}: Not nuked."),
        "private": (550, "Group '{0}' is private."),
        "members": (550, "Group '{0}' has members."),
    }
    default_error = (550, "{0}: Command failed.")

    def __init__(self, state, tree):
        super().__init__(state, tree)
        self.register_dirs()
        self.commands.update({
            "USERS": self.cmd_users, "UINFO": self.cmd_uinfo, "CHANGE": self.cmd_change,
            "CHGRP": self.cmd_chgrp, "ADDIP": self.cmd_addip, "DELIP": self.cmd_delip,
            "DELUSER": self.cmd_deluser, "READD": self.cmd_readd, "PURGE": self.cmd_purge,
            "ADDUSER": self.cmd_adduser, "GADDUSER": self.cmd_gadduser, "WHO": self.cmd_who,
            "HELP": self.cmd_help,
        })

    def greeting(self):
        return ["220-ioFTPD server (Sitekeep simulated site)",
                "220 ioFTPD ready for new user."]

    def unknown(self, verb):
        return single(500, "'SITE %s': Command not understood." % verb.upper())

    def box(self, title, rows):
        top = "." + ("-" * 34 + "[" + title + "]").ljust(INNER + 2, "-") + "."
        return [top] + ["| " + fit(r, INNER) + " |" if len(r) <= INNER else "| " + r + " |" for r in rows] \
            + ["`" + "-" * (INNER + 2) + "'"]

    def user(self, name):
        user = self.state.user(name)
        if user.deleted:
            raise SimError("user", name)
        return user

    # --- listings ----------------------------------------------------------

    def cmd_users(self, ctx, rest):
        rule = "+" + "-" * 24 + "+" + "-" * 14 + "+" + "-" * 12 + "+" + "-" * 12 + "+"
        body = [rule, "| %-22s | %-12s | %-10s | %-10s |" % ("User", "Group", "WkUp", "WkDn"), rule]
        for u in self.state.sorted_users():
            body.append("| %-22s | %-12s | %10s | %10s |" % (
                u.name, u.group or "NoGroup", "%dMB" % (u.up["week"].kbytes // 1024),
                "%dMB" % (u.down["week"].kbytes // 1024)))
        # No closing rule: every "200-" line after the head is read as a row.
        return self.reply(body)

    def cmd_uinfo(self, ctx, rest):
        u = self.user(self.need(rest.split(), 1, "<user>")[0])
        tag = u.tagline
        flags_col = max(40, len(tag) + 9)
        rows = [
            columns(INNER, (0, "Login: " + u.name), (26, "Group: " + (u.group or "NoGroup")),
                    (48, "Created: " + time.strftime("%m/%d/%Y", time.gmtime(u.created)))),
            # The tagline ends where "Flags:" begins; an empty one leaves
            # more than twenty blanks, which reads as no tagline.
            room(columns(INNER, (0, "Unfo : " + tag), (flags_col, "Flags: " + u.flags))),
            # Sitekeep sends typed megabytes with "000" appended, so show
            # kilobytes / 1000 to keep its round trip exact.
            columns(INNER, (0, "Credits: %dMB" % (u.credits // 1000)), (26, "Ratio  : 1:%d" % u.ratio),
                    (48, "Logins: %d" % u.max_logins)),
            columns(INNER, (0, "WkUp: %dMB" % (u.up["week"].kbytes // 1024)),
                    (26, "WkDn: %dMB" % (u.down["week"].kbytes // 1024)),
                    (48, "Last: " + time.strftime("%m/%d/%Y", time.gmtime(u.last_seen)))),
            columns(INNER, (0, "Groups: " + " ".join(u.groups + ["*" + g for g in u.priv_groups]))),
        ]
        for i in range(0, IP_SHOWN, 2):
            rows.append(room(columns(INNER, (0, "Ip%d. %s" % (i + 1, u.ips[i])),
                                     (36, "Ip%d. %s" % (i + 2, u.ips[i + 1])))))
        return self.reply(self.box("uINFO", rows))

    def cmd_who(self, ctx, rest):
        now = self.now()
        rows = ["%-6s %-16s %-16s %-9s %s" % ("Pid", "User", "Host", "Idle", "Action")]
        for s in self.state.sessions:
            rows.append("%-6d %-16s %-16s %-9s %s" % (s.pid, fit(s.user, 16), fit(s.host, 16), hms(now - s.last_active),
                                                     fit(s.action + (" " + s.file if s.file else ""), 23)))
        return self.reply(self.box("WHO", rows))

    def cmd_help(self, ctx, rest):
        return self.reply(["Available site commands:"] + ["  " + n for n in sorted(self.commands)])

    # --- changes -------------------------------------------------------------

    def cmd_change(self, ctx, rest):
        parts = self.need(rest.split(None, 2), 3, "<user> <field> <value>")
        u = self.user(parts[0])
        field, value = parts[1].upper(), parts[2].strip()
        if field == "PASSWD":
            u.set_password(value)
        elif field == "CREDITS":
            u.credits = self.ranged(value.split()[0], 0, 1 << 50)
        elif field == "RATIO":
            u.ratio = self.ranged(value.split()[0], 0, 100)
        elif field == "FLAGS":
            self.state.apply_flags(u, value.split()[0])
        elif field == "TAGLINE":
            u.tagline = value[:64]
        elif field in ("HOMEDIR", "STARTUP_DIR"):
            setattr(u, field.lower(), value.split()[0])
        elif field == "LOGINS":
            u.max_logins = self.ranged(value.split()[0], 0, 1000)
        else:
            raise SimError("field", parts[1])
        return self.ok("Changed %s for user '%s'." % (field.lower(), u.name))

    def cmd_chgrp(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <group> [<group> ...]")
        u = self.user(args[0])
        # Sitekeep sends the old group and then the new one; each name
        # toggles, and the placeholder NoGroup names no group at all.
        names = [g for g in args[1:] if g != "NoGroup"]
        for g in names:
            self.state.group(g)
        lines = []
        for g in names:
            joined = self.state.toggle_group(u, g)
            lines.append("User '%s' %s group '%s'." % (u.name, "added to" if joined else "removed from", g))
        return self.reply(lines or ["Nothing to change."])

    def cmd_addip(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <ident@ip> [...]")
        u = self.user(args[0])
        for mask in args[1:]:
            self.state.add_ip(u, mask)
        return self.ok("Added %d ip(s) to user '%s'." % (len(args) - 1, u.name))

    def cmd_delip(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <ident@ip> [...]")
        u = self.user(args[0])
        for mask in args[1:]:
            self.state.del_ip(u, mask)
        return self.ok("Removed %d ip(s) from user '%s'." % (len(args) - 1, u.name))

    def cmd_deluser(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        self.state.delete_user(name)
        return self.ok("User '%s' deleted." % name)

    def cmd_readd(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        self.state.readd_user(name)
        return self.ok("User '%s' readded." % name)

    def cmd_purge(self, ctx, rest):
        gone = self.state.purge(rest.split()[0] if rest.split() else None)
        return self.ok("Purged %d user(s)." % len(gone))

    def cmd_adduser(self, ctx, rest):
        args = self.need(rest.split(), 2, "<user> <password> [<ident@ip> ...]")
        self.state.add_user(args[0], args[1], ctx.user, None, args[2:])
        return self.ok("User '%s' added." % args[0])

    def cmd_gadduser(self, ctx, rest):
        args = self.need(rest.split(), 3, "<group> <user> <password> [<ident@ip> ...]")
        group = self.state.group(args[0])
        self.state.add_user(args[1], args[2], ctx.user, group.name, args[3:])
        return self.ok("User '%s' added to group '%s'." % (args[1], group.name))

