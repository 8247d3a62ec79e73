// The stock grid sources' sort, filters, values by title, new-high and
// new-low marks and data day.
#include "screens/sector/ClassQuoData.h"
#include "screens/sector/KindQuoData.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "display/DrawApi.h"
#include "gui/GridViewEntity.h"
#include "kernel/DIRodeReader.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace N_ClassQuo {

using R = T_KindQuoRow;
using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

// v indexes aiValues unchecked, so pass one of the row's own value constants.
int32_t V_KindQuoSort(const R& r, int v) { return r.aiValues[v]; }

// Change in hundredths of a percent: 105 against 100 gives 5 * 10000 / 100 = 500. The product is
// taken in 64 bits, as a difference above 214748 would overflow int32 once multiplied. A reference
// of 0 or less gives 0, which also avoids a division by zero.
int32_t iChangeRate(int32_t P, int32_t Ref) {
    return P == Ref || Ref <= 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(P - Ref) * 10000 / Ref);
}

// Compares up to the first terminator or the field's size, so a text that fills the field needs no
// terminator. Equal texts give false both ways round, as std::sort requires.
bool bTextLess(const T_KindSortRecord& a, const T_KindSortRecord& b) {
    return std::strncmp(a.text, b.text, sizeof a.text) < 0;
}

// A ratio key in the int32 range: a large total volume over a small
// yesterday's volume, or a small inside volume, stays the largest key.
int32_t iClampKey(double d) {
    // Both bounds are tested before the cast, because converting a double outside the int32 range
    // is undefined.
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(d);
}

// Titles sorted by their column's int value (a title whose column was not
// built, such as a technical one with its switch off, turns the sort off).
const char* const kIntTitles[] = {
    "日RSV", "昨S",  "分RSV",   "日DIF",    "日D-M",    "日MACD",  "分DIF",    "分D-M",   "分MACD",  "日J2",
    "分J2",  "估昨比", "預估量",  "權值",     "點數",     "市值億",   "YOY",      "MOM",     "EPS",     "券資比",
    "券增量", "法人買賣超", "毛利率", "營益率", "淨利率", "股本", "本益比", "股價淨值比", "殖利率", "昨日量增率",
    "振幅",  "資餘率", "停總比",   "漲停板",   "S比",      "MA1",     "MA2",      "MA3",     "MA4",     "MA5",
    "金額",  "評價",  "當沖率",   "EPS年增率", "借券增減", "借券餘額", "週幅",     "月幅",     "季幅",    "年幅",
    "大差額", "周轉率", "趨勢",     "大單"};

bool bIn(const std::string& t, const char* const* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (t == p[i]) return true;
    return false;
}

bool bNoteTitle(const std::string& t) {
    return t == "備註" || t == "備註2" || t == "備註3" || t == "備註4" || t == "備註5" || t == "備註6";
}

// The main group by key, ties by key2 (the zero-group titles).
bool bKeyThenKey2(const T_KindSortRecord& a, const T_KindSortRecord& b, bool bUp) {
    // bUp turns both keys round together, and equal pairs return false.
    if (a.key != b.key) return bUp ? a.key < b.key : a.key > b.key;
    return bUp ? a.key2 < b.key2 : a.key2 > b.key2;
}

// New highs: both keys set, the larger first; a key 0 last; both 0, the
// larger change rate (text) first. New lows: the smaller first.
bool bNewHighFirst(const T_KindSortRecord& a, const T_KindSortRecord& b) {
    // Keys 5, 0, 9 come out as 9, 5, 0.
    if (a.key != 0 && b.key != 0) return a.key > b.key;
    if ((a.key == 0) != (b.key == 0)) return b.key == 0;
    // text holds the change rate as decimal digits here, written by vSortByTitle, since key
    // already carries the column's value.
    return std::atol(a.text) > std::atol(b.text);
}
// Keys 5, 0, 9 come out as 5, 9, 0; between two zero keys the smaller change rate leads.
bool bNewLowFirst(const T_KindSortRecord& a, const T_KindSortRecord& b) {
    if (a.key != 0 && b.key != 0) return a.key < b.key;
    if ((a.key == 0) != (b.key == 0)) return b.key == 0;
    return std::atol(a.text) < std::atol(b.text);
}

