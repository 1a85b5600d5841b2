"""The demo farm: clearly demo data, with its own demo accounts."""

import uuid

from . import accounts as accounts_module
from .docstate import OFF, MAJOR, MINOR
from .pdf import make_pdf

DEMO_DOMAIN = "TARNWICK"
# Demo accounts; their passwords are demo data written to accounts.json.
DEMO_ACCOUNTS = [
    ("TARNWICK\\alice", "alice-demo-password", "Alice Archer",
     "alice@TARNWICK.TEST"),
    ("TARNWICK\\bob", "bob-demo-password", "Bob Baker", "bob@TARNWICK.TEST"),
    ("TARNWICK\\carol", "carol-demo-password", "Carol Chen",
     "carol@TARNWICK.TEST"),
]
DEMO_STORE_ID = "8ed8c9ea-7052-4c1d-a4d7-b9c10bffea6f"
# More items than one GetListItems page holds by default (100).
PROJECT_COUNT = 150
# The large library and lookup list: past SharePoint's list view threshold.
LARGE_LIBRARY_DOCS = 20000
LARGE_LOOKUP_ITEMS = 12000


def write_demo_accounts(state_dir):
    accounts = accounts_module.Accounts(DEMO_DOMAIN, "TARNWICK\\alice")
    for login, password, display, principal in DEMO_ACCOUNTS:
        accounts.add(accounts_module.Account(login, password, display,
                                             principal))
    accounts_module.save(state_dir, accounts)
    return accounts


def seed_demo(store, state_dir, large=None):
    """Create the demo site collection once; a seeded store is left as
    it is. `large` (documents, lookup items) adds the large library."""
    if not store.is_empty():
        return False
    with store.transaction():
        _seed(store)
        if large is not None:
            _seed_large(store, *large)
    if not accounts_module.load(state_dir).all():
        write_demo_accounts(state_dir)
    return True


