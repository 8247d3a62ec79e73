#include "foundation/PubRecord.h"

#include "foundation/LittleEndian.h"

#include <cstring>

namespace {

using N_LittleEndian::i32;
using N_LittleEndian::vPutI32;

void vZero(uint8_t* p, int32_t o, int32_t n) { std::memset(p + o, 0, static_cast<size_t>(n)); }

// The quote block 62-137: a day with activity (or a forced roll) makes the
// last value the reference and the day field at 126 the one at 130.
void vRollQuoteBlock(uint8_t* p, bool bForced) {
    int32_t iReference = i32(p, 62);
    int32_t i130 = i32(p, 130);
    const bool bIdle = i32(p, 102) == 0 && i32(p, 126) == 0 && i32(p, 90) == 0 && i32(p, 94) == 0;
    if (bForced || !bIdle) {
        iReference = i32(p, 102);
        i130 = i32(p, 126);
    }
    vZero(p, 62, 138 - 62);
    vPutI32(p, 62, iReference);
    vPutI32(p, 130, i130);
}

}  // namespace

void T_PubRecord::vDailyReset(uint8_t* p, bool bForced) {
    if (!p) return;
    vZero(p, kTickSerial, 2);
    vZero(p, kTradeTime, 4);

    // The extended area keeps two ints, a 10-byte text and the old reference.
    uint8_t aKeep[4 + 4 + 10 + 4];
    std::memcpy(aKeep, p + 274, 8);
    std::memcpy(aKeep + 8, p + 282, 10);
    std::memcpy(aKeep + 18, p + 335, 4);
    vZero(p, kExtended, kSize - kExtended);
    std::memcpy(p + 274, aKeep, 8);
    std::memcpy(p + 282, aKeep + 8, 10);
    std::memcpy(p + 335, aKeep + 18, 4);

    uint16_t wKind;
    std::memcpy(&wKind, p + kKind, 2);
    switch (wKind) {
    case 0: case 5: case 254: vZero(p, 152, 81); break;
    case 1: case 6: case 253: vZero(p, 150, 81); break;
    case 2: case 251: case 252: vZero(p, 166, 81); break;
    default: break;
    }

    switch (wKind) {
    case 0: case 5: case 254: case 1: case 253: case 6:
        if (bForced) std::memcpy(p + kPrevReference, p + kQuoteBlock, 4);
        vRollQuoteBlock(p, bForced);
        vZero(p, kDayArea, kDayAreaSize);
        break;
    case 2: case 251: case 252:
        vRollQuoteBlock(p, bForced);
        vZero(p, 138, 4);
        vZero(p, 142, 4);
        break;
    case 3: case 4:
        vRollQuoteBlock(p, bForced);
        vZero(p, kDayArea, kDayAreaSize);
        vZero(p, 144, 4);
        break;
    case 94:
        break;
    case 112: {
        uint8_t* b = p + kQuoteBlock;
        vZero(b, 0, 4);
        vZero(b, 4, 4);
        for (int32_t o = 12; o <= 52; o += 4) vZero(b, o, 4);
        for (int32_t o = 80; o <= 140; o += 4) vZero(b, o, 4);
        vZero(b, 60, 2);
        vZero(b, 73, 4);
        vZero(b, 79, 1);
        break;
    }
    default:
        vZero(p, kQuoteBlock, 203);
        break;
    }
}
