"""Authentication schemes, each against the demo accounts."""

import base64
import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest
from urllib.parse import urlencode

from spemu import ntlm
from tests.support import DOCS, EMULATOR_DIR, Emulator, EmulatorTestCase

FILE = DOCS + "/Report.pdf"
AUTHOR = "/sites/demo/_vti_bin/_vti_aut/author.dll"
OPEN_SERVICE = "method=open+service%3a12%2e0%2e0%2e0"


def user_of_open_service(body):
    text = body.decode()
    return text.split("<li>vti_username\n<li>SR|", 1)[1].split("\n", 1)[0]


class BasicAndDigestTest(EmulatorTestCase):
    options = ("--auth", "basic,digest")

    def test_challenge_offers_both_schemes(self):
        status, headers, _ = self.emulator.request("GET", FILE)
        self.assertEqual(status, 401)
        offered = [h.split()[0] for h in headers.get_all("WWW-Authenticate")]
        self.assertEqual(offered, ["Digest", "Basic"])

    def test_basic(self):
        cases = [("TARNWICK\\alice:alice-demo-password", 200),
                 ("bob:bob-demo-password", 200),
                 ("TARNWICK\\alice:wrong", 401)]
        for credentials, expected in cases:
            with self.subTest(credentials=credentials):
                token = base64.b64encode(credentials.encode()).decode()
                status, _, _ = self.emulator.request(
                    "GET", FILE, headers={"Authorization": "Basic " + token})
                self.assertEqual(status, expected)

    def digest_header(self, challenge, password, uri, method="GET"):
        params = dict(part.strip().split("=", 1) for part in
                      challenge[len("Digest "):].split(","))
        realm = params["realm"].strip('"')
        nonce = params["nonce"].strip('"')
        user = "TARNWICK\\alice"

        def md5(text):
            return hashlib.md5(text.encode()).hexdigest()

        ha1 = md5("%s:%s:%s" % (user, realm, password))
        ha2 = md5("%s:%s" % (method, uri))
        response = md5("%s:%s:00000001:abcdef:auth:%s" % (ha1, nonce, ha2))
        return ('Digest username="TARNWICK\\\\alice", realm="%s", '
                'nonce="%s", uri="%s", qop=auth, nc=00000001, '
                'cnonce="abcdef", response="%s", algorithm=MD5'
                % (realm, nonce, uri, response))

    def test_digest(self):
        _, headers, _ = self.emulator.request("GET", FILE)
        challenge = [h for h in headers.get_all("WWW-Authenticate")
                     if h.startswith("Digest")][0]
        uri = "/sites/demo/Shared%20Documents/Report.pdf"
        for password, expected in (("alice-demo-password", 200),
                                   ("wrong", 401)):
            with self.subTest(password=password):
                status, _, body = self.emulator.request(
                    "GET", FILE, headers={"Authorization": self.digest_header(
                        challenge, password, uri)})
                self.assertEqual(status, expected)
        # The log keeps the request but never a Basic password.
        token = base64.b64encode(b"bob:bob-demo-password").decode()
        self.emulator.request("GET", FILE,
                              headers={"Authorization": "Basic " + token})
        logged = str(self.emulator.log_records()[-1]["headers"])
        self.assertNotIn(token, logged)


class NtlmTest(EmulatorTestCase):
    options = ("--auth", "ntlm")

    def handshake(self, user, domain, password, scheme="NTLM"):
        connection = self.emulator.connection()
        negotiate = base64.b64encode(ntlm.client_negotiate()).decode()
        status, headers, _ = self.emulator.request(
            "POST", AUTHOR, OPEN_SERVICE,
            {"Authorization": scheme + " " + negotiate},
            connection=connection)
        self.assertEqual(status, 401)
        challenge = base64.b64decode(
            headers["WWW-Authenticate"].split()[1])
        answer = ntlm.client_authenticate(challenge, user, domain, password)
        status, _, body = self.emulator.request(
            "POST", AUTHOR, OPEN_SERVICE,
            {"Authorization": scheme + " " +
             base64.b64encode(answer).decode()}, connection=connection)
        return status, body, connection

    def test_ntlmv2_verified(self):
        status, body, connection = self.handshake("alice", "TARNWICK",
                                                  "alice-demo-password")
        self.assertEqual(status, 200)
        self.assertEqual(user_of_open_service(body), "TARNWICK\\alice")
        # The connection stays authenticated.
        status, _, _ = self.emulator.request("HEAD", FILE,
                                             connection=connection)
        self.assertEqual(status, 200)
        connection.close()

    def test_wrong_password_and_unknown_user_refused(self):
        for user, password in (("alice", "wrong"), ("mallory", "x")):
            with self.subTest(user=user):
                status, _, connection = self.handshake(user, "TARNWICK",
                                                       password)
                connection.close()
                self.assertEqual(status, 401)

    def test_ntlmv1_response_refused(self):
        connection = self.emulator.connection()
        negotiate = base64.b64encode(ntlm.client_negotiate()).decode()
        _, headers, _ = self.emulator.request(
            "GET", FILE, headers={"Authorization": "NTLM " + negotiate},
            connection=connection)
        good = ntlm.client_authenticate(
            base64.b64decode(headers["WWW-Authenticate"].split()[1]),
            "alice", "TARNWICK", "alice-demo-password")
        message = ntlm.parse_authenticate(good)
        # Rebuild with a 24-byte (NTLMv1-sized) NT response.
        v1 = good.replace(message.nt_response, message.nt_response[:24])
        v1 = v1[:20] + bytes([24, 0, 24, 0]) + v1[24:]
        status, _, _ = self.emulator.request(
            "GET", FILE, headers={"Authorization": "NTLM " +
                                  base64.b64encode(v1).decode()},
            connection=connection)
        connection.close()
        self.assertEqual(status, 401)