def _seed(store):
    people = _people(store)
    root = store.add_web("", "Tarnwick Home")
    demo = store.add_web("/sites/demo", "Demo")
    departments = store.add_list(demo, "Departments", "Lists/Departments",
                                 base_type=0, template=100)
    for name in ("Finance", "Legal", "Sales"):
        store.add_item(departments, "%s/%d_.000" % (
            departments["root_path"], departments["next_item"]), False,
            "TARNWICK\\alice", values={"Title": name})
        departments = store.list_by_guid(departments["guid"])
    regions, terms = _terms(store)

    home_docs = store.add_list(root, "Documents", "Shared Documents",
                               versioning=OFF)
    _file(store, home_docs, "Welcome.pdf", "Welcome", people["alice"])

    documents = store.add_list(demo, "Documents", "Shared Documents",
                               versioning=MINOR)
    _columns(store, documents, departments, people, regions)
    values = {
        "Title": "Quarterly report", "Summary": "Figures for the quarter.",
        "Topic": "Finance", "Progress": "0.5", "Pages": "12",
        "Budget": "1250.5", "Review_x0020_Date": "2014-05-06T00:00:00Z",
        "Published": "2014-05-06T10:11:12Z", "Approved": "1",
        "Status": "Review", "Audience": ";#Internal;#Partners;#",
        "Department": "1;#Finance",
        "Related_x0020_Departments": "1;#Finance;#3;#Sales",
        "Owner": "%d;#Alice Archer" % people["alice"]["id"],
        "Reviewers": "%d;#Bob Baker;#%d;#Demo Members"
                     % (people["bob"]["id"], people["members"]["id"]),
        "Reference_x0020_Link": "http://www.example.com/, Example",
    }
    _set_taxonomy(values, "Region", "RegionTaxHTField0",
                  [terms["Europe"]], single=True)
    _set_taxonomy(values, "Keywords", "KeywordsTaxHTField0",
                  [terms["France"], terms["Canada"]], single=False)
    _file(store, documents, "Report.pdf", "Quarterly report",
          people["alice"], values)
    _file(store, documents, "R\u00e9sum\u00e9.pdf", "Resume",
          people["bob"], {"Topic": "People"})
    _file(store, documents, "Quarterly Plan.pdf", "Quarterly Plan",
          people["alice"], {"Topic": "Planning"})
    archive = documents["root_path"] + "/Archive"
    store.add_item(documents, archive, True, "TARNWICK\\alice")
    _file(store, documents, "Archive/Old Notes.pdf", "Old Notes",
          people["carol"], {"Topic": "History"})

    contracts = store.add_list(demo, "Contracts", "Contracts",
                               versioning=MAJOR, require_checkout=1)
    store.add_field(contracts, "Contract_x0020_Number", "Contract Number",
                    "Text", required=True, attrs={"MaxLength": "32"})
    store.add_field(contracts, "Signed", "Signed", "Boolean",
                    default="0")
    _file(store, contracts, "Contract A.pdf", "Contract A",
          people["alice"], {"Signed": "0"})
    _file(store, contracts, "Contract B.pdf", "Contract B",
          people["bob"], {"Contract_x0020_Number": "C-0002",
                          "Signed": "1"})

    drafts = store.add_list(demo, "Drafts", "Drafts", versioning=OFF)
    _file(store, drafts, "Draft.pdf", "Draft", people["carol"])

    projects = store.add_list(demo, "Projects", "Lists/Projects",
                              base_type=0, template=100)
    for number in range(1, PROJECT_COUNT + 1):
        store.add_item(projects, "%s/%d_.000" % (
            projects["root_path"], projects["next_item"]), False,
            "TARNWICK\\alice", values={"Title": "Project %03d" % number})
        projects = store.list_by_guid(projects["guid"])
    records = store.add_list(demo, "Records", "Records", versioning=MINOR)
    _record_columns(store, records, departments, projects, people, regions)
    _file(store, records, "Datasheet.pdf", "Datasheet",
          people["alice"], {"Pages": "40", "Issued": "1965-03-02T08:05:00Z",
                            "Stage": "Draft"})
    # Values an editor shows rounded or reformatted, and a fill-in value.
    ledger = {
        "Document_x0020_Code": " DC-0007 ", "Notes": "line one\r\nline two",
        "Pages": "12.5", "Share": "0.125", "Cost": "2.345",
        "Issued": "1965-03-02T08:05:00Z", "Reviewed": "1", "Stage": "Review",
        "Audience": ";#Internal;#Board;#", "Project": "2;#Project 002",
        "Departments": "1;#Finance;#3;#Sales",
        "Author0": "%d;#Bob Baker" % people["bob"]["id"],
        "Approvers": "%d;#Alice Archer;#%d;#Bob Baker"
                     % (people["alice"]["id"], people["bob"]["id"]),
        "Source": "http://www.example.com/, Example",
    }
    _set_taxonomy(ledger, "Place", "PlaceTaxHTField0", [terms["France"]],
                  single=True)
    _set_taxonomy(ledger, "Places", "PlacesTaxHTField0",
                  [terms["Paris"], terms["Canada"]], single=False)
    _file(store, records, "Ledger.pdf", "Ledger", people["carol"], ledger)
    _seed_regions(store, demo, regions, terms, people)


def _seed_regions(store, demo, regions, terms, people):
    """Library *Regions Library*: a Text column "Region 1" beside a term
    column "Region 10" (its note "Region 10_0" starts with the Text
    column's name) and a multi-value term column shown as paths."""
    library = store.add_list(demo, "Regions Library", "Regions Library",
                             versioning=MINOR)
    store.add_field(library, "Region_x0020_1", "Region 1", "Text",
                    attrs={"MaxLength": "255"})
    _taxonomy_column(store, library, "Region_x0020_10",
                     "Region_x0020_10TaxHTField0", "TaxonomyFieldType",
                     regions, required=False)
    _taxonomy_column(store, library, "Route", "RouteTaxHTField0",
                     "TaxonomyFieldTypeMulti", regions, required=False)
    _restyle_field(store, library, "Region_x0020_10", "Region 10")
    _restyle_field(store, library, "Region_x0020_10TaxHTField0",
                   "Region 10_0")
    _restyle_field(store, library, "Route", "Route", path_rendered=True)
    values = {"Region_x0020_1": "North coast"}
    _set_taxonomy(values, "Region_x0020_10", "Region_x0020_10TaxHTField0",
                  [terms["Germany"]], single=True)
    # Path mode: the stored labels are the terms' paths.
    france = dict(terms["France"], label="Europe:France")
    _set_taxonomy(values, "Route", "RouteTaxHTField0", [france],
                  single=False)
    _file(store, library, "Atlas.pdf", "Atlas", people["alice"], values)


