/*
 * Turns the store's futures rows into today's near and far contract of each commodity, plus the
 * contract each stood for on the previous trading day. Rows are collected as bare pointers by
 * vAddRow, and vBuild reads them through those pointers, so they must stay in place until it
 * returns. vBuild groups valid rows by kind and code, drops contracts outside the year window or
 * with an older trade date into the expired list, and lets RoutineCheck order the rest and fill
 * m_mToday and m_vKeys. The yesterday map comes last, because it needs both the finished today map
 * and the complete expired list.
 */
#include "markets/futures/PrepareRouteIndexStkInfoKeys.h"

#include "kernel/FutureRow.h"
#include "foundation/BugOut.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr uint8_t kTaifex = 148;
constexpr uint8_t kNear = 255;
constexpr uint8_t kFar = 254;

// Keeps the traces to one kind with code word 0; other commodities go through the same steps
// without a trace.
bool bLogged(const T_NearFarContract& e) { return e.byKind == kTaifex && e.wCode == 0; }

// The text must match the entries of vOrder character for character, upper-case hex included. Key
// bytes 1 to 3 of 34, 12, 94 (hex) give "94,1234": the kind comes first and the code word is
// little-endian.
std::string sGroupText(const T_StockInfoKeys& k) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02X,%04X", k.abyKey[3], k.abyKey[1] | k.abyKey[2] << 8);
    return sz;
}

// Month and day as one comparable number.
int32_t iMonthDay(int32_t iMonth, int32_t iDay) { return iMonth * 100 + iDay; }

}  // namespace

C_PrepareRouteIndexStkInfoKeys::C_PrepareRouteIndexStkInfoKeys() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    vSetToday(t.iYear % 10, t.iMonth, t.iDay);
}

void C_PrepareRouteIndexStkInfoKeys::vSetToday(int32_t iYearDigit, int32_t iMonth, int32_t iDay) {
    // The double modulo brings a negative digit into 0..9 as well: -1 becomes 9.
    m_iYearDigit = ((iYearDigit % 10) + 10) % 10;
    m_iMonth = std::clamp(iMonth, 1, 12);
    m_iDay = std::clamp(iDay, 1, 31);
}

void C_PrepareRouteIndexStkInfoKeys::vGetToday(int32_t& iYearDigit, int32_t& iMonth, int32_t& iDay) const {
    iYearDigit = m_iYearDigit;
    iMonth = m_iMonth;
    iDay = m_iDay;
}

// Leaves m_mYesterday alone, so the next vBuild can still compare against it and report just the
// near keys that changed. vReset clears it too, after which every near key counts as new.
void C_PrepareRouteIndexStkInfoKeys::vClearRows() {
    m_vRows.clear();
    m_vKeys.clear();
    m_mToday.clear();
    m_vExpired.clear();
}

void C_PrepareRouteIndexStkInfoKeys::vAddRow(const uint8_t* pRow) {
    if (pRow && N_FutureRow::bHasTradeDate(pRow)) m_vRows.push_back(pRow);
}

void C_PrepareRouteIndexStkInfoKeys::vReset() {
    vClearRows();
    m_mYesterday.clear();
}

T_NearFarContract C_PrepareRouteIndexStkInfoKeys::tEntryOf(const uint8_t* r) {
    T_NearFarContract e{};
    e.byKind = r[3];
    e.wCode = static_cast<uint16_t>(r[1] | r[2] << 8);
    e.byMonth = r[0];
    e.byYear = static_cast<uint8_t>(r[0] >> 4);
    e.byTradeMonth = N_FutureRow::byTradeMonth(r);
    e.byTradeDay = N_FutureRow::byTradeDay(r);
    e.byPrevMonth = N_FutureRow::byPrevMonth(r);
    e.byPrevDay = N_FutureRow::byPrevDay(r);
    e.byNearFar = N_FutureRow::byNearFar(r);
    e.byPrevNear = N_FutureRow::byPrevNear(r);
    return e;
}