// The record's volume fields of the current-status record (0 each without one).
struct T_Volumes {
    int32_t iTotal = 0, iInside = 0, iOutside = 0, iYesterday = 0;
};
T_Volumes tVolumes(const R& r) {
    T_Volumes t;
    if (r.bEmpty()) return t;
    // One call asks for all four fields: 22 total, 24 inside, 25 outside and 26 yesterday's
    // volume.
    std::map<int32_t, int32_t> m{{22, 0}, {24, 0}, {25, 0}, {26, 0}};
    if (!rDIRodeReader().bGetCurInt32(r.iMarket, r.tKey, m)) return t;
    t.iTotal = m[22];
    t.iInside = m[24];
    t.iOutside = m[25];
    t.iYesterday = m[26];
    return t;
}

}  // namespace

// A title without a column gives 0, the same as a column whose value is 0. Callers that must tell
// the two apart look the column up themselves, as vSortByTitle does with pColumn.
int32_t C_KindQuoData::iColumnInt(const char* pszTitle, R& row) {
    N_GUI::N_Controls::C_GridView::I_Item* p = pFindItem(pszTitle);
    return p ? p->iGetIntValue(&row) : 0;
}

// These titles sort like 註記: by their own value, with ties and zeros ordered by the change rate.
bool C_KindQuoData::bIsBullIndexTitle(const std::string& t) {
    static const char* const k[] = {
        "收上", "走上", "排上", "列上", "收合", "走合", "排合", "列合", "總合", "昨總", "總變", "標上", "轉上", "強上",
        "直上", "小合", "昨合", "前合", "合變", "近上", "短上", "極上", "極2上", "極3", "極簡上", "微上", "基上", "順上",
        "振高上", "振2", "振今", "有上", "和上", "中上", "端上", "錦上", "簡1", "簡2", "M1", "M2", "M3", "M4", "M5", "M6",
        "M7", "M01", "M02", "昨M1", "昨M2", "昨M3", "普1", "普2", "普3", "普4", "鼎1", "鼎2"};
    return bIn(t, k, sizeof k / sizeof *k);
}

namespace {

// The trade-state row copied under the rows' lock: the state byte is the
// state word, values A and B its times, C the trend, and the flag that the
// state 3 sets the after-hours mark.
bool bStoredTradeStateOfTables(uint16_t wKind, uint16_t wCode, T_StoredTradeState& rOut) {
    // Held until the last field is copied: p points to a row guarded by this lock, so the caller
    // gets values and not the pointer.
    std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
    const C_NEWTRADE_STATUS* p = pFindTradeRow(wCode, wKind);
    if (!p) return false;
    rOut.lFirstTime = p->m_tExt.lTradeValueA;
    rOut.lSecondTime = p->m_tExt.lTradeValueB;
    rOut.nTrend = p->m_tExt.nTradeValueC;
    rOut.byState = p->m_tExt.byTradeState;
    rOut.byAfterHours = p->m_tExt.byStateFlag;
    return true;
}

std::atomic<PFN_StoredTradeState> g_pfnStoredState{nullptr};

// 93005 becomes " 9:30:05". The hour is padded with a space, which sorts before the digits, so
// text order is also time order when the status column is sorted.
std::string sHhmmss(int32_t t) {
    char a[32];
    std::snprintf(a, sizeof a, "%2d:%02d:%02d", static_cast<int>(t / 10000), static_cast<int>(t / 100 % 100),
                  static_cast<int>(t % 100));
    return a;
}

}  // namespace

// Null brings back the table lookup, bStoredTradeStateOfTables.
void vSetStoredTradeStateSource(PFN_StoredTradeState pfn) { g_pfnStoredState.store(pfn); }

