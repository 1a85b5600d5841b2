"""How lists, fields and items look on the wire: List attributes, Field
definitions and the ows_ values of a row."""

import json
from urllib.parse import quote

from .docstate import version_label
from .xmltree import Element

DOCUMENT_CT = "0x0101"
FOLDER_CT = "0x0120"
ITEM_CT = "0x01"
SOURCE_V3 = "http://schemas.microsoft.com/sharepoint/v3"

# Built-in columns: (Name, Type, DisplayName, extra attributes).  Their
# attributes follow SharePoint's base schema, so clients that keep only
# editable columns drop them as SharePoint's own would be dropped.
_HIDDEN_RO = {"ReadOnly": "TRUE", "Hidden": "TRUE"}
DOCUMENT_BASE_FIELDS = [
    ("ContentTypeId", "ContentTypeId", "Content Type ID",
     dict(_HIDDEN_RO, Sealed="TRUE")),
    ("ID", "Counter", "ID", {"ReadOnly": "TRUE", "PrimaryKey": "TRUE"}),
    ("ContentType", "Computed", "Content Type", {"Sealed": "TRUE"}),
    ("Created", "DateTime", "Created", {"ReadOnly": "TRUE"}),
    ("Author", "User", "Created By", {"ReadOnly": "TRUE",
                                      "List": "UserInfo"}),
    ("Modified", "DateTime", "Modified", {"ReadOnly": "TRUE"}),
    ("Editor", "User", "Modified By", {"ReadOnly": "TRUE",
                                       "List": "UserInfo"}),
    ("_CheckinComment", "Lookup", "Check In Comment", {"ReadOnly": "TRUE"}),
    ("FileRef", "Lookup", "URL Path", _HIDDEN_RO),
    ("FileDirRef", "Lookup", "Path", _HIDDEN_RO),
    ("Last_x0020_Modified", "Lookup", "Modified", _HIDDEN_RO),
    ("Created_x0020_Date", "Lookup", "Created", _HIDDEN_RO),
    ("FSObjType", "Lookup", "Item Type", _HIDDEN_RO),
    ("UniqueId", "Lookup", "Unique Id", _HIDDEN_RO),
    ("MetaInfo", "Lookup", "Property Bag", _HIDDEN_RO),
    ("owshiddenversion", "Integer", "owshiddenversion", _HIDDEN_RO),
    ("_UIVersionString", "Text", "Version", {"ReadOnly": "TRUE"}),
    ("FileLeafRef", "File", "Name", {"Required": "TRUE",
                                     "JoinType": "INNER",
                                     "ShowField": "LeafName"}),
    ("Title", "Text", "Title", {}),
    ("CheckoutUser", "User", "Checked Out To", {"ReadOnly": "TRUE",
                                                "List": "UserInfo"}),
    ("IsCheckedoutToLocal", "Integer", "Is Checked out to local",
     _HIDDEN_RO),
    ("File_x0020_Size", "Lookup", "File Size", {"ReadOnly": "TRUE"}),
    ("_ModerationStatus", "ModStat", "Approval Status", _HIDDEN_RO),
]
ITEM_BASE_FIELDS = [
    ("ContentTypeId", "ContentTypeId", "Content Type ID",
     dict(_HIDDEN_RO, Sealed="TRUE")),
    ("Title", "Text", "Title", {"Required": "TRUE"}),
    ("ID", "Counter", "ID", {"ReadOnly": "TRUE", "PrimaryKey": "TRUE"}),
    ("ContentType", "Computed", "Content Type", {"Sealed": "TRUE"}),
    ("Modified", "DateTime", "Modified", {"ReadOnly": "TRUE"}),
    ("Created", "DateTime", "Created", {"ReadOnly": "TRUE"}),
    ("Author", "User", "Created By", {"ReadOnly": "TRUE",
                                      "List": "UserInfo"}),
    ("Editor", "User", "Modified By", {"ReadOnly": "TRUE",
                                       "List": "UserInfo"}),
    ("Attachments", "Attachments", "Attachments", {}),
    ("FileRef", "Lookup", "URL Path", _HIDDEN_RO),
    ("FSObjType", "Lookup", "Item Type", _HIDDEN_RO),
    ("UniqueId", "Lookup", "Unique Id", _HIDDEN_RO),
    ("owshiddenversion", "Integer", "owshiddenversion", _HIDDEN_RO),
]


