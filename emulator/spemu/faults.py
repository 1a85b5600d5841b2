"""Fault injection: rules matched by path, method or operation that
change or break the answer."""

import fnmatch
import threading

RULE_KEYS = {"path", "method", "op", "status", "delay", "close_after",
             "wrong_length", "malformed", "times", "body", "no_length",
             "answer_bytes", "endless", "touch", "retry_after"}

# An endless answer still ends somewhere, so that no run can hang on it.
ENDLESS_CAP = 4 * 1024 * 1024 * 1024


class FaultRule:
    """One rule.  Matching: `path` (glob on the decoded path), `method`,
    `op` (SOAP operation or FrontPage RPC method).  Effects: `status`
    (answer with it instead), `delay` (seconds before answering),
    `close_after` (close the connection after that many body bytes),
    `wrong_length` (declare that many bytes more than sent, then close),
    `malformed` (cut the XML answer in half), `no_length` (send no
    Content-Length; the connection closes after the body), `answer_bytes`
    (pad the answer with blanks to that many bytes, declared), `endless`
    (the answer, then blanks without end and without a length, until the
    client leaves), `touch` (before answering, the file at the path changes
    as another client's save would change it: new ETag and Last-Modified,
    same bytes), `retry_after` (a Retry-After header on the answer, as a
    busy server sends with 429 or 503).  `times` limits how often the rule fires (unlimited when
    absent)."""

    def __init__(self, fields):
        unknown = set(fields) - RULE_KEYS
        if unknown:
            raise ValueError("unknown fault keys: " + ", ".join(sorted(unknown)))
        self.path = fields.get("path")
        self.method = fields.get("method")
        self.op = fields.get("op")
        self.status = _int_or_none(fields.get("status"))
        self.delay = float(fields.get("delay", 0) or 0)
        self.close_after = _int_or_none(fields.get("close_after"))
        self.wrong_length = _int_or_none(fields.get("wrong_length"))
        self.malformed = _truthy(fields.get("malformed", False))
        self.body = fields.get("body")
        self.no_length = _truthy(fields.get("no_length", False))
        self.answer_bytes = _int_or_none(fields.get("answer_bytes"))
        self.endless = _truthy(fields.get("endless", False))
        self.touch = _truthy(fields.get("touch", False))
        self.times = _int_or_none(fields.get("times"))
        retry_after = fields.get("retry_after")
        self.retry_after = None if retry_after in (None, "") \
            else str(retry_after)

    def matches(self, request):
        if self.path and not fnmatch.fnmatchcase(request.path or "/",
                                                 self.path):
            return False
        if self.method and self.method.upper() != request.method:
            return False
        if self.op and (request.operation or "").lower() != self.op.lower():
            return False
        return True

    def describe(self):
        return {key: value for key, value in vars(self).items()
                if value not in (None, False, 0.0)}


def _int_or_none(value):
    return None if value in (None, "") else int(value)


def _truthy(value):
    return str(value).lower() in ("1", "true", "yes")


def parse_option(text):
    """'path=/x.pdf,status=500' -> rule fields."""
    fields = {}
    for part in text.split(","):
        key, sep, value = part.partition("=")
        if not sep:
            raise ValueError("fault option needs key=value pairs: " + text)
        fields[key.strip()] = value.strip()
    return fields


class FaultTable:
    def __init__(self):
        self._rules = []
        self._lock = threading.Lock()

    def add(self, fields):
        rule = FaultRule(fields)
        with self._lock:
            self._rules.append(rule)
        return rule

    def clear(self):
        with self._lock:
            self._rules = []

    def describe(self):
        with self._lock:
            return [rule.describe() for rule in self._rules]

    def take(self, request):
        """The first matching rule, counting one use of it."""
        with self._lock:
            for rule in self._rules:
                if rule.matches(request):
                    if rule.times is not None:
                        rule.times -= 1
                        if rule.times <= 0:
                            self._rules.remove(rule)
                    return rule
        return None


def reshape(rule, response):
    """Apply the rule's effects on the body and framing of an answer."""
    if rule.malformed and response.body:
        response.body = response.body[:max(1, len(response.body) // 2)]
    if rule.wrong_length is not None:
        response.declared_length = len(response.body) + rule.wrong_length
        response.close = True
    if rule.close_after is not None:
        response.close_after = rule.close_after
        response.close = True
    if rule.no_length:
        response.no_length = True
        response.close = True
    if rule.answer_bytes is not None:
        response.pad_to = rule.answer_bytes
    if rule.retry_after is not None:
        response.add_header("Retry-After", rule.retry_after)
    if rule.endless:
        response.pad_to = ENDLESS_CAP
        response.no_length = True
        response.close = True
    return response


def touch(store, path):
    """The file at `path` changes as another client's save of the same
    bytes would change it."""
    from .store import now_iso
    item = store.item_by_path(path)
    if item is not None and not item["is_folder"]:
        stamp = now_iso()
        store.update_item(item["id"], etag_no=item["etag_no"] + 1,
                          modified=stamp, content_modified=stamp)
