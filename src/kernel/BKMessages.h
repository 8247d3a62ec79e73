#pragma once
// The update hub's wire records: a kernel's change notice (15 bytes) and
// tick notice (54 bytes) on its own channels, and the hub's mailbox messages
// for current-status conditions (8 bytes) and tick conditions (146 bytes).
// Little-endian, no gaps.
#include "foundation/StockInfoKeys.h"

#include <cstdint>

#pragma pack(push, 1)
struct T_BKCurNotice {
    int32_t iKind;  // 0 changed, 1 removed, 2 added
    T_StockInfoKeys tKey;
};
static_assert(sizeof(T_BKCurNotice) == 15);

struct T_BKTickNotice {
    T_StockInfoKeys tKey;
    int32_t iTime;
    int32_t iBid;
    int32_t iAsk;
    int32_t iPrice;
    int32_t iVolume;
    int32_t iTotalVolume;
    int32_t iHigh;
    int32_t iLow;
    int32_t iLimitUp;
    int32_t iLimitDown;
    uint8_t byAtLimitUp;
    uint8_t byAtLimitDown;
    uint8_t byTradeSideMark;
};
static_assert(sizeof(T_BKTickNotice) == 54);

struct T_BKCurMessage {
    int32_t iKind;  // 1 the set changed, 3 the board was cleared
    int32_t iCondition;
};
static_assert(sizeof(T_BKCurMessage) == 8);

struct T_BKTickMessage {
    T_BKTickNotice tNotice;
    int32_t iBoard;
    int32_t iKind;  // 0 a qualifying tick, 1 the ring exists, 3 cleared
    int32_t iCondition;
    int32_t iRun;
    int32_t iReference;
    int32_t iDecimals;
    char szInputCode[21];
    char szName[31];
    int32_t iInsideVolume;
    int32_t iOutsideVolume;
    int32_t iOpen;
    int32_t iYesterdayVolume;
};
static_assert(sizeof(T_BKTickMessage) == 146);
#pragma pack(pop)
// A tick-condition hit as the price-volume board and the alarm kernel take it.
using T_PVAlarmData = T_BKTickMessage;

// A key counts as empty when its code word and byte 3 are both zero.
inline bool bEmptyBKKey(const T_StockInfoKeys& k) { return k.wCode() == 0 && k.abyKey[3] == 0; }
