// zqoem32.dll, each test with its own copy in a scratch folder so that the
// zqoem.ini beside it is the test's own.
#include "ResourceTestKit.h"
#include "TextRingCheck.h"
#include "zqoem32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Key names matched index by index with kSwitchExports, in the library's OemSwitch order.
const char* const kSwitchKeys[] = {"Standard UI", "ScanProgress", "Company Name", "Web Site", "CopyRight"};
const char* const kSwitchExports[] = {"OEM_UseStandardUI", "OEM_ShowScanProgress", "OEM_ShowCompanyName",
                                      "OEM_ShowWebAddress", "OEM_ShowCopyRight"};

// A copy of the library in a scratch folder, loaded after the INI file beside
// it was written (or left absent).
class OemCopy {
 public:
  // The copy must be in place, and the INI written, before loading, because the library reads its
  // switches at load from zqoem.ini beside its own file.
  explicit OemCopy(const char* ini = nullptr) {
    std::filesystem::copy_file(ProgramFolder() / "zqoem32.dll", folder_.Path() / "zqoem32.dll");
    if (ini) WriteTextFile(IniPath(), ini);
    library_ = std::make_unique<LoadedLibrary>(folder_.Path() / "zqoem32.dll");
  }

  template <typename Function>
  Function Get(const char* name) const {
    // A missing export fails the test but null is still returned to the caller.
    Function f = library_->Get<Function>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  HMODULE Module() const { return library_->Module(); }
  // Freeing runs the library's detach step, which writes the switches back into the file that
  // IniInt then reads.
  void Unload() { library_->Free(); }
  std::string IniPath() const { return (folder_.Path() / "zqoem.ini").string(); }
  // Default -99 keeps a missing key apart from every value the switches are expected to hold.
  int IniInt(const char* section, const char* key) const {
    return static_cast<int>(GetPrivateProfileIntA(section, key, -99, IniPath().c_str()));
  }

 private:
  ScratchFolder folder_;
  std::unique_ptr<LoadedLibrary> library_;
};

// Ordinal n must carry names[n-1] and resolve by name to the same address, so the order of the
// export table is checked as well as the names.
TEST(Zqoem32, ExportsSitAtTheirOrdinals) {
  const char* names[] = {"OEM_LoadString",    "OEM_GetBmpRes",        "OEM_FreeBmpRes",      "OEM_GetIconRes",
                         "OEM_GetCompanyName", "OEM_GetOEMModelName", "OEM_GetDriverVersion", "OEM_UseStandardUI",
                         "OEM_ShowScanProgress", "OEM_ShowCompanyName", "OEM_ShowWebAddress", "OEM_ShowCopyRight",
                         "OEM_GetAutoRunInfo"};
  OemCopy oem;
  const auto exports = ReadExports(oem.Module());
  ASSERT_EQ(exports.size(), std::size(names));
  for (unsigned ordinal = 1; ordinal <= std::size(names); ++ordinal) {
    EXPECT_EQ(exports.at(ordinal).name, names[ordinal - 1]);
    EXPECT_EQ(exports.at(ordinal).address,
              reinterpret_cast<const void*>(GetProcAddress(oem.Module(), names[ordinal - 1])));
  }
}

// Switches read at load, in the order of kSwitchKeys, and written back at
// unload with every other key of the file kept.
TEST(Zqoem32, SwitchesAreReadAtLoadAndWrittenBackAtUnload) {
  // Expected values follow the library's defaults (Standard UI 0, the rest 1). The third case sets
  // only Standard UI, so the others stay 1. In the fourth, 7 passes through and "abc" reads as 0.
  // A key in another section counts as absent.
  const struct {
    const char* ini;
    int values[5];
  } cases[] = {
      {nullptr, {0, 1, 1, 1, 1}},
      {"[OEM Setting]\r\nStandard UI=1\r\nScanProgress=0\r\nCompany Name=0\r\nWeb Site=0\r\nCopyRight=0\r\n",
       {1, 0, 0, 0, 0}},
      {"[OEM Setting]\r\nOEMGamma=12\r\nDefScanQuality=-1\r\nStandard UI=1\r\n", {1, 1, 1, 1, 1}},
      {"[OEM Setting]\r\nScanProgress=7\r\nWeb Site=abc\r\n", {0, 7, 1, 0, 1}},
      {"[Other]\r\nStandard UI=1\r\n", {0, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "no zqoem.ini");
    OemCopy oem(c.ini);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(oem.Get<OEM_SwitchFn>(kSwitchExports[i])(), c.values[i]) << kSwitchKeys[i];
    // After unload all five keys must be in the file, even when there was no INI at load.
    oem.Unload();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(oem.IniInt("OEM Setting", kSwitchKeys[i]), c.values[i]) << kSwitchKeys[i];
    // Only the case with foreign keys checks that writing back left them untouched.
    if (c.ini && std::strstr(c.ini, "OEMGamma")) {
      EXPECT_EQ(oem.IniInt("OEM Setting", "OEMGamma"), 12);
      EXPECT_EQ(oem.IniInt("OEM Setting", "DefScanQuality"), -1);
    }
  }
}

// Ids in the library's table give their text, or an empty one where the string table has none; any
// other id gives null. 1003 reads the version, which is "0.00" with no INI.
TEST(Zqoem32, TextsByOemId) {
  OemCopy oem;
  auto load = oem.Get<OEM_LoadStringFn>("OEM_LoadString");
  const struct {
    int id;
    const char* text;  // null: no text at all
  } cases[] = {
      {1000, "Qel Scanner"}, {1001, "Qel Scanner (Z93)"}, {1002, "Qel Scanner (Z93)"}, {1003, "0.00"},
      {1006, "Dartline"},    {2018, ""},                  {2019, ""},                  {2021, ""},
      {2026, ""},            {2029, ""},                  {1005, nullptr},             {2020, nullptr},
      {2023, nullptr},       {2030, nullptr},             {999, nullptr},              {0, nullptr},
      {-1, nullptr},         {3000, nullptr},
  };
  for (const auto& c : cases) {
    const char* text = load(c.id);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.id;
    } else {
      ASSERT_NE(text, nullptr) << c.id;
      EXPECT_STREQ(text, c.text) << c.id;
    }
  }
  // Only the scheme prefix of the web address is checked.
  EXPECT_EQ(std::string(load(1004)).rfind("http://", 0), 0u);
  EXPECT_STREQ(oem.Get<OEM_GetCompanyNameFn>("OEM_GetCompanyName")(), "Qel");
}

TEST(Zqoem32, TextRingsOf4096And256Bytes) {
  OemCopy oem;
  auto load = oem.Get<OEM_LoadStringFn>("OEM_LoadString");
  std::vector<TextCall> calls;
  for (int id : {1000, 1001, 1004, 1006, 2018}) calls.push_back([load, id] { return load(id); });
  // The five texts share the 4096-byte ring, and the check expects one of their copies to need
  // exactly the remaining free bytes.
  EXPECT_TRUE(CheckTextRing(4096, calls).exactFitWrapped);

  // "Qel" needs 4 bytes: the 64th copy needs exactly the last 4 and starts over.
  auto company = oem.Get<OEM_GetCompanyNameFn>("OEM_GetCompanyName");
  // This text is copied before the company ring is driven round, and it must survive that.
  const char* text = load(1001);
  EXPECT_TRUE(CheckTextRing(256, {[company] { return company(); }}).exactFitWrapped);
  EXPECT_STREQ(text, "Qel Scanner (Z93)");  // the company ring is apart from the text ring
}

// The INI holds a normal entry, a 60-character value and a 50-character key. The library keeps at
// most 39 characters of a value in its 40-byte buffer and looks up at most 39 of a key.
TEST(Zqoem32, ModelNamesAndVersionFromTheIniFile) {
  const std::string longValue(60, 'v');
  const std::string ini = "[model_list]\r\nZQScan6000=Qel Scanner Z93 Pro\r\nLong=" + longValue + "\r\n" +
                          std::string(50, 'K') + "=Long key\r\n[version]\r\nver=2.15\r\n";
  OemCopy oem(ini.c_str());
  auto model = oem.Get<OEM_GetOEMModelNameFn>("OEM_GetOEMModelName");
  const std::string key50(50, 'K');
  const struct {
    const char* key;
    std::string name;
  } cases[] = {
      {"ZQScan6000", "Qel Scanner Z93 Pro"}, {"zqscan6000", "Qel Scanner Z93 Pro"}, {"Missing", "Scanner"},
      {nullptr, "Scanner"},                   {"", "Scanner"},                        {"Long", longValue.substr(0, 39)},
      {key50.c_str(), "Scanner"},  // only the key's first 39 characters are looked up
  };
  // Every call, including null and empty keys, must return the same buffer address as this first
  // one.
  const char* buffer = model("ZQScan6000");
  for (const auto& c : cases) {
    const char* name = model(c.key);
    EXPECT_EQ(name, buffer) << (c.key ? c.key : "(null)");
    EXPECT_EQ(std::string(name), c.name) << (c.key ? c.key : "(null)");
  }

  auto version = oem.Get<OEM_GetDriverVersionFn>("OEM_GetDriverVersion");
  EXPECT_STREQ(version(), "2.15");
  // Id 1003 must hand back the very buffer of OEM_GetDriverVersion, compared by pointer.
  EXPECT_EQ(oem.Get<OEM_LoadStringFn>("OEM_LoadString")(1003), version());
  // Read again at each call.
  WritePrivateProfileStringA("version", "ver", (longValue + "x").c_str(), oem.IniPath().c_str());
  // 61 characters are written and 39 are read back, since the 40-byte buffer keeps one byte for
  // the terminator.
  EXPECT_EQ(std::string(version()), longValue.substr(0, 39));
}

// Ids 2000-2003 map to resources 129, 137, 139 and 138. Other editions' ids, ids outside 2000-2017
// and a raw resource id give null.
TEST(Zqoem32, PicturesAndIcons) {
  OemCopy oem;
  auto picture = oem.Get<OEM_GetBmpResFn>("OEM_GetBmpRes");
  const struct {
    int id;
    unsigned resource;  // 0: none
    LONG width, height;
  } cases[] = {{2000, 129, 311, 199}, {2001, 137, 62, 46}, {2002, 139, 62, 46}, {2003, 138, 62, 46},
               {2004, 0, 0, 0},       {2009, 0, 0, 0},     {2017, 0, 0, 0},     {1999, 0, 0, 0},
               {2018, 0, 0, 0},       {129, 0, 0, 0}};
  for (const auto& c : cases) {
    const void* dib = picture(c.id);
    if (c.resource == 0) {
      EXPECT_EQ(dib, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(dib, nullptr) << c.id;
    // Type 2 is RT_BITMAP. The pointer must be the locked resource itself.
    HRSRC found = FindResourceA(oem.Module(), MAKEINTRESOURCEA(c.resource), MAKEINTRESOURCEA(2));
    ASSERT_NE(found, nullptr) << c.resource;
    EXPECT_EQ(dib, LockResource(LoadResource(oem.Module(), found))) << c.id;
    const DibHeader h = ReadDibHeader(dib);
    EXPECT_EQ(h.width, c.width) << c.id;
    EXPECT_EQ(h.height, c.height) << c.id;
    EXPECT_EQ(h.bitCount, 24) << c.id;
    // A packed 24-bit DIB without palette is a 40-byte header plus rows padded to 4 bytes. For
    // example, 62 wide gives 186 bytes padded to 188; times 46 rows is 8648, plus 40 is 8688.
    EXPECT_EQ(SizeofResource(oem.Module(), found), 40u + ((c.width * 3 + 3) & ~3) * c.height) << c.id;
  }
  // Freeing changes nothing: the same pointer comes back afterwards.
  const void* splash = picture(2000);
  oem.Get<OEM_FreeBmpResFn>("OEM_FreeBmpRes")(2000);
  EXPECT_EQ(picture(2000), splash);

  auto icon = oem.Get<OEM_GetIconResFn>("OEM_GetIconRes");
  ASSERT_NE(icon(3000), nullptr);
  EXPECT_EQ(icon(3000), icon(130));
  // 129 and 131 give no icon, 0 and -1 are refused, and 0x10000+130 is refused rather than cut
  // down to 130.
  for (int id : {129, 131, 0, -1, 0x10000 + 130}) EXPECT_EQ(icon(id), nullptr) << id;
}

TEST(Zqoem32, AutoRunInfoOfAnEditionWithoutAutoRunTexts) {
  OemCopy oem;
  auto autoRun = oem.Get<OEM_GetAutoRunInfoFn>("OEM_GetAutoRunInfo");
  AutoRunInfo info;
  // The 0xAB fill tells written fields from untouched ones: Unfilled must keep it, and every flag
  // and list number must become 0.
  std::memset(&info, 0xAB, sizeof info);
  autoRun(&info);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(info.Flags[i], 0) << i;
  EXPECT_EQ(static_cast<uint32_t>(info.Unfilled), 0xABABABABu);
  for (int list = 0; list < 4; ++list)
    for (int field = 0; field < 4; ++field) EXPECT_EQ(info.Lists[list][field], 0) << list << "," << field;
  autoRun(nullptr);
}

}  // namespace
