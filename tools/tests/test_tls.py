"""--tls: explicit TLS only, data connections protected and resuming the control session."""

import ftplib
import ssl
import unittest

from .harness import TIMEOUT, Simulator


class ResumingFtpTls(ftplib.FTP_TLS):
    """ftplib's FTPS client, but its data connections resume the control session."""

    def ntransfercmd(self, cmd, rest=None):
        conn, size = ftplib.FTP.ntransfercmd(self, cmd, rest)
        if self._prot_p:
            conn = self.context.wrap_socket(conn, server_hostname=self.host, session=self.sock.session)
        return conn, size


class TlsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Simulator("--tls")

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def tls_client(self, cls):
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        ftp = cls(context=context, timeout=TIMEOUT)
        ftp.connect("127.0.0.1", self.sim.port)
        ftp.login("demo", "demo")
        ftp.prot_p()
        return ftp

    def test_plain_logon_is_refused(self):
        ftp = ftplib.FTP()
        ftp.connect("127.0.0.1", self.sim.port, timeout=TIMEOUT)
        with self.assertRaisesRegex(ftplib.error_perm, "^530 .*Use secure access"):
            ftp.login("demo", "demo")
        ftp.close()

    def test_data_connections_must_resume_the_session(self):
        ftp = self.tls_client(ResumingFtpTls)
        self.assertIn("welcome.msg", ftp.nlst())
        self.assertIn("welcome.msg", ftp.nlst())  # the session stays good for the next one
        ftp.quit()

        fresh = self.tls_client(ftplib.FTP_TLS)
        with self.assertRaisesRegex(ftplib.Error, "^522 "):
            fresh.nlst()
        fresh.close()


if __name__ == "__main__":
    unittest.main()
