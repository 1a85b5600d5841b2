"""The HTTP server: reading requests, authentication, routing to the
protocol handlers, fault injection, the request log and the loopback
control endpoint."""

import base64
import ipaddress
import json
import re
import socket
import sys
import threading
import time
import traceback
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote

from . import auth, availability, faults, fpse, profiles, soap
from .docstate import DocumentRules
from .idp import IdentityProvider
from .lists import ListsService
from .services import (PeopleService, SiteDataService, TaxonomyService,
                       VersionsService, WebsService)
from .webdav import WebDav
from .wire import Request, Response, html_page

MAX_BODY = 512 * 1024 * 1024
LOG_BODY_LIMIT = 1024 * 1024
CONTROL_PREFIX = "/_emulator/"
VERSIONS = {"2010": ("14.00.0.000", "14.0.0.7015"),
            "2013": ("15.00.0.000", "15.0.0.4420")}
SOAP_OPERATIONS = {
    "lists.asmx": ("lists", soap.SP_NS, (
        "GetList", "GetListItems", "UpdateListItems", "CheckOutFile",
        "CheckInFile", "UndoCheckOut", "GetListCollection",
        "GetListContentTypes", "GetListContentType")),
    "webs.asmx": ("webs", soap.SP_NS, ("WebUrlFromPageUrl",)),
    "sitedata.asmx": ("sitedata", soap.SP_NS, ("GetURLSegments",)),
    "versions.asmx": ("versions", soap.SP_NS, ("GetVersions",
                                                     "RestoreVersion")),
    "people.asmx": ("people", soap.SP_NS, ("SearchPrincipals",)),
    "taxonomyclientservice.asmx": ("taxonomy", soap.TAXONOMY_NS, (
        "GetChildTermsInTermSet", "GetChildTermsInTerm")),
}


class RequestLog:
    """One JSON line per request, flushed as it is written."""

    def __init__(self, path):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8") if path else None

    def write(self, request, response):
        if self._file is None:
            return
        headers = [[name, _redact_header(name, value)]
                   for name, value in request.header_pairs]
        body = request.body[:LOG_BODY_LIMIT]
        origin = request.origin
        if origin == "idp" or \
                request.path.lower() == auth.LOGIN_PATH.lower():
            body = _redact_password(body)
        record = {"time": time.strftime("%Y-%m-%dT%H:%M:%S",
                                        time.gmtime()),
                  "client": request.client, "method": request.method,
                  "path": request.raw_path, "headers": headers,
                  "status": response.status, "user": request.user,
                  "operation": request.operation,
                  # Which server answered: the site or the identity
                  # provider; and the names of the cookies that came.
                  "origin": origin,
                  "cookie_names": _cookie_names(request.header("Cookie")),
                  # Which connection carried it, and when it was answered
                  # (seconds, monotonic), for the road's cost in bench/road.
                  "port": getattr(request, "client_port", None),
                  "answered": time.monotonic()}
        try:
            record["body"] = body.decode("utf-8")
        except UnicodeDecodeError:
            record["body"] = base64.b64encode(body).decode()
            record["body_encoding"] = "base64"
        if len(request.body) > LOG_BODY_LIMIT:
            record["body_truncated"] = True
        line = json.dumps(record, ensure_ascii=False)
        with self._lock:
            self._file.write(line + "\n")
            self._file.flush()

    def close(self):
        if self._file is not None:
            self._file.close()


def _redact_header(name, value):
    if name.lower() in ("authorization", "proxy-authorization") and \
            value.lower().startswith("basic "):
        return "Basic <redacted>"
    if name.lower() == "cookie":
        # Session cookies are credentials: their names only.
        return "; ".join(cookie + "=<redacted>"
                         for cookie in _cookie_names(value))
    return value


def _cookie_names(header):
    names = []
    for part in (header or "").split(";"):
        name = part.strip().partition("=")[0].strip()
        if name:
            names.append(name)
    return names


