"""Document rules: uploads, check-out, check-in with SharePoint's version
numbering, discarding a check-out and changing column values.

Versioning per library: 0 off, 1 major versions, 2 major and minor.
A failure raises DocError; the wire layers turn it into an HTTP status,
a SOAP fault or a per-method error code."""

import json

from .profiles import STRICT_RESTORE, TAGS_FOLLOW_ITEM, Profiles
from .store import now_iso, parent_of

OFF, MAJOR, MINOR = 0, 1, 2
# Characters SharePoint refuses in a file name ("%" and "#" it allows).
REFUSED_NAME_CHARACTERS = set('"*:<>?/\\|') | {chr(c) for c in range(32)} | {"\x7f"}
MINOR_CHECKIN, MAJOR_CHECKIN, OVERWRITE_CHECKIN = "0", "1", "2"
ALREADY_CHECKED_OUT = "0x81020036"
NOT_CHECKED_OUT = "0x8007009e"
ACCESS_DENIED = "0x80070005"
FIELD_NOT_INSTALLED = "0x81020014"
UNEXPECTED = "0x80020005"

_NOT_CHECKED_OUT_FOR_CHANGE = ('The file "%s" is not checked out. You must '
                               'first check out this document before '
                               'making changes.')

# Columns every document item answers for; UpdateListItems names them to
# identify the item and they are not stored as values.
IDENTITY_FIELDS = {"ID", "FileRef", "ContentType", "ContentTypeId",
                   "FileLeafRef", "FSObjType", "BaseName"}


class DocError(Exception):
    """A refused operation: `http` is the status a WebDAV caller gets,
    `code` the SharePoint error code (None when SharePoint gives none)."""

    def __init__(self, message, code=None, http=409):
        super().__init__(message)
        self.message = message
        self.code = code
        self.http = http


def version_label(item):
    return "%d.%d" % (item["major"], item["minor"])


def checked_out_version(item):
    """The version a check-out is making: the next minor number after the
    checked-in one (0.1 before the first check-in). Its owner sees it as the
    current version until the check-in numbers it for good."""
    if not item["checked_in_once"]:
        return 0, 1
    return item["major"], item["minor"] + 1


def file_modified(item, profiles):
    """The file's time as Last-Modified gives it. With tags-follow-item
    only new bytes move it (`content_modified`, empty until the bytes
    first change after creation); otherwise every change of the item."""
    if TAGS_FOLLOW_ITEM in profiles:
        return item["content_modified"] or item["modified"]
    return item["modified"]


def _content_time_kept(item):
    """The columns that keep the file's time while `modified` moves."""
    return {"content_modified": item["content_modified"] or item["modified"]}


def is_check_out_owner(item, user):
    return bool(item["checkout_user"]) and _same_user(item["checkout_user"],
                                                      user)


def _initial_version(versioning):
    return (0, 1) if versioning == MINOR else (1, 0)


def _next_version(item, versioning, major):
    if versioning == OFF:
        return 1, 0
    if major or versioning == MAJOR:
        return item["major"] + 1, 0
    return item["major"], item["minor"] + 1


