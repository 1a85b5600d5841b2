"""The SOAP requests of whole roads, byte for byte: every logged request of
an operation in the table must carry exactly the envelope its parameters
make (declaration, the three namespaces, the operation element, one child
per parameter in order, escaped text), on its service path and with its
SOAPAction line; and every envelope the table expects must have been sent."""

import re
import sqlite3
import unittest
from xml.sax.saxutils import escape, quoteattr

from harness import DEMO_DOCS, RoadTest

GENERAL = "http://schemas.microsoft.com/sharepoint/soap/"
RECORDS = "/sites/demo/Records"
DATASHEET = RECORDS + "/Datasheet.pdf"
REPORT = DEMO_DOCS + "/Report.pdf"
CHECKED_IN = "The document has been checked in successfully."
# The item-metadata query asks for these columns first, then one per column
# of the library (the Records library's editable columns, in list order).
IDENTITY_VIEW = ("IsCheckedoutToLocal", "CheckoutUser", "ContentType", "ContentTypeId", "ID")
RECORDS_COLUMNS = ("Document_x0020_Code", "Notes", "Pages", "Share", "Cost", "Issued", "Reviewed", "Stage",
                   "Audience", "Project", "Departments", "Author0", "Approvers", "Source", "PlaceTaxHTField0",
                   "PlacesTaxHTField0")
PEOPLE_VIEW = ("ID", "ContentType", "Title", "Name", "EMail", "Department", "JobTitle")


def envelope(action, *parameters, namespace=GENERAL):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
            'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
            '<soap:Body><%s xmlns="%s">%s</%s></soap:Body></soap:Envelope>'
            % (action, namespace, "".join(parameters), action))


def node(name, inner="", **attributes):
    """An element as the serialiser writes it: attributes in the given
    order, never self-closed."""
    spelled = "".join(" %s=%s" % (key, quoteattr(value)) for key, value in attributes.items())
    return "<%s%s>%s</%s>" % (name, spelled, inner, name)


def text(name, value):
    return node(name, escape(value))


def field_refs(names):
    return "".join(node("FieldRef", Name=name) for name in names)


