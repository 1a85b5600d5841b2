"""A stand-in identity provider on an origin of its own, for sites whose
forms sign-in happens elsewhere (profile sign-in-elsewhere).

The site sends the browser to /authorize; the provider asks for the user
name on one page and the password on the next, keeps its own session
cookie, and sends the browser back to the site's /_trust/ with a one-use
code that the site redeems here before it sets its own cookie."""

import hmac
import html
import ipaddress
import secrets
import socket
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, unquote, urlencode, urlsplit

from .wire import Request, Response, html_page

DEFAULT_HOST = "127.0.0.2"
AUTHORIZE_PATH = "/authorize"
NAME_PATH = "/login"
PASSWORD_PATH = "/login/password"
SESSION_COOKIE = "IdpSession"
FLOW_COOKIE = "IdpFlow"
CLIENT_ID = "sharepoint-site"
# Where the site takes the browser back; the only return address allowed.
SITE_RETURN_PATH = "/_trust/"
CODE_SECONDS = 60
FLOW_SECONDS = 600
MAX_FORM = 64 * 1024
WRONG_PASSWORD = "The user name or password is incorrect."
NO_NAME = "Enter your user name."
STALE_FLOW = ("This sign-in was not started here or has expired. Go back "
              "to the site and sign in again.")


class IdentityProvider:
    """Sign-in flows, one-use codes and provider sessions; listens once
    started. `port` None: the site's port when free there, else any."""

    def __init__(self, accounts, log, host=DEFAULT_HOST, port=None):
        self.accounts = accounts
        self.log = log
        self.host = host or DEFAULT_HOST
        self.port = port
        self.site_port = None
        self._flows = {}
        self._codes = {}
        self._sessions = {}
        self._lock = threading.Lock()
        self._server = None

    @property
    def base_url(self):
        if self._server is None:
            return None
        host, port = self._server.server_address[:2]
        return "http://%s:%d" % ("[%s]" % host if ":" in host else host,
                                 port)

    def start(self, site_port):
        """Listens unless it already does; OSError when it cannot."""
        with self._lock:
            if self._server is not None:
                return
            self.site_port = site_port
            if self.port is not None:
                ports = [self.port]
            else:
                ports = [site_port, 0] if site_port else [0]
            failure = None
            for port in ports:
                try:
                    self._server = _Server(self, self.host, port)
                    break
                except OSError as error:
                    failure = error
            if self._server is None:
                raise failure
            threading.Thread(target=self._server.serve_forever,
                             kwargs={"poll_interval": 0.2},
                             daemon=True).start()

    def stop(self):
        if self._server is not None:
            self._server.shutdown()
            self._server.server_close()

    # -- the site's side --------------------------------------------------
    def authorize_url(self, redirect_uri, state):
        return self.base_url + AUTHORIZE_PATH + "?" + urlencode({
            "client_id": CLIENT_ID, "response_type": "code",
            "redirect_uri": redirect_uri, "state": state})

    def redeem(self, code, redirect_uri):
        """The login a code was issued for, once; None otherwise."""
        with self._lock:
            entry = self._codes.pop(code, None)
        if entry is None or entry["expires"] < time.monotonic() or \
                entry["redirect"] != redirect_uri:
            return None
        return entry["login"]

    # -- pages ----------------------------------------------------------
    def handle(self, request):
        path, method = request.path, request.method
        if path == AUTHORIZE_PATH and method in ("GET", "HEAD"):
            return self._authorize(request)
        if path == NAME_PATH and method in ("GET", "HEAD", "POST"):
            return self._name_step(request)
        if path == PASSWORD_PATH and method in ("GET", "HEAD", "POST"):
            return self._password_step(request)
        return html_page(404, "404 NOT FOUND", "No such page.")

    def _authorize(self, request):
        query = dict(parse_qsl(request.query))
        redirect = query.get("redirect_uri", "")
        if query.get("client_id") != CLIENT_ID or \
                query.get("response_type") != "code" or \
                not self._is_site_return(redirect):
            return html_page(400, "400 BAD REQUEST",
                             "The application or its return address is "
                             "not known here.")
        state = query.get("state", "")
        login = self._session_user(request)
        if login is not None:
            # Signed in here already: straight back, no pages.
            return self._back_to_site(redirect, state, login)
        flow = secrets.token_urlsafe(18)
        with self._lock:
            self._forget_stale()
            self._flows[flow] = {"redirect": redirect, "state": state,
                                 "user": None,
                                 "expires": time.monotonic() + FLOW_SECONDS}
        response = _redirect(self.base_url + NAME_PATH + "?flow=" + flow)
        response.add_header("Set-Cookie", "%s=%s; path=/; HttpOnly"
                            % (FLOW_COOKIE, flow))
        return response

    def _name_step(self, request):
        flow_id, flow = self._flow(request)
        if flow is None:
            return html_page(400, "400 BAD REQUEST", STALE_FLOW)
        if request.method != "POST":
            return _name_page(flow_id, "")
        name = _form(request).get("username", "").strip()
        if not name:
            return _name_page(flow_id, NO_NAME)
        with self._lock:
            flow["user"] = name
        return _redirect(self.base_url + PASSWORD_PATH + "?flow=" + flow_id)

    def _password_step(self, request):
        flow_id, flow = self._flow(request)
        if flow is None:
            return html_page(400, "400 BAD REQUEST", STALE_FLOW)
        if flow["user"] is None:
            return _redirect(self.base_url + NAME_PATH + "?flow=" + flow_id)
        if request.method != "POST":
            return _password_page(flow_id, flow["user"], "")
        account = self.accounts.find(flow["user"])
        password = _form(request).get("password", "")
        if account is None or not hmac.compare_digest(
                account.password.encode(), password.encode()):
            return _password_page(flow_id, flow["user"], WRONG_PASSWORD)
        session = secrets.token_urlsafe(24)
        with self._lock:
            self._flows.pop(flow_id, None)
            self._sessions[session] = account.login
        response = self._back_to_site(flow["redirect"], flow["state"],
                                      account.login)
        response.add_header("Set-Cookie", "%s=%s; path=/; HttpOnly"
                            % (SESSION_COOKIE, session))
        response.add_header("Set-Cookie", "%s=; path=/; Max-Age=0"
                            % FLOW_COOKIE)
        return response

    def _back_to_site(self, redirect, state, login):
        code = secrets.token_urlsafe(24)
        with self._lock:
            self._codes[code] = {"login": login, "redirect": redirect,
                                 "expires": time.monotonic() + CODE_SECONDS}
        return _redirect(redirect + "?" + urlencode({"code": code,
                                                     "state": state}))

    def _forget_stale(self):
        """Drops flows and codes past their time (lock held)."""
        now = time.monotonic()
        for table in (self._flows, self._codes):
            for key in [k for k, v in table.items() if v["expires"] < now]:
                del table[key]

    def _flow(self, request):
        """(id, flow) of the step: named by the page and bound to the
        browser by the flow cookie; (id, None) when unknown or stale."""
        values = dict(parse_qsl(request.query))
        if request.method == "POST":
            values.update(_form(request))
        flow_id = values.get("flow", "")
        cookie = _cookie(request.header("Cookie"), FLOW_COOKIE)
        with self._lock:
            flow = self._flows.get(flow_id)
        if flow is None or cookie is None or \
                not hmac.compare_digest(cookie.encode(), flow_id.encode()) \
                or flow["expires"] < time.monotonic():
            return flow_id, None
        return flow_id, flow

    def _session_user(self, request):
        token = _cookie(request.header("Cookie"), SESSION_COOKIE)
        with self._lock:
            return self._sessions.get(token) if token else None

    def _is_site_return(self, uri):
        """Only the site's own trust address, on loopback, is a place to
        send a code to."""
        try:
            parts = urlsplit(uri)
            port = parts.port
        except ValueError:
            return False
        if parts.scheme != "http" or parts.path != SITE_RETURN_PATH or \
                parts.query or parts.fragment or port != self.site_port:
            return False
        if parts.hostname == "localhost":
            return True
        try:
            return ipaddress.ip_address(parts.hostname or "").is_loopback
        except ValueError:
            return False


