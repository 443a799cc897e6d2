// What the device-class tests share: a folder with a long name (longer than
// the capability record's 128-byte IniPath) holding zqdrv.ini and model INI
// files, a device class that shows its fields, and the recording port.
#pragma once

#include "CScanDevice9820.h"
#include "RecordingPort.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

// A device whose fields the tests read and set.
template <typename Base>
class Exposed : public Base {
 public:
  using Base::Base;
  using Base::blackOffset;
  using Base::caps;
  using Base::chipId;
  using Base::feControl;
  using Base::frontEnd;
  using Base::gain;
  using Base::homeLine;
  using Base::hwPga;
  using Base::isCis;
  using Base::lineBuffer;
  using Base::lineTable;
  using Base::maxCode;
  using Base::motorPos;
  using Base::motorSpeed;
  using Base::opticalWPixel;
  using Base::sensorType;
  using Base::waitNByte;
};
using Device9820 = Exposed<CScanDevice9820>;
using Device9800 = Exposed<CScanDevice9800>;

class LongFolder {
 public:
  LongFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "zqdrv test " + std::to_string(GetCurrentProcessId()) + " " +
            std::string(150, 'x');
    CreateDirectoryA(path_.c_str(), nullptr);
    path_ += "\\";
  }
  ~LongFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((path_ + found.cFileName).c_str());
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

 private:
  std::string path_;
};

// zqdrv.ini naming chip 0x21 (register 10 = 0xA1: contact sensor, LM9820)
// as model "VS600" with the given model keys.
inline std::string DriverIni(const std::string& modelKeys, const std::string& control = "") {
  return "[TQM5301]\r\n33=VS600\r\n[KV07]\r\n[Control]\r\n" + control + "[VS600]\r\n" + modelKeys;
}

class DeviceTest : public ::testing::Test {
 protected:
  std::string Ini() const { return folder.File("zqdrv.ini"); }
  // A device connected to the recording port, its INI written first.
  template <typename D = Device9820>
  std::unique_ptr<D> Make(const std::string& ini) {
    folder.Write("zqdrv.ini", ini);
    return std::make_unique<D>(Ini().c_str(), port, clock);
  }
  std::string Key(const char* section, const char* key) const {
    char text[128];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, Ini().c_str());
    return text;
  }

  LongFolder folder;
  RecordingPort port;
  StepClock clock;
};
