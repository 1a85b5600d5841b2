"""OPTIONS, GET, HEAD, PUT and PROPFIND of documents and folders."""

import calendar
import html
import mimetypes
import re
import time

from .docstate import DocError, file_modified
from .profiles import ETAGS_STRIPPED, WEAK_ETAGS
from .wire import Response, html_page
from .xmltree import Element, document_bytes

ALLOW = ("GET, POST, OPTIONS, HEAD, MKCOL, PUT, PROPFIND, PROPPATCH, "
         "DELETE, MOVE, COPY, GETLIB, LOCK, UNLOCK")
ATTR_FILE = "00000020"
ATTR_FOLDER = "00000010"
ATTR_HIDDEN_FOLDER = "00000012"
ATTR_SYSTEM_FOLDER = "00000016"


def http_date(iso):
    stamp = calendar.timegm(time.strptime(iso, "%Y-%m-%dT%H:%M:%SZ"))
    return time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime(stamp))


class Resource:
    """What a path names: a web, a library's root folder, a folder or a
    file, or one of SharePoint's hidden folders."""

    def __init__(self, kind, path, name, item=None, list_row=None, web=None,
                 created=None, modified=None, attributes=None):
        self.kind = kind
        self.path = path
        self.name = name
        self.item = item
        self.list_row = list_row
        self.web = web
        self.created = created
        self.modified = modified
        self.attributes = attributes

    @property
    def is_folder(self):
        return self.kind != "file"


def etag_of(item):
    return '"{%s},%d"' % (item["guid"], item["etag_no"])


def add_version_tags(response, item, profiles):
    """ETag and Last-Modified of a file, as GET, HEAD and PUT answer; a
    compressing front end weakens the tag or drops it."""
    if item is None or item["is_folder"]:
        return
    if ETAGS_STRIPPED not in profiles:
        weak = "W/" if WEAK_ETAGS in profiles else ""
        response.add_header("ETag", weak + etag_of(item))
    response.add_header("Last-Modified",
                        http_date(file_modified(item, profiles)))


def content_type_of(name):
    if name.lower().endswith(".pdf"):
        return "application/pdf"
    return mimetypes.guess_type(name)[0] or "application/octet-stream"