def _redirect(location):
    response = Response(302, b"", "text/html; charset=utf-8")
    response.add_header("Location", location)
    return response


def _form(request):
    return dict(parse_qsl(request.body.decode("utf-8", "replace")))


def _cookie(header, name):
    for part in (header or "").split(";"):
        key, _, value = part.strip().partition("=")
        if key == name:
            return value
    return None


def _page(title, form_action, message, fields, button):
    message_html = "<p>%s</p>" % html.escape(message) if message else ""
    body = ("<html><head><title>%s</title></head><body><h1>%s</h1>"
            "<form method=\"post\" action=\"%s\">%s%s"
            "<input type=\"submit\" value=\"%s\"/></form></body></html>"
            % (title, title, form_action, message_html, fields, button))
    return Response(200, body, "text/html; charset=utf-8")


def _hidden_flow(flow_id):
    return "<input type=\"hidden\" name=\"flow\" value=\"%s\"/>" % \
        html.escape(flow_id, quote=True)


def _name_page(flow_id, message):
    return _page("Sign in", NAME_PATH, message, _hidden_flow(flow_id) +
                 "<label>User name <input type=\"text\" name=\"username\"/>"
                 "</label>", "Next")


def _password_page(flow_id, user, message):
    return _page("Enter password", PASSWORD_PATH, message,
                 "<p>Signing in as %s</p>" % html.escape(user) +
                 _hidden_flow(flow_id) +
                 "<label>Password <input type=\"password\" "
                 "name=\"password\"/></label>", "Sign In")


class _Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    provider = None
    disable_nagle_algorithm = True

    def version_string(self):
        return "spemu-idp"

    def log_message(self, format, *args):
        pass

    def _dispatch(self):
        try:
            length = int(self.headers.get("Content-Length", "0") or "0")
            if length < 0 or length > MAX_FORM:
                raise ValueError("bad Content-Length")
            body = self.rfile.read(length) if length else b""
            path_part, _, query = self.path.partition("?")
            path = unquote(path_part, errors="strict").rstrip("/")
        except (ValueError, UnicodeDecodeError):
            self._send(html_page(400, "400 BAD REQUEST", ""), close=True)
            return
        host = self.headers.get("Host") or "%s:%d" % \
            self.server.server_address[:2]
        request = Request(self.command, self.path, path, query, self.headers,
                          body, self.client_address[0], "http://" + host)
        request.header_pairs = list(self.headers.items())
        request.client_port = self.client_address[1]
        request.origin = "idp"
        response = self.provider.handle(request)
        self._send(response)
        self.provider.log.write(request, response)

    def _send(self, response, close=False):
        self.send_response(response.status)
        for name, value in response.headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(response.body)))
        self.send_header("Cache-Control", "no-store")
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD":
            try:
                self.wfile.write(response.body)
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True

    do_GET = do_HEAD = do_POST = _dispatch


class _Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, provider, host, port):
        self.address_family = socket.AF_INET6 if ":" in host \
            else socket.AF_INET
        handler = type("IdpHandler", (_Handler,), {"provider": provider})
        super().__init__((host, port), handler)

