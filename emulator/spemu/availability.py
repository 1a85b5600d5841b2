"""Whether the server can be reached: online, refusing connections (the
listening socket closed, as a stopped server), or accepting and resetting
them (as a broken front end). Tests switch it to drive a client's offline
road; open connections go down with the server."""

import socket
import struct
import threading

ONLINE = "online"
REFUSE = "refuse"
RESET = "reset"
MODES = (REFUSE, RESET)


class Availability:
    """The server's state of reach and the connections it holds open.
    `close_listener` and `open_listener` are the server's own: they close
    and reopen the listening socket on the same address."""

    def __init__(self):
        self._lock = threading.Lock()
        self._mode = ONLINE
        self._timer = None
        self._connections = set()
        self.close_listener = None
        self.open_listener = None

    @property
    def mode(self):
        with self._lock:
            return self._mode

    def describe(self):
        return {"mode": self.mode}

    def go_offline(self, mode, seconds=None, keep=None):
        """Refuse or reset from now on; back by itself after `seconds`
        (None: until come_back). Every open connection but `keep` (the one
        that asked) is dropped, so a client's kept connection fails too."""
        if mode not in MODES:
            raise ValueError("mode is one of " + ", ".join(MODES))
        if seconds is not None and float(seconds) <= 0:
            raise ValueError("seconds must be positive")
        with self._lock:
            was = self._mode
            self._mode = mode
            self._cancel_timer()
            if seconds is not None:
                self._timer = threading.Timer(float(seconds), self.come_back)
                self._timer.daemon = True
                self._timer.start()
            dropped = [c for c in self._connections if c is not keep]
        if mode == REFUSE and was != REFUSE and self.close_listener:
            self.close_listener()
        if mode == RESET and was == REFUSE and self.open_listener:
            self.open_listener()
        for connection in dropped:
            drop(connection)

    def come_back(self):
        with self._lock:
            was = self._mode
            self._mode = ONLINE
            self._cancel_timer()
        if was == REFUSE and self.open_listener:
            self.open_listener()

    def _cancel_timer(self):
        if self._timer is not None:
            self._timer.cancel()
            self._timer = None

    def opened(self, connection):
        with self._lock:
            self._connections.add(connection)

    def closed(self, connection):
        with self._lock:
            self._connections.discard(connection)


def drop(connection):
    """Ends a connection another thread may be reading: the reader wakes
    to its end, as when the server process goes."""
    try:
        connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def reset(connection):
    """Ends a connection with a reset rather than an orderly close."""
    try:
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                              struct.pack("ii", 1, 0))
        connection.close()
    except OSError:
        pass
