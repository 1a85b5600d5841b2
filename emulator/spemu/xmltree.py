"""A small element tree that writes names exactly as given.

SharePoint answers use fixed prefixes (soap:, rs:, z:) declared where
SharePoint declares them; ElementTree would rename them, so answers are
built with this tree and serialised here, with all escaping done in one
place."""

from xml.etree import ElementTree


def _escape_text(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def _escape_attr(text):
    return (_escape_text(text).replace('"', "&quot;")
            .replace("\r", "&#13;").replace("\n", "&#10;")
            .replace("\t", "&#9;"))


class Element:
    """One element: a literal (possibly prefixed) name, attributes in
    insertion order, text and children."""

    def __init__(self, name, attrs=None, text=None):
        self.name = name
        self.attrs = []
        self.text = text
        self.children = []
        for key, value in (attrs or {}).items():
            self.set(key, value)

    def set(self, key, value):
        if value is None:
            return self
        for index, (existing, _) in enumerate(self.attrs):
            if existing == key:
                self.attrs[index] = (key, str(value))
                return self
        self.attrs.append((key, str(value)))
        return self

    def add(self, name_or_element, attrs=None, text=None):
        """Append a child (an Element, or a new one built from the
        arguments) and return it."""
        if isinstance(name_or_element, Element):
            child = name_or_element
        else:
            child = Element(name_or_element, attrs, text)
        self.children.append(child)
        return child

    def serialize(self):
        parts = []
        self._write(parts)
        return "".join(parts)

    def _write(self, parts):
        parts.append("<" + self.name)
        for key, value in self.attrs:
            parts.append(' %s="%s"' % (key, _escape_attr(value)))
        if self.text is None and not self.children:
            parts.append(" />")
            return
        parts.append(">")
        if self.text is not None:
            parts.append(_escape_text(str(self.text)))
        for child in self.children:
            child._write(parts)
        parts.append("</%s>" % self.name)


def document_bytes(root, declaration=True):
    text = root.serialize()
    if declaration:
        text = '<?xml version="1.0" encoding="utf-8"?>' + text
    return text.encode("utf-8")


def local_name(tag):
    return tag.rsplit("}", 1)[-1] if "}" in tag else tag.split(":")[-1]


def parse(data):
    """Parse request XML; raises ValueError on malformed input."""
    try:
        return ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        raise ValueError(str(error)) from error


def child(element, name):
    """First child with the local name, or None."""
    if element is None:
        return None
    for item in element:
        if local_name(item.tag) == name:
            return item
    return None


def children(element, name=None):
    if element is None:
        return []
    return [item for item in element
            if name is None or local_name(item.tag) == name]


def inner_text(element):
    if element is None:
        return ""
    return "".join(element.itertext())
