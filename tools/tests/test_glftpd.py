"""glFTPD personality: replies read by the client's parsers, and state changes."""

import ftplib
import zlib

from tests import clientparse as cp
from tests.harness import SimTestCase, code, send

ACTIVE = {"alice", "averyveryverylongname23", "bob", "carol", "dave", "demo", "erin", "glftpd", "heidi"}


class GlftpdListings(SimTestCase):
    def users(self, arg=""):
        return {row[0]: row for row in cp.gl_users(self.site("USERS" + arg))}

    def record(self, name):
        rec = cp.gl_user(self.site("USER " + name))
        self.assertIsNotNone(rec)
        return rec

    def test_users_listing_reads_as_the_client_table(self):
        rows = self.users()
        self.assertEqual(ACTIVE, set(rows))
        # A 23-character name pushes the columns right; the parse still holds.
        self.assertEqual("users", rows["averyveryverylongname23"][1])
        self.assertEqual("users", rows["bob"][1])
        credits = self.record("bob")["credits"]
        self.assertEqual("%.1f" % (int(float(credits)) * 0.001), rows["bob"][4])
        deleted = cp.gl_deleted_users(self.site("USERS DELETED"))
        self.assertEqual({"frank", "grace"}, {r[0] for r in deleted})
        self.assertEqual({"couriers", "friends"}, {r[1] for r in deleted})

    def test_user_query_reads_every_label(self):
        bob = self.record("bob")
        self.assertEqual("Uploads daily", bob["comment"])
        self.assertEqual(("3", "3", "users", "*VIP"), (bob["flags"], bob["ratio"], bob["groups"], bob["priv_groups"]))
        self.assertEqual(("2", "3", "250.0"), (bob["max_sim_up"], bob["max_sim_down"], bob["max_ulspeed"]))
        self.assertEqual(8, len(bob["created"]))
        self.assertIn(len(bob["last_seen"]), (23, 24))  # the C library date, padding blank collapsed
        self.assertTrue(bob["ips"][0].startswith("*@10."))
        self.assertEqual([""] * 9, bob["ips"][1:])
        alice = self.record("alice")
        self.assertEqual("Hello big world", alice["tagline"])
        self.assertEqual(("3", "1"), (alice["gadmin_slots"], alice["leech_slots"]))
        heidi = self.record("heidi")
        # Empty slots between filled ones: IP2 reads "IP3:", which is stripped.
        self.assertEqual(["*@192.168.1.*", "", "", "heidi@*.example.org", ""], heidi["ips"][1:6])
        self.assertEqual("Unlimited", self.record("dave")["ratio"])

    def test_groups_listing(self):
        groups, private, reached = cp.gl_groups(self.site("GROUPS"))
        self.assertTrue(reached)
        self.assertEqual([("*STAFF", "Staff lounge"), ("*VIP", "VIP area")], private)
        by_name = {g[1]: g for g in groups}
        self.assertEqual(("0", "Empty", "A group without members"), by_name["Empty"])
        self.assertEqual(str(len(cp.gl_users(self.site("USERS =users")))), by_name["users"][0])

    def test_swho_and_who(self):
        rows = cp.gl_swho(self.site("SWHO"))
        users = [u for _, u in rows]
        self.assertIn("demo", users)
        self.assertTrue(all(pid.isdigit() for pid, _ in rows))
        self.assertIn("User(s) Currently Online", self.site("WHO"))

    def test_statistics_sums_at_the_unit_column(self):
        for word, column in [("DAYUP", 62), ("WKDN", 62), ("MONTHUP", 62), ("ALDN", 62),
                             ("GPWK", 67), ("GPAL", 67), ("GPWD", 67), ("GPAD", 67)]:
            reply = self.site(word + " 10")
            # The same rows read word by word: a unit out of place makes the
            # client's fixed-column sum differ (or drop to zero).
            by_words = sum(int(w[:-2]) for line in reply.splitlines() if line.startswith("200- [")
                           for w in line.split() if w.endswith("MB"))
            self.assertGreater(by_words, 0, word)
            self.assertEqual(by_words, cp.gl_stats_sum(reply, column), word)
        filtered = self.site("ALUP 10 =friends")
        names = {line.split()[2] for line in filtered.splitlines() if line.startswith("200- [")}
        self.assertEqual({"alice"}, names)

    def test_informational_commands(self):
        for command, marker in [("WELCOME", "Welcome"), ("RULES", "No nukes"), ("LASTON", "Last 10"),
                                ("TIME", "Server time"), ("LOGINS", "demo"), ("SYSLOG", "restarted"),
                                ("VERS", "glFTPD"), ("REQUEST", "My Request With Blanks"),
                                ("TRAFFIC", "All time"), ("STATS bob", "Statistics for bob"),
                                ("SEEN carol", "carol was last seen"), ("GINFO couriers", "***DELETED***"),
                                ("USER", "users."), ("HELP", "NUKE")]:
            self.assertIn(marker, self.site(command), command)

    def test_errors(self):
        for command, expected in [("FOO", 500), ("USER nobody", 550), ("CHANGE nobody ratio 1", 550),
                                  ("CHANGE bob nosuchfield 1", 501), ("CHANGE bob ratio x", 501),
                                  ("CHGRP bob nosuchgroup", 550), ("DELUSER nobody", 550),
                                  ("GRPDEL users", 550), ("USERS NOSUCHFLAG", 501), ("TAKE dave 999999999999", 550),
                                  ("ADDIP bob no-at-sign", 501), ("KILL 99999", 550)]:
            self.assertEqual(expected, code(self.site(command, expect=None)), command)
        usage = self.site("CHANGE bob")
        self.assertIn("Usage: SITE CHANGE", usage)


