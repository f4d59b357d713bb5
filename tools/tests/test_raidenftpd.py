"""RaidenFTPD personality: lists, user record and WHO read as the client does."""

from tests import clientparse as cp
from tests.harness import SimTestCase, code


class RaidenFtpd(SimTestCase):
    daemon = "raidenftpd"

    def members(self):
        return dict(cp.rd_users(self.site("LIST USER")))

    def record(self, name):
        self.site("SYNC M2D")
        return cp.rd_user(self.site("USER " + name))

    def test_user_list_and_ip_list(self):
        users = self.members()
        self.assertEqual("friends,users", users["alice"])
        self.assertEqual("users", users["averyveryverylongname23"])
        self.assertNotIn("frank", users)  # deleted accounts do not exist here
        pairs = cp.rd_ips(self.site("LIST IP"))
        self.assertEqual(("*@127.0.0.1", "*@6.6.6.*"), pairs[0])
        self.assertEqual(3, len(pairs))
        self.assertEqual(("*@192.168.*", ""), pairs[2])  # the shorter list leaves its part empty

    def test_user_record(self):
        bob = self.record("bob")
        self.assertEqual(("bob", "users", "normal", "3", "enabled"),
                         (bob["username"], bob["group"], bob["class"], bob["ratio"], bob["status"]))
        self.assertEqual("Uploads daily", bob["comment"])
        self.assertRegex(bob["laston"], r"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d$")
        self.assertRegex(bob["created"], r"^\d{4}/\d\d/\d\d$")
        for key in ("total download", "total uploaded", "available credit", "timeout value"):
            self.assertTrue(bob[key].isdigit(), key)
        self.assertEqual(("unlimited", "250 kb/s"), (bob["dl"], bob["ul"]))
        self.assertEqual("0", self.record("dave")["ratio"])
        self.assertIsNone(cp.rd_user(self.site("USER nobody", expect=5)))
        self.assertIn("500 no such user.", self.site("USER nobody", expect=5))

    def test_who_names(self):
        reply = self.site("WHO")
        names = cp.rd_who(reply)
        rows = [line for line in reply.splitlines() if line.startswith("220-: ") and "Username" not in line]
        self.assertEqual(len(rows), len(names))
        self.assertEqual(names[0], "bob")
        self.assertEqual(names[-1], "demo")

    def test_user_changes(self):
        self.site("ADDUSER rdtest pw1 users")
        self.site("CHLVL rdtest 1")
        self.site("CHRATIO rdtest 0")
        self.site("DISABLE rdtest")
        self.site("EXPIRE rdtest 2030/01/31")
        self.site("CHLOGIN rdtest 4")
        self.site("CHPASS rdtest pw2")
        self.site("GIVE rdtest 100")
        self.site("TAKE rdtest 30")
        rec = self.record("rdtest")
        self.assertEqual(("super", "0", "disabled", "84"),
                         (rec["class"], rec["ratio"], rec["status"], rec["available credit"]))
        self.site("ENABLE rdtest")
        self.assertEqual("enabled", self.record("rdtest")["status"])
        self.assertIn("expires          : 2030/01/31", self.site("USER rdtest"))
        self.site("ADDIP rdtest *@9.9.9.9")
        self.assertIn("*@9.9.9.9", self.site("USER rdtest"))
        self.site("DELIP rdtest *@9.9.9.9")
        self.assertNotIn("*@9.9.9.9", self.site("USER rdtest"))

    def test_groups_change_append_and_delete(self):
        self.site("ADDUSER grouper pw")
        self.site("CHGRP grouper newgroup,friends")
        self.assertEqual("newgroup,friends", self.members()["grouper"])
        self.site("DELGRP grouper newgroup")
        self.assertEqual("friends", self.members()["grouper"])
        self.assertIn("grouper", self.site("GINFO friends"))
        self.site("DELUSER grouper")
        self.assertNotIn("grouper", self.members())

    def test_fixed_and_argument_commands(self):
        for command in ["UTOP", "DTOP", "WKUP", "WKDN", "GPWU", "GPWD", "MNUP", "MNDN", "GPMU", "GPMD",
                        "STATS", "USERS", "XWHO", "STEALTH", "TIME", "UCHANGES", "UCHANGES CLEAR", "NUKES",
                        "RELOAD", "SYNC D2M", "OPEN", "CLOSE", "SHOW", "FREE /", "DUPE Cool", "UNDUPE none*",
                        "NEW 5", "GROUPDL users", "GROUPUL users", "GINFO users", "KICK alice", "HELP"]:
            self.site(command)
        show = self.site("SHOW")
        self.assertIn("stealth mode : on", show)
        self.assertIn("server status: closed", show)

    def test_errors(self):
        for command, expected in [("FOO", 500), ("CHLVL bob 9", 501), ("EXPIRE bob 31.01.2030", 501),
                                  ("CHRATIO bob lots", 501), ("TAKE carol 99999999", 500),
                                  ("KICK carol", 500), ("CHLVL bob", 501)]:
            self.assertEqual(expected, code(self.site(command, expect=None)), command)
