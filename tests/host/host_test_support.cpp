/*
 * Gives host tests a disposable folder, a small PDF to write and read back through qpdf, and a
 * fixture around the process's current host state. The fixture clears models and registrations,
 * fills its own function tables and puts them in use, so that lookups in a test and the host's own
 * calls meet the same tables. Teardown undoes this in time for the fixture's members to be
 * destroyed.
 */
#include "tests/host/host_test_support.h"

#include <cstdlib>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/host/plugin_host.h"

namespace host_test {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnex-test-XXXXXX").string();
  // Replaces the X characters in place, so it needs the string's own writable buffer; the result
  // points into that buffer and is copied into path_.
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

void WriteSamplePdf(const std::filesystem::path& path, const std::string& title) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle page =
      pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
  pdf.getTrailer().replaceKey("/Info", info);
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}

std::string ReadPdfTitle(const std::filesystem::path& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
  if (!info.isDictionary() || !info.getKey("/Title").isString()) return {};
  return info.getKey("/Title").getUTF8Value();
}

void HostStateTest::SetUp() {
  platform::host::HostState& host = state();
  platform::host::ResetHostModels(host);
  host.docEventRecords.clear();
  host.appEventRecords.clear();
  host.messageFilterRecords.clear();
  host.usesRibbon = true;
  host.menuChooser = nullptr;
  host.notice = nullptr;
  platform::host::RegisterAllHostFunctions(tables_);
  platform::host::UseHostFunctionTables(&tables_);
}

void HostStateTest::TearDown() {
  platform::host::HostState& host = state();
  platform::host::ResetHostModels(host);
  host.docEventRecords.clear();
  host.settings.reset();
  host.menuChooser = nullptr;
  host.notice = nullptr;
  // The tables are a member of the fixture and die with it, so the host must let go of them here.
  platform::host::UseHostFunctionTables(nullptr);
}

}  // namespace host_test
