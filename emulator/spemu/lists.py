"""Lists.asmx: list schemas, item queries and updates, check-out and
check-in."""

import email.utils
import json
from .urlparams import absolute_url_paths, first_found

from . import caml, schema, xmltree
from .docstate import DocError, file_modified
from .profiles import UTC_BY_DEFAULT
from .soap import SoapFault

LIST_MISSING = ("List does not exist.\n\nThe page you selected contains a "
                "list that does not exist.  It may have been deleted by "
                "another user.", "0x82000006")
ROWSET_NAMESPACES = {
    "xmlns:s": "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882",
    "xmlns:dt": "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882",
    "xmlns:rs": "urn:schemas-microsoft-com:rowset",
    "xmlns:z": "#RowsetSchema"}
DEFAULT_ROW_LIMIT = 100
USER_INFO_LIST = "UserInfo"
USER_INFO_FIELDS = {"ID": "Counter", "Title": "Text", "Name": "Text",
                    "EMail": "Text", "Department": "Text",
                    "JobTitle": "Text", "ContentType": "Text"}
ALWAYS_IN_ROW = ("ID", "owshiddenversion", "FSObjType", "UniqueId",
                 "FileRef", "FileLeafRef", "Modified", "Created",
                 "MetaInfo", "_ModerationStatus", "_Level")
DEFAULT_VIEW = ("ID", "ContentType", "ContentTypeId", "FileLeafRef",
                "Title", "Modified", "Editor", "Author", "CheckoutUser",
                "_UIVersionString", "File_x0020_Size")
MAX_BATCH = 160
THRESHOLD_EXCEEDED = ("The attempted operation is prohibited because it "
                      "exceeds the list view threshold enforced by the "
                      "administrator.", "0x80070024")
BATCH_ABORTED = ("Operation aborted (Exception from HRESULT: 0x800704C7)",
                 "0x800704c7")


def missing_parameter(name):
    return SoapFault("Parameter %s is missing or invalid." % name,
                     "0x82000001")


def doc_fault(error):
    return SoapFault(error.message, error.code)


