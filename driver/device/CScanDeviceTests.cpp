// The scanner object's hardware tests: the transfer test with the counting
// pattern, the line-buffer loop-back, the wave test and the optical-key wave
// tests.
#include "CScanDevice9820.h"

#include "CDib.h"
#include "ScanTables.h"
#include "WaveTestMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Fills the table's trailing entries: five of them after the lines entries in the 9800 tests, and
// four after a leading 0 and the lines entries in the 9820 tests.
constexpr uint8_t kTableEnd = 0x80;

}  // namespace

// Every run of width bytes counts 0, 1, 2, ... modulo 256.
bool CScanDevice::CountingRuns(const uint8_t* data, int width, int runs) {
  // Run r is checked from byte r * width onward, and the expected byte wraps, so j = 300 must hold
  // 44. The first mismatch returns false, and zero runs return true.
  for (int r = 0; r < runs; ++r)
    for (int j = 0; j < width; ++j)
      if (data[size_t(r) * width + size_t(j)] != uint8_t(j)) return false;
  return true;
}

int CScanDevice9800::XFerTest(int lines, int width, int pattern, const int16_t* exposure, int) {
  // The line table starts at lineTable inside lineBuffer and needs lines + 5 bytes. If 100 bytes
  // follow lineTable, at most 95 lines pass.
  if (lines <= 0 || width <= 0 || width > opticalWPixel || size_t(lines) + 5 > lineBuffer.size() - lineTable)
    return 0;
  // The first opticalWPixel bytes are the pixel mask: all cleared, then only the first width
  // pixels are marked with 1.
  std::memset(lineBuffer.data(), 0, size_t(opticalWPixel));
  std::memset(lineBuffer.data(), 1, size_t(width));
  uint8_t* table = lineBuffer.data() + lineTable;
  std::memset(table, 7, size_t(lines));
  std::memset(table + lines, kTableEnd, 5);
  // 24-bit bitmap of lines rows by width pixels, at the optical DPI on both axes; failing either
  // step reports no memory.
  CDib picture;
  if (!picture.NewPixelBmp(24, lines, width, uint16_t(caps.OpticalDPI[0]), uint16_t(caps.OpticalDPI[0])) ||
      !picture.AllocBuffer(lines)) {
    SetError(kErrNoMemory);
    return 0;
  }
  const int lineBytes = picture.GetWByte();
  int got = 0;
  {
    // The port is held only inside this block, so it is released before the debug picture is
    // written. If the hold fails, 0 is returned with nothing programmed.
    PortHold hold(*this);
    if (!hold.Held()) return 0;
    int back = 0, forward = 0;
    MotorCodes(0, back, forward);
    // The table count is the line count less one: the table's lines entries
    // and five end entries are lines + 4 + 1 bytes.
    ProgramScan(0, 0, pattern ? 0x80 : 0x70, pattern ? 0x40 : 0x20, back, forward, 0, exposure, 0x80,
                pattern ? 0xA6 : 0xA2, caps.WindowRight[0], lines - 1);
    got = ReadLines(picture.GetImgBuf(), lines, lineBytes);
    RegisterReset();
  }
  // Without a pattern the result is 1 whatever was read. With one, every line must arrive, and the
  // image must hold 3 * lines counting runs of width bytes.
  const int result = !pattern || (got == lines && CountingRuns(picture.GetImgBuf(), width, 3 * lines)) ? 1 : 0;
  // The picture is written whether the test passed or failed.
  WriteDebugPicture("xfer.bmp", picture.GetImgBuf(), lineBytes, lines, caps.OpticalDPI[0]);
  return result;
}

int CScanDevice9800::FIFOTest(int reg, int count, int) {
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  // Checked only after the port is held; a count of 0 passes through and compares nothing, giving
  // 1.
  if (count < 0) return 0;
  std::vector<uint8_t> buffer;
  try {
    // The first count bytes hold the written pattern and the next count bytes receive the
    // read-back; the extra 10 bytes are never touched here.
    buffer.assign(2 * size_t(count) + 10, 0);
  } catch (const std::bad_alloc&) {
    SetError(kErrNoMemory);
    return 0;
  }
  for (int i = 0; i < count; ++i) buffer[size_t(i)] = uint8_t(i);
  port.CmdRead1(2);
  port.CmdWrite(reg, buffer.data(), count);
  port.CmdRead1(2);
  uint8_t* back = buffer.data() + count;
  port.CmdRead(reg, back, count);
  // Compares the written bytes against the read-back half.
  return std::equal(buffer.begin(), buffer.begin() + count, back) ? 1 : 0;
}

