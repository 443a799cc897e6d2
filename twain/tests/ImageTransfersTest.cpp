/*
 * Drives whole image transfers through SourceHarness and checks the bytes that come out: native
 * DIB blocks read back from the fake memory, memory strips written into the caller's buffer, and
 * BMP files read back from the test folder. Each test builds a fresh harness and may change the
 * fake scanner's image, band size or lines available before bringing the source to state 4, 6 or
 * 7. It then compares return codes, condition codes and states. Expected sizes follow the fake
 * image: 16 pixels by 10 lines at 8 bits unless SetImage changes it, with line i holding the byte
 * i + 1.
 */
#include "SourceHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Line i of the fake image holds the byte i + 1; bottom-up bitmaps hold the
// image's last line first.
TEST(ImageTransfersTest, NativeImageIsBottomUpWithItsPalette) {
  SourceHarness h;
  h.ToState(6);
  TW_HANDLE image = nullptr;
  ASSERT_EQ(TWRC_XFERDONE, h.NativeXfer(image));
  // The handle is the key of its block in FakeMemory, so Find yields the DIB's bytes without a
  // lock.
  const std::vector<uint8_t>& dib = *h.memory.Find(image);
  // The 40-byte info header, 256 palette entries of 4 bytes each for 8 bits, then 10 lines of 16
  // bytes.
  ASSERT_EQ(40u + 1024 + 16 * 10, dib.size());
  EXPECT_EQ(7, dib[40 + 7 * 4]);  // gray entry 7
  for (int row = 0; row < 10; ++row) EXPECT_EQ(10 - row, dib[40 + 1024 + row * 16]) << row;
  // A finished native transfer leaves the source in state 7 until MSG_ENDXFER.
  EXPECT_EQ(7, h.State());
}

TEST(ImageTransfersTest, AnEarlyStopLeavesTheRestWhite) {
  SourceHarness h;
  // 8 pixels at 1 bit pad to a 4-byte line, and the palette has two entries, so the pixel data
  // starts at 40 + 8.
  h.ui.SetImage(8, 6, 1);
  h.ui.linesAvailable = 4;
  h.ui.blockLines = 3;
  h.ToState(6);
  TW_HANDLE image = nullptr;
  ASSERT_EQ(TWRC_XFERDONE, h.NativeXfer(image));
  const std::vector<uint8_t>& dib = *h.memory.Find(image);
  const size_t pixels = 40 + 8;
  EXPECT_EQ(255, dib[40 + 4]);  // white entry
  EXPECT_EQ(0xFF, dib[pixels]);
  EXPECT_EQ(0xFF, dib[pixels + 4]);
  EXPECT_EQ(4, dib[pixels + 2 * 4]);
  EXPECT_EQ(1, dib[pixels + 5 * 4]);
}

// An image that ends early from a scanner that no longer answers was cut off
// (unplugged during the scan): every transfer fails as an operation error
// and shows the session's error once. From a scanner still there it is
// finished, and no error is shown.
TEST(ImageTransfersTest, AnImageCutShortByALostScannerFails) {
  // Each mechanism is tried once with the scanner still ready and once with it gone.
  for (const TW_UINT16 mech : {TWSX_NATIVE, TWSX_MEMORY, TWSX_FILE}) {
    for (const int ready : {1, 0}) {
      SourceHarness h;
      // The image stops after 4 of its 10 lines, delivered two at a time.
      h.ui.linesAvailable = 4;
      h.ui.blockLines = 2;
      h.ui.ready = ready;
      h.ToState(4);
      h.UseMech(mech);
      ASSERT_EQ(TWRC_SUCCESS, h.Enable(true));
      // The dialog's Scan takes the source from state 5 to 6, and returns 1 when it starts.
      ASSERT_EQ(1, h.source.PrepareXfer());
      const std::string what = std::to_string(mech) + (ready ? ", scanner there" : ", scanner lost");
      // With the scanner lost, exactly one error, with id 0, is expected; with it there, none.
      const std::vector<int16_t> shown = ready ? std::vector<int16_t>{} : std::vector<int16_t>{0};
      if (ready) {
        EXPECT_EQ(TWRC_XFERDONE, h.Transfer(mech)) << what;
      } else {
        EXPECT_EQ(TWRC_FAILURE, h.Transfer(mech)) << what;
        EXPECT_EQ(TWCC_OPERATIONERROR, h.Condition()) << what;
      }
      EXPECT_EQ(shown, h.ui.errors) << what;
    }
  }
}