class ListsService:
    def __init__(self, farm):
        self.farm = farm
        self.store = farm.store
        self.rules = farm.rules

    # -- shared ---------------------------------------------------------
    def find_list(self, web, name):
        if not name.strip():
            raise SoapFault(*LIST_MISSING)
        found = self.store.find_list(web, name)
        if found is None:
            raise SoapFault(*LIST_MISSING)
        return found

    def page_item(self, request, soap_request):
        """The document a pageUrl names."""
        page_url = soap_request.text("pageUrl").strip()
        if not page_url:
            raise missing_parameter("pageUrl")
        found = absolute_url_paths(page_url)
        if found is None:
            raise SoapFault("Invalid URI: The format of the URI could not "
                            "be determined.")
        _, item = first_found(found[2], self.store.item_by_path)
        if item is None or item["is_folder"]:
            raise SoapFault("The system cannot find the file specified. "
                            "(Exception from HRESULT: 0x80070002)")
        return item

    # -- schema ---------------------------------------------------------
    def GetList(self, request, soap_request, web, answer):
        list_row = self.find_list(web, soap_request.text("listName"))
        result = answer.add("GetListResult")
        element = schema.list_element(self.store, list_row, web, True)
        regional = element.add("RegionalSettings")
        for name, value in (("Language", "1033"), ("Locale", "1033"),
                            ("AdvanceHijri", "0"), ("CalendarType", "1"),
                            ("Time24", "False"), ("TimeZone", "0"),
                            ("SortOrder", "2070"), ("Presence", "True")):
            regional.add(name, text=value)
        server = element.add("ServerSettings")
        server.add("ServerVersion", text=self.farm.build_version)
        server.add("RecycleBinEnabled", text="True")
        server.add("ServerRelativeUrl", text=web["path"] or "/")
        result.add(element)

    def GetListCollection(self, request, soap_request, web, answer):
        lists = answer.add("GetListCollectionResult").add("Lists")
        for list_row in self.store.lists_of_web(web["id"]):
            lists.add(schema.list_element(self.store, list_row, web))

    def GetListContentTypes(self, request, soap_request, web, answer):
        list_row = self.find_list(web, soap_request.text("listName"))
        document_id = schema.list_content_type_id(list_row)
        types = answer.add("GetListContentTypesResult").add(
            "ContentTypes", {"ContentTypeOrder": document_id})
        scope = request.base_url + list_row["root_path"]
        for name, ct_id, description in (
                ("Document" if list_row["base_type"] == 1 else "Item",
                 document_id, "Create a new document."),
                ("Folder", schema.list_content_type_id(list_row, True),
                 "Create a new folder.")):
            element = types.add("ContentType", {
                "Name": name, "ID": ct_id, "Description": description,
                "Scope": scope, "Version": "0"})
            if ct_id == document_id:
                element.set("BestMatch", "TRUE")
            element.add("XmlDocuments")

    def GetListContentType(self, request, soap_request, web, answer):
        list_row = self.find_list(web, soap_request.text("listName"))
        wanted = soap_request.text("contentTypeId").strip().upper()
        document_id = schema.list_content_type_id(list_row)
        if wanted != document_id.upper():
            raise SoapFault("The content type does not exist in this list.",
                            "0x82000001")
        library = list_row["base_type"] == 1
        element = answer.add("GetListContentTypeResult").add("ContentType", {
            "ID": document_id, "Name": "Document" if library else "Item",
            "Group": "Document Content Types" if library
            else "List Content Types",
            "Description": "Create a new document." if library
            else "Create a new list item.", "Version": "0"})
        if library:
            element.add("Folder", {"TargetName": "Forms/Document"})
        fields = element.add("Fields")
        base = {entry[0]: entry for entry in
                schema.DOCUMENT_BASE_FIELDS + schema.ITEM_BASE_FIELDS}
        for name in (("ContentType", "FileLeafRef", "Title") if library
                     else ("ContentType", "Title")):
            fields.add(schema.base_field_element(base[name], list_row))
        for row in self.store.fields_of(list_row["id"]):
            fields.add(schema.field_element(row, list_row))
        element.add("XmlDocuments")

    # -- items ----------------------------------------------------------
    def GetListItems(self, request, soap_request, web, answer):
        list_name = soap_request.text("listName")
        view_name = soap_request.text("viewName").strip()
        if not list_name.strip() and not view_name:
            raise SoapFault(*LIST_MISSING)
        if view_name and not _is_guid(view_name):
            raise missing_parameter("viewName")
        options = soap_request.node("queryOptions")
        options = xmltree.child(options, "QueryOptions") \
            if options is not None else None
        query = soap_request.node("query")
        query = xmltree.child(query, "Query") if query is not None else None
        view_fields = soap_request.node("viewFields")
        view_fields = xmltree.child(view_fields, "ViewFields") \
            if view_fields is not None else None
        limit_text = soap_request.text("rowLimit").strip()
        try:
            limit = int(limit_text) if limit_text else 0
        except ValueError:
            raise missing_parameter("rowLimit") from None
        if limit <= 0:
            limit = DEFAULT_ROW_LIMIT
        where = xmltree.child(query, "Where")
        condition = where[0] if where is not None and len(where) else None
        order_by = xmltree.child(query, "OrderBy")
        threshold = self.farm.threshold
        if list_name.strip().lower() == USER_INFO_LIST.lower():
            rows, types = self._user_rows(), USER_INFO_FIELDS
            list_row = None
            if threshold and len(rows) > threshold:
                _within_threshold(condition, order_by, limit, threshold,
                                  {"ID"})
        else:
            list_row = self.find_list(web, list_name)
            items = None
            if threshold and \
                    self.store.count_items(list_row["id"]) > threshold:
                _within_threshold(condition, order_by, limit, threshold,
                                  self._indexed(list_row))
                items = self._few_items(list_row, condition, options, limit)
            rows, types = self._item_rows(request, list_row, options, items)
        context = caml.RowContext(types, self.store.is_member)
        try:
            if where is not None and len(where):
                rows = [row for row in rows
                        if caml.matches(where[0], row, context)]
            order = caml.sort_order(xmltree.child(query, "OrderBy"),
                                            context)
            if order:
                caml.sort_rows(rows, order, context)
        except caml.QueryError as error:
            raise SoapFault("One or more field types are not installed "
                            "properly. Go to the list settings page to "
                            "delete these fields. (%s)" % error,
                            "0x81020014") from None
        rows = self._after_position(rows, options)
        more = len(rows) > limit
        rows = rows[:limit]
        names = self._view_names(view_fields, list_row)
        listitems = answer.add("GetListItemsResult").add(
            "listitems", dict(ROWSET_NAMESPACES))
        data = listitems.add("rs:data", {"ItemCount": str(len(rows))})
        if more:
            data.set("ListItemCollectionPositionNext",
                     "Paged=TRUE&p_ID=%s" % rows[-1]["ID"])
        for row in rows:
            element = data.add("z:row")
            for name in names:
                if name in row:
                    element.set("ows_" + name, row[name])

    def _view_names(self, view_fields, list_row):
        requested = [ref.get("Name", "") for ref in
                     xmltree.children(view_fields, "FieldRef")]
        if not requested:
            requested = list(DEFAULT_VIEW)
            if list_row is not None:
                requested += [f["name"] for f in
                              self.store.fields_of(list_row["id"])]
            else:
                requested += list(USER_INFO_FIELDS)
        names = []
        for name in requested + list(ALWAYS_IN_ROW):
            if name and name not in names:
                names.append(name)
        return names

    def _after_position(self, rows, options):
        after = _position_id(options)
        if after:
            return [row for row in rows if int(row["ID"]) > after]
        return rows

    def _indexed(self, list_row):
        """Columns the server keeps an index of: the item id, and those
        marked Indexed."""
        names = {"ID"}
        for field in self.store.fields_of(list_row["id"]):
            if json.loads(field["attrs"] or "{}").get("Indexed") == "TRUE":
                names.add(field["name"])
        return names

    def _few_items(self, list_row, condition, options, limit):
        """The items a query on a list past the threshold can look at
        without a scan, when that is known up front: one item by its id,
        or the page after the paging position. None: every item."""
        if condition is not None:
            if xmltree.local_name(condition.tag) == "Eq" and \
                    xmltree.child(condition, "FieldRef") is not None and \
                    xmltree.child(condition, "FieldRef").get("Name") == "ID":
                text = xmltree.inner_text(xmltree.child(condition, "Value"))
                item = self.store.item_by_no(list_row["id"], int(text)) \
                    if text.strip().isdigit() else None
                return [item] if item is not None else []
            return None
        return self.store.items_after(list_row["id"],
                                      _position_id(options), limit + 1)

    def _item_rows(self, request, list_row, options, items=None):
        folder = list_row["root_path"]
        scope = ""
        # Servers differ in what a query that does not say gets.
        utc = UTC_BY_DEFAULT in self.farm.profiles
        if options is not None:
            folder_text = xmltree.inner_text(xmltree.child(options, "Folder"))
            if folder_text.strip():
                folder = self._folder_path(request, list_row, folder_text)
            attributes = xmltree.child(options, "ViewAttributes")
            if attributes is not None:
                scope = attributes.get("Scope", "")
            asked = xmltree.inner_text(xmltree.child(
                options, "DateInUtc")).strip().upper()
            if asked:
                utc = asked == "TRUE"
        types = {f["name"]: f["type"] for f in
                 self.store.fields_of(list_row["id"])}
        types.update({"ID": "Counter", "Author": "User", "Editor": "User",
                      "CheckoutUser": "User"})
        rows = []
        if items is None:
            items = self.store.items_of_list(list_row["id"])
        for item in items:
            if not _in_scope(item, folder, scope):
                continue
            row = schema.row_values(self.store, item, list_row,
                                    request.base_url, request.user)
            if utc:
                for key in ("Modified", "Created"):
                    row[key] = row[key].replace(" ", "T") + "Z"
            rows.append(row)
        return rows, types

    def _folder_path(self, request, list_row, text):
        text = text.strip()
        found = absolute_url_paths(text)
        if found is not None:
            return first_found(found[2], self.store.item_by_path)[0]
        if text.startswith("/"):
            return text.rstrip("/")
        web = self.store.web_by_id(list_row["web_id"])
        return (web["path"] + "/" + text).rstrip("/")

    def _user_rows(self):
        rows = []
        for principal in self.store.principals():
            kind = {"User": "Person", "SharePointGroup": "SharePointGroup",
                    "SecurityGroup": "DomainGroup"}.get(principal["kind"],
                                                         "Person")
            rows.append({key: value for key, value in {
                "ID": str(principal["id"]), "ContentType": kind,
                "Title": principal["display"],
                "Name": self.farm.profiles.person(principal["login"],
                                                  principal["kind"]),
                "EMail": principal["email"] or "",
                "Department": principal["department"] or "",
                "JobTitle": principal["title"] or "",
                "owshiddenversion": "1",
                "FSObjType": "%d;#0" % principal["id"]}.items() if value})
        return rows

    def UpdateListItems(self, request, soap_request, web, answer):
        list_row = self.find_list(web, soap_request.text("listName"))
        updates = soap_request.node("updates")
        batch = xmltree.child(updates, "Batch") if updates is not None \
            else None
        if batch is None:
            raise missing_parameter("updates")
        methods = xmltree.children(batch, "Method")
        if len(methods) > MAX_BATCH:
            raise SoapFault("The batch holds more than %d items."
                            % MAX_BATCH, "0x82000001")
        stop_on_error = batch.get("OnError", "Return") != "Continue"
        results = answer.add("UpdateListItemsResult").add("Results")
        failed = False
        for method in methods:
            cmd = method.get("Cmd", "")
            result = results.add("Result", {
                "ID": "%s,%s" % (method.get("ID", ""), cmd)})
            if failed and stop_on_error:
                result.add("ErrorCode", text=BATCH_ABORTED[1])
                result.add("ErrorText", text=BATCH_ABORTED[0])
                continue
            try:
                item = self._apply_method(request, list_row, method, cmd)
            except DocError as error:
                failed = True
                result.add("ErrorCode", text=error.code or "0x80004005")
                result.add("ErrorText", text=error.message)
                continue
            result.add("ErrorCode", text="0x00000000")
            if item is not None:
                row = schema.row_values(self.store, item, list_row,
                                        request.base_url, request.user)
                element = result.add("z:row", {"xmlns:z": "#RowsetSchema"})
                for key, value in row.items():
                    element.set("ows_" + key, value)

    def _apply_method(self, request, list_row, method, cmd):
        values = {}
        for field in xmltree.children(method, "Field"):
            values[field.get("Name", "")] = xmltree.inner_text(field)
        if cmd == "New":
            if list_row["base_type"] == 1:
                raise DocError("Adding documents requires uploading a "
                               "file.", "0x81020030")
            path = "%s/%d_.000" % (list_row["root_path"],
                                   list_row["next_item"])
            item = self.store.add_item(list_row, path, False, request.user,
                                       values={"Title":
                                               values.get("Title", "")})
            self.rules.update_values(item, values, request.user)
            return self.store.item_by_path(path)
        item = self._method_item(list_row, values)
        if cmd == "Delete":
            if item["checkout_user"] and item["checkout_user"].lower() != \
                    (request.user or "").lower():
                raise DocError('The file "%s" is checked out for editing '
                               'by %s.' % (item["path"],
                                           self.farm.profiles.person(
                                               item["checkout_user"])),
                               "0x81020036")
            self.store.delete_item(item["id"])
            return None
        if cmd != "Update":
            raise DocError("Invalid command: " + cmd, "0x82000001")
        self.rules.update_values(item, values, request.user)
        return self.store.item_by_path(item["path"])

    def _method_item(self, list_row, values):
        item = None
        ident = values.get("ID", "").strip()
        if ident.isdigit():
            item = self.store.item_by_no(list_row["id"], int(ident))
        elif values.get("FileRef"):
            ref = values["FileRef"]
            found = absolute_url_paths(ref)
            if found is not None:
                _, item = first_found(found[2], self.store.item_by_path)
            else:
                item = self.store.item_by_path("/" + ref.lstrip("/"))
            if item is not None and item["list_id"] != list_row["id"]:
                item = None
        if item is None:
            raise DocError("Item does not exist. It may have been deleted "
                           "by another user.", "0x81020016")
        return item

    # -- check-out and check-in ----------------------------------------
    def CheckOutFile(self, request, soap_request, web, answer):
        item = self.page_item(request, soap_request)
        local = soap_request.text("checkoutToLocal").strip().lower()
        if local not in ("true", "false"):
            raise SoapFault("Parameter checkoutToLocal is missing or "
                            "invalid.")
        modified = soap_request.text("lastmodified").strip()
        if modified:
            try:
                stamp = email.utils.parsedate_to_datetime(modified)
            except (TypeError, ValueError):
                stamp = None
            known = file_modified(item, self.farm.profiles)
            if stamp is not None and schema.sp_date(known) != \
                    stamp.strftime("%Y-%m-%d %H:%M:%S"):
                raise SoapFault("The file has been modified since the "
                                "given time.")
        try:
            result = self.rules.check_out(item, request.user)
        except DocError as error:
            raise doc_fault(error) from None
        answer.add("CheckOutFileResult", text="true" if result else "false")

    def CheckInFile(self, request, soap_request, web, answer):
        item = self.page_item(request, soap_request)
        checkin_type = soap_request.text("CheckinType").strip()
        if not checkin_type:
            raise SoapFault("Parameter CheckinType is missing or invalid.")
        try:
            self.rules.check_in(item, request.user, checkin_type,
                                soap_request.text("comment"))
        except DocError as error:
            raise doc_fault(error) from None
        answer.add("CheckInFileResult", text="true")

    def UndoCheckOut(self, request, soap_request, web, answer):
        item = self.page_item(request, soap_request)
        try:
            result = self.rules.undo_check_out(item, request.user)
        except DocError as error:
            raise doc_fault(error) from None
        answer.add("UndoCheckOutResult", text="true" if result else "false")


