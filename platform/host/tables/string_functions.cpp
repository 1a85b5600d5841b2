// Categories 17 (HostByteString) and 18 (HostWideString).
#include <cstring>

#include "platform/host/function_tables.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// Lets plug-ins create, fill, read and destroy host strings through plain functions, in an 8-bit
// and a 16-bit kind. A string from a Create function lives on the heap until it is passed to the
// Destroy function of the same kind. Data and length are read separately and lengths count code
// units, so a text may contain NULs. Reading the data or length of a null string gives an empty
// text or 0, and assigning to one does nothing.
HostByteString* ByteCreate() { return new HostByteString; }
void ByteDestroy(HostByteString* text) { delete text; }
// The pointer leads into the string's own buffer, so it is good only until the string is changed
// or destroyed.
const char* ByteData(HostByteString* text) { return text ? text->value.c_str() : ""; }
std::size_t ByteLength(HostByteString* text) { return text ? text->value.size() : 0; }
void ByteAssign(HostByteString* text, const char* data, std::size_t length) {
  // Both conditions belong together: with null data the length must become 0 too, or a length of 5
  // would read past the end of the empty literal.
  if (text != nullptr) text->value.assign(data ? data : "", data ? length : 0);
}
// A null string equals nothing, not even "". The literal ends at its first NUL, so a value with a
// NUL inside never matches.
int ByteEquals(HostByteString* text, const char* literal) {
  return text != nullptr && literal != nullptr && text->value == literal;
}

// UTF-8 bytes to UTF-16; ill-formed sequences become U+FFFD.
void ByteToWide(HostByteString* bytes, HostWideString* out) {
  // With null `bytes` the output keeps its old text.
  if (bytes != nullptr) AssignOut(out, Utf16(bytes->value));
}
HostWideString* WideCreate() { return new HostWideString; }
void WideDestroy(HostWideString* text) { delete text; }
const char16_t* WideData(HostWideString* text) { return text ? text->value.c_str() : u""; }
// Counts 16-bit units, not characters: U+1F600 is a surrogate pair and counts as 2.
std::size_t WideLength(HostWideString* text) { return text ? text->value.size() : 0; }
// The length is in char16_t units too, so u"abc" takes 3, not 6.
void WideAssign(HostWideString* text, const char16_t* data, std::size_t length) {
  if (text != nullptr) text->value.assign(data ? data : u"", data ? length : 0);
}

}  // namespace

void RegisterStringFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostByteString::Create>(ByteCreate);
  tables.AddCannotFail<operations::HostByteString::Destroy>(ByteDestroy);
  tables.Add<operations::HostByteString::GetData>(ByteData);
  tables.Add<operations::HostByteString::GetLength>(ByteLength);
  tables.Add<operations::HostByteString::Assign>(ByteAssign);
  tables.Add<operations::HostByteString::Equals>(ByteEquals);
  tables.Add<operations::HostByteString::ToWide>(ByteToWide);

  tables.Add<operations::HostWideString::Create>(WideCreate);
  tables.AddCannotFail<operations::HostWideString::Destroy>(WideDestroy);
  tables.Add<operations::HostWideString::GetData>(WideData);
  tables.Add<operations::HostWideString::GetLength>(WideLength);
  tables.Add<operations::HostWideString::Assign>(WideAssign);
}

}  // namespace platform::host
