#pragma once
// The exchange's price step for a price in hundredths.
#include <cstdint>

int iTickSizeForPrice(int32_t p);