std::string sStoredStatusText(const T_StoredTradeState& t) {
    // The after-hours flag outranks the state byte, whatever that holds.
    if (t.byAfterHours) return "盤後延續撮合";
    switch (t.byState) {
    case 0: return t.nTrend == 1 ? "趨漲" : t.nTrend == 2 ? "趨跌" : "";
    case 1: return sHhmmss(t.lFirstTime);
    case 2: return sHhmmss(t.lSecondTime);
    // State 3 shows the second time only when it is set and not before the first: first 90500 and
    // second 90000 give an empty text.
    case 3: return t.lSecondTime != 0 && t.lSecondTime >= t.lFirstTime ? sHhmmss(t.lSecondTime) : "";
    default: return "";
    }
}

// Builds m_vSortIndex, the display order as positions in m_vRows; the rows themselves do not move.
// Each row becomes a record with its key and joins vMain or vZero; the groups are sorted apart,
// and vMain is written before vZero whatever the direction. Both flags can change for the caller:
// a title that cannot be sorted clears bySortOn, and 跌幅 sets byAscending.
void C_KindQuoData::vSortByTitle(const std::string& sTitle, uint8_t& bySortOn, uint8_t& byAscending) {
    // Returns ahead of the clear, so an empty list or the name column leaves the index as it was.
    if (m_vRows.empty() || sTitle == "名稱") return;
    m_vSortIndex.clear();
    const std::string& t = sTitle;
    const bool bNote = bNoteTitle(t), bHigh = t == "創今高", bLow = t == "破今低";
    const bool bZeroGroupTitle = t == "買賣氣" || t == "停板量" || t == "註記" || bIsBullIndexTitle(t);
    const bool bIntTitle = bIn(t, kIntTitles, sizeof kIntTitles / sizeof *kIntTitles);
    N_GUI::N_Controls::C_GridView::I_Item* pColumn = pFindItem(t);
    bool bKnown = true;
    std::vector<T_KindSortRecord> vMain, vZero;
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        R& r = m_vRows[i];
        // Zeroes key, key2 and text, so a branch that sets nothing sorts as 0 or as an empty text.
        T_KindSortRecord s{};
        s.row = static_cast<int32_t>(i);
        s.kind = static_cast<int16_t>(r.tKey.wKind());
        s.code = static_cast<int16_t>(r.tKey.wCode());
        const int32_t P = V_KindQuoSort(r, R::vLast), Ref = V_KindQuoSort(r, R::vReference);
        bool bZero = false;
        if (t == "買進") s.key = V_KindQuoSort(r, R::vBid);
        else if (t == "賣出") s.key = V_KindQuoSort(r, R::vAsk) == 999999 ? -999999 : V_KindQuoSort(r, R::vAsk);
        else if (t == "成交") s.key = P;
        else if (t == "總量") s.key = V_KindQuoSort(r, R::vVolume);
        else if (t == "現量") s.key = r.iSecond(R::kTickVolume);
        else if (t == "內盤") s.key = V_KindQuoSort(r, R::vInner);
        else if (t == "外盤") s.key = V_KindQuoSort(r, R::vOuter);
        else if (t == "開盤") s.key = r.iSecond(R::kOpen);
        else if (t == "最高") s.key = V_KindQuoSort(r, R::vHigh);
        else if (t == "最低") s.key = V_KindQuoSort(r, R::vLow);
        else if (t == "昨收") s.key = Ref;
        else if (t == "昨收量") s.key = V_KindQuoSort(r, R::vYesterdayVolume);
        else if (t == "買量") s.key = r.iSecond(R::kBidVolume);
        else if (t == "賣量") s.key = r.iSecond(R::kAskVolume);
        else if (t == "今定盤") s.key = r.iSecond(R::kFixed);
        else if (t == "昨定盤") s.key = r.iSecond(R::kYesterdayFixed);
        else if (t == "漲跌") s.key = P > 0 && Ref > 0 ? P - Ref : 0;
        else if (t == "漲幅") s.key = iChangeRate(P, Ref);
        else if (t == "跌幅") s.key = P > 0 ? iChangeRate(P, Ref) : 0;
        else if (t == "量增率") {
            const int32_t y = V_KindQuoSort(r, R::vYesterdayVolume);
            // A volume of 1500 against 1000 yesterday gives 15000, hundredths of a percent.
            s.key = y <= 0 ? 0 : iClampKey(static_cast<double>(static_cast<int64_t>(V_KindQuoSort(r, R::vVolume)) * 10000 / y));
        } else if (t == "狀態") {
            // Only the stocks of kinds 0, 1, 2 and 5 carry a stored trade state.
            const uint16_t wKind = r.tKey.wKind();
            const PFN_StoredTradeState pfn = g_pfnStoredState.load();
            T_StoredTradeState st;
            // When no state is found the text stays empty, and empty texts come first in ascending
            // order.
            if ((wKind == 0 || wKind == 1 || wKind == 2 || wKind == 5) &&
                (pfn ? pfn : bStoredTradeStateOfTables)(wKind, r.tKey.wCode(), st))
                std::snprintf(s.text, sizeof s.text, "%s", sStoredStatusText(st).c_str());
        } else if (t == "代碼") {
            std::string sCode;
            r.sGetCode(sCode);
            std::snprintf(s.text, sizeof s.text, "%s", sCode.c_str());
        } else if (t == "買賣氣") {
            const int32_t in = V_KindQuoSort(r, R::vInner), out = V_KindQuoSort(r, R::vOuter);
            // Outside 300 over inside 200 gives 15000. With no inside volume the key is a fixed
            // 1000000; with no outside volume it is 0, which moves the row to the zero group
            // below.
            s.key = out == 0 ? 0 : in == 0 ? 1000000 : iClampKey(static_cast<double>(out) * 10000.0 / static_cast<double>(in));
            s.key2 = iColumnInt("漲幅", r);
        } else if (t == "停板量") {
            // The second limit volume (limit down) when set, else the first.
            const int32_t a = r.iSecond(R::kLimitUpVolume), b = r.iSecond(R::kLimitDownVolume);
            s.key = b != 0 ? b : a;
            // No volume at either limit: the row joins the second group, ordered by its change
            // rate.
            if (a == 0 && b == 0) {
                s.key = P > 0 ? iChangeRate(P, Ref) : 0;
                bZero = true;
            }
        } else if (bHigh || bLow) {
            s.key = pColumn ? pColumn->iGetIntValue(&r) : 0;
            std::snprintf(s.text, sizeof s.text, "%ld", static_cast<long>(iColumnInt("漲幅", r)));
        } else if (bNote) {
            const std::string sNote = pColumn ? pColumn->sGetText(&r) : std::string();
            // Only the first 29 bytes take part at most, so notes that differ later count as equal
            // and fall back to the change rate. Rows with an empty note form the second group.
            std::snprintf(s.text, sizeof s.text, "%.29s", sNote.c_str());
            s.key = iColumnInt("漲幅", r);
            bZero = sNote.empty();
        } else if ((t == "註記" || bIsBullIndexTitle(t)) && pColumn) {
            s.key = pColumn->iGetIntValue(&r);
            s.key2 = iColumnInt("漲幅", r);
        } else if (bIntTitle && pColumn) {
            s.key = pColumn->iGetIntValue(&r);
        } else {
            // This depends on the title and its column, not on the row. The index is still filled
            // below, so the rows stay listed while the sort is marked off.
            bKnown = false;
        }
        // The key-and-key2 titles: a key 0 sorts by the change rate after the others.
        if (bZeroGroupTitle && t != "停板量" && s.key == 0) {
            // Moving key2 into key lets the one-key comparison byKey order the zero group.
            s.key = s.key2;
            s.key2 = 0;
            bZero = true;
        }
        (bZero ? vZero : vMain).push_back(s);
    }
    if (!bKnown) bySortOn = 0;
    // Must come before bUp is taken, so that the largest loss leads.
    if (t == "跌幅") byAscending = 1;
    const bool bUp = byAscending != 0;
    auto byKey = [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) { return bUp ? a.key < b.key : a.key > b.key; };
    if (t == "代碼" || t == "狀態") {
        // Descending swaps the arguments instead of negating the result: a negation would be true
        // for equal texts, which std::sort does not allow.
        std::sort(vMain.begin(), vMain.end(), [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) {
            return bUp ? bTextLess(a, b) : bTextLess(b, a);
        });
    } else if (bHigh || bLow) {
        // The comparators give the bUp order. The other direction is that list reversed, so rows
        // with a key of 0 then lead.
        std::sort(vMain.begin(), vMain.end(), bHigh ? bNewHighFirst : bNewLowFirst);
        if (!bUp) std::reverse(vMain.begin(), vMain.end());
    } else if (bNote) {
        std::sort(vMain.begin(), vMain.end(), [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) {
            if (bTextLess(a, b) || bTextLess(b, a)) return bUp ? bTextLess(a, b) : bTextLess(b, a);
            // Same note text: the change rate decides, in the same direction.
            return bUp ? a.key < b.key : a.key > b.key;
        });
        std::sort(vZero.begin(), vZero.end(), byKey);
    } else if (bZeroGroupTitle) {
        std::sort(vMain.begin(), vMain.end(),
                  [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) { return bKeyThenKey2(a, b, bUp); });
        std::sort(vZero.begin(), vZero.end(), byKey);
    } else {
        std::sort(vMain.begin(), vMain.end(), byKey);
    }
    // In leader mode a stock that leads several sectors is shown once.
    const bool bOnce = m_byLeaderMode && g_tConfig.bInsStockFilter;
    std::vector<std::pair<int16_t, int16_t>> vSeen;
    for (const std::vector<T_KindSortRecord>* pv : {&vMain, &vZero})
        for (const T_KindSortRecord& s : *pv) {
            if (bOnce) {
                const std::pair<int16_t, int16_t> k{s.kind, s.code};
                if (std::find(vSeen.begin(), vSeen.end(), k) != vSeen.end()) continue;
                vSeen.push_back(k);
            }
            // push_back takes a reference, which must not bind to a packed and possibly misaligned
            // member.
            const auto row = s.row;  // the packed field as a value
            m_vSortIndex.push_back(row);
        }
}

