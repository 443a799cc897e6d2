/*
 * Checks that CSkinStore asks a skin library for each id's state count and state pictures once per
 * set, keeps them per id, and gives each id back to the library's free function once. FakeSkin
 * plays the library through static counters and functions gathered into a SkinFunctions table. The
 * statics live for the whole program, so the test resets them itself. The second test binds the
 * same three functions from the real resource library and checks that a few ids get pictures.
 */
#include "CSkinStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "UiTestKit.h"

namespace {

// A skin library of two states per id whose state 1 of 2020 is missing.
struct FakeSkin {
  // Static because the table holds plain function pointers that carry no context to count into.
  static int countCalls, pictureCalls;
  // How often each id was given back, so a second free of one id would show as 2.
  static std::map<UINT, int> freed;
  static std::vector<uint8_t> picture;

  static WORD __cdecl Count(UINT) {
    ++countCalls;
    return 2;
  }
  // Gives the one shared picture for every request except state 1 of id 2020, which gets null.
  static const void* __cdecl Bitmap(UINT id, int state) {
    ++pictureCalls;
    return id == 2020 && state == 1 ? nullptr : picture.data();
  }
  static void __cdecl Free(UINT id) { ++freed[id]; }
  static SkinFunctions Functions() {
    SkinFunctions skin;
    skin.GetCtrlStateCount = &Count;
    skin.GetBmpRes = &Bitmap;
    skin.FreeBmpRes = &Free;
    return skin;
  }
};
int FakeSkin::countCalls = 0, FakeSkin::pictureCalls = 0;
std::map<UINT, int> FakeSkin::freed;
// A packed 8-bit DIB of one pixel: the 40-byte header, 256 colour entries of 4 bytes (1024 bytes,
// since biClrUsed is 0), and one 4-byte row, because the single pixel byte is padded to a multiple
// of 4.
std::vector<uint8_t> FakeSkin::picture = [] {
  std::vector<uint8_t> dib(40 + 1024 + 4, 0);
  const BITMAPINFOHEADER header{40, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(dib.data(), &header, sizeof header);
  return dib;
}();

TEST(CSkinStore, LoadsEachSetOnceAndFreesIt) {
  EnvironmentScope environment(false);
  FakeSkin::countCalls = FakeSkin::pictureCalls = 0;
  FakeSkin::freed.clear();
  CSkinStore store(FakeSkin::Functions());
  store.LoadDialogSet();
  // The dialog set holds 30 ids at 2 states each, which gives 30 count calls and 60 picture calls.
  EXPECT_EQ(FakeSkin::countCalls, 30);
  EXPECT_EQ(FakeSkin::pictureCalls, 60);
  store.LoadDialogSet();
  EXPECT_EQ(FakeSkin::countCalls, 30) << "no second round of calls";
  for (UINT id : CSkinStore::DialogIds()) {
    ASSERT_NE(store.GetStates(id), nullptr) << id;
    EXPECT_EQ(store.GetStates(id)->size(), 2u) << id;
  }
  EXPECT_NE(store.Picture(2020, 0), nullptr);
  EXPECT_EQ(store.Picture(2020, 1), nullptr) << "a missing picture leaves its slot empty";
  // State 7 lies past the 2 states the library reported, so Picture gives null.
  EXPECT_EQ(store.Picture(2063, 7), nullptr);
  // Ids 2061, 4000 and 3055 are in neither set and have no state list; 3000 is in the panel set
  // and has an empty list until that set loads.
  EXPECT_EQ(store.GetStates(2061), nullptr);
  EXPECT_EQ(store.GetStates(4000), nullptr);
  EXPECT_EQ(store.GetStates(3055), nullptr);
  EXPECT_TRUE(store.GetStates(3000)->empty()) << "the panel set is not loaded";

  store.LoadPanelSet();
  // Loading the panel set adds 30 more count calls, so that set also has 30 ids.
  EXPECT_EQ(FakeSkin::countCalls, 60);
  store.FreeDialogSet();
  // A second free of the same set must not free again: each id stays at one free.
  store.FreeDialogSet();
  EXPECT_EQ(FakeSkin::freed.size(), 30u);
  EXPECT_EQ(FakeSkin::freed[2063], 1);
  EXPECT_TRUE(store.GetStates(2063)->empty());
  // FreeAll also gives back the panel set's 30 ids, for 60 distinct ids.
  store.FreeAll();
  EXPECT_EQ(FakeSkin::freed.size(), 60u);
}

// Casts through void* because GetProcAddress returns a generic function pointer; a name the
// library lacks gives null.
template <class Function>
Function Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

TEST(CSkinStore, RealSkinLibraryGivesEveryPicture) {
  EnvironmentScope environment(false);
  // The library has to be found on the search path; the store lives in the inner block so its
  // pictures are freed before FreeLibrary unloads the library.
  const HMODULE library = LoadLibraryA("ZqRes32g.dll");
  ASSERT_NE(library, nullptr);
  SkinFunctions skin;
  skin.GetCtrlStateCount = Bind<RES_GetCtrlStateCountFn>(library, "RES_GetCtrlStateCount");
  skin.GetBmpRes = Bind<RES_GetBmpResFn>(library, "RES_GetBmpRes");
  skin.FreeBmpRes = Bind<RES_FreeBmpResFn>(library, "RES_FreeBmpRes");
  {
    CSkinStore store(skin);
    store.LoadDialogSet();
    store.LoadPanelSet();
    EXPECT_EQ(store.GetStates(3000)->size(), 11u) << "ten digits and the minus";
    for (UINT id : {2063u, 2071u, 2070u, 2080u, 3000u}) EXPECT_NE(store.Picture(id, 0), nullptr) << id;
  }
  FreeLibrary(library);
}

}  // namespace
