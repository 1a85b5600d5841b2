"""SQLite state of the emulated farm: webs, lists, fields, items,
versions, people and the term store.

Paths are server-relative, percent-decoded, without a trailing slash;
the root web's path is the empty text.  One connection is shared by the
server's threads behind a lock."""

import json
import sqlite3
import threading
import time
import uuid

SCHEMA = """
CREATE TABLE IF NOT EXISTS webs(
  id INTEGER PRIMARY KEY, path TEXT UNIQUE, title TEXT, guid TEXT,
  auth TEXT);
CREATE TABLE IF NOT EXISTS lists(
  id INTEGER PRIMARY KEY, guid TEXT UNIQUE, web_id INTEGER, title TEXT,
  root_path TEXT UNIQUE, base_type INTEGER, template INTEGER,
  versioning INTEGER, require_checkout INTEGER, created TEXT,
  next_item INTEGER DEFAULT 1);
CREATE TABLE IF NOT EXISTS fields(
  id INTEGER PRIMARY KEY, list_id INTEGER, ord INTEGER, guid TEXT,
  name TEXT, display TEXT, type TEXT, required INTEGER, hidden INTEGER,
  attrs TEXT, choices TEXT, dflt TEXT, companion TEXT);
CREATE TABLE IF NOT EXISTS items(
  id INTEGER PRIMARY KEY, list_id INTEGER, item_no INTEGER,
  path TEXT UNIQUE, parent TEXT, leaf TEXT, is_folder INTEGER,
  guid TEXT, created TEXT, modified TEXT, author TEXT, editor TEXT,
  content BLOB, draft BLOB, checkout_user TEXT, checkout_time TEXT,
  major INTEGER, minor INTEGER, checked_in_once INTEGER,
  etag_no INTEGER DEFAULT 1, vals TEXT, content_modified TEXT);
CREATE TABLE IF NOT EXISTS versions(
  id INTEGER PRIMARY KEY, item_id INTEGER, major INTEGER, minor INTEGER,
  content BLOB, created TEXT, author TEXT, comment TEXT);
CREATE TABLE IF NOT EXISTS principals(
  id INTEGER PRIMARY KEY, login TEXT UNIQUE, display TEXT, email TEXT,
  department TEXT, title TEXT, kind TEXT);
CREATE TABLE IF NOT EXISTS members(group_id INTEGER, user_id INTEGER,
  UNIQUE(group_id, user_id));
CREATE TABLE IF NOT EXISTS termsets(
  guid TEXT PRIMARY KEY, store TEXT, name TEXT, group_guid TEXT);
CREATE TABLE IF NOT EXISTS terms(
  guid TEXT PRIMARY KEY, termset TEXT, parent TEXT, label TEXT,
  ord INTEGER, wss_id INTEGER);
"""


def now_iso():
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())


def new_guid():
    return str(uuid.uuid4()).upper()


def parent_of(path):
    return path.rsplit("/", 1)[0] if "/" in path else ""


def leaf_of(path):
    return path.rsplit("/", 1)[-1]


