/*
 * Checks SavedSettingList, the named sets of scan areas kept in a profile, and SettingPageText,
 * the text lines shown for one area. Save trims leading blanks and refuses empty names, names with
 * semicolons, and new names beyond kMaxSavedSettings. It keeps names sorted without regard to
 * case, and on a matching name it asks a callback whether to replace. Write stores the list as
 * Names, Total and per-setting CountN plus area keys. Load clamps out-of-range counts and decodes
 * areas within the ScanAreaLimits it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SavedSettingList.h"
#include "SettingPageText.h"

namespace {

// An in-memory profile that ignores the section name; stored values are read as numbers through
// atoi.
class MemoryProfile : public AreaProfile {
 public:
  std::map<std::string, std::string> values;  // "key" of section user_define only
  int GetInt(const char*, const std::string& key, int defaultValue) override {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : std::atoi(found->second.c_str());
  }
  std::string GetString(const char*, const std::string& key) override {
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
  }
  void WriteInt(const char*, const std::string& key, int value) override { values[key] = std::to_string(value); }
  void WriteString(const char*, const std::string& key, const std::string& value) override { values[key] = value; }
};

ScanRequest Area(int16_t resolution, float right) {
  ScanRequest request{};
  request.Param.Resolution = resolution;
  request.Param.Right = right;
  request.Param.Bottom = 2.0f;
  request.Param.Threshold = 128;
  request.Shading = request.Reserved1 = request.DibOrder = 1;  // what the codec always reads back
  return request;
}

// These are the answers to the replace question that Save asks when a name already exists.
const auto kYes = [] { return true; };
const auto kNo = [] { return false; };

std::vector<std::string> Names(const SavedSettingList& list) {
  std::vector<std::string> names;
  for (const SavedSetting& setting : list.Settings()) names.push_back(setting.name);
  return names;
}

TEST(SavedSettingList, RefusedNamesAndTheirTexts) {
  SavedSettingList list;
  const std::vector<ScanRequest> areas{Area(300, 4.0f)};
  const struct { const char* name; SaveOutcome outcome; int text; } cases[] = {
      {"", SaveOutcome::kEmptyName, 2113},
      {"   ", SaveOutcome::kEmptyName, 2113},
      {"a;b", SaveOutcome::kNameWithSemicolon, 2110},
      {";", SaveOutcome::kNameWithSemicolon, 2110},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.Save(c.name, areas, kYes), c.outcome) << '"' << c.name << '"';
    // MessageId maps each refusal to its text id: 2113 for an empty name and 2110 for a semicolon.
    EXPECT_EQ(SavedSettingList::MessageId(c.outcome), c.text);
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Save(" x ", areas, kYes), SaveOutcome::kInserted);
  EXPECT_EQ(Names(list), std::vector<std::string>{"x "}) << "leading blanks go, trailing ones stay";
}

TEST(SavedSettingList, CaseInsensitiveOrderAndReplacing) {
  SavedSettingList list;
  for (const char* name : {"b", "A", "c"}) list.Save(name, {Area(300, 4.0f)}, kYes);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "b", "c"}));
  // "B" matches "b" regardless of case, so Save asks the question, and answering no returns
  // kDeclined.
  EXPECT_EQ(list.Save("B", {Area(600, 5.0f), Area(75, 1.0f)}, kNo), SaveOutcome::kDeclined);
  EXPECT_EQ(list.Settings()[1].requests.size(), 1u) << "No keeps the old areas";
  EXPECT_EQ(list.Save("B", {Area(600, 5.0f), Area(75, 1.0f)}, kYes), SaveOutcome::kReplaced);
  EXPECT_EQ(list.Settings()[1].name, "b") << "the first spelling stays";
  EXPECT_EQ(list.Settings()[1].requests.size(), 2u);
  EXPECT_EQ(+list.Settings()[1].requests[0].Param.Resolution, 600);

  MemoryProfile profile;
  list.Write(profile);
  // Each name is followed by a semicolon, which is why a name may not contain one. Count1 is the
  // area count of the setting at index 1.
  EXPECT_EQ(profile.values["Names"], "A;b;c;");
  EXPECT_EQ(profile.values["Total"], "3");
  EXPECT_EQ(profile.values["Count1"], "2");

  // Index 3 is past the three settings.
  EXPECT_FALSE(list.Delete(3));
  EXPECT_TRUE(list.Delete(0));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c"}));
}

TEST(SavedSettingList, TwentyThirdNameIsRefusedButReplacingWorks) {
  SavedSettingList list;
  for (int i = 0; i < kMaxSavedSettings; ++i)
    ASSERT_EQ(list.Save("s" + std::to_string(100 + i), {Area(300, 4.0f)}, kYes), SaveOutcome::kInserted);
  // A new name on a full list is refused, but "S105" matches "s105" at index 5 and replaces it.
  EXPECT_EQ(list.Save("new", {Area(300, 4.0f)}, kYes), SaveOutcome::kListFull);
  EXPECT_EQ(SavedSettingList::MessageId(SaveOutcome::kListFull), 2111);
  EXPECT_EQ(list.Count(), kMaxSavedSettings);
  EXPECT_EQ(list.Save("S105", {Area(1200, 4.0f)}, kYes), SaveOutcome::kReplaced);
  EXPECT_EQ(+list.Settings()[5].requests[0].Param.Resolution, 1200);
}

// While the replace question is open the list may change under the save
// (another save, a deletion): the answer lands on the setting as it is then.
TEST(SavedSettingList, TheListMayChangeWhileTheReplaceQuestionIsOpen) {
  struct Case {
    const char* name;
    void (*meanwhile)(SavedSettingList&);
    std::vector<std::string> names;
    SaveOutcome outcome;
  } cases[] = {
      {"names inserted before it", [](SavedSettingList& l) {
         // These eight names sort before "b" and move it to index 8; Save still finds it by name
         // and replaces it.
         for (const char* n : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}) l.Save(n, {Area(75, 1.0f)}, kYes);
       }, {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "b", "c"}, SaveOutcome::kReplaced},
      {"the setting deleted", [](SavedSettingList& l) { l.Delete(0); }, {"B", "c"}, SaveOutcome::kInserted},
  };
  for (const Case& c : cases) {
    SavedSettingList list;
    for (const char* name : {"b", "c"}) list.Save(name, {Area(300, 4.0f)}, kYes);
    const SaveOutcome outcome = list.Save("B", {Area(600, 5.0f)}, [&] {
      c.meanwhile(list);
      return true;
    });
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(Names(list), c.names) << c.name;
    const auto b = std::find_if(list.Settings().begin(), list.Settings().end(),
                                [](const SavedSetting& s) { return s.name == "b" || s.name == "B"; });
    ASSERT_NE(b, list.Settings().end()) << c.name;
    EXPECT_EQ(+b->requests.at(0).Param.Resolution, 600) << c.name;
  }
}

TEST(SavedSettingList, ReadsShortAndOutOfRangeSections) {
  SavedSettingList list;
  MemoryProfile profile;
  // Only Total and Count1 are present, so the names read empty, the missing Count reads as 0, and
  // the one area decoded from nothing takes resolution 300.
  profile.values = {{"Total", "2"}, {"Count1", "1"}};
  list.Load(profile, ScanAreaLimits{});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"", ""})) << "empty Names";
  EXPECT_EQ(list.Settings()[0].requests.size(), 0u) << "a missing Count";
  ASSERT_EQ(list.Settings()[1].requests.size(), 1u);
  EXPECT_EQ(+list.Settings()[1].requests[0].Param.Resolution, 300) << "decoded from an empty item";

  // Totals past 22 would run the menu's ids into other commands.
  const struct { const char* total; const char* count; int settings; size_t areas; } cases[] = {
      {"500", "3", kMaxSavedSettings, 3}, {"-1", "3", 0, 0}, {"65538", "3", 2, 3},
      {"1", "30000", 1, 100},           {"1", "-7", 1, 0},
  };
  // A Total of 500 is cut to kMaxSavedSettings, -1 to 0, and 65538 reads as 2. A Count of 30000
  // gives 100 areas, and -7 gives none.
  for (const auto& c : cases) {
    profile.values = {{"Total", c.total}, {"Count0", c.count}};
    list.Load(profile, ScanAreaLimits{});
    ASSERT_EQ(list.Count(), c.settings) << c.total;
    if (c.settings) {
      EXPECT_EQ(list.Settings()[0].requests.size(), c.areas) << c.count;
    }
  }
}

TEST(SavedSettingList, RoundTripOfManyAreasCutsNothing) {
  SavedSettingList list;
  for (int k = 0; k < 5; ++k) {
    std::vector<ScanRequest> areas;
    // Setting k holds 20k + 1 areas, from 1 up to 81. Each area varies its mode, threshold, tone,
    // filter and width.
    for (int n = 0; n < 20 * k + 1; ++n) {
      ScanRequest request = Area(static_cast<int16_t>(100 + n), 1.0f + 0.05f * n);
      request.Param.ScanMode = static_cast<int16_t>(n % 4);
      request.Param.Threshold = static_cast<uint8_t>(n * 3);
      request.ToneE[n % 4] = static_cast<int16_t>(-n);
      request.Filter = static_cast<int16_t>(n % 6);
      areas.push_back(request);
    }
    list.Save("setting " + std::to_string(k), areas, kYes);
  }
  MemoryProfile profile;
  list.Write(profile);
  // The fifth setting's area string runs past 5000 characters. Reading it back must reproduce
  // every area through the codec's formatting.
  EXPECT_GT(profile.values["ScanPosts4"].size(), 5000u);
  SavedSettingList read;
  read.Load(profile, ScanAreaLimits{});
  ASSERT_EQ(Names(read), Names(list));
  for (int k = 0; k < 5; ++k) {
    const auto& written = list.Settings()[k].requests;
    const auto& loaded = read.Settings()[k].requests;
    ASSERT_EQ(loaded.size(), written.size()) << k;
    for (size_t n = 0; n < written.size(); ++n) {
      EXPECT_EQ(ScanRectCodec::FormatScanParam(loaded[n]), ScanRectCodec::FormatScanParam(written[n])) << k << "/" << n;
      EXPECT_EQ(ScanRectCodec::FormatScanPost(loaded[n]), ScanRectCodec::FormatScanPost(written[n])) << k << "/" << n;
    }
  }
}

TEST(SavedSettingList, DecodingUsesTheLimitsGiven) {
  SavedSettingList source;
  source.Save("x", {Area(1200, 4.0f), Area(2400, 4.0f)}, kYes);
  MemoryProfile profile;
  source.Write(profile);
  ScanAreaLimits limits;
  limits.maxResolution = 600;
  SavedSettingList list;
  list.Load(profile, limits);
  ASSERT_EQ(list.Settings()[0].requests.size(), 2u);
  // 2400 is above the maxResolution of 600 given, so it decodes as 300.
  EXPECT_EQ(+list.Settings()[0].requests[1].Param.Resolution, 300) << "out of the scanner's range";
}

PageTexts Texts(bool inches) {
  PageTexts texts;
  // Each text comes out as "t" plus its id, so the expected lines show which id each line uses.
  texts.text = [](int id) { return "t" + std::to_string(id); };
  texts.filterNames = {"None", "Sharpen"};
  texts.patternNames = {"Dots", "Lines"};
  texts.inches = inches;
  return texts;
}

TEST(SettingPageText, ColourGrayAndLineArtPages) {
  ScanRequest request = Area(300, 4.0f);
  request.Param.Left = 0.5f;
  for (int set = 0; set < 4; ++set) request.ToneA[set] = static_cast<int16_t>(10 * set);
  request.Filter = 1;
  request.HTPattern = 1;
  request.Invert = 1;
  auto lines = SettingPageText::Lines(request, Texts(true));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kPageLineCount));
  EXPECT_EQ(lines[0], "t2057 : t2152");
  EXPECT_EQ(lines[1], "t2015 : 300");
  // The window line gives Left, Top, then Right, Bottom. In centimetres each value is multiplied
  // by 2.54: 0.5 gives 1.27 and 4 gives 10.16.
  EXPECT_EQ(lines[2], "t2151 /in : (0.50, 0.00) x (4.00, 2.00)");
  EXPECT_EQ(lines[3], "t2305 : t2158");
  // In colour mode the tone line shows ToneA sets 1 to 3 as R, G, B; set 0 is not shown.
  EXPECT_EQ(lines[4], "t2017 : (R,G,B) = (10, 20, 30)");
  EXPECT_EQ(lines[9], "t2065 : Sharpen");
  EXPECT_EQ(lines[10], "t2066 : ") << "a pattern only in halftone";
  EXPECT_EQ(lines[11], "t2067 : t2158");
  EXPECT_EQ(lines[12], "t2068 : t2159");

  request.Param.ScanMode = 3;
  request.Param.ImgChannel = 2;
  request.NoColorTable = 1;
  lines = SettingPageText::Lines(request, Texts(false));
  EXPECT_EQ(lines[2], "t2151 /cm : (1.27, 0.00) x (10.16, 5.08)");
  EXPECT_EQ(lines[3], "t2305 : t2159");
  // With ImgChannel 2 a single set is shown, ToneA[2] = 20.
  EXPECT_EQ(lines[4], "t2017 : 20");
  EXPECT_EQ(lines[10], "t2066 : Lines");

  request.Param.ScanMode = 2;
  request.Filter = 40;
  // In mode 2 the tone line shows 128 minus the threshold, held within ±100. For example, 20 gives
  // 108, shown as 100; 250 gives -122, shown as -100; 100 gives 28.
  const struct { int threshold; const char* line; } cases[] = {
      {20, "t2017 : 100"}, {250, "t2017 : -100"}, {0, "t2017 : 100"}, {100, "t2017 : 28"}};
  for (const auto& c : cases) {
    request.Param.Threshold = static_cast<uint8_t>(c.threshold);
    lines = SettingPageText::Lines(request, Texts(true));
    EXPECT_EQ(lines[4], c.line) << c.threshold;
  }
  EXPECT_EQ(lines[5], "t2018 :");
  EXPECT_EQ(lines[9], "t2065 : ") << "an unknown filter";
}

}  // namespace
