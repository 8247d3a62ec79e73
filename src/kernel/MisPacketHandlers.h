#pragma once
// The handlers of the exchange's market-information packets for the
// futures and options kernels. A packet starts with its 16-bit code; most
// then carry a 4-byte key (long form) or a 3-byte key (short form, one
// byte shorter), the option series and the payload. Each handler checks
// the length, finds or adds the quote record, writes the values and
// appends a change notice; trade handlers also append tick notices.
#include "kernel/MisCompressedRecord.h"
#include "kernel/MisQuoteRecord.h"

#include <cstdint>
#include <vector>

namespace N_System::N_Channel {
class C_Channel;
}

#pragma pack(push, 1)
struct T_MisChangeNotice {
    uint32_t dwKey;
    int32_t iStrike;
    uint8_t byCallPut;
};
static_assert(sizeof(T_MisChangeNotice) == 9);

struct T_MisTickNotice {
    uint16_t wTime;  // folded
    int32_t iBid;
    int32_t iAsk;
    int32_t iPrice;
    int32_t iVolume;
    uint16_t wTickCounter;
    uint32_t dwKey;
    int32_t iStrike;
    uint8_t byCallPut;
    int32_t iTime;
    char szExchangeId[21];
    uint8_t byZero;
    uint8_t byTradeMonth;
    uint8_t byTradeDay;
    uint32_t dwSequence;
    uint8_t byFlags;  // 0x80 a trade
};
static_assert(sizeof(T_MisTickNotice) == 62);
#pragma pack(pop)

struct T_MisContext {
    I_MisQuoteStore& rStore;
    bool bAcceptAll = false;
    bool bDayChange = false;
    std::vector<T_MisChangeNotice>* pChanges = nullptr;
    std::vector<T_MisTickNotice>* pTicks = nullptr;
    // "TFE委買賣量" while it is open; null otherwise.
    N_System::N_Channel::C_Channel* pOrderCounts = nullptr;
    // The shell's reader of compressed trade records; null: refused.
    const I_MisCompressedReader* pCompressedReader = nullptr;
};

using T_MisHandler = bool (*)(T_MisContext& c, const uint8_t* p, uint16_t wLength);

// Shared routines.
int32_t iExpandShortKey(uint8_t* pOut, const uint8_t* pPacket, int32_t iLength);
T_MisQuoteRecord* pFindOrAddRecord(T_MisContext& c, uint32_t dwKey);
T_MisQuoteRecord* pFindOrAddShortKey(T_MisContext& c, const uint8_t* pKey3);
T_MisQuoteRecord* pFindOrAddOption(T_MisContext& c, T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut);
T_MisQuoteRecord* pFindQuoteRecord(T_MisContext& c, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut,
                                   bool bUseUnderlying);
// The key of the futures record whose trading date an option follows.
uint32_t dwUnderlyingKey(uint32_t dwOptionKey);
void vUpdateOpenHighLow(T_MisQuoteRecord& r, int32_t iPrice);
bool bIsOuterTrade(int32_t iPrice, int32_t iBid, int32_t iAsk, int32_t iReference);
uint16_t wFoldTickTime(int64_t llSeconds);
void vScaleTickPrices(T_MisContext& c, T_MisTickNotice& n, uint32_t dwKey, const T_MisQuoteRecord& r);
void vClearTrialFields(T_MisQuoteRecord& r);
bool bCopyEntries(const uint8_t* pList, int32_t iLength, std::vector<uint8_t>& vOut);
// A 37-byte state block of a session row: its count byte's bits 3-5 give
// the number of 9-byte entries that follow (four at most); the entries.
void vReadStateBlock(const uint8_t* pBlock, std::vector<uint8_t>& vOut);

// The handler of a code; null for a code the family does not know.
T_MisHandler pMisHandler(uint16_t wCode);
// Looks the code up (after an optional '|') and runs its handler.
bool bDispatchMisPacket(T_MisContext& c, const uint8_t* p, uint16_t wLength);
