"""Command line of the simulator: build a site, serve it until told to stop."""

import argparse
import logging
import os
import shutil
import signal
import sys
import tempfile
import time

from . import generate, layout, vfs
from .server import Recorder, make_server

PERSONALITIES = ("glftpd", "raidenftpd", "ioftpd", "g6")
MAX_USERS = 50000


def personality_class(name):
    if name == "glftpd":
        from .glftpd import Glftpd
        return Glftpd
    if name == "raidenftpd":
        from .raidenftpd import RaidenFtpd
        return RaidenFtpd
    if name == "ioftpd":
        from .ioftpd import IoFtpd
        return IoFtpd
    from .g6 import G6
    return G6


def parse_args(argv):
    p = argparse.ArgumentParser(prog="sitekeep-sim",
                                description="FTP daemon simulator for Sitekeep's tests and demo.")
    p.add_argument("--daemon", choices=PERSONALITIES, default="glftpd",
                   help="which daemon to speak (default glftpd)")
    p.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0 = any free port)")
    p.add_argument("--port-file", help="write the port taken to this file")
    p.add_argument("--users", type=int, default=0, help="grow the site to N users (up to 50000)")
    p.add_argument("--groups", type=int, default=0, help="grow the site to N groups")
    p.add_argument("--latency", type=int, default=0, metavar="MS",
                   help="handle each command MS after the one before it (the server's own time)")
    p.add_argument("--rtt", type=int, default=0, metavar="MS",
                   help="round trip of the link: handle every command MS after it arrives, each on its own clock")
    p.add_argument("--strict", action="store_true",
                   help="a server that takes one command at a time: a command that arrives before the reply "
                        "to the one before it is dropped unanswered (for trying a pipelining client's fallback)")
    p.add_argument("--login", default="demo:demo", metavar="USER:PASS",
                   help="the one account that can log on (default demo:demo)")
    p.add_argument("--record", metavar="PATH", help="append every command received to PATH")
    p.add_argument("--root", metavar="DIR",
                   help="build the site tree in DIR (missing or empty) or reuse a tree made there before")
    p.add_argument("--glftpd-version", choices=("2.00", "2.12"), default="2.12",
                   help="glFTPD release to look like: 2.00 prints no Gadmin/Leech Slots line (default 2.12)")
    p.add_argument("--big-dir", type=int, default=0, metavar="N",
                   help="add a directory /big with N empty files (up to 1000000), for listing benchmarks")
    p.add_argument("--tls", action="store_true",
                   help="explicit FTP over TLS only, with a certificate made for this run")
    p.add_argument("--tls-locality", metavar="TEXT",
                   help="put TEXT in the certificate's subject as its locality (L=), any characters, "
                        "to try how a client shows a hostile subject")
    p.add_argument("--online", type=int, default=0, metavar="N",
                   help="N more idle sessions online from the start, of site users in turn (up to 10000)")
    p.add_argument("--control", metavar="PATH",
                   help="a side channel: run the crowd commands appended to PATH (join, leave, up, down, ...)")
    p.add_argument("--timeline", metavar="PATH",
                   help="run the crowd commands of PATH's lines \"SECONDS COMMAND\" at those times")
    p.add_argument("--verbose", action="store_true", help="log every command and reply to stderr")
    args = p.parse_args(argv)
    user, sep, password = args.login.partition(":")
    if not sep or not user or not password or " " in user:
        p.error("--login takes USER:PASS")
    args.login = (user, password)
    if not 0 <= args.users <= MAX_USERS:
        p.error("--users takes 0 to %d" % MAX_USERS)
    if not 0 <= args.groups <= 10000:
        p.error("--groups takes 0 to 10000")
    if not 0 <= args.port <= 65535:
        p.error("--port takes 0 to 65535")
    if not 0 <= args.big_dir <= 1000000:
        p.error("--big-dir takes 0 to 1000000")
    if not 0 <= args.latency <= 60000:
        p.error("--latency takes 0 to 60000")
    if not 0 <= args.rtt <= 60000:
        p.error("--rtt takes 0 to 60000")
    if not 0 <= args.online <= 10000:
        p.error("--online takes 0 to 10000")
    args.timeline_entries = []
    if args.timeline:
        from .crowd import CommandError, read_timeline
        try:
            args.timeline_entries = read_timeline(args.timeline)
        except (OSError, CommandError) as err:
            p.error("--timeline: %s" % err)
    return args


def build_site(args, root, fresh):
    now = time.time()
    state = generate.build_state(now, args.login, args.users, args.groups)
    tree = vfs.SiteTree(root)
    if fresh:
        nuked = layout.build_tree(tree, state, now)
        size = tree.size_kb(os.path.join(tree.root, nuked))
        generate.add_nuke(state, "/" + nuked.replace(vfs.NUKED_PREFIX, ""), "heidi", now - 3 * 86400 + 600,
                          3, "bad.dirname", size, "dave")
    else:
        vfs.scan_owners(tree)
    if args.big_dir:
        big = os.path.join(tree.root, "big")
        os.makedirs(big, exist_ok=True)
        for i in range(args.big_dir):
            open(os.path.join(big, "file%07d.bin" % i), "wb").close()
    return state, tree


class Stop(KeyboardInterrupt):
    """Raised by the signal handlers.

    asyncore's dispatch swallows every exception but KeyboardInterrupt,
    SystemExit and ExitNow, whichever handler happens to run when the
    signal arrives; so the stop request must be one of those.
    """


def serve(ioloop):
    """pyftpdlib's own loop runs due timers only after a fixed poll timeout (and epoll takes a
    zero wait for "forever"); the link's delays need their timers on time."""
    while ioloop.socket_map:
        soonest = ioloop.sched.poll()
        ioloop.poll(0.5 if soonest is None else min(0.5, max(soonest, 0.001)))


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.WARNING,
                        format="sitekeep-sim: %(message)s")
    temp = None
    if args.root:
        root = os.path.abspath(args.root)
        fresh = vfs.prepare_root(root)
    else:
        temp = tempfile.mkdtemp(prefix="sitekeep-sim-")
        root, fresh = temp, True
    recorder = Recorder(args.record)
    server = None
    # The certificate's key lives in a private directory of this run and goes with it.
    cert_dir = tempfile.mkdtemp(prefix="sitekeep-sim-tls-") if args.tls else None
    try:
        state, tree = build_site(args, root, fresh)
        personality = personality_class(args.daemon)(state, tree)
        personality.release = args.glftpd_version
        certfile = None
        if cert_dir:
            from .tls import make_certificate
            certfile = make_certificate(cert_dir, locality=args.tls_locality)
        server = make_server(state, personality, tree, args.login, recorder, args.latency, args.port, certfile,
                             args.rtt, args.strict)
        port = server.address[1]
        from .crowd import attach
        attach(server.ioloop, state, args.control, args.timeline_entries, args.online)

        def stop(signum, frame):
            raise Stop()

        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        if args.port_file:
            tmp = args.port_file + ".tmp"
            with open(tmp, "w") as f:
                f.write("%d\n" % port)
            os.replace(tmp, args.port_file)
        print("PORT %d" % port, flush=True)
        try:
            serve(server.ioloop)
        except Stop:
            pass
    finally:
        if server is not None:
            server.close_all()
        recorder.close()
        if temp is not None:
            shutil.rmtree(temp, ignore_errors=True)
        if cert_dir is not None:
            shutil.rmtree(cert_dir, ignore_errors=True)
    return 0