TEST(ImageTransfersTest, FailuresAndCancelsKeepOneImagePending) {
  // Each row sets how the scan goes wrong (set-up refused, a stop before the first line, or a
  // memory limit), then the return code, condition and state expected after the native transfer.
  struct Case {
    int initSucceeds;
    int stopAfter;
    size_t failAbove;
    TW_UINT16 rc;
    TW_UINT16 cc;
    int state;
  } cases[] = {{0, -1, size_t(-1), TWRC_FAILURE, TWCC_OPERATIONERROR, 6},
               {1, 0, size_t(-1), TWRC_CANCEL, TWCC_SUCCESS, 7},
               {1, -1, 1000, TWRC_FAILURE, TWCC_LOWMEMORY, 6}};
  // The third row's 1000-byte limit is below the DIB of 40 + 1024 + 160 = 1224 bytes, so that
  // allocation fails with TWCC_LOWMEMORY.
  for (const Case& c : cases) {
    SourceHarness h;
    h.ui.initSucceeds = c.initSucceeds;
    h.ui.stopAfter = c.stopAfter;
    // The dialog reports three areas, so the session holds more than the image that fails.
    h.ui.dialogAreas = 3;
    h.ToState(6);
    // The limit is set only after the source reaches state 6, so it bears on the transfer's
    // allocations.
    h.memory.failAbove = c.failAbove;
    TW_HANDLE image = nullptr;
    EXPECT_EQ(c.rc, h.NativeXfer(image));
    // No handle comes back on a failure or a cancel.
    EXPECT_EQ(nullptr, image);
    if (c.rc == TWRC_FAILURE) {
      EXPECT_EQ(c.cc, h.Condition());
    }
    EXPECT_EQ(1, h.source.Session().PendingCount);
    // A cancel still moves to state 7, while both failures stay in 6.
    EXPECT_EQ(c.state, h.State());
    TW_UINT16 count = 9;
    // Ending the transfer from either state returns the source to 5.
    h.EndXfer(count);
    EXPECT_EQ(5, h.State());
  }
}

TEST(ImageTransfersTest, MemoryStripsCarryTheirOffsets) {
  SourceHarness h;
  // Bands of 4 lines over the 10-line image: 4, 4 and 2.
  h.ui.blockLines = 4;
  h.ToState(4);
  h.SetOne(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY);
  h.Enable(true);
  h.source.PrepareXfer();
  // Room for three 16-byte lines plus 5 spare bytes, so each call fills at most 3 rows.
  std::vector<uint8_t> buffer(3 * 16 + 5);
  TW_IMAGEMEMXFER xfer{};
  xfer.Memory = {TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
  std::vector<int> rows, offsets;
  TW_UINT16 rc = TWRC_SUCCESS;
  // Each call returns one strip; the loop ends on the first code other than TWRC_SUCCESS, and that
  // call carries the last strip too.
  while (rc == TWRC_SUCCESS) {
    rc = h.Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer);
    rows.push_back(int(xfer.Rows));
    offsets.push_back(int(xfer.YOffset));
    // Only whole lines are written.
    EXPECT_EQ(xfer.Rows * 16, TW_UINT32(xfer.BytesWritten));
    if (xfer.Rows) {
      EXPECT_EQ(offsets.back() + 1, buffer[0]);  // top-down
    }
  }
  EXPECT_EQ(TWRC_XFERDONE, rc);
  // A band of 4 splits into 3 and the 1 left over, never joined to the next band; the last band of
  // 2 fits whole.
  EXPECT_EQ((std::vector<int>{3, 1, 3, 1, 2}), rows);
  // Each offset is the sum of the rows before it.
  EXPECT_EQ((std::vector<int>{0, 3, 4, 7, 8}), offsets);

  TW_HANDLE handle = h.memory.Alloc(16);
  // The stated length of 15 cannot hold one 16-byte line, although the block itself has 16 bytes.
  xfer.Memory = {TWMF_HANDLE, 15, handle};
  EXPECT_EQ(TWRC_FAILURE, h.Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer));
  EXPECT_EQ(TWCC_BADVALUE, h.Condition());  // shorter than one line
}

