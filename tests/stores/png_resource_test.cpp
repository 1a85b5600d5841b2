/*
 * Checks that LoadPngResource passes a PNG resource through a host stream and returns the decoded
 * bitmap, or null when the resource, the stream or the host function is absent. The fake bitmap
 * keeps the bytes its stream gave, so they can be compared with the resource itself.
 */
#include "plugin/shell/png_resource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/system/module_resources.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

using PngResourceTest = StoresTest;

TEST_F(PngResourceTest, DecodesTheModulesBytesAndReleasesTheStream) {
  const auto resource = platform::system::FindModuleResource(
      res::ModuleInstance(), platform::system::ResourceType::kPng, res::kPngRecentGroupEditor);
  ASSERT_TRUE(resource);

  host::BitmapHandle bitmap = LoadPngResource(res::kPngRecentGroupEditor);
  ASSERT_NE(bitmap, nullptr);
  const auto* decoded = reinterpret_cast<const stores_test::FakeBitmap*>(bitmap);
  ASSERT_EQ(decoded->bytes.size(), resource->size);
  EXPECT_EQ(std::memcmp(decoded->bytes.data(), resource->data, resource->size), 0);
  EXPECT_EQ(fake().streamsCreated, 1);
  EXPECT_EQ(fake().streamsReleased, 1);
  // The field starts at -1, so 0 also shows that a result was recorded.
  EXPECT_EQ(fake().outOfRangeReadResult, 0);
  host::HostBitmap::Release(bitmap);
}

TEST_F(PngResourceTest, MissingResourceOrRefusingHostGivesNoBitmap) {
  EXPECT_EQ(LoadPngResource(4242), nullptr);
  EXPECT_EQ(fake().streamsCreated, 0);

  fake().refuseStreams = true;
  EXPECT_EQ(LoadPngResource(res::kPngRecentGroupReader), nullptr);

  // An empty table slot must give null too, not a call through it.
  tables_.Set(14, 0, nullptr);
  EXPECT_EQ(LoadPngResource(res::kPngRecentGroupReader), nullptr);
}

}  // namespace
}  // namespace tarnwick
