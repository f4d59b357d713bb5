"""glFTPD site-wide commands: who is online, statistics, informational texts."""

import os

from .model import SimError
from .reply import columns, ctime, fit, hms

SWHO_WIDTH = 73
# Statistics commands: word -> (period, direction, title).
USER_STATS = {
    "DAYUP": ("day", "up", "Today's Top Uploaders"), "DAYDN": ("day", "down", "Today's Top Downloaders"),
    "WKUP": ("week", "up", "This Week's Top Uploaders"), "WKDN": ("week", "down", "This Week's Top Downloaders"),
    "MONTHUP": ("month", "up", "This Month's Top Uploaders"),
    "MONTHDN": ("month", "down", "This Month's Top Downloaders"),
    "ALUP": ("all", "up", "All Time Top Uploaders"), "ALDN": ("all", "down", "All Time Top Downloaders"),
}
GROUP_STATS = {
    "GPWK": ("week", "up", "This Week's Top Uploading Groups"),
    "GPWD": ("week", "down", "This Week's Top Downloading Groups"),
    "GPAL": ("all", "up", "All Time Top Uploading Groups"),
    "GPAD": ("all", "down", "All Time Top Downloading Groups"),
}
PERIOD_NAMES = (("day", "Today"), ("week", "This week"), ("month", "This month"), ("all", "All time"))


def stats_head(title):
    art = ".-==-" * 15
    return [art[:75], "|" + title.center(73) + "|", "|-" + "-" * 72 + "|"]