def _redact_password(body):
    text = body.decode("utf-8", "replace")
    return re.sub(r"(^|&)password=[^&]*", r"\1password=<redacted>",
                  text).encode("utf-8")


class Farm:
    """Everything the handlers share."""

    def __init__(self, store, accounts, auth_override=None, keytab=None,
                 sp_version="2013", log_path=None, idp_host=None,
                 idp_port=None):
        self.store = store
        self.profiles = profiles.Profiles()
        self.rules = DocumentRules(store, self.profiles)
        self.accounts = accounts
        self.authenticator = auth.Authenticator(accounts, keytab)
        self.auth_override = auth_override
        self.faults = faults.FaultTable()
        # Online, or refusing or resetting connections for a while.
        self.availability = availability.Availability()
        # The list view threshold; 0: queries are never refused for size.
        self.threshold = 0
        self.fp_version, self.build_version = VERSIONS[sp_version]
        self.log = RequestLog(log_path)
        self.idp = IdentityProvider(accounts, self.log, idp_host, idp_port)
        # The site's own port, which the identity provider returns to.
        self.site_port = None
        self.webdav = WebDav(self)
        self.author = fpse.AuthorScript(self)
        self.services = {"lists": ListsService(self),
                         "webs": WebsService(self),
                         "sitedata": SiteDataService(self),
                         "versions": VersionsService(self),
                         "people": PeopleService(self),
                         "taxonomy": TaxonomyService(self)}

    def set_profiles(self, names):
        """Switch to these profiles (ValueError for an unknown name); the
        identity provider starts listening when first needed (OSError
        when it cannot)."""
        chosen = profiles.parse(names)
        if profiles.SIGN_IN_ELSEWHERE in chosen:
            self.idp.start(self.site_port)
        self.profiles.replace(chosen)

    def describe_profiles(self):
        return {"profiles": self.profiles.names(), "idp": self.idp.base_url}

    def schemes_for(self, path):
        if self.auth_override:
            return self.auth_override
        web = self.store.web_for_path(path)
        if web is not None and web["auth"]:
            return auth.parse_schemes(web["auth"])
        return ("anonymous",)


def _soap_service(path):
    low = path.lower()
    if "/_vti_bin/" not in low + "/" and not low.startswith("/_vti_bin"):
        return None
    return SOAP_OPERATIONS.get(low.rsplit("/", 1)[-1])


def _web_prefix(path):
    index = path.lower().find("/_vti_bin")
    return path[:index] if index >= 0 else path


def detect_operation(request):
    """SOAP operation or RPC method name, for logs and fault matching."""
    if request.method != "POST":
        return None
    if request.path.lower().endswith(fpse.AUTHOR_SUFFIX):
        return fpse.rpc_method_name(request.body) or None
    if _soap_service(request.path) is None:
        return None
    action = request.header("SOAPAction").strip('"')
    if action:
        return action.rstrip("/").rsplit("/", 1)[-1]
    try:
        return soap.parse_request(request.body).operation
    except ValueError:
        return None


