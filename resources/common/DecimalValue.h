// Numbers kept as resource texts.
#pragma once

// The decimal value of the text's leading digits after an optional sign; 0
// when there are none (also for a null text). Values beyond the int range
// saturate.
int DecimalValue(const char* text);
