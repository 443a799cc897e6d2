/*
 * Checks that scan settings decoded from two comma-separated lists encode back unchanged, that
 * missing entries take the short list's values for their place, and that each number is kept at
 * its field's width.
 */
#include "ScanAreaLists.h"

#include <gtest/gtest.h>

TEST(ScanAreaLists, DefaultListsDecodeAndEncodeToThemselves) {
  const ScanRequest r = scan_area_lists::Decode(scan_area_lists::kDefaultScanParam, scan_area_lists::kDefaultScanPost);
  EXPECT_EQ(r.Param.Resolution, 300);
  EXPECT_FLOAT_EQ(r.Param.Right, 8.29f);
  EXPECT_FLOAT_EQ(r.Param.Bottom, 11.70f);
  EXPECT_EQ(scan_area_lists::EncodeScanParam(r), scan_area_lists::kDefaultScanParam);
  EXPECT_EQ(scan_area_lists::EncodeScanPost(r), scan_area_lists::kDefaultScanPost);
}

TEST(ScanAreaLists, EmptyListsTakeTheShortListValues) {
  const ScanRequest r = scan_area_lists::Decode("", "");
  EXPECT_EQ(scan_area_lists::EncodeScanParam(r), "1,1,1,0,0,300,0,0,0,0,0,2,128,0,0,0,850,1100");
  EXPECT_EQ(scan_area_lists::EncodeScanPost(r), scan_area_lists::kDefaultScanPost);
  // Empty tokens inside a list take the value of their place too.
  const ScanRequest gaps = scan_area_lists::Decode("0,,0,,,150", "");
  // The second, fourth and fifth tokens are empty and come back as 1, 0 and 0.
  EXPECT_EQ(scan_area_lists::EncodeScanParam(gaps), "0,1,0,0,0,150,0,0,0,0,0,2,128,0,0,0,850,1100");
}

// 65538 returns as 2 in ScanMode (65538 - 65536), 511 as 255 in Threshold, and -1 keeps its sign
// in Resolution. Window fields are in hundredths of an inch, so -100 gives -1.0 and 99999 gives
// 999.99.
TEST(ScanAreaLists, NumbersKeepTheirFieldsWidth) {
  const ScanRequest r = scan_area_lists::Decode("1,1,1,0,65538,-1,0,0,0,0,0,2,511,0,-100,0,99999,1100", "");
  EXPECT_EQ(r.Param.ScanMode, 2);
  EXPECT_EQ(r.Param.Resolution, -1);
  EXPECT_EQ(r.Param.Threshold, 255);
  EXPECT_FLOAT_EQ(r.Param.Left, -1.0f);
  EXPECT_FLOAT_EQ(r.Param.Right, 999.99f);
}
