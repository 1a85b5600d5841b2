// varnex's command line as a desktop or a person gives it: documents named
// alone, and where the module is looked for.
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

bool Parse(std::initializer_list<const char*> args, varnex::HostOptions& options, std::string& error) {
  std::vector<const char*> argv{"varnex"};
  argv.insert(argv.end(), args);
  return varnex::ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(HostOptionsTest, DocumentsNamedAlone) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* address;  // "" for none
    std::vector<std::string> files;
  } cases[] = {
      {{"https://h/sites/x/Shared%20Documents/a.pdf"}, "https://h/sites/x/Shared%20Documents/a.pdf", {}},
      {{"HTTP://h:8080/a.pdf"}, "HTTP://h:8080/a.pdf", {}},
      {{"/home/u/My Report.pdf"}, "", {"/home/u/My Report.pdf"}},
      {{"a.pdf", "b.pdf"}, "", {"a.pdf", "b.pdf"}},
      // A colon without "//" is part of a name, not a scheme.
      {{"report:2024.pdf"}, "", {"report:2024.pdf"}},
      // File managers hand over file: addresses, escaped.
      {{"file:///home/u/My%20Report.pdf"}, "", {"/home/u/My Report.pdf"}},
      {{"FILE://localhost/tmp/a.pdf"}, "", {"/tmp/a.pdf"}},
      {{"file:/tmp/a.pdf"}, "", {"/tmp/a.pdf"}},
      {{"file:///tmp/%E2%82%AC%25.pdf"}, "", {"/tmp/\xE2\x82\xAC%.pdf"}},
      {{"file:///tmp/a.pdf#page=2"}, "", {"/tmp/a.pdf"}},
      // Options and documents mix in any order.
      {{"--classic", "https://h/a.pdf", "--edition", "editor", "/tmp/b.pdf"},
       "https://h/a.pdf",
       {"/tmp/b.pdf"}},
      {{"--ViewSPDoc", "https://h/a.pdf", "/tmp/b.pdf"}, "https://h/a.pdf", {"/tmp/b.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.args.begin());
    varnex::HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(options.viewSPDoc.value_or(""), c.address);
    EXPECT_EQ(options.files, c.files);
  }
}

TEST(HostOptionsTest, RefusesWhatCannotBeOpened) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* error;
  } cases[] = {
      {{"https://h/a.pdf", "https://h/b.pdf"}, "one SharePoint address at a time: https://h/b.pdf"},
      {{"--ViewSPDoc", "https://h/a.pdf", "https://h/b.pdf"},
       "one SharePoint address at a time: https://h/b.pdf"},
      {{"https://h/a.pdf", "--ViewSPDoc", "https://h/b.pdf"},
       "one SharePoint address at a time: https://h/b.pdf"},
      {{"ftp://h/a.pdf"}, "cannot open ftp addresses: ftp://h/a.pdf"},
      {{"file://server/share/a.pdf"}, "not a file of this machine: file://server/share/a.pdf"},
      {{"file://localhostx/a.pdf"}, "not a file of this machine: file://localhostx/a.pdf"},
      // A NUL would open another file than the one named.
      {{"file:///tmp/a%00b.pdf"}, "not a file of this machine: file:///tmp/a%00b.pdf"},
      {{"file:///tmp/a%2"}, "not a file of this machine: file:///tmp/a%2"},
      {{"file:///tmp/a%zz.pdf"}, "not a file of this machine: file:///tmp/a%zz.pdf"},
      {{"file:a.pdf"}, "not a file of this machine: file:a.pdf"},
      {{"file://localhost"}, "not a file of this machine: file://localhost"},
      {{"-x.pdf"}, "unknown option -x.pdf"},
      {{"--no-input", "--script", "s.txt"}, "--no-input and --script exclude each other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    varnex::HostOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(HostOptionsTest, NoInputIsAnOption) {
  varnex::HostOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--no-input", "https://h/a.pdf"}, options, error)) << error;
  EXPECT_TRUE(options.noInput);
  EXPECT_EQ(options.viewSPDoc.value_or(""), "https://h/a.pdf");
}

// A tree of bin/ and the folders the module may be in, made afresh per case.
class PluginsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("plugins-dir-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bin");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void PutModule(const std::string& folder) {
    std::filesystem::create_directories(root_ / folder);
    std::ofstream(root_ / folder / "Tarnwick.vpi") << "module";
  }

  std::filesystem::path root_;
};

TEST_F(PluginsDirTest, FindsTheModuleWhereEachLayoutPutsIt) {
  struct Case {
    std::vector<std::string> modules;  // folders under the tree's root holding one
    const char* expected;
  } cases[] = {
      {{"bin"}, "bin"},
      {{"lib/varnex/plugins"}, "lib/varnex/plugins"},  // installed
      {{"plugins"}, "plugins"},                        // the build tree
      {{"lib/varnex/plugins", "plugins"}, "lib/varnex/plugins"},
      {{"bin", "lib/varnex/plugins"}, "bin"},
      // Nowhere: where an installed program expects it, for the error.
      {{}, "lib/varnex/plugins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bin");
    for (const std::string& folder : c.modules) PutModule(folder);
    EXPECT_EQ(varnex::PluginsDirFor(root_ / "bin" / "varnex"), (root_ / c.expected).string());
  }
}

TEST_F(PluginsDirTest, AFolderNamedLikeTheModuleIsNotIt) {
  std::filesystem::create_directories(root_ / "lib/varnex/plugins/Tarnwick.vpi");
  PutModule("plugins");
  EXPECT_EQ(varnex::PluginsDirFor(root_ / "bin" / "varnex"), (root_ / "plugins").string());
}

}  // namespace
