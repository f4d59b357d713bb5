#!/usr/bin/python3
"""Serves one directory over FTP on 127.0.0.1 for the integration tests and benchmarks.

Usage: ftp_server.py DIRECTORY [--user NAME] [--password SECRET] [--port N]

Prints the port it listens on as one line on standard output once it accepts connections, then
serves until it is terminated. The user may read and list (no writes). Uses Debian's
python3-pyftpdlib; run it with /usr/bin/python3.
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--user", default="sitekeep")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.directory, perm="elr")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.banner = "Sitekeep test server ready."
    # Tests connect over loopback only, and PORT must point back at the client itself.
    Handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", args.port), Handler)
    server.max_cons = 64
    print(server.address[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