TEST(ImageTransfersTest, PageManagerGetsACancelForAShortImage) {
  // Only the name written as " pagemanager ", spaces included, changes the outcome here.
  for (const char* name : {"Other", " pagemanager "}) {
    SourceHarness h;
    PutTwainText(h.app.ProductName, sizeof h.app.ProductName, name);
    // Half of the 10 lines arrive; the 160-byte buffer could take all of them.
    h.ui.linesAvailable = 5;
    h.ToState(4);
    h.SetOne(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY);
    h.Enable(true);
    h.source.PrepareXfer();
    std::vector<uint8_t> buffer(16 * 10);
    TW_IMAGEMEMXFER xfer{};
    xfer.Memory = {TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
    // The first strip holds the 5 delivered lines.
    EXPECT_EQ(TWRC_SUCCESS, h.Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer));
    // The next call ends the short image: TWRC_CANCEL for the page manager name, TWRC_XFERDONE for
    // any other.
    EXPECT_EQ(name[0] == ' ' ? TWRC_CANCEL : TWRC_XFERDONE, h.Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer)) << name;
  }
}

TEST(ImageTransfersTest, FileTransferWritesABottomUpBmp) {
  SourceHarness h;
  // 2 pixels at 24 bits take 6 bytes, padded to 8, over 5 lines.
  h.ui.SetImage(2, 5, 24);
  h.ui.blockLines = 2;
  h.ui.linesAvailable = 4;
  h.ToState(4);
  h.SetOne(ICAP_XFERMECH, TWTY_UINT16, TWSX_FILE);
  const std::string path = ::testing::TempDir() + "twain_file_transfer.bmp";
  TW_SETUPFILEXFER setup{};
  PutTwainText(setup.FileName, sizeof setup.FileName, path);
  setup.Format = TWFF_BMP;
  // The file set-up is made in state 4, before the enable.
  ASSERT_EQ(TWRC_SUCCESS, h.Control(DAT_SETUPFILEXFER, MSG_SET, &setup));
  h.Enable(true);
  h.source.PrepareXfer();
  ASSERT_EQ(TWRC_XFERDONE, h.Image(DAT_IMAGEFILEXFER, MSG_GET, nullptr));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  // A 14-byte file header plus the 40-byte info header, then 5 lines of 8 bytes, with no palette
  // at 24 bits.
  ASSERT_EQ(54u + 8 * 5, file.size());
  EXPECT_EQ('B', file[0]);
  // The pixel data offset (bfOffBits) is 54.
  EXPECT_EQ(54, file[10]);
  const int rows[] = {0xFF, 4, 3, 2, 1};  // the missing last line first
  for (int row = 0; row < 5; ++row) EXPECT_EQ(rows[row], file[54 + row * 8]) << row;
  // The file is removed so that the next run starts without it.
  std::remove(path.c_str());
}

TEST(ImageTransfersTest, FileNamesMustEndInTheirField) {
  SourceHarness h;
  h.ToState(4);
  TW_SETUPFILEXFER setup{};
  // Every byte of FileName is 'a', so no terminator lies inside the field.
  std::memset(setup.FileName, 'a', sizeof setup.FileName);
  setup.Format = TWFF_BMP;
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_SETUPFILEXFER, MSG_SET, &setup));
  EXPECT_EQ(TWCC_BADVALUE, h.Condition());
  // The refused name leaves the default in place.
  EXPECT_EQ(std::string("C:\\TWAIN.BMP"), h.source.Session().FileName);
}

TEST(ImageTransfersTest, MemorySetupSizes) {
  // Each row gives the application name, the image width at 8 bits, and the expected minimum and
  // maximum buffer sizes.
  struct Case {
    const char* app;
    int32_t width;
    TW_UINT32 min;
    TW_UINT32 max;
  } cases[] = {{"Imaging", 1000, 1048576, 2097152},
               {"Other", 3000, 3256, 65536},
               {"Other", 70000, 70256, 70256},
               {"Other", 65400, 65656, 65656}};
  // For other names the minimum is one line plus 256 bytes (3000 + 256 = 3256), and the maximum is
  // 65536 or the minimum where that is larger (65400 + 256 = 65656); for the name Imaging at width
  // 1000 they are 1 MB and 2 MB.
  for (const Case& c : cases) {
    SourceHarness h;
    PutTwainText(h.app.ProductName, sizeof h.app.ProductName, c.app);
    h.ui.SetImage(c.width, 10, 8);
    h.ToState(6);
    TW_SETUPMEMXFER setup{};
    ASSERT_EQ(TWRC_SUCCESS, h.Control(DAT_SETUPMEMXFER, MSG_GET, &setup));
    EXPECT_EQ(c.min, setup.MinBufSize) << c.width;
    EXPECT_EQ(c.max, setup.MaxBufSize) << c.width;
    // Preferred equals the maximum in every row.
    EXPECT_EQ(c.max, setup.Preferred) << c.width;
  }
}

