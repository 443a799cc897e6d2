// NimboOem.dll loaded by file name, its exports bound by name as the control
// center binds them.
#include "NimboOem.h"
#include "ResourceTestKit.h"
#include "TextRingCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class NimboOem : public ::testing::Test {
 protected:
  // The library is loaded once for the whole suite and shared by every test through the static
  // members below; TearDownTestSuite frees it.
  static void SetUpTestSuite() {
    library_ = new LoadedLibrary(ProgramFolder() / "NimboOem.dll");
    ASSERT_NE(library_->Module(), nullptr);
    oemId_ = library_->Get<NBOOEM_GetOEMIDFn>("NBOOEM_GetOEMID");
    title_ = library_->Get<NBOOEM_GetMainTitleFn>("NBOOEM_GetMainTitle");
    uiAttrib_ = library_->Get<NBOOEM_GetUIAttribFn>("NBOOEM_GetUIAttrib");
    keyString_ = library_->Get<NBOOEM_GetDefKeyStringFn>("NBOOEM_GetDefKeyString");
    keyImg_ = library_->Get<NBOOEM_GetDefKeyImgFn>("NBOOEM_GetDefKeyImg");
    bmp_ = library_->Get<NBOOEM_GetBmpResFn>("NBOOEM_GetBmpRes");
    freeAll_ = library_->Get<NBOOEM_FreeAllBmpResFn>("NBOOEM_FreeAllBmpRes");
    icon_ = library_->Get<NBOOEM_GetIconResFn>("NBOOEM_GetIconRes");
    extraOcr_ = library_->Get<NBOOEM_GetExtraOCRFn>("NBOOEM_GetExtraOCR");
    // Every export is bound by its name, so a misspelled or missing export fails here before any
    // test runs.
    ASSERT_TRUE(oemId_ && title_ && uiAttrib_ && keyString_ && keyImg_ && bmp_ && freeAll_ && icon_ && extraOcr_);
  }
  static void TearDownTestSuite() { delete library_; }

  // Resource size of a packed 24-bit DIB of that size: header and rows only.
  static void ExpectPacked24(const void* picture, unsigned resource, LONG width, LONG height) {
    ASSERT_NE(picture, nullptr) << resource;
    const DibHeader h = ReadDibHeader(picture);
    EXPECT_EQ(h.size, 40u) << resource;
    EXPECT_EQ(h.width, width) << resource;
    EXPECT_EQ(h.height, height) << resource;
    EXPECT_EQ(h.bitCount, 24) << resource;
    EXPECT_EQ(h.compression, 0u) << resource;
    // Resource type 2 is RT_BITMAP, so this finds the raw bitmap resource to compare with the
    // pointer the library returned.
    HRSRC found = FindResourceA(library_->Module(), MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(2));
    ASSERT_NE(found, nullptr) << resource;
    // The returned picture must be the locked resource itself rather than a copy; this is why
    // callers never free it.
    EXPECT_EQ(picture, LockResource(LoadResource(library_->Module(), found))) << resource;
    // Rows are padded to four bytes: width 55 gives 165 bytes rounded to 168, times 105 rows plus
    // the 40-byte header is 17680. Width 200 gives 600 x 57 + 40 = 34240.
    EXPECT_EQ(SizeofResource(library_->Module(), found), 40u + ((width * 3 + 3) & ~3) * height) << resource;
  }

  static LoadedLibrary* library_;
  static NBOOEM_GetOEMIDFn oemId_;
  static NBOOEM_GetMainTitleFn title_;
  static NBOOEM_GetUIAttribFn uiAttrib_;
  static NBOOEM_GetDefKeyStringFn keyString_;
  static NBOOEM_GetDefKeyImgFn keyImg_;
  static NBOOEM_GetBmpResFn bmp_;
  static NBOOEM_FreeAllBmpResFn freeAll_;
  static NBOOEM_GetIconResFn icon_;
  static NBOOEM_GetExtraOCRFn extraOcr_;
};

LoadedLibrary* NimboOem::library_;
NBOOEM_GetOEMIDFn NimboOem::oemId_;
NBOOEM_GetMainTitleFn NimboOem::title_;
NBOOEM_GetUIAttribFn NimboOem::uiAttrib_;
NBOOEM_GetDefKeyStringFn NimboOem::keyString_;
NBOOEM_GetDefKeyImgFn NimboOem::keyImg_;
NBOOEM_GetBmpResFn NimboOem::bmp_;
NBOOEM_FreeAllBmpResFn NimboOem::freeAll_;
NBOOEM_GetIconResFn NimboOem::icon_;
NBOOEM_GetExtraOCRFn NimboOem::extraOcr_;

