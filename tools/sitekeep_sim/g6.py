"""G6 FTP Server: Sitekeep only asks it "SITE WHO"."""

from .personality import Personality
from .reply import fit, hms, single


class G6(Personality):
    name = "g6"
    code = 200

    def __init__(self, state, tree):
        super().__init__(state, tree)
        self.commands.update({"WHO": self.cmd_who, "HELP": self.cmd_help})

    def greeting(self):
        return ["220 G6 FTP Server ready (Sitekeep simulated site)"]

    def unknown(self, verb):
        return single(500, "Unknown SITE command: %s" % verb.upper())

    def cmd_who(self, ctx, rest):
        now = self.now()
        rule = "+-------+-----------------+-----------------+----------+------------------------------+"
        body = ["Connected users:", rule,
                "| ID    | User            | IP              | Idle     | Current action               |", rule]
        for s in self.state.sessions:
            action = "%s %s" % (s.action, s.file) if s.file else s.action
            body.append("| %s | %s | %s | %s | %s |" % (fit(str(s.pid), 5), fit(s.user, 15), fit(s.host, 15),
                                                      fit(hms(now - s.last_active), 8), fit(action, 28)))
        body.append(rule)
        return self.reply(body, last="%d user(s) connected." % len(self.state.sessions))

    def cmd_help(self, ctx, rest):
        return self.reply(["SITE commands: HELP WHO"])