def _restyle_field(store, library, name, display, path_rendered=False):
    """A column's display name, and for a term column whether its values
    are rendered as paths (the server then shows the Path field of the
    term, not its label)."""
    import json
    row = store.one("SELECT attrs FROM fields WHERE list_id=? AND name=?",
                    (library["id"], name))
    attrs = json.loads(row["attrs"] or "{}")
    if path_rendered:
        attrs["ShowField"] = attrs["ShowField"].replace("Term", "Path", 1)
        attrs["_customization"] = [
            (key, "true" if key == "IsPathRendered" else value)
            for key, value in attrs["_customization"]]
    store.run("UPDATE fields SET display=?, attrs=? WHERE list_id=? AND "
              "name=?", (display, json.dumps(attrs), library["id"], name))


def _seed_large(store, documents, lookups):
    """Library *Archive* with `documents` PDFs (the first is Report 00001.pdf)
    and a column Customer that looks up the list *Customers* of `lookups`
    items."""
    demo = store.web_by_path("/sites/demo")
    customers = store.add_list(demo, "Customers", "Lists/Customers",
                               base_type=0, template=100)
    _bulk_items(store, customers, ["%s/%d_.000" % (customers["root_path"], n)
                                   for n in range(1, lookups + 1)],
                lambda n: {"Title": "Customer %05d" % n}, None)
    archive = store.add_list(demo, "Archive", "Archive", versioning=MINOR)
    store.add_field(archive, "Customer", "Customer", "Lookup",
                    attrs={"List": "{%s}" % customers["guid"],
                           "ShowField": "Title"})
    content = make_pdf("Archive", ["Demo document of the Tarnwick emulator."])
    _bulk_items(store, archive, ["%s/Report %05d.pdf" % (archive["root_path"], n)
                                 for n in range(1, documents + 1)],
                lambda n: {"Title": "Report %05d" % n,
                           "Customer": "%d;#Customer %05d" % (n, n)}
                if n <= lookups else {"Title": "Report %05d" % n}, content)


