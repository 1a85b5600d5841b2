"""Forms sign-in on another origin (profile sign-in-elsewhere): the site's
sign-in page sends the browser to the identity provider, which asks for
the name, then the password, and sends it back with a code; only the
site's own cookie opens the site."""

import http.client
import re
import unittest
from urllib.parse import parse_qsl, urlencode, urljoin, urlsplit

from tests.support import DEMO, Emulator, EmulatorTestCase

AUTHOR = DEMO + "/_vti_bin/_vti_aut/author.dll"
OPEN_SERVICE = "method=open+service%3a12%2e0%2e0%2e0"
USER, PASSWORD = "TARNWICK\\bob", "bob-demo-password"
WRONG = "The user name or password is incorrect."
MAX_REDIRECTS = 10


class Browser:
    """Follows redirects and keeps cookies per host, as a browser does
    (a host's ports share its cookies)."""

    def __init__(self):
        self.jar = {}
        self.visited = []

    def go(self, url, form=None):
        """(status, final address, page text)."""
        method, body = ("POST", urlencode(form)) if form is not None \
            else ("GET", None)
        for _ in range(MAX_REDIRECTS):
            parts = urlsplit(url)
            headers = {}
            cookies = self.jar.get(parts.hostname, {})
            if cookies:
                headers["Cookie"] = "; ".join(
                    "%s=%s" % (name, value) for name, (value, _)
                    in cookies.items())
            if body is not None:
                headers["Content-Type"] = "application/x-www-form-urlencoded"
            connection = http.client.HTTPConnection(parts.hostname,
                                                    parts.port, timeout=15)
            try:
                connection.request(method, parts.path + (
                    "?" + parts.query if parts.query else ""), body, headers)
                answer = connection.getresponse()
                page = answer.read().decode("utf-8", "replace")
            finally:
                connection.close()
            self.visited.append((method, url, answer.status))
            for header in answer.msg.get_all("Set-Cookie") or []:
                self._keep(parts.hostname, header)
            if answer.status != 302:
                return answer.status, url, page
            url, method, body = urljoin(url, answer.headers["Location"]), \
                "GET", None
        raise AssertionError("redirects without end: %r" % self.visited)

    def submit(self, page_url, page, fields):
        """Posts the page's form with its hidden fields and `fields`."""
        action = re.search(r'<form method="post" action="([^"]*)"', page)
        form = dict(re.findall(r'<input type="hidden" name="([^"]*)" '
                               r'value="([^"]*)"', page))
        form.update(fields)
        return self.go(urljoin(page_url, action.group(1)), form)

    def _keep(self, host, header):
        pair, *attributes = [part.strip() for part in header.split(";")]
        name, _, value = pair.partition("=")
        flags = {a.split("=", 1)[0].lower(): a for a in attributes}
        if flags.get("max-age", "").lower() == "max-age=0":
            self.jar.get(host, {}).pop(name, None)
        else:
            self.jar.setdefault(host, {})[name] = (value, set(flags))

    def cookies(self, host):
        return self.jar.get(host, {})


def probe(emulator):
    """The sign-in and landing addresses from the site's refusal."""
    status, headers, _ = emulator.request(
        "GET", "/", headers={"X-FORMS_BASED_AUTH_ACCEPTED": "t"})
    assert status == 403, status
    return (headers["X-Forms_Based_Auth_Required"],
            headers["X-Forms_Based_Auth_Return_Url"])


def user_of_open_service(body):
    return body.decode().split("<li>vti_username\n<li>SR|", 1)[1] \
        .split("\n", 1)[0]


