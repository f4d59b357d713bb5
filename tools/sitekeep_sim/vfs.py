"""The site's directory tree: a real directory that pyftpdlib serves.

LIST, RETR and the data connections are pyftpdlib's own. Owners shown in the
listing are site users, not the local account: the file system layer swaps
the uid/gid of each entry for an index into the site's name table.
"""

import os
import shutil

from pyftpdlib.filesystems import AbstractedFS

from .model import SimError

MARKER = ".sitekeep-sim"
NUKED_PREFIX = "[NUKED]-"


class FakeStat:
    """The fields of os.stat_result that pyftpdlib's LIST formatting reads."""

    __slots__ = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_mtime",
                 "st_ino", "st_dev")

    def __init__(self, st, uid, gid):
        self.st_mode = st.st_mode
        self.st_nlink = st.st_nlink
        self.st_size = st.st_size
        self.st_mtime = st.st_mtime
        self.st_ino = st.st_ino
        self.st_dev = st.st_dev
        self.st_uid = uid
        self.st_gid = gid


class SiteTree:
    """The tree on disk plus who owns each entry."""

    def __init__(self, root, default_owner=("glftpd", "glftpd")):
        self.root = os.path.realpath(root)
        self.default_owner = default_owner
        self.owners = {}
        self.names = []
        self.name_ids = {}

    # --- owners ----------------------------------------------------------

    def name_id(self, name):
        if name not in self.name_ids:
            self.name_ids[name] = len(self.names)
            self.names.append(name)
        return self.name_ids[name]

    def rel(self, real):
        return os.path.relpath(real, self.root)

    def owner_of(self, real):
        return self.owners.get(self.rel(real), self.default_owner)

    def set_owner(self, relpath, user, group):
        self.owners[relpath] = (user, group)

    def move_owners(self, old_real, new_real):
        old, new = self.rel(old_real), self.rel(new_real)
        moved = {}
        for key, owner in list(self.owners.items()):
            if key == old or key.startswith(old + os.sep):
                moved[new + key[len(old):]] = owner
                del self.owners[key]
        self.owners.update(moved)

    def drop_owners(self, real):
        gone = self.rel(real)
        for key in [k for k in self.owners if k == gone or k.startswith(gone + os.sep)]:
            del self.owners[key]

    # --- path operations of the site commands ----------------------------

    def resolve(self, fs, name):
        """The real path of a name given relative to the session's directory.

        The result never leaves the site root and never is the root itself;
        a symlink is returned as the link, not its target.
        """
        if not name or "\x00" in name:
            raise SimError("nofile", name)
        real = fs.ftp2fs(name)
        parent = os.path.realpath(os.path.dirname(real))
        real = os.path.join(parent, os.path.basename(real))
        if parent != self.root and not parent.startswith(self.root + os.sep):
            raise SimError("outside", name)
        if real == self.root or os.path.basename(real) in ("", ".", ".."):
            raise SimError("outside", name)
        if not os.path.lexists(real):
            raise SimError("nofile", name)
        return real

    def size_kb(self, real):
        if os.path.islink(real) or not os.path.isdir(real):
            return os.lstat(real).st_size // 1024
        total = 0
        for base, _dirs, files in os.walk(real):
            for f in files:
                total += os.lstat(os.path.join(base, f)).st_size
        return total // 1024

    def rename(self, real, new_name):
        target = os.path.join(os.path.dirname(real), new_name)
        if os.path.lexists(target):
            raise SimError("fexists", new_name)
        os.rename(real, target)
        self.move_owners(real, target)
        return target

    def wipe(self, real):
        if os.path.isdir(real) and not os.path.islink(real):
            shutil.rmtree(real)
        else:
            os.unlink(real)
        self.drop_owners(real)

    def delete(self, real):
        if os.path.isdir(real) and not os.path.islink(real):
            if os.listdir(real):
                raise SimError("notempty", os.path.basename(real))
            os.rmdir(real)
        else:
            os.unlink(real)
        self.drop_owners(real)


def make_fs_class(tree):
    class SimFS(AbstractedFS):
        def listdir(self, path):
            return [n for n in super().listdir(path) if n != MARKER]

        def lstat(self, path):
            st = os.lstat(path)
            user, group = tree.owner_of(path)
            return FakeStat(st, tree.name_id(user), tree.name_id(group))

        def get_user_by_uid(self, uid):
            return tree.names[uid]

        def get_group_by_gid(self, gid):
            return tree.names[gid]

    return SimFS


def prepare_root(root):
    """Checks that a --root directory is ours to build in (or already ours).

    Returns True when the tree still has to be built.
    """
    if not os.path.exists(root):
        os.makedirs(root)
        return True
    if not os.path.isdir(root):
        raise SystemExit("sitekeep-sim: %s is not a directory" % root)
    entries = os.listdir(root)
    if not entries:
        return True
    if MARKER in entries:
        return False
    raise SystemExit("sitekeep-sim: %s is not empty and was not made by the simulator; "
                     "refusing to serve (site commands delete and rename files)" % root)


def scan_owners(tree):
    """Recovers a reused tree's owners: without a record, the site owns all."""
    for base, dirs, files in os.walk(tree.root):
        for n in dirs + files:
            rel = os.path.relpath(os.path.join(base, n), tree.root)
            tree.owners.setdefault(rel, tree.default_owner)
