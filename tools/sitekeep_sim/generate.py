"""Populates a site: a small hand-made one, or a synthetic one of any size.

Everything is derived from a fixed seed, so two runs with the same options
show the same users, groups and figures (dates move with the clock).
"""

import gc
import random

from .model import PERIODS, Group, Nuke, Release, Session, Transfer, User
from .state import SiteState

DAY = 86400

BASE_GROUPS = [
    ("siteops", "Site Operators"),
    ("users", "Regular users"),
    ("friends", "Friends of the site"),
    ("couriers", "Couriers"),
    ("glftpd", "glFTPD default group"),
    ("Empty", "A group without members"),
]
PRIVATE_GROUPS = [("STAFF", "Staff lounge"), ("VIP", "VIP area")]

SYLLABLES = ["ka", "ro", "mi", "te", "zu", "an", "el", "or", "vi", "no", "sa", "lu",
             "da", "qu", "fe", "ix", "po", "re", "ty", "wo"]
GROUP_WORDS = ["Crew", "Team", "Squad", "Unit", "Club", "Guild", "Gang", "Band", "Core", "Ring"]


def _stats(rng, user, scale):
    """Per-period transfers, each period containing the shorter ones."""
    for direction in (user.up, user.down):
        files = kbytes = seconds = 0
        for period in PERIODS:
            f = rng.randint(0, 6) * scale
            k = f * rng.randint(2_000, 60_000)
            files, kbytes = files + f, kbytes + k
            seconds += k // max(1, rng.randint(200, 9_000))
            direction[period] = Transfer(files, kbytes, seconds)


def _user(rng, state, name, groups, now, scale=1, **fields):
    user = User(name, created=now - rng.randint(30, 2000) * DAY, added_by="glftpd")
    user.last_seen = now - rng.randint(0, 60) * DAY - rng.randint(0, DAY)
    user.groups = list(groups)
    user.total_logins = rng.randint(1, 900)
    user.credits = rng.randint(0, 40_000) * 1024
    user.ips[0] = "*@10.%d.%d.*" % (rng.randint(0, 255), rng.randint(0, 255))
    _stats(rng, user, scale)
    for key, value in fields.items():
        setattr(user, key, value)
    state.users[name] = user
    return user


def default_site(now, login_user, login_password):
    """The small site of the demo and the tests."""
    rng = random.Random(7)
    state = SiteState(now)
    for name, desc in BASE_GROUPS:
        state.groups[name] = Group(name, desc)
    for name, desc in PRIVATE_GROUPS:
        state.groups[name] = Group(name, desc, private=True)
    state.groups["siteops"].slots = (5, 2)

    glftpd = _user(rng, state, "glftpd", ["glftpd"], now, flags="1ABCDEFGH", ratio=0,
                   comment="This user has no comment", tagline="glFTPD default user",
                   created=0.0, max_logins=0)
    glftpd.ips[0] = "*@127.0.0.1"
    _user(rng, state, "bob", ["users"], now, scale=3, flags="3", ratio=3,
          comment="Uploads daily", tagline="Never sleeps", priv_groups=["VIP"],
          max_sim_up=2, max_sim_down=3, max_ulspeed=250.0, times_nuked=1,
          bytes_nuked=2048 * 1024)
    _user(rng, state, "alice", ["friends", "users"], now, scale=2, flags="23",
          ratio=2, comment="Group admin of friends", tagline="Hello   big   world",
          gadmin_slots=3, leech_slots=1, wkly_allotment=100 * 1024)
    _user(rng, state, "carol", ["users"], now, flags="3", ratio=3, comment="",
          tagline="No Tagline Set")
    _user(rng, state, "dave", ["users"], now, flags="3", ratio=0, comment="Leech account",
          tagline="Leecher")
    _user(rng, state, "erin", ["couriers"], now, scale=4, flags="3", ratio=3,
          tagline="Race to the top", same_ip=2, idle_time=15)
    _user(rng, state, "frank", ["couriers"], now, flags="36", ratio=3,
          comment="Deleted for inactivity")
    _user(rng, state, "grace", ["friends"], now, flags="36", ratio=2)
    _user(rng, state, "averyveryverylongname23", ["users"], now, flags="3", ratio=3,
          tagline="Names may have 23 chars")
    staff = _user(rng, state, "heidi", ["siteops"], now, flags="1A", ratio=0,
                  priv_groups=["STAFF"], comment="Nuker")
    staff.ips[1] = "*@192.168.1.*"
    staff.ips[4] = "heidi@*.example.org"

    login = state.users.get(login_user)
    if login is None:
        login = _user(rng, state, login_user, ["siteops"], now, flags="1ABCDEFGH", ratio=0,
                      comment="Sitekeep demo account", tagline="Sitekeep demo account",
                      priv_groups=["STAFF"])
        login.ips[0] = "*@127.0.0.1"
    login.set_password(login_password)
    for user in state.users.values():
        if not user.password_hash:
            user.set_password("secret-" + user.name)

    _online(state, now, [("bob", "UL", "cool.tool.v2.0-team.r01", 812.4),
                         ("alice", "DL", "some_artist-great_album-2024-grp.rar", 1290.0),
                         ("erin", "IDLE", "", 0.0)])
    state.site_allow = ["*@127.0.0.1", "*@10.*", "*@192.168.*"]
    state.site_deny = ["*@6.6.6.*", "*@evil.example.com"]
    state.requests = [(now - 40 * DAY, "bob", "My Request With Blanks"),
                      (now - 3 * DAY, "alice", "Some_Artist-Older_Album-2019")]
    state.syslog = [(now - 3 * DAY, "heidi nuked APPS/Bad.Release.v0.1-LAMERS x3"),
                    (now - DAY, "glftpd: restarted"),
                    (now - 3600, "bob: uploaded Cool.Tool.v2.0-TEAM")]
    for i, name in enumerate(["Classic.Game.v1.0-RAZOR", "Old.Program.v1.0-CREW",
                              "Forgotten.Demo.v2-OLDIES", "Some_Artist-Older_Album-2019"]):
        state.dirlog.append(Release("/ARCHIVE/" + name, "glftpd", "glftpd",
                                    now - (400 + 30 * i) * DAY, 4, 9000 + i))
    return state


