"""Evaluation of CAML queries (Where, OrderBy) over rows of ows_ values."""

from . import xmltree

# Columns whose rowset value has the lookup form "id;#value" although the
# query compares with the value.
LOOKUP_FORM = {"FileLeafRef", "FileRef", "FileDirRef", "FSObjType",
               "Last_x0020_Modified", "Created_x0020_Date", "UniqueId",
               "File_x0020_Size", "MetaInfo", "ProgId", "_CheckinComment"}
LOOKUP_TYPES = {"Lookup", "LookupMulti", "User", "UserMulti"}
NUMBER_TYPES = {"Integer", "Counter", "Number", "Currency"}


class QueryError(ValueError):
    """A query SharePoint would refuse."""


class RowContext:
    """What a condition needs besides the row: column types and group
    membership."""

    def __init__(self, field_types, is_member):
        self.field_types = field_types
        self.is_member = is_member


def _field_ref(node):
    ref = xmltree.child(node, "FieldRef")
    if ref is None:
        raise QueryError("FieldRef missing in " + xmltree.local_name(node.tag))
    return ref


def _values(node):
    value = xmltree.child(node, "Value")
    values = xmltree.child(node, "Values")
    if values is not None:
        return [(v.get("Type", "Text"), xmltree.inner_text(v))
                for v in xmltree.children(values, "Value")]
    if value is None:
        return []
    return [(value.get("Type", "Text"), xmltree.inner_text(value))]


def _row_texts(row, name, ref, ctx, value_type):
    """The texts of a row's column that a comparison looks at."""
    raw = row.get(name, "")
    if raw == "":
        return []
    kind = ctx.field_types.get(name, "")
    if name in LOOKUP_FORM:
        return [raw.split(";#", 1)[-1]]
    if kind == "MultiChoice":
        return [t for t in raw.split(";#") if t]
    if kind in LOOKUP_TYPES:
        tokens = raw.split(";#")
        if ref.get("LookupId", "").upper() == "TRUE" or \
                value_type in ("Integer", "Counter"):
            return tokens[0::2]
        return tokens[1::2]
    return [raw]


def _compare(op, left, right, numeric):
    if numeric:
        try:
            left, right = float(left), float(right)
        except ValueError:
            numeric = False
    if not numeric:
        left, right = left.lower(), right.lower()
    if op == "Eq":
        return left == right
    if op == "Neq":
        return left != right
    if op == "Gt":
        return left > right
    if op == "Geq":
        return left >= right
    if op == "Lt":
        return left < right
    if op == "Leq":
        return left <= right
    if op == "BeginsWith":
        return str(left).startswith(str(right))
    if op == "Contains":
        return str(right) in str(left)
    raise QueryError("unknown operator " + op)


def matches(node, row, ctx):
    """Whether the row satisfies the condition element."""
    op = xmltree.local_name(node.tag)
    if op in ("And", "Or"):
        parts = [c for c in node if isinstance(c.tag, str)]
        if len(parts) < 2:
            raise QueryError(op + " needs two conditions")
        results = (matches(part, row, ctx) for part in parts)
        return all(results) if op == "And" else any(results)
    if op == "Membership":
        name = _field_ref(node).get("Name", "")
        if node.get("Type", "") != "SPGroup":
            raise QueryError("unsupported membership type")
        group = node.get("ID", "")
        if not group.strip().isdigit():
            raise QueryError("membership needs a group ID")
        texts = _row_texts(row, name, _field_ref(node), ctx, "Integer")
        return any(t.strip().isdigit() and ctx.is_member(int(group),
                                                          int(t))
                   for t in texts)
    ref = _field_ref(node)
    name = ref.get("Name", "")
    if op in ("IsNull", "IsNotNull"):
        empty = row.get(name, "") == ""
        return empty if op == "IsNull" else not empty
    values = _values(node)
    if not values:
        raise QueryError(op + " needs a Value")
    if op == "In":
        return any(matches_single("Eq", row, name, ref, ctx, v)
                   for v in values)
    return matches_single(op, row, name, ref, ctx, values[0])


def matches_single(op, row, name, ref, ctx, value):
    value_type, text = value
    numeric = value_type in NUMBER_TYPES or \
        (value_type == "Lookup" and ref.get("LookupId", "").upper() ==
         "TRUE")
    texts = _row_texts(row, name, ref, ctx, value_type)
    if op == "Neq":
        return not any(_compare("Eq", t, text, numeric) for t in texts)
    return any(_compare(op, t, text, numeric) for t in texts)


def sort_order(order_by, ctx):
    """A sort key for OrderBy (stable multi-column sort) or None."""
    refs = xmltree.children(order_by, "FieldRef") if order_by is not None \
        else []
    if not refs:
        return None
    order = [(r.get("Name", ""), r.get("Ascending", "TRUE").upper()
              != "FALSE") for r in refs]
    return order


def sort_rows(rows, order, ctx):
    for name, ascending in reversed(order):
        rows.sort(key=lambda row: _sort_key(row, name, ctx),
                  reverse=not ascending)
    return rows


def _sort_key(row, name, ctx):
    raw = row.get(name, "")
    if name in LOOKUP_FORM:
        raw = raw.split(";#", 1)[-1]
    try:
        return (0, float(raw), "")
    except ValueError:
        return (1, 0.0, raw.lower())
