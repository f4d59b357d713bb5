"""RaidenFTPD: "220-" lists framed by begin/end markers, short "200" answers.

The list layouts follow what Sitekeep's RaidenFTPD pages search for: the
"[begin : site list ...]" markers, the "[username]"/"[group]" tags of LIST
USER, the ".-' " label lines of USER and the rule-framed WHO table.
"""

import os
import shutil
import time

from .dirs import DirCommands
from .model import SimError
from .personality import Personality
from .raidenftpd_admin import RaidenAdmin
from .reply import Reply, ctime, fit, hms, single

USER_RULE = ".-'-----+----------+----------+-----------------+-----------------"
WHO_RULE = ".---+----------+----------+---------------+-------------"
LINE = 72  # label lines are padded so every value ends in a double blank


def raiden_date(when):
    return time.strftime("%Y/%m/%d", time.gmtime(when)) if when else "never"


class RaidenFtpd(RaidenAdmin, DirCommands, Personality):
    name = "raidenftpd"
    code = 200
    errors = {
        "user": (500, "no such user."),
        "group": (500, "no such group."),
        "exists": (500, "user already exists."),
        "badname": (501, "invalid name: {0}"),
        "badmask": (501, "invalid ip mask: {0}"),
        "dupmask": (500, "ip mask {0} already set."),
        "full": (500, "no more ip slots for {0}."),
        "nomask": (500, "ip mask {0} not found."),
        "number": (501, "invalid value: {0}"),
        "credits": (500, "{0} does not have enough credit."),
        "nofile": (550, "{0}: no such file or folder."),
        "outside": (550, "{0}: permission denied."),
        "fexists": (550, "{0}: already exists."),
        "notempty": (550, "{0}: folder not empty."),
        "notdir": (550, "{0}: not a folder."),
        "nuked": (550, "{0}: already nuked."),
        "notnuked": (550, "{0}: not nuked."),
        "online": (500, "{0} is not online."),
        "date": (501, "invalid date: {0} (use YYYY/MM/DD)."),
        "class": (501, "invalid class: {0} (0 root, 1 super, 2 normal, 3 guest)."),
    }
    default_error = (500, "{0}: command failed.")
    ok_text = "command successful."

    def __init__(self, state, tree):
        super().__init__(state, tree)
        self.register_dirs()
        c = self.commands
        c.update({
            "SYNC M2D": self.cmd_sync, "SYNC D2M": self.cmd_sync,
            "LIST USER": self.cmd_list_user, "LIST IP": self.cmd_list_ip,
            "USER": self.cmd_user, "USERS": self.cmd_users, "WHO": self.cmd_who, "XWHO": self.cmd_xwho,
            "CHLVL": self.cmd_chlvl, "CHRATIO": self.cmd_chratio, "ENABLE": self.cmd_enable,
            "DISABLE": self.cmd_disable, "EXPIRE": self.cmd_expire, "CHLOGIN": self.cmd_chlogin,
            "CHPASS": self.cmd_chpass, "CHGRP": self.cmd_chgrp, "DELGRP": self.cmd_delgrp,
            "ADDIP": self.cmd_addip, "DELIP": self.cmd_delip, "GIVE": self.cmd_give, "TAKE": self.cmd_take,
            "ADDUSER": self.cmd_adduser, "DELUSER": self.cmd_deluser, "GINFO": self.cmd_ginfo,
            "KICK": self.cmd_kick, "STATS": self.cmd_stats, "STEALTH": self.cmd_stealth,
            "TIME": self.cmd_time, "UCHANGES": self.cmd_uchanges, "UCHANGES CLEAR": self.cmd_uchanges_clear,
            "RELOAD": self.simple("configuration reloaded."), "OPEN": self.cmd_open,
            "CLOSE": self.cmd_close, "SHOW": self.cmd_show, "FREE": self.cmd_free,
            "GROUPDL": self.cmd_group_top, "GROUPUL": self.cmd_group_top, "HELP": self.cmd_help,
        })
        for word, (period, direction) in {"UTOP": ("all", "up"), "DTOP": ("all", "down"),
                                          "WKUP": ("week", "up"), "WKDN": ("week", "down"),
                                          "MNUP": ("month", "up"), "MNDN": ("month", "down")}.items():
            c[word] = lambda ctx, rest, p=period, d=direction, w=word: self.user_top(w, p, d, rest)
        for word, (period, direction) in {"GPWU": ("week", "up"), "GPWD": ("week", "down"),
                                          "GPMU": ("month", "up"), "GPMD": ("month", "down")}.items():
            c[word] = lambda ctx, rest, p=period, d=direction, w=word: self.groups_top(w, p, d)

    def greeting(self):
        return ["220-RaidenFTPD32 for Sitekeep simulated site",
                "220-(up since %s)" % ctime(self.state.started),
                "220 please enter your name and password."]

    def login_message(self, user):
        return "user %s logged in." % user

    def unknown(self, verb):
        return single(500, "'SITE %s': unknown site command." % verb.upper())

    def usage(self, verb, syntax):
        return single(501, "usage: SITE %s %s" % (verb, syntax))

    def simple(self, text):
        return lambda ctx, rest: single(200, text)

    def list_reply(self, body, last):
        return Reply(220, body, last)

    def user(self, name):
        user = self.state.user(name)
        if user.deleted:
            raise SimError("user", name)
        return user

    def users(self):
        return self.state.sorted_users()

    # --- lists -------------------------------------------------------------

    def cmd_sync(self, ctx, rest):
        return single(200, "user database synchronized.")

    def cmd_list_user(self, ctx, rest):
        body = ["[begin : site list user.]"]
        body += ["[username] %-23s [group] %s" % (u.name, ",".join(u.groups)) for u in self.users()]
        return self.list_reply(body, "[end   : site list user.]")

    def cmd_list_ip(self, ctx, rest):
        allow, deny = self.state.site_allow, self.state.site_deny
        body = ["[begin : site list ip.]"]
        # One allowed and one denied mask per line; the shorter list leaves its part empty.
        for i in range(max(len(allow), len(deny))):
            body.append("[%s] %s" % (allow[i] if i < len(allow) else "", deny[i] if i < len(deny) else ""))
        return self.list_reply(body, "[end   : site list ip.]")

    def cmd_user(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        u = self.user(name)
        rows = [("username", u.name), ("group", ",".join(u.groups)), ("class", u.user_class),
                ("ratio", "unlimited" if u.ratio == 0 else "1:%d" % u.ratio),
                ("status", "enabled" if u.enabled else "disabled"), ("comment", u.comment or "-"),
                ("created", raiden_date(u.created)),
                ("laston", time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(u.last_seen)) if u.last_seen else "never"),
                ("expires", u.expire_date or "never"), ("logins", str(u.max_logins)),
                ("total download", "%d MB" % (u.down["all"].kbytes // 1024)),
                ("total uploaded", "%d MB" % (u.up["all"].kbytes // 1024)),
                ("available credit", "%d MB" % (u.credits // 1024)),
                ("timeout value", "%d sec" % u.timeout),
                ("speed limit", "(dl)%s  (ul)%s" % (self.speed(u.max_dlspeed), self.speed(u.max_ulspeed))),
                ("allowed ip", " ".join(u.masks()) or "-"), ("denied ip", " ".join(u.ip_deny) or "-")]
        body = [USER_RULE] + [(".-' %-16s : %s" % row).ljust(LINE) for row in rows]
        return self.list_reply(body, ".-' end of user info.")

    @staticmethod
    def speed(value):
        return "%d kb/s" % value if value else "unlimited"

    def cmd_users(self, ctx, rest):
        users = self.users()
        body = ["%-23s %-20s %-8s %s" % ("user", "groups", "class", "status")]
        body += ["%-23s %-20s %-8s %s" % (u.name, ",".join(u.groups)[:20], u.user_class,
                                          "enabled" if u.enabled else "disabled") for u in users]
        return self.list_reply(body, "%d users." % len(users))

    def cmd_who(self, ctx, rest):
        now = self.now()
        # Four "220-" lines before the first row: the page skips past the
        # fourth one and then reads the user from the first cell of each row.
        body = ["RaidenFTPD users online:", WHO_RULE + ".",
                ": # | Username | Group    | Since         | Action      :", ":" + WHO_RULE[1:] + ":"]
        for i, s in enumerate(self.state.sessions, 1):
            user = self.state.users.get(s.user)
            idle = int(now - s.last_active)
            action = "%s %.0fkb/s" % (s.action, s.speed) if s.action != "IDLE" else "idle %dm%02ds" % divmod(idle, 60)
            body.append(":" + fit(" %d" % i, 3) + "|" + fit(" " + s.user, 10) + "|"
                        + fit(" " + (user.group if user else ""), 10) + "|"
                        + fit(" " + time.strftime("%H:%M:%S", time.gmtime(s.since)), 15) + "|"
                        + fit(" " + action, 12) + " :")
        body.append("'" + WHO_RULE[1:] + "'")
        return self.list_reply(body, "%d user(s) online." % len(self.state.sessions))

    def cmd_xwho(self, ctx, rest):
        now = self.now()
        body = ["pid    user                    host                 online    action"]
        for s in self.state.sessions:
            body.append("%-6d %-23s %-20s %-9s %s" % (s.pid, s.user, s.host, hms(now - s.since),
                                                     s.action + (" " + s.file if s.file else "")))
        return self.list_reply(body, "%d user(s) online." % len(self.state.sessions))

    def cmd_ginfo(self, ctx, rest):
        group = self.state.group(self.need(rest.split(), 1, "<group>")[0])
        members = self.state.members(group.name)
        body = ["group %s: %s" % (group.name, group.description)]
        body += ["  %-23s ul %8d MB  dl %8d MB  credit %8d MB" % (
            u.name, u.up["all"].kbytes // 1024, u.down["all"].kbytes // 1024, u.credits // 1024) for u in members]
        return self.list_reply(body, "%d member(s)." % len(members))

    # --- site information ---------------------------------------------------

    def top_body(self, title, rows):
        body = [title, "-" * 60]
        body += ["%2d. %-23s %6d files %9d MB" % (i, name, t.files, t.kbytes // 1024)
                 for i, (t, name) in enumerate(rows, 1)]
        return body

    def user_top(self, word, period, direction, rest):
        count = self.ranged(rest.split()[0], 1, 1000) if rest else 10
        rows = [(t, u.name) for t, u in self.state.top_users(period, direction, count)]
        return self.list_reply(self.top_body("%s: top %s, %s" % (word, "uploaders" if direction == "up"
                                                                  else "downloaders", period), rows), "end of list.")

    def groups_top(self, word, period, direction):
        rows = [(t, g.name) for t, g in self.state.top_groups(period, direction, 10)]
        return self.list_reply(self.top_body("%s: top groups, %s %s" % (word, period, direction), rows),
                               "end of list.")

    def cmd_group_top(self, ctx, rest):
        group = self.state.group(self.need(rest.split(), 1, "<group>")[0])
        rows = [(t, u.name) for t, u in self.state.top_users("all", "up", 1000, group.name)]
        return self.list_reply(self.top_body("alltime transfers of group %s" % group.name, rows), "end of list.")

    def cmd_stats(self, ctx, rest):
        body = ["alltime site statistics"]
        for period in ("day", "week", "month", "all"):
            up, down = self.state.totals(period)
            body.append("%-6s up %7d files %9d MB   down %7d files %9d MB" % (
                period, up.files, up.kbytes // 1024, down.files, down.kbytes // 1024))
        return self.list_reply(body, "end of statistics.")

    def cmd_stealth(self, ctx, rest):
        self.state.stealth = not self.state.stealth
        return single(200, "stealth mode %s." % ("on" if self.state.stealth else "off"))

    def cmd_time(self, ctx, rest):
        return single(200, "server time: %s" % time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime()))

    def cmd_uchanges(self, ctx, rest):
        body = ["%s %-12s %s" % (time.strftime("%Y/%m/%d %H:%M", time.gmtime(t)), who, text)
                for t, who, text in self.state.uchanges[-50:]] or ["no user changes recorded."]
        return self.list_reply(body, "end of user changes.")

    def cmd_uchanges_clear(self, ctx, rest):
        self.state.uchanges.clear()
        return single(200, "user changes cleared.")

    def cmd_open(self, ctx, rest):
        self.state.site_open = True
        return single(200, "server is open for logins.")

    def cmd_close(self, ctx, rest):
        self.state.site_open = False
        return single(200, "server is closed for new logins.")

    def cmd_show(self, ctx, rest):
        body = ["server status: %s" % ("open" if self.state.site_open else "closed"),
                "stealth mode : %s" % ("on" if self.state.stealth else "off"),
                "users online : %d" % len(self.state.sessions),
                "accounts     : %d" % len(self.users())]
        return self.list_reply(body, "end of status.")

    def cmd_free(self, ctx, rest):
        real = ctx.fs.ftp2fs(rest.strip() or "/")
        if not ctx.fs.validpath(real) or not os.path.isdir(real):
            raise SimError("nofile", rest.strip())
        usage = shutil.disk_usage(real)
        return single(200, "%s: %d MB free of %d MB." % (rest.strip() or "/", usage.free >> 20, usage.total >> 20))

    def cmd_help(self, ctx, rest):
        return self.list_reply(["site commands:"] + ["  " + n.lower() for n in sorted(self.commands)],
                               "end of help.")