class DocumentRules:
    """State changes of documents, on top of a Store."""

    def __init__(self, store, profiles=None):
        self.store = store
        self.profiles = profiles if profiles is not None else Profiles()

    def _new_tag(self, item):
        """Columns for a change that leaves the bytes alone: a new ETag
        only where the server tags every change of the item."""
        if TAGS_FOLLOW_ITEM in self.profiles:
            return {"etag_no": item["etag_no"] + 1}
        return {}

    def _held_by(self, item):
        return 'The file "%s" is checked out for editing by %s.' % (
            item["path"], self.profiles.person(item["checkout_user"]))

    # -- reading --------------------------------------------------------
    def content_for(self, item, user):
        """The bytes a user sees: the check-out owner sees the draft."""
        if item["checkout_user"] and item["draft"] is not None and \
                _same_user(item["checkout_user"], user):
            return item["draft"]
        return item["content"]

    # -- upload ---------------------------------------------------------
    def put_file(self, path, content, user):
        """Store an upload; returns True when the file was created."""
        store = self.store
        leaf = path.rsplit("/", 1)[-1]
        if not leaf.strip(" .") or REFUSED_NAME_CHARACTERS & set(leaf):
            raise DocError("The file name is not valid.", http=400)
        with store.transaction():
            list_row = store.list_for_path(path)
            if list_row is None or path == list_row["root_path"]:
                raise DocError("The folder does not belong to a document "
                               "library.", http=409)
            parent = parent_of(path)
            if parent != list_row["root_path"]:
                folder = store.item_by_path(parent)
                if folder is None or not folder["is_folder"]:
                    raise DocError("The parent folder does not exist.",
                                   http=409)
            item = store.item_by_path(path)
            if item is not None and item["is_folder"]:
                raise DocError("A folder of that name exists.", http=409)
            if item is None:
                self._create(list_row, path, content, user)
                return True
            self._overwrite(list_row, item, content, user)
            return False

    def _create(self, list_row, path, content, user):
        if list_row["require_checkout"]:
            # Never checked in: no version number until the first check-in.
            self.store.add_item(list_row, path, False, user, content,
                                major=0, minor=0, checked_in_once=0,
                                checkout_user=user)
            item = self.store.item_by_path(path)
            self.store.update_item(item["id"], draft=content)
            return
        major, minor = _initial_version(list_row["versioning"])
        self.store.add_item(list_row, path, False, user, content,
                            major=major, minor=minor)

    def _overwrite(self, list_row, item, content, user):
        owner = item["checkout_user"]
        if owner and not _same_user(owner, user):
            raise DocError(self._held_by(item), ALREADY_CHECKED_OUT,
                           http=409)
        stamp = now_iso()
        if owner:
            self.store.update_item(item["id"], draft=content, modified=stamp,
                                   content_modified=stamp, editor=user,
                                   etag_no=item["etag_no"] + 1)
            return
        if list_row["require_checkout"]:
            raise DocError("The document must be checked out before it is "
                           "changed.", ACCESS_DENIED, http=409)
        major, minor = _next_version(item, list_row["versioning"], False)
        if list_row["versioning"] != OFF:
            self.store.add_version(item, self._comment_of(item))
        self.store.update_item(item["id"], content=content, modified=stamp,
                               content_modified=stamp, editor=user,
                               major=major, minor=minor,
                               etag_no=item["etag_no"] + 1)

    # -- check-out ------------------------------------------------------
    def check_out(self, item, user):
        owner = item["checkout_user"]
        if owner:
            if _same_user(owner, user):
                return True
            raise DocError(self._held_by(item), ALREADY_CHECKED_OUT)
        self.store.update_item(item["id"], checkout_user=user,
                               checkout_time=now_iso(), draft=None,
                               **self._new_tag(item))
        return True

    def undo_check_out(self, item, user):
        """False when the user holds no check-out of the file."""
        owner = item["checkout_user"]
        if not owner or not _same_user(owner, user):
            return False
        if not item["checked_in_once"]:
            raise DocError("You cannot discard check out because there is "
                           "no checked in version of the document. Please "
                           "delete this document instead.")
        self.store.update_item(item["id"], checkout_user=None,
                               checkout_time=None, draft=None,
                               **self._new_tag(item))
        return True

    def check_in(self, item, user, checkin_type, comment):
        owner = item["checkout_user"]
        if not owner:
            raise DocError('The file "%s" is not checked out.'
                           % item["path"], NOT_CHECKED_OUT)
        if not _same_user(owner, user):
            raise DocError(self._held_by(item), ALREADY_CHECKED_OUT)
        if checkin_type not in (MINOR_CHECKIN, MAJOR_CHECKIN,
                                OVERWRITE_CHECKIN):
            raise DocError("Value does not fall within the expected range.")
        missing = self.missing_required(item)
        if missing:
            raise DocError("The file could not be checked in because the "
                           "following required properties are empty: "
                           + ", ".join(missing) + ".", http=500)
        list_row = self.store.list_by_id(item["list_id"])
        versioning = list_row["versioning"]
        content = item["draft"] if item["draft"] is not None \
            else item["content"]
        stamp = now_iso()
        # The bytes change only when the check-out uploaded some.
        file_time = _content_time_kept(item) if item["draft"] is None \
            else {"content_modified": stamp}
        with self.store.transaction():
            if checkin_type == OVERWRITE_CHECKIN:
                if not item["checked_in_once"]:
                    raise DocError("The file has no checked in version to "
                                   "overwrite.")
                major, minor = item["major"], item["minor"]
            elif not item["checked_in_once"]:
                major, minor = (1, 0) if versioning != MINOR or \
                    checkin_type == MAJOR_CHECKIN else (0, 1)
            else:
                if versioning != OFF:
                    self.store.add_version(item, self._comment_of(item))
                major, minor = _next_version(
                    item, versioning, checkin_type == MAJOR_CHECKIN)
            self.store.update_item(
                item["id"], content=content, draft=None, checkout_user=None,
                checkout_time=None, major=major, minor=minor,
                checked_in_once=1, modified=stamp, editor=user,
                etag_no=item["etag_no"] + 1, **file_time)
            self._remember_comment(item["id"], comment)
        return True

    def restore_version(self, item, label, user):
        owner = item["checkout_user"]
        if owner and not _same_user(owner, user):
            raise DocError(self._held_by(item), ALREADY_CHECKED_OUT)
        list_row = self.store.list_by_id(item["list_id"])
        if STRICT_RESTORE in self.profiles and \
                list_row["require_checkout"] and not owner:
            raise DocError(_NOT_CHECKED_OUT_FOR_CHANGE % item["path"],
                           ACCESS_DENIED)
        old = None
        for version in self.store.versions_of(item["id"]):
            if "%d.%d" % (version["major"], version["minor"]) == label:
                old = version
        if old is None:
            raise DocError("The version %s does not exist." % label,
                           "0x80070002")
        stamp = now_iso()
        if owner:
            self.store.update_item(item["id"], draft=old["content"],
                                   modified=stamp, content_modified=stamp,
                                   editor=user, etag_no=item["etag_no"] + 1)
            return
        with self.store.transaction():
            self.store.add_version(item, self._comment_of(item))
            major, minor = _next_version(item, list_row["versioning"], False)
            self.store.update_item(item["id"], content=old["content"],
                                   modified=stamp, content_modified=stamp,
                                   editor=user, major=major, minor=minor,
                                   etag_no=item["etag_no"] + 1)
            self._remember_comment(item["id"],
                                   "Restored from version %s." % label)

    def _comment_of(self, item):
        return json.loads(item["vals"] or "{}").get("_CheckinComment", "")

    def _remember_comment(self, item_id, comment):
        item = self.store.one("SELECT vals FROM items WHERE id=?",
                              (item_id,))
        values = json.loads(item["vals"] or "{}")
        values["_CheckinComment"] = comment
        self.store.update_item(item_id, vals=values)

    def missing_required(self, item):
        values = json.loads(item["vals"] or "{}")
        missing = []
        for field in self.store.fields_of(item["list_id"]):
            if field["required"] and not values.get(field["name"], ""):
                missing.append(field["display"])
        return missing

    # -- column values --------------------------------------------------
    def update_values(self, item, updates, user):
        """Apply {internal name: text}; DocError names the first bad one."""
        owner = item["checkout_user"]
        if owner and not _same_user(owner, user):
            raise DocError(self._held_by(item), ALREADY_CHECKED_OUT)
        list_row = self.store.list_by_id(item["list_id"])
        if list_row["require_checkout"] and not item["is_folder"] and \
                list_row["base_type"] == 1 and not owner:
            raise DocError(_NOT_CHECKED_OUT_FOR_CHANGE % item["path"],
                           ACCESS_DENIED)
        fields = {row["name"]: row for row in
                  self.store.fields_of(item["list_id"])}
        values = json.loads(item["vals"] or "{}")
        for name, text in updates.items():
            if name in IDENTITY_FIELDS:
                continue
            if name == "Title":
                values["Title"] = text
                continue
            field = fields.get(name)
            if field is None:
                raise DocError("One or more field types are not installed "
                               "properly. Go to the list settings page to "
                               "delete these fields.", FIELD_NOT_INSTALLED)
            values[name] = self._normalise(field, text)
            self._link_taxonomy(fields, field, values)
        self.store.update_item(item["id"], vals=values, modified=now_iso(),
                               editor=user, **_content_time_kept(item),
                               **self._new_tag(item))

    def _normalise(self, field, text):
        kind = field["type"]
        if kind in ("Number", "Currency") and text.strip():
            try:
                float(text)
            except ValueError:
                raise DocError("The operation failed because an unexpected "
                               "error occurred. (Result Code: 0x80020005)",
                               UNEXPECTED) from None
        if kind == "MultiChoice" and text and not text.startswith(";#"):
            # The server reads anything else as one choice.
            return ";#%s;#" % text
        if kind in ("User", "UserMulti"):
            return _join_pairs(self._resolve_users(_split_pairs(text)))
        if kind in ("Lookup", "LookupMulti"):
            return _join_pairs(self._resolve_lookups(field,
                                                     _split_pairs(text)))
        return text

    def _resolve_users(self, pairs):
        resolved = []
        for ident, text in pairs:
            principal = None
            if ident == "-1" and text:
                principal = self.store.ensure_user(
                    self.profiles.login_from(text))
            elif ident.isdigit():
                principal = self.store.principal_by_id(int(ident))
            if principal is None:
                raise DocError("The user does not exist or is not unique.",
                               UNEXPECTED)
            resolved.append((str(principal["id"]), principal["display"]))
        return resolved

    def _resolve_lookups(self, field, pairs):
        attrs = json.loads(field["attrs"] or "{}")
        target = self.store.list_by_guid(attrs.get("List", "").strip("{}")
                                         .upper())
        resolved = []
        for ident, text in pairs:
            if not text and target is not None and ident.isdigit():
                row = self.store.item_by_no(target["id"], int(ident))
                if row is not None:
                    show = attrs.get("ShowField", "Title")
                    text = json.loads(row["vals"] or "{}").get(show, "")
            resolved.append((ident, text))
        return resolved

    def _link_taxonomy(self, fields, field, values):
        """Keep a managed-metadata column and its hidden note in step."""
        if field["type"] == "Note":
            for other in fields.values():
                if other["companion"] == field["name"]:
                    values[other["name"]] = self._wss_form(values[field["name"]])
        elif field["companion"]:
            text = values[field["name"]]
            labels = text if ";#" not in text else _strip_wss(text)
            values[field["companion"]] = labels
            values[field["name"]] = self._wss_form(labels)

    def _wss_form(self, labels):
        parts = []
        for entry in [e for e in labels.split(";") if e]:
            guid = entry.rsplit("|", 1)[-1] if "|" in entry else ""
            term = self.store.term(guid) if guid else None
            wss_id = term["wss_id"] if term is not None else -1
            parts.append("%d;#%s" % (wss_id, entry))
        return ";#".join(parts)


def _strip_wss(text):
    tokens = text.split(";#")
    return ";".join(tokens[index] for index in range(1, len(tokens), 2))


def _split_pairs(text):
    tokens = [t for t in text.split(";#")]
    if tokens and tokens[-1] == "":
        tokens.pop()
    if tokens and tokens[0] == "":
        tokens.pop(0)
    pairs = []
    for index in range(0, len(tokens), 2):
        ident = tokens[index].strip()
        label = tokens[index + 1] if index + 1 < len(tokens) else ""
        if ident:
            pairs.append((ident, label))
    return pairs


def _join_pairs(pairs):
    return ";#".join("%s;#%s" % pair for pair in pairs)


def _same_user(first, second):
    return (first or "").lower() == (second or "").lower()
