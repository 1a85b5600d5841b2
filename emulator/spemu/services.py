"""Webs.asmx, SiteData.asmx, Versions.asmx, People.asmx and
taxonomyclientservice.asmx."""

import json
import time
from urllib.parse import quote

from .docstate import (DocError, checked_out_version, is_check_out_owner,
                       version_label)
from .profiles import LOCALE_DATES
from .soap import SoapFault
from .urlparams import absolute_url_paths, first_found
from .xmltree import Element

FILE_MISSING = ("The system cannot find the specified file. Exception "
                "from HRESULT: 0x80070002.")


def _path_of_url(text, lookup):
    """(scheme://authority, path) of a URL parameter, the path being the
    first reading of it that `lookup` finds; (None, None) for no URL."""
    found = absolute_url_paths(text)
    if found is None or not found[2]:
        return None, None
    scheme, authority, candidates = found
    path, _ = first_found(candidates, lookup)
    return "%s://%s" % (scheme.lower(), authority), path


def locale_date(iso):
    """2024-05-06T22:11:12Z -> 5/6/2024 10:11 PM, as an en-US server
    writes a date: month first, a 12-hour clock, no seconds."""
    stamp = time.strptime(iso, "%Y-%m-%dT%H:%M:%SZ")
    hour = stamp.tm_hour % 12 or 12
    return "%d/%d/%d %d:%02d %s" % (stamp.tm_mon, stamp.tm_mday,
                                    stamp.tm_year, hour, stamp.tm_min,
                                    "AM" if stamp.tm_hour < 12 else "PM")


def _comment(item):
    """The comment of the item's last check-in."""
    return json.loads(item["vals"] or "{}").get("_CheckinComment", "")


class WebsService:
    def __init__(self, farm):
        self.store = farm.store

    def WebUrlFromPageUrl(self, request, soap_request, web, answer):
        page_url = soap_request.text("pageUrl")
        if not page_url.strip():
            raise SoapFault("Parameter pageUrl is missing or invalid.",
                            "0x82000001")
        base, path = _path_of_url(page_url, self.store.item_by_path)
        if base is None:
            raise SoapFault("Invalid URI: The format of the URI could not "
                            "be determined.")
        found = self.store.web_for_path(path)
        answer.add("WebUrlFromPageUrlResult",
                   text=base + quote(found["path"], safe="/"))


class SiteDataService:
    def __init__(self, farm):
        self.store = farm.store

    def GetURLSegments(self, request, soap_request, web, answer):
        store = self.store
        base, path = _path_of_url(
            soap_request.text("strURL"),
            lambda p: store.item_by_path(p) or store.list_for_path(p)
            or store.web_by_path(p))
        if base is None:
            answer.add("GetURLSegmentsResult", text="false")
            return
        item = self.store.item_by_path(path)
        list_row = self.store.list_for_path(path)
        found_web = self.store.web_by_path(path)
        if item is not None:
            answer.add("GetURLSegmentsResult", text="true")
            answer.add("strListID", text="{%s}" % self.store.list_by_id(
                item["list_id"])["guid"])
            answer.add("strItemID", text=str(item["item_no"]))
        elif list_row is not None and path in (
                list_row["root_path"], list_row["root_path"] + "/Forms"):
            answer.add("GetURLSegmentsResult", text="true")
            answer.add("strListID", text="{%s}" % list_row["guid"])
        elif found_web is not None:
            answer.add("GetURLSegmentsResult", text="true")
            answer.add("strWebID", text="{%s}" % found_web["guid"])
        else:
            answer.add("GetURLSegmentsResult", text="false")


