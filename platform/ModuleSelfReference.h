// A counted reference of this library on itself. The library that loaded it
// may free it while a handler of one of its windows still runs (the handler's
// loop dispatched the call that frees it); the reference keeps the code
// loaded until then. It may only be given back inside one of the library's
// exports once no handler runs: the caller of the export holds a reference of
// its own, so the library cannot be freed under the call.
#pragma once

class ModuleSelfReference {
 public:
  // Takes the reference unless it is held.
  static void Take();
  // Gives it back, called from an export.
  static void Drop();
  static bool Held();
};
