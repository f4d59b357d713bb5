"""Sessions that come and go: commands from a side channel and from a scripted timeline.

Every personality's who table reads the state's sessions, so a session added
here shows in glFTPD's WHO and SWHO, RaidenFTPD's WHO and XWHO, ioFTPD's WHO
and G6's WHO alike. The commands (one a line, words separated by blanks):

    join USER [idle | up FILE [KB/S] | down FILE [KB/S]]   a new session of USER
    leave USER | leave #PID          every synthetic session of USER, or one session
    up USER FILE [KB/S], down USER FILE [KB/S], idle USER
                                     what USER's first session does
    crowd N                          N more idle sessions, of site users in turn
    drop                             closes every logged-on connection (a site that drops)
    refuse SECONDS                   new connections get 421 and are closed for that long

The side channel is a file that the simulator watches (--control): a test
appends lines to it and the simulator runs each complete line within about a
tenth of a second. The timeline (--timeline) is a file of lines "SECONDS
COMMAND ...", each run that many seconds after the simulator started.
"""

import logging
import os
import time

from .model import Session

logger = logging.getLogger("sitekeep-sim")

POLL_SECONDS = 0.1
MAX_LINE = 4096


class CommandError(ValueError):
    pass


def _speed(words, at):
    if len(words) <= at:
        return 500.0
    try:
        value = float(words[at])
    except ValueError:
        raise CommandError("speed is no number: %s" % words[at])
    if not 0 <= value < 1e9:
        raise CommandError("speed out of range: %s" % words[at])
    return value


class Crowd:
    """Runs crowd commands against one site state."""

    def __init__(self, state):
        self.state = state
        self._hosts = 0

    # --- commands ---------------------------------------------------------

    def run(self, line):
        """Runs one command line; raises CommandError for a line it cannot run."""
        words = line.split()
        if not words or words[0].startswith("#"):
            return
        verb, args = words[0].lower(), words[1:]
        handler = getattr(self, "cmd_" + verb, None)
        if handler is None:
            raise CommandError("unknown command: %s" % verb)
        handler(args)

    def cmd_join(self, args):
        if not args:
            raise CommandError("join USER [idle | up FILE [KB/S] | down FILE [KB/S]]")
        session = self._open(args[0])
        if len(args) > 1:
            self._set_action(session, args[1:])

    def cmd_leave(self, args):
        if len(args) != 1:
            raise CommandError("leave USER | leave #PID")
        if args[0].startswith("#"):
            gone = [s for s in self.state.sessions if "#%d" % s.pid == args[0]]
        else:
            gone = [s for s in self.state.sessions if s.user == args[0] and s.handler is None]
        if not gone:
            raise CommandError("no such session: %s" % args[0])
        for session in gone:
            self._close(session)

    def cmd_up(self, args):
        self._change(["up"] + args[1:], args)

    def cmd_down(self, args):
        self._change(["down"] + args[1:], args)

    def cmd_idle(self, args):
        self._change(["idle"], args)

    def cmd_crowd(self, args):
        try:
            count = int(args[0]) if len(args) == 1 else -1
        except ValueError:
            count = -1
        if not 0 <= count <= 10000:
            raise CommandError("crowd N (0 to 10000)")
        names = sorted(u.name for u in self.state.users.values() if not u.deleted)
        for i in range(count):
            self._open(names[i % len(names)])

    def cmd_drop(self, args):
        for session in list(self.state.sessions):
            if session.handler is not None:
                handler = session.handler
                self.state.close_session(session)
                handler.session = None
                handler.close()

    def cmd_refuse(self, args):
        try:
            seconds = float(args[0]) if len(args) == 1 else -1
        except ValueError:
            seconds = -1
        if not 0 <= seconds <= 3600:
            raise CommandError("refuse SECONDS (0 to 3600)")
        self.state.refuse_until = time.time() + seconds

    # --- steps --------------------------------------------------------------

    def _open(self, user):
        self._hosts += 1
        now = time.time()
        session = Session(self.state.next_pid, user, "10.1.%d.%d" % (self._hosts // 250 % 250, self._hosts % 250 + 1),
                          now, ident=user)
        self.state.next_pid += 1
        self.state.sessions.append(session)
        return session

    def _close(self, session):
        handler = session.handler
        self.state.close_session(session)
        if handler is not None:
            handler.kicked()

    def _change(self, action, args):
        if not args:
            raise CommandError("%s USER ..." % action[0])
        found = [s for s in self.state.sessions if s.user == args[0]]
        if not found:
            raise CommandError("no session of %s" % args[0])
        self._set_action(found[0], action)

    def _set_action(self, session, words):
        kind = words[0].lower()
        if kind == "idle" and len(words) == 1:
            session.action, session.file, session.speed = "IDLE", "", 0.0
        elif kind in ("up", "down") and 2 <= len(words) <= 3:
            session.action = "UL" if kind == "up" else "DL"
            session.file, session.speed = words[1], _speed(words, 2)
        else:
            raise CommandError("idle | up FILE [KB/S] | down FILE [KB/S]")
        session.last_active = time.time()


def read_timeline(path):
    """The timeline's entries as (seconds, command), in time order; raises CommandError for a bad line."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            when, _, command = text.partition(" ")
            try:
                seconds = float(when)
            except ValueError:
                raise CommandError("%s:%d: no time in seconds: %s" % (path, number, when))
            if not 0 <= seconds <= 86400 or not command.strip():
                raise CommandError("%s:%d: SECONDS COMMAND" % (path, number))
            entries.append((seconds, command.strip()))
    entries.sort(key=lambda e: e[0])
    return entries


class ControlFile:
    """The side channel: lines appended to a file, read as they come."""

    def __init__(self, path, crowd):
        self.path = path
        self.crowd = crowd
        self.offset = 0
        self.partial = b""
        if not os.path.exists(path):
            with open(path, "ab"):
                pass
        # Commands written before the simulator started are run too.

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read(1 << 16)
        except OSError as err:
            logger.warning("control file: %s", err)
            return
        self.offset += len(data)
        data = self.partial + data
        lines = data.split(b"\n")
        self.partial = lines.pop()
        if len(self.partial) > MAX_LINE:
            logger.warning("control file: line over %d bytes dropped", MAX_LINE)
            self.partial = b""
        for raw in lines:
            run_logged(self.crowd, raw.decode("utf-8", "replace").strip())


def run_logged(crowd, line):
    try:
        crowd.run(line)
    except CommandError as err:
        logger.warning("crowd: %s", err)


def attach(ioloop, state, control_path=None, timeline=None, online=0):
    """Starts the side channel and the timeline on the server's loop."""
    crowd = Crowd(state)
    if online:
        crowd.cmd_crowd([str(online)])
    if control_path:
        control = ControlFile(control_path, crowd)
        control.poll()
        ioloop.call_every(POLL_SECONDS, control.poll)
    for seconds, command in timeline or ():
        ioloop.call_later(seconds, run_logged, crowd, command)
    return crowd
