#include "foundation/RelayKey.h"

int iRelayKeyLayout(uint16_t t, int n) {
    auto lay = [n](int iLen) { return n == iLen ? 1 : 2; };
    switch (t) {
        case 11: case 317: return lay(44);
        case 52: return lay(9);
        case 309: case 2309: return lay(22);
        case 310: case 2310: return lay(36);
        case 311: case 312: case 2311: case 2312: return lay(50);
        case 313: case 318: case 2313: case 2318: return lay(30);
        case 315: case 2315: return lay(42);
        case 316: case 2316: return lay(31);
        case 2317: return lay(49);
        default: break;
    }
    if ((t >= 321 && t <= 327) || (t >= 2319 && t <= 2321)) return 2;
    return 1;
}

bool bGetRelayKey(const uint8_t* pRecord, int iLength, T_RelayKey& tKey) {
    if (!pRecord || iLength < 1 || pRecord[0] != '*') return false;
    const uint8_t* b = pRecord + 1;
    int n = iLength - 1;
    if (n < 2) return false;
    uint16_t wType = static_cast<uint16_t>(b[0] | (b[1] << 8));
    int iLayout = iRelayKeyLayout(wType, n);
    // The record must hold every byte its layout reads.
    if (n < (iLayout == 1 ? 5 : 6)) return false;
    tKey.iLayout = iLayout;
    if (iLayout == 1) {
        tKey.byKind = static_cast<uint8_t>(b[2] | 0x80);
        tKey.wCode = b[3];
        tKey.byExtra = b[4];
    } else {
        tKey.byKind = b[5];
        tKey.wCode = static_cast<uint16_t>(b[3] | (b[4] << 8));
        tKey.byExtra = b[2];
    }
    return true;
}