// ---- wave tests ----

int CScanDevice9800::WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) {
  // Same bound as XFerTest; unlike it, every pixel of the sensor line is marked below.
  if (lines <= 0 || size_t(lines) + 5 > lineBuffer.size() - lineTable) return 0;
  std::memset(lineBuffer.data(), 1, size_t(opticalWPixel));
  uint8_t* table = lineBuffer.data() + lineTable;
  std::memset(table, 7, size_t(lines));
  std::memset(table + lines, kTableEnd, 5);
  // Three bytes per marked pixel, and all opticalWPixel pixels are marked.
  const int n = 3 * opticalWPixel;
  int back = 0, forward = 0;
  MotorCodes(0, back, forward);
  // hwPga is added to this value as 0 or 1.
  const int reg5 = block->MotorSwitch ? 0 : 0x40;
  const int reg3 = block->ChannelSwitch ? 0x70 : 0x80;
  const int reg4 = block->StartOption ? 0xA6 : 0xA2;
  return port.WaveTest(buffer, block->Resolution, opticalWPixel, n, lineBuffer.data(), table, lines, reg5 + hwPga,
                       reg3, reg4, back, forward, 0, reinterpret_cast<const uint16_t*>(block->Exposure), 0x80,
                       ScanTables::WaveWaitBytes(waitNByte, n));
}

int CScanDevice9820::WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) {
  int reg4 = 0;
  // Modes -1 and 1 share a code; any other mode returns 0 before the buffers are touched.
  switch (block->ScanMode) {
    case 0: reg4 = 0xA2; break;
    case 2: reg4 = 0x62; break;
    case -1:
    case 1: reg4 = 0x22; break;
    default: return 0;
  }
  // A positive Resolution is also needed as the divisor for step.
  if (block->Resolution <= 0 || lines <= 0 || size_t(lines) + 5 > lineBuffer.size() - lineTable) return 0;
  if (block->StartOption) reg4 |= 0x04;
  // With OpticalDPI 600 and Resolution 150, step is 4, so pixels 0, 4, 8, ... are marked. A
  // resolution above the optical one gives step 1.
  const int step = std::max(caps.OpticalDPI[0] / block->Resolution, 1);
  int marked = 0;
  for (int x = 0; x < opticalWPixel; ++x) {
    lineBuffer[size_t(x)] = x % step == 0 ? 1 : 0;
    marked += lineBuffer[size_t(x)];
  }
  // With 5100 sensor pixels and step 4, 1275 pixels are marked, giving n = 3825 in mode 0 and 1275
  // otherwise.
  const int n = block->ScanMode == 0 ? 3 * marked : marked;
  static const int kChannelBits[4] = {7, 4, 2, 1};
  const int bits = block->ScanMode == 0 ? 7 : kChannelBits[std::clamp<int>(block->ImgChannel, 0, 3)];
  uint8_t* table = lineBuffer.data() + lineTable;
  // The layout here is a leading 0, then lines entries, then four end marks: lines + 5 bytes in
  // all, as the bound check above allows.
  table[0] = 0;
  std::memset(table + 1, bits, size_t(lines));
  std::memset(table + 1 + lines, kTableEnd, 4);
  int back = 0, forward = 0;
  MotorCodes(0, back, forward);
  return port.WaveTestNS(buffer, block->Resolution, opticalWPixel, n, lineBuffer.data(), table, lines,
                         (block->MotorSwitch ? 0 : 0x40) + hwPga, block->ChannelSwitch ? 0x70 : 0x80, reg4, back,
                         forward, 0, reinterpret_cast<const uint16_t*>(block->Exposure), 0x80,
                         ScanTables::WaveWaitBytes(waitNByte, n), frontEnd);
}