class WebDav:
    def __init__(self, farm):
        self.farm = farm
        self.store = farm.store

    # -- resolving ------------------------------------------------------
    def resolve(self, path):
        store = self.store
        web = store.web_by_path(path)
        if web is not None:
            created = store.one("SELECT MIN(created) AS c FROM lists WHERE "
                                "web_id=?", (web["id"],))["c"]
            stamp = created or "2010-01-01T00:00:00Z"
            return Resource("web", path, web["title"], web=web,
                            created=stamp, modified=stamp,
                            attributes=ATTR_FOLDER)
        list_row = store.list_for_path(path)
        if list_row is not None and list_row["root_path"] == path:
            # WebDAV names a library by its folder, not its title.
            return Resource("library", path, path.rsplit("/", 1)[-1],
                            list_row=list_row, created=list_row["created"],
                            modified=list_row["created"],
                            attributes=ATTR_FOLDER)
        item = store.item_by_path(path)
        if item is not None:
            kind = "folder" if item["is_folder"] else "file"
            return Resource(kind, path, item["leaf"], item=item,
                            list_row=list_row, created=item["created"],
                            modified=file_modified(item,
                                                   self.farm.profiles),
                            attributes=ATTR_FOLDER if item["is_folder"]
                            else ATTR_FILE)
        if list_row is not None and path == list_row["root_path"] + "/Forms":
            return Resource("hidden", path, "Forms", list_row=list_row,
                            created=list_row["created"],
                            modified=list_row["created"],
                            attributes=ATTR_HIDDEN_FOLDER)
        if self._subwebs_below(path):
            # A managed path such as /sites: a folder of the webs below it.
            return Resource("managed", path, path.rsplit("/", 1)[-1],
                            created="2010-01-01T00:00:00Z",
                            modified="2010-01-01T00:00:00Z",
                            attributes=ATTR_FOLDER)
        parent = store.web_by_path(path.rsplit("/", 1)[0]) \
            if "/" in path else None
        if parent is not None and path.endswith("/_catalogs"):
            return Resource("hidden", path, "_catalogs", web=parent,
                            created="2010-01-01T00:00:00Z",
                            modified="2010-01-01T00:00:00Z",
                            attributes=ATTR_SYSTEM_FOLDER)
        return None

    def _subwebs_below(self, path):
        """The first segments below `path` that lead to other webs, so
        that a web's sites can be walked to from the server's root."""
        prefix = path + "/"
        found = []
        for web in self.store.webs():
            if web["path"].startswith(prefix):
                segment = web["path"][len(prefix):].split("/", 1)[0]
                if segment and segment not in found:
                    found.append(segment)
        return sorted(found)

    def children(self, resource):
        store = self.store
        if resource.kind in ("web", "managed"):
            found = []
            if resource.kind == "web":
                found.append(self.resolve(resource.path + "/_catalogs"))
                for list_row in store.lists_of_web(resource.web["id"]):
                    if list_row["base_type"] == 1:
                        found.append(self.resolve(list_row["root_path"]))
            for segment in self._subwebs_below(resource.path):
                below = self.resolve(resource.path + "/" + segment)
                if below is not None and below.kind in ("web", "managed"):
                    found.append(below)
            return found
        if resource.kind in ("library", "folder"):
            found = []
            if resource.kind == "library":
                found.append(self.resolve(resource.path + "/Forms"))
            for item in store.children_of(resource.path):
                found.append(self.resolve(item["path"]))
            return found
        return []

    # -- verbs ----------------------------------------------------------
    def options(self, request):
        response = Response(200, b"")
        response.add_header("Allow", ALLOW)
        response.add_header("DAV", "1,2")
        response.add_header("MS-Author-Via", "MS-FP/4.0,DAV")
        response.add_header("X-MSDAVEXT", "1")
        response.add_header("Public-Extension",
                            "http://schemas.microsoft.com/repl-2")
        response.add_header("Accept-Ranges", "none")
        return response

    def _history_version(self, path):
        """(item, version row or None for the current one) of a
        /WEB/_vti_history/N/FILE address; None when it names no version."""
        marker = "/_vti_history/"
        at = path.find(marker)
        if at < 0:
            return None
        number, _, relative = path[at + len(marker):].partition("/")
        if not number.isdigit():
            return None
        item = self.store.item_by_path(path[:at] + "/" + relative)
        if item is None or item["is_folder"]:
            return None
        wanted = int(number)
        if item["major"] * 512 + item["minor"] == wanted:
            return item, None
        for version in self.store.versions_of(item["id"]):
            if version["major"] * 512 + version["minor"] == wanted:
                return item, version
        return None

    def get(self, request, head=False):
        if "/_vti_history/" in request.path:
            found = self._history_version(request.path)
            if found is None:
                return html_page(404, "404 NOT FOUND",
                                 "The version does not exist.")
            item, version = found
            body = (version["content"] if version is not None
                    else item["content"]) or b""
            return Response(200, body, content_type_of(item["leaf"]))
        resource = self.resolve(request.path)
        if resource is None:
            return html_page(404, "404 NOT FOUND",
                             "The file or folder does not exist.")
        if resource.kind != "file":
            return self._folder_page(request, resource)
        item = resource.item
        body = self.farm.rules.content_for(item, request.user) or b""
        response = Response(200, body, content_type_of(item["leaf"]))
        add_version_tags(response, item, self.farm.profiles)
        response.add_header("Accept-Ranges", "bytes")
        return response

    def _folder_page(self, request, resource):
        rows = []
        for child in self.children(resource):
            if child.attributes in (ATTR_HIDDEN_FOLDER, ATTR_SYSTEM_FOLDER):
                continue
            rows.append('<li><a href="%s">%s</a></li>'
                        % (html.escape(request.absolute(child.path)),
                           html.escape(child.name)))
        body = ("<html><head><title>%s</title></head><body><h1>%s</h1>"
                "<ul>%s</ul></body></html>"
                % (html.escape(resource.name), html.escape(resource.name),
                   "".join(rows)))
        return Response(200, body, "text/html; charset=utf-8")

    def put(self, request):
        if "/_vti_history/" in request.path:
            return html_page(409, "409 CONFLICT",
                             "A version of a document cannot be changed.")
        condition = request.header("If-Match", "").strip()
        if condition and not self._matches(request.path, condition):
            return html_page(412, "412 PRECONDITION FAILED",
                             "The file has changed on the server.")
        try:
            created = self.farm.rules.put_file(request.path, request.body,
                                               request.user)
        except DocError as error:
            reason = "BAD REQUEST" if error.http == 400 else "CONFLICT"
            return html_page(error.http, "%d %s" % (error.http, reason),
                             html.escape(error.message))
        response = Response(201 if created else 200, b"")
        add_version_tags(response, self.store.item_by_path(request.path),
                         self.farm.profiles)
        return response

    def _matches(self, path, condition):
        """If-Match: "*" or one of the listed tags is the file's own."""
        item = self.store.item_by_path(path)
        if item is None or item["is_folder"]:
            return False
        if condition == "*":
            return True
        # The tags hold commas themselves: take the quoted strings.
        tags = re.findall(r'(W/)?("[^"]*")', condition)
        if WEAK_ETAGS in self.farm.profiles:
            # If-Match compares strongly: a weak tag never matches.
            tags = [tag for tag in tags if not tag[0]]
        return etag_of(item) in [quoted for _, quoted in tags]

    def propfind(self, request):
        depth = request.header("Depth", "infinity").strip().lower()
        if depth not in ("0", "1", "infinity"):
            return html_page(400, "400 BAD REQUEST", "Invalid Depth.")
        resource = self.resolve(request.path)
        if resource is None:
            return html_page(404, "404 NOT FOUND",
                             "The file or folder does not exist.")
        entries = [resource]
        if depth != "0":
            entries += self.children(resource)
        root = Element("D:multistatus", {
            "xmlns:D": "DAV:",
            "xmlns:Office": "urn:schemas-microsoft-com:office:office",
            "xmlns:Repl": "http://schemas.microsoft.com/repl/",
            "xmlns:Z": "urn:schemas-microsoft-com:"})
        for entry in entries:
            root.add(self._response_element(request, entry))
        response = Response(207, document_bytes(root),
                            "text/xml; charset=utf-8")
        response.add_header("Public-Extension",
                            "http://schemas.microsoft.com/repl-2")
        return response

    def _response_element(self, request, entry):
        element = Element("D:response")
        href = request.absolute(entry.path)
        element.add("D:href", text=href)
        propstat = element.add("D:propstat")
        prop = propstat.add("D:prop")
        prop.add("D:displayname", text=entry.name)
        prop.add("D:lockdiscovery")
        prop.add("D:supportedlock")
        prop.add("D:isFolder", text="t" if entry.is_folder else "f")
        prop.add("D:iscollection", text="1" if entry.is_folder else "0")
        prop.add("D:ishidden", text="1" if entry.attributes in (
            ATTR_HIDDEN_FOLDER, ATTR_SYSTEM_FOLDER) else "0")
        if entry.is_folder:
            prop.add("D:getcontenttype", text="application/octet-stream")
            prop.add("D:getcontentlength", text="0")
            prop.add("D:resourcetype").add("D:collection")
        else:
            size = len(self.farm.rules.content_for(entry.item, request.user)
                       or b"")
            prop.add("D:getcontenttype", text=content_type_of(entry.name))
            prop.add("D:getcontentlength", text=str(size))
            prop.add("D:resourcetype")
            prop.add("D:getetag", text=etag_of(entry.item))
        prop.add("D:getlastmodified", text=http_date(entry.modified))
        prop.add("D:creationdate", text=entry.created)
        prop.add("Z:Win32FileAttributes", text=entry.attributes)
        propstat.add("D:status", text="HTTP/1.1 200 OK")
        return element
