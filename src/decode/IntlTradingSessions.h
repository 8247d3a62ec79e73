#pragma once
// The trading sessions of an international-finance commodity, for the
// commodity service when the commodity has no exception rules of its own:
// first the futures kernel's open/close table, else a built-in table.
// Times are seconds on the trading-day line: hh:mm is 18000 + 60 × (60 ×
// hh + mm) (the line starts at 19:00 of the day before); a close past
// midnight has 86400 added.
#include "decode/FutOpenCloseTable.h"

#include <cstdint>
#include <vector>

struct T_StockInfoKeys;

struct T_SessionPair {
    int32_t iOpen = 0;
    int32_t iClose = 0;
    bool operator==(const T_SessionPair&) const = default;
};

#pragma pack(push, 1)
// One built-in row: kind byte, code word, extra byte (0xFF any), the count
// of sessions used, seven pairs.
struct T_IntlSessionEntry {
    uint8_t byKind;
    uint16_t wCode;
    uint8_t byExtra;
    uint16_t wCount;
    T_SessionPair atSession[7];
};
static_assert(sizeof(T_IntlSessionEntry) == 62);
#pragma pack(pop)

// Where the futures kernel's open/close table comes from (the kernel link).
class I_IntlOpenCloseSource {
public:
    virtual ~I_IntlOpenCloseSource() = default;
    // A copy of the table, taken under the kernel's own lock; false when
    // there is no futures kernel or no table.
    virtual bool bCopyTable(L_FutOpenCloseTable& rOut) = 0;
    // The option and futures kernels' routines, run once; true on success.
    virtual bool bRunOptionAndFuturesRoutines() = 0;
};
// The process-wide source; null (the default): the built-in rows only.
void vSetIntlOpenCloseSource(I_IntlOpenCloseSource* p);
I_IntlOpenCloseSource* pIntlOpenCloseSource();

struct T_IntlSessionTable {
    std::vector<T_IntlSessionEntry> vRows;
    L_FutOpenCloseTable tFutures;
    bool bFutures = false;  // the futures table was taken
};

// The 30 built-in rows.
const std::vector<T_IntlSessionEntry>& vIntlSessionRows();
// Takes the futures table when it has rows (running the kernels' routines
// once when it has none), then the built-in rows.
bool bLoadSessionTable(T_IntlSessionTable& rTable, I_IntlOpenCloseSource* pSource);
// The sessions of kind, code and extra byte; true when there is one.
bool bFindSessions(const T_IntlSessionTable& rTable, uint8_t byKind, uint16_t wCode, uint8_t byExtra,
                   std::vector<T_SessionPair>& vOut);
// A key without a kind byte, or with a strike, has no sessions here: false
// before any table is read.
bool bGetIntlTradingSessions(const T_StockInfoKeys& tKey, std::vector<T_SessionPair>& vOut);