def _bulk_items(store, list_row, paths, values_of, content):
    """Many items at once, numbered from 1, as add_item would make them."""
    import json
    from .store import leaf_of, new_guid, now_iso, parent_of
    stamp = now_iso()
    rows = []
    for number, path in enumerate(paths, start=1):
        rows.append((list_row["id"], number, path, parent_of(path),
                     leaf_of(path), 0, new_guid(), stamp, stamp,
                     "TARNWICK\\alice", "TARNWICK\\alice", content, 1, 0, 1,
                     json.dumps(values_of(number))))
    store.db.executemany(
        "INSERT INTO items(list_id, item_no, path, parent, leaf, is_folder, "
        "guid, created, modified, author, editor, content, major, minor, "
        "checked_in_once, vals) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)
    store.run("UPDATE lists SET next_item=? WHERE id=?",
              (len(paths) + 1, list_row["id"]))


def _people(store):
    found = {}
    for login, _, display, _ in DEMO_ACCOUNTS:
        short = login.split("\\")[1]
        found[short] = store.add_principal(
            login, display, "User", email="%s@tarnwick.test" % short,
            department="Finance" if short == "alice" else "Legal",
            title="Analyst")
    found["members"] = store.add_principal("Demo Members", "Demo Members",
                                           "SharePointGroup")
    found["owners"] = store.add_principal("Demo Owners", "Demo Owners",
                                          "SharePointGroup")
    found["staff"] = store.add_principal("TARNWICK\\staff", "All Staff",
                                         "SecurityGroup")
    for short in ("alice", "bob"):
        store.add_member(found["members"]["id"], found[short]["id"])
    store.add_member(found["members"]["id"], found["staff"]["id"])
    store.add_member(found["owners"]["id"], found["alice"]["id"])
    return found


def _terms(store):
    regions = store.add_termset(DEMO_STORE_ID, "Regions")
    terms = {}
    for name, parent in (("Europe", None), ("Americas", None),
                         ("Asia", None), ("France", "Europe"),
                         ("Germany", "Europe"), ("Paris", "France"),
                         ("Canada", "Americas"), ("Brazil", "Americas")):
        guid = store.add_term(regions, terms[parent]["guid"] if parent
                              else None, name)
        terms[name] = store.term(guid)
    return regions, terms


def _set_taxonomy(values, field, note, terms, single):
    labels = ";".join("%s|%s" % (t["label"], t["guid"]) for t in terms)
    values[note] = labels
    values[field] = ";#".join("%d;#%s|%s" % (t["wss_id"], t["label"],
                                             t["guid"]) for t in terms)


def _columns(store, library, departments, people, termset):
    add = store.add_field
    add(library, "Summary", "Summary", "Note",
        attrs={"NumLines": "6", "RichText": "FALSE",
               "UnlimitedLengthInDocumentLibrary": "FALSE"})
    add(library, "Topic", "Topic", "Text", required=True,
        attrs={"MaxLength": "255"})
    add(library, "Progress", "Progress", "Number",
        attrs={"Percentage": "TRUE", "Min": "0", "Max": "1",
               "Decimals": "0"})
    add(library, "Pages", "Pages", "Number", attrs={"Min": "1",
                                                    "Max": "10000",
                                                    "Decimals": "0"})
    add(library, "Budget", "Budget", "Currency",
        attrs={"LCID": "1033", "Decimals": "2", "Min": "0"})
    add(library, "Review_x0020_Date", "Review Date", "DateTime",
        attrs={"Format": "DateOnly"})
    add(library, "Published", "Published", "DateTime",
        attrs={"Format": "DateTime"})
    add(library, "Approved", "Approved", "Boolean", default="0")
    add(library, "Status", "Status", "Choice",
        attrs={"Format": "Dropdown", "FillInChoice": "FALSE"},
        choices=["Draft", "Review", "Final"], default="Draft")
    add(library, "Audience", "Audience", "MultiChoice",
        attrs={"FillInChoice": "FALSE"},
        choices=["Internal", "Partners", "Public"])
    add(library, "Department", "Department", "Lookup",
        attrs={"List": "{%s}" % departments["guid"], "ShowField": "Title"})
    add(library, "Related_x0020_Departments", "Related Departments",
        "LookupMulti", attrs={"List": "{%s}" % departments["guid"],
                              "ShowField": "Title", "Mult": "TRUE"})
    add(library, "Owner", "Owner", "User",
        attrs={"List": "UserInfo", "ShowField": "ImnName",
               "UserSelectionMode": "PeopleOnly",
               "UserSelectionScope": "0"})
    add(library, "Reviewers", "Reviewers", "UserMulti",
        attrs={"List": "UserInfo", "ShowField": "ImnName",
               "UserSelectionMode": "PeopleAndGroups",
               "UserSelectionScope": str(people["members"]["id"]),
               "Mult": "TRUE"})
    add(library, "Reference_x0020_Link", "Reference Link", "URL",
        attrs={"Format": "Hyperlink"})
    _taxonomy_column(store, library, "Region", "RegionTaxHTField0",
                     "TaxonomyFieldType", termset, required=False)
    _taxonomy_column(store, library, "Keywords", "KeywordsTaxHTField0",
                     "TaxonomyFieldTypeMulti", termset, required=False)


def _record_columns(store, library, departments, projects, people, termset):
    """Every column kind a property editor handles, one of them required
    (Document Code), for the properties road of the Records library."""
    add = store.add_field
    add(library, "Document_x0020_Code", "Document Code", "Text",
        required=True, attrs={"MaxLength": "20"})
    add(library, "Notes", "Notes", "Note",
        attrs={"NumLines": "6", "RichText": "FALSE"})
    add(library, "Pages", "Pages", "Number",
        attrs={"Min": "1", "Max": "10000", "Decimals": "0"})
    add(library, "Share", "Share", "Number",
        attrs={"Percentage": "TRUE", "Min": "0", "Max": "1"})
    add(library, "Cost", "Cost", "Currency",
        attrs={"LCID": "2057", "Decimals": "2", "Min": "0"})
    add(library, "Issued", "Issued", "DateTime",
        attrs={"Format": "DateTime"})
    add(library, "Reviewed", "Reviewed", "Boolean", default="0")
    add(library, "Stage", "Stage", "Choice",
        attrs={"Format": "Dropdown", "FillInChoice": "FALSE"},
        choices=["Draft", "Review", "Final"], default="Draft")
    add(library, "Audience", "Audience", "MultiChoice",
        attrs={"FillInChoice": "FALSE"},
        choices=["Internal", "Partners", "Public"])
    add(library, "Project", "Project", "Lookup",
        attrs={"List": "{%s}" % projects["guid"], "ShowField": "Title"})
    add(library, "Departments", "Departments", "LookupMulti",
        attrs={"List": "{%s}" % departments["guid"], "ShowField": "Title",
               "Mult": "TRUE"})
    add(library, "Author0", "Responsible", "User",
        attrs={"List": "UserInfo", "ShowField": "ImnName",
               "UserSelectionMode": "PeopleOnly",
               "UserSelectionScope": "0"})
    add(library, "Approvers", "Approvers", "UserMulti",
        attrs={"List": "UserInfo", "ShowField": "ImnName",
               "UserSelectionMode": "PeopleOnly",
               "UserSelectionScope": str(people["members"]["id"]),
               "Mult": "TRUE"})
    add(library, "Source", "Source", "URL", attrs={"Format": "Hyperlink"})
    _taxonomy_column(store, library, "Place", "PlaceTaxHTField0",
                     "TaxonomyFieldType", termset, required=False)
    _taxonomy_column(store, library, "Places", "PlacesTaxHTField0",
                     "TaxonomyFieldTypeMulti", termset, required=False)


def _taxonomy_column(store, library, name, note, kind, termset, required):
    """A managed-metadata column and, after it, its hidden note column
    (display name with the _0 suffix) that holds label|id texts."""
    note_guid = str(uuid.uuid4())
    attrs = {"ShowField": "Term1033", "WebId": "", "List": "",
             "_customization": [
                 ("SspId", DEMO_STORE_ID), ("GroupId", ""),
                 ("TermSetId", termset), ("AnchorId",
                                          "00000000-0000-0000-0000-"
                                          "000000000000"),
                 ("UserCreated", "false"), ("Open", "false"),
                 ("TextField", "{%s}" % note_guid),
                 ("IsPathRendered", "false"), ("IsKeyword", "false"),
                 ("TargetTemplate", ""),
                 ("CreateValuesInEditForm", "false")]}
    if kind == "TaxonomyFieldTypeMulti":
        attrs["Mult"] = "TRUE"
    store.add_field(library, name, name, kind, required=required,
                    attrs=attrs, companion=note)
    store.add_field(library, note, name + "_0", "Note", hidden=True,
                    attrs={"ShowInViewForms": "FALSE"})
    store.run("UPDATE fields SET guid=? WHERE list_id=? AND name=?",
              (note_guid, library["id"], note))


def _file(store, library, relative, title, author, values=None):
    path = library["root_path"] + "/" + relative
    content = make_pdf(title, ["Demo document of the Tarnwick emulator.",
                               "File: " + relative.encode(
                                   "ascii", "replace").decode()])
    # Demo files start published, at 1.0.
    return store.add_item(library, path, False, author["login"], content,
                          values=dict(values or {}, Title=title))