class FormsTest(EmulatorTestCase):
    options = ("--auth", "forms")

    def test_sign_in_sets_http_only_cookie_and_returns(self):
        status, headers, _ = self.emulator.request(
            "OPTIONS", DOCS + "/", headers={"X-FORMS_BASED_AUTH_ACCEPTED": "t"})
        self.assertEqual(status, 403)
        login = headers["X-Forms_Based_Auth_Required"]
        landing = headers["X-Forms_Based_Auth_Return_Url"]
        self.assertTrue(landing.startswith(self.emulator.base.rstrip("/")))
        login_path = "/" + login.split("/", 3)[3]
        status, _, page = self.emulator.request("GET", login_path)
        self.assertEqual(status, 200)
        self.assertIn(b'type="password"', page)
        form = urlencode({"username": "TARNWICK\\bob",
                          "password": "bob-demo-password",
                          "ReturnUrl": "/_layouts/Error.aspx"})
        status, headers, _ = self.emulator.request(
            "POST", "/_login/default.aspx", form,
            {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 302)
        self.assertEqual(headers["Location"], landing)
        cookie = headers["Set-Cookie"]
        self.assertIn("HttpOnly", cookie)
        session = cookie.split(";")[0]
        status, _, body = self.emulator.request(
            "POST", AUTHOR, OPEN_SERVICE, {"Cookie": session})
        self.assertEqual(status, 200)
        self.assertEqual(user_of_open_service(body), "TARNWICK\\bob")

    def test_wrong_password_sets_no_cookie(self):
        form = urlencode({"username": "TARNWICK\\bob", "password": "x"})
        status, headers, _ = self.emulator.request(
            "POST", "/_login/default.aspx", form)
        self.assertEqual(status, 200)
        self.assertIsNone(headers.get("Set-Cookie"))


def kerberos_missing():
    try:
        import gssapi  # noqa: F401
    except ImportError:
        return "python3-gssapi is not installed"
    for tool in ("krb5kdc", "kdb5_util", "kadmin.local", "kinit"):
        if not (shutil.which(tool) or os.path.exists("/usr/sbin/" + tool)):
            return "Kerberos tool %s missing (krb5-kdc, krb5-admin-server, " \
                   "krb5-user)" % tool
    return None


@unittest.skipIf(kerberos_missing(), kerberos_missing() or "")
class NegotiateTest(unittest.TestCase):
    """Kerberos through a throw-away realm from emulator/testrealm."""

    @classmethod
    def setUpClass(cls):
        cls.realm_dir = tempfile.mkdtemp(prefix="spemu-realm-")
        output = subprocess.run(
            [os.path.join(EMULATOR_DIR, "testrealm"), "start", cls.realm_dir],
            check=True, capture_output=True, text=True, timeout=60).stdout
        cls.env = dict(line.split("=", 1) for line in output.split())
        cls.saved = {k: os.environ.get(k) for k in ("KRB5_CONFIG",
                                                    "KRB5CCNAME")}
        os.environ["KRB5_CONFIG"] = cls.env["KRB5_CONFIG"]
        os.environ["KRB5CCNAME"] = cls.env["KRB5CCNAME"]
        cls.emulator = Emulator("--auth", "negotiate", "--keytab",
                                cls.env["KEYTAB"])

    @classmethod
    def tearDownClass(cls):
        cls.emulator.stop()
        subprocess.run([os.path.join(EMULATOR_DIR, "testrealm"), "stop",
                        cls.realm_dir], timeout=30)
        for key, value in cls.saved.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value
        shutil.rmtree(cls.realm_dir, ignore_errors=True)

    def test_kerberos_ticket_accepted_and_mutual_token_returned(self):
        import gssapi
        name = gssapi.Name(self.env["SERVICE"],
                           gssapi.NameType.hostbased_service)
        context = gssapi.SecurityContext(name=name, usage="initiate",
                                         mech=gssapi.MechType.kerberos)
        token = base64.b64encode(context.step()).decode()
        status, headers, body = self.emulator.request(
            "POST", AUTHOR, OPEN_SERVICE,
            {"Authorization": "Negotiate " + token})
        self.assertEqual(status, 200)
        # The demo account with this principal is the user.
        self.assertEqual(user_of_open_service(body), "TARNWICK\\alice")
        context.step(base64.b64decode(headers["WWW-Authenticate"].split()[1]))
        self.assertTrue(context.complete)

    def test_garbage_token_refused(self):
        status, headers, _ = self.emulator.request(
            "GET", FILE, headers={"Authorization": "Negotiate AAAA"})
        self.assertEqual(status, 401)
        self.assertEqual(headers["WWW-Authenticate"], "Negotiate")


if __name__ == "__main__":
    unittest.main()