TEST_F(NimboOem, ExportsSitAtTheirOrdinals) {
  const char* names[] = {"NBOOEM_GetOEMID",     "NBOOEM_GetMainTitle", "NBOOEM_GetUIAttrib",
                         "NBOOEM_GetDefKeyString", "NBOOEM_GetDefKeyImg", "NBOOEM_GetBmpRes",
                         "NBOOEM_FreeAllBmpRes",  "NBOOEM_GetIconRes",  "NBOOEM_GetExtraOCR"};
  const auto exports = ReadExports(library_->Module());
  ASSERT_EQ(exports.size(), std::size(names));
  for (unsigned ordinal = 1; ordinal <= std::size(names); ++ordinal) {
    // ReadExports is keyed by ordinal, so the nine names must sit at ordinals 1 to 9 in this
    // order. Each ordinal's address must also match the lookup by name.
    EXPECT_EQ(exports.at(ordinal).name, names[ordinal - 1]);
    EXPECT_EQ(exports.at(ordinal).address,
              reinterpret_cast<const void*>(GetProcAddress(library_->Module(), names[ordinal - 1])));
  }
}

TEST_F(NimboOem, DefaultKeyTexts) {
  const struct {
    int key, attribute;
    // A null here expects a null pointer, while "" expects a valid, empty text; the two cases are
    // checked differently below.
    const char* text;  // null: no text at all
  } cases[] = {
      {3, 0, "NboCopy"},      {2, 3, "m33013 d c1062 b1"}, {0, 14, "0"},        {5, 4, "-1"},
      {0, 0, "pstudio"},      {1, 1, "PhotoStudio"},       {2, 1, "TextBridge96"}, {2, 2, "TextBridge"},
      {4, 2, "fax"},          {1, 4, "1"},                 {5, 10, "75"},       {2, 11, "2"},
      {3, 11, "1"},           {5, 13, "1"},                {2, 14, "1"},        {3, 14, "-1"},
      {4, 15, "1"},           {5, 16, "1"},                {0, 17, "1"},        {1, 18, "0"},
      {1, 5, nullptr},        {1, 6, nullptr},             {1, 9, nullptr},     {6, 5, nullptr},
      {0, 7, ""},             {0, 8, ""},                  {0, 19, ""},         {0, -1, ""},
      {0, 1000, ""},          {6, 0, ""} /* "none" */,     {7, 0, ""},          {-1, 0, ""},
      {100000, 0, ""},
  };
  // The checked text is compared right after each call, before a later call can reuse its ring
  // space.
  for (const auto& c : cases) {
    const char* text = keyString_(c.key, c.attribute);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.key << "," << c.attribute;
    } else {
      ASSERT_NE(text, nullptr) << c.key << "," << c.attribute;
      EXPECT_STREQ(text, c.text) << c.key << "," << c.attribute;
    }
  }
}

TEST_F(NimboOem, KeyPicturesAndIcons) {
  const struct {
    unsigned pictures[4];
    int icon;
  } keys[] = {{{143, 151, 162, 161}, 133}, {{142, 152, 164, 153}, 129}, {{139, 150, 160, 159}, 132},
              {{136, 147, 154, 163}, 135}, {{138, 149, 158, 157}, 131}, {{137, 148, 156, 155}, 130}};
  for (int key = 0; key < 6; ++key) {
    for (int attribute = 5; attribute <= 8; ++attribute) {
      // Attributes 5 to 8 select the key's four pictures in order. Each must equal what
      // NBOOEM_GetBmpRes returns for the same resource id, i.e. the same pointer.
      const unsigned resource = keys[key].pictures[attribute - 5];
      const void* picture = keyImg_(key, attribute);
      ExpectPacked24(picture, resource, 55, 105);
      EXPECT_EQ(picture, bmp_(static_cast<int>(resource))) << key;
    }
    HICON icon = static_cast<HICON>(keyImg_(key, 9));
    ASSERT_NE(icon, nullptr) << key;
    // The icon handle for attribute 9 must match the handle that NBOOEM_GetIconRes gives for that
    // key's icon id.
    EXPECT_EQ(icon, icon_(keys[key].icon)) << key;
    // Attributes outside 5 to 9 give no image, even though some of them give a text.
    for (int attribute : {0, 4, 10, 18, 19, -1}) EXPECT_EQ(keyImg_(key, attribute), nullptr) << key;
  }
  EXPECT_EQ(keyImg_(6, 5), nullptr);  // the absent key has no pictures
  EXPECT_EQ(keyImg_(-1, 9), nullptr);
}

