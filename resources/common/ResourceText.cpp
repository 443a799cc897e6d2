#include "ResourceText.h"

std::string LoadResourceText(HMODULE module, unsigned id) {
  // With a zero buffer size LoadStringW hands out the resource's own UTF-16
  // text, which is not zero-terminated, so any length fits.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}
