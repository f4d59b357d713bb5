"""FTP side of the simulator: logon, listings and downloads, record, process."""

import calendar
import ftplib
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from tests.harness import PYTHON, SIM, TIMEOUT, Simulator, SimTestCase, code, send


def entries(lines):
    """Listing lines split as the browser does: field 0, 2, 3, 4 and 8 onwards."""
    out = {}
    for line in lines:
        f = line.split(None, 8)
        out[f[8]] = {"attrs": f[0], "owner": f[2], "group": f[3], "size": f[4], "date": f[5:8]}
    return out


class Transfers(SimTestCase):
    def listing(self, passive, path="/"):
        self.ftp.set_pasv(passive)
        self.ftp.cwd(path)
        lines = []
        self.ftp.retrlines("LIST -al", lines.append)
        return entries(lines)

    def test_listing_in_both_modes(self):
        for passive in (True, False):
            root = self.listing(passive)
            self.assertTrue(root["APPS"]["attrs"].startswith("d"))
            self.assertTrue(root["latest -> APPS/Cool.Tool.v2.0-TEAM"]["attrs"].startswith("l"))
            self.assertEqual(["Mar", "01", "2001"], root[".message"]["date"])
            self.assertRegex(root["APPS"]["date"][2], r"^\d\d:\d\d$")
            self.assertNotIn(".sitekeep-sim", root)
            requests = self.listing(passive, "/REQUESTS")
            self.assertEqual(("bob", "users"), (requests["REQ-My Request With Blanks"]["owner"],
                                                requests["REQ-My Request With Blanks"]["group"]))
            month, day, year = self.listing(passive, "/ARCHIVE")["Classic.Game.v1.0-RAZOR"]["date"]
            self.assertEqual(calendar.timegm((2001, 3, 1, 0, 0, 0)),
                             calendar.timegm(time.strptime("%s %s %s" % (month, day, year), "%b %d %Y")))
            release = self.listing(passive, "/APPS/Cool.Tool.v2.0-TEAM")
            self.assertEqual({"cool.tool.v2.0-team.rar", "cool.tool.v2.0-team.r00", "cool.tool.v2.0-team.r01",
                              "cool.tool.v2.0-team.nfo", "cool.tool.v2.0-team.sfv"}, set(release))

    def test_retrieve_in_both_modes(self):
        path = "/REQUESTS/REQ-My Request With Blanks"
        for passive in (True, False):
            self.ftp.set_pasv(passive)
            self.ftp.cwd(path)
            data = bytearray()
            self.ftp.retrbinary("RETR read me first.txt", data.extend)
            self.assertEqual(b"Please fill this request with the 2003 edition.\r\n", bytes(data))
            nfo = bytearray()
            self.ftp.retrbinary("RETR /APPS/Cool.Tool.v2.0-TEAM/cool.tool.v2.0-team.nfo", nfo.extend)
            self.assertIn(b"Cool.Tool.v2.0-TEAM", nfo)
        self.assertEqual(550, code(send(self.ftp, "RETR no-such-file")))

    def test_pwd_cwd_cdup(self):
        self.assertEqual('257 "/" is current directory.\n', send(self.ftp, "PWD"))
        self.ftp.cwd("REQUESTS/REQ-My Request With Blanks")
        self.assertEqual('257 "/REQUESTS/REQ-My Request With Blanks" is current directory.\n', send(self.ftp, "PWD"))
        self.assertEqual(2, code(send(self.ftp, "CDUP")) // 100)
        self.assertEqual('257 "/REQUESTS" is current directory.\n', send(self.ftp, "PWD"))
        self.ftp.cwd("/latest")  # a link to a release directory
        self.assertEqual(2, code(send(self.ftp, "CWD ../../..")) // 100)
        self.assertEqual('257 "/" is current directory.\n', send(self.ftp, "PWD"))
        self.ftp.cwd("/APPS/Cool.Tool.v2.0-TEAM")
        # The tree is read-only over plain FTP: only SITE commands change it.
        self.assertEqual(550, code(send(self.ftp, "DELE cool.tool.v2.0-team.nfo")))

    def test_logon_rules(self):
        with self.assertRaises(ftplib.error_perm):
            self.sim.connect(password="wrong")
        with self.assertRaises(ftplib.error_perm):
            self.sim.connect(user="bob", password="secret-bob")
        fresh = ftplib.FTP()
        fresh.connect("127.0.0.1", self.sim.port, timeout=TIMEOUT)
        try:
            self.assertEqual(530, code(send(fresh, "SITE USERS")))
        finally:
            fresh.close()

    def test_line_feed_inside_a_command_is_refused(self):
        self.ftp.sock.sendall(b"SITE USER b\nob\r\n")
        self.assertEqual("501", self.ftp.getmultiline()[:3])
        self.assertEqual("SITE USER b\\nob", self.sim.recorded()[-1])

    def test_record_keeps_commands_in_order_without_passwords(self):
        send(self.ftp, "SITE USER bob")
        send(self.ftp, "SITE CHPASS carol hunter2")
        send(self.ftp, "NOOP")
        record = self.sim.recorded()
        self.assertEqual(["SITE USER bob", "SITE CHPASS carol ********", "NOOP"], record[-3:])
        self.assertIn("PASS ********", record)
        self.assertNotIn("hunter2", "\n".join(record))
        self.assertNotIn("PASS demo", record)


class Process(unittest.TestCase):
    def test_port_line_matches_port_file_and_sigterm_stops(self):
        sim = Simulator()
        port = sim.port
        ftp = sim.connect()
        try:
            out, err = sim.stop()
        finally:
            ftp.close()
        self.assertEqual(0, sim.proc.returncode, err)
        self.assertEqual("PORT %d" % port, out.strip())

    def test_latency_delays_replies_in_order(self):
        sim = Simulator("--latency", "300")
        try:
            ftp = sim.connect()
            ftp.putcmd("SITE TIME")
            ftp.putcmd("PWD")
            start = time.monotonic()
            first, second = ftp.getmultiline(), ftp.getmultiline()
            elapsed = time.monotonic() - start
            ftp.close()
        finally:
            sim.stop()
        self.assertIn("Server time", first)
        self.assertTrue(second.startswith("257"))
        self.assertGreaterEqual(elapsed, 0.5)  # two commands, each held back 300 ms

    def test_latency_adds_to_the_round_trip(self):
        sim = Simulator("--rtt", "200", "--latency", "100")
        try:
            ftp = sim.connect()
            start = time.monotonic()
            ftp.sock.sendall(b"NOOP\r\nNOOP\r\nNOOP\r\n")
            replies = [ftp.getmultiline() for _ in range(3)]
            elapsed = time.monotonic() - start
            ftp.close()
        finally:
            sim.stop()
        self.assertEqual(["200"] * 3, [r[:3] for r in replies])
        # One round trip, then the server's 100 ms for each command in turn.
        self.assertGreaterEqual(elapsed, 0.5)

    def test_login_option_and_root_reuse(self):
        root = tempfile.mkdtemp(prefix="sitekeep-sim-root-")
        try:
            sim = Simulator("--root", root, "--login", "admin:pw123", "--daemon", "ioftpd")
            try:
                with self.assertRaises(ftplib.error_perm):
                    sim.connect()
                ftp = sim.connect("admin", "pw123")
                send(ftp, "SITE WIPE -r /MP3")
                ftp.close()
            finally:
                sim.stop()
            self.assertFalse(os.path.exists(os.path.join(root, "MP3")))
            self.assertTrue(os.path.isdir(os.path.join(root, "APPS")))
            again = Simulator("--root", root, "--login", "admin:pw123")
            try:
                ftp = again.connect("admin", "pw123")
                lines = []
                ftp.retrlines("LIST -al", lines.append)
                ftp.close()
            finally:
                again.stop()
            names = set(entries(lines))
            self.assertIn("APPS", names)
            self.assertNotIn("MP3", names)
        finally:
            shutil.rmtree(root, ignore_errors=True)

    def test_refuses_a_foreign_root_and_bad_options(self):
        foreign = tempfile.mkdtemp(prefix="sitekeep-sim-foreign-")
        try:
            with open(os.path.join(foreign, "keep.txt"), "w") as f:
                f.write("not the simulator's")
            for args in (["--root", foreign], ["--users", "50001"], ["--login", "nopassword"],
                         ["--daemon", "wu-ftpd"], ["--rtt", "-1"]):
                run = subprocess.run([PYTHON, SIM, "--port", "0"] + args, capture_output=True, text=True,
                                     timeout=TIMEOUT)
                self.assertNotEqual(0, run.returncode, args)
                self.assertNotIn("PORT", run.stdout, args)
            self.assertEqual(["keep.txt"], os.listdir(foreign))
        finally:
            shutil.rmtree(foreign, ignore_errors=True)


class Wire(unittest.TestCase):
    """--rtt: commands overlap on the way, replies keep their order, data connections pay too."""

    RTT = 0.2

    @classmethod
    def setUpClass(cls):
        cls.sim = Simulator("--rtt", str(int(cls.RTT * 1000)))

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def setUp(self):
        start = time.monotonic()
        self.ftp = self.sim.connect()
        # Greeting, USER and PASS: a round trip each.
        self.assertGreaterEqual(time.monotonic() - start, 3 * self.RTT)

    def tearDown(self):
        self.ftp.close()

    def test_pipelined_commands_overlap_and_answer_in_order(self):
        commands = [("SITE USER bob", "bob"), ("PWD", '257 "/"'), ("SITE USER alice", "alice"),
                    ("SITE NOSUCH", "500"), ("SITE USER carol", "carol")]
        start = time.monotonic()
        self.ftp.sock.sendall("".join(c + "\r\n" for c, _ in commands).encode())
        replies = [self.ftp.getmultiline() for _ in commands]
        elapsed = time.monotonic() - start
        for (command, expected), reply in zip(commands, replies):
            self.assertIn(expected, reply, command)
        self.assertGreaterEqual(elapsed, self.RTT)
        # One after the other they would take five round trips; sent together, about one.
        self.assertLess(elapsed, 3 * self.RTT)

    def test_one_at_a_time_pays_a_round_trip_each(self):
        start = time.monotonic()
        for _ in range(3):
            send(self.ftp, "NOOP")
        self.assertGreaterEqual(time.monotonic() - start, 3 * self.RTT)

    def test_data_connections_pay_their_handshake(self):
        for passive in (True, False):
            self.ftp.set_pasv(passive)
            start = time.monotonic()
            lines = []
            self.ftp.retrlines("LIST -al", lines.append)  # TYPE A, PASV or PORT, LIST
            elapsed = time.monotonic() - start
            self.assertIn("APPS", entries(lines))
            # Three commands and the data connection's handshake: four round trips either way.
            self.assertGreaterEqual(elapsed, 4 * self.RTT, passive)


class Strict(unittest.TestCase):
    """--strict: one command at a time; what comes before the reply to the one before it is dropped."""

    @staticmethod
    def arrived(sock, seconds):
        """Every byte that comes within seconds."""
        data = b""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            sock.settimeout(max(0.01, end - time.monotonic()))
            try:
                chunk = sock.recv(65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        return data.decode()

    def test_early_commands_are_dropped_and_later_ones_answered(self):
        for rtt in ("0", "50"):
            sim = Simulator("--strict", "--rtt", rtt)
            try:
                ftp = sim.connect()
                ftp.sock.sendall(b"SITE USER bob\r\nSITE USER alice\r\n")
                first = self.arrived(ftp.sock, 1.0)
                self.assertIn("Username: bob", first, rtt)
                self.assertNotIn("alice", first, rtt)
                # Sent after the reply, the same query is answered.
                ftp.sock.sendall(b"SITE USER alice\r\n")
                self.assertIn("Username: alice", self.arrived(ftp.sock, 1.0), rtt)
                ftp.sock.close()
                self.assertEqual(2, sim.recorded().count("SITE USER alice"), rtt)
            finally:
                sim.stop()
