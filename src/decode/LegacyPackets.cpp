#include "decode/LegacyPackets.h"

#include "decode/Best5Packer.h"
#include "decode/LegacyClearing.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/TradeDate.h"

namespace {

// The old kinds by their packet prefix; no prefix is kind 0.
int32_t iPrefixKind(uint8_t by) {
    switch (by) {
    case 'O': return 1;
    case 'S': return 2;
    case 'E': return 3;
    case 'Y': return 4;
    case 'f': return 5;
    case 'g': return 6;
    default: return -1;
    }
}

// 'D' 'x': bytes 2-3 code word, 4 price format, 5 on the packed book.
int32_t iPackedBest5(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n > 84) return -2;
    if (n < 6) return -2;
    L_MemoryCurrent_Best5& rStore = L_MemoryCurrent_Best5::rInstance();
    if (!rStore.bBuilt()) return 1;
    const uint16_t wCode = static_cast<uint16_t>(p[2] | p[3] << 8);
    const T_StockNameRecord* pName = pFindStockByKindCode(iKind, wCode);
    const int32_t iDecimals = pName ? pName->byDecimals : 2;
    return rStore.bDecode(iKind, wCode, iDecimals, L_Best5_Packer::iPacketDecimals(p[4]), p + 5, n - 5) ? 1 : 0;
}

int32_t iSubDispatch(int32_t iKind, const uint8_t* p, int32_t n) {
    if (n < 2) return -1;
    if (p[0] == 'D' && p[1] == 'x') return iPackedBest5(iKind, p, n);
    if (p[0] == 'Z') return iOnDatePacket(p, n);
    return -1;
}

}  // namespace

int32_t iProcessLegacyPacket(uint8_t* pPacket, int32_t iLength) {
    // A clearing asked for on a screen thread runs here, between packets.
    bRunPostedClearing();
    if (!pPacket || iLength <= 0) return -1;
    const int32_t iKind = iPrefixKind(pPacket[0]);
    if (iKind >= 0) return iSubDispatch(iKind, pPacket + 1, iLength - 1);
    return iSubDispatch(0, pPacket, iLength);
}