// Gives the value that vApplyFilters compares with a condition's limits, where the sort keys stay
// scaled integers. The volume titles read the current-status record and not the row's stored base
// values.
double C_KindQuoData::dGetValueByTitle(R& row, const std::string& t) {
    if (t == "買賣氣") {
        const T_Volumes v = tVolumes(row);
        // Outside 300 over inside 200 makes 15000 and is returned as 150; without inside volume
        // the result is 1000000 / 100 = 10000.
        const double d = v.iOutside == 0 ? 0
                         : v.iInside == 0
                             ? 1000000
                             : static_cast<double>(static_cast<float>(v.iOutside)) * 10000 /
                                   static_cast<double>(static_cast<float>(v.iInside));
        return d / 100;
    }
    if (t == "量增率") {
        const T_Volumes v = tVolumes(row);
        // In 64 bits: the int32 product overflows above 214 748.
        return v.iYesterday <= 0 ? 0 : static_cast<double>(static_cast<int64_t>(v.iTotal) * 10000 / v.iYesterday) / 100;
    }
    if (t == "總量") return tVolumes(row).iTotal;
    if (t == "昨收量") return tVolumes(row).iYesterday;
    N_GUI::N_Controls::C_GridView::I_Item* p = pFindItem(t);
    if (!p) return 0;
    // An int value of 2550 is returned as 25.5; the titles in the next test are divided by 10000
    // instead.
    if (t == "日RSV" || t == "分RSV" || t == "日DIF" || t == "日J2" || t == "昨S") return p->iGetIntValue(&row) / 100.0;
    if (t == "分DIF" || t == "分J2" || t == "日D-M" || t == "分D-M" || t == "日MACD" || t == "分MACD")
        return p->iGetIntValue(&row) / 10000.0;
    // Returned unscaled; vApplyFilters drops a row whose value here is 0.
    if (t == "創今高" || t == "破今低") return p->iGetIntValue(&row);
    return p->dGetValue(&row);
}

