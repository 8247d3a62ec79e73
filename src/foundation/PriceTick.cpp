#include "foundation/PriceTick.h"

int iTickSizeForPrice(int32_t p) {
    if (p < 500) return 1;
    if (p < 1500) return 5;
    if (p < 5000) return 10;
    if (p <= 14999) return 50;
    if (p < 100000) return 100;
    return 500;
}
