"""The records of a simulated site: users, groups, sessions, logs.

One model serves every personality: the glFTPD user record is the richest
of the four daemons, so it carries every field and the other daemons show
the subset (plus a few RaidenFTPD-only fields) they know about.
"""

import hashlib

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