// The one place that lays out a key: month code, code word low byte first, then kind. These are
// the same four bytes a row begins with, which tFindYesterdayNear relies on for its memcmp.
T_StockInfoKeys C_PrepareRouteIndexStkInfoKeys::tKeyOf(const T_NearFarContract& e) {
    T_StockInfoKeys k;
    k.abyKey[0] = e.byMonth;
    k.abyKey[1] = static_cast<uint8_t>(e.wCode);
    k.abyKey[2] = static_cast<uint8_t>(e.wCode >> 8);
    k.abyKey[3] = e.byKind;
    return k;
}

T_StockInfoKeys C_PrepareRouteIndexStkInfoKeys::tPseudoKey(uint8_t byKind, uint16_t wCode, uint8_t byPseudo) {
    T_NearFarContract e{};
    e.byKind = byKind;
    e.wCode = wCode;
    e.byMonth = byPseudo;
    return tKeyOf(e);
}

void C_PrepareRouteIndexStkInfoKeys::vBuild(std::vector<T_StockInfoKeys>& vChanged) {
    m_vKeys.clear();
    m_mToday.clear();
    m_vExpired.clear();
    // The map's order, by kind and then by code word, becomes the order of the commodities in
    // m_vKeys.
    std::map<std::pair<uint8_t, uint16_t>, std::vector<T_NearFarContract>> mGroups;
    for (const uint8_t* r : m_vRows) {
        const T_NearFarContract e = tEntryOf(r);
        const char* pszId = reinterpret_cast<const char*>(r + N_FutureRow::kExchangeId);
        if (C_RouteIndexKernelEntity::bIsValidRow(r)) {
            mGroups[{e.byKind, uint16_t{e.wCode}}].push_back(e);  // the packed code as a value
            continue;
        }
        // A placeholder row cannot be traded today but may still be yesterday's near month, so it
        // goes to the expired list. Rows that are neither valid nor placeholders are at most
        // traced and take no further part.
        if (std::strncmp(pszId, kPlaceholderId, 7) == 0) {
            m_vExpired.push_back(e);
            if (bLogged(e))
                iBugOut(0,
                        "[過期key] key=[%02X-%04X-%02X] id=[%.7s] date=[%02X-%02X-%02X] pre=[%02X-%02X] "
                        "ucNearFar=[%02X] ucPreMonth=[%02X]",
                        e.byKind, e.wCode, e.byMonth, pszId, e.byYear, e.byTradeMonth, e.byTradeDay, e.byPrevMonth,
                        e.byPrevDay, e.byNearFar, e.byPrevNear);
        }
        if (bLogged(e)) iBugOut(0, "[上市key] key=[%02X-%04X-%02X] id=[%.7s]", e.byKind, e.wCode, e.byMonth, pszId);
    }
    for (auto& [k, v] : mGroups) vCommodity(v);
    vBuildYesterdayMap(vChanged);
}

// The commodity row has month code 0 and no contract month, so it bypasses both filters and its
// key is put ahead of the contracts. The window filter runs first, so that a contract outside the
// window cannot set the latest trade date that the second filter keeps.
void C_PrepareRouteIndexStkInfoKeys::vCommodity(std::vector<T_NearFarContract>& vGroup) {
    std::vector<T_NearFarContract> v;
    const T_NearFarContract* pCommodity = nullptr;
    for (const T_NearFarContract& e : vGroup) {
        if (e.byMonth == 0) pCommodity = &e;
        else v.push_back(e);
    }
    vDropOutOfWindow(v);
    vKeepLatestTradeDate(v);
    if (pCommodity) m_vKeys.push_back(tKeyOf(*pCommodity));
    RoutineCheck(v);
}