class GlftpdChanges(SimTestCase):
    def record(self, name):
        return cp.gl_user(self.site("USER " + name))

    def names(self, arg=""):
        return {r[0] for r in cp.gl_users(self.site("USERS" + arg))}

    def test_gadduser_appears_in_listing_and_query(self):
        self.site("GADDUSER friends newbie secret1 *@1.2.3.4 *@5.6.7.*")
        rows = {r[0]: r for r in cp.gl_users(self.site("USERS"))}
        self.assertEqual("friends", rows["newbie"][1])
        rec = self.record("newbie")
        self.assertEqual(["*@1.2.3.4", "*@5.6.7.*"], rec["ips"][:2])
        self.assertEqual("demo", self.site("USER newbie").split("Added by: ")[1].split()[0])
        self.assertEqual(550, code(self.site("GADDUSER friends newbie again", expect=None)))

    def test_chgrp_is_a_toggle(self):
        self.site("GADDUSER users toggler pw")
        self.site("CHGRP toggler friends")
        self.assertEqual("users friends", self.record("toggler")["groups"])
        self.site("CHGRP toggler friends *STAFF")
        rec = self.record("toggler")
        self.assertEqual(("users", "*STAFF"), (rec["groups"], rec["priv_groups"]))
        self.site("CHGRP toggler STAFF")
        self.assertEqual("", self.record("toggler")["priv_groups"])

    def test_change_fields_show_in_the_query(self):
        self.site("GADDUSER users changer pw")
        cases = [("ratio 5", "ratio", "5"), ("credits 512000", "credits", "500.0"),
                 ("flags +14-3", "flags", "14"), ("num_logins 4 2", ("max_logins", "same_ip"), ("4", "2")),
                 ("max_sim_up 2", "max_sim_up", "2"), ("max_sim_down 0", "max_sim_down", "0"),
                 ("max_ulspeed 100", "max_ulspeed", "100.0"), ("max_dlspeed 50", "max_dlspeed", "50.0"),
                 ("wkly_allotment 102400 0", "wkly_allotment", "100"), ("time_limit 30", "time_limit", "30"),
                 ("group_slots 2 1", ("gadmin_slots", "leech_slots"), ("2", "1")),
                 ("idle_time 20", "idle_time", "20"), ("tagline big  new tag", "tagline", "big new tag"),
                 ("comment a comment", "comment", "a comment"),
                 # What the box showed comes back when only the neighbour changed.
                 ("num_logins Unlimited 3", ("max_logins", "same_ip"), ("Unlimited", "3")),
                 ("max_sim_up Unlimited", "max_sim_up", "Unlimited")]
        for command, keys, expected in cases:
            self.site("CHANGE changer " + command)
            rec = self.record("changer")
            got = tuple(rec[k] for k in keys) if isinstance(keys, tuple) else rec[keys]
            self.assertEqual(expected, got, command)
        for field in ("homedir /site/private", "startup_dir /site", "sratio 2 1", "timeframe 8 17"):
            self.site("CHANGE changer " + field)

    def test_change_whole_group(self):
        self.site("CHANGE =couriers ratio 7")
        for name in self.names(" =couriers"):
            self.assertEqual("7", self.record(name)["ratio"])
        self.assertNotEqual("7", self.record("carol")["ratio"])

    def test_deluser_readd_purge(self):
        self.site("GADDUSER users goner pw")
        self.site("DELUSER goner")
        self.assertNotIn("goner", self.names())
        self.assertIn("goner", self.names(" DELETED"))
        self.site("READD goner")
        self.assertIn("goner", self.names())
        self.site("DELUSER goner")
        self.site("PURGE goner")
        self.assertNotIn("goner", self.names() | self.names(" DELETED"))

    def test_renuser_ip_masks_password_and_credits(self):
        self.site("GADDUSER users oldname pw *@1.1.1.1")
        self.site("RENUSER oldname newname")
        self.assertNotIn("oldname", self.names())
        self.site("ADDIP newname *@2.2.2.2")
        self.site("DELIP newname *@1.1.1.1")
        self.assertEqual(["", "*@2.2.2.2"], self.record("newname")["ips"][:2])
        self.site("CHPASS newname topsecret")
        self.site("GIVE newname 1024")
        self.assertEqual("15.6", self.record("newname")["credits"])
        self.site("TAKE newname 2048")
        self.assertEqual("13.6", self.record("newname")["credits"])
        self.site("MSG newname hello there")
        self.assertEqual("1", self.record("newname")["messages"])
        record = self.sim.recorded()
        self.assertIn("SITE CHPASS newname ********", record)
        self.assertIn("SITE GADDUSER users oldname ******** *@1.1.1.1", record)
        self.assertNotIn("topsecret", "\n".join(record))

    def test_group_add_rename_describe_delete(self):
        self.assertIn("successfully added", self.site("GRPADD Testers People who test"))
        self.site("GRPREN Testers Checkers")
        self.site("GRPNFO Checkers Second description")
        self.site("GRPLOG Checkers 3")
        groups = {g[1]: g for g in cp.gl_groups(self.site("GROUPS"))[0]}
        self.assertNotIn("Testers", groups)
        self.assertEqual(("0", "Checkers", "Second description"), groups["Checkers"])
        self.assertEqual(550, code(self.site("GRPNFO *STAFF nope", expect=None)))
        self.assertIn("successfully deleted.", self.site("GRPDEL Checkers"))
        self.assertNotIn("Checkers", {g[1] for g in cp.gl_groups(self.site("GROUPS"))[0]})

    def test_kick_and_kill_end_sessions(self):
        before = dict((u, p) for p, u in cp.gl_swho(self.site("SWHO")))
        self.site("KICK erin")
        self.site("KILL " + before["alice"])
        after = {u for _, u in cp.gl_swho(self.site("SWHO"))}
        self.assertEqual({"erin", "alice"}, set(before) - after)
        self.assertEqual(550, code(self.site("KILL " + before["demo"], expect=None)))
        # Kicking a real session closes its connection.
        other = self.sim.connect()
        pid = [p for p, u in cp.gl_swho(self.site("SWHO")) if u == "demo"]
        self.assertEqual(2, len(pid))
        self.site("KICK demo")
        with self.assertRaises(ftplib.error_temp):
            other.sendcmd("NOOP")
        other.close()
        self.assertEqual(["demo"], [u for _, u in cp.gl_swho(self.site("SWHO")) if u == "demo"])


