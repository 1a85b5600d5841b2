"""Starting an emulator for a test and talking to it."""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import quote, urlsplit
from xml.etree import ElementTree

EMULATOR_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVE = os.path.join(EMULATOR_DIR, "serve")
START_TIMEOUT = 20
SP = "http://schemas.microsoft.com/sharepoint/soap/"
DEMO = "/sites/demo"
DOCS = DEMO + "/Shared Documents"


class Emulator:
    """A running emulator in a private state directory."""

    def __init__(self, *options, state=None):
        self.own_state = state is None
        self.state = state or tempfile.mkdtemp(prefix="spemu-test-")
        self.log_path = os.path.join(self.state, "requests.jsonl")
        self.process = subprocess.Popen(
            [sys.executable, SERVE, "--state", self.state, "--seed", "demo",
             "--log", self.log_path] + list(options),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.base = self.process.stdout.readline().strip()
        if not self.base.startswith("http://"):
            # It has ended (stdout closed): its last words, then clean up.
            error = self.process.stderr.read()
            self.stop()
            raise RuntimeError("emulator did not start: " + error)
        parts = urlsplit(self.base)
        self.host, self.port = parts.hostname, parts.port

    def stop(self, remove=True):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            if stream:
                stream.close()
        if remove and self.own_state:
            shutil.rmtree(self.state, ignore_errors=True)

    def connection(self):
        return http.client.HTTPConnection(self.host, self.port, timeout=15)

    def request(self, method, path, body=b"", headers=None,
                connection=None):
        """Send one request; returns (status, headers dict, body)."""
        own = connection is None
        connection = connection or self.connection()
        if isinstance(body, str):
            body = body.encode("utf-8")
        connection.request(method, quote(path, safe="/?=&%"), body,
                           headers or {})
        response = connection.getresponse()
        data = response.read()
        result = (response.status, response.msg, data)
        if own:
            connection.close()
        return result

    def soap(self, service_path, operation, params, namespace=SP,
             headers=None):
        """Call an operation; params are (name, text or raw XML) pairs, raw
        XML marked by starting with '<'."""
        parts = []
        for name, value in params:
            if value.startswith("<"):
                parts.append("<%s>%s</%s>" % (name, value, name))
            else:
                parts.append("<%s>%s</%s>" % (name, _escape(value), name))
        body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
                'xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
                'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
                '<soap:Body><%s xmlns="%s">%s</%s></soap:Body>'
                '</soap:Envelope>' % (operation, namespace, "".join(parts),
                                      operation))
        all_headers = {"Content-Type": "text/xml; charset=utf-8",
                       "SOAPAction": '"%s%s"' % (namespace, operation)}
        all_headers.update(headers or {})
        status, _, data = self.request("POST", service_path, body,
                                       all_headers)
        return status, ElementTree.fromstring(data)

    def control(self, method, name, payload=None):
        body = json.dumps(payload).encode() if payload is not None else b""
        status, _, data = self.request(method, "/_emulator/" + name, body,
                                       {"Content-Type": "application/json"})
        return status, json.loads(data or b"null")

    def log_records(self):
        with open(self.log_path, encoding="utf-8") as handle:
            return [json.loads(line) for line in handle if line.strip()]

    def url(self, path):
        return self.base.rstrip("/") + quote(path)


def _escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def find(element, path):
    """Walk local names: find(root, 'Body/GetListResponse')."""
    for name in path.split("/"):
        element = next((c for c in element
                        if c.tag.rsplit("}", 1)[-1] == name), None)
        if element is None:
            return None
    return element


def find_all(element, name):
    return [c for c in element.iter() if c.tag.rsplit("}", 1)[-1] == name]


class EmulatorTestCase(unittest.TestCase):
    """One demo emulator for the whole test class."""

    options = ()

    @classmethod
    def setUpClass(cls):
        cls.emulator = Emulator(*cls.options)

    @classmethod
    def tearDownClass(cls):
        cls.emulator.stop()