// Month codes carry a single year digit, so years are compared within a decade that starts at last
// month's year. With today at digit 5, month 3, iY is 5 and iM is 2: year digit 9 stays, digit 0
// becomes 10 and stays for month 1 alone, and digit 4 becomes 14 and is moved to the expired list.
void C_PrepareRouteIndexStkInfoKeys::vDropOutOfWindow(std::vector<T_NearFarContract>& v) {
    // The month before today's and its year digit.
    int32_t iM = m_iMonth - 1, iY = m_iYearDigit;
    if (iM == 0) {
        iM = 12;
        iY = (iY + 9) % 10;
    }
    std::vector<T_NearFarContract> vKept;
    for (const T_NearFarContract& e : v) {
        int32_t y = e.byYear;
        const int32_t m = e.byMonth & 0x0F;
        if (y < iY) y += 10;
        if (y < iY + 5 || (y == iY + 5 && m < iM)) vKept.push_back(e);
        else m_vExpired.push_back(e);
    }
    v.swap(vKept);
}

// Keeps the contracts that share the newest trade date; the others become candidates for
// yesterday's near month. Trade dates have no year, so the cutoff decides which side of New Year
// they fall on. On January 3 the cutoff is 903: December 30 stays 1230 while January 2 becomes
// 1302, and so counts as the newer.
void C_PrepareRouteIndexStkInfoKeys::vKeepLatestTradeDate(std::vector<T_NearFarContract>& v) {
    const int32_t iCutMonth = m_iMonth <= 2 ? m_iMonth - 2 + 10 : m_iMonth - 2;
    const int32_t iCutoff = iMonthDay(iCutMonth, m_iDay);
    auto iAdjusted = [iCutoff](const T_NearFarContract& e) {
        const int32_t d = iMonthDay(e.byTradeMonth, e.byTradeDay);
        return d < iCutoff ? d + 1200 : d;  // a date before the cutoff belongs to the next year
    };
    // Only a starting value: the cutoff is at least 101, so no adjusted date lies below it.
    int32_t iLatest = iMonthDay(1, 1);
    for (const T_NearFarContract& e : v) iLatest = std::max(iLatest, iAdjusted(e));
    std::vector<T_NearFarContract> vKept;
    for (const T_NearFarContract& e : v) {
        if (iAdjusted(e) == iLatest) vKept.push_back(e);
        else m_vExpired.push_back(e);
    }
    v.swap(vKept);
}

