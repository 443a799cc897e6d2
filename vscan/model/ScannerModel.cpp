#include "ScannerModel.h"

#include "DeviceContract.h"

#include <chrono>

using namespace DeviceContract;

namespace {

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A block write that keeps the downloaded table as it came.
RegisterFile::BlockWriteHook KeepTable(std::vector<uint8_t>& table) {
  return [&table](const uint8_t* buffer, int length) {
    table.assign(buffer, buffer + length);
    return length;
  };
}

}  // namespace

ScannerModel::ScannerModel(Motor::Clock clock)
    : port_(registers_), engine_(glass_), motor_(carriage_, clock ? std::move(clock) : SteadyMicros) {
  frontEnd_.Attach(registers_);
  motor_.Attach(registers_);
  motor_.OnMoveStart([this] { TakeCarriageFromScan(); });
  InstallImageHooks();
  InstallIdentityHooks();
  PowerOn();
}

void ScannerModel::PowerOn() {
  engine_.Stop();
  for (int reg = 0; reg < RegisterFile::kCount; ++reg) registers_.SetLatch(reg, 0);
  registers_.SetLatch(reg::kIdLamp, kChipId);
  pixelTable_.clear();
  lineTable_.clear();
  correction_.clear();
  gamma_.clear();
  motor_.Stop();
  carriage_.PlaceAtLine(0);
  scanMoved_ = false;
}

void ScannerModel::InstallImageHooks() {
  registers_.OnBlockRead(reg::kImageData, [this](uint8_t* buffer, int length) { return engine_.Drain(buffer, length); });
  registers_.OnRead(reg::kImageData, [this] {
    uint8_t byte = 0xFF;
    engine_.Drain(&byte, 1);
    return byte;
  });
  // The fill level is taken when its low byte is read and served from that
  // snapshot by the two registers after it, so the three bytes agree.
  registers_.OnRead(reg::kFillLow, [this] {
    fillSnapshot_ = engine_.FillLevel();
    return static_cast<uint8_t>(fillSnapshot_);
  });
  registers_.OnRead(reg::kFillMiddle, [this] { return static_cast<uint8_t>(fillSnapshot_ >> 8); });
  registers_.OnRead(reg::kFillHigh, [this] {
    return static_cast<uint8_t>(((fillSnapshot_ >> 16) & 1) | (motor_.Busy() ? 0x80 : 0));
  });
  registers_.OnWrite(reg::kFillMiddle, [this](uint8_t value) { StartCommand(value); });
  registers_.OnBlockWrite(reg::kPixelTable, KeepTable(pixelTable_));
  registers_.OnBlockWrite(reg::kLineTable, KeepTable(lineTable_));
  registers_.OnBlockWrite(reg::kCorrection, KeepTable(correction_));
  registers_.OnBlockWrite(reg::kGammaTables, KeepTable(gamma_));
  registers_.OnBlockWrite(reg::kImageData,
                          [this](const uint8_t* buffer, int length) { return engine_.Loopback(buffer, length); });
}

void ScannerModel::InstallIdentityHooks() {
  registers_.OnRead(reg::kChipInfo, [] { return kChipInfoValue; });
  registers_.OnRead(reg::kHomeSize, [this] {
    motor_.Advance();
    const uint8_t home = carriage_.AtHome() ? 0x80 : 0;
    return static_cast<uint8_t>(home | 0x40);  // 0x40: 128 KiB line buffer
  });
}

// A scan moves the carriage by its own steps. Whatever comes after it (its
// stop, a motor move or step, the next scan) finds the carriage where those
// steps took it, also when the scan still runs: a scanner left scanning (its
// stop lost while it was unplugged) is then moved home from where it stands.
void ScannerModel::TakeCarriageFromScan() {
  if (scanMoved_) carriage_.PlaceAtLine(engine_.CarriageLine());
  scanMoved_ = false;
}

// Register 4: bit 5 stops the scan and clears the line buffer, bit 0 starts
// one with the mode in bits 6 and 7 and the settings of the other registers.
void ScannerModel::StartCommand(uint8_t value) {
  if (value & kStartStop) {
    engine_.Stop();
    TakeCarriageFromScan();
  }
  if (!(value & kStartRun)) return;
  ScanEngine::Setup setup;
  setup.mode = value & kModeMask;
  setup.option = value & kStartOption;
  setup.channels = registers_.Latch(reg::kFillLow);
  setup.motor = registers_.Latch(reg::kFillHigh);
  setup.quality = registers_.Latch(reg::kQuality);
  setup.threshold = registers_.Latch(reg::kThreshold);
  setup.pixelTable = pixelTable_;
  setup.lineTable = lineTable_;
  setup.correction = correction_;
  setup.gamma = gamma_;
  // LM9820: black offsets in front-end registers 1 to 3, gains in 4 to 6.
  for (int c = 0; c < 3; ++c) {
    setup.frontEnd.offset[c] = frontEnd_.Get(1 + c);
    setup.frontEnd.gain[c] = frontEnd_.Get(4 + c);
  }
  motor_.Stop();
  TakeCarriageFromScan();
  setup.firstLine = carriage_.Line();
  engine_.Start(setup);
  scanMoved_ = true;
}