class Router:
    def __init__(self, farm):
        self.farm = farm

    def route(self, request):
        low = request.path.lower()
        if low.endswith(fpse.AUTHOR_SUFFIX):
            if request.method != "POST":
                return html_page(405, "405 METHOD NOT ALLOWED",
                                 "The author script takes POST.")
            return self.farm.author.handle(request)
        service = _soap_service(request.path)
        if service is not None:
            if request.method != "POST":
                return html_page(200, request.path.rsplit("/", 1)[-1],
                                 "Web service; POST SOAP 1.1 requests.")
            return self.soap(request, service)
        if low.endswith("/_vti_inf.html"):
            if request.method not in ("GET", "HEAD"):
                return html_page(405, "405 METHOD NOT ALLOWED", "")
            return Response(200, fpse.vti_inf_page(self.farm.fp_version),
                            "text/html")
        if low == auth.LANDING_PATH.lower():
            return html_page(200, "Signed in", "You are signed in.")
        dav = self.farm.webdav
        if request.method == "OPTIONS":
            return dav.options(request)
        if request.method in ("GET", "HEAD"):
            return dav.get(request)
        if request.method == "PUT":
            return dav.put(request)
        if request.method == "PROPFIND":
            return dav.propfind(request)
        return html_page(405, "405 METHOD NOT ALLOWED",
                         "The method is not allowed here.")

    def soap(self, request, service):
        key, namespace, operations = service
        try:
            soap_request = soap.parse_request(request.body)
        except ValueError as error:
            fault = soap.SoapFault("Server was unable to read request. "
                                   "---> %s" % error,
                                   faultstring="Server was unable to read "
                                   "request.")
            return Response(500, soap.fault_bytes(fault),
                            "text/xml; charset=utf-8")
        name = soap_request.operation
        if name not in operations:
            fault = soap.SoapFault("Server did not recognize the value of "
                                   "HTTP Header SOAPAction: %s." % name,
                                   faultstring="Server did not recognize "
                                   "the value of HTTP Header SOAPAction.")
            return Response(500, soap.fault_bytes(fault),
                            "text/xml; charset=utf-8")
        web = self.farm.store.web_for_path(_web_prefix(request.path))
        envelope, answer = soap.response(name, namespace)
        handler = getattr(self.farm.services[key], name)
        try:
            handler(request, soap_request, web, answer)
        except soap.SoapFault as fault:
            return Response(500, soap.fault_bytes(fault),
                            "text/xml; charset=utf-8")
        from .xmltree import document_bytes
        return Response(200, document_bytes(envelope),
                        "text/xml; charset=utf-8")


