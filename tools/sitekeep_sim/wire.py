"""The delays of a link between client and server, on a loopback connection.

Two delays, which add up when both are given:

- rtt: the link's round trip. Every command is handled rtt after it arrived,
  each on its own clock, so commands a client sends back to back overlap on
  the way as they would on a real link, and their replies still leave in
  order. The greeting and the data connections pay it too (see below).
- latency: the server's own time per command. A command is handled latency
  after the one before it was handled (or after it became ready, if later),
  so commands never overlap.

All of the round trip is put on the way in: the server sees a command rtt
after the client sent it and answers at once. A data connection is the one
place where loopback cannot be made slow from the server side: the client's
connect() returns at once instead of after a round trip, so the client goes
on one round trip early. The server therefore takes up an accepted passive
connection two round trips late (the handshake's, and the one the client
skipped), and an active connection it opened one round trip late (the
handshake's). Either way a LIST after PASV ends three round trips after the
PASV was sent, as on a real link. TLS handshakes are not delayed.
"""

import collections
import time

from pyftpdlib.handlers import ActiveDTP, PassiveDTP


class CommandQueue:
    """Commands received on one connection, each handled when the link and the server allow."""

    def __init__(self, ioloop, rtt, latency, run, errback):
        self.ioloop = ioloop
        self.rtt = rtt
        self.latency = latency
        self.run = run  # run(item): handles one command
        self.errback = errback
        self.pending = collections.deque()  # (ready time, item), in order of arrival
        self.last_handled = float("-inf")
        self.closed = False

    @property
    def immediate(self):
        return self.rtt <= 0 and self.latency <= 0

    def add(self, item):
        if self.immediate:
            self.run(item)
            return
        self.pending.append((time.monotonic() + self.rtt, item))
        if len(self.pending) == 1:
            self._schedule()

    def _due(self):
        return max(self.pending[0][0], self.last_handled) + self.latency

    def _schedule(self):
        wait = max(0.0, self._due() - time.monotonic())
        self.ioloop.call_later(wait, self._run_due, _errback=self.errback)

    def _run_due(self):
        # Everything that is due runs now, in order, so a burst that arrived
        # in one read is answered in one go.
        while self.pending and not self.closed:
            now = time.monotonic()
            if self._due() > now:
                self._schedule()
                return
            _, item = self.pending.popleft()
            self.last_handled = now
            self.run(item)


class WirePassiveDTP(PassiveDTP):
    """PASV: an accepted data connection is taken up two round trips late."""

    def handle_accepted(self, sock, addr):
        delay = 2 * self.cmd_channel.rtt
        if delay <= 0:
            return PassiveDTP.handle_accepted(self, sock, addr)
        self.ioloop.call_later(delay, self._accepted_late, sock, addr, _errback=self.handle_error)

    def _accepted_late(self, sock, addr):
        if self._closed:  # ABOR, another PASV, or the control connection went
            sock.close()
            return
        PassiveDTP.handle_accepted(self, sock, addr)


class WireActiveDTP(ActiveDTP):
    """PORT: the server's own connection completes one round trip late."""

    def handle_connect(self):
        delay = self.cmd_channel.rtt
        if delay <= 0:
            return ActiveDTP.handle_connect(self)
        # No write events while the handshake is on its way.
        self.del_channel()
        self.ioloop.call_later(delay, self._connected_late, _errback=self.handle_error)

    def _connected_late(self):
        if not self._closed:
            ActiveDTP.handle_connect(self)