class SoapBodiesTest(RoadTest):
    def store(self, query, *arguments):
        uri = (self.emulator.state / "emulator.sqlite").as_uri() + "?mode=ro"
        with sqlite3.connect(uri, uri=True, timeout=10) as db:
            return db.execute(query, arguments).fetchone()

    def list_id(self, root_path):
        return "{%s}" % self.store("SELECT guid FROM lists WHERE root_path = ?", root_path)[0]

    def item_no(self, server_path):
        return str(self.store("SELECT item_no FROM items WHERE path = ?", server_path)[0])

    def content_type_id(self, list_id, item_no):
        """The item's content type id as the server answers it to any client."""
        query = node("Query", node("Where", node("Eq", node("FieldRef", Name="ID") +
                                                        node("Value", item_no, Type="Counter"))))
        body = envelope("GetListItems", text("listName", list_id), node("query", query))
        status, _, answer = self.emulator.fetch("POST", "/sites/demo/_vti_bin/Lists.asmx", body=body.encode(),
                                                headers={"Content-Type": "text/xml; charset=utf-8",
                                                         "SOAPAction": '"%sGetListItems"' % GENERAL})
        self.assertEqual(status, 200)
        return re.search(r"ows_ContentTypeId=([\"'])(.*?)\1", answer.decode()).group(2)

    def assertSentExactly(self, logged, table):
        """`logged`: the road's requests; `table`: operation -> (service
        path, [expected envelopes])."""
        requests = [r for r in logged if r.operation in table]
        for operation, (service, bodies) in table.items():
            with self.subTest(operation=operation):
                sent = [r for r in requests if r.operation == operation]
                self.assertTrue(sent, "no %s request" % operation)
                for request in sent:
                    self.assertEqual(request.method, "POST")
                    self.assertEqual(request.path, service)
                    self.assertEqual(request.header("Content-Type"), "text/xml; charset=utf-8")
                    self.assertEqual(request.header("SOAPAction"), '"%s%s"' % (GENERAL, operation))
                    self.assertIn(request.body, bodies)
                self.assertEqual(sorted(set(r.body for r in sent)), sorted(set(bodies)))

    def test_properties_and_check_in_road(self):
        transcript = self.open_doc(DATASHEET, [
            "click 1005", "run Prepare Doc Properties",
            'dblclick 1016 "Document Code(Required)"', "set 1017 DC-1 & <2>", "click 1",
            'dblclick 1016 "Project"', 'select 1044 "Project 142"', "click 1",
            'dblclick 1016 "Responsible"', "set 1032 carol", "click 1053", "click 1069", "click 1",
            'dblclick 1016 "Approvers"', 'select 1068 "Bob Baker"', "click 1069", "click 1",
            "click 1",
            "run Check In", "click 1021", "set 1011 checked & <done>", "click 1", "ok"])
        self.assertBox(transcript, CHECKED_IN, times=1)
        logged = self.emulator.requests()  # before the test's own requests below
        file_url = self.emulator.base.rstrip("/") + DATASHEET
        list_id = self.list_id(RECORDS)
        item_no = self.item_no(DATASHEET)
        projects = self.list_id("/sites/demo/Lists/Projects")
        members_group = "4"  # the Approvers column's group (UserSelectionScope)
        item_query = node("Query", node("Where", node("Eq", node("FieldRef", Name="FileLeafRef") +
                                                             node("Value", "Datasheet.pdf", Type="File"))))
        item_options = node("QueryOptions", text("IncludeMandatoryColumns", "FALSE") + text("Folder", "Records"))
        membership = node("Membership", node("FieldRef", Name="ID"), ID=members_group, Type="SPGroup")
        person = node("Eq", node("FieldRef", Name="ContentType") + node("Value", "Person", Type="Text"))
        batch = node("Batch", node("Method", "".join([
            node("Field", escape("DC-1 & <2>"), Name="Document_x0020_Code"),
            node("Field", "142;#Project 142", Name="Project"),
            node("Field", "3;#Carol Chen", Name="Author0"),
            node("Field", "2;#Bob Baker", Name="Approvers"),
            node("Field", escape(file_url), Name="FileRef"),
            node("Field", item_no, Name="ID"),
            node("Field", self.content_type_id(list_id, item_no), Name="ContentTypeId"),
            node("Field", "Document", Name="ContentType")]), Cmd="Update", ID="1"), OnError="Continue")
        lists = "/sites/demo/_vti_bin/Lists.asmx"
        self.assertSentExactly(logged, {
            "WebUrlFromPageUrl": (RECORDS + "/_vti_bin/Webs.asmx",
                                  [envelope("WebUrlFromPageUrl", text("pageUrl", file_url))]),
            "CheckOutFile": (RECORDS + "/_vti_bin/Lists.asmx",
                             [envelope("CheckOutFile", text("pageUrl", file_url),
                                       text("checkoutToLocal", "false"))]),
            "GetURLSegments": ("/sites/demo/_vti_bin/SiteData.asmx",
                               [envelope("GetURLSegments", text("strURL", file_url))]),
            "GetListCollection": (lists, [envelope("GetListCollection")]),
            "GetList": (lists, [envelope("GetList", text("listName", list_id))]),
            "GetListItems": (lists, [
                envelope("GetListItems", text("listName", list_id), node("query", item_query),
                         node("queryOptions", item_options),
                         node("viewFields", node("ViewFields", field_refs(IDENTITY_VIEW + RECORDS_COLUMNS))),
                         text("viewName", "")),
                envelope("GetListItems", text("listName", projects),
                         node("queryOptions", node("QueryOptions", node("ViewAttributes", Scope="RecursiveAll"))),
                         text("rowLimit", "150"),
                         node("viewFields", node("ViewFields", field_refs(("ID", "Title"))))),
                envelope("GetListItems", text("listName", "UserInfo"),
                         node("query", node("Query", node("OrderBy", node("FieldRef", Name="ID")) +
                                            node("Where", node("And", person + membership)))),
                         node("viewFields", node("ViewFields", field_refs(PEOPLE_VIEW)))),
            ]),
            "SearchPrincipals": ("/sites/demo/_vti_bin/People.asmx",
                                 [envelope("SearchPrincipals", text("maxResults", "101"),
                                           text("principalType", "User"), text("searchText", "carol"))]),
            "UpdateListItems": (lists, [envelope("UpdateListItems", text("listName", list_id),
                                                 node("updates", batch))]),
            "GetVersions": ("/sites/demo/_vti_bin/Versions.asmx",
                            [envelope("GetVersions", text("fileName", "Records/Datasheet.pdf"))]),
            "CheckInFile": (RECORDS + "/_vti_bin/Lists.asmx",
                            [envelope("CheckInFile", text("CheckinType", "1"), text("comment", "checked & <done>"),
                                      text("pageUrl", file_url))]),
        })

    def test_discard_road(self):
        transcript = self.open_doc(REPORT, ["click 1005", "run Discard Check Out", "ok"])
        self.assertEqual(transcript.returncode, 0, transcript)
        # A name with a space goes into the parameters as it reads.
        file_url = self.emulator.base.rstrip("/") + REPORT
        folder = DEMO_DOCS + "/_vti_bin/Lists.asmx"
        self.assertSentExactly(self.emulator.requests(), {
            "WebUrlFromPageUrl": (DEMO_DOCS + "/_vti_bin/Webs.asmx",
                                  [envelope("WebUrlFromPageUrl", text("pageUrl", file_url))]),
            "CheckOutFile": (folder, [envelope("CheckOutFile", text("pageUrl", file_url),
                                               text("checkoutToLocal", "false"))]),
            "UndoCheckOut": (folder, [envelope("UndoCheckOut", text("pageUrl", file_url))]),
        })
        self.assertEqual(self.emulator.item_state(REPORT)[0], None)


if __name__ == "__main__":
    unittest.main()