class GlftpdDirectories(SimTestCase):
    def listing(self, path):
        self.ftp.cwd(path)
        lines = []
        self.ftp.retrlines("LIST -al", lines.append)
        return [line.split(None, 8)[8] for line in lines]

    def credits(self, name):
        return float(cp.gl_user(self.site("USER " + name))["credits"])

    def test_nuke_and_unnuke(self):
        before = self.credits("alice")
        self.ftp.cwd("/APPS")
        self.site("NUKE Handy.Utility.v1.4.2-CRYSTAL 2 bad dir name")
        names = self.listing("/APPS")
        self.assertIn("[NUKED]-Handy.Utility.v1.4.2-CRYSTAL", names)
        self.assertNotIn("Handy.Utility.v1.4.2-CRYSTAL", names)
        self.assertIn("/APPS/Handy.Utility.v1.4.2-CRYSTAL", self.site("NUKES 5"))
        # Two parts of several megabytes, taken twice.
        self.assertLess(self.credits("alice"), before - 8)
        self.assertEqual(550, code(self.site("NUKE [NUKED]-Handy.Utility.v1.4.2-CRYSTAL 2 again", expect=None)))
        self.site("UNNUKE Handy.Utility.v1.4.2-CRYSTAL it was fine")
        self.assertIn("Handy.Utility.v1.4.2-CRYSTAL", self.listing("/APPS"))
        self.assertNotIn("Handy.Utility", self.site("NUKES 5"))
        self.assertIn("it was fine", self.site("UNNUKES"))
        self.assertEqual(before, self.credits("alice"))

    def test_nuke_a_name_with_blanks(self):
        self.ftp.cwd("/REQUESTS")
        self.site("NUKE REQ-My Request With Blanks 1 not filled")
        self.assertEqual(["[NUKED]-REQ-My Request With Blanks"], self.listing("/REQUESTS"))
        self.site("UNNUKE [NUKED]-REQ-My Request With Blanks filled after all")
        self.assertEqual(["REQ-My Request With Blanks"], self.listing("/REQUESTS"))

    def test_wipe_and_delete(self):
        self.ftp.cwd("/MP3")
        self.assertEqual(550, code(self.site("WIPE Another_Band-Live_At_Home-2023-MOO", expect=None)))
        self.site("WIPE -r Another_Band-Live_At_Home-2023-MOO")
        self.assertNotIn("Another_Band-Live_At_Home-2023-MOO", self.listing("/MP3"))
        self.assertIn("0 directories found", self.site("SEARCH Live_At_Home"))
        self.ftp.cwd("/0DAY/0301/Ancient.Tool.v0.9-OLD")
        self.site("DELETE ancient.tool.v0.9-old.nfo")
        self.assertNotIn("ancient.tool.v0.9-old.nfo", self.listing("/0DAY/0301/Ancient.Tool.v0.9-OLD"))
        self.ftp.cwd("/0DAY")
        self.assertEqual(550, code(self.site("DELETE 0301", expect=None)))
        for outside in ("../..", "/", "..", "../../etc"):
            self.assertEqual(550, code(self.site("WIPE -r " + outside, expect=None)), outside)
        self.assertIn("0301", self.listing("/0DAY"))

    def test_dupe_search_new_undupe(self):
        self.assertIn("Cool.Tool.v2.0-TEAM", self.site("DUPE cool tool"))
        self.assertIn("/0DAY/0301/Ancient.Tool.v0.9-OLD", self.site("SEARCH ancient"))
        newest = self.site("NEW 2")
        self.assertEqual(2, sum(1 for line in newest.splitlines() if line.startswith("200- |  ")))
        self.assertIn("3 entries removed", self.site("UNDUPE cool.tool*"))
        self.assertIn("No dupe entries", self.site("UNDUPE cool.tool*"))

    def test_sfv_matches_the_archives(self):
        self.ftp.cwd("/APPS/Cool.Tool.v2.0-TEAM")
        sfv = []
        self.ftp.retrlines("RETR cool.tool.v2.0-team.sfv", sfv.append)
        entries = [line.split() for line in sfv if line and not line.startswith(";")]
        self.assertEqual(3, len(entries))
        for name, crc in entries:
            data = bytearray()
            self.ftp.retrbinary("RETR " + name, data.extend)
            self.assertEqual(crc, "%08X" % zlib.crc32(bytes(data)), name)
        self.assertEqual(550, code(send(self.ftp, "SITE NUKE cool.tool.v2.0-team.rar 1 file")))


