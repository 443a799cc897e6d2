#pragma once

// What differs between the two builds of the port library.
struct PortVariant {
  const char* devicePath;   // the kernel port driver
  const char* pipePath;     // the virtual scanner's pipe
  int ringSize;             // samples the port monitor remembers
  bool packedWaveTest;      // the wave-test record keeps bytes as bytes (37 bytes)
};

// Windows NT: DumaDevDV. Windows 95/98: the virtual device Rendlo.
extern const PortVariant kDumaVariant;
extern const PortVariant kDuma32Variant;