class SignInElsewhereTest(EmulatorTestCase):
    options = ("--auth", "forms", "--profile", "sign-in-elsewhere")

    def tearDown(self):
        self.emulator.control("POST", "profile",
                              {"profiles": ["sign-in-elsewhere"]})

    def idp_host(self):
        return urlsplit(self.emulator.control("GET", "profile")[1]["idp"]) \
            .hostname

    def sign_in(self, browser=None):
        browser = browser or Browser()
        login, landing = probe(self.emulator)
        status, url, page = browser.go(login)
        status, url, page = browser.submit(url, page, {"username": USER})
        status, url, page = browser.submit(url, page, {"password": PASSWORD})
        assert url == landing, (url, browser.visited)
        return browser

    def site_answer(self, cookie):
        return self.emulator.request("POST", AUTHOR, OPEN_SERVICE,
                                     {"Cookie": cookie})

    def test_sign_in_through_the_identity_provider(self):
        login, landing = probe(self.emulator)
        site = self.emulator.host
        self.assertTrue(login.startswith(self.emulator.base +
                                         "_login/default.aspx?"))
        self.assertTrue(landing.startswith(self.emulator.base.rstrip("/")))
        browser = Browser()
        status, url, page = browser.go(login)
        # site -> provider's authorize -> provider's name page
        self.assertEqual([(urlsplit(u).hostname, urlsplit(u).path, s)
                          for _, u, s in browser.visited],
                         [(site, "/_login/default.aspx", 302),
                          ("127.0.0.2", "/authorize", 302),
                          ("127.0.0.2", "/login", 200)])
        self.assertIn('name="username"', page)
        self.assertNotIn('type="password"', page)
        status, url, page = browser.submit(url, page, {"username": USER})
        self.assertEqual((status, urlsplit(url).path),
                         (200, "/login/password"))
        self.assertIn('type="password"', page)
        self.assertIn("Signing in as " + USER, page)
        status, url, page = browser.submit(url, page, {"password": "wrong"})
        self.assertEqual(status, 200)
        self.assertIn(WRONG, page)
        self.assertEqual(browser.cookies(site), {})
        status, url, page = browser.submit(url, page, {"password": PASSWORD})
        self.assertEqual((status, url), (200, landing))
        self.assertEqual([(urlsplit(u).path, s)
                          for _, u, s in browser.visited[-3:]],
                         [("/login/password", 302), ("/_trust/", 302),
                          (urlsplit(landing).path, 200)])
        # Each origin keeps its own HttpOnly cookies.
        self.assertEqual({name: "httponly" in flags for name, (_, flags)
                          in browser.cookies(site).items()},
                         {"FedAuth": True})
        self.assertEqual({name: "httponly" in flags for name, (_, flags)
                          in browser.cookies("127.0.0.2").items()},
                         {"IdpSession": True})
        session = "FedAuth=" + browser.cookies(site)["FedAuth"][0]
        status, _, body = self.site_answer(session)
        self.assertEqual((status, user_of_open_service(body)), (200, USER))
        # The log: which origin took each request, the names of the cookies
        # that came, and never a password or a cookie's value.
        records = self.emulator.log_records()
        by_origin = {(r["origin"], r["path"].split("?")[0]) for r in records}
        self.assertLessEqual({("idp", "/authorize"), ("idp", "/login"),
                              ("idp", "/login/password"),
                              ("site", "/_trust/")}, by_origin)
        self.assertEqual(records[-1]["cookie_names"], ["FedAuth"])
        for record in records:
            if record["origin"] == "site":
                self.assertFalse({"IdpSession", "IdpFlow"} &
                                 set(record["cookie_names"]), record)
        with open(self.emulator.log_path, encoding="utf-8") as handle:
            logged = handle.read()
        self.assertNotIn(PASSWORD, logged)
        self.assertNotIn(session, logged)
        self.assertIn("FedAuth=<redacted>", logged)

    def test_the_site_opens_only_for_its_own_session(self):
        browser = self.sign_in()
        site, idp = self.emulator.host, self.idp_host()
        own = browser.cookies(site)["FedAuth"][0]
        foreign = browser.cookies(idp)["IdpSession"][0]
        trust = [u for _, u, _ in browser.visited if "/_trust/" in u][-1]
        used_code = dict(parse_qsl(urlsplit(trust).query))["code"]
        cases = [
            ("FedAuth=" + own, 200),
            ("IdpSession=" + foreign, 403),
            ("FedAuth=" + foreign, 403),
            ("", 403),
        ]
        for cookie, status in cases:
            with self.subTest(cookie=cookie.split("=")[0]):
                self.assertEqual(self.site_answer(cookie)[0], status)
        for code in (used_code, "made-up"):
            with self.subTest(code=code):
                status, headers, _ = self.emulator.request(
                    "GET", "/_trust/?" + urlencode({"code": code,
                                                    "state": "/"}))
                self.assertEqual(status, 403)
                self.assertIsNone(headers["Set-Cookie"])

    def test_authorize_takes_only_the_sites_return_address(self):
        idp = self.emulator.control("GET", "profile")[1]["idp"]
        port = self.emulator.port
        good = "http://127.0.0.1:%d/_trust/" % port
        cases = [
            ("sharepoint-site", good, 302),
            ("sharepoint-site", "http://localhost:%d/_trust/" % port, 302),
            ("sharepoint-site", "http://example.com:%d/_trust/" % port, 400),
            ("sharepoint-site", "http://127.0.0.1:%d/_trust/" % (port + 1),
             400),
            ("sharepoint-site", "http://127.0.0.1:%d/other/" % port, 400),
            ("sharepoint-site", "https://127.0.0.1:%d/_trust/" % port, 400),
            ("sharepoint-site", good + "?x=1", 400),
            ("someone-else", good, 400),
        ]
        parts = urlsplit(idp)
        for client, redirect, status in cases:
            with self.subTest(client=client, redirect=redirect):
                connection = http.client.HTTPConnection(
                    parts.hostname, parts.port, timeout=15)
                try:
                    connection.request("GET", "/authorize?" + urlencode({
                        "client_id": client, "response_type": "code",
                        "redirect_uri": redirect, "state": "/"}))
                    answer = connection.getresponse()
                    answer.read()
                finally:
                    connection.close()
                self.assertEqual(answer.status, status)

    def test_signed_in_at_the_provider_skips_its_pages(self):
        browser = self.sign_in()
        first = browser.cookies(self.emulator.host)["FedAuth"][0]
        browser.visited = []
        login, landing = probe(self.emulator)
        status, url, _ = browser.go(login)
        self.assertEqual((status, url), (200, landing))
        self.assertEqual([urlsplit(u).path for _, u, _ in browser.visited],
                         ["/_login/default.aspx", "/authorize", "/_trust/",
                          urlsplit(landing).path])
        self.assertNotEqual(browser.cookies(self.emulator.host)["FedAuth"][0],
                            first)

    def test_steps_belong_to_the_browser_that_began_them(self):
        login, _ = probe(self.emulator)
        browser = Browser()
        status, url, page = browser.go(login)
        flow = dict(parse_qsl(urlsplit(url).query))["flow"]
        stranger = Browser()  # no flow cookie
        status, _, _ = stranger.go(url)
        self.assertEqual(status, 400)
        status, _, _ = stranger.go(urljoin(url, "/login"),
                                   {"flow": flow, "username": USER})
        self.assertEqual(status, 400)
        # The owner: no name yet, so the password page sends it back.
        status, back, _ = browser.go(urljoin(url, "/login/password?flow=" +
                                             flow))
        self.assertEqual(urlsplit(back).path, "/login")
        status, _, page = browser.submit(url, page, {"username": " "})
        self.assertIn("Enter your user name.", page)

    def test_switched_off_the_site_signs_in_itself(self):
        self.emulator.control("POST", "profile", {"profiles": ["classic"]})
        login, _ = probe(self.emulator)
        status, url, page = Browser().go(login)
        self.assertEqual((status, urlsplit(url).hostname),
                         (200, self.emulator.host))
        self.assertIn('type="password"', page)
        self.assertEqual(self.emulator.request("GET", "/_trust/?code=x")[0],
                         403)


class ProviderStartTest(unittest.TestCase):
    def test_switched_on_at_run_time_the_provider_starts(self):
        emulator = Emulator("--auth", "forms", "--idp-port", "0")
        try:
            status, answer = emulator.control("GET", "profile")
            self.assertIsNone(answer["idp"])
            status, answer = emulator.control(
                "POST", "profile", {"profiles": ["sign-in-elsewhere"]})
            self.assertEqual(status, 200, answer)
            self.assertTrue(answer["idp"].startswith("http://127.0.0.2:"))
            login, _ = probe(emulator)
            status, headers, _ = emulator.request(
                "GET", "/" + login.split("/", 3)[3])
            self.assertEqual(status, 302)
            self.assertTrue(headers["Location"].startswith(
                answer["idp"] + "/authorize?"))
        finally:
            emulator.stop()


if __name__ == "__main__":
    unittest.main()
