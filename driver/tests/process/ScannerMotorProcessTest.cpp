// ZqDrv32.dll against VirtualScanner.exe through Duma32.dll, with the INI
// files shipped beside the driver: connect in EPP mode, identify the model,
// reset, find home, move the motor, the virtual-key position and a carriage
// locked by the server's test hook; each case on a server of its own. With
// the server stopped the connect finds no scanner.
#include "VirtualScannerProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

// The driver's exports as a caller declares them.
extern "C" {
// Under extern "C" the names carry no parameter types, so these declarations must match the
// driver's exports by hand.
int SH_ConnectScanner(int mode, int force);
int16_t SH_GetErrCode(void);
int16_t SH_GetModelID(void);
const char* SH_GetInitKey(void);
const char* SH_GetInitFname(void);
void SH_GetDrviniFname(char* buffer);
int16_t SH_GetConnectionMode(void);
int SH_ResetScanner(int hot);
int16_t SH_MotorGetPos(void);
int SH_MotorMove(int lines, int autoMove, int half, int speed, int wait);
int SH_MotorMoveTo(int position, int autoMove, int half, int speed, int wait);
int SH_MotorMoveHome(int ignored, int wait);
int SH_MotorIsHome(int ms);
int SH_MotorMoveVKHome(int wait, int force);
}