// Runs each condition over m_vAllRows, clears byFilter on the rows that fail, then rebuilds
// m_vRows from the rest, sorts and redraws. A row must pass all conditions. m_byFiltering stays 1
// until the rows are rebuilt.
void C_KindQuoData::vApplyFilters() {
    m_byFiltering = 1;
    for (const T_KindFilter& f : m_vFilters) {
        N_GUI::N_Controls::C_GridView::I_Item* p = pFindItem(f.sTitle);
        // A condition on a column that does not exist tests nothing.
        if (!p) continue;
        const bool bHighLow = f.sTitle == "創今高" || f.sTitle == "破今低";
        const bool bRsv = f.sTitle == "日RSV" || f.sTitle == "分RSV";
        for (R& r : m_vAllRows) {
            // A row already rejected is skipped, so no further column values are worked out for
            // it.
            if (r.byFilter != 1) continue;
            const double v = dGetValueByTitle(r, f.sTitle);
            // Limits are inclusive: an upper limit of 5 keeps 5 and drops 5.01. An empty text sets
            // no limit, while text that atof cannot read counts as 0.
            if ((!f.sUpper.empty() && v > std::atof(f.sUpper.c_str())) ||
                (!f.sLower.empty() && std::atof(f.sLower.c_str()) > v) || (bHighLow && v == 0)) {
                r.byFilter = 0;
                continue;
            }
            // Mode 0 asks for no colour. The other modes test the colour the column itself gives
            // the cell.
            if (f.iColourMode == 0) continue;
            T_CellInfo cell;
            p->vGetCellInfo(&r, &cell, false);
            const int32_t c = cell.iTextColor;
            bool bPass = cell.iTextColorKind != GRID_NO_COLOR;
            if (bPass) {
                // Mode 1 wants colour 15, mode 2 colour 12 and mode 3 colour 11. Mode 1 also takes
                // 12 or 11 for the high and low titles, and mode 2 also takes 15 for the RSV
                // titles.
                switch (f.iColourMode) {
                case 1: bPass = c == 15 || (bHighLow && (c == 12 || c == 11)); break;
                case 2: bPass = c == 12 || (bRsv && c == 15); break;
                case 3: bPass = c == 11; break;
                default: bPass = false;
                }
            }
            if (!bPass) r.byFilter = 0;
        }
    }
    m_vRows.clear();
    // The old positions no longer fit the rows. They are cleared here because vSortByTitle returns
    // before its own clear when no row has passed.
    m_vSortIndex.clear();
    for (R& r : m_vAllRows) {
        if (r.byFilter == 1) m_vRows.push_back(r);
        // Set back for rejected rows too; otherwise the next run would skip them and they would
        // stay hidden under any conditions.
        r.byFilter = 1;
    }
    m_byFiltering = 0;
    if (m_psSortTitle && m_pbySortOn && m_pbyAscending)
        vSortByTitle(*m_psSortTitle, *m_pbySortOn, *m_pbyAscending);
    if (m_pGridView) {
        // The number of rows may have changed, so a new layout is requested before the draw.
        if (N_GUI::N_Controls::C_GridViewEntity* e = m_pGridView->m_pEntity.get()) e->bNeedLayout = 1;
        m_pGridView->vDraw();
    }
}

