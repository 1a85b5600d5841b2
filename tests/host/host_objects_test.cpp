// Bitmaps from plug-in streams and pointer arrays.
#include "platform/host/host_objects.h"

#include <vector>

#include "tests/host/host_test_support.h"

namespace {

using platform::host::StreamCallbacks;

struct Bytes {
  std::vector<unsigned char> data;
  int released = 0;
};

// Copies the whole requested range and returns 1, or returns 0 with the destination untouched when
// the range runs past the end. On the 20-byte truncated case, 8 bytes at offset 16 would end at
// 24, so nothing is copied.
int ReadBytes(void* client, void* destination, std::size_t offset, std::size_t count) {
  auto* bytes = static_cast<Bytes*>(client);
  if (offset + count > bytes->data.size()) return 0;
  std::copy_n(bytes->data.begin() + static_cast<std::ptrdiff_t>(offset), count,
              static_cast<unsigned char*>(destination));
  return 1;
}
std::size_t LengthOf(void* client) { return static_cast<Bytes*>(client)->data.size(); }
void ReleaseBytes(void* client) { ++static_cast<Bytes*>(client)->released; }

// The signature and header chunk of a PNG of the given size.
std::vector<unsigned char> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t value : {width, height}) {
    // PNG stores numbers with the highest byte first, so 32 goes in as 0, 0, 0, 32.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(value >> shift));
  }
  // Five bytes complete the 13 that the chunk length announces (4 for width, 4 for height, 5
  // here); the last four fill the place of the chunk's CRC.
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}

using HostObjectsTest = host_test::HostStateTest;

TEST_F(HostObjectsTest, BitmapTakesItsSizeFromThePngStream) {
  struct Case {
    std::vector<unsigned char> bytes;
    bool decoded;
    std::int32_t width, height;
  };
  std::vector<unsigned char> truncated = PngHeader(24, 24);
  // The 8-byte signature, 8 bytes of chunk length and type, and the 4-byte width make 20, so the
  // cut falls just before the height.
  truncated.resize(20);
  const std::vector<Case> cases = {
      {PngHeader(32, 16), true, 32, 16},
      {PngHeader(0, 16), false, 0, 0},
      {std::vector<unsigned char>{'G', 'I', 'F', '8', '9', 'a'}, false, 0, 0},
      {truncated, false, 0, 0},
  };
  for (const Case& c : cases) {
    Bytes bytes{c.bytes, 0};
    const StreamCallbacks callbacks{20, &bytes, &ReadBytes, &LengthOf, &ReleaseBytes};
    void* stream = Host<void*(StreamCallbacks)>(14, 0)(callbacks);
    ASSERT_NE(stream, nullptr);
    void* bitmap = Host<void*(void*)>(2, 42)(stream);
    // The stream goes before the bitmap is looked at: its release must come exactly once whether
    // or not decoding worked, and the bitmap must still have its size and bytes afterwards.
    Host<void(void*)>(14, 1)(stream);
    EXPECT_EQ(bytes.released, 1);
    ASSERT_EQ(bitmap != nullptr, c.decoded);
    if (bitmap == nullptr) continue;
    const auto* decoded = state().bitmaps.Find(bitmap);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    EXPECT_EQ(decoded->bytes, c.bytes);
    Host<void(void*)>(2, 2)(bitmap);
    EXPECT_EQ(state().bitmaps.Find(bitmap), nullptr);
  }
}

TEST_F(HostObjectsTest, StreamRecordOfAnotherSizeIsRefused) {
  Bytes bytes{PngHeader(1, 1), 0};
  // The first field is 24 here and 20 in the accepted case; the callbacks are the same, so that
  // number decides the refusal.
  const StreamCallbacks callbacks{24, &bytes, &ReadBytes, &LengthOf, &ReleaseBytes};
  EXPECT_EQ(Host<void*(StreamCallbacks)>(14, 0)(callbacks), nullptr);
}

TEST_F(HostObjectsTest, ArrayKeepsPointersInOrder) {
  void* array = Host<void*()>(4, 0)();
  int a = 0, b = 0;
  // Adding returns the new pointer's index, 0 and then 1. Reading at index 2, which equals the
  // count, gives null.
  EXPECT_EQ(Host<std::int32_t(void*, void*)>(4, 9)(array, &a), 0);
  EXPECT_EQ(Host<std::int32_t(void*, void*)>(4, 9)(array, &b), 1);
  EXPECT_EQ(Host<std::int32_t(void*)>(4, 2)(array), 2);
  EXPECT_EQ(Host<void*(void*, std::int32_t)>(4, 6)(array, 1), &b);
  EXPECT_EQ(Host<void*(void*, std::int32_t)>(4, 6)(array, 2), nullptr);
  Host<void(void*)>(4, 1)(array);
  EXPECT_EQ(Host<std::int32_t(void*)>(4, 2)(array), 0);
}

}  // namespace