def guid_hex(guid):
    return guid.replace("-", "").upper()


def list_content_type_id(list_row, folder=False):
    base = FOLDER_CT if folder else (DOCUMENT_CT if list_row["base_type"]
                                     == 1 else ITEM_CT)
    return base + "00" + guid_hex(list_row["guid"])


def sp_date(iso):
    """2014-05-06T10:11:12Z -> 2014-05-06 10:11:12 (rowset form)."""
    return iso.replace("T", " ").replace("Z", "") if iso else ""


def list_date(iso):
    """2014-05-06T10:11:12Z -> 20140506 10:11:12 (List attribute form)."""
    return sp_date(iso).replace("-", "")


def field_element(field_row, list_row):
    """The Field definition of a library column."""
    attrs = json.loads(field_row["attrs"] or "{}")
    customization = attrs.pop("_customization", None)
    element = Element("Field", {
        "ID": "{%s}" % field_row["guid"],
        "Type": field_row["type"],
        "Name": field_row["name"],
        "StaticName": field_row["name"],
        "DisplayName": field_row["display"],
        "Required": "TRUE" if field_row["required"] else "FALSE",
        "SourceID": "{%s}" % list_row["guid"].lower(),
        "ColName": "ntext%d" % (field_row["ord"] + 2)})
    if field_row["hidden"]:
        element.set("Hidden", "TRUE")
        element.set("CanToggleHidden", "TRUE")
        element.set("ShowInViewForms", "FALSE")
    for key, value in attrs.items():
        element.set(key, value)
    if field_row["dflt"] is not None:
        element.add("Default", text=field_row["dflt"])
    choices = json.loads(field_row["choices"] or "[]")
    if choices:
        holder = element.add("CHOICES")
        for choice in choices:
            holder.add("CHOICE", text=choice)
    if customization:
        properties = element.add("Customization").add("ArrayOfProperty")
        for name, value in customization:
            prop = properties.add("Property")
            prop.add("Name", text=name)
            prop.add("Value", {
                "xmlns:q1": "http://www.w3.org/2001/XMLSchema",
                "p4:type": "q1:string",
                "xmlns:p4": "http://www.w3.org/2001/XMLSchema-instance"},
                value)
    return element


def base_field_element(entry, list_row):
    name, kind, display, extra = entry
    element = Element("Field", {
        "ID": "{%s}" % _stable_guid(name), "Type": kind, "Name": name,
        "StaticName": name, "DisplayName": display,
        "SourceID": SOURCE_V3, "FromBaseType": "TRUE"})
    for key, value in extra.items():
        element.set(key, value)
    return element


def _stable_guid(name):
    import uuid
    return str(uuid.uuid5(uuid.NAMESPACE_URL, "spemu:" + name))


def fields_element(store, list_row):
    fields = Element("Fields")
    base = DOCUMENT_BASE_FIELDS if list_row["base_type"] == 1 \
        else ITEM_BASE_FIELDS
    for entry in base:
        fields.add(base_field_element(entry, list_row))
    for row in store.fields_of(list_row["id"]):
        fields.add(field_element(row, list_row))
    return fields


