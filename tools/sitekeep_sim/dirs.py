"""Directory and dupe commands of the glFTPD-style daemons.

NUKE, UNNUKE, WIPE and DELETE act on the tree on disk, so the next LIST
shows what they did; NUKES, UNNUKES, NEW, SEARCH and DUPE read the logs
they update.
"""

import os

from .model import Nuke, SimError
from .personality import Usage
from .reply import ctime, fit
from .vfs import NUKED_PREFIX


def ago(seconds):
    seconds = max(0, int(seconds))
    if seconds < 86400:
        return "%dh %02dm" % (seconds // 3600, seconds // 60 % 60)
    return "%dd %02dh" % (seconds // 86400, seconds // 3600 % 24)


class DirCommands:
    def register_dirs(self):
        self.commands.update({
            "NUKE": self.cmd_nuke, "UNNUKE": self.cmd_unnuke, "WIPE": self.cmd_wipe,
            "DELETE": self.cmd_delete, "UNDUPE": self.cmd_undupe, "DUPE": self.cmd_dupe,
            "SEARCH": self.cmd_search, "NEW": self.cmd_new, "NUKES": self.cmd_nukes,
            "UNNUKES": self.cmd_unnukes,
        })

    def ftp_path(self, real):
        return "/" + self.tree.rel(real)

    def split_name(self, ctx, words, needed):
        """Splits "name with blanks 3 reason" into the existing name and the rest.

        Names may hold blanks, so the longest leading run of words that names
        an entry wins; `needed` words must be left for the arguments.
        """
        for k in range(len(words) - needed, 0, -1):
            name = " ".join(words[:k])
            try:
                return self.tree.resolve(ctx.fs, name), words[k:]
            except SimError:
                continue
        raise SimError("nofile", " ".join(words[:max(1, len(words) - needed)]))

    def move_logs(self, old_real, new_real):
        old, new = self.ftp_path(old_real), self.ftp_path(new_real)
        for r in self.state.dirlog:
            if r.path == old or r.path.startswith(old + "/"):
                r.path = new + r.path[len(old):]

    # --- nukes ---------------------------------------------------------------

    def cmd_nuke(self, ctx, rest):
        words = rest.split(" ")
        self.need([w for w in words if w], 3, "<directory> <multiplier> <reason>")
        real, args = self.split_name(ctx, words, 2)
        if not os.path.isdir(real) or os.path.islink(real):
            raise SimError("notdir", os.path.basename(real))
        base = os.path.basename(real)
        if base.startswith(NUKED_PREFIX):
            raise SimError("nuked", base)
        multiplier = self.ranged(args[0], 0, 100)
        reason = " ".join(args[1:]).strip()
        if not reason:
            raise Usage("<directory> <multiplier> <reason>")
        kbytes = self.tree.size_kb(real)
        owner = self.tree.owner_of(real)[0]
        nukees = {owner: kbytes * multiplier}
        user = self.state.users.get(owner)
        if user is not None:
            user.credits = max(0, user.credits - kbytes * multiplier)
            user.times_nuked += 1
            user.bytes_nuked += kbytes
        path = self.ftp_path(real)
        target = self.tree.rename(real, NUKED_PREFIX + base)
        self.move_logs(real, target)
        self.state.nukes.append(Nuke(path, ctx.user, self.now(), multiplier, reason, kbytes, nukees))
        body = ['Nuked "%s" x%d. Reason: %s' % (path, multiplier, reason), "Nukees:"]
        body += ["  %s lost %d KB (%d KB x%d)" % (n, kb, kbytes, multiplier)
                 for n, kb in nukees.items()]
        return self.reply(body)

    def cmd_unnuke(self, ctx, rest):
        words = rest.split(" ")
        self.need([w for w in words if w], 2, "<directory> <reason>")
        try:
            real, args = self.split_name(ctx, words, 1)
        except SimError:
            # The operator may name the directory as it was before the nuke.
            prefixed = self.prefixed_words(words)
            real, args = self.split_name(ctx, prefixed, 1)
        base = os.path.basename(real)
        if not base.startswith(NUKED_PREFIX):
            sibling = os.path.join(os.path.dirname(real), NUKED_PREFIX + base)
            if not os.path.isdir(sibling):
                raise SimError("notnuked", base)
            real, base = sibling, NUKED_PREFIX + base
        reason = " ".join(args).strip()
        if not reason:
            raise Usage("<directory> <reason>")
        target = self.tree.rename(real, base[len(NUKED_PREFIX):])
        self.move_logs(real, target)
        path = self.ftp_path(target)
        entry = next((n for n in reversed(self.state.nukes) if n.path == path and not n.unnuked), None)
        if entry is not None:
            entry.unnuked, entry.unnuker, entry.unnuke_reason = True, ctx.user, reason
            entry.unnuke_time = self.now()
            for name, kb in entry.nukees.items():
                user = self.state.users.get(name)
                if user is not None:
                    user.credits += kb
                    user.times_nuked = max(0, user.times_nuked - 1)
                    user.bytes_nuked = max(0, user.bytes_nuked - entry.kbytes)
        return self.ok('Unnuked "%s". Reason: %s' % (path, reason))

    @staticmethod
    def prefixed_words(words):
        # "dir/Name reason" -> "dir/[NUKED]-Name reason": the prefix goes on
        # the last path component of the first word.
        head, sep, tail = words[0].rpartition("/")
        return [head + sep + NUKED_PREFIX + tail] + words[1:]

    def nuke_box(self, entries, unnuked):
        width = 73
        rule = "|" + "-" * width + "|"
        body = ["." + "-" * width + ".",
                "|" + (" Unnuked directories" if unnuked else " Nuked directories").ljust(width) + "|", rule]
        for n in entries:
            body.append("|" + fit(" Dir:    " + n.path, width) + "|")
            body.append("|" + fit(" Nuker:  %s  Multiplier: x%d  Size: %d KB" % (
                n.nuker, n.multiplier, n.kbytes), width) + "|")
            body.append("|" + fit(" When:   " + ctime(n.time), width) + "|")
            body.append("|" + fit(" Reason: " + n.reason, width) + "|")
            if unnuked:
                body.append("|" + fit(" Unnuked by %s: %s" % (n.unnuker, n.unnuke_reason), width) + "|")
            else:
                body.append("|" + fit(" Nukees: " + ", ".join("%s (%d KB)" % (u, kb)
                                                               for u, kb in n.nukees.items()), width) + "|")
            body.append(rule)
        if not entries:
            body.append("|" + " Nothing here.".ljust(width) + "|")
        body.append("`" + "-" * width + "'")
        return body

    def cmd_nukes(self, ctx, rest):
        count = self.ranged(rest.split()[0], 1, 1000) if rest else 10
        entries = [n for n in self.state.nukes if not n.unnuked][-count:][::-1]
        return self.reply(self.nuke_box(entries, False))

    def cmd_unnukes(self, ctx, rest):
        count = self.ranged(rest.split()[0], 1, 1000) if rest else 10
        entries = [n for n in self.state.nukes if n.unnuked][-count:][::-1]
        return self.reply(self.nuke_box(entries, True))

    # --- removing entries ---------------------------------------------------------

    def cmd_wipe(self, ctx, rest):
        recursive = rest.startswith("-r ")
        name = rest[3:].strip() if recursive else rest.strip()
        self.need([name] if name else [], 1, "[-r] <file|directory>")
        real = self.tree.resolve(ctx.fs, name)
        if os.path.isdir(real) and not os.path.islink(real) and os.listdir(real) and not recursive:
            raise SimError("notempty", name)
        path = self.ftp_path(real)
        self.tree.wipe(real)
        self.state.dirlog = [r for r in self.state.dirlog
                             if r.path != path and not r.path.startswith(path + "/")]
        return self.ok("%s wiped." % path)

    def cmd_delete(self, ctx, rest):
        name = self.need([rest.strip()] if rest.strip() else [], 1, "<file|directory>")[0]
        real = self.tree.resolve(ctx.fs, name)
        path = self.ftp_path(real)
        self.tree.delete(real)
        return self.ok("%s deleted." % path)

    # --- logs --------------------------------------------------------------------

    def cmd_undupe(self, ctx, rest):
        mask = self.need(rest.split(), 1, "<filename|mask>")[0]
        gone = self.state.undupe(mask)
        if not gone:
            return self.ok("No dupe entries matched %s." % mask)
        return self.reply(["Removed from the dupe database: %s" % f[0] for f in gone[:40]]
                          + ["%d entries removed." % len(gone)])

    def cmd_dupe(self, ctx, rest):
        terms = self.need(rest.split(), 1, "<release name|words>")
        found = self.state.search_dirlog(terms)
        body = ["Dupe check for: %s" % " ".join(terms)]
        body += ["%s  %-45s %s" % (ctime(r.time)[4:10] + ctime(r.time)[19:], r.name, r.user)
                 for r in found[:50]]
        body.append("%d match(es)." % len(found))
        return self.reply(body)

    def cmd_search(self, ctx, rest):
        terms = self.need(rest.split(), 1, "<words>")
        found = self.state.search_dirlog(terms)
        body = ["Search results for: %s" % " ".join(terms)]
        body += ["%-55s %4dF %6dMB" % (r.path, r.files, r.kbytes // 1024) for r in found[:50]]
        body.append("%d directories found." % len(found))
        return self.reply(body)

    def cmd_new(self, ctx, rest):
        count = self.ranged(rest.split()[0], 1, 1000) if rest else 10
        now = self.now()
        newest = sorted(self.state.dirlog, key=lambda r: -r.time)[:count]
        body = ["| ## | Age      | Directory                                  | Uploader"]
        for i, r in enumerate(newest, 1):
            body.append("| %2d | %-8s | %-42s | %s/%s" % (i, ago(now - r.time), fit(r.path, 42), r.user, r.group))
        return self.reply(body)
