// Categories 17 (HostByteString) and 18 (HostWideString).
#include <cstring>

#include "platform/host/function_tables.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

HostByteString* ByteCreate() { return new HostByteString; }
void ByteDestroy(HostByteString* text) { delete text; }
const char* ByteData(const HostByteString* text) { return text ? text->value.c_str() : ""; }
std::size_t ByteLength(const HostByteString* text) { return text ? text->value.size() : 0; }
void ByteAssign(HostByteString* text, const char* data, std::size_t length) {
  if (text != nullptr) text->value.assign(data ? data : "", data ? length : 0);
}
int ByteEquals(const HostByteString* text, const char* literal) {
  return text != nullptr && literal != nullptr && text->value == literal;
}

// UTF-8 bytes to UTF-16; ill-formed sequences become U+FFFD.
void ByteToWide(const HostByteString* bytes, HostWideString* out) {
  if (bytes != nullptr) AssignOut(out, Utf16(bytes->value));
}
HostWideString* WideCreate() { return new HostWideString; }
void WideDestroy(HostWideString* text) { delete text; }
const char16_t* WideData(const HostWideString* text) { return text ? text->value.c_str() : u""; }
std::size_t WideLength(const HostWideString* text) { return text ? text->value.size() : 0; }
void WideAssign(HostWideString* text, const char16_t* data, std::size_t length) {
  if (text != nullptr) text->value.assign(data ? data : u"", data ? length : 0);
}

}  // namespace

void RegisterStringFunctions(HostFunctionTables& tables) {
  tables.Add(17, 0, ByteCreate);
  tables.AddCannotFail(17, 1, ByteDestroy);
  tables.Add(17, 2, ByteData);
  tables.Add(17, 3, ByteLength);
  tables.Add(17, 4, ByteAssign);
  tables.Add(17, 13, ByteEquals);
  tables.Add(17, 46, ByteToWide);

  tables.Add(18, 0, WideCreate);
  tables.AddCannotFail(18, 1, WideDestroy);
  tables.Add(18, 2, WideData);
  tables.Add(18, 3, WideLength);
  tables.Add(18, 4, WideAssign);
}

}  // namespace platform::host
