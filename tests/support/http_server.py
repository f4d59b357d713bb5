#!/usr/bin/python3
"""Serves one directory over HTTP on 127.0.0.1 for the tests of the version and message checks.

Usage: http_server.py DIRECTORY [--port N]

Prints the port it listens on as one line on standard output once it accepts connections, then one
line per request ("GET /path") before answering it, until it is terminated. Besides the files of the
directory (a missing file is a 404) it has two paths of its own:
  /oversized/...  a 200 answer of 80 KiB of text, larger than any page the program reads, without a
                  Content-Length (it ends when the connection closes), so only counting can tell
  /silent/...     reads the request and never answers (the connection stays open until the server
                  stops, or at most 120 seconds)
Uses only Python's standard library; run it with /usr/bin/python3.
"""
import argparse
import functools
import sys
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

OVERSIZED_BYTES = 80 * 1024
SILENT_SECONDS = 120

stopping = threading.Event()


class Handler(SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def do_GET(self):
        print("GET " + self.path, flush=True)
        if self.path.startswith("/oversized/"):
            body = (b"0123456789abcdef" * 4 + b"\n") * (OVERSIZED_BYTES // 65 + 1)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path.startswith("/silent/"):
            stopping.wait(SILENT_SECONDS)
            self.close_connection = True
            return
        super().do_GET()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    handler = functools.partial(Handler, directory=args.directory)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
