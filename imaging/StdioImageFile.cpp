/*
 * Adapts a C stdio stream to the ImageFile interface. Each call forwards to fopen, fseek, ftell,
 * fread or fwrite, and reports false or -1 while no stream is open. Read and Write pass through
 * SwitchTo, which records the direction of the last transfer in m_last. Open and Seek reset that
 * record because they position the stream themselves.
 */
#include "StdioImageFile.h"

#include <climits>

bool StdioImageFile::Open(const char* path, Mode mode) {
  Close();
  const char* how = mode == Mode::Read ? "rb" : mode == Mode::ReadWrite ? "r+b" : "w+b";
  m_file = std::fopen(path, how);
  m_last = LastOp::None;
  return m_file != nullptr;
}

void StdioImageFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

bool StdioImageFile::Seek(int64_t offset, From from) {
  if (!m_file) return false;
  // Positions stay within what fseek takes on every target (long is 32-bit on Windows).
  int64_t target = offset;
  if (from == From::Current) {
    const int64_t position = GetPosition();
    if (position < 0) return false;
    target = position + offset;
  }
  if (from != From::End && (target < 0 || target > LONG_MAX)) return false;
  // From End accepts only offsets at or before the end of the file.
  if (from == From::End && (offset > 0 || offset < LONG_MIN)) return false;
  const int whence = from == From::End ? SEEK_END : SEEK_SET;
  m_last = LastOp::None;
  return std::fseek(m_file, static_cast<long>(from == From::End ? offset : target), whence) == 0;
}

int64_t StdioImageFile::GetPosition() {
  if (!m_file) return -1;
  return std::ftell(m_file);
}

int64_t StdioImageFile::Read(void* buffer, size_t n) {
  if (!m_file) return -1;
  SwitchTo(LastOp::Read);
  const size_t got = std::fread(buffer, 1, n, m_file);
  // A short count without the error flag means end of file, and the call still succeeds with the
  // smaller count.
  if (got < n && std::ferror(m_file)) {
    std::clearerr(m_file);
    return -1;
  }
  return static_cast<int64_t>(got);
}

bool StdioImageFile::Write(const void* buffer, size_t n) {
  if (!m_file) return false;
  SwitchTo(LastOp::Write);
  return std::fwrite(buffer, 1, n, m_file) == n;
}

void StdioImageFile::SwitchTo(LastOp op) {
  // Seeking by 0 from the current place moves nothing but gives stdio the positioning call it
  // needs between a read and a write.
  if (m_last != LastOp::None && m_last != op) std::fseek(m_file, 0, SEEK_CUR);
  m_last = op;
}
