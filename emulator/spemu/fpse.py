"""FrontPage Server Extensions: the server information page and the
author script's getDocsMetaInfo and open service methods."""

import calendar
import html
import json
import time
from urllib.parse import parse_qsl

from .docstate import file_modified, version_label
from .profiles import ESCAPED_BACKSLASH
from .urlparams import absolute_url_paths, first_found
from .wire import Response

AUTHOR_SUFFIX = "/_vti_bin/_vti_aut/author.dll"
RPC_CONTENT_TYPE = "application/x-vermeer-rpc"
# Status of an RPC that names a method the server does not offer.
UNKNOWN_METHOD_STATUS = "917506"


def vti_inf_page(fp_version):
    """_vti_inf.html as SharePoint serves it at the root of a site."""
    return ("<!-- FrontPage Configuration Information\n"
            'FPVersion="%s"\n'
            'FPShtmlScriptUrl="_vti_bin/shtml.dll/_vti_rpc"\n'
            'FPAuthorScriptUrl="_vti_bin/_vti_aut/author.dll"\n'
            'FPAdminScriptUrl="_vti_bin/_vti_adm/admin.dll"\n'
            'TPScriptUrl="_vti_bin/owssvr.dll"\n'
            "-->\n"
            "<html><head><title>FrontPage Configuration Information"
            "</title></head><body></body></html>\n" % fp_version)


def escape_value(text, backslash=False):
    """Metadata values are HTML-escaped; braces travel as character
    references, and so do backslashes on servers that escape them."""
    text = html.escape(text, quote=False).replace("{", "&#123;") \
        .replace("}", "&#125;")
    return text.replace("\\", "&#92;") if backslash else text


def parse_vector(text):
    """[a;b\\;c] -> ['a', 'b;c']: a VECTOR-STRING with backslash escapes."""
    text = text.strip()
    if text.startswith("[") and text.endswith("]"):
        text = text[1:-1]
    items, current, index = [], [], 0
    while index < len(text):
        char = text[index]
        if char == "\\" and index + 1 < len(text):
            current.append(text[index + 1])
            index += 2
            continue
        if char == ";":
            items.append("".join(current))
            current = []
        else:
            current.append(char)
        index += 1
    items.append("".join(current))
    return [item for item in items if item != ""]


def _rpc_time(iso):
    stamp = calendar.timegm(time.strptime(iso, "%Y-%m-%dT%H:%M:%SZ"))
    return time.strftime("%d %b %Y %H:%M:%S -0000", time.gmtime(stamp))


class MetaDict:
    """An ordered list of metadata keys with typed values."""

    def __init__(self, backslash=False):
        self.entries = []
        self.backslash = backslash

    def add(self, key, type_code, value):
        self.entries.append((key, type_code, value))

    def render(self, lines):
        lines.append("<li>meta_info=")
        lines.append("<ul>")
        for key, type_code, value in self.entries:
            lines.append("<li>" + key)
            lines.append("<li>%s|%s" % (type_code, escape_value(
                value, self.backslash)))
        lines.append("</ul>")


def rpc_method_name(body):
    """The method of an RPC body, without its version."""
    form = dict(parse_qsl(body.decode("utf-8", "replace"),
                          keep_blank_values=True))
    return form.get("method", "").split(":")[0].strip()


