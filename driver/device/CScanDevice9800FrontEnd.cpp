// The LM9801 front end of the LM9800 family: its register lists per sensor
// type, the gain nibble in front-end register 6, and the offset conversion.
#include "CScanDevice9800.h"

#include "AllocZeroed.h"
#include "LogTexts.h"

#include <algorithm>
#include <vector>

namespace {

// Front-end registers 0 to 7 per sensor type.
const int16_t kLM9801Lists[4][8] = {
    {0x0B, 0xE9, 0xF4, 0x8E, 0x31, 0x00, 0x00, 0xF0},
    {0x9A, 0xE8, 0xF8, 0x8E, 0x31, 0x00, 0x00, 0xF0},
    {0xF0, 0x3D, 0xF4, 0x02, 0x0F, 0x00, 0x00, 0x00},
    {0x9A, 0xE8, 0xFC, 0x8E, 0x31, 0x00, 0x00, 0xF0},
};

}  // namespace

int CScanDevice9800::InitChip(int hot, int) { return InitLM9800(hot); }

int CScanDevice9800::InitLM9800(int hot) {
  int16_t list[8];
  std::copy(std::begin(kLM9801Lists[sensorType]), std::end(kLM9801Lists[sensorType]), list);
  Model().Numbers(ModelKeys::LM9801REG[sensorType], "", list, 8, ModelKeys::kLM9801Chars);
  feControl = int16_t((list[6] & 0x0F) | 0x80);

  PortHold hold(*this);
  if (!hold.Held()) return 0;
  const int count = hot ? 5 : 8;  // a warm front end keeps its offsets and gain
  for (int reg = 0; reg < count; ++reg) port.Cmd2Write(0, reg, list[reg]);
  if (!hot && !ClearPixelTable(size_t(std::max(0, 3 * caps.WindowRight[0])), LogTexts::kLM9800NoMemory)) return 0;
  return 1;
}

bool CScanDevice9800::ClearPixelTable(size_t bytes, const char* noMemoryLog) {
  std::vector<uint8_t> zeros;
  if (!AllocZeroed(zeros, bytes)) {
    SetError(kErrNoMemory);
    WriteLog(noMemoryLog, 0);
    return false;
  }
  WriteGainOffset();
  port.CmdRead1(2);
  port.CmdWrite(8, zeros.data(), int(zeros.size()));
  return true;
}

int CScanDevice9800::WriteGainOffset() {
  const uint8_t r6 = port.Cmd2Read(0, 6);
  return port.Cmd2Write(0, 6, (r6 & 0xF0) | feControl);
}

int CScanDevice9800::DownloadHwGamma(int) { return 1; }

int CScanDevice9800::GainToCode(double, double) { return 0; }

// The per-pixel correction code; a reference of 0 (no light) gives the
// largest byte, 255.
double CScanDevice9800::OffsetToCode(double value, double reference) {
  if (reference <= 0) return 255;
  return (value / reference - 1) * 131.28205128205127;
}

int CScanDevice9800::CalibrateBkOffset(const int16_t*, uint8_t*, int, int) { return 0; }
