"""glFTPD: replies laid out as the 2.0x default text templates print them.

Every continuation line is "200- " + text and most replies close with
"200 Command Successful.". The user box is 78 characters wide, labels of
the left column start at column 8 and those of the right at column 43.
"""

import time

from .glftpd_admin import GlftpdAdmin
from .glftpd_site import GlftpdSite
from .dirs import DirCommands
from .model import FLAG_NAMES, IP_SLOTS, SimError
from .personality import Personality
from .reply import columns, ctime, single

BOX = 71  # characters between the two borders of the user box


def created_text(when):
    # The built-in account carries no creation date and shows a bare 0.
    return time.strftime("%m-%d-%y", time.gmtime(when)) if when else "0"


def unlimited(value, zero=0):
    return "Unlimited" if value == zero else str(value)


class Glftpd(GlftpdAdmin, GlftpdSite, DirCommands, Personality):
    name = "glftpd"
    code = 200
    lead = " "
    errors = {
        "user": (550, "User {0} does not exist."),
        "group": (550, "Group {0} does not exist."),
        "exists": (550, "User {0} already exists."),
        "gexists": (550, "Group {0} already exists."),
        "badname": (501, "Invalid name: {0}"),
        "deleted": (550, "User {0} is already deleted."),
        "notdeleted": (550, "User {0} is not deleted."),
        "badmask": (501, "Invalid IP mask: {0} (use ident@host)."),
        "dupmask": (550, "IP {0} is already added."),
        "full": (550, "User {0} has no free IP slots."),
        "nomask": (550, "IP {0} not found."),
        "badflags": (501, "Invalid flags: {0}"),
        "private": (550, "Group {0} is a private group: edit glftpd.conf to change it."),
        "members": (550, "Group {0} still has members."),
        "nofile": (550, "{0}: No such file or directory."),
        "outside": (550, "{0}: Permission denied."),
        "fexists": (550, "{0}: File exists."),
        "notempty": (550, "{0}: Directory not empty."),
        "notdir": (550, "{0}: Not a directory."),
        "number": (501, "Invalid number: {0}"),
        "field": (501, "Unknown field: {0}"),
        "credits": (550, "{0} does not have enough credits."),
        "pid": (550, "No such process: {0}"),
        "nuked": (550, "{0} is already nuked."),
        "notnuked": (550, "{0} is not nuked."),
        "self": (550, "You cannot do that to your own session."),
        "online": (550, "User {0} is not online."),
        "flagname": (501, "Unknown flag or option: {0}"),
        "path": (501, "Invalid path: {0}"),
        "denied": (550, "SITE {0}: Permission denied."),
    }
    # 2.00 prints no "Gadmin/Leech Slots" line in the user box; later releases do.
    release = "2.12"

    def __init__(self, state, tree):
        super().__init__(state, tree)
        self.commands.update({
            "USER": self.cmd_user, "USERS": self.cmd_users, "GROUPS": self.cmd_groups,
            "GINFO": self.cmd_ginfo, "HELP": self.cmd_help,
        })
        self.register_admin()
        self.register_site()
        self.register_dirs()
        self.guard_admin()

    def greeting(self):
        return ["220 Sitekeep Simulated Site (glFTPd %s 64BiT) ready." % self.release]

    def unknown(self, verb):
        return single(500, "'SITE %s': Command not understood." % verb.upper())

    def usage(self, verb, syntax):
        rule = "+" + "-" * BOX + "+"
        text = "Usage: SITE %s %s" % (verb, syntax)
        return self.reply([rule, "| " + text.ljust(BOX - 1) + "|", rule])

    # --- SITE USER --------------------------------------------------------

    def cmd_user(self, ctx, rest):
        if not rest:
            return self.short_list()
        user = self.state.user(rest.split()[0])
        return self.reply(self.user_box(user))

    def short_list(self):
        names = [u.name for u in self.state.sorted_users()]
        body = ["Users on this site:"]
        for i in range(0, len(names), 4):
            body.append("".join(n.ljust(24) for n in names[i:i + 4]).rstrip())
        body.append("%d users." % len(names))
        return self.reply(body)

    def user_box(self, u):
        def row(left, right=None):
            cells = [(2, left)] + ([(37, right)] if right is not None else [])
            return "|" + columns(BOX, *cells) + "|"

        rule_eq = "+" + "=" * BOX + "+"
        ratio = "Unlimited" if u.ratio == 0 else "1:%d" % u.ratio
        allot = "Unlimited" if not u.wkly_allotment else "%d MB" % (u.wkly_allotment // 1024)
        limit = "Unlimited" if not u.time_limit else "%d minutes per login" % u.time_limit
        body = [
            "User Comment: " + u.comment,
            rule_eq,
            row("Username: " + u.name, "Created: " + created_text(u.created)),
            row("Added by: " + u.added_by, "Expires: " + (created_text(u.expires) if u.expires else "Never")),
            row("Time On Today: %dm" % u.time_on_today,
                "Last seen: " + (ctime(u.last_seen) if u.last_seen else "Never")),
            row("Flags: " + u.flags, "Idle time: " + ("Disabled" if not u.idle_time else str(u.idle_time))),
            row("Ratio: " + ratio, "Credits: %9.1f MB" % (u.credits / 1024)),
            row("Total Logins: %d" % u.total_logins, "Current Logins: %d" % len(self.state.online(u.name))),
            row("Max Logins: " + unlimited(u.max_logins), "From same IP: " + unlimited(u.same_ip)),
            row("Max Sim Uploads: " + unlimited(u.max_sim_up, -1),
                "Max Sim Downloads: " + unlimited(u.max_sim_down, -1)),
            row("Max Upload Speed: %.1f K/s" % u.max_ulspeed, "Max Download Speed: %.1f K/s" % u.max_dlspeed),
            row("Times Nuked: %d" % u.times_nuked, "Bytes Nuked: %8d MB" % (u.bytes_nuked // 1024)),
            row("Weekly Allotment: " + allot, "Messages Waiting: %d" % len(u.messages)),
            row("Time Limit: " + limit),
        ]
        if self.release != "2.00":
            body.append(row("Gadmin/Leech Slots: %d %d" % (u.gadmin_slots, u.leech_slots)))
        body += [
            row("Tagline: " + u.tagline),
            row("Groups: " + " ".join(u.groups)),
            row("Priv Groups: " + " ".join("*" + g for g in u.priv_groups)),
            "+" + "-" * BOX + "+",
        ]
        for i in range(0, IP_SLOTS, 2):
            body.append(row("IP%d: %s" % (i, u.ips[i]), "IP%d: %s" % (i + 1, u.ips[i + 1])))
        body.append(rule_eq)
        return body

    # --- SITE USERS ---------------------------------------------------------

    def cmd_users(self, ctx, rest):
        arg = rest.split()[0] if rest else ""
        if not arg:
            users = self.state.sorted_users()
        elif arg.upper() == "DELETED":
            users = self.state.sorted_users(deleted=True)
        elif arg.startswith("="):
            group = self.state.group(arg[1:])
            users = self.state.members(group.name)
        elif arg.upper() in FLAG_NAMES:
            flag = FLAG_NAMES[arg.upper()]
            users = [u for u in self.state.sorted_users(deleted=(flag == "6")) if flag in u.flags]
        else:
            raise SimError("flagname", arg)
        return self.users_listing(users)

    def users_listing(self, users):
        body = ["Detailed User Listing..."]
        up = down = files_up = files_down = 0
        for u in users:
            name = u.name.ljust(14) + " "
            body.append("%s%-9s UL:%7dMB DL:%7dMB Credit:%8dMB" % (
                name, u.group, u.up["all"].kbytes // 1024, u.down["all"].kbytes // 1024,
                u.credits // 1024))
            up += u.up["all"].kbytes
            down += u.down["all"].kbytes
            files_up += u.up["all"].files
            files_down += u.down["all"].files
        body.append("Uploaded: %dMB, Downloaded: %dMB, Files Up: %d, Files Down: %d"
                    % (up // 1024, down // 1024, files_up, files_down))
        counts = [sum(1 for u in users if f in u.flags) for f in "12"]
        leech = sum(1 for u in users if u.ratio == 0)
        deleted = sum(1 for u in users if u.deleted)
        body.append("SITEOPS=%d, GADMINS=%d, LEECH=%d, DELETED=%d"
                    % (counts[0], counts[1], leech, deleted))
        # The member count closes the reply, so only the header and the two
        # summary lines carry "200-" besides the users.
        return self.reply(body, last="%d Total members." % len(users))

    # --- SITE GROUPS and GINFO -----------------------------------------------

    def cmd_groups(self, ctx, rest):
        public = sorted((g for g in self.state.groups.values() if not g.private), key=lambda g: g.name)
        private = sorted((g for g in self.state.groups.values() if g.private), key=lambda g: g.name)
        counts = {}
        for u in self.state.users.values():
            if not u.deleted:
                for g in u.groups:
                    counts[g] = counts.get(g, 0) + 1
        body = ["#users  Group Abbr.      Group Description", "-" * 64]
        for g in public:
            body.append("(%4d)  %-15s  %s" % (counts.get(g.name, 0), g.name, g.description))
        body.append("")
        for g in private:
            body.append(" *%-15s %s" % (g.name, g.description))
        body.append(" ")
        body.append("%d user groups, %d privileged groups." % (len(public), len(private)))
        return self.reply(body)

    def cmd_ginfo(self, ctx, rest):
        args = self.need(rest.split(), 1, "<group>")
        group = self.state.group(args[0])
        members = self.state.members(group.name, include_deleted=True)
        width = 73
        rule = "|" + "-" * width + "|"
        body = ["." + "-" * width + ".",
                "|" + columns(width, (1, "Group: " + group.name), (30, "Description: " + group.description)) + "|",
                rule,
                "| Username  | Files Up |    MB Up | Files Dn |    MB Dn |  Ratio | Wkly Al |",
                "|-----------+----------+----------+----------+----------+--------+---------|"]
        for u in members:
            mark = "*" if "1" in u.flags else "+" if "2" in u.flags else " "
            ratio = "Leech" if u.ratio == 0 else "1:%d" % u.ratio
            body.append("| %-9s | %8d | %8d | %8d | %8d | %6s | %7d |" % (
                (mark + u.name)[:9], u.up["all"].files, u.up["all"].kbytes // 1024,
                u.down["all"].files, u.down["all"].kbytes // 1024, ratio, u.wkly_allotment // 1024))
            tag = "***DELETED***" if u.deleted else u.tagline
            body.append("|" + columns(width, (3, "`- " + tag)) + "|")
        body.append(rule)
        body.append("|" + columns(width, (1, "%d members, gadmin slots %d, leech slots %d, group logins %d"
                                          % (len(members), group.slots[0], group.slots[1], group.logins))) + "|")
        body.append("`" + "-" * width + "'")
        return self.reply(body)

    def cmd_help(self, ctx, rest):
        names = sorted(self.commands)
        body = ["Site commands of this server:"]
        for i in range(0, len(names), 6):
            body.append("  " + "".join(n.ljust(12) for n in names[i:i + 6]).rstrip())
        return self.reply(body)
