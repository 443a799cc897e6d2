#include "DriverLineReader.h"

#include "PortCommands.h"

CLineDecoder& TheLineReader() {
  static CLineDecoder reader;
  static const bool ready = reader.Init([](uint8_t* address, int length, uint32_t) {
    return SC_CmdRead(1, address, length);
  });
  (void)ready;  // a reader without its buffers reads nothing
  return reader;
}
