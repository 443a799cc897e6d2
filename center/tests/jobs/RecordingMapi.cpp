// A Simple MAPI library for the tests: MAPISendDocuments appends what it was
// given to the file that ZQ_MAPI_RECORD names and answers the number in
// ZQ_MAPI_RESULT (0, success, when unset).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" {

ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR, LPSTR, ULONG, ULONG, void* session) {
  if (session) *static_cast<ULONG_PTR*>(session) = 1;
  return 0;
}

ULONG WINAPI MAPILogoff(ULONG_PTR, ULONG_PTR, ULONG, ULONG) { return 0; }

ULONG WINAPI MAPISendDocuments(ULONG_PTR uiParam, LPSTR delimiter, LPSTR paths, LPSTR names, ULONG reserved) {
  char record[MAX_PATH] = "", result[16] = "";
  if (GetEnvironmentVariableA("ZQ_MAPI_RECORD", record, MAX_PATH)) {
    if (FILE* out = std::fopen(record, "ab")) {
      std::fprintf(out, "window %s\ndelimiter %s\npaths %s\nnames %s\nreserved %lu\n", uiParam ? "yes" : "no",
                   delimiter ? delimiter : "(null)", paths ? paths : "(null)", names ? names : "(null)",
                   static_cast<unsigned long>(reserved));
      std::fclose(out);
    }
  }
  return GetEnvironmentVariableA("ZQ_MAPI_RESULT", result, sizeof result) ? std::strtoul(result, nullptr, 10) : 0;
}
}
