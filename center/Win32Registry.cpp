/*
 * Reads and writes registry values under the local machine or the current user. Each call opens
 * its key through Key just for that call, and the key is closed on return. A failure gives nullopt
 * or false, or writes nothing.
 */
#include "Win32Registry.h"

#include <windows.h>

#include <vector>

namespace {

// An open key, closed with its scope.
class Key {
 public:
  Key(RegistryRoot root, const std::string& path, REGSAM access) {
    // Any root other than LocalMachine maps to the current user.
    const HKEY base = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // A failed open leaves key_ null, and every caller checks Handle before using it.
    if (RegOpenKeyExA(base, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  // Copying is barred so the handle is closed exactly once.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY Handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

void Write(RegistryRoot root, const std::string& path, const std::string& name, DWORD type, const void* data,
           size_t size) {
  Key key(root, path, KEY_SET_VALUE);
  if (!key.Handle()) return;
  RegSetValueExA(key.Handle(), name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

}  // namespace

std::optional<std::string> Win32Registry::FirstSubkey(RegistryRoot root, const std::string& path) {
  Key key(root, path, KEY_READ);
  if (!key.Handle()) return std::nullopt;
  // Registry key names are at most 255 characters, so 256 bytes hold any name with its null.
  char name[256];
  // The size goes in as the buffer length and comes back as the name's length without the null.
  DWORD size = sizeof name;
  // Index 0 is the first subkey; a key with no subkeys gives ERROR_NO_MORE_ITEMS and so nullopt.
  if (RegEnumKeyExA(key.Handle(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(name, size);
}

std::optional<std::string> Win32Registry::ReadText(RegistryRoot root, const std::string& path,
                                                   const std::string& name, size_t maxBytes) {
  Key key(root, path, KEY_READ);
  if (!key.Handle()) return std::nullopt;
  // One byte beyond maxBytes stays zero, so a value that fills maxBytes without its own null still
  // ends in one.
  std::vector<char> value(maxBytes + 1, '\0');
  DWORD size = static_cast<DWORD>(maxBytes), type = 0;
  if (RegQueryValueExA(key.Handle(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  // The text stops at the first null, which drops the terminator the registry stores.
  return std::string(value.data());
}

bool Win32Registry::KeyExists(RegistryRoot root, const std::string& path) {
  return Key(root, path, KEY_READ).Handle() != nullptr;
}

void Win32Registry::WriteNumber(RegistryRoot root, const std::string& path, const std::string& name,
                                uint32_t value) {
  const DWORD number = value;
  Write(root, path, name, REG_DWORD, &number, sizeof number);
}

void Win32Registry::WriteText(RegistryRoot root, const std::string& path, const std::string& name,
                              const std::string& value) {
  // The size counts the terminating null, which REG_SZ data includes.
  Write(root, path, name, REG_SZ, value.c_str(), value.size() + 1);
}
