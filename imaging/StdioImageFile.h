// An ImageFile over a C stdio stream, opened and closed by the object.
#pragma once

#include "ImageFile.h"

#include <cstdio>

class StdioImageFile : public ImageFile {
public:
  enum class Mode { Read, ReadWrite, Create };

  StdioImageFile() = default;
  ~StdioImageFile() override { Close(); }
  StdioImageFile(const StdioImageFile&) = delete;
  StdioImageFile& operator=(const StdioImageFile&) = delete;

  // Create makes a new empty file (replacing one), ReadWrite opens an
  // existing one for update; false when the file cannot be opened.
  bool Open(const char* path, Mode mode);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }

  bool Seek(int64_t offset, From from) override;
  int64_t GetPosition() override;
  int64_t Read(void* buffer, size_t n) override;
  bool Write(const void* buffer, size_t n) override;

private:
  enum class LastOp { None, Read, Write };
  // stdio needs a positioning call between a read and a write on one stream.
  void SwitchTo(LastOp op);

  std::FILE* m_file = nullptr;
  LastOp m_last = LastOp::None;
};
