"""Request and answer records shared by every handler."""

from urllib.parse import quote


class Request:
    """One parsed HTTP request.  `path` is percent-decoded and has no
    trailing slash (the root is "")."""

    def __init__(self, method, raw_path, path, query, headers, body,
                 client, base_url):
        self.method = method
        self.raw_path = raw_path
        self.path = path
        self.query = query
        self.headers = headers
        self.body = body
        self.client = client
        self.base_url = base_url
        self.user = None
        self.operation = None
        # Which server took it: the site, or its identity provider.
        self.origin = "site"

    def header(self, name, default=""):
        return self.headers.get(name, default)

    def absolute(self, path):
        return self.base_url + quote(path or "/", safe="/")


class Response:
    """An answer held whole, so that faults can reshape it before it is
    sent."""

    def __init__(self, status=200, body=b"", content_type=None,
                 headers=None):
        self.status = status
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.headers = list(headers or [])
        if content_type:
            self.headers.append(("Content-Type", content_type))
        self.declared_length = None
        self.close_after = None
        self.close = False
        self.no_length = False  # no Content-Length header
        self.pad_to = None  # blanks after the body up to this many bytes

    def add_header(self, name, value):
        self.headers.append((name, value))
        return self

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None


def html_page(status, title, text):
    body = ("<html><head><title>%s</title></head><body><h1>%s</h1>"
            "<p>%s</p></body></html>" % (title, title, text))
    return Response(status, body, "text/html; charset=utf-8")