def _online(state, now, rows):
    for i, (user, action, file, speed) in enumerate(rows):
        s = Session(12001 + i, user, "10.0.%d.%d" % (i, 20 + i), now - (i + 1) * 1800,
                    ident=user)
        s.last_active = now - (5 if action != "IDLE" else 312)
        s.action, s.file, s.speed, s.encrypted = action, file, speed, i % 2 == 0
        state.sessions.append(s)


def add_nuke(state, path, nuker, when, multiplier, reason, kbytes, owner):
    state.nukes.append(Nuke(path, nuker, when, multiplier, reason, kbytes,
                            {owner: kbytes * multiplier}))


def synthetic_name(index):
    """A pronounceable name per index: its digits in base 20, one syllable each."""
    n = index + len(SYLLABLES)  # at least two syllables
    out = []
    while n:
        n, digit = divmod(n, len(SYLLABLES))
        out.append(SYLLABLES[digit])
    return "".join(reversed(out))


def transfers(files, kbytes, seconds):
    """The four periods of one direction; each period holds the shorter ones."""
    return {p: Transfer(files * (i + 1), kbytes * (i + 1), seconds * (i + 1) + 1)
            for i, p in enumerate(PERIODS)}


def grow_site(state, users, groups, now):
    """Adds synthetic groups and users until the site has the sizes asked for.

    Large sites are for benchmarks, so this avoids per-user work beyond a
    few cheap random numbers: 50,000 users take well under a second.
    """
    rng = random.Random(1000 + users * 7 + groups)
    rand = rng.random
    public = [g for g in state.groups.values() if not g.private]
    for i in range(max(0, groups - len(public))):
        word = GROUP_WORDS[i % len(GROUP_WORDS)]
        name = "%s%03d" % (word, i)
        state.groups[name] = Group(name, "Synthetic %s number %d" % (word.lower(), i))
    public = [g.name for g in state.groups.values() if not g.private and g.name != "Empty"]
    flag_sets = ("3", "3", "3", "23", "36", "34")
    index = 0
    while len(state.users) < users:
        name = synthetic_name(index)
        index += 1
        if name in state.users:
            continue
        up, down = int(rand() * 20000), int(rand() * 20000)
        user = User(name, created=now - int(rand() * 3000) * DAY, added_by="glftpd",
                    up=transfers(up // 400 + 1, up * 20, up // 3 + 1),
                    down=transfers(down // 400 + 1, down * 20, down // 3 + 1))
        user.last_seen = now - int(rand() * 400) * DAY
        user.groups = [public[int(rand() * len(public))]]
        user.total_logins = int(rand() * 5000)
        user.credits = int(rand() * 90000) * 1024
        user.ratio = (0, 1, 2, 3, 3, 3)[int(rand() * 6)]
        user.flags = flag_sets[int(rand() * 6)]
        user.tagline = "Synthetic user"
        user.ips[0] = "*@10.%d.%d.*" % (int(rand() * 256), int(rand() * 256))
        state.users[name] = user


def build_state(now, login, users=0, groups=0):
    login_user, login_password = login
    state = default_site(now, login_user, login_password)
    if users or groups:
        # Hundreds of thousands of small objects, none of them cyclic garbage:
        # the cycle collector would only slow the build down.
        gc.disable()
        try:
            grow_site(state, users, groups, now)
        finally:
            gc.enable()
    return state