TEST(ImageTransfersTest, ImageInfoFollowsThePixelType) {
  struct Case {
    int16_t mode;
    int samples;
    int bits;
  } cases[] = {{kScanLineArt, 1, 1}, {kScanGray, 1, 8}, {kScanColour, 3, 24}};
  // Each scanner scan mode maps to its samples per pixel and bits per pixel.
  for (const Case& c : cases) {
    SourceHarness h;
    h.ui.defaults.Param.ScanMode = c.mode;
    h.ToState(6);
    TW_IMAGEINFO info{};
    ASSERT_EQ(TWRC_SUCCESS, h.Image(DAT_IMAGEINFO, MSG_GET, &info));
    EXPECT_EQ(c.samples, int{info.SamplesPerPixel});
    EXPECT_EQ(c.bits, int{info.BitsPerPixel});
    // Resolution and length come from the harness's defaults: 300 dpi and 10 lines.
    EXPECT_EQ(300, int{info.XResolution.Whole});
    EXPECT_EQ(10, int{info.ImageLength});
  }
}

// The dialog's area replaces the request in scan-mode coding; the image of
// every area (the first and the next after MSG_ENDXFER) is described by that
// area's pixel type.
TEST(ImageTransfersTest, ImageInfoFollowsTheDialogsArea) {
  struct Case {
    int16_t areaMode;
    TW_INT16 pixelType;
    int bits;
  } cases[] = {{kScanColour, TWPT_RGB, 24}, {kScanGray, TWPT_GRAY, 8}, {kScanLineArt, TWPT_BW, 1},
               {kScanHalftone, TWPT_BW, 1}};
  for (const Case& c : cases) {
    SourceHarness h;
    // The session's request is gray; in ScanInit the area's mode replaces it while the dialog is
    // shown.
    h.ui.defaults.Param.ScanMode = kScanGray;
    h.ui.areaScanMode = c.areaMode;
    // Two areas, so MSG_ENDXFER from state 7 sets up the second one and reports a count of 1.
    h.ui.dialogAreas = 2;
    h.ToState(7);
    TW_UINT16 count = 0;
    ASSERT_EQ(TWRC_SUCCESS, h.EndXfer(count));
    ASSERT_EQ(1, count);
    // The earlier area's pixel type went back as its scan mode.
    EXPECT_EQ(c.areaMode == kScanHalftone ? kScanLineArt : c.areaMode, h.ui.scanModeAtInit);
    TW_IMAGEINFO info{};
    ASSERT_EQ(TWRC_SUCCESS, h.Image(DAT_IMAGEINFO, MSG_GET, &info));
    // Halftone areas are reported as TWPT_BW, the same as line art.
    EXPECT_EQ(c.pixelType, info.PixelType) << c.areaMode;
    EXPECT_EQ(c.bits, int{info.BitsPerPixel}) << c.areaMode;
  }
}

// Once the scan is set up the application cannot reset the capabilities
// behind the image information.
TEST(ImageTransfersTest, ImageInfoKeepsDescribingTheScanSetUp) {
  SourceHarness h;
  h.ui.SetImage(16, 10, 24);
  h.ToState(4);
  ASSERT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB));
  // Without the dialog the enable sets up the scan at once, reaching state 6.
  ASSERT_EQ(TWRC_SUCCESS, h.Enable(false));
  for (const TW_UINT16 cap : {ICAP_PIXELTYPE, ICAP_XRESOLUTION}) {
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, nullptr};
    // MSG_RESET is refused once the scan is set up.
    EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_CAPABILITY, MSG_RESET, &capability)) << cap;
    EXPECT_EQ(TWCC_SEQERROR, h.Condition()) << cap;
    // If a container came back on failure, it is freed so that no block is left behind.
    if (capability.hContainer) h.memory.Free(capability.hContainer);
  }
  TW_IMAGEINFO info{};
  ASSERT_EQ(TWRC_SUCCESS, h.Image(DAT_IMAGEINFO, MSG_GET, &info));
  EXPECT_EQ(TWPT_RGB, info.PixelType);
  EXPECT_EQ(24, int{info.BitsPerPixel});
}

}  // namespace