class Control:
    """Test controls, only for loopback peers: faults and check-outs."""

    def __init__(self, farm):
        self.farm = farm

    def handle(self, request):
        name = request.path[len(CONTROL_PREFIX) - 1:].strip("/")
        try:
            payload = json.loads(request.body or b"null")
        except ValueError:
            return _json(400, {"error": "body is not JSON"})
        try:
            if name == "health":
                return _json(200, {"ok": True})
            if name == "faults":
                if request.method == "GET":
                    return _json(200, self.farm.faults.describe())
                if request.method == "DELETE":
                    self.farm.faults.clear()
                    return _json(200, [])
                if request.method == "POST":
                    rule_list = payload if isinstance(payload, list) \
                        else [payload]
                    for fields in rule_list:
                        self.farm.faults.add(fields)
                    return _json(200, self.farm.faults.describe())
            if name == "checkout" and request.method == "POST":
                return self._checkout(payload)
            if name == "threshold" and request.method == "POST":
                self.farm.threshold = max(0, int(payload["items"]))
                return _json(200, {"items": self.farm.threshold})
            if name == "save" and request.method == "POST":
                return self._save_as_user(payload)
            if name == "rename" and request.method == "POST":
                return self._rename(payload)
            if name == "profile":
                return self._profile(request, payload)
            if name == "offline":
                return self._offline(request, payload)
        except (ValueError, TypeError, KeyError) as error:
            return _json(400, {"error": str(error)})
        return _json(404, {"error": "unknown control " + name})

    def _profile(self, request, payload):
        """GET: the profiles on and the identity provider's address;
        POST {"profiles": [names]}: switch to those."""
        if request.method == "POST":
            try:
                self.farm.set_profiles(payload["profiles"])
            except OSError as error:
                return _json(500, {"error": "the identity provider cannot "
                                   "listen: %s" % error})
        elif request.method != "GET":
            return _json(405, {"error": "GET or POST"})
        return _json(200, self.farm.describe_profiles())

    def _offline(self, request, payload):
        """POST {"mode": "refuse" or "reset", "seconds": N}: unreachable
        from now on (for N seconds; without them until told: DELETE here,
        or SIGUSR2); GET: the state."""
        reach = self.farm.availability
        if request.method == "POST":
            payload = payload or {}
            reach.go_offline(payload.get("mode", availability.REFUSE),
                             payload.get("seconds"),
                             keep=getattr(request, "connection", None))
            answer = _json(200, reach.describe())
            answer.close = True
            return answer
        if request.method == "DELETE":
            reach.come_back()
        elif request.method != "GET":
            return _json(405, {"error": "GET, POST or DELETE"})
        return _json(200, reach.describe())

    def _login(self, text):
        """A login a test names, in any form the server accepts."""
        login = self.farm.profiles.login_from(text)
        return self.farm.store.ensure_user(login)["login"]

    def _checkout(self, payload):
        """Set or clear the check-out owner of a file:
        {"path": server-relative path, "user": login or null}."""
        store = self.farm.store
        item = store.item_by_path(payload["path"].rstrip("/"))
        if item is None or item["is_folder"]:
            return _json(404, {"error": "no such file"})
        user = payload.get("user")
        if user:
            user = self._login(user)
        tag = {"etag_no": item["etag_no"] + 1} \
            if profiles.TAGS_FOLLOW_ITEM in self.farm.profiles else {}
        store.update_item(item["id"], checkout_user=user,
                          checkout_time=time.strftime(
                              "%Y-%m-%dT%H:%M:%SZ", time.gmtime())
                          if user else None, draft=None, **tag)
        return _json(200, {"path": item["path"], "user": user})


    def _rename(self, payload):
        """Gives a file a new name in its folder, past the name rules:
        {"path": server-relative path, "name": new name}. Stands for a
        broken or hostile server that lists names SharePoint refuses
        (control characters, say)."""
        store = self.farm.store
        item = store.item_by_path(payload["path"].rstrip("/"))
        leaf = payload["name"]
        if item is None or item["is_folder"]:
            return _json(404, {"error": "no such file"})
        if not leaf or "/" in leaf:
            return _json(400, {"error": "a name within the folder"})
        path = item["parent"] + "/" + leaf
        if store.item_by_path(path) is not None:
            return _json(409, {"error": "the name is taken"})
        store.update_item(item["id"], path=path, leaf=leaf)
        return _json(200, {"path": path})

    def _save_as_user(self, payload):
        """Another user's save of a file: {"path": server-relative path,
        "user": login, "content": base64 bytes}. Checks the file out to
        them, uploads and checks it in as a minor version, as their client
        would; a file checked out to someone else is refused."""
        import base64
        from .docstate import DocError, MINOR_CHECKIN
        store = self.farm.store
        rules = self.farm.rules
        item = store.item_by_path(payload["path"].rstrip("/"))
        if item is None or item["is_folder"]:
            return _json(404, {"error": "no such file"})
        user = self._login(payload["user"])
        content = base64.b64decode(payload["content"])
        try:
            rules.check_out(item, user)
            rules.put_file(item["path"], content, user)
            rules.check_in(store.item_by_path(item["path"]), user,
                           MINOR_CHECKIN, payload.get("comment", ""))
        except DocError as error:
            return _json(409, {"error": error.message})
        saved = store.item_by_path(item["path"])
        return _json(200, {"path": saved["path"], "version": "%d.%d" % (
            saved["major"], saved["minor"])})


