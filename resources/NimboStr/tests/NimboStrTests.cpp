// NimboStr.dll loaded by file name, its export bound by name.
#include "NimboStr.h"
#include "ResourceTestKit.h"
#include "TextRingCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text as the process's ANSI code page spells it.
std::string Ansi(const wchar_t* text) {
  // On failure the conversion returns 0, and the expected text becomes empty; the count includes
  // the terminator.
  char out[1024];
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return n > 0 ? std::string(out) : std::string();
}

class NimboStr : public ::testing::Test {
 protected:
  // The library is loaded once per suite and shared by all the tests below.
  static void SetUpTestSuite() {
    library_ = new LoadedLibrary(ProgramFolder() / "NimboStr.dll");
    load_ = library_->Get<NBOSTR_LoadStringFn>("NBOSTR_LoadString");
    ASSERT_NE(load_, nullptr);
  }
  static void TearDownTestSuite() { delete library_; }

  static LoadedLibrary* library_;
  static NBOSTR_LoadStringFn load_;
};

LoadedLibrary* NimboStr::library_;
NBOSTR_LoadStringFn NimboStr::load_;

TEST_F(NimboStr, ExportSitsAtItsOrdinal) {
  const auto exports = ReadExports(library_->Module());
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(exports.at(1).name, "NBOSTR_LoadString");
}

TEST_F(NimboStr, TextsById) {
  const struct {
    int id;
    const wchar_t* text;
  } cases[] = {
      {1, L"Vorschau"},
      {2, L"Foto-Scan"},
      {7, L"Kein"},
      {8, L"Klicken, um %s zu aktivieren"},
      {9, L" Klicken, um %s zu deaktivieren"},
      {16, L"Scan-Schaltfläche"},
      {18, L"Scannen......"},
      {21, L"Farbscan"},
      {33, L"Microsoft Exchange-Anmeldung erfolglos"},
      {39, L" Wählen Sie bitte den Fax-Treiber"},
      {68, L"Rücksetzen"},
      {83, L"Deaktivierungsschaltfläche "},
      {86, L"Yonde KoKo"},
      {88, L"Um die Leistung des Scanners zu erhöhen, bringen Sie den parallelen Port Ihres Computers in den EPP "
           L"(Enhanced Parallel Port)-Modus. Nähere Hinweise hierzu finden Sie im Benutzerhandbuch zu Ihrem "
           L"Computer."},
      {92, L"Wählen Sie die E-mail-Anwendung, mit der Sie Bilder senden möchten."},
  };
  // The comparison is made as std::string, so the text contents are compared rather than the
  // pointers, in the code page the library returns.
  for (const auto& c : cases) EXPECT_EQ(load_(c.id), Ansi(c.text)) << c.id;
}

TEST_F(NimboStr, EveryIdOfTheTableHasAText) {
  std::vector<int> ids;
  // These three id ranges make up the string table; the gaps between them are checked as empty by
  // the next test.
  for (int id = 1; id <= 21; ++id) ids.push_back(id);
  for (int id = 32; id <= 41; ++id) ids.push_back(id);
  for (int id = 64; id <= 92; ++id) ids.push_back(id);
  for (int id : ids) EXPECT_STRNE(load_(id), "") << id;
}

TEST_F(NimboStr, IdWithoutATextGivesAnEmptyText) {
  // 65536 + 1 must not wrap around to id 1; 0 and negative ids are outside the table too.
  for (int id : {0, -1, 22, 31, 42, 63, 93, 1000, 65536 + 1, 0x7FFFFFFF}) {
    const char* text = load_(id);
    ASSERT_NE(text, nullptr) << id;
    EXPECT_STREQ(text, "") << id;
  }
}

TEST_F(NimboStr, CopiesShareOneRingOf4096Bytes) {
  const char* first = load_(1);
  const char* second = load_(1);
  // Each call takes fresh ring space, so two loads of the same id return different pointers, and
  // the first copy still reads correctly.
  EXPECT_NE(first, second);
  EXPECT_STREQ(first, "Vorschau");

  std::vector<TextCall> calls;
  // The calls mix short texts, the long text 88 and the empty text of id 0.
  for (int id : {1, 3, 7, 88, 10, 0})
    calls.push_back([id] { return load_(id); });
  const TextRingResult ring = CheckTextRing(4096, calls);
  EXPECT_TRUE(ring.exactFitWrapped);
}

}  // namespace
