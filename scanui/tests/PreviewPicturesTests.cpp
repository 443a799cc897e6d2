/*
 * Checks the preview cache file store and the conversion of a preview picture into a CUiDib. The
 * store round-trips bytes that FormatPreviewCache produced, and each write replaces the whole
 * file. A file longer than the largest cache is refused and leaves the output empty. MakeUiDib
 * copies the pixel rows unchanged and refuses an empty picture.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "PreviewCacheFile.h"
#include "PreviewPictures.h"
#include "UiTestKit.h"

namespace {

PreviewImage Picture(int width, int height) {
  PreviewImage image;
  // A 24-bit picture whose image size is its padded row bytes times its height.
  image.header = {kBmpInfoHeaderSize, width, height, 1, 24, 0, RowBytes24(width) * height, 0, 0, 0, 0};
  image.pixels.resize(size_t(RowBytes24(width)) * height);
  // i × 7 cut to a byte gives neighbouring bytes different values, so a shifted or reordered copy
  // fails the compare.
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7);
  return image;
}

TEST(PreviewCacheFileStoreTest, WritesAndReadsTheFile) {
  const std::string path = TempPath("zq-prevcache-test.bmp");
  PreviewCacheFileStore store(path);
  const std::vector<uint8_t> bytes = FormatPreviewCache(Picture(7, 5));
  ASSERT_TRUE(store.Write(bytes));
  std::vector<uint8_t> back;
  ASSERT_TRUE(store.Read(back));
  EXPECT_EQ(back, bytes);
  // A shorter write must leave only its own 2 bytes, not the tail of the earlier file.
  ASSERT_TRUE(store.Write({1, 2}));
  ASSERT_TRUE(store.Read(back));
  EXPECT_EQ(back.size(), 2u) << "the file is truncated by a write";
  DeleteFileA(path.c_str());
  // Once the file is gone Read fails.
  EXPECT_FALSE(store.Read(back));
}

TEST(PreviewCacheFileStoreTest, RefusesAFileLongerThanAnyCache) {
  const std::string path = TempPath("zq-prevcache-long.bmp");
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  // Moving the end one byte past kPreviewCacheMaxBytes makes the file too long without writing any
  // content.
  size.QuadPart = LONGLONG(kPreviewCacheMaxBytes + 1);
  SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(PreviewCacheFileStore(path).Read(bytes));
  EXPECT_TRUE(bytes.empty());
  DeleteFileA(path.c_str());
}

TEST(MakeUiDibTest, CopiesThePictureTopRowFirst) {
  const PreviewImage image = Picture(5, 3);
  const std::unique_ptr<CUiDib> dib = MakeUiDib(image);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->GetSize().cx, 5);
  EXPECT_EQ(dib->GetSize().cy, 3);
  EXPECT_EQ(dib->GetLineBytes(), RowBytes24(5));
  EXPECT_EQ(std::memcmp(dib->Bits(), image.pixels.data(), image.pixels.size()), 0);
  // A width of 0 gives no picture, so MakeUiDib returns null.
  PreviewImage empty = Picture(0, 3);
  EXPECT_FALSE(MakeUiDib(empty));
}

}  // namespace
