"""The close box of the web sign-in dialog (1054) on a (virtual) display,
while the page is in Chromium's own window: pressing it cancels the sign-in
as the dialog's Cancel does, and the browser window goes with it.

The close box is pressed as a window manager passes it on: a
WM_DELETE_WINDOW message to the dialog's window. Skipped without Chromium,
Xvfb, xdotool or libX11."""

import ctypes
import ctypes.util
import re
import shutil
import subprocess
import time
import unittest

from harness import RoadTest
from test_web_sign_in import REPORT, SIGN_IN_SECONDS, require_chromium
from test_windows_clicks import DISPLAY_SECONDS, VirtualDisplay

CLIENT_MESSAGE = 33  # the X event type


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessageEvent), ("pad", ctypes.c_long * 24)]


def x11():
    name = ctypes.util.find_library("X11")
    if name is None:
        raise unittest.SkipTest("libX11 is not installed")
    library = ctypes.CDLL(name)
    library.XOpenDisplay.restype = ctypes.c_void_p
    library.XOpenDisplay.argtypes = [ctypes.c_char_p]
    library.XInternAtom.restype = ctypes.c_ulong
    library.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    library.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(Event)]
    library.XFlush.argtypes = [ctypes.c_void_p]
    library.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return library


def press_close_box(display_name, window):
    """Asks `window` to close, as a window manager does for its close box."""
    library = x11()
    display = library.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError("cannot open the display " + display_name)
    try:
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = library.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = library.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        library.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        library.XFlush(display)
    finally:
        library.XCloseDisplay(display)


class CloseBoxTest(RoadTest):
    auth = "forms"

    def setUp(self):
        require_chromium()
        for program in ("Xvfb", "xdotool"):
            if shutil.which(program) is None:
                raise unittest.SkipTest("%s is not installed" % program)
        x11()
        super().setUp()
        self.display = VirtualDisplay()
        self.addCleanup(self.display.stop)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool"] + list(arguments), env=self.display.environment(),
                              timeout=DISPLAY_SECONDS, capture_output=True, text=True).stdout

    def windows(self, window_class, name=None):
        """The shown windows of `window_class`, those whose title holds `name` when given."""
        found = self.xdotool("search", "--onlyvisible", "--class", window_class).split()
        return [w for w in found if name is None or name in self.xdotool("getwindowname", w)]

    def wait_for(self, condition, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = condition()
            if found:
                return found
            time.sleep(0.2)
        self.fail(what)

    def test_close_box_cancels_the_sign_in_and_closes_the_browser(self):
        environment = self.display.environment()
        environment.pop("TARNWICK_BROWSER_HEADLESS", None)
        with self.varnex.start(url=self.emulator.url(REPORT), extra_args=["--ui", "window"],
                               env=environment) as host:
            host.expect(r'^dialog 1054 "http://127\.0\.0\.1:\d+/_login/', timeout=SIGN_IN_SECONDS)
            self.wait_for(lambda: self.windows("chromium"), SIGN_IN_SECONDS, "no browser window")
            dialog = self.wait_for(lambda: self.windows("varnex", "/_login/"), DISPLAY_SECONDS,
                                   "no window for dialog 1054")
            self.assertEqual(len(dialog), 1, dialog)
            press_close_box(self.display.name, int(dialog[0]))
            self.wait_for(lambda: not self.windows("chromium"), DISPLAY_SECONDS,
                          "the browser window stayed open")
            self.wait_for(lambda: not self.windows("varnex", "/_login/"), DISPLAY_SECONDS,
                          "dialog 1054 stayed open")
            host.send("docs")
            host.expect(r"^no documents", timeout=DISPLAY_SECONDS)
            transcript = host.finish()
        # Nothing was signed in to, nothing opened, and the browser's profile is gone.
        self.assertNotIn(1008, transcript.dialogs(), transcript)
        self.assertFalse(any(re.search(r"(^|; )FedAuth=", r.header("Cookie") or "")
                             for r in self.emulator.requests()), transcript)
        self.assertEqual(self.varnex.local_copies(), [])
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])


if __name__ == "__main__":
    unittest.main()
