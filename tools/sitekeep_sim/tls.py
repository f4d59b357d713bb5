"""Explicit FTP over TLS for the simulator, as strict as vsftpd's defaults.

The certificate and its key are made at start-up into a private directory
of the run; no key is ever kept with the sources. Logons need AUTH TLS
first, data connections need PROT P, and a data connection that does not
resume the control connection's TLS session is refused.
"""

import logging
import os

from OpenSSL import SSL, crypto
from OpenSSL.SSL import _lib as _ssl_lib
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

from .server import SimHandler

logger = logging.getLogger("sitekeep-sim")

PLAIN_LOGON_REFUSED = "530 Plain text logons are refused here. Use secure access (AUTH TLS)."
NOT_RESUMED = "522 Data connection refused: it must resume the TLS session of the control connection."


def make_certificate(directory, host="127.0.0.1", days=365, locality=None):
    """A self-signed certificate for host with a fresh key, as one PEM file in directory (0600).

    locality, when given, goes into the subject as L= (up to 128 characters, any of them)."""
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = host
    cert.get_subject().O = "Sitekeep simulator"
    if locality:
        cert.get_subject().L = locality
    cert.set_issuer(cert.get_subject())
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(days * 86400)
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, ("IP:%s" % host).encode())])
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    path = os.path.join(directory, "simulator.pem")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return path


def make_context(certfile):
    ctx = SSL.Context(SSL.TLS_SERVER_METHOD)
    ctx.use_certificate_chain_file(certfile)
    ctx.use_privatekey_file(certfile)
    ctx.set_options(SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3 | SSL.OP_NO_COMPRESSION)
    ctx.set_session_id(b"sitekeep-sim")
    return ctx


class ResumingDtpHandler(TLS_DTPHandler):
    """A protected data connection that must resume the control session."""

    def handle_ssl_established(self):
        if _ssl_lib.SSL_session_reused(self.socket._ssl) != 1:
            logger.warning("data connection without session reuse refused")
            self._resp = (NOT_RESUMED, logger.warning)
            self._error = True  # closed at once, without waiting for close_notify
            self.close()


class TlsSimHandler(SimHandler, TLS_FTPHandler):
    tls_control_required = True
    tls_data_required = True
    dtp_handler = ResumingDtpHandler

    def process_command(self, cmd, *args, **kwargs):
        if cmd in ("USER", "PASS") and not self._ssl_established:
            self.respond(PLAIN_LOGON_REFUSED)
            return
        super().process_command(cmd, *args, **kwargs)

    def handle_failed_ssl_handshake(self):
        logger.warning("TLS handshake failed")
        self.close()


def tls_handler_base(certfile):
    """The handler class to derive a server's handler from, with its context made once."""
    return type("TlsHandler", (TlsSimHandler,), {"ssl_context": make_context(certfile), "certfile": certfile})