void C_PrepareRouteIndexStkInfoKeys::RoutineCheck(std::vector<T_NearFarContract>& v) {
    if (v.empty()) return;
    // Sorting needs a decade too, here starting at the current month two years back. With today at
    // digit 5, month 3, iRefYear is 3: code 34 (hex) gives 3*16+4 = 52, code 51 gives 81, and code
    // 32 wraps to 13*16+2 = 210. Without the wrap, year digit 0 would sort before 9 at the turn of
    // a decade.
    const int32_t iRefYear = (m_iYearDigit + 8) % 10;
    auto tOrder = [&](const T_NearFarContract& e) {
        int32_t y = e.byYear;
        const int32_t m = e.byMonth & 0x0F;
        if (y < iRefYear || (y == iRefYear && m < m_iMonth)) y += 10;
        return y * 16 + m;
    };
    // Chronological; of two with the same year and month the later row stays.
    std::vector<std::pair<int32_t, T_NearFarContract>> vOrdered;
    for (const T_NearFarContract& e : v) {
        const int32_t o = tOrder(e);
        auto it = std::find_if(vOrdered.begin(), vOrdered.end(), [o](const auto& p) { return p.first == o; });
        if (it != vOrdered.end()) it->second = e;
        else vOrdered.emplace_back(o, e);
    }
    std::stable_sort(vOrdered.begin(), vOrdered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const uint8_t byKind = v.front().byKind;
    const uint16_t wCode = v.front().wCode;
    const T_StockInfoKeys tNear = tPseudoKey(byKind, wCode, kNear), tFar = tPseudoKey(byKind, wCode, kFar);
    // One entry with the 0x80 bit makes the flags decide for the whole commodity. Position is then
    // ignored, so a commodity whose flags name no near month gets no near pseudo key.
    const bool bFlags = std::any_of(vOrdered.begin(), vOrdered.end(), [](const auto& p) { return p.second.byNearFar & 0x80; });
    bool bHasNear = false, bHasFar = false;
    size_t uIndex = 0;
    for (const auto& [o, e] : vOrdered) {
        const T_StockInfoKeys k = tKeyOf(e);
        m_vKeys.push_back(k);
        if (bFlags) {
            if (bLogged(e))
                iBugOut(0,
                        "[RoutineCheck] key=[%02X-%04X-%02X] date=[%02X-%02d-%02d] pre=[%02X-%02d] ucNearFar=[%02X] "
                        "ucPreMonth=[%02X]",
                        e.byKind, e.wCode, e.byMonth, e.byYear, e.byTradeMonth, e.byTradeDay, e.byPrevMonth,
                        e.byPrevDay, e.byNearFar, e.byPrevNear);
            if (e.byNearFar == 0x81) {
                m_mToday[tNear] = k;
                bHasNear = true;
            } else if (e.byNearFar == 0x82) {
                m_mToday[tFar] = k;
                bHasFar = true;
            }
        } else if (uIndex == 0) {
            m_mToday[tNear] = k;
            bHasNear = true;
        } else if (uIndex == 1) {
            m_mToday[tFar] = k;
            bHasFar = true;
        }
        ++uIndex;
    }
    // Pseudo keys follow the contracts in the list, and each is listed only when it has a contract
    // behind it.
    if (bHasNear) m_vKeys.push_back(tNear);
    if (bHasFar) m_vKeys.push_back(tFar);
}

// Looks for the contract that was near before tNear, using the previous trade date or previous
// near month in tNear's own row. The expired list is searched from its end, so the entry added
// last wins. Without a match tNear itself is returned, which the callers read as "no roll".
T_StockInfoKeys C_PrepareRouteIndexStkInfoKeys::tFindYesterdayNear(const T_StockInfoKeys& tNear) const {
    const uint8_t* pRow = nullptr;
    for (const uint8_t* r : m_vRows)
        if (std::memcmp(r, tNear.abyKey, 4) == 0) pRow = r;
    if (!pRow) return tNear;
    const T_NearFarContract n = tEntryOf(pRow);
    for (auto it = m_vExpired.rbegin(); it != m_vExpired.rend(); ++it) {
        if (it->byKind != n.byKind || it->wCode != n.wCode) continue;
        const bool bSameDay = it->byTradeMonth == n.byPrevMonth && it->byTradeDay == n.byPrevDay;
        // A previous near month of 0 names nothing (the commodity row has month code 0).
        const bool bSameMonth = n.byPrevNear != 0 && it->byMonth == n.byPrevNear;
        if (bSameDay || bSameMonth) return tKeyOf(*it);
    }
    return tNear;
}

// Runs from 1 to 10000 and then back to 1, so 0 is seen only before the first change.
void C_PrepareRouteIndexStkInfoKeys::vStepCounter() { m_iChangeCounter = m_iChangeCounter >= 10000 ? 1 : m_iChangeCounter + 1; }

// Far keys are skipped because their previous contract is derived from the near pair on request.
// An unchanged pair is neither reported nor counted. Entries of commodities that have left the
// today map are not removed here.
void C_PrepareRouteIndexStkInfoKeys::vBuildYesterdayMap(std::vector<T_StockInfoKeys>& vChanged) {
    for (const auto& [tPseudo, tToday] : m_mToday) {
        if (tPseudo.abyKey[0] != kNear) continue;
        const std::pair<T_StockInfoKeys, T_StockInfoKeys> e{tToday, tFindYesterdayNear(tToday)};
        auto it = m_mYesterday.find(tPseudo);
        if (it != m_mYesterday.end() && it->second == e) continue;
        m_mYesterday[tPseudo] = e;
        vChanged.push_back(tPseudo);
        vStepCounter();
    }
}

const T_StockInfoKeys* C_PrepareRouteIndexStkInfoKeys::pGetTodayKey(const T_StockInfoKeys& tKey) const {
    if (tKey.abyKey[0] != kNear && tKey.abyKey[0] != kFar) {
        iBugOut(0, "[C_PrepareRouteIndexStkInfoKeys]邏輯錯誤[%d]", 996);
        return nullptr;
    }
    auto it = m_mToday.find(tKey);
    return it == m_mToday.end() ? nullptr : &it->second;
}

// With the near pair {54, 53} (hex month codes, today's first), the near key answers 53 and the
// far key answers 54. Without a roll the far key answers its contract of today. The pointer leads
// into one of the maps, so do not keep it across a rebuild or a clear.
const T_StockInfoKeys* C_PrepareRouteIndexStkInfoKeys::tpGetNearFarBeforMonthKey(const T_StockInfoKeys& tKey) const {
    const uint8_t byMonth = tKey.abyKey[0];
    if (byMonth != kNear && byMonth != kFar) return nullptr;
    T_StockInfoKeys tNear = tKey;
    tNear.abyKey[0] = kNear;
    auto y = m_mYesterday.find(tNear);
    if (byMonth == kNear) {
        if (y != m_mYesterday.end()) return &y->second.second;
        auto it = m_mToday.find(tNear);
        return it == m_mToday.end() ? nullptr : &it->second;
    }
    // The far month before a roll was today's near month.
    if (y != m_mYesterday.end() && !(y->second.first == y->second.second)) {
        auto it = m_mToday.find(tNear);
        if (it != m_mToday.end()) return &it->second;
    }
    auto it = m_mToday.find(tKey);
    return it == m_mToday.end() ? nullptr : &it->second;
}

void C_PrepareRouteIndexStkInfoKeys::vShowAll() const {
    iBugOut(0, "=====================RIKernel Show All NearFarMappingData Start===============================");
    for (const auto& [p, t] : m_mToday) {
        const T_StockInfoKeys* b = tpGetNearFarBeforMonthKey(p);
        const unsigned wP = p.abyKey[1] | p.abyKey[2] << 8, wT = t.abyKey[1] | t.abyKey[2] << 8;
        if (!b) {
            iBugOut(0, "Key[%02X,%04X,%02X]今[%02X,%04X,%02X]昨[--,----,--]找不到對應", p.abyKey[3], wP, p.abyKey[0],
                    t.abyKey[3], wT, t.abyKey[0]);
            continue;
        }
        const unsigned wB = b->abyKey[1] | b->abyKey[2] << 8;
        // The closing text marks a pseudo key whose contract differs from the previous day's, that
        // is, the first day after a roll.
        iBugOut(0, "Key[%02X,%04X,%02X]今[%02X,%04X,%02X]昨[%02X,%04X,%02X]%s", p.abyKey[3], wP, p.abyKey[0],
                t.abyKey[3], wT, t.abyKey[0], b->abyKey[3], wB, b->abyKey[0], t == *b ? "" : "換月第一天");
    }
    iBugOut(0, "=====================RIKernel Show All NearFarMappingData End===============================");
}

// Appends to vOut without clearing it, and keys of one group keep their order from vKeys. A group
// is erased once written, so a text repeated in vOrder adds nothing and the final loop writes just
// the groups not named there.
void C_PrepareRouteIndexStkInfoKeys::vDisplayOrder(const std::vector<T_StockInfoKeys>& vKeys,
                                                   const std::vector<std::string>& vOrder,
                                                   std::vector<T_StockInfoKeys>& vOut) {
    std::map<std::string, std::vector<T_StockInfoKeys>> mGroups;
    for (const T_StockInfoKeys& k : vKeys) mGroups[sGroupText(k)].push_back(k);
    for (const std::string& s : vOrder) {
        auto it = mGroups.find(s);
        if (it == mGroups.end()) continue;
        vOut.insert(vOut.end(), it->second.begin(), it->second.end());
        mGroups.erase(it);
    }
    for (const auto& [s, v] : mGroups) vOut.insert(vOut.end(), v.begin(), v.end());
}

}  // namespace N_ApKernel::N_Kernel
