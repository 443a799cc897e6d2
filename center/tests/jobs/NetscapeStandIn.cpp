// A stand-in for the Netscape program of the e-mail tests: it appends its
// command line and the list file it names ("-compose @FILE") to the file
// that ZQ_NETSCAPE_RECORD names.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main() {
  char record[MAX_PATH] = "";
  if (!GetEnvironmentVariableA("ZQ_NETSCAPE_RECORD", record, MAX_PATH)) return 1;
  const std::string line = GetCommandLineA();
  std::string list;
  const size_t at = line.find(" -compose @");
  if (at != std::string::npos) {
    std::ifstream in(line.substr(at + std::strlen(" -compose @")), std::ios::binary);
    list.assign(std::istreambuf_iterator<char>(in), {});
  }
  FILE* out = std::fopen(record, "ab");
  if (!out) return 1;
  std::fprintf(out, "command %s\nlist %s\nend\n", line.c_str(), list.c_str());
  std::fclose(out);
  return 0;
}
