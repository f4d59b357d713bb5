"""The FTP side: a pyftpdlib handler that hands SITE commands to a personality.

Everything but SITE (logon, PWD, CWD, PASV/PORT, LIST, RETR) is pyftpdlib's
own; the handler adds the daemon's greeting, the glFTPD-style PWD reply,
the record of commands, the link's delays (wire.py) and the users-online
bookkeeping.
"""

import hmac
import logging
import threading
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from .model import hash_password
from .personality import Context
from .vfs import make_fs_class
from .wire import CommandQueue, WireActiveDTP, WirePassiveDTP

logger = logging.getLogger("sitekeep-sim")


def mask_command(line):
    """The command as the record keeps it: passwords never reach the record."""
    words = line.split(" ")
    verb = words[0].upper()
    if verb == "PASS":
        return "PASS ********" if len(words) > 1 else line
    if verb != "SITE" or len(words) < 2:
        return line
    sub = words[1].upper()
    # Position of the password word in each command that carries one.
    at = {"CHPASS": 3, "ADDUSER": 3, "GADDUSER": 4}.get(sub)
    if sub == "CHANGE" and len(words) > 3 and words[3].upper() == "PASSWD":
        at = 4
    if at is None or len(words) <= at:
        return line
    return " ".join(words[:at] + ["********"] + words[at + 1:])


class Recorder:
    """Every command received, in order, in memory and optionally in a file."""

    def __init__(self, path=None):
        self.lines = []
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None

    def add(self, line):
        masked = mask_command(line).replace("\r", "\\r").replace("\n", "\\n").replace("\x00", "\\0")
        with self.lock:
            self.lines.append(masked)
            if self.file is not None:
                self.file.write(masked + "\n")
                self.file.flush()

    def close(self):
        if self.file is not None:
            self.file.close()
            self.file = None


class SimHandler(FTPHandler):
    # Set per server by make_server().
    state = None
    personality = None
    recorder = None
    latency = 0.0
    rtt = 0.0
    strict = False
    auth_failed_timeout = 0.3
    timeout = 900
    passive_dtp = WirePassiveDTP
    active_dtp = WireActiveDTP

    def __init__(self, conn, server, ioloop=None):
        self.session = None
        self._burst = 0  # command lines taken from the current read
        self.dropped = 0
        self._commands = CommandQueue(ioloop or server.ioloop, self.rtt, self.latency, self._dispatch,
                                      self.handle_error)
        super().__init__(conn, server, ioloop)

    # --- greeting, logon, logoff -------------------------------------------

    def handle(self):
        if time.time() < self.state.refuse_until:
            self.respond("421 Service not available, closing control connection.")
            self.close_when_done()
            return
        self.on_connect()
        if self._closed or self._closing:
            return
        if self.rtt > 0:
            # The client's connect() returned at once; the greeting comes one round trip later.
            self.ioloop.call_later(self.rtt, self._greet, _errback=self.handle_error)
        else:
            self._greet()

    def _greet(self):
        if self._closed or self._closing:
            return
        lines = self.personality.greeting()
        for line in lines[:-1]:
            self.push(line + "\r\n")
        self.respond(lines[-1])

    def on_login(self, username):
        self.session = self.state.open_session(username, self.remote_ip, handler=self)

    def on_logout(self, username):
        self._end_session()

    def on_disconnect(self):
        self._commands.closed = True
        self._end_session()

    def _end_session(self):
        if self.session is not None:
            self.state.close_session(self.session)
            self.session = None

    def kicked(self):
        """Another session used KICK or KILL on this one."""
        self.session = None
        self._commands.closed = True
        if not self._closed:
            self.respond("421 You have been kicked off the site.")
            self.close_when_done()

    # --- commands ---------------------------------------------------------

    def handle_read(self):
        self._burst = 0
        super().handle_read()

    def _came_early(self):
        """--strict: the command came before the reply to the one before it.

        Either an earlier command still waits on the wire (with --rtt or
        --latency), or it came in the same read as one already taken.
        """
        self._burst += 1
        return self._burst > 1 or bool(self._commands.pending)

    def pre_process_command(self, line, cmd, arg):
        self.recorder.add(line)
        if self.strict and self._came_early():
            # A server that reads one command, answers it and only then reads
            # the next: whatever came meanwhile is gone.
            self.dropped += 1
            logger.debug("dropped (came early): %s", mask_command(line))
            return
        if self.session is not None:
            self.session.last_active = time.time()
        self._commands.add((line, cmd, arg))

    def _dispatch(self, item):
        line, cmd, arg = item
        if self._closed or self._closing:
            return
        if any(c in line for c in "\r\n\x00"):
            # A bare line feed or NUL inside a command would split the
            # record's lines and the echo of names in the replies.
            self.respond("501 Invalid character in command.")
            return
        if cmd != "SITE":
            super().pre_process_command(line, cmd, arg)
            return
        if not self.authenticated:
            self.respond("530 Log in with USER and PASS first.")
            return
        name = self.session.user if self.session else self.username
        ctx = Context(name, self.fs, self.session, self)
        try:
            lines = self.personality.site(ctx, arg).lines()
        except Exception as err:  # a fault of the simulator, not of the client
            logger.exception("SITE %s failed", arg)
            lines = ["451 Simulator fault: %s" % type(err).__name__]
        self.send_lines(lines)

    def send_lines(self, lines):
        # Build the whole reply before pushing so a large listing goes out in
        # a few big writes rather than one per line.
        if len(lines) > 1:
            self.push("\r\n".join(lines[:-1]) + "\r\n")
        self.respond(lines[-1])

    def ftp_PWD(self, line):
        # glFTPD's wording; the browser strips exactly " is current directory.".
        self.respond('257 "%s" is current directory.' % self.fs.cwd.replace('"', '""'))


class HashedAuthorizer(DummyAuthorizer):
    """The one login, kept as a hash like every other password here."""

    def add_user(self, username, password, homedir, perm="elr", msg_login="Login successful.",
                 msg_quit="Goodbye."):
        super().add_user(username, hash_password(password), homedir, perm, msg_login, msg_quit)

    def validate_authentication(self, username, password, handler):
        stored = self.user_table.get(username, {}).get("pwd", "")
        if not hmac.compare_digest(stored, hash_password(password)) or username not in self.user_table:
            raise AuthenticationFailed("Authentication failed.")


def make_server(state, personality, tree, login, recorder, latency_ms=0, port=0, certfile=None, rtt_ms=0,
                strict=False):
    """certfile (a PEM with the key) makes the site one that speaks explicit TLS only."""
    user, password = login
    base = SimHandler
    if certfile:
        from .tls import tls_handler_base
        base = tls_handler_base(certfile)
    authorizer = HashedAuthorizer()
    # Read-only for FTP itself: the tree changes only through SITE commands.
    authorizer.add_user(user, password, tree.root, perm="elr",
                        msg_login=personality.login_message(user))
    handler = type("Handler", (base,), {
        "authorizer": authorizer,
        "abstracted_fs": make_fs_class(tree),
        "state": state,
        "personality": personality,
        "recorder": recorder,
        "latency": latency_ms / 1000.0,
        "rtt": rtt_ms / 1000.0,
        "strict": strict,
        "banner": "",
    })
    return FTPServer(("127.0.0.1", port), handler)