def _json(status, value):
    return Response(status, json.dumps(value), "application/json")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    farm = None
    # Headers and body go out in two writes; with Nagle on, the body waits
    # for the client's delayed ACK of the headers (40 ms a request).
    disable_nagle_algorithm = True

    def version_string(self):
        return "Microsoft-IIS/7.5"

    def log_message(self, format, *args):
        pass

    def send_header(self, keyword, value):
        if profiles.LOWERCASE_HEADERS in self.farm.profiles:
            keyword = keyword.lower()
        super().send_header(keyword, value)

    def setup(self):
        super().setup()
        self.connection_state = {}
        self.farm.availability.opened(self.connection)

    def finish(self):
        self.farm.availability.closed(self.connection)
        try:
            super().finish()
        except OSError:
            pass  # reset while offline

    def _read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            chunks = []
            total = 0
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip()
                           or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n",
                                                        b""):
                        pass
                    break
                total += size
                if total > MAX_BODY:
                    raise ValueError("body too large")
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
            return b"".join(chunks)
        length = int(self.headers.get("Content-Length", "0") or "0")
        if length < 0 or length > MAX_BODY:
            raise ValueError("bad Content-Length")
        return self.rfile.read(length) if length else b""

    def _raw_path(self):
        """The request target as it came, without an absolute form's
        scheme and authority."""
        raw_path = self.path
        if raw_path.lower().startswith(("http://", "https://")):
            raw_path = "/" + raw_path.split("/", 3)[-1] \
                if raw_path.count("/") >= 3 else "/"
        return raw_path

    def _make_request(self, body, path=None):
        """The request; `path` given, it is used instead of the target's
        (which could not be read) and nothing is checked."""
        raw_path = self._raw_path()
        path_part, _, query = raw_path.partition("?")
        if path is None:
            # Decoded exactly once: a stored name may hold "%" or "#".
            path = unquote(path_part, errors="strict").rstrip("/")
            if any(segment == ".." for segment in path.split("/")):
                raise ValueError("path escapes the site")
        host = self.headers.get("Host") or "%s:%d" % (
            self.server.server_address[0], self.server.server_address[1])
        headers = _Headers(self.headers.items())
        request = Request(self.command, raw_path, path, query, headers,
                          body, self.client_address[0], "http://" + host)
        request.header_pairs = list(self.headers.items())
        request.client_port = self.client_address[1]
        return request

    def _dispatch(self):
        body = b""
        try:
            body = self._read_body()
            request = self._make_request(body)
        except (ValueError, UnicodeDecodeError):
            refusal = html_page(400, "400 BAD REQUEST",
                                "The request could not be read.")
            self._send(None, refusal)
            # Logged with the target as it came, so that tests see what
            # went on the wire.
            self.farm.log.write(self._make_request(body, path=""), refusal)
            return
        farm = self.farm
        if request.path.startswith(CONTROL_PREFIX.rstrip("/")):
            if not ipaddress.ip_address(request.client.split("%")[0]) \
                    .is_loopback:
                self._send(request, html_page(403, "403 FORBIDDEN", ""))
                return
            request.connection = self.connection
            self._send(request, Control(farm).handle(request))
            return
        if farm.availability.mode != availability.ONLINE:
            # Nothing is answered while the server is away.
            self.close_connection = True
            availability.reset(self.connection)
            return
        request.operation = detect_operation(request)
        response = self._answer(request)
        self._send(request, response)
        farm.log.write(request, response)

    def _answer(self, request):
        farm = self.farm
        authenticator = farm.authenticator
        try:
            schemes = farm.schemes_for(request.path)
            if schemes == ("forms",):
                signin = self._forms_sign_in(request)
                if signin is not None:
                    return signin
            outcome = authenticator.check(self.connection_state, request,
                                          schemes)
            if outcome.refusal is not None:
                return outcome.refusal
            request.user = outcome.user
            farm.store.ensure_user(outcome.user)
            rule = farm.faults.take(request)
            if rule is not None and rule.delay:
                time.sleep(rule.delay)
            if rule is not None and rule.touch:
                faults.touch(farm.store, request.path)
            if rule is not None and rule.status is not None:
                response = self._fault_answer(request, rule)
            else:
                response = Router(farm).route(request)
            if rule is not None:
                faults.reshape(rule, response)
            for name, value in outcome.headers:
                response.add_header(name, value)
            return response
        except Exception:  # a handler bug must not kill the connection
            traceback.print_exc(file=sys.stderr)
            return html_page(500, "500 INTERNAL SERVER ERROR",
                             "The server failed to answer.")

    def _forms_sign_in(self, request):
        """The answer of a sign-in page of this site; None for any other
        request."""
        authenticator = self.farm.authenticator
        if profiles.SIGN_IN_ELSEWHERE in self.farm.profiles:
            if authenticator.is_trust_request(request):
                return authenticator.trust_return(request, self.farm.idp)
            if authenticator.is_login_request(request):
                return authenticator.login_elsewhere(request, self.farm.idp)
            return None
        if authenticator.is_login_request(request):
            return authenticator.login_page(request)
        return None

    def _fault_answer(self, request, rule):
        if rule.body is not None:
            return Response(rule.status, rule.body, "text/plain")
        if rule.status == 500 and _soap_service(request.path) is not None:
            fault = soap.SoapFault("Injected fault.")
            return Response(500, soap.fault_bytes(fault),
                            "text/xml; charset=utf-8")
        return html_page(rule.status, "%d" % rule.status, "Injected fault.")

    def _send(self, request, response):
        body = response.body
        self.send_response(response.status)
        names = {name.lower() for name, _ in response.headers}
        for name, value in response.headers:
            self.send_header(name, value)
        if response.pad_to is not None:
            body = body[:response.pad_to]
        if not response.no_length:
            self.send_header("Content-Length", str(
                response.declared_length if response.declared_length
                is not None else response.pad_to
                if response.pad_to is not None else len(body)))
        if "cache-control" not in names:
            self.send_header("Cache-Control", "private, max-age=0")
        self.send_header("SPRequestGuid", str(uuid.uuid4()))
        self.send_header("X-SharePointHealthScore", "0")
        self.send_header("MicrosoftSharePointTeamServices",
                         self.farm.build_version)
        if response.close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command == "HEAD" or response.status in (204, 304):
            return
        if response.close_after is not None:
            body = body[:response.close_after]
        try:
            self.wfile.write(body)
            if response.pad_to is not None:
                self._write_blanks(response.pad_to - len(body))
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
        if response.close:
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _write_blanks(self, count):
        """Blanks after an answer, in pieces, never held whole."""
        piece = b" " * 65536
        while count > 0:
            self.wfile.write(piece[:min(count, len(piece))])
            count -= len(piece)

    do_GET = do_HEAD = do_POST = do_PUT = do_OPTIONS = do_PROPFIND = \
        do_DELETE = do_MKCOL = do_PROPPATCH = do_LOCK = do_UNLOCK = \
        do_MOVE = do_COPY = _dispatch


