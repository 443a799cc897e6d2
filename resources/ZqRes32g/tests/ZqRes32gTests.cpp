// ZqRes32g.dll loaded as the scan user interface loads it, by file name, with
// its exports bound by name.
#include "ResourceTestKit.h"
#include "ZqRes32g.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

class ZqRes32g : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One load serves the whole suite and stays until TearDownTestSuite, so picture pointers taken
    // in one test stay comparable in later ones.
    library_ = new LoadedLibrary(ProgramFolder() / "ZqRes32g.dll");
    ASSERT_NE(library_->Module(), nullptr);
    getRect_ = library_->Get<RES_GetWindowRectFn>("RES_GetWindowRect");
    getRgn_ = library_->Get<RES_GetWindowRgnFn>("RES_GetWindowRgn");
    getBmp_ = library_->Get<RES_GetBmpResFn>("RES_GetBmpRes");
    getCount_ = library_->Get<RES_GetCtrlStateCountFn>("RES_GetCtrlStateCount");
    freeBmp_ = library_->Get<RES_FreeBmpResFn>("RES_FreeBmpRes");
    freeAll_ = library_->Get<RES_FreeAllBmpResFn>("RES_FreeAllBmpRes");
    ASSERT_TRUE(getRect_ && getRgn_ && getBmp_ && getCount_ && freeBmp_ && freeAll_);
  }
  static void TearDownTestSuite() { delete library_; }

  static RECT Rect(UINT id) {
    // Prefilled with -1 so a call that writes nothing shows up as -1 fields rather than passing as
    // zeros.
    RECT r{-1, -1, -1, -1};
    getRect_(id, &r);
    return r;
  }

  static LoadedLibrary* library_;
  static RES_GetWindowRectFn getRect_;
  static RES_GetWindowRgnFn getRgn_;
  static RES_GetBmpResFn getBmp_;
  static RES_GetCtrlStateCountFn getCount_;
  static RES_FreeBmpResFn freeBmp_;
  static RES_FreeAllBmpResFn freeAll_;
};

LoadedLibrary* ZqRes32g::library_;
RES_GetWindowRectFn ZqRes32g::getRect_;
RES_GetWindowRgnFn ZqRes32g::getRgn_;
RES_GetBmpResFn ZqRes32g::getBmp_;
RES_GetCtrlStateCountFn ZqRes32g::getCount_;
RES_FreeBmpResFn ZqRes32g::freeBmp_;
RES_FreeAllBmpResFn ZqRes32g::freeAll_;

std::vector<UINT> TableIds() {
  std::vector<UINT> ids;
  // The ranges are inclusive; {2000, 2004} adds five ids, and the 18 ranges add up to the 94 ids
  // the table test expects.
  const UINT ranges[][2] = {{2000, 2004}, {2010, 2013}, {2020, 2026}, {2030, 2033}, {2040, 2045}, {2050, 2056},
                            {2060, 2063}, {2070, 2076}, {2080, 2082}, {3000, 3005}, {3010, 3017}, {3020, 3027},
                            {3040, 3043}, {3050, 3055}, {3060, 3062}, {4000, 4006}, {4011, 4014}, {4020, 4020}};
  for (const auto& range : ranges)
    for (UINT id = range[0]; id <= range[1]; ++id) ids.push_back(id);
  return ids;
}

TEST_F(ZqRes32g, ExportsSitAtTheirOrdinals) {
  const char* names[] = {"RES_GetWindowRect",     "RES_GetWindowRgn", "RES_GetBmpRes",
                         "RES_GetCtrlStateCount", "RES_FreeBmpRes",   "RES_FreeAllBmpRes"};
  // ReadExports maps each ordinal to its name and address; exactly six entries at ordinals 1 to 6,
  // each matching what GetProcAddress finds by name, pins the order of the export table.
  const auto exports = ReadExports(library_->Module());
  ASSERT_EQ(exports.size(), std::size(names));
  for (unsigned ordinal = 1; ordinal <= std::size(names); ++ordinal) {
    ASSERT_EQ(exports.count(ordinal), 1u) << ordinal;
    EXPECT_EQ(exports.at(ordinal).name, names[ordinal - 1]);
    EXPECT_EQ(exports.at(ordinal).address,
              reinterpret_cast<const void*>(GetProcAddress(library_->Module(), names[ordinal - 1])));
  }
}

