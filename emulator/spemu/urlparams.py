"""Server paths named by URL parameters of SOAP and RPC calls.

Clients send these URLs decoded (a file name may then hold "%", "#" or
"?"), some send them encoded. The path as written comes first and is never
decoded twice; its percent-decoded reading is the second choice. A path
with a ".." segment names nothing."""

import re
from urllib.parse import unquote, urlsplit

_ABSOLUTE = re.compile(r"(?is)(https?)://([^/]*)(.*)")


def _usable(path):
    return not any(segment == ".." for segment in path.split("/"))


def absolute_url_paths(text):
    """(scheme, authority, candidate paths) of an absolute http(s) URL, or
    None when `text` is not one. Paths have no trailing "/"."""
    match = _ABSOLUTE.fullmatch(text.strip())
    if match is None or not match.group(2):
        return None
    scheme, authority, rest = match.groups()
    candidates = [rest.rstrip("/")]
    try:
        decoded = unquote(urlsplit(text.strip()).path, errors="strict")
    except UnicodeDecodeError:
        decoded = None
    if decoded is not None and decoded.rstrip("/") not in candidates:
        candidates.append(decoded.rstrip("/"))
    return scheme, authority, [path for path in candidates if _usable(path)]


def first_found(candidates, lookup):
    """(path, value) of the first candidate `lookup` finds, else the first
    candidate (or "") and None."""
    for path in candidates:
        value = lookup(path)
        if value is not None:
            return path, value
    return (candidates[0] if candidates else ""), None
