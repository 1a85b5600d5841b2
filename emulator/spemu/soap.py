"""SOAP 1.1 envelopes: reading a request, writing answers and faults."""

from . import xmltree
from .xmltree import Element

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
SP_NS = "http://schemas.microsoft.com/sharepoint/soap/"
TAXONOMY_NS = "http://schemas.microsoft.com/sharepoint/taxonomy/soap/"
FAULT_STRING = ("Exception of type "
                "'Microsoft.SharePoint.SoapServer.SoapServerException' "
                "was thrown.")


class SoapFault(Exception):
    """A failure SharePoint reports as soap:Server fault with HTTP 500."""

    def __init__(self, errorstring, errorcode=None, faultstring=None):
        super().__init__(errorstring)
        self.errorstring = errorstring
        self.errorcode = errorcode
        self.faultstring = faultstring or FAULT_STRING


class SoapRequest:
    """The operation element of a request and its parameters by local
    name."""

    def __init__(self, operation, element):
        self.operation = operation
        self.element = element

    def text(self, name, default=""):
        found = xmltree.child(self.element, name)
        if found is None:
            return default
        return xmltree.inner_text(found)

    def has(self, name):
        return xmltree.child(self.element, name) is not None

    def node(self, name):
        """The parameter element itself (for CAML parameters)."""
        return xmltree.child(self.element, name)


def parse_request(body):
    """Return the SoapRequest in body; ValueError when it is no envelope."""
    root = xmltree.parse(body)
    if xmltree.local_name(root.tag) != "Envelope":
        raise ValueError("not a SOAP envelope")
    soap_body = xmltree.child(root, "Body")
    if soap_body is None or len(soap_body) == 0:
        raise ValueError("empty SOAP body")
    operation = soap_body[0]
    return SoapRequest(xmltree.local_name(operation.tag), operation)


def _envelope():
    envelope = Element("soap:Envelope", {
        "xmlns:soap": SOAP_ENV,
        "xmlns:xsi": "http://www.w3.org/2001/XMLSchema-instance",
        "xmlns:xsd": "http://www.w3.org/2001/XMLSchema"})
    return envelope, envelope.add("soap:Body")


def response(operation, namespace=SP_NS):
    """Build <operation>Response; returns (envelope, response element)."""
    envelope, body = _envelope()
    answer = body.add(operation + "Response", {"xmlns": namespace})
    return envelope, answer


def fault_bytes(fault):
    envelope, body = _envelope()
    element = body.add("soap:Fault")
    element.add("faultcode", text="soap:Server")
    element.add("faultstring", text=fault.faultstring)
    detail = element.add("detail")
    detail.add("errorstring", {"xmlns": SP_NS}, fault.errorstring)
    if fault.errorcode:
        detail.add("errorcode", {"xmlns": SP_NS}, fault.errorcode)
    return xmltree.document_bytes(envelope)
