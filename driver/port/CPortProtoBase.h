#pragma once

#include <cstdint>

// The port protocol's interface: register and block access to the scanner
// over a printer port. Every operation here is the do-nothing default; the
// virtual operations keep their table order, including six that the system
// never calls.
class CPortProtoBase {
 public:
  CPortProtoBase() = default;
  CPortProtoBase(const CPortProtoBase&) = delete;
  CPortProtoBase& operator=(const CPortProtoBase&) = delete;

  virtual void SetTimeout(uint32_t ms);
  virtual void SetBase(uint16_t base);
  virtual int Open();
  virtual int Close();
  virtual int Spare5();
  virtual int Read(uint8_t* buffer, int length);
  virtual uint8_t Read1();
  virtual int Write(const uint8_t* buffer, int length);
  virtual int Write1(uint8_t value);
  virtual int CmdRead(uint8_t reg, uint8_t* buffer, int length);
  virtual uint8_t Cmd2Read(uint8_t bank, uint8_t reg);
  virtual uint8_t CmdRead1(uint8_t reg);
  virtual uint16_t CmdRead2(uint8_t reg);
  virtual int CmdWrite(uint8_t reg, const uint8_t* buffer, int length);
  virtual int Cmd2Write(uint8_t bank, uint8_t reg, uint8_t value);
  virtual int CmdWrite1(uint8_t reg, uint8_t value);
  virtual void Spare17(int value);
  virtual uint16_t Spare18();
  virtual int Spare19(int value);
  virtual int Spare20();
  virtual int Spare21();

  // The error word: returned and cleared by SC_GetErrCode; no bridge
  // operation sets it.
  uint16_t TakeErrorWord();
  uint32_t Timeout() const { return timeout_; }
  uint16_t Base() const { return base_; }
  uint16_t PortType() const { return portType_; }
  void SetPortType(uint16_t type) { portType_ = type; }
  bool IsOpen() const { return open_ != 0; }

 protected:
  uint16_t errorWord_ = 0;
  uint16_t statusPort_ = 0;
  uint16_t controlPort_ = 0;
  uint16_t extendedControlPort_ = 0;
  uint16_t dataPort_ = 0;
  uint32_t timeout_ = 100;
  int32_t open_ = 0;
  uint16_t base_ = 0;
  uint16_t portType_ = 3;
};