namespace {

constexpr int kCommEpp = 4;
constexpr int kHomeLine = -400;  // the model's MotorFrontHome, optical lines from the glass top

std::string Folder() {
  char path[MAX_PATH] = {};
  SH_GetDrviniFname(path);
  // Cuts after the last backslash of the path the driver reports for zqdrv.ini. With no backslash
  // the result is empty.
  return std::string(path).substr(0, std::string(path).rfind('\\') + 1);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The carriage as the server sees it: optical lines from home, home sensor, lock.
struct CarriageState {
  int line = 0;
  int home = 0;
  int locked = 0;
};

// Skips the first two words, then the word before each of home and locked. Fields that fail to
// parse are left at 0.
CarriageState Carriage() {
  std::istringstream answer(VirtualScannerProcess::Control("carriage"));
  std::string word;
  CarriageState state;
  answer >> word >> word >> state.line >> word >> state.home >> word >> state.locked;
  return state;
}

// The driver's INI files as shipped; the cases change the model INI's switches.
class ShippedIni {
 public:
  ShippedIni() : driver_(ReadText(Folder() + "zqdrv.ini")), model_(ReadText(Folder() + "ZQScan6000.ini")) {}
  ~ShippedIni() {
    WriteText(Folder() + "zqdrv.ini", driver_);
    WriteText(Folder() + "ZQScan6000.ini", model_);
  }

 private:
  std::string driver_, model_;
};

void SetCheckLock(const char* value) {
  WritePrivateProfileStringA("ZQScan6000", "CheckLock", value, (Folder() + "ZQScan6000.ini").c_str());
}

std::string CheckLock() {
  char value[16] = {};
  GetPrivateProfileStringA("ZQScan6000", "CheckLock", "", value, sizeof value, (Folder() + "ZQScan6000.ini").c_str());
  return value;
}

class DriverOnVirtualScanner : public ::testing::Test {
 protected:
  // One snapshot serves the whole suite, so the files are restored only after its last case. A
  // CheckLock value left by one case is still set when the next case starts.
  static void SetUpTestSuite() { shipped_ = std::make_unique<ShippedIni>(); }
  static void TearDownTestSuite() { shipped_.reset(); }
  // Every case gets a server of its own, started before it runs.
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  static std::unique_ptr<ShippedIni> shipped_;
  VirtualScannerProcess server_;
};

std::unique_ptr<ShippedIni> DriverOnVirtualScanner::shipped_;

TEST_F(DriverOnVirtualScanner, ConnectsIdentifiesResetsAndFindsHome) {
  SetCheckLock("1");
  ASSERT_EQ("ok", VirtualScannerProcess::Control("place-carriage 3000"));
  ASSERT_EQ(1, SH_ConnectScanner(kCommEpp, 1)) << SH_GetErrCode();
  EXPECT_EQ(0x21, SH_GetModelID());
  EXPECT_STREQ("ZQScan6000", SH_GetInitKey());
  EXPECT_EQ(Folder() + "ZQScan6000.ini", SH_GetInitFname()) << "the model INI file is in use";
  EXPECT_EQ(kCommEpp, SH_GetConnectionMode());
  const CarriageState carriage = Carriage();
  EXPECT_EQ(0, carriage.line);
  EXPECT_EQ(1, carriage.home);
  EXPECT_EQ(kHomeLine, SH_MotorGetPos());
  EXPECT_EQ("0", CheckLock()) << "the lock test found the carriage free";
  EXPECT_EQ(0, SH_GetErrCode());
}

TEST_F(DriverOnVirtualScanner, MovesAndHomeSearch) {
  ASSERT_EQ(1, SH_ConnectScanner(kCommEpp, 1)) << SH_GetErrCode();
  // Moving 600 lines from home gives -400 + 600 = 200 for the driver and 600 for the server.
  ASSERT_EQ(1, SH_MotorMove(600, 1, 0, -1, 1));
  EXPECT_EQ(kHomeLine + 600, SH_MotorGetPos());
  EXPECT_EQ(600, Carriage().line);

  ASSERT_EQ(1, SH_MotorMoveTo(1000, 1, 1, -1, 1)) << "half steps";
  EXPECT_EQ(1000, SH_MotorGetPos());
  // The target is a driver position: 1000 - (-400) = 1400 server lines.
  EXPECT_EQ(1000 - kHomeLine, Carriage().line);

  ASSERT_EQ(1, SH_MotorMove(-10, 0, 0, -1, 1)) << "single steps";
  EXPECT_EQ(990, SH_MotorGetPos());
  // Ten steps back: 990 for the driver, 1390 for the server.
  EXPECT_EQ(990 - kHomeLine, Carriage().line);
  EXPECT_EQ(0, SH_MotorIsHome(10));

  ASSERT_EQ(1, SH_MotorMoveHome(0, 1));
  EXPECT_EQ(1, Carriage().home);
  EXPECT_EQ(kHomeLine, SH_MotorGetPos());
  EXPECT_NE(0, SH_MotorIsHome(10));
}

TEST_F(DriverOnVirtualScanner, VirtualKeyPosition) {
  ASSERT_EQ(1, SH_ConnectScanner(kCommEpp, 1)) << SH_GetErrCode();
  ASSERT_EQ(1, SH_MotorMoveVKHome(1, 1));
  // (-380 + -314) / 2 = -347, which is server line -347 + 400 = 53.
  const int middle = (-380 + -314) / 2;  // VKPos1 and VKpos2 of the model INI
  EXPECT_EQ(middle, SH_MotorGetPos());
  EXPECT_EQ(middle - kHomeLine, Carriage().line);

  ASSERT_EQ("ok", VirtualScannerProcess::Control("place-carriage 500"));
  EXPECT_EQ(1, SH_MotorMoveVKHome(1, 0));
  EXPECT_EQ(500, Carriage().line) << "the scanner still reports the position: no move";
}

TEST_F(DriverOnVirtualScanner, LockedCarriage) {
  ASSERT_EQ("ok", VirtualScannerProcess::Control("lock-carriage"));
  SetCheckLock("1");
  // A locked carriage with CheckLock set fails the connect with error 8.
  EXPECT_EQ(0, SH_ConnectScanner(kCommEpp, 1));
  EXPECT_EQ(8, SH_GetErrCode());
  EXPECT_EQ("1", CheckLock()) << "the switch stays until the carriage is found free";
  EXPECT_EQ(1, Carriage().locked);

  ASSERT_EQ("ok", VirtualScannerProcess::Control("unlock-carriage"));
  ASSERT_EQ(1, SH_ConnectScanner(kCommEpp, 1)) << SH_GetErrCode();
  EXPECT_EQ("0", CheckLock());
  EXPECT_EQ(1, Carriage().home);

  ASSERT_EQ("ok", VirtualScannerProcess::Control("lock-carriage"));
  // The successful connect above set CheckLock to 0, so this reset succeeds although the carriage
  // is locked again.
  EXPECT_EQ(1, SH_ResetScanner(0)) << "without CheckLock a reset does not test the lock";
  SetCheckLock("1");
  // With CheckLock set again, the same reset fails with 8.
  EXPECT_EQ(0, SH_ResetScanner(0));
  EXPECT_EQ(8, SH_GetErrCode());
}

// A plain test without the fixture, so no server is started for it. The connect finds no scanner
// and reports 2.
TEST(DriverWithoutVirtualScanner, NoScanner) {
  EXPECT_EQ(0, SH_ConnectScanner(kCommEpp, 1));
  EXPECT_EQ(2, SH_GetErrCode());
}

}  // namespace
