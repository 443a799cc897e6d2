/*
 * Reads texts from this module's own string table through LoadResourceText.
 */
#include "OemTexts.h"

#include "ResourceText.h"
#include "ThisModule.h"

std::string LoadOemText(unsigned id) { return LoadResourceText(ThisModule(), id); }
