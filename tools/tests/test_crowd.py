"""Sessions that come and go: the side channel and the timeline, on every personality's who table."""

import ftplib
import os
import tempfile
import time
import unittest

from tests.harness import Simulator, send

WHO = {"glftpd": ["WHO", "SWHO"], "raidenftpd": ["WHO", "XWHO"], "ioftpd": ["WHO"], "g6": ["WHO"]}


def wait_for(check, seconds=5.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.05)
    return check()


class Crowd(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sitekeep-crowd-")
        self.control = os.path.join(self.dir, "control")

    def command(self, line):
        with open(self.control, "a") as f:
            f.write(line + "\n")

    def who(self, ftp, daemon):
        return "".join(send(ftp, "SITE " + verb) for verb in WHO[daemon])

    def test_sessions_join_transfer_and_leave_in_every_who_table(self):
        for daemon in WHO:
            with self.subTest(daemon=daemon):
                sim = Simulator("--daemon", daemon, "--control", self.control)
                try:
                    ftp = sim.connect()
                    self.command("join zed up Big.Upload.rar 640")
                    self.assertTrue(wait_for(lambda: "zed" in self.who(ftp, daemon)))
                    if daemon != "raidenftpd":  # Raiden's WHO shows the speed, not the file
                        self.assertIn("Big.Upload", self.who(ftp, daemon))
                    self.command("down zed Some.Download.zip")
                    self.command("leave bob")
                    self.assertTrue(wait_for(lambda: "bob" not in self.who(ftp, daemon)))
                    self.assertIn("zed", self.who(ftp, daemon))
                    self.command("leave zed")
                    self.assertTrue(wait_for(lambda: "zed" not in self.who(ftp, daemon)))
                    # The operator's own connection is no synthetic session: "leave" keeps it.
                    self.command("leave demo")
                    time.sleep(0.3)
                    self.assertIn("demo", self.who(ftp, daemon))
                    ftp.quit()
                finally:
                    _, err = sim.stop()
                    os.remove(self.control)
                self.assertNotIn("Traceback", err)
                self.assertIn("no such session: demo", err)

    def test_timeline_and_online_count(self):
        timeline = os.path.join(self.dir, "timeline")
        with open(timeline, "w") as f:
            f.write("# seconds command\n0.3 join quinn down Movie.mkv 900\n0.6 leave alice\n")
        sim = Simulator("--daemon", "g6", "--timeline", timeline, "--online", "50")
        try:
            ftp = sim.connect()
            first = send(ftp, "SITE WHO")
            self.assertIn("54 user(s) connected", first)  # 3 synthetic, 50 more, and this one
            self.assertTrue(wait_for(lambda: "quinn" in send(ftp, "SITE WHO")))
            self.assertTrue(wait_for(lambda: "alice" not in send(ftp, "SITE WHO")))
            self.assertIn("DL Movie.mkv", send(ftp, "SITE WHO"))
            ftp.quit()
        finally:
            sim.stop()

    def test_drop_closes_logged_on_connections_and_refuse_turns_new_ones_away(self):
        sim = Simulator("--control", self.control)
        try:
            ftp = sim.connect()
            self.command("refuse 1.5")
            self.command("drop")
            self.assertTrue(wait_for(lambda: _closed(ftp)))
            with self.assertRaises(ftplib.error_temp):
                sim.connect()
            self.assertTrue(wait_for(lambda: _logs_on(sim), seconds=5))
        finally:
            _, err = sim.stop()
        self.assertNotIn("Traceback", err)


def _closed(ftp):
    try:
        send(ftp, "NOOP")
        return False
    except ftplib.all_errors + (EOFError,):
        return True


def _logs_on(sim):
    try:
        sim.connect().quit()
        return True
    except ftplib.all_errors + (EOFError,):
        return False