class GlftpdSite:
    def register_site(self):
        self.commands.update({
            "WHO": self.cmd_who, "SWHO": self.cmd_swho, "KICK": self.cmd_kick, "KILL": self.cmd_kill,
            "STATS": self.cmd_stats, "SEEN": self.cmd_seen, "TRAFFIC": self.cmd_traffic,
            "WELCOME": self.cmd_welcome, "RULES": self.cmd_rules, "LASTON": self.cmd_laston,
            "TIME": self.cmd_time, "LOGINS": self.cmd_logins, "SYSLOG": self.cmd_syslog,
            "VERS": self.cmd_vers, "REQUEST": self.cmd_request,
        })
        for word in USER_STATS:
            self.commands[word] = lambda ctx, rest, w=word: self.user_stats(w, rest)
        for word in GROUP_STATS:
            self.commands[word] = lambda ctx, rest, w=word: self.group_stats(w, rest)

    # --- who is online ----------------------------------------------------

    def action_text(self, s, now):
        if s.action == "UL":
            return "UL: %s at %.1f KB/s" % (s.file, s.speed)
        if s.action == "DL":
            return "DL: %s at %.1f KB/s" % (s.file, s.speed)
        return "IDLE for %s" % hms(now - s.last_active)

    def cmd_who(self, ctx, rest):
        now = self.now()
        width = 73
        body = ["." + "-" * width + ".",
                "| User        | Group    | Tagline               | Action                 |",
                "|-------------+----------+-----------------------+------------------------|"]
        up = down = 0.0
        n_up = n_down = 0
        for s in self.state.sessions:
            user = self.state.users.get(s.user)
            group = user.group if user else ""
            tag = user.tagline if user else ""
            body.append("| %s | %s | %s | %s |" % (fit(s.user, 11), fit(group, 8), fit(tag, 21),
                                                  fit(self.action_text(s, now), 22)))
            if s.action == "UL":
                up, n_up = up + s.speed, n_up + 1
            elif s.action == "DL":
                down, n_down = down + s.speed, n_down + 1
        body.append("`" + "-" * width + "'")
        body.append("Currently: %d up @ %.1f KB/s, %d down @ %.1f KB/s, Total: %.1f KB/s"
                    % (n_up, up, n_down, down, up + down))
        body.append("%d of %d User(s) Currently Online" % (len(self.state.sessions), 50))
        return self.reply(body)

    def cmd_swho(self, ctx, rest):
        now = self.now()
        # Header and rule carry two "|" each; rows carry six: the page finds
        # the first row at the fifth "|" of the reply and each next row five
        # "|" later.
        body = ["." + "-" * SWHO_WIDTH + ".",
                "|" + " PID   User      Ident@Host          Online    Idle      Encryption".ljust(SWHO_WIDTH) + "|",
                "|-------+-----------+---------------------+----------+--------------------|"]
        for s in self.state.sessions:
            body.append("| %5d | %s | %s | %s | %s  %s |" % (
                s.pid, fit(s.user, 9), fit("%s@%s" % (s.ident, s.host), 19), fit(hms(now - s.since), 8),
                fit(hms(now - s.last_active), 8), fit("TLS" if s.encrypted else "none", 8)))
        body.append("`" + "-" * SWHO_WIDTH + "'")
        return self.reply(body)

    def cmd_kick(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        self.state.user(name)
        victims = [s for s in self.state.online(name) if s is not ctx.session]
        if not victims:
            raise SimError("online", name)
        for s in victims:
            self.end_session(s)
        return self.ok("Kicked %d session(s) of %s." % (len(victims), name))

    def cmd_kill(self, ctx, rest):
        pid = self.need(rest.split(), 1, "<pid>")[0]
        found = [s for s in self.state.sessions if str(s.pid) == pid]
        if not found:
            raise SimError("pid", pid)
        if found[0] is ctx.session:
            raise SimError("self", pid)
        self.end_session(found[0])
        return self.ok("Process %s (%s) killed." % (pid, found[0].user))

    def end_session(self, session):
        self.state.close_session(session)
        if session.handler is not None:
            session.handler.kicked()

    # --- statistics ------------------------------------------------------------

    def stats_args(self, rest):
        count, group = 10, None
        for word in rest.split():
            if word.startswith("="):
                group = self.state.group(word[1:].lstrip("*")).name
            else:
                count = self.ranged(word, 1, 1000)
        return count, group

    def user_stats(self, word, rest):
        period, direction, title = USER_STATS[word]
        count, group = self.stats_args(rest)
        body = stats_head(title + (" in group " + group if group else ""))
        for i, (t, u) in enumerate(self.state.top_users(period, direction, count, group), 1):
            # Sizes end at column 61 so the "M" of "MB" is always at column 62
            # counted from the start of "200-".
            body.append("[%02d] %s %s %7d %8dMB %7.1fK/s" % (
                i, fit(u.name, 12), fit(u.tagline, 22), t.files, t.kbytes // 1024, t.speed()))
        body.append("`" + "-" * 73 + "'")
        return self.reply(body)

    def group_stats(self, word, rest):
        period, direction, title = GROUP_STATS[word]
        count, _group = self.stats_args(rest)
        body = stats_head(title)
        for i, (t, g) in enumerate(self.state.top_groups(period, direction, count), 1):
            body.append("[%02d] %s %s %7d %10dMB %7.1fK/s" % (
                i, fit(g.name, 15), fit(g.description, 22), t.files, t.kbytes // 1024, t.speed()))
        body.append("`" + "-" * 73 + "'")
        return self.reply(body)

    def cmd_stats(self, ctx, rest):
        name = rest.split()[0] if rest else ctx.user
        u = self.state.user(name)
        body = [".-" + "-" * 60 + ".", "| Statistics for %s" % u.name,
                "|-" + "-" * 60 + "|",
                "| Period     |  Files Up      MB Up   K/s | Files Dn      MB Dn   K/s |"]
        for period, label in PERIOD_NAMES:
            t_up, t_dn = u.up[period], u.down[period]
            body.append("| %-10s | %9d %10d %5.0f | %8d %10d %5.0f |" % (
                label, t_up.files, t_up.kbytes // 1024, t_up.speed(),
                t_dn.files, t_dn.kbytes // 1024, t_dn.speed()))
        body.append("`-" + "-" * 60 + "'")
        return self.reply(body)

    def cmd_seen(self, ctx, rest):
        name = self.need(rest.split(), 1, "<user>")[0]
        u = self.state.user(name)
        if self.state.online(name):
            return self.ok("%s is online now." % name)
        if not u.last_seen:
            return self.ok("%s has never logged in." % name)
        return self.ok("%s was last seen on %s." % (name, ctime(u.last_seen)))

    def cmd_traffic(self, ctx, rest):
        body = [".-" + "-" * 60 + ".", "| Site traffic", "|-" + "-" * 60 + "|",
                "| Period     |  Files Up       MB Up |  Files Dn       MB Dn |"]
        for period, label in PERIOD_NAMES:
            up, down = self.state.totals(period)
            body.append("| %-10s | %9d %11d | %9d %11d |" % (
                label, up.files, up.kbytes // 1024, down.files, down.kbytes // 1024))
        body.append("`-" + "-" * 60 + "'")
        return self.reply(body)

    # --- informational texts ---------------------------------------------------

    def text_file(self, name):
        path = os.path.join(self.tree.root, name)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\r\n") for line in f][:200]
        except OSError:
            return ["(%s is not on this site)" % name]

    def cmd_welcome(self, ctx, rest):
        return self.reply(self.text_file("welcome.msg"))

    def cmd_rules(self, ctx, rest):
        return self.reply(["Site rules:"] + self.text_file("rules.txt"))

    def cmd_laston(self, ctx, rest):
        seen = sorted((u for u in self.state.users.values() if u.last_seen and not u.deleted),
                      key=lambda u: -u.last_seen)[:10]
        body = ["Last 10 users on the site:"]
        body += ["%-23s %-9s %s" % (u.name, u.group, ctime(u.last_seen)) for u in seen]
        return self.reply(body)

    def cmd_time(self, ctx, rest):
        return self.ok("Server time is: %s (UTC)" % ctime(self.now()))

    def cmd_logins(self, ctx, rest):
        body = ["Login log:"] + ["%s  %-23s from %s" % (ctime(t), u, h)
                                  for t, u, h in self.state.logins_log[-20:]]
        return self.reply(body)

    def cmd_syslog(self, ctx, rest):
        return self.reply(["%s  %s" % (ctime(t), text) for t, text in self.state.syslog[-50:]]
                          or ["(the system log is empty)"])

    def cmd_vers(self, ctx, rest):
        return self.ok("glFTPD 2.12 64BiT (Sitekeep daemon simulator)")

    def cmd_request(self, ctx, rest):
        if rest:
            self.state.requests.append((self.now(), ctx.user, rest[:80]))
            return self.ok("Request added: %s" % rest[:80])
        body = ["Current requests:"]
        for i, (t, user, text) in enumerate(self.state.requests, 1):
            body.append(columns(70, (0, "[%2d] %s" % (i, text)), (48, "by %s" % user)))
        return self.reply([line.rstrip() for line in body])