def _position_id(options):
    """The item id a Paging position starts after; 0 for the first page."""
    paging = xmltree.child(options, "Paging")
    position = paging.get("ListItemCollectionPositionNext", "") \
        if paging is not None else ""
    for part in position.split("&"):
        key, _, value = part.partition("=")
        if key == "p_ID" and value.isdigit():
            return int(value)
    return 0


def _narrowed(condition, indexed):
    """Whether the server finds the rows of a condition through an index
    instead of looking at every item: a comparison of an indexed column,
    a group membership (its member list), an And with such a part, an Or
    of only such parts."""
    name = xmltree.local_name(condition.tag)
    if name in ("Eq", "In"):
        ref = xmltree.child(condition, "FieldRef")
        return ref is not None and ref.get("Name", "") in indexed
    if name == "Membership":
        return True
    parts = list(condition)
    if name == "And":
        return any(_narrowed(part, indexed) for part in parts)
    if name == "Or":
        return bool(parts) and all(_narrowed(part, indexed) for part in parts)
    return False


def _within_threshold(condition, order_by, limit, threshold, indexed):
    """Refuses a query on a list past the threshold that would have to
    look at more items than the threshold allows."""
    if condition is not None:
        if _narrowed(condition, indexed):
            return
        raise SoapFault(*THRESHOLD_EXCEEDED)
    orders = [ref.get("Name", "") for ref in
              xmltree.children(order_by, "FieldRef")] \
        if order_by is not None else []
    if any(name not in indexed for name in orders) or limit > threshold:
        raise SoapFault(*THRESHOLD_EXCEEDED)


def _is_guid(text):
    import uuid
    try:
        uuid.UUID(text.strip("{}"))
        return True
    except ValueError:
        return False


def _in_scope(item, folder, scope):
    scope = scope.lower()
    if scope in ("recursive", "recursiveall"):
        inside = item["path"].startswith(folder + "/")
        if scope == "recursive":
            return inside and not item["is_folder"]
        return inside
    if item["parent"] != folder:
        return False
    if scope == "filesonly":
        return not item["is_folder"]
    return True