class _Headers:
    """Case-insensitive header lookup keeping the first value."""

    def __init__(self, pairs):
        self._values = {}
        for name, value in pairs:
            self._values.setdefault(name.lower(), value)

    def get(self, name, default=""):
        return self._values.get(name.lower(), default)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, farm, host, port):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.address_family = family
        handler = type("BoundHandler", (Handler,), {"farm": farm})
        super().__init__((host, port), handler)
        self.farm = farm
        self.stopping = False
        self._listener_lock = threading.Lock()
        self._listening = threading.Event()
        self._listening.set()
        farm.availability.close_listener = self.close_listener
        farm.availability.open_listener = self.open_listener

    def run(self):
        """Serves until stop(), also across spells without a listening
        socket."""
        while not self.stopping:
            self.serve_forever(poll_interval=0.2)
            while not self.stopping and not self._listening.wait(0.2):
                pass

    def stop(self):
        self.stopping = True
        self.shutdown()

    def close_listener(self):
        """New connections are refused from now on."""
        with self._listener_lock:
            if not self._listening.is_set():
                return
            self._listening.clear()
            self.shutdown()
            self.socket.close()

    def open_listener(self):
        """Listens again on the same address."""
        with self._listener_lock:
            if self._listening.is_set() or self.stopping:
                return
            self.socket = socket.socket(self.address_family,
                                        self.socket_type)
            self.server_bind()
            self.server_activate()
            self._listening.set()

    @property
    def base_url(self):
        host, port = self.server_address[0], self.server_address[1]
        if ":" in host:
            host = "[%s]" % host
        return "http://%s:%d/" % (host, port)


