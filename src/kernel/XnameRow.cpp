#include "kernel/XnameRow.h"

namespace N_XnameRow {

int32_t iBest5Offset(uint16_t wClass) {
    switch (wClass) {
    case 0: case 5: case 254:
        return 150;
    case 1: case 6: case 253:
        return 148;
    case 2: case 251: case 252:
        return 164;
    default:
        return -1;
    }
}

}  // namespace N_XnameRow

void vResetRowDayFields(uint8_t* pRow, bool bMarketHadVolume) {
    using namespace N_XnameRow;
    if (!pRow) return;
    int32_t yesterdayVolume = iGet32(pRow, kYesterdayVolume);
    int32_t reference = iGet32(pRow, kReference);
    int32_t yesterdayFixed = iGet32(pRow, kYesterdayFixedVolume);
    if (bMarketHadVolume) {
        yesterdayVolume = iGet32(pRow, kTotalVolume);
        if (iGet32(pRow, kLast) != 0) reference = iGet32(pRow, kLast);
        yesterdayFixed = iGet32(pRow, kFixedVolume);
    }
    std::memset(pRow + kIdentitySize, 0, kDataSize);
    vSet32(pRow, kYesterdayVolume, yesterdayVolume);
    vSet32(pRow, kReference, reference);
    vSet32(pRow, kYesterdayFixedVolume, yesterdayFixed);
}
