"""Authentication of requests: anonymous, Basic, Digest, NTLM (NTLMv2
verified), Negotiate (Kerberos through GSS-API) and forms sign-in."""

import base64
import binascii
import hashlib
import hmac
import html
import os
import secrets
import threading
import time
from urllib.parse import parse_qsl, quote

from . import ntlm
from .wire import Response, html_page

CHALLENGE_SCHEMES = ("negotiate", "ntlm", "digest", "basic")
EXCLUSIVE_SCHEMES = ("anonymous", "forms")
LOGIN_PATH = "/_login/default.aspx"
LANDING_PATH = "/_layouts/Error.aspx"
# Where the browser comes back from a sign-in elsewhere, with its code.
TRUST_PATH = "/_trust/"
SESSION_COOKIE = "FedAuth"
NONCE_LIFETIME = 300


def parse_schemes(text):
    """'ntlm,negotiate' -> ('ntlm', 'negotiate'); ValueError when the
    text names an unknown scheme or mixes an exclusive one."""
    names = tuple(part.strip().lower() for part in text.split(",")
                  if part.strip())
    if not names:
        raise ValueError("no authentication scheme given")
    for name in names:
        if name not in CHALLENGE_SCHEMES + EXCLUSIVE_SCHEMES:
            raise ValueError("unknown authentication scheme " + name)
    if len(names) > 1 and any(n in EXCLUSIVE_SCHEMES for n in names):
        raise ValueError("anonymous and forms stand alone")
    return names


class Outcome:
    """The user when authenticated; otherwise the refusal to send.
    `headers` go on the final answer (mutual Negotiate token)."""

    def __init__(self, user=None, refusal=None, headers=None):
        self.user = user
        self.refusal = refusal
        self.headers = headers or []


