"""Starting the simulator as a process and talking to it with ftplib."""

import ftplib
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIM = os.path.join(TOOLS, "sitekeep-sim")
PYTHON = "/usr/bin/python3"
TIMEOUT = 10


class Simulator:
    """One simulator process on a free loopback port."""

    def __init__(self, *args):
        self.dir = tempfile.mkdtemp(prefix="sitekeep-sim-test-")
        self.port_file = os.path.join(self.dir, "port")
        self.record = os.path.join(self.dir, "record")
        self.proc = subprocess.Popen(
            [PYTHON, SIM, "--port", "0", "--port-file", self.port_file, "--record", self.record] + list(args),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.port_file):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                out, err = self.stop()
                raise RuntimeError("simulator did not start: %s %s" % (out, err))
            time.sleep(0.02)
        with open(self.port_file) as f:
            self.port = int(f.read())

    def connect(self, user="demo", password="demo", passive=True):
        ftp = ftplib.FTP()
        try:
            ftp.connect("127.0.0.1", self.port, timeout=TIMEOUT)
            ftp.login(user, password)
        except BaseException:
            ftp.close()
            raise
        ftp.set_pasv(passive)
        return ftp

    def recorded(self):
        with open(self.record, encoding="utf-8") as f:
            return f.read().splitlines()

    def stop(self):
        """SIGTERM, bounded wait; returns (stdout, stderr)."""
        out = err = ""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            out, err = self.proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, err = self.proc.communicate(timeout=TIMEOUT)
        shutil.rmtree(self.dir, ignore_errors=True)
        return out, err


def send(ftp, line):
    """Sends one command; returns the whole reply with LF after every line.

    This is the text the client parses (its m_reply), whatever the code.
    """
    ftp.putcmd(line)
    return ftp.getmultiline() + "\n"


def code(reply):
    return int(reply.splitlines()[-1][:3])


class SimTestCase(unittest.TestCase):
    """One simulator per test class, one logged-on session per test."""

    daemon = "glftpd"
    extra = ()

    @classmethod
    def setUpClass(cls):
        cls.sim = Simulator("--daemon", cls.daemon, *cls.extra)

    @classmethod
    def tearDownClass(cls):
        out, err = cls.sim.stop()
        # A fault inside the simulator is logged to stderr: surface it.
        if "Traceback" in err:
            raise AssertionError("simulator logged a fault:\n" + err)

    def setUp(self):
        self.ftp = self.sim.connect()

    def tearDown(self):
        try:
            self.ftp.quit()
        except (ftplib.all_errors, EOFError):
            self.ftp.close()

    def site(self, command, expect=2):
        reply = send(self.ftp, "SITE " + command)
        if expect is not None:
            self.assertEqual(expect, code(reply) // 100, reply)
        return reply