def list_element(store, list_row, web, with_fields=False):
    """A List element as GetList and GetListCollection give it."""
    count = store.one("SELECT COUNT(*) AS n FROM items WHERE list_id=?",
                      (list_row["id"],))["n"]
    guid = "{%s}" % list_row["guid"]
    library = list_row["base_type"] == 1
    root = list_row["root_path"]
    element = Element("List", {
        "DocTemplateUrl": root + "/Forms/template.dotx" if library else "",
        "DefaultViewUrl": root + ("/Forms/AllItems.aspx" if library
                                  else "/AllItems.aspx"),
        "ID": guid, "Title": list_row["title"], "Description": "",
        "ImageUrl": "/_layouts/images/itdl.png" if library
        else "/_layouts/images/itgen.png",
        "Name": guid, "BaseType": str(list_row["base_type"]),
        "ServerTemplate": str(list_row["template"]),
        "Created": list_date(list_row["created"]),
        "Modified": list_date(list_row["created"]),
        "LastDeleted": list_date(list_row["created"]),
        "Version": "1", "Direction": "none", "ThumbnailSize": "",
        "WebImageWidth": "", "WebImageHeight": "",
        "Flags": "612372480" if library else "545263616",
        "ItemCount": str(count), "AnonymousPermMask": "0",
        "RootFolder": root, "ReadSecurity": "1", "WriteSecurity": "1",
        "Author": "1", "EventSinkAssembly": "", "EventSinkClass": "",
        "EventSinkData": "", "EmailAlias": "",
        "WebFullUrl": web["path"] or "/", "WebId": web["guid"].lower(),
        "SendToLocation": "", "ScopeId": list_row["guid"].lower(),
        "MajorVersionLimit": "0", "MajorWithMinorVersionsLimit": "0",
        "WorkFlowId": "", "HasUniqueScopes": "False",
        "AllowDeletion": "True", "AllowMultiResponses": "False",
        "EnableAttachments": "False" if library else "True",
        "EnableModeration": "False",
        "EnableVersioning": "True" if list_row["versioning"] else "False",
        "Hidden": "False", "MultipleDataList": "False", "Ordered": "False",
        "ShowUser": "True",
        "EnableMinorVersion": "True" if list_row["versioning"] == 2
        else "False",
        "RequireCheckout": "True" if list_row["require_checkout"]
        else "False"})
    if with_fields:
        element.add(fields_element(store, list_row))
    return element


def row_values(store, item, list_row, base_url, user=None):
    """Every ows_ value of an item, by internal column name (empty values
    are left out, as SharePoint leaves them out)."""
    number = item["item_no"]
    values = json.loads(item["vals"] or "{}")
    comment = values.pop("_CheckinComment", "")
    out = {}
    out["ID"] = str(number)
    if list_row["base_type"] == 1:
        out["ContentType"] = "Folder" if item["is_folder"] else "Document"
    else:
        out["ContentType"] = "Item"
    out["ContentTypeId"] = list_content_type_id(list_row, item["is_folder"])
    path = item["path"].lstrip("/")
    out["FileLeafRef"] = "%d;#%s" % (number, item["leaf"])
    out["FileRef"] = "%d;#%s" % (number, path)
    out["FileDirRef"] = "%d;#%s" % (number, item["parent"].lstrip("/"))
    out["FSObjType"] = "%d;#%d" % (number, 1 if item["is_folder"] else 0)
    out["Modified"] = sp_date(item["modified"])
    out["Created"] = sp_date(item["created"])
    out["Last_x0020_Modified"] = "%d;#%s" % (number, sp_date(item["modified"]))
    out["Created_x0020_Date"] = "%d;#%s" % (number, sp_date(item["created"]))
    out["Author"] = _user_value(store, item["author"])
    out["Editor"] = _user_value(store, item["editor"])
    if item["checkout_user"]:
        out["CheckoutUser"] = _user_value(store, item["checkout_user"])
        out["_Level"] = "255"
    else:
        out["_Level"] = "1"
    out["IsCheckedoutToLocal"] = "%d;#0" % number
    if not item["is_folder"]:
        size = len(item["content"] or b"")
        out["File_x0020_Size"] = "%d;#%d" % (number, size)
        out["_UIVersionString"] = version_label(item)
        out["_UIVersion"] = str(item["major"] * 512 + item["minor"])
    out["owshiddenversion"] = str(item["etag_no"])
    out["UniqueId"] = "%d;#{%s}" % (number, item["guid"])
    out["MetaInfo"] = "%d;#" % number
    out["ProgId"] = "%d;#" % number
    out["_ModerationStatus"] = "0"
    out["ServerUrl"] = item["path"]
    out["EncodedAbsUrl"] = base_url + quote(item["path"], safe="/")
    if comment:
        out["_CheckinComment"] = "%d;#%s" % (number, comment)
    for key, value in values.items():
        if value != "":
            out[key] = value
    return {key: value for key, value in out.items() if value != ""}


def _user_value(store, login):
    if not login:
        return ""
    principal = store.principal_by_login(login)
    if principal is None:
        principal = store.ensure_user(login)
    return "%d;#%s" % (principal["id"], principal["display"])
