"""Lays out a fresh site tree: sections, releases, a link, text files.

Release directories hold an .nfo, an .sfv whose checksums match the parts,
and archive parts of a few megabytes (sparse files, so the tree costs next
to no disk); names with blanks and dates both recent and old are included.
"""

import calendar
import os
import time
import zlib

from .model import Release
from .vfs import MARKER, NUKED_PREFIX

OLD_DATE = calendar.timegm((2001, 3, 1, 12, 0, 0))
MIB = 1 << 20
ZEROS = bytes(MIB)


NFO_ART = """\
     .-----------------------------------------------------------.
     |  {name:<55}  |
     |-----------------------------------------------------------|
     |  Supplier ....: {supplier:<40} |
     |  Packager ....: {user:<40} |
     |  Date ........: {date:<40} |
     |  Files .......: {files:<40} |
     |  Protection ..: None                                      |
     `-----------------------------------------------------------'
       Simulated release: every byte of it was made up at start.
"""


def payload(name, size):
    """Deterministic bytes standing in for an archive part."""
    seed = zlib.crc32(name.encode("utf-8"))
    out = bytearray()
    while len(out) < size:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        out += seed.to_bytes(4, "little")
    return bytes(out[:size])


class TreeBuilder:
    def __init__(self, tree, state, now):
        self.tree = tree
        self.state = state
        self.now = now
        self.mtimes = []

    def _path(self, rel):
        return os.path.join(self.tree.root, rel)

    def mkdir(self, rel, when, owner):
        os.makedirs(self._path(rel), exist_ok=True)
        self.tree.set_owner(rel, *owner)
        self.mtimes.append((rel, when))

    def write(self, rel, data, when, owner):
        if isinstance(data, str):
            data = data.encode("utf-8")
        with open(self._path(rel), "wb") as f:
            f.write(data)
        self.tree.set_owner(rel, *owner)
        self.mtimes.append((rel, when))
        return data

    def archive(self, rel, size, when, owner):
        """An archive part: a made-up head, then a hole up to its size.

        The parts are megabytes long, as the listing and nuke amounts
        should look, but sparse, so the tree costs next to no disk.
        """
        head = self.write(rel, payload(rel, 4096), when, owner)
        os.truncate(self._path(rel), size)
        crc = zlib.crc32(head)
        left = size - len(head)
        while left > 0:
            step = min(left, len(ZEROS))
            crc = zlib.crc32(ZEROS[:step] if step < len(ZEROS) else ZEROS, crc)
            left -= step
        return crc

    def release(self, section, name, when, owner, parts=3, log=True):
        rel = section + "/" + name
        self.mkdir(rel, when, owner)
        stem = name.lower()
        sfv = ["; sfv made by the site simulator", "; " + time.strftime(
            "%Y-%m-%d %H:%M:%S", time.gmtime(when))]
        total = 0
        for i in range(parts):
            part = "%s.%s" % (stem, "rar" if i == 0 else "r%02d" % (i - 1))
            size = (2 + zlib.crc32(part.encode()) % 4) * MIB if i < parts - 1 else MIB + 12345
            crc = self.archive(rel + "/" + part, size, when, owner)
            total += size
            sfv.append("%s %08X" % (part, crc))
        nfo = NFO_ART.format(name=name[:55], supplier=name.rsplit("-", 1)[-1],
                             user=owner[0], files="%d x rar" % parts,
                             date=time.strftime("%Y-%m-%d", time.gmtime(when)))
        total += len(self.write(rel + "/" + stem + ".nfo", nfo.replace("\n", "\r\n"), when, owner))
        total += len(self.write(rel + "/" + stem + ".sfv", "\r\n".join(sfv) + "\r\n", when, owner))
        if log:
            self.state.dirlog.append(Release("/" + rel, owner[0], owner[1], when, parts + 2,
                                             max(1, total // 1024)))
            for i in range(parts):
                self.state.dupefiles.append(("%s.%s" % (stem, "rar" if i == 0 else "r%02d" % (i - 1)),
                                             owner[0], when))
        return rel

    def finish(self):
        # Children first, so that writing into a directory does not move its date.
        for rel, when in sorted(self.mtimes, key=lambda m: -m[0].count("/")):
            path = self._path(rel)
            os.utime(path, (when, when), follow_symlinks=False)


def build_tree(tree, state, now):
    """Lays out the site: three sections, a request folder, a link, text files."""
    b = TreeBuilder(tree, state, now)
    hour, day = 3600, 86400
    siteop = ("glftpd", "glftpd")
    b.mkdir("APPS", now - 2 * hour, siteop)
    b.mkdir("MP3", now - 5 * hour, siteop)
    b.mkdir("0DAY", now - 1 * hour, siteop)
    b.mkdir("REQUESTS", now - 40 * day, siteop)
    b.mkdir("ARCHIVE", OLD_DATE, siteop)

    b.release("APPS", "Cool.Tool.v2.0-TEAM", now - 2 * hour, ("bob", "users"))
    b.release("APPS", "Handy.Utility.v1.4.2-CRYSTAL", now - 26 * hour, ("alice", "friends"))
    b.release("APPS", "Old.Program.v1.0-CREW", OLD_DATE, ("carol", "users"), parts=2)
    nuked = b.release("APPS", NUKED_PREFIX + "Bad.Release.v0.1-LAMERS", now - 3 * day,
                      ("dave", "users"), parts=2)
    b.release("MP3", "Some_Artist-Great_Album-2024-GRP", now - 5 * hour, ("alice", "friends"), parts=4)
    b.release("MP3", "Another_Band-Live_At_Home-2023-MOO", now - 60 * day, ("bob", "users"))
    today = time.strftime("%m%d", time.gmtime(now))
    b.mkdir("0DAY/" + today, now - 1 * hour, siteop)
    b.mkdir("0DAY/0301", OLD_DATE, siteop)
    b.release("0DAY/" + today, "Tiny.Tool.v3.1.WinALL-ZERO", now - 1 * hour, ("carol", "users"), parts=1)
    b.release("0DAY/0301", "Ancient.Tool.v0.9-OLD", OLD_DATE, ("glftpd", "glftpd"), parts=1)
    b.mkdir("REQUESTS/REQ-My Request With Blanks", now - 40 * day, ("bob", "users"))
    b.write("REQUESTS/REQ-My Request With Blanks/read me first.txt",
            "Please fill this request with the 2003 edition.\r\n", now - 40 * day, ("bob", "users"))
    b.release("ARCHIVE", "Classic.Game.v1.0-RAZOR", OLD_DATE, ("glftpd", "glftpd"), parts=2)

    b.write("welcome.msg", "Welcome to the simulated site.\r\nBe nice, upload more than you take.\r\n",
            now - 10 * day, siteop)
    b.write("rules.txt", "1. No requests without a date.\r\n2. No nukes without a reason.\r\n",
            now - 10 * day, siteop)
    b.write(".message", "This is the site root.\r\n", OLD_DATE, siteop)
    b.write(MARKER, "tree made by sitekeep-sim\n", now, siteop)
    os.symlink("APPS/Cool.Tool.v2.0-TEAM", os.path.join(tree.root, "latest"))
    tree.set_owner("latest", *siteop)
    b.mtimes.append(("latest", now - 2 * hour))
    b.finish()
    return nuked
