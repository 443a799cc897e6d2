/*
 * Checks the keypoll profile file. It should sit beside the running program, named after it with
 * an "ini" extension. Whole numbers must read back as written, negatives included. Text, an empty
 * value or an overflowing number must read as the default.
 */
#include "IniProfile.h"

#include "PollTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IniProfile, BesideTheModuleNamedAfterIt) {
  IniProfile profile(nullptr);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string expected(self);
  // For a program at C:\app\poll.exe, find_last_of('.') + 1 keeps "C:\app\poll.", and "ini"
  // completes the expected path.
  expected = expected.substr(0, expected.find_last_of('.') + 1) + "ini";
  EXPECT_EQ(profile.Path(), expected);
}

TEST(IniProfile, NumbersReadBackAsWrittenNegativeOnesIncluded) {
  IniProfile profile(nullptr);
  DeleteFileA(profile.Path().c_str());
  const struct {
    const char* text;
    int read;
  } cases[] = {{"-1", -1}, {"150", 150}, {" 42", 42}, {"abc", 7}, {"", 7}, {"99999999999", 7}};
  for (const auto& c : cases) {
    WritePrivateProfileStringA("KeyProp", "Value", c.text, profile.Path().c_str());
    EXPECT_EQ(profile.ReadInt("KeyProp", "Value", 7), c.read) << c.text;
  }
  EXPECT_EQ(profile.ReadInt("KeyProp", "Absent", -3), -3);
  profile.WriteInt("KeyProp", "KeyType", -1);
  EXPECT_EQ(profile.ReadInt("KeyProp", "KeyType", 0), -1);
  DeleteFileA(profile.Path().c_str());
}

}  // namespace