class Store:
    """Owner of the database connection; every method takes the lock."""

    def __init__(self, db_path):
        self.lock = threading.RLock()
        self.db = sqlite3.connect(db_path, check_same_thread=False,
                                  isolation_level=None)
        self.db.row_factory = sqlite3.Row
        self.db.execute("PRAGMA journal_mode=WAL")
        self.db.executescript(SCHEMA)
        self._add_missing_columns()

    def _add_missing_columns(self):
        """A state kept from before a column existed gets it, empty."""
        present = {row["name"] for row in
                   self.db.execute("PRAGMA table_info(items)")}
        if "content_modified" not in present:
            self.db.execute("ALTER TABLE items ADD COLUMN content_modified "
                            "TEXT")

    def close(self):
        with self.lock:
            self.db.close()

    # -- generic helpers ------------------------------------------------
    def one(self, sql, args=()):
        with self.lock:
            return self.db.execute(sql, args).fetchone()

    def all(self, sql, args=()):
        with self.lock:
            return self.db.execute(sql, args).fetchall()

    def run(self, sql, args=()):
        with self.lock:
            return self.db.execute(sql, args)

    def transaction(self):
        return _Transaction(self)

    def is_empty(self):
        return self.one("SELECT COUNT(*) AS n FROM webs")["n"] == 0

    # -- webs and lists -------------------------------------------------
    def add_web(self, path, title, auth=None):
        guid = new_guid()
        self.run("INSERT INTO webs(path, title, guid, auth) VALUES(?,?,?,?)",
                 (path, title, guid, auth))
        return self.web_by_path(path)

    def webs(self):
        return self.all("SELECT * FROM webs ORDER BY length(path) DESC")

    def web_by_path(self, path):
        return self.one("SELECT * FROM webs WHERE path=?", (path,))

    def web_for_path(self, path):
        """Deepest web containing the server-relative path."""
        for web in self.webs():
            if path == web["path"] or path.startswith(web["path"] + "/") \
                    or web["path"] == "":
                return web
        return None

    def web_by_id(self, web_id):
        return self.one("SELECT * FROM webs WHERE id=?", (web_id,))

    def add_list(self, web, title, folder, base_type=1, template=101,
                 versioning=0, require_checkout=0):
        guid = new_guid()
        root = web["path"] + "/" + folder
        self.run("INSERT INTO lists(guid, web_id, title, root_path, "
                 "base_type, template, versioning, require_checkout, "
                 "created) VALUES(?,?,?,?,?,?,?,?,?)",
                 (guid, web["id"], title, root, base_type, template,
                  versioning, require_checkout, now_iso()))
        return self.list_by_guid(guid)

    def lists_of_web(self, web_id):
        return self.all("SELECT * FROM lists WHERE web_id=? ORDER BY id",
                        (web_id,))

    def list_by_guid(self, guid):
        return self.one("SELECT * FROM lists WHERE guid=?", (guid,))

    def list_by_id(self, list_id):
        return self.one("SELECT * FROM lists WHERE id=?", (list_id,))

    def find_list(self, web, name):
        """A list by GUID (with or without braces, any case) or title."""
        key = name.strip().strip("{}").upper()
        for row in self.lists_of_web(web["id"]):
            if row["guid"] == key:
                return row
        for row in self.lists_of_web(web["id"]):
            if row["title"].lower() == name.strip().lower():
                return row
        return None

    def list_for_path(self, path):
        rows = self.all("SELECT * FROM lists ORDER BY length(root_path) "
                        "DESC")
        for row in rows:
            if path == row["root_path"] or \
                    path.startswith(row["root_path"] + "/"):
                return row
        return None

    def set_list_options(self, list_id, versioning=None,
                         require_checkout=None):
        if versioning is not None:
            self.run("UPDATE lists SET versioning=? WHERE id=?",
                     (versioning, list_id))
        if require_checkout is not None:
            self.run("UPDATE lists SET require_checkout=? WHERE id=?",
                     (require_checkout, list_id))

    # -- fields ---------------------------------------------------------
    def add_field(self, list_row, name, display, ftype, required=False,
                  hidden=False, attrs=None, choices=None, default=None,
                  companion=None):
        order = self.one("SELECT COUNT(*) AS n FROM fields WHERE list_id=?",
                         (list_row["id"],))["n"]
        guid = str(uuid.uuid4())
        self.run("INSERT INTO fields(list_id, ord, guid, name, display, "
                 "type, required, hidden, attrs, choices, dflt, companion) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                 (list_row["id"], order, guid, name, display, ftype,
                  int(required), int(hidden), json.dumps(attrs or {}),
                  json.dumps(choices or []), default, companion))
        return guid

    def fields_of(self, list_id):
        return self.all("SELECT * FROM fields WHERE list_id=? ORDER BY ord",
                        (list_id,))

    # -- items ----------------------------------------------------------
    def item_by_path(self, path):
        return self.one("SELECT * FROM items WHERE path=?", (path,))

    def item_by_no(self, list_id, item_no):
        return self.one("SELECT * FROM items WHERE list_id=? AND item_no=?",
                        (list_id, item_no))

    def items_of_list(self, list_id):
        return self.all("SELECT * FROM items WHERE list_id=? "
                        "ORDER BY item_no", (list_id,))

    def count_items(self, list_id):
        return self.one("SELECT COUNT(*) AS n FROM items WHERE list_id=?",
                        (list_id,))["n"]

    def items_after(self, list_id, after_no, limit):
        """At most `limit` items of a list past an item number, in number
        order."""
        return self.all("SELECT * FROM items WHERE list_id=? AND item_no>? "
                        "ORDER BY item_no LIMIT ?", (list_id, after_no, limit))

    def children_of(self, folder_path):
        return self.all("SELECT * FROM items WHERE parent=? "
                        "ORDER BY is_folder DESC, leaf", (folder_path,))

    def add_item(self, list_row, path, is_folder, user, content=None,
                 values=None, major=1, minor=0, checked_in_once=1,
                 checkout_user=None):
        with self.lock:
            item_no = self.one("SELECT next_item FROM lists WHERE id=?",
                               (list_row["id"],))["next_item"]
            self.run("UPDATE lists SET next_item=? WHERE id=?",
                     (item_no + 1, list_row["id"]))
            stamp = now_iso()
            self.run("INSERT INTO items(list_id, item_no, path, parent, "
                     "leaf, is_folder, guid, created, modified, author, "
                     "editor, content, checkout_user, checkout_time, major, "
                     "minor, checked_in_once, vals) "
                     "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     (list_row["id"], item_no, path, parent_of(path),
                      leaf_of(path), int(is_folder), new_guid(), stamp,
                      stamp, user, user, content, checkout_user,
                      stamp if checkout_user else None, major, minor,
                      checked_in_once, json.dumps(values or {})))
            return self.item_by_path(path)

    def update_item(self, item_id, **columns):
        if "vals" in columns and not isinstance(columns["vals"], str):
            columns["vals"] = json.dumps(columns["vals"])
        names = ", ".join("%s=?" % key for key in columns)
        self.run("UPDATE items SET %s WHERE id=?" % names,
                 tuple(columns.values()) + (item_id,))

    def delete_item(self, item_id):
        self.run("DELETE FROM versions WHERE item_id=?", (item_id,))
        self.run("DELETE FROM items WHERE id=?", (item_id,))

    def add_version(self, item, comment=""):
        """Keep the item's current version in the history."""
        self.run("INSERT INTO versions(item_id, major, minor, content, "
                 "created, author, comment) VALUES(?,?,?,?,?,?,?)",
                 (item["id"], item["major"], item["minor"], item["content"],
                  item["modified"], item["editor"], comment))

    def versions_of(self, item_id):
        return self.all("SELECT * FROM versions WHERE item_id=? "
                        "ORDER BY major DESC, minor DESC", (item_id,))

    # -- people ---------------------------------------------------------
    def add_principal(self, login, display, kind="User", email="",
                      department="", title=""):
        self.run("INSERT OR IGNORE INTO principals(login, display, email, "
                 "department, title, kind) VALUES(?,?,?,?,?,?)",
                 (login, display, email, department, title, kind))
        return self.principal_by_login(login)

    def ensure_user(self, login):
        """SharePoint adds a user to the site on first access."""
        found = self.principal_by_login(login)
        if found is None:
            display = login.split("\\")[-1].split("@")[0]
            found = self.add_principal(login, display)
        return found

    def principal_by_login(self, login):
        return self.one("SELECT * FROM principals WHERE lower(login)=?",
                        (login.lower(),))

    def principal_by_id(self, principal_id):
        return self.one("SELECT * FROM principals WHERE id=?",
                        (principal_id,))

    def principals(self):
        return self.all("SELECT * FROM principals ORDER BY id")

    def add_member(self, group_id, user_id):
        self.run("INSERT OR IGNORE INTO members VALUES(?,?)",
                 (group_id, user_id))

    def is_member(self, group_id, user_id):
        return self.one("SELECT 1 FROM members WHERE group_id=? AND "
                        "user_id=?", (group_id, user_id)) is not None

    # -- term store -----------------------------------------------------
    def add_termset(self, store_guid, name):
        guid = str(uuid.uuid4())
        self.run("INSERT INTO termsets VALUES(?,?,?,?)",
                 (guid, store_guid, name, str(uuid.uuid4())))
        return guid

    def add_term(self, termset, parent, label):
        guid = str(uuid.uuid4())
        order = self.one("SELECT COUNT(*) AS n FROM terms")["n"] + 1
        self.run("INSERT INTO terms VALUES(?,?,?,?,?,?)",
                 (guid, termset, parent, label, order, order))
        return guid

    def termset(self, guid):
        return self.one("SELECT * FROM termsets WHERE guid=?",
                        (guid.strip("{}").lower(),))

    def child_terms(self, termset, parent):
        if parent is None:
            return self.all("SELECT * FROM terms WHERE termset=? AND "
                            "parent IS NULL ORDER BY ord", (termset,))
        return self.all("SELECT * FROM terms WHERE termset=? AND parent=? "
                        "ORDER BY ord", (termset, parent))

    def term(self, guid):
        return self.one("SELECT * FROM terms WHERE guid=?",
                        (guid.strip("{}").lower(),))


class _Transaction:
    def __init__(self, store):
        self.store = store

    def __enter__(self):
        self.store.lock.acquire()
        self.store.db.execute("BEGIN")
        return self.store

    def __exit__(self, kind, value, trace):
        try:
            self.store.db.execute("ROLLBACK" if kind else "COMMIT")
        finally:
            self.store.lock.release()
        return False
