"""G6 personality: SITE WHO and nothing else."""

from tests.harness import SimTestCase, code


class G6(SimTestCase):
    daemon = "g6"

    def test_who_lists_every_session(self):
        reply = self.site("WHO")
        rows = [line.split("|")[2].strip() for line in reply.splitlines() if line.startswith("200-| ")][1:]
        self.assertEqual(["bob", "alice", "erin", "demo"], rows)
        self.assertTrue(reply.splitlines()[-1].startswith("200 4 user(s)"))

    def test_other_site_commands_are_unknown(self):
        for command in ("USERS", "USER bob", "NUKE x 1 y"):
            self.assertEqual(500, code(self.site(command, expect=None)), command)