TEST_F(NimboOem, PicturesById) {
  const struct {
    int id;
    unsigned resource;  // 0: no picture
  } cases[] = {{700, 145}, {701, 146}, {702, 144}, {136, 136}, {139, 139}, {142, 142}, {164, 164},
               {141, 0},   {140, 0},   {135, 0},   {165, 0},   {703, 0},   {0, 0},     {-5, 0}};
  for (const auto& c : cases) {
    const void* picture = bmp_(c.id);
    if (c.resource == 0) {
      EXPECT_EQ(picture, nullptr) << c.id;
    } else if (c.id >= 700) {
      ExpectPacked24(picture, c.resource, 200, 57);
    } else {
      ExpectPacked24(picture, c.resource, 55, 105);
    }
  }
  // The library holds a bitmap 141 that it does not hand out.
  EXPECT_NE(FindResourceA(library_->Module(), MAKEINTRESOURCEA(141), MAKEINTRESOURCEA(2)), nullptr);

  // The pointer and its header stay the same after NBOOEM_FreeAllBmpRes, so pictures handed out
  // earlier remain readable.
  const void* banner = bmp_(700);
  freeAll_();
  EXPECT_EQ(bmp_(700), banner);
  EXPECT_EQ(ReadDibHeader(banner).width, 200);
}

TEST_F(NimboOem, IconsById) {
  for (int id = 129; id <= 135; ++id) EXPECT_NE(icon_(id), nullptr) << id;
  // 0x10000 + 129 would turn into id 129 if it were cut to 16 bits; it must give null instead.
  for (int id : {0, -1, 128, 136, 0x10000 + 129}) EXPECT_EQ(icon_(id), nullptr) << id;
}

TEST_F(NimboOem, EditionTitleAndAttributes) {
  EXPECT_EQ(oemId_(), 0);
  EXPECT_STREQ(title_(), "Qvo Station");

  UiAttributes attributes;
  // Filling the record with 0xCC first shows that every checked field was written, including
  // Title's terminator.
  std::memset(&attributes, 0xCC, sizeof attributes);
  uiAttrib_(&attributes);
  EXPECT_EQ(attributes.PlainLayout, 1);
  EXPECT_EQ(attributes.Attribute2, 1);
  EXPECT_EQ(attributes.Attribute3, 0);
  EXPECT_EQ(attributes.Attribute4, 0);
  EXPECT_STREQ(attributes.Title, "Qvo Station");
  EXPECT_EQ(attributes.KeyGrey, 255);
  // A null record must simply return.
  uiAttrib_(nullptr);
}

TEST_F(NimboOem, ExtraOcrApplication) {
  const struct {
    int slot, field;
    const char* text;
  } cases[] = {{0, 0, "yonde"}, {0, 1, "YondeApp"}, {0, 2, "Yonde!!Koko"}, {0, 3, "m32796"},
               {1, 0, "NONE"},  {1, 3, "NONE"},     {0, 4, ""},            {1, -1, ""},
               {2, 0, nullptr}, {-1, 0, nullptr}};
  for (const auto& c : cases) {
    const char* text = extraOcr_(c.slot, c.field);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.slot << "," << c.field;
    } else {
      ASSERT_NE(text, nullptr) << c.slot << "," << c.field;
      EXPECT_STREQ(text, c.text) << c.slot << "," << c.field;
    }
  }
}

// Each text export copies into a ring of its own.
TEST_F(NimboOem, EachTextExportHasItsOwnRing) {
  // Fifteen calls (five attributes by three keys) are cycled through the key-text ring.
  std::vector<TextCall> keyCalls;
  for (int attribute : {0, 1, 3, 7, 10})
    for (int key : {0, 2, 3}) keyCalls.push_back([key, attribute] { return keyString_(key, attribute); });
  EXPECT_TRUE(CheckTextRing(4096, keyCalls).exactFitWrapped);

  // Taken before the title and extra-OCR rings are cycled; the final check shows those calls did
  // not write into the key ring.
  const char* keyText = keyString_(2, 3);
  EXPECT_TRUE(CheckTextRing(4096, {[] { return title_(); }}).wrapped);
  std::vector<TextCall> ocrCalls;
  for (int field : {0, 1, 2, 3, 9}) ocrCalls.push_back([field] { return extraOcr_(0, field); });
  EXPECT_TRUE(CheckTextRing(4096, ocrCalls).exactFitWrapped);
  EXPECT_STREQ(keyText, "m33013 d c1062 b1");  // untouched by the other rings' turns
}

}  // namespace