void C_KindQuoData::vStartLoad() {
    // Marks are keyed by position, so old ones would pass to whatever rows are loaded there next.
    m_mapHighMarks.clear();
    m_mapLowMarks.clear();
    m_byFiltering = 0;
    // The switches are copied, so a changed setting takes effect at the next call of this method.
    m_byHighHint = g_tConfig.bHigherHint ? 1 : 0;
    m_byLowHint = g_tConfig.bLowerHint ? 1 : 0;
}

void C_KindQuoData::vSetDataDay() {
    if (m_vAllRows.empty() || !m_pClassSource) return;
    const R& r = m_vAllRows.front();
    std::map<int32_t, int32_t> m{{62, 0}};
    // Field 62 is divided by the 86400 seconds of a day, so 172800 gives day 2. Only the first row
    // is asked; if it is empty or has no answer, the day stays as it was.
    if (!r.bEmpty() && rDIRodeReader().bGetCurInt32(r.iMarket, r.tKey, m)) m_pClassSource->m_iDataDay = m[62] / 86400;
}

namespace {

// One mark's state at a position: a change is reported when the entry 0
// (seen once) becomes 1, or an entry 0 (gone once) is removed.
bool bStepMark(std::map<int32_t, uint8_t>& marks, int32_t iPosition, bool bOn) {
    // From no entry, a first "on" stores 0 and returns false, a second makes it 1 and returns
    // true, and later ones return false. From 1, a first "off" stores 0 and returns false, and a
    // second removes the entry and returns true.
    auto it = marks.find(iPosition);
    if (bOn) {
        if (it == marks.end()) {
            marks[iPosition] = 0;
        } else if (it->second == 0) {
            it->second = 1;
            return true;
        }
        return false;
    }
    if (it == marks.end()) return false;
    if (it->second == 1) {
        it->second = 0;
        return false;
    }
    marks.erase(it);
    return true;
}

}  // namespace

