"""Behaviour profiles: named switches over the default answers, each
standing for a way real servers differ within the protocols. Several may
be on at once; none on is the default ("classic")."""

import re
import threading

CLASSIC = "classic"
TAGS_FOLLOW_ITEM = "tags-follow-item"
CLAIMS_NAMES = "claims-names"
STRICT_RESTORE = "strict-restore"
LOCALE_DATES = "locale-dates"
LOWERCASE_HEADERS = "lowercase-headers"
ESCAPED_BACKSLASH = "escaped-backslash"
SIGN_IN_ELSEWHERE = "sign-in-elsewhere"
WEAK_ETAGS = "weak-etags"
ETAGS_STRIPPED = "etags-stripped"
UTC_BY_DEFAULT = "utc-by-default"
NAMES = (CLASSIC, TAGS_FOLLOW_ITEM, CLAIMS_NAMES, STRICT_RESTORE,
         LOCALE_DATES, LOWERCASE_HEADERS, ESCAPED_BACKSLASH,
         SIGN_IN_ELSEWHERE, WEAK_ETAGS, ETAGS_STRIPPED, UTC_BY_DEFAULT)

WINDOWS_CLAIM = "i:0#.w|"
FORMS_CLAIM = "i:0#.f|membership|"
# i:0#.w|dom\user, i:0#.f|provider|user, i:0#.t|provider|user (and the
# other issuer marks a claims login may carry).
_CLAIM = re.compile(r"^[ic]:0.\.([wft])\|(.+)$", re.IGNORECASE)


def parse(value):
    """A comma text or a list of names -> the switched-on names, checked;
    ValueError names an unknown one. "classic" stands for none."""
    if isinstance(value, str):
        value = value.split(",")
    if not isinstance(value, (list, tuple)):
        raise ValueError("profiles are a list of names")
    names = []
    for name in value:
        if not isinstance(name, str):
            raise ValueError("profiles are a list of names")
        name = name.strip().lower()
        if not name:
            continue
        if name not in NAMES:
            raise ValueError("unknown profile " + name + " (known: " +
                             ", ".join(NAMES) + ")")
        if name != CLASSIC and name not in names:
            names.append(name)
    return names


def claims_login(login, kind="User"):
    """A person's login as a claims server names it: Windows accounts
    (DOMAIN\\user) and forms accounts (anything else) get their claim
    prefix; groups and logins already in claims form stay as they are."""
    if not login or kind != "User" or _CLAIM.match(login):
        return login
    prefix = WINDOWS_CLAIM if "\\" in login else FORMS_CLAIM
    return prefix + login.lower()


def plain_login(text):
    """The login inside a claims login; other text as it is."""
    found = _CLAIM.match(text.strip()) if text else None
    if found is None:
        return text
    issuer, rest = found.group(1).lower(), found.group(2)
    if issuer in ("f", "t") and "|" in rest:
        rest = rest.split("|", 1)[1]
    return rest


class Profiles:
    """The switched-on profiles; tests change them while the server runs,
    so readers see one whole set or the next."""

    def __init__(self, names=()):
        self._lock = threading.Lock()
        self._active = frozenset(parse(list(names)))

    def __contains__(self, name):
        return name in self._active

    def replace(self, names):
        with self._lock:
            self._active = frozenset(parse(names))

    def names(self):
        active = self._active
        return [name for name in NAMES if name in active] or [CLASSIC]

    # -- how the server names people ------------------------------------
    def person(self, login, kind="User"):
        if CLAIMS_NAMES in self._active:
            return claims_login(login, kind)
        return login

    def login_from(self, text):
        """A login a client sent back, in the server's naming."""
        if CLAIMS_NAMES in self._active:
            return plain_login(text)
        return text