void CScanDevice9820::PreWaveTest(int keyPixels, const ScanParamBlock* block) {
  const ModelIni model = Model();
  const int waveDpi = model.Int(ModelKeys::WaveTestDPI);
  // The six fields' samples are one line of the key wave tests: more than
  // the sensor line holds cannot be marked.
  if (waveDpi <= 0 || keyPixels <= 0 || 6 * keyPixels > opticalWPixel) return;
  keys.waveDpi = int16_t(waveDpi);
  keys.keyPixels = int16_t(keyPixels);
  // With OpticalDPI 600 and waveDpi 300, r is 2 and keyStep is 2. A centre of 279 with keyPixels
  // 20 then starts at (279 - 10) * 2 = 538.
  const double r = double(caps.OpticalDPI[0]) / waveDpi;
  keys.keyStep = int16_t(std::max(caps.OpticalDPI[0] / waveDpi, 1));
  // Centres the VKeyCenter key does not give keep these defaults.
  int16_t centres[6] = {279, 422, 573, 714, 867, 1003};
  model.Numbers(ModelKeys::VKeyCenter, centres, 6);
  for (int k = 0; k < 6; ++k) keys.keyStart[k] = int16_t((centres[k] - keyPixels / 2) * r);
  // The table is built only while empty. A later call with other counts updates keyStart but
  // reuses the old marks until EndWaveTest empties the table.
  if (keys.keyTable.empty()) {
    try {
      keys.keyTable.assign(size_t(opticalWPixel), 0);
    } catch (const std::bad_alloc&) {
      // The table stays empty, so KeyWaveTest returns 0.
      return;
    }
    // Marks stay within the sensor line whatever the INI says.
    for (int k = 0; k < 6; ++k)
      for (int i = 0; i < keyPixels; ++i) {
        const int x = keys.keyStart[k] + i * keys.keyStep;
        if (x >= 0 && x < opticalWPixel) keys.keyTable[size_t(x)] = 1;
      }
  }
  port.ReadImgInit(0, opticalWPixel, waveDpi, -1);
  PortHold hold(*this);
  if (!hold.Held()) return;
  if (frontEnd) port.Cmd2Write(0, 0, 0);
  // Register 25 is saved here and written back at the end with bit 0 set.
  const int kept25 = port.CmdRead1(25);
  int back = 0, forward = 0;
  MotorCodes(0, back, forward);
  // Bits 2 to 5 of the back code go into the low nibble: a back code of 0x2C gives 0x0B | 0x70 =
  // 0x7B.
  port.CmdWrite1(3, ((back >> 2) & 0x0F) | 0x70);
  port.CmdWrite1(5, 0x40);
  for (int i = 0; i < 4; ++i) port.CmdWrite1(9 + i, block->Exposure[i] & 0xFF);
  port.CmdWrite1(13, 0x80);
  port.CmdWrite1(17, 0);
  // Keeps the top two bits of register 22 and replaces the low six with the forward code.
  port.CmdWrite1(22, (port.CmdRead1(22) & 0xC0) | (forward & 0x3F));
  static const uint8_t kKeyLines[6] = {0, 7, 0x80, 0x80, 0x80, 0x80};
  port.CmdWrite(7, kKeyLines, 6);
  port.CmdWrite(6, keys.keyTable.data(), int(keys.keyTable.size()));
  NoteWaveTestNSTables(0x22, waveDpi);
  port.CmdWrite1(4, 0x20);
  port.CmdWrite1(4, 0);
  port.CmdWrite1(5, 0x40);
  port.CmdWrite1(25, kept25 | 1);
}

// Reads lines x 6 x keyPixels bytes: the counts the caller gave here and to
// PreWaveTest, by which it sizes its buffer (the export has no buffer size).
int CScanDevice9820::KeyWaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) {
  // Requires the table built by PreWaveTest; before it, after a failed build, or after
  // EndWaveTest, this returns 0.
  if (keys.keyTable.empty() || lines <= 0 || size_t(lines) + 5 > lineBuffer.size() - lineTable) return 0;
  const int n = 6 * keys.keyPixels;
  uint8_t* table = lineBuffer.data() + lineTable;
  table[0] = 0;
  std::memset(table + 1, 2, size_t(lines));
  std::memset(table + 1 + lines, kTableEnd, 4);
  int back = 0, forward = 0;
  MotorCodes(0, back, forward);
  // The port's result is truncated to int16_t before it is returned.
  return int16_t(port.WaveTestNS(buffer, block->Resolution, opticalWPixel, n, keys.keyTable.data(), table, lines,
                                 hwPga ? 0x41 : 0x40, 0x70, 0x22, back, forward, 0,
                                 reinterpret_cast<const uint16_t*>(block->Exposure), 0x80,
                                 ScanTables::WaveWaitBytes(waitNByte, n), frontEnd));
}

// Swapping with an empty vector releases the storage, and the empty table makes the next
// PreWaveTest rebuild it.
void CScanDevice9820::EndWaveTest() { std::vector<uint8_t>().swap(keys.keyTable); }
