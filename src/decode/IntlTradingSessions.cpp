/*
 * Turns a commodity key into its open and close times. bGetIntlTradingSessions splits the key, has
 * bLoadSessionTable gather both tables into a local object, and hands that to bFindSessions, where
 * a futures record wins over the built-in rows. Only the source pointer and the built-in rows
 * outlive a call, so a lookup searches its own copies.
 */
#include "decode/IntlTradingSessions.h"

#include "foundation/StockInfoKeys.h"

#include <atomic>
#include <cstring>

namespace {

// Not owned: storing another pointer deletes nothing, and a lookup that has already loaded the old
// one may still be calling it, so a source must outlive such calls.
std::atomic<I_IntlOpenCloseSource*> g_pSource{nullptr};

constexpr int32_t kLineStart = 18000;  // 19:00 of the day before
constexpr int32_t kDay = 86400;

// The list may hold at most seven pairs, the size of atSession, as the loop does not check.
T_IntlSessionEntry tRow(uint8_t byKind, uint16_t wCode, uint8_t byExtra, std::initializer_list<T_SessionPair> l) {
    T_IntlSessionEntry e{};
    e.byKind = byKind;
    e.wCode = wCode;
    e.byExtra = byExtra;
    for (const T_SessionPair& p : l) e.atSession[e.wCount++] = p;
    return e;
}

// A close past midnight is already moved on by a day here: 95400 is 18000 + 60 × 1290, or 21:30,
// and 119700 is 04:15 of the next day.
std::vector<T_IntlSessionEntry> vBuiltIn() {
    constexpr T_SessionPair kDay0900 = {50400, 66600};  // 09:00-13:30
    std::vector<T_IntlSessionEntry> v = {
        tRow(138, 0x000F, 0x00, {kDay0900}),
        tRow(138, 0x000F, 0xFF, {{71100, 100500}, {49500, 67800}}),
        tRow(138, 0x0010, 0x00, {kDay0900}),
        tRow(138, 0x0010, 0xFF, {{49500, 67800}}),
        tRow(138, 0x0012, 0x00, {{46800, 54000}, {59400, 68400}}),
        tRow(138, 0x0012, 0xFF, {{45900, 54900}, {58500, 70200}}),
        tRow(129, 0x0018, 0x00, {{39600, 122400}}),
        tRow(129, 0x0018, 0xFF, {{39600, 122400}}),
        tRow(129, 0x0021, 0x00, {{39600, 122400}}),
        tRow(129, 0x0021, 0xFF, {{39600, 122400}}),
        tRow(133, 0x0000, 0x00, {{95400, 119700}}),
        tRow(133, 0x0000, 0xFF, {{95400, 119700}}),
    };
    static constexpr uint16_t kCodes148[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0009, 0x000A, 0x000B, 0x004E, 0x004F};
    for (uint16_t w : kCodes148) v.push_back(tRow(148, w, 0x00, {kDay0900}));
    for (uint16_t w : kCodes148) v.push_back(tRow(148, w, 0xFF, {{49500, 67500}}));
    return v;
}

}  // namespace

void vSetIntlOpenCloseSource(I_IntlOpenCloseSource* p) { g_pSource.store(p); }
I_IntlOpenCloseSource* pIntlOpenCloseSource() { return g_pSource.load(); }

const std::vector<T_IntlSessionEntry>& vIntlSessionRows() {
    static const std::vector<T_IntlSessionEntry> v = vBuiltIn();
    return v;
}

bool bLoadSessionTable(T_IntlSessionTable& rTable, I_IntlOpenCloseSource* pSource) {
    rTable.bFutures = false;
    if (pSource && pSource->bCopyTable(rTable.tFutures)) {
        // An empty table is worth a second try after the routines have run; a failed copy is not,
        // and leaves the built-in rows to answer.
        if (rTable.tFutures.iCount() > 0)
            rTable.bFutures = true;
        else if (pSource->bRunOptionAndFuturesRoutines() && pSource->bCopyTable(rTable.tFutures))
            rTable.bFutures = rTable.tFutures.iCount() > 0;
    }
    rTable.vRows = vIntlSessionRows();
    return true;
}

bool bFindSessions(const T_IntlSessionTable& rTable, uint8_t byKind, uint16_t wCode, uint8_t byExtra,
                   std::vector<T_SessionPair>& vOut) {
    vOut.clear();
    uint8_t a[kOpenCloseRecordMax];
    // Extra byte lowest, code word in the middle, kind on top: kind 138, code 0x000F and extra 0
    // give 0x8A000F00.
    const uint32_t dwKey = static_cast<uint32_t>(byExtra) | static_cast<uint32_t>(wCode) << 8 |
                           static_cast<uint32_t>(byKind) << 24;
    if (rTable.bFutures && rTable.tFutures.iFind(dwKey, a) >= 5) {
        const int n = a[4] & 7;
        for (int i = 0; i < n; ++i) {
            const uint8_t* e = a + 5 + 4 * i;
            const int32_t iOpen = kLineStart + 60 * (e[0] | e[1] << 8);
            int32_t iClose = kLineStart + 60 * (e[2] | e[3] << 8);
            // The record holds minutes of the day, so 21:30 to 04:15 comes as 1290 and 255, that
            // is 95400 and 33300; the added day makes the close 119700.
            if (iClose < iOpen) iClose += kDay;
            vOut.push_back({iOpen, iClose});
        }
        // A futures record found without sessions ends the search with false; the built-in rows
        // are not asked.
        return !vOut.empty();
    }
    const T_IntlSessionEntry* pExact = nullptr;
    const T_IntlSessionEntry* pFallback = nullptr;
    for (const T_IntlSessionEntry& r : rTable.vRows) {
        if (r.byKind != byKind || r.wCode != wCode) continue;
        if (r.byExtra == byExtra) pExact = &r;
        if (r.byExtra == 0xFF) pFallback = &r;
    }
    // Kind 138, code 0x000F, extra 5 has no exact row and so takes the two sessions of the 0xFF
    // row.
    const T_IntlSessionEntry* p = pExact ? pExact : pFallback;
    if (p)
        for (int i = 0; i < p->wCount && i < 7; ++i) {
            T_SessionPair t;  // copied out of the packed entry, never bound in place
            std::memcpy(&t, &p->atSession[i], sizeof t);
            vOut.push_back(t);
        }
    return !vOut.empty();
}

bool bGetIntlTradingSessions(const T_StockInfoKeys& tKey, std::vector<T_SessionPair>& vOut) {
    vOut.clear();
    if (!tKey.bIsDynamic()) return false;
    T_IntlSessionTable t;
    bLoadSessionTable(t, pIntlOpenCloseSource());
    return bFindSessions(t, tKey.abyKey[3], static_cast<uint16_t>(tKey.abyKey[1] | tKey.abyKey[2] << 8), tKey.abyKey[0],
                         vOut);
}