class VersionsService:
    def __init__(self, farm):
        self.store = farm.store
        self.rules = farm.rules
        self.profiles = farm.profiles

    def GetVersions(self, request, soap_request, web, answer):
        item = self._file(soap_request, web)
        self._results(request, web, item, answer.add("GetVersionsResult"))

    def RestoreVersion(self, request, soap_request, web, answer):
        """The named version's bytes become the current version: a new
        version after the current one (which goes into the history), or,
        for the check-out owner, the content of the check-out."""
        item = self._file(soap_request, web)
        wanted = soap_request.text("fileVersion").strip().lstrip("@")
        try:
            self.rules.restore_version(item, wanted, request.user)
        except DocError as error:
            raise SoapFault(error.message, error.code) from None
        self._results(request, web, self.store.item_by_path(item["path"]),
                      answer.add("RestoreVersionResult"))

    def _file(self, soap_request, web):
        name = soap_request.text("fileName").strip()
        found = absolute_url_paths(name)
        if found is not None:
            path, _ = first_found(found[2], self.store.item_by_path)
        elif name.startswith("/"):
            path = name
        else:
            path = web["path"] + "/" + name
        item = self.store.item_by_path(path.rstrip("/")) if name else None
        if item is None or item["is_folder"]:
            raise SoapFault(FILE_MISSING)
        return item

    def _results(self, request, web, item, result):
        list_row = self.store.list_by_id(item["list_id"])
        results = result.add("results")
        results.add("list", {"id": "{%s}" % list_row["guid"]})
        results.add("versioning",
                    {"enabled": "1" if list_row["versioning"] else "0"})
        results.add("settings", {
            "url": "%s%s/_layouts/LstSetng.aspx?List={%s}"
                   % (request.base_url, quote(web["path"]),
                      list_row["guid"])})
        current = request.absolute(item["path"])
        checked_in = item["checked_in_once"]
        if list_row["versioning"] and is_check_out_owner(item, request.user):
            # The owner's check-out is the current version, numbered as a
            # minor check-in would number it; the checked-in one follows.
            draft = item["draft"] if item["draft"] is not None \
                else item["content"]
            results.add(self._result(
                "@%d.%d" % checked_out_version(item), current,
                item["checkout_time"] or item["modified"],
                item["checkout_user"], len(draft or b""), ""))
            if checked_in:
                results.add(self._result(
                    version_label(item),
                    self._history_url(request, web, item, item),
                    item["modified"], item["editor"],
                    len(item["content"] or b""), _comment(item)))
        elif checked_in:
            results.add(self._result("@" + version_label(item), current,
                                     item["modified"], item["editor"],
                                     len(item["content"] or b""),
                                     _comment(item)))
        for old in self.store.versions_of(item["id"]):
            results.add(self._result("%d.%d" % (old["major"], old["minor"]),
                                     self._history_url(request, web, item,
                                                       old),
                                     old["created"], old["author"],
                                     len(old["content"] or b""),
                                     old["comment"] or ""))

    @staticmethod
    def _history_url(request, web, item, version):
        return "%s/_vti_history/%d/%s" % (
            request.base_url + quote(web["path"], safe="/"),
            version["major"] * 512 + version["minor"],
            quote(item["path"][len(web["path"]) + 1:], safe="/"))

    def _result(self, label, url, created, author, size, comment):
        principal = self.store.principal_by_login(author or "")
        if LOCALE_DATES in self.profiles:
            stamp = locale_date(created)
        else:
            stamp = created.replace("T", " ").replace("Z", "")
        return Element("result", {
            "version": label, "url": url, "created": stamp,
            "createdRaw": created,
            "createdBy": self.profiles.person(author or ""),
            "createdByName": principal["display"] if principal else "",
            "size": str(size), "comments": comment})


class PeopleService:
    def __init__(self, farm):
        self.store = farm.store
        self.profiles = farm.profiles

    def SearchPrincipals(self, request, soap_request, web, answer):
        text = soap_request.text("searchText").strip().lower()
        try:
            limit = int(soap_request.text("maxResults") or "10")
        except ValueError:
            raise SoapFault("Parameter maxResults is missing or invalid.",
                            "0x82000001") from None
        wanted = set(soap_request.text("principalType", "All").split())
        result = answer.add("SearchPrincipalsResult")
        count = 0
        for principal in self.store.principals():
            kind = principal["kind"]
            if "All" not in wanted and kind not in wanted:
                continue
            account = self.profiles.person(principal["login"], kind)
            haystack = " ".join([principal["login"], account,
                                 principal["display"],
                                 principal["email"] or ""]).lower()
            if text and text not in haystack:
                continue
            if count >= limit:
                break
            count += 1
            info = result.add("PrincipalInfo")
            info.add("AccountName", text=account)
            info.add("UserInfoID", text=str(principal["id"]))
            info.add("DisplayName", text=principal["display"])
            info.add("Email", text=principal["email"] or "")
            info.add("Department", text=principal["department"] or "")
            info.add("Title", text=principal["title"] or "")
            info.add("IsResolved", text="true")
            info.add("PrincipalType", text=kind)


class TaxonomyService:
    def __init__(self, farm):
        self.store = farm.store

    def _termset(self, soap_request):
        termset = self.store.termset(soap_request.text("termSetId"))
        store_id = soap_request.text("sspId").strip("{} ").lower()
        if termset is None or termset["store"] != store_id:
            raise SoapFault("Specified argument was out of the range of "
                            "valid values.\nParameter name: "
                            "sharedServiceId")
        return termset

    def GetChildTermsInTermSet(self, request, soap_request, web, answer):
        termset = self._termset(soap_request)
        terms = self.store.child_terms(termset["guid"], None)
        answer.add("GetChildTermsInTermSetResult",
                   text=self._serialise(termset, terms, ""))

    def GetChildTermsInTerm(self, request, soap_request, web, answer):
        termset = self._termset(soap_request)
        parent = self.store.term(soap_request.text("termId"))
        if parent is None or parent["termset"] != termset["guid"]:
            raise SoapFault("Specified argument was out of the range of "
                            "valid values.\nParameter name: termId")
        terms = self.store.child_terms(termset["guid"], parent["guid"])
        answer.add("GetChildTermsInTermResult",
                   text=self._serialise(termset, terms,
                                        self._path(parent)))

    def _path(self, term):
        labels = []
        while term is not None:
            labels.insert(0, term["label"])
            term = self.store.term(term["parent"]) if term["parent"] \
                else None
        return ";".join(labels)

    def _serialise(self, termset, terms, parent_path):
        """The TermStore document that travels as the result's text."""
        root = Element("TermStore")
        for term in terms:
            element = root.add("T", {"a9": term["guid"], "a21": "false",
                                     "a61": "0"})
            element.add("LS").add("TL", {"a32": term["label"],
                                         "a31": "true"})
            has_children = bool(self.store.child_terms(termset["guid"],
                                                       term["guid"]))
            element.add("TMS").add("TM", {
                "a24": termset["guid"], "a12": termset["name"],
                "a40": parent_path, "a17": "true", "a67": "",
                "a45": term["parent"] or "",
                "a69": "true" if has_children else "false"})
        return root.serialize()