class AuthorScript:
    def __init__(self, farm):
        self.farm = farm
        self.store = farm.store

    def handle(self, request):
        form = dict(parse_qsl(request.body.decode("utf-8", "replace"),
                              keep_blank_values=True))
        method = form.get("method", "")
        name = method.split(":")[0].strip()
        web = self.store.web_by_path(request.path[:-len(AUTHOR_SUFFIX)])
        if web is None:
            web = self.store.web_for_path(request.path)
        if name == "getDocsMetaInfo":
            lines = self._docs_meta_info(request, web, form)
        elif name == "open service":
            lines = self._open_service(request, web)
        else:
            lines = self._error(method, UNKNOWN_METHOD_STATUS,
                                "The method is not supported.")
        body = "\n".join(["<html><head><title>vermeer RPC packet</title>"
                          "</head>", "<body>"] + lines +
                         ["</body>", "</html>", ""])
        return Response(200, body, RPC_CONTENT_TYPE)

    def _backslash(self):
        return ESCAPED_BACKSLASH in self.farm.profiles

    def _meta(self):
        return MetaDict(self._backslash())

    def _escape(self, text):
        return escape_value(text, self._backslash())

    def _method_line(self, name):
        return "<p>method=%s:%s" % (name, self.farm.build_version)

    def _error(self, method, status, message):
        return ["<p>method=" + html.escape(method), "<p>status=", "<ul>",
                "<li>status=" + status, "<li>osstatus=0",
                "<li>msg=" + html.escape(message), "<li>osmsg=", "</ul>"]

    def _named(self, path):
        """The document, folder, library or web at exactly `path`."""
        store = self.store
        list_row = store.list_for_path(path)
        if list_row is not None and list_row["root_path"] != path:
            list_row = None
        return store.item_by_path(path) or list_row or store.web_by_path(path)

    def _resolve(self, web, url):
        found = absolute_url_paths(url)
        if found is not None:
            path, _ = first_found(found[2], self._named)
        elif url.startswith("/"):
            path = url
        else:
            path = web["path"] + "/" + url
        return path.rstrip("/")

    def _docs_meta_info(self, request, web, form):
        documents, folders, failed = [], [], []
        for url in parse_vector(form.get("url_list", "")) or [""]:
            path = self._resolve(web, url)
            item = self.store.item_by_path(path)
            list_row = self.store.list_for_path(path)
            if item is not None and not item["is_folder"]:
                documents.append((url, self._file_meta(item, request.user)))
            elif item is not None or (list_row is not None and
                                      list_row["root_path"] == path):
                folders.append((url, self._folder_meta(list_row, item)))
            elif self.store.web_by_path(path) is not None:
                folders.append((url, self._web_meta()))
            else:
                failed.append(url)
        lines = [self._method_line("getDocsMetaInfo"), "<p>document_list=",
                 "<ul>"]
        for url, meta in documents:
            lines += ["<ul>", "<li>document_name=" + self._escape(url)]
            meta.render(lines)
            lines.append("</ul>")
        lines += ["</ul>", "<p>urldirs=", "<ul>"]
        for url, meta in folders:
            lines += ["<ul>", "<li>url=" + self._escape(url)]
            meta.render(lines)
            lines.append("</ul>")
        lines.append("</ul>")
        if failed:
            lines += ["<p>failedUrls=", "<ul>"]
            lines += ["<li>" + self._escape(url) for url in failed]
            lines.append("</ul>")
        return lines

    def _file_meta(self, item, user):
        meta = self._meta()
        meta.add("vti_timecreated", "TR", _rpc_time(item["created"]))
        person = self.farm.profiles.person
        meta.add("vti_author", "SR", person(item["author"] or ""))
        meta.add("vti_modifiedby", "SR", person(item["editor"] or ""))
        meta.add("vti_timelastmodified", "TR", _rpc_time(
            file_modified(item, self.farm.profiles)))
        size = len(self.farm.rules.content_for(item, user) or b"")
        meta.add("vti_filesize", "IR", str(size))
        if item["checkout_user"]:
            meta.add("vti_sourcecontrolcheckedoutby", "SR",
                     person(item["checkout_user"]))
            meta.add("vti_sourcecontroltimecheckedout", "TR",
                     _rpc_time(item["checkout_time"] or item["modified"]))
            meta.add("vti_sourcecontrollockexpires", "TR",
                     _rpc_time(item["checkout_time"] or item["modified"]))
        meta.add("vti_sourcecontrolversion", "SR", "V" + version_label(item))
        meta.add("vti_sourcecontrolcookie", "SR", "fp_internal")
        meta.add("vti_canmaybeedit", "BX",
                 "false" if self._readonly(user) else "true")
        meta.add("vti_level", "IR", "255" if item["checkout_user"] else "1")
        meta.add("vti_docstoreversion", "IR", str(item["etag_no"]))
        meta.add("vti_etag", "SW", '"{%s},%d"' % (item["guid"],
                                                  item["etag_no"]))
        meta.add("vti_rtag", "SW", "rt:%s@%011d" % (item["guid"],
                                                    item["etag_no"]))
        values = json.loads(item["vals"] or "{}")
        if values.get("Title"):
            meta.add("vti_title", "SW", values["Title"])
        return meta

    def _readonly(self, user):
        account = self.farm.accounts.find(user or "")
        return bool(account and account.readonly)

    def _folder_meta(self, list_row, item):
        meta = self._meta()
        stamp = item["modified"] if item is not None else list_row["created"]
        meta.add("vti_timecreated", "TR", _rpc_time(stamp))
        meta.add("vti_timelastmodified", "TR", _rpc_time(stamp))
        meta.add("vti_isbrowsable", "BR", "true")
        meta.add("vti_isexecutable", "BR", "false")
        meta.add("vti_isscriptable", "BR", "false")
        if list_row is not None:
            meta.add("vti_listname", "SR", "{%s}" % list_row["guid"])
            meta.add("vti_listbasetype", "IR", str(list_row["base_type"]))
            meta.add("vti_listservertemplate", "IR",
                     str(list_row["template"]))
            meta.add("vti_listenableversioning", "BR",
                     "true" if list_row["versioning"] else "false")
            meta.add("vti_listenableminorversions", "BR",
                     "true" if list_row["versioning"] == 2 else "false")
            meta.add("vti_listrequirecheckout", "BR",
                     "true" if list_row["require_checkout"] else "false")
        meta.add("vti_dirlateststamp", "TW", _rpc_time(stamp))
        return meta

    def _web_meta(self):
        meta = self._meta()
        meta.add("vti_isbrowsable", "BR", "true")
        meta.add("vti_hassubdirs", "BR", "true")
        return meta

    def _open_service(self, request, web):
        meta = self._meta()
        meta.add("vti_casesensitiveurls", "IX", "0")
        meta.add("vti_longfilenames", "IX", "1")
        meta.add("vti_welcomenames", "VX", "default.aspx index.html")
        meta.add("vti_username", "SR",
                 self.farm.profiles.person(request.user or ""))
        meta.add("vti_servertz", "SX", "-0000")
        meta.add("vti_sourcecontrolsystem", "SR", "lw")
        meta.add("vti_sourcecontrolversion", "SR", "V1")
        meta.add("vti_doclibwebviewenabled", "IX", "1")
        meta.add("vti_defaultlanguage", "SR", "en-us")
        meta.add("vti_title", "SR", web["title"])
        lines = [self._method_line("open service"), "<p>service=", "<ul>",
                 "<li>service_name=" + self._escape(web["path"] or "/")]
        meta.render(lines)
        lines.append("</ul>")
        return lines
