#!/usr/bin/python3
"""HTTP peer on 127.0.0.1 with a small sign-in site for the browser tests.

Prints its port, then one line per form post: "POST <body>".
  /form    sets the HttpOnly cookie "session" and the plain cookie "seen";
           a form (hidden, text, password, check box, an input hidden by
           style, a submit button) and an iframe showing /frame
  /frame   a page of its own (a frame's navigation)
  /submit  POST: sets the HttpOnly cookie "after" and redirects to /done
  /done    the landing page
"""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FORM = b"""<html><head><title>Sign in</title></head><body>
<form method="post" action="/submit">
<p>Please sign in.</p>
<input type="hidden" name="token" value="t1">
<label>User <input type="text" name="user" value="preset"></label>
<label>Password <input type="password" name="password" value="prefilled-secret"></label>
<label><input type="checkbox" name="remember"> Remember me</label>
<input type="text" name="invisible" style="display:none">
<input type="submit" value="Sign In">
</form>
<iframe src="/frame" width="200" height="50"></iframe>
</body></html>"""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/form":
            self.answer(200, FORM, [("Set-Cookie", "session=s1; Path=/; HttpOnly"),
                                    ("Set-Cookie", "seen=yes; Path=/")])
        elif path == "/frame":
            self.answer(200, b"<html><body>frame</body></html>")
        elif path == "/done":
            self.answer(200, b"<html><body>Signed in.</body></html>")
        else:
            self.answer(404, b"<html><body>no</body></html>")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        print("POST " + body, flush=True)
        self.answer(302, b"", [("Location", "/done"),
                               ("Set-Cookie", "after=1; Path=/; HttpOnly")])


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