class Authenticator:
    def __init__(self, accounts, keytab=None, computer="SPEMU"):
        self.accounts = accounts
        self.keytab = keytab
        self.computer = computer
        self.realm = accounts.domain
        self._nonce_key = os.urandom(16)
        self._sessions = {}
        self._lock = threading.Lock()
        self._acceptor = None

    # -- entry ----------------------------------------------------------
    def check(self, connection, request, schemes):
        if schemes == ("anonymous",):
            return Outcome(self.accounts.anonymous_user)
        if schemes == ("forms",):
            return self._check_forms(request)
        header = request.header("Authorization")
        if not header and connection.get("user"):
            # NTLM and Negotiate authenticate the connection.
            return Outcome(connection["user"])
        scheme, _, token = header.partition(" ")
        scheme = scheme.lower()
        if scheme in schemes:
            method = getattr(self, "_check_" + scheme)
            outcome = method(connection, request, token.strip())
            if outcome is not None:
                return outcome
        return Outcome(refusal=self._challenge(request, schemes))

    def _challenge(self, request, schemes, extra=None):
        response = html_page(401, "401 UNAUTHORIZED",
                             "Access denied. Sign in to continue.")
        for scheme in CHALLENGE_SCHEMES:
            if scheme not in schemes:
                continue
            if scheme == "negotiate":
                response.add_header("WWW-Authenticate", "Negotiate")
            elif scheme == "ntlm":
                response.add_header("WWW-Authenticate", "NTLM")
            elif scheme == "digest":
                response.add_header("WWW-Authenticate",
                                    self._digest_challenge(
                                        stale=extra == "stale"))
            else:
                response.add_header("WWW-Authenticate",
                                    'Basic realm="%s"' % self.realm)
        return response

    # -- Basic ----------------------------------------------------------
    def _check_basic(self, connection, request, token):
        try:
            decoded = base64.b64decode(token, validate=True).decode("utf-8")
        except (binascii.Error, UnicodeDecodeError):
            return None
        name, _, password = decoded.partition(":")
        account = self.accounts.find(name)
        if account and hmac.compare_digest(account.password.encode(),
                                           password.encode()):
            return Outcome(account.login)
        return None

    # -- Digest ---------------------------------------------------------
    def _make_nonce(self):
        stamp = str(int(time.time()))
        mac = hmac.new(self._nonce_key, stamp.encode(), hashlib.sha256)
        return base64.b64encode((stamp + ":" + mac.hexdigest()[:32])
                                .encode()).decode()

    def _nonce_state(self, nonce):
        try:
            stamp, mac = base64.b64decode(nonce).decode().split(":")
        except (ValueError, binascii.Error, UnicodeDecodeError):
            return "bad"
        good = hmac.new(self._nonce_key, stamp.encode(),
                        hashlib.sha256).hexdigest()[:32]
        if not hmac.compare_digest(good, mac):
            return "bad"
        if time.time() - int(stamp) > NONCE_LIFETIME:
            return "stale"
        return "ok"

    def _digest_challenge(self, stale=False):
        text = ('Digest realm="%s", nonce="%s", qop="auth", '
                'algorithm=MD5' % (self.realm, self._make_nonce()))
        return text + (", stale=true" if stale else "")

    def _check_digest(self, connection, request, token):
        params = parse_auth_params(token)
        account = self.accounts.find(params.get("username", ""))
        if account is None or params.get("realm") != self.realm:
            return None
        state = self._nonce_state(params.get("nonce", ""))
        if state == "stale":
            return Outcome(refusal=self._challenge(request, ("digest",),
                                                   "stale"))
        if state != "ok":
            return None

        def md5(text):
            return hashlib.md5(text.encode("utf-8")).hexdigest()

        ha1 = md5("%s:%s:%s" % (params["username"], self.realm,
                                account.password))
        if params.get("algorithm", "MD5").upper() == "MD5-SESS":
            ha1 = md5("%s:%s:%s" % (ha1, params["nonce"],
                                    params.get("cnonce", "")))
        ha2 = md5("%s:%s" % (request.method, params.get("uri", "")))
        if params.get("qop"):
            expected = md5(":".join([ha1, params["nonce"],
                                     params.get("nc", ""),
                                     params.get("cnonce", ""),
                                     params["qop"], ha2]))
        else:
            expected = md5("%s:%s:%s" % (ha1, params["nonce"], ha2))
        if hmac.compare_digest(expected, params.get("response", "")):
            return Outcome(account.login)
        return None

    # -- NTLM -----------------------------------------------------------
    def _check_ntlm(self, connection, request, token, header_scheme="NTLM"):
        try:
            data = base64.b64decode(token, validate=True)
            kind = ntlm.message_type(data)
        except (binascii.Error, ntlm.NtlmError):
            return None
        if kind == 1:
            try:
                flags = ntlm.parse_negotiate(data)
            except ntlm.NtlmError:
                return None
            challenge, server_challenge = ntlm.make_challenge(
                flags, self.accounts.domain, self.computer)
            connection["ntlm_challenge"] = server_challenge
            refusal = html_page(401, "401 UNAUTHORIZED", "NTLM handshake.")
            refusal.add_header("WWW-Authenticate", header_scheme + " " +
                               base64.b64encode(challenge).decode())
            return Outcome(refusal=refusal)
        server_challenge = connection.pop("ntlm_challenge", None)
        if kind != 3 or server_challenge is None:
            return None
        try:
            message = ntlm.parse_authenticate(data)
        except ntlm.NtlmError:
            return None
        account = self.accounts.find(message.user, message.domain or None)
        if account is None or not ntlm.verify_v2(message, account.password,
                                                 server_challenge):
            return None
        connection["user"] = account.login
        return Outcome(account.login)

    # -- Negotiate ------------------------------------------------------
    def _check_negotiate(self, connection, request, token):
        try:
            data = base64.b64decode(token, validate=True)
        except binascii.Error:
            return None
        if data.startswith(ntlm.SIGNATURE):
            # Windows sends raw NTLM inside Negotiate when Kerberos fails.
            return self._check_ntlm(connection, request, token, "Negotiate")
        try:
            import gssapi
        except ImportError:
            return None
        try:
            context = connection.get("gss_context")
            if context is None:
                context = gssapi.SecurityContext(
                    creds=self._acceptor_credentials(gssapi),
                    usage="accept")
            out_token = context.step(data)
        except gssapi.exceptions.GSSError:
            connection.pop("gss_context", None)
            return None
        if not context.complete:
            connection["gss_context"] = context
            refusal = html_page(401, "401 UNAUTHORIZED", "Negotiate.")
            refusal.add_header("WWW-Authenticate", "Negotiate " +
                               base64.b64encode(out_token or b"").decode())
            return Outcome(refusal=refusal)
        connection.pop("gss_context", None)
        principal = str(context.initiator_name)
        account = self.accounts.by_principal(principal)
        login = account.login if account else principal
        connection["user"] = login
        headers = []
        if out_token:
            headers.append(("WWW-Authenticate", "Negotiate " +
                            base64.b64encode(out_token).decode()))
        return Outcome(login, headers=headers)

    def _acceptor_credentials(self, gssapi):
        if self._acceptor is None:
            if self.keytab:
                self._acceptor = gssapi.Credentials(
                    usage="accept", store={"keytab": self.keytab})
            else:
                self._acceptor = gssapi.Credentials(usage="accept")
        return self._acceptor

    # -- forms ----------------------------------------------------------
    def _check_forms(self, request):
        token = cookie_value(request.header("Cookie"), SESSION_COOKIE)
        with self._lock:
            user = self._sessions.get(token) if token else None
        if user:
            return Outcome(user)
        return Outcome(refusal=self.forms_refusal(request))

    def forms_refusal(self, request):
        login = request.base_url + LOGIN_PATH + "?ReturnUrl=" + \
            quote(LANDING_PATH, safe="") + "&Source=" + \
            quote(request.raw_path, safe="")
        response = html_page(403, "403 FORBIDDEN",
                             "Sign in through the forms sign-in page.")
        response.add_header("X-Forms_Based_Auth_Required", login)
        response.add_header("X-Forms_Based_Auth_Return_Url",
                            request.base_url + LANDING_PATH)
        response.add_header("X-Forms_Based_Auth_Dialog_Size", "800x600")
        response.add_header("X-MSDAVEXT_Error",
                            "917656; Access%20denied.%20Sign%20in%20first.")
        return response

    def is_login_request(self, request):
        return request.path.lower() == LOGIN_PATH.lower()

    def is_trust_request(self, request):
        return request.path.lower() == TRUST_PATH.rstrip("/")

    def login_elsewhere(self, request, provider):
        """The sign-in page of a site that signs in elsewhere: the browser
        goes on to the identity provider, the return address kept."""
        query = dict(parse_qsl(request.query))
        state = _local_path(query.get("ReturnUrl", LANDING_PATH))
        response = Response(302, b"", "text/html; charset=utf-8")
        response.add_header("Location", provider.authorize_url(
            request.base_url + TRUST_PATH, state))
        return response

    def trust_return(self, request, provider):
        """The browser back from the identity provider: its code, redeemed
        there, opens a session here; nothing else does."""
        query = dict(parse_qsl(request.query))
        login = provider.redeem(query.get("code", ""),
                                request.base_url + TRUST_PATH)
        if login is None:
            return html_page(403, "403 FORBIDDEN", "The sign-in could not "
                             "be completed. Sign in again.")
        return self._signed_in(request, login, _local_path(
            query.get("state", LANDING_PATH)))

    def _signed_in(self, request, login, return_url):
        """A new session: its HttpOnly cookie, and on to the return
        address."""
        token = secrets.token_urlsafe(24)
        with self._lock:
            self._sessions[token] = login
        response = Response(302, b"", "text/html; charset=utf-8")
        response.add_header("Location", request.base_url + return_url)
        response.add_header("Set-Cookie", "%s=%s; path=/; HttpOnly"
                            % (SESSION_COOKIE, token))
        return response

    def login_page(self, request):
        """GET shows the form; POST checks it, sets the HttpOnly session
        cookie and sends the browser to the return address."""
        query = dict(parse_qsl(request.query))
        if request.method == "POST":
            form = dict(parse_qsl(request.body.decode("utf-8", "replace")))
            return_url = _local_path(form.get("ReturnUrl", LANDING_PATH))
            account = self.accounts.find(form.get("username", ""))
            if account and hmac.compare_digest(
                    account.password.encode(),
                    form.get("password", "").encode()):
                return self._signed_in(request, account.login, return_url)
            return self._login_form(return_url, "The user name or password "
                                    "is incorrect.")
        return self._login_form(_local_path(query.get("ReturnUrl",
                                                      LANDING_PATH)), "")

    def _login_form(self, return_url, message):
        body = ("<html><head><title>Sign In</title></head><body>"
                "<form method=\"post\" action=\"%s\">"
                "<p>%s</p>"
                "<input type=\"hidden\" name=\"ReturnUrl\" value=\"%s\"/>"
                "<label>User name <input type=\"text\" name=\"username\"/>"
                "</label><label>Password <input type=\"password\" "
                "name=\"password\"/></label>"
                "<input type=\"submit\" value=\"Sign In\"/></form>"
                "</body></html>" % (LOGIN_PATH, html.escape(message),
                                    html.escape(return_url, quote=True)))
        return Response(200, body, "text/html; charset=utf-8")


def _local_path(url):
    """Only paths on this server are accepted as return addresses."""
    if not url.startswith("/") or url.startswith("//"):
        return LANDING_PATH
    return url


def cookie_value(header, name):
    for part in header.split(";"):
        key, _, value = part.strip().partition("=")
        if key == name:
            return value
    return None


def parse_auth_params(text):
    """key=value and key="quoted value" pairs of an Authorization header."""
    params = {}
    index = 0
    while index < len(text):
        while index < len(text) and text[index] in " ,":
            index += 1
        start = index
        while index < len(text) and text[index] not in "=":
            index += 1
        key = text[start:index].strip().lower()
        index += 1
        if index < len(text) and text[index] == '"':
            index += 1
            value = []
            while index < len(text) and text[index] != '"':
                if text[index] == "\\" and index + 1 < len(text) and \
                        text[index + 1] in "\\\"":
                    # Windows clients send DOMAIN\user unescaped.
                    index += 1
                value.append(text[index])
                index += 1
            index += 1
            params[key] = "".join(value)
        else:
            start = index
            while index < len(text) and text[index] != ",":
                index += 1
            params[key] = text[start:index].strip()
        if not key:
            break
    return params