// More than a query: a call can advance the marks of that position, so extra calls make changes
// report sooner.
bool C_KindQuoData::bIsRowMarked(int32_t iPosition) {
    if (!m_byHighHint && !m_byLowHint) return false;
    R* r = static_cast<R*>(pGetRow(iPosition));
    if (!r || r->bEmpty()) return false;
    const int32_t iTrade = iColumnInt("成交", *r);
    std::map<int32_t, int32_t> m{{10, 0}, {11, 0}};
    if (!rDIRodeReader().bGetCurInt32(r->iMarket, r->tKey, m)) return false;
    // Without a traded price the marks are left as they stand.
    if (iTrade == 0) return false;
    // When the high mark reports a change, the low mark is not stepped in that call.
    if (bStepMark(m_mapHighMarks, iPosition, m[10] > 0)) return true;
    return bStepMark(m_mapLowMarks, iPosition, m[11] > 0);
}

void C_KindQuoData::vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                                       N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) {
    // With both hints off the base class paints the row.
    if (!m_byHighHint && !m_byLowHint) return I_Data::vDrawRowBackground(pColours, iPosition, pStrip, bSelected);
    if (pColours) *pColours = N_GUI::N_Controls::T_RowColours{0, 0};
    if (!pStrip) return;
    const N_GUI::N_Controls::T_GridRect& rc = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    // The fill comes before the line, which it would otherwise cover.
    vDrawBar(rc.x, rc.y, rc.iRight(), rc.iBottom());
    R* r = static_cast<R*>(pGetRow(iPosition));
    if (!r) return;
    // -1 means no line: an unselected row without a price, a record or a mark gets only the fill.
    int iColour = -1;
    if (bSelected) {
        iColour = 14;
    } else if (!r->bEmpty() && iColumnInt("成交", *r) != 0) {
        std::map<int32_t, int32_t> m{{10, 0}, {11, 0}};
        if (rDIRodeReader().bGetCurInt32(r->iMarket, r->tKey, m)) {
            if (m_byHighHint && m[10] > 0) iColour = 15;
            // Tested after the high mark, so a row with both marks gets colour 3 when both hints
            // are on.
            if (m_byLowHint && m[11] > 0) iColour = 3;
        }
    }
    if (iColour < 0) return;
    vSetColor(iColour);
    vSetLineStyle(0, 0xFFFF, 1);
    vDrawLine(rc.x, rc.iBottom(), rc.iRight(), rc.iBottom());
}

}  // namespace N_ClassQuo