class GlftpdRelease200(SimTestCase):
    """glFTPD 2.00 prints its user box without the Gadmin/Leech Slots line."""

    extra = ("--glftpd-version", "2.00")

    def test_user_box_without_slots_line(self):
        reply = self.site("USER alice")
        self.assertNotIn("Gadmin/Leech Slots", reply)
        self.assertIn("glFTPd 2.00", self.ftp.welcome)
        rec = cp.gl_user(reply)
        self.assertEqual(("Hello big world", "friends users"), (rec["tagline"], rec["groups"]))
        self.assertIn("Time Limit:", reply.splitlines()[13])
        self.assertIn("Tagline:", reply.splitlines()[14])


class GlftpdNotSiteop(SimTestCase):
    """A user without flag 1 reads but changes nothing; a group admin adds users to own groups only."""

    extra = ("--login", "alice:alicepw")

    def setUp(self):
        self.ftp = self.sim.connect("alice", "alicepw")

    def test_admin_commands_are_refused_and_change_nothing(self):
        before = self.site("USER bob")
        for command in ("CHANGE bob ratio 9", "CHPASS bob x", "CHGRP bob friends", "ADDIP bob *@9.9.9.9",
                        "DELIP bob 0", "RENUSER bob bobby", "DELUSER bob", "READD frank", "PURGE frank",
                        "ADDUSER someone pw", "GRPADD Nope desc", "GRPDEL Empty", "GRPREN Empty Full",
                        "GRPNFO Empty text", "GRPLOG Empty 2", "GIVE bob 1024", "TAKE bob 1024", "KICK erin",
                        "CHANGE =users credits 0", "GADDUSER couriers sneaky pw"):
            reply = self.site(command, expect=None)
            self.assertEqual(550, code(reply), command)
            self.assertIn("Permission denied", reply, command)
        self.assertEqual(before.replace("Current Logins: 1", ""), self.site("USER bob").replace("Current Logins: 1", ""))
        self.assertIn("Empty", {g[1] for g in cp.gl_groups(self.site("GROUPS"))[0]})

    def test_group_admin_adds_to_own_group(self):
        self.site("GADDUSER friends buddy pw1")
        self.assertEqual("friends", {r[0]: r for r in cp.gl_users(self.site("USERS"))}["buddy"][1])


class GlftpdAmounts(SimTestCase):
    def test_large_credit_amounts_keep_64_bits(self):
        self.site("GADDUSER users rich pw")
        self.site("CHANGE rich credits 3072000000")
        self.assertEqual("3000000.0", cp.gl_user(self.site("USER rich"))["credits"])
        rows = {r[0]: r for r in cp.gl_users(self.site("USERS"))}
        self.assertEqual("3000.0", rows["rich"][4])
