// The front ends of the LM9820 family: the LM9820 (gains in front-end
// registers 4 to 6, black offsets in 1 to 3) and the WF8143, with the
// hardware gamma tables of the controller and the code conversions.
#include "CScanDevice9820.h"

#include "AllocZeroed.h"
#include "CGammaFilter.h"
#include "LogTexts.h"

#include <algorithm>
#include <vector>

int CScanDevice9820::InitChip(int hot, int stored) { return frontEnd ? InitLM9820(hot, stored) : InitWF8143(hot); }

// List values 1 to 10: front-end registers 0 to 3, the three gains, front-end
// register 7, controller registers 18 and 19.
int CScanDevice9820::InitLM9820(int hot, int stored) {
  const ModelIni ini = Model();
  int16_t v[10] = {};
  ini.Numbers(ModelKeys::LM9820REG[sensorType], "", v, 10);
  if (hot) {
    ini.Numbers(ModelKeys::BkOffset, v + 1, 3);
    ini.Numbers(ModelKeys::VGA, v + 4, 3);
  }
  if (stored)
    std::copy(blackOffset, blackOffset + 3, v + 1);
  else
    std::copy(v + 1, v + 4, blackOffset);
  std::copy(v + 4, v + 7, gain);

  PortHold hold(*this);
  if (!hold.Held()) return 0;
  port.CmdWrite1(18, v[8]);
  port.CmdWrite1(19, v[9]);
  for (int reg = 0; reg < 4; ++reg) port.Cmd2Write(0, reg, v[reg]);
  port.Cmd2Write(0, 7, v[7]);
  if (hot) return 1;
  DownloadHwGamma(1);
  return ClearPixelTable(size_t(std::max<int>(0, 3 * opticalWPixel)), LogTexts::kLM9820NoMemory) ? 1 : 0;
}

// Of the twenty list values, 2 to 4 go to front-end registers 1 to 3, 6 to
// register 5, 10 to register 35, 14 to register 39; 15 to 17 are the gains,
// 18 the control byte, 19 and 20 controller registers 18 and 19.
int CScanDevice9820::InitWF8143(int hot) {
  int16_t v[20] = {};
  Model().Numbers(ModelKeys::WF8143REG[sensorType], "", v, 20, ModelKeys::kWF8143Chars);
  std::copy(v + 14, v + 17, gain);
  feControl = v[17];

  PortHold hold(*this);
  if (!hold.Held()) return 0;
  port.CmdWrite1(18, v[18]);
  port.CmdWrite1(19, v[19]);
  for (int reg = 1; reg <= 3; ++reg) port.Cmd2Write(0, reg, v[reg]);
  port.Cmd2Write(0, 5, caps.AdcBits == 10 ? 0 : v[5]);
  port.Cmd2Write(0, 35, v[9]);
  port.Cmd2Write(0, 39, v[13]);
  if (hot) return 1;
  DownloadHwGamma(1);
  return ClearPixelTable(size_t(std::max<int>(0, 3 * opticalWPixel)), LogTexts::kWF8143NoMemory) ? 1 : 0;
}

int CScanDevice9820::WriteGainOffset() {
  for (int16_t& g : gain) g = std::clamp<int16_t>(g, 0, maxCode);
  if (!frontEnd) return port.Cmd2Write(0, 43, feControl);
  port.Cmd2Write(0, 4, gain[0]);
  port.Cmd2Write(0, 5, gain[1]);
  return port.Cmd2Write(0, 6, gain[2]);
}

// Three tables of 2^AdcBits entries, red, green, blue, in one block to
// register 21: the plain curve, or the tone parameters of HwGamma1 to 3.
int CScanDevice9820::DownloadHwGamma(int identity) {
  const uint16_t bits = uint16_t(caps.AdcBits);
  if (bits < 8 || bits > 16) return 1;
  const size_t size = size_t(1) << bits;
  std::vector<uint8_t> tables;
  if (!AllocZeroed(tables, 3 * size)) return 1;
  for (int k = 0; k < 3; ++k) {
    int16_t p[5] = {};
    if (!identity) Model().Numbers(ModelKeys::HwGamma[k], p, 5);
    CGammaFilter::CalcTable(tables.data() + k * size, bits, p[0], p[1], p[2], p[3], p[4]);
  }
  port.CmdRead1(2);
  port.CmdWrite(21, tables.data(), int(tables.size()));
  return 1;
}

// (value / reference - 1) / 0.0645, as a code 0 to 31.
int CScanDevice9820::GainToCode(double value, double reference) {
  if (!frontEnd) return 0;
  const double r = reference != 0 ? reference : 1;
  return int(std::clamp((value / r - 1) * 15.503875968992247, 0.0, 31.0));
}

double CScanDevice9820::OffsetToCode(double value, double reference) {
  if (reference <= 0) return 255;
  return (value / reference - 1) * 128;
}
