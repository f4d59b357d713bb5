"""ioFTPD personality: USERS and UINFO read as the client does, and changes."""

from tests import clientparse as cp
from tests.harness import SimTestCase, code


class IoFtpd(SimTestCase):
    daemon = "ioftpd"

    def users(self):
        return {row[0]: row for row in cp.io_users(self.site("USERS"))}

    def record(self, name):
        return cp.io_user(self.site("UINFO " + name))

    def test_users_table(self):
        users = self.users()
        self.assertEqual({"alice", "averyveryverylongname23", "bob", "carol", "dave", "demo", "erin",
                          "glftpd", "heidi"}, set(users))
        self.assertEqual("users", users["bob"][1])
        self.assertRegex(users["bob"][2], r"^\d+MB$")

    def test_uinfo_record(self):
        bob = self.record("bob")
        self.assertEqual(("bob", "users", "Never sleeps", "3", "3"),
                         (bob["login"], bob["group"], bob["tagline"], bob["flags"], bob["ratio"]))
        self.assertTrue(bob["credits"].isdigit())
        self.assertTrue(bob["ips"][0].startswith("*@10."))
        self.assertEqual([""] * 7, bob["ips"][1:])
        # A tagline keeps its inner blanks: it runs up to "Flags:".
        self.assertEqual("Hello   big   world", self.record("alice")["tagline"])
        self.assertIsNone(cp.io_user(self.site("UINFO nobody", expect=5)))

    def test_changes_as_the_page_sends_them(self):
        self.site("GADDUSER users iotest pw *@1.2.3.4")
        self.site("CHANGE iotest PASSWD newpass")
        self.site("CHANGE iotest CREDITS 5000")
        self.site("CHANGE iotest RATIO 2")
        self.site("CHANGE iotest TAGLINE two  words")
        self.site("CHGRP iotest users friends")
        self.site("DELIP iotest *@1.2.3.4")
        self.site("ADDIP iotest *@4.3.2.1")
        rec = self.record("iotest")
        self.assertEqual(("5", "2", "two  words", "friends"), (rec["credits"], rec["ratio"], rec["tagline"], rec["group"]))
        self.assertEqual("*@4.3.2.1", rec["ips"][0])
        self.site("CHANGE iotest FLAGS -3")
        self.assertEqual("", self.record("iotest")["flags"])
        self.site("CHANGE iotest FLAGS 1AB")
        self.assertEqual("1AB", self.record("iotest")["flags"])
        self.assertIn("SITE CHANGE iotest PASSWD ********", self.sim.recorded())
        self.site("DELUSER iotest")
        self.assertNotIn("iotest", self.users())

    def test_errors(self):
        for command, expected in [("FOO", 500), ("UINFO nobody", 550), ("CHANGE bob COLOUR red", 501),
                                  ("CHANGE bob RATIO many", 501), ("CHGRP bob nosuchgroup", 550),
                                  ("DELIP bob *@8.8.8.8", 550), ("CHANGE bob", 501)]:
            self.assertEqual(expected, code(self.site(command, expect=None)), command)
