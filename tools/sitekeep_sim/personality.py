"""What every daemon personality shares: dispatch of SITE commands."""

import time

from .model import SimError
from .reply import Reply, single


class Context:
    """The connection a SITE command came from."""

    def __init__(self, user, fs, session, handler=None):
        self.user = user
        self.fs = fs
        self.session = session
        self.handler = handler


class Usage(Exception):
    """A command given without the arguments it needs."""


class Personality:
    """Base of the four daemons; a subclass fills `commands` and the texts."""

    name = ""
    code = 200
    lead = ""
    ok_text = "Command Successful."
    # Error kinds (SimError.kind) and the reply each gets; "{0}" is the subject.
    errors = {}
    default_error = (550, "{0}: Permission denied.")

    def __init__(self, state, tree):
        self.state = state
        self.tree = tree
        self.commands = {}

    # --- what the server asks of a personality -----------------------------

    def greeting(self):
        raise NotImplementedError

    def login_message(self, user):
        return "User %s logged in." % user

    def site(self, ctx, argline):
        verb, _, rest = argline.strip().partition(" ")
        verb = verb.upper()
        rest = rest.strip()
        # Two-word commands ("LIST USER", "SYNC M2D") are looked up whole first.
        second, _, tail = rest.partition(" ")
        handler = self.commands.get(verb + " " + second.upper()) if second else None
        if handler is not None:
            verb, rest = verb + " " + second.upper(), tail.strip()
        else:
            handler = self.commands.get(verb)
        if handler is None:
            return self.unknown(argline.strip().split(" ")[0])
        try:
            return handler(ctx, rest)
        except Usage as usage:
            return self.usage(verb, str(usage))
        except SimError as err:
            code, text = self.errors.get(err.kind, self.default_error)
            return single(code, text.format(err.subject))

    # --- reply helpers ---------------------------------------------------------

    def reply(self, body=(), last=None, code=None):
        return Reply(code or self.code, body, last or self.ok_text, self.lead)

    def ok(self, *lines):
        return self.reply(lines) if lines else single(self.code, self.ok_text)

    def unknown(self, verb):
        raise NotImplementedError

    def usage(self, verb, syntax):
        return single(501, "Usage: SITE %s %s" % (verb, syntax))

    @staticmethod
    def need(args, count, syntax):
        if len(args) < count:
            raise Usage(syntax)
        return args

    @staticmethod
    def number(text, kind="number"):
        try:
            return int(text)
        except ValueError:
            raise SimError(kind, text) from None

    def ranged(self, text, low, high):
        value = self.number(text)
        if not low <= value <= high:
            raise SimError("number", text)
        return value

    @staticmethod
    def decimal(text, kind="number"):
        try:
            value = float(text)
        except ValueError:
            raise SimError(kind, text) from None
        if value != value or value in (float("inf"), float("-inf")):
            raise SimError(kind, text)
        return value

    @staticmethod
    def now():
        return time.time()