// Exactly the 94 ids of the table answer with something of their own.
TEST_F(ZqRes32g, TheTableHoldsExactlyTheSkinnedControlIds) {
  std::vector<UINT> answering;
  // Scanning up to 4999 passes the highest table id 4020. An id counts as answering when any
  // export differs from its default, so 4020, whose rectangle is all zeros, still counts through
  // its 3 states.
  for (UINT id = 0; id < 5000; ++id) {
    RECT r = Rect(id);
    short count = -1;
    const bool own = r.left || r.top || r.right || r.bottom || getRgn_(id, &count) || getCount_(id) != 1 ||
                     getBmp_(id, 0);
    if (own) answering.push_back(id);
  }
  EXPECT_EQ(answering, TableIds());
  EXPECT_EQ(answering.size(), 94u);
}

TEST_F(ZqRes32g, WindowRects) {
  const struct {
    UINT id;
    RECT rect;
  } cases[] = {
      {2063, {0, 0, 345, 430}},    {3062, {0, 0, 180, 430}},     {2004, {72, 318, 139, 371}},
      {2033, {176, 295, 308, 396}}, {2032, {176, 295, 308, 396}}, {2070, {86, 272, 260, 286}},
      {2071, {86, 272, 260, 286}},  {2072, {86, 272, 260, 286}},  {2076, {86, 272, 260, 286}},
      {3004, {0, 0, 13, 24}},       {3055, {29, 323, 153, 367}},  {4012, {86, 66, 104, 272}},
      {4020, {0, 0, 0, 0}},         {2082, {0, 0, 114, 16}},      {0, {0, 0, 0, 0}},
      {1999, {0, 0, 0, 0}},         {2005, {0, 0, 0, 0}},         {2064, {0, 0, 0, 0}},
      {4021, {0, 0, 0, 0}},         {0xFFFFFFFFu, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    RECT r = Rect(c.id);
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
              std::vector<LONG>({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
        << c.id;
  }
  getRect_(2004, nullptr);  // no rectangle to fill: nothing happens
}

TEST_F(ZqRes32g, OutlinesAndTheirCounts) {
  const struct {
    UINT id;
    short count;
    POINT first, last;
  } cases[] = {
      {2004, 20, {24, 4}, {37, 4}},  {2030, 12, {3, 3}, {24, 2}}, {2062, 4, {3, 3}, {45, 3}},
      {3010, 4, {0, 0}, {15, 0}},    {3017, 4, {0, 0}, {15, 0}},  {3040, 17, {10, 0}, {65, 0}},
      {3055, 7, {2, 20}, {37, 4}},   {2063, 0, {}, {}},           {2021, 0, {}, {}},
      {4020, 0, {}, {}},             {9999, 0, {}, {}},
  };
  for (const auto& c : cases) {
    // Starting at -1 makes a call that never stores the count fail the comparison.
    short count = -1;
    const POINT* points = getRgn_(c.id, &count);
    EXPECT_EQ(count, c.count) << c.id;
    // A rectangular control must also answer with a null pointer, not only with a count of 0.
    if (c.count == 0) {
      EXPECT_EQ(points, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(points, nullptr) << c.id;
    EXPECT_EQ(points[0].x, c.first.x) << c.id;
    EXPECT_EQ(points[0].y, c.first.y) << c.id;
    EXPECT_EQ(points[count - 1].x, c.last.x) << c.id;
    EXPECT_EQ(points[count - 1].y, c.last.y) << c.id;
  }
  EXPECT_EQ(getRgn_(2004, nullptr), getRgn_(2004, nullptr));  // no count to store: still the outline
}

TEST_F(ZqRes32g, SharedOutlinesAreOneArray) {
  short count;
  const std::vector<std::vector<UINT>> groups = {{2020, 2026}, {3010, 3011, 3012, 3013}, {3014, 3015, 3016, 3017}};
  for (const auto& group : groups)
    for (UINT id : group) EXPECT_EQ(getRgn_(id, &count), getRgn_(group[0], &count)) << id;
  // The two groups of four hold different arrays, so the equalities above do not come from every
  // outline sharing one pointer.
  EXPECT_NE(getRgn_(3010, &count), getRgn_(3014, &count));
}

TEST_F(ZqRes32g, OutlinesLieWithinTheirControls) {
  for (UINT id : TableIds()) {
    short count = 0;
    const POINT* points = getRgn_(id, &count);
    const RECT r = Rect(id);
    for (short i = 0; i < count; ++i) {
      // Points are relative to the control's top-left corner, so they must lie within its width
      // and height; 2004 is 67 by 53, and its first point (24, 4) falls inside.
      EXPECT_TRUE(points[i].x >= 0 && points[i].x <= r.right - r.left) << id << " point " << i;
      EXPECT_TRUE(points[i].y >= 0 && points[i].y <= r.bottom - r.top) << id << " point " << i;
    }
  }
}

// Every control with pictures: first picture, state count and picture size.
struct PictureCase {
  UINT id;
  unsigned base, states;
  LONG width, height;
};
// Ids that share pictures repeat their base; 3010 to 3013 all start at bitmap 247.
const PictureCase kPictures[] = {
    {2000, 132, 4, 34, 14},   {2001, 133, 1, 34, 14},   {2002, 134, 1, 34, 14},  {2003, 135, 1, 34, 14},
    {2004, 137, 4, 67, 53},   {2010, 141, 4, 72, 59},   {2011, 145, 4, 72, 59},  {2012, 149, 4, 72, 59},
    {2013, 153, 4, 72, 59},   {2020, 157, 3, 67, 53},   {2025, 163, 10, 7, 13},  {2026, 160, 3, 67, 53},
    {2030, 174, 4, 71, 102},  {2031, 178, 4, 69, 102},  {2032, 182, 3, 132, 101}, {2033, 344, 3, 132, 101},
    {2040, 185, 6, 11, 13},   {2041, 186, 1, 11, 13},   {2042, 187, 1, 11, 13},  {2043, 188, 1, 11, 13},
    {2044, 189, 1, 11, 7},    {2045, 190, 1, 11, 13},   {2050, 191, 4, 37, 31},  {2051, 203, 4, 37, 31},
    {2052, 207, 4, 40, 31},   {2053, 195, 4, 41, 31},   {2054, 199, 4, 33, 32},  {2055, 211, 4, 35, 31},
    {2056, 370, 4, 36, 31},   {2060, 215, 5, 55, 41},   {2062, 223, 3, 47, 49},  {2063, 226, 1, 345, 430},
    {2070, 227, 1, 174, 14},  {2071, 357, 1, 174, 14},  {2072, 228, 1, 174, 14}, {2073, 229, 1, 174, 14},
    {2074, 230, 1, 174, 14},  {2075, 231, 1, 174, 14},  {2076, 232, 1, 174, 14}, {2080, 233, 1, 133, 174},
    {2081, 234, 2, 114, 25},  {2082, 361, 1, 114, 16},  {3000, 236, 11, 13, 24}, {3005, 365, 3, 13, 24},
    {3010, 247, 4, 16, 10},   {3011, 247, 4, 16, 10},   {3012, 247, 4, 16, 10},  {3013, 247, 4, 16, 10},
    {3014, 251, 4, 16, 9},    {3015, 251, 4, 16, 9},    {3016, 251, 4, 16, 9},   {3017, 251, 4, 16, 9},
    {3020, 255, 4, 37, 52},   {3021, 259, 5, 37, 52},   {3022, 264, 4, 41, 39},  {3023, 268, 4, 35, 40},
    {3024, 272, 4, 41, 42},   {3025, 276, 4, 37, 41},   {3026, 280, 4, 41, 43},  {3027, 284, 4, 143, 48},
    {3040, 288, 4, 71, 57},   {3041, 292, 4, 57, 72},   {3042, 296, 4, 91, 50},  {3043, 300, 4, 56, 74},
    {3050, 304, 4, 43, 44},   {3051, 308, 4, 44, 40},   {3052, 312, 5, 51, 37},  {3053, 317, 5, 50, 37},
    {3054, 322, 5, 49, 38},   {3055, 336, 5, 124, 44},  {3060, 327, 4, 72, 63},  {3061, 331, 4, 74, 65},
    {3062, 335, 1, 180, 430}, {4013, 351, 3, 18, 18},   {4014, 354, 3, 18, 18},  {4020, 358, 3, 140, 30},
};

// The few pictures whose size differs from the rest of their control's.
SIZE PictureSize(const PictureCase& c, unsigned resource) {
  // Resource 172 is the last of 2025's ten states (163 to 172), 189 is 2040's state 4 (185 + 4),
  // and 279 is 3025's state 3 (276 + 3).
  switch (resource) {
    case 172: return {13, 24};
    case 189: return {11, 7};
    case 279: return {37, 42};
    default: return {c.width, c.height};
  }
}

TEST_F(ZqRes32g, StatePicturesArePacked8BitDibsOfTheirSize) {
  for (const auto& c : kPictures) {
    ASSERT_EQ(getCount_(c.id), c.states) << c.id;
    for (unsigned s = 0; s < c.states; ++s) {
      const unsigned resource = c.base + s;
      const void* picture = getBmp_(c.id, static_cast<int>(s));
      ASSERT_NE(picture, nullptr) << c.id << " state " << s;
      // MAKEINTRESOURCEA(2) is RT_BITMAP; equality with the locked resource shows that the export
      // hands out the resource data itself.
      HRSRC found = FindResourceA(library_->Module(), MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(2));
      ASSERT_NE(found, nullptr) << resource;
      EXPECT_EQ(picture, LockResource(LoadResource(library_->Module(), found))) << c.id << " state " << s;

      const DibHeader h = ReadDibHeader(picture);
      const SIZE size = PictureSize(c, resource);
      EXPECT_EQ(h.size, 40u) << resource;
      EXPECT_EQ(h.width, size.cx) << resource;
      EXPECT_EQ(h.height, size.cy) << resource;  // positive: rows bottom-up
      EXPECT_EQ(h.planes, 1) << resource;
      EXPECT_EQ(h.bitCount, 8) << resource;
      EXPECT_EQ(h.compression, 0u) << resource;
      EXPECT_TRUE(h.colorsUsed == 0 || h.colorsUsed == 256) << resource;
      // Packed: header, 256 colours and the rows, nothing else.
      const DWORD rows = ((size.cx + 3) & ~3) * size.cy;
      EXPECT_EQ(SizeofResource(library_->Module(), found), 40u + 256 * 4 + rows) << resource;
    }
  }
}

TEST_F(ZqRes32g, SharedPicturesAreTheSameData) {
  const struct {
    UINT id;
    int state;
    UINT sameId;
    int sameState;
  } cases[] = {{3012, 2, 3010, 2}, {3017, 3, 3014, 3}, {2001, 0, 2000, 1}, {2003, 0, 2000, 3},
               {2041, 0, 2040, 1}, {2044, 0, 2040, 4}, {2045, 0, 2040, 5}};
  for (const auto& c : cases) {
    ASSERT_NE(getBmp_(c.id, c.state), nullptr) << c.id;
    EXPECT_EQ(getBmp_(c.id, c.state), getBmp_(c.sameId, c.sameState)) << c.id;
  }
}

TEST_F(ZqRes32g, PlacesWithoutPicturesAndStatesOutsideTheCount) {
  const struct {
    UINT id;
    int state;
    WORD count;
  } cases[] = {
      {2061, 0, 3}, {2061, 1, 3}, {2061, 2, 3},   // the About button's pictures live in the OEM library
      {2021, 0, 1}, {4000, 0, 1}, {4011, 0, 1}, {3001, 0, 1},
      {2000, 4, 4}, {2000, -1, 4}, {3010, 4, 4}, {4020, 3, 3}, {2063, 1, 1},
      {0, 0, 1},    {7777, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getCount_(c.id), c.count) << c.id;
    EXPECT_EQ(getBmp_(c.id, c.state), nullptr) << c.id << " state " << c.state;
  }
}

TEST_F(ZqRes32g, FreeingKeepsThePicturesValid) {
  // The pointer and the header are taken before freeing, so the checks after the free calls show
  // the same data still in place.
  const void* before = getBmp_(2063, 0);
  const DibHeader header = ReadDibHeader(before);
  freeBmp_(2063);
  freeBmp_(12345);
  freeAll_();
  EXPECT_EQ(getBmp_(2063, 0), before);
  EXPECT_EQ(ReadDibHeader(before).width, header.width);
}

}  // namespace
