// A SOAP call as a value: an operation of soap_operations.def and its
// parameters in, the header lines and envelope bytes out. Nothing here
// keeps state; the engine posts what was built (PostSoapRequest).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plugin/net/soap_operations.h"

namespace tarnwick {

// An element as a plain value (a CAML query, an update batch): its name,
// its attributes in order, its children, and its text when hasText.
struct XmlTree {
  const char* name;
  std::vector<std::pair<const char*, std::u16string>> attributes;
  std::vector<XmlTree> children;
  std::u16string text;
  bool hasText = false;
};

// One parameter element of a call: it holds `text`, or the tree `element`
// when there is one.
struct SoapParameter {
  const char* name;
  std::u16string text;
  std::optional<XmlTree> element = std::nullopt;
};

// What one call sends: the Content-Type and SOAPAction lines (without a
// final line break) and the entity.
struct SoapRequest {
  std::u16string headers;
  std::string envelope;
};

// "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"<namespace><action>\"".
std::u16string SoapHeaderLines(SoapOperation operation);

// The XML declaration, then soap:Envelope (with the xsi, xsd and soap
// namespaces) holding soap:Body, holding the operation element in its
// namespace with one child per parameter, in order; text escaped as XML
// needs. Built and written by the host's XML service, every tree released
// before it returns. Nothing when the operation is not in the list or the
// host could not build or write all of it: a call missing a part would ask
// the server something else.
std::optional<std::string> BuildSoapEnvelope(SoapOperation operation,
                                             std::span<const SoapParameter> parameters);

// The headers and the envelope of the call; nothing when the envelope
// could not be built.
std::optional<SoapRequest> BuildSoapRequest(SoapOperation operation,
                                            std::span<const SoapParameter> parameters);

}  // namespace tarnwick
