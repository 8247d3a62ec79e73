/*
 * Holds the rows behind a quote grid: it loads commodities, orders and filters them, marks highs
 * and lows, and collects keys for push registration. Loading fills the working rows and a full
 * copy of them; a filter run rebuilds the working rows from that copy and then sorts again.
 * Sorting never moves the rows: it builds an index of positions that pGetRow reads, so whatever
 * replaces the rows has to drop the index too. Column objects supply the sort keys, filter values
 * and cell colours. After a change of order vNumberRows must run, because rows remember the
 * position they are shown at.
 */
#include "quotefields/QuoteData.h"

#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "kernel/DIRodeReader.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

namespace N_Quote {

using C_Quote_Field::C_Field_Base;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// This name stands for the unsorted state: sorting by it drops the index and shows the rows in
// stored order.
const char* const kNatural = "名稱";

const std::set<std::string>& sTextNames() {
    static const std::set<std::string> s = {"代碼", "到期日", "標的股", "備註", "備註2", "備註3", "備註4", "備註5", "備註6"};
    return s;
}
// These names are also in sGroupNames, so fnComparator and bSort must test for them first;
// otherwise remarks would be ordered by their int key instead of their text.
const std::set<std::string>& sTextGroupNames() {
    static const std::set<std::string> s = {"備註", "備註2", "備註3", "備註4", "備註5", "備註6"};
    return s;
}
// Columns with two sort keys. Rows whose main key is 0 (for remarks, whose text is empty) are
// listed after the others in both sort directions; see bSort.
const std::set<std::string>& sGroupNames() {
    static const std::set<std::string> s = {
        "停板量", "漲停板", "備註", "備註2", "備註3", "備註4", "備註5", "備註6", "註記", "買賣氣", "收上", "走上",
        "排上", "列上", "收合", "走合", "排合", "列合", "總合", "昨總", "總變", "標上", "轉上", "強上", "直上",
        "小合", "前合", "合變", "近上", "短上", "極上", "極2上", "極3", "極簡上", "微上", "基上", "順上", "振高上",
        "振2", "有上", "和上", "中上", "端上", "錦上", "簡1", "簡2", "M1", "M2", "M3", "M4", "M5", "M6", "M7",
        "M01", "M02", "昨M2", "昨M1", "昨M3", "普1", "普2", "普3", "普4", "鼎1", "大單", "鼎2"};
    return s;
}
bool bIn(const std::set<std::string>& s, const std::string& n) { return s.count(n) != 0; }
// These columns step through falling, rising and natural order on repeated clicks; others just
// switch between sorted and natural.
bool bThreeState(const std::string& n) { return n == "次高" || n == "次低" || n == "代碼" || bIn(sGroupNames(), n); }

// -1, 0 or 1 over unsigned bytes; a prefix is the smaller.
int iCmpText(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
// Compares rather than subtracts, so keys far apart in sign cannot overflow.
int iCmpInt(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

using T_Comparator = std::function<int(const T_QuoteSortEntry&, const T_QuoteSortEntry&)>;

// For the high and low columns bSort stores the amplitude as decimal text in sText; this reads it
// back as a number.
int iAmplitude(const T_QuoteSortEntry& e) { return std::atoi(e.sText.c_str()); }

// Gives a three-way order: negative puts a first. Ties end at the code, so the result does not
// hang on std::sort, which is not stable. The tests run from the narrowest set of names to the
// widest, and their order matters. State 2 is the second click of a three-state column; bDirection
// false asks for rising ints.
T_Comparator fnComparator(const std::string& sName, int32_t iState, bool bDirection) {
    using E = T_QuoteSortEntry;
    if (bIn(sTextGroupNames(), sName)) {
        if (iState == 2)
            return [](const E& a, const E& b) {
                if (int c = iCmpText(a.sText, b.sText)) return c;
                if (int c = iCmpInt(a.iKey, b.iKey)) return c;
                return -iCmpText(a.sCode, b.sCode);
            };
        // State 1: text falling, then change rate falling, then code rising. State 2 above is its
        // exact mirror, the code included.
        return [](const E& a, const E& b) {
            if (int c = iCmpText(a.sText, b.sText)) return -c;
            if (int c = iCmpInt(a.iKey, b.iKey)) return -c;
            return iCmpText(a.sCode, b.sCode);
        };
    }
    if (bIn(sGroupNames(), sName)) {
        if (iState == 2)
            return [](const E& a, const E& b) {
                if (int c = iCmpInt(a.iKey, b.iKey)) return c;
                if (int c = iCmpInt(a.iKey2, b.iKey2)) return c;
                return -iCmpText(a.sCode, b.sCode);
            };
        return [](const E& a, const E& b) {
            if (int c = iCmpInt(a.iKey, b.iKey)) return -c;
            if (int c = iCmpInt(a.iKey2, b.iKey2)) return -c;
            return iCmpText(a.sCode, b.sCode);
        };
    }
    if (sName == "創今高" || sName == "振今" || sName == "破今低") {
        const bool bHigh = sName != "破今低";
        return [bHigh](const E& a, const E& b) {
            // Rows with key 0 go last for highs and lows alike. Without this test the rising order
            // of 破今低 would put them before the positive keys.
            if ((a.iKey == 0) != (b.iKey == 0)) return a.iKey == 0 ? 1 : -1;
            if (a.iKey != 0) return bHigh ? -iCmpInt(a.iKey, b.iKey) : iCmpInt(a.iKey, b.iKey);
            // Both keys are 0 here, so the amplitude decides: larger first for highs, smaller
            // first for 破今低.
            if (int c = iCmpInt(iAmplitude(a), iAmplitude(b))) return bHigh ? -c : c;
            return iCmpText(a.sCode, b.sCode);
        };
    }
    const bool bText = bIn(sTextNames(), sName);
    // Text columns fall except 代碼 on its second click. Int columns fall unless the direction is
    // off, as for 跌幅, or 次高 or 次低 is on its second click.
    const bool bRising = bText ? (sName == "代碼" && iState == 2)
                               : (!bDirection || ((sName == "次高" || sName == "次低") && iState == 2));
    if (bText) {
        if (bRising)
            return [](const E& a, const E& b) {
                if (int c = iCmpText(a.sText, b.sText)) return c;
                return -iCmpText(a.sCode, b.sCode);
            };
        return [](const E& a, const E& b) {
            if (int c = iCmpText(a.sText, b.sText)) return -c;
            return iCmpText(a.sCode, b.sCode);
        };
    }
    if (bRising)
        return [](const E& a, const E& b) {
            if (int c = iCmpInt(a.iKey, b.iKey)) return c;
            return iCmpText(a.sCode, b.sCode);
        };
    return [](const E& a, const E& b) {
        if (int c = iCmpInt(a.iKey, b.iKey)) return -c;
        return iCmpText(a.sCode, b.sCode);
    };
}

// The names whose filter value is the column's int value, and its scale.
bool bIntFilterName(const std::string& n) {
    static const std::set<std::string> s = {"日RSV", "分RSV", "日DIF", "日J2", "分DIF", "分J2", "日D-M",
                                            "分D-M", "日MACD", "分MACD", "創今高", "破今低", "昨S", "昨漲比"};
    return bIn(s, n);
}
// Divisor that takes an int key back to the unit of the filter bounds: a 日RSV key of 5025 is
// compared as 50.25, a 分DIF key of 12345 as 1.2345, and 創今高 is left as it is.
double dFilterScale(const std::string& n) {
    static const std::set<std::string> s100 = {
        "買賣氣", "估昨比", "漲幅", "量增率", "成交", "日RSV", "分RSV", "日DIF", "日J2", "券資比", "本益比",
        "毛利率", "營益率", "YOY", "MOM", "EPS", "外本比", "投本比", "法本比", "淨利率", "殖利率", "資餘率",
        "昨S", "S比", "昨漲比", "週幅", "月幅", "季幅", "年幅"};
    static const std::set<std::string> s10000 = {"分DIF", "分J2", "日D-M", "分D-M", "日MACD", "分MACD", "股本"};
    if (bIn(s100, n)) return 100;
    if (n == "法人買賣超") return 1000;
    if (bIn(s10000, n)) return 10000;
    return 1;
}

// Tells whether a cell's text colour passes the filter's colour mode. The high and low columns
// accept two more colours in mode 1, and the RSV columns accept 15 in mode 2 as well. An unknown
// mode keeps nothing; mode 0 is handled by the caller, which skips the test.
bool bColorKept(int32_t iMode, const std::string& sName, int32_t iColor) {
    const bool bHighLow = sName == "創今高" || sName == "破今低";
    switch (iMode) {
    case 1: return iColor == 15 || (bHighLow && (iColor == 12 || iColor == 11));
    case 2: return iColor == 12 || ((sName == "日RSV" || sName == "分RSV") && iColor == 15);
    case 3: return iColor == 11;
    default: return false;
    }
}

// One mark: absent, 0 or 1 per position; true when the row must be redrawn.
bool bStepMark(std::map<int32_t, uint8_t>& m, int32_t iPosition, bool bOn) {
    auto it = m.find(iPosition);
    if (bOn) {
        if (it == m.end()) {
            m[iPosition] = 0;
            return false;
        }
        if (it->second == 0) {
            it->second = 1;
            return true;
        }
        return false;
    }
    if (it == m.end()) return false;
    if (it->second == 1) {
        it->second = 0;
        return false;
    }
    m.erase(it);
    return true;
}

}  // namespace

C_Quote_Data::C_Quote_Data() : m_sSortName(kNatural) {}

C_Quote_Data::~C_Quote_Data() { vReset(); }

// Remark n is field 139 + n, so 1 to 6 read fields 140 to 145. The output is cleared first and
// stays empty for a row without a commodity, an n out of range or a failed read.
void C_Quote_Data::sRemarkText(const T_QuoteRow& row, std::string& sOut, int32_t n) {
    sOut.clear();
    if (!row.bHasCommodity()) return;
    if (n < 1 || n > 6) {
        iBugOut(0, "[Exception] 錯誤的備註index=[%d]", n);
        return;
    }
    std::map<int32_t, std::string> m{{139 + n, std::string()}};
    if (rDIRodeReader().bGetCurString(row.m_iMarket, row.m_tKey, m)) sOut = m[139 + n];
}

// Linear search that returns pLast when no key matches, so callers compare the result with their
// own end pointer.
const T_StockInfoKeys* C_Quote_Data::pFindKey7(const T_StockInfoKeys* pFirst, const T_StockInfoKeys* pLast,
                                               const T_StockInfoKeys& key) {
    for (; pFirst != pLast; ++pFirst)
        if (!bKeysDiffer(*pFirst, key)) return pFirst;
    return pLast;
}

// Returns null once the registry is destroyed. The caller owns the new column: bSort and
// bSortByName hold theirs in a unique_ptr, vAddItem puts it in m_vItems.
C_Field_Base* C_Quote_Data::pNewQuoteItem(const std::string& sName, int32_t iArgument) {
    if (C_Quote_Field::bRegistryDestroyed()) return nullptr;
    return C_Quote_Field::pNewItem(sName, iArgument);
}

// Finds the first column with this title among those added to the grid. Null means the title is
// not there or the item is not a field column.
C_Field_Base* C_Quote_Data::pFindColumn(const std::string& sTitle) const {
    for (I_Item* p : m_vItems)
        if (p->m_sName == sTitle) return dynamic_cast<C_Field_Base*>(p);
    return nullptr;
}

// Turns a shown position into a row. An empty index means natural order, where position and row
// number agree. With an index of {2, 0, 1}, position 0 gives row 2. Both the position and the
// number found in the index are checked, so a stale index yields null instead of a read past the
// rows.
void* C_Quote_Data::pGetRow(int32_t iPosition) {
    if (iPosition < 0 || iPosition >= iGetRowCount()) return nullptr;
    if (m_vSortIndex.empty()) return &m_vRows[static_cast<size_t>(iPosition)];
    if (static_cast<size_t>(iPosition) >= m_vSortIndex.size()) return nullptr;
    const int32_t i = m_vSortIndex[static_cast<size_t>(iPosition)];
    return i >= 0 && i < iGetRowCount() ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// Drops the rows and whatever refers to them by position or key. m_vAllRows, the columns, the sort
// name and the wanted mark switches stay. Clearing m_vRegisteredPush lets the same keys be
// collected again after a reload.
void C_Quote_Data::vReset() {
    m_vRows.clear();
    m_vSortIndex.clear();
    m_bHigherHint = m_bLowerHint = false;
    m_mHighStates.clear();
    m_mLowStates.clear();
    m_vScratch.clear();
    m_vPendingPush.clear();
    m_vRegisteredPush.clear();
}

// The want flags remember the choice across vReset; the hint flags are the live ones that marking
// and drawing test.
void C_Quote_Data::vSetMarkSwitches(bool bHigh, bool bLow) {
    m_bWantHigh = m_bHigherHint = bHigh;
    m_bWantLow = m_bLowerHint = bLow;
}

void C_Quote_Data::vInitial(const std::vector<T_StockInfoKeys>& vKeys) {
    // The columns format with the configuration as it stands at this load.
    vApplyQuoteFieldConfig(g_tConfig);
    vReset();
    // The filter reads all rows: an empty list must empty them too.
    m_vAllRows.clear();
    if (!vKeys.empty()) {
        const int32_t n = static_cast<int32_t>(vKeys.size());
        iBugOut(0, "[C_Quote_Data]vInitial商品[%d]筆start[%d]", n, 16222);
        m_vRows.resize(vKeys.size());
        size_t uRows = 0;
        I_DIRodeReader& hub = rDIRodeReader();
        for (const T_StockInfoKeys& key : vKeys) {
            // uRows moves on only after a good key, so a bad one is overwritten by the next. Keys
            // A, bad, B leave A in slot 0 and B in slot 1, and the resize below cuts the unused
            // tail.
            T_QuoteRow& row = m_vRows[uRows];
            row = T_QuoteRow();
            row.m_tKey = key;
            bool bOk = !(key.wCode() == 0 && key.abyKey[3] == 0);
            if (bOk) {
                row.m_iMarket = hub.eGetRegistMode(key);
                bOk = row.m_iMarket != -1;
            }
            if (bOk) {
                if (key.wKind() == 0) vSetCommodityKey(row.m_tIndexKey, 0x5F, 0x1000);
                else if (key.wKind() == 1) vSetCommodityKey(row.m_tIndexKey, 0x5F, 0x2000);
                ++uRows;
                continue;
            }
            const std::string sText = T_StockInfoKeys::sKeyText(key);
            if (!sText.empty()) iBugOut(0, "[C_Quote_Data]vInitial商品有誤[%s][%d]", sText.c_str(), 16233);
        }
        if (uRows < vKeys.size()) {
            iBugOut(0, "[C_Quote_Data]vInitial商品數[%d]!=[%d]Resize", n, static_cast<int32_t>(uRows));
            m_vRows.resize(uRows);
        }
        vNumberRows();
        // Copied after numbering, so the full list also carries its natural positions. vRunFilter
        // later rebuilds m_vRows from this copy.
        m_vAllRows = m_vRows;
        iBugOut(0, "[C_Quote_Data]vInitial商品[%d]筆end[%d]", static_cast<int32_t>(uRows), 16247);
    }
    // The underline marks outlive a reload.
    m_bHigherHint = m_bWantHigh;
    m_bLowerHint = m_bWantLow;
}

void C_Quote_Data::vAddItem(const std::string& sName, int32_t iArgument) {
    if (C_Field_Base* p = pNewQuoteItem(sName, iArgument)) m_vItems.push_back(p);
}

// ---- marks

void C_Quote_Data::vMarkValues(T_QuoteRow& row, int32_t& iTrade, int32_t& iHigh, int32_t& iLow) {
    iTrade = iHigh = iLow = 0;
    if (C_Field_Base* p = pFindColumn("成交")) iTrade = p->iGetSortInt(row);
    if (!row.bHasCommodity()) return;
    std::map<int32_t, int32_t> m{{10, 0}, {11, 0}};
    if (!rDIRodeReader().bGetCurInt32(row.m_iMarket, row.m_tKey, m)) return;
    iHigh = m[10];
    iLow = m[11];
}

// Steps the marks of one row and tells whether it needs redrawing. It changes state on each call,
// so an extra call shortens the two-step delay of bStepMark.
bool C_Quote_Data::bIsRowChanged(int32_t iPosition) {
    if (!m_bHigherHint && !m_bLowerHint) return false;
    auto* pRow = static_cast<T_QuoteRow*>(pGetRow(iPosition));
    if (!pRow) return false;
    int32_t iTrade = 0, iHigh = 0, iLow = 0;
    vMarkValues(*pRow, iTrade, iHigh, iLow);
    // Without a trade value both marks count as off, so marks already lit fade out through the
    // same two steps.
    if (iTrade == 0) iHigh = iLow = 0;
    // When the high mark asks for a redraw the low mark is not stepped in this call; it moves on
    // at the next.
    if (bStepMark(m_mHighStates, iPosition, iHigh > 0)) return true;
    return bStepMark(m_mLowStates, iPosition, iLow > 0);
}

// Gives the underline colour, or -1 for no line. Selection wins before the row is even looked up;
// when both marks hold, the low colour replaces the high one.
int32_t C_Quote_Data::iRowLineColor(int32_t iPosition, bool bSelected) {
    if (bSelected) return 14;
    auto* pRow = static_cast<T_QuoteRow*>(pGetRow(iPosition));
    if (!pRow) return -1;
    int32_t iTrade = 0, iHigh = 0, iLow = 0;
    vMarkValues(*pRow, iTrade, iHigh, iLow);
    if (iTrade == 0) return -1;
    int32_t iColor = -1;
    if (m_bHigherHint && iHigh > 0) iColor = 15;
    if (m_bLowerHint && iLow > 0) iColor = 3;
    return iColor;
}

// With both marks off the base class draws the row. Otherwise the strip is filled first and the
// line drawn over its bottom edge, since the fill would cover a line drawn earlier.
void C_Quote_Data::vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                                      N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) {
    if (!m_bHigherHint && !m_bLowerHint) return I_Data::vDrawRowBackground(pColours, iPosition, pStrip, bSelected);
    if (pColours) *pColours = N_GUI::N_Controls::T_RowColours{0, 0};
    if (!pStrip) return;
    const N_GUI::N_Controls::T_GridRect& r = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    const int32_t iColor = iRowLineColor(iPosition, bSelected);
    if (iColor < 0) return;
    vSetColor(iColor);
    vSetLineStyle(0, 0xFFFF, 1);
    vDrawLine(r.x, r.iBottom(), r.iRight(), r.iBottom());
}

// ---- push keys

bool C_Quote_Data::bOnRowShown(void* pRow) { return pRow && bCollectPushKey(*static_cast<T_QuoteRow*>(pRow)); }

// Tells whether the row belongs to a push market, 4 to 7, and returns true even if its key was
// collected before. The registered list keeps repeated showings of a row from queuing its key
// twice.
bool C_Quote_Data::bCollectPushKey(const T_QuoteRow& row) {
    if (row.m_iMarket < 4 || row.m_iMarket > 7) return false;
    const T_StockInfoKeys* pEnd = m_vRegisteredPush.data() + m_vRegisteredPush.size();
    if (pFindKey7(m_vRegisteredPush.data(), pEnd, row.m_tKey) == pEnd) {
        m_vPendingPush.push_back(row.m_tKey);
        m_vRegisteredPush.push_back(row.m_tKey);
    }
    return true;
}

// Registers the keys gathered since the last flush. They remain in m_vRegisteredPush, so showing
// the same rows again sends nothing.
void C_Quote_Data::vFlushPushKeys() {
    I_DIRodeReader& hub = rDIRodeReader();
    for (const T_StockInfoKeys& k : m_vPendingPush) hub.bRegisterCommodityPush(k);
    m_vPendingPush.clear();
}

// ---- sorting

bool C_Quote_Data::bToggleSort(C_Field_Base* pColumn, const std::string& sName) {
    if (m_vRows.empty()) return false;
    auto vNatural = [this] {
        m_sSortName = kNatural;
        m_vSortIndex.clear();
        vNumberRows();
        return true;
    };
    const bool bThree = bThreeState(sName);
    // A second click on a two-state column undoes its sort. The index is tested as well, because
    // after a reload the name can still be set while no order is in force; the click then sorts
    // again.
    if ((sName == m_sSortName && !m_vSortIndex.empty() && !bThree) || sName == kNatural) return vNatural();
    if (bThree) {
        // A newly chosen column starts at 1; further clicks give 2, then 0, which is natural
        // order, then 1 again.
        m_iSortState = sName == m_sSortName ? (m_iSortState + 1) % 3 : 1;
        if (m_iSortState == 0) return vNatural();
    }
    // bSort and the comparator read the name, state and direction from the members, so these must
    // be set before the call.
    m_sSortName = sName;
    m_bDirection = sName != "跌幅";
    return bSort(pColumn);
}

// Sorts by name alone, with a temporary column. The click state is left as it is, so a three-state
// column keeps its direction when vRunFilter sorts again.
bool C_Quote_Data::bSortByName(std::string& sName) {
    if (m_vRows.empty()) return false;
    const T_SystemConfig& c = g_tConfig;
    // An indicator switched off in the configuration cannot be sorted by. The natural name is
    // written back through the reference, so the caller sees which order was really used.
    if (((sName == "日RSV" || sName == "昨S") && !c.tDayRsv.bOn) || (sName == "分RSV" && !c.tMinRsv.bOn) ||
        (sName == "日DIF" && !c.bDayDifDm) || (sName == "分DIF" && !c.bMinDifDm))
        sName = kNatural;
    if (sName == kNatural) {
        m_sSortName = sName;
        m_vSortIndex.clear();
        vNumberRows();
        return true;
    }
    m_sSortName = sName;
    m_bDirection = sName != "跌幅";
    // 跌幅 borrows the 漲幅 column and turns the direction round: keys 300 and -250 come out as -250,
    // 300. The column may be freed on return, as the index keeps only row numbers.
    std::unique_ptr<C_Field_Base> p(pNewQuoteItem(sName == "跌幅" ? "漲幅" : sName, 0));
    return bSort(p.get());
}

// Reads the keys of each row once into light entries, sorts those and keeps their row numbers.
// Entries with a zero or empty main key go to a second list that is sorted apart and appended.
bool C_Quote_Data::bSort(C_Field_Base* pColumn) {
    if (!pColumn || m_vRows.empty()) return false;
    const std::string& n = m_sSortName;
    const bool bGroup = bIn(sGroupNames(), n);
    std::unique_ptr<C_Field_Base> pRate, pRange;
    // The helper column is made when the first row needs it and reused for the rest. If it cannot
    // be made, its key counts as 0.
    auto iAux = [](std::unique_ptr<C_Field_Base>& p, const char* pszName, T_QuoteRow& row) {
        if (!p) p.reset(pNewQuoteItem(pszName, 0));
        return p ? p->iGetSortInt(row) : 0;
    };
    std::vector<T_QuoteSortEntry> vMain, vZero;
    vMain.reserve(m_vRows.size());
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        T_QuoteRow& row = m_vRows[i];
        T_QuoteSortEntry e;
        e.iPosition = static_cast<int32_t>(i);
        row.sCodeText(e.sCode);
        bool bZero = false;
        if (bGroup && bIn(sTextGroupNames(), n)) {
            // Just the first 30 bytes take part; texts alike that far are ordered by the later
            // keys.
            e.sText = pColumn->sGetSortText(row).substr(0, 30);
            e.iKey = iAux(pRate, "漲幅", row);
            bZero = e.sText.empty();
        } else if (n == "大單") {
            e.iKey = pColumn->iGetSortInt(row);
            static const char* const kParts[] = {nullptr, "大單內盤", "中單內盤", "小單內盤", nullptr,
                                                 "小單外盤", "中單外盤", "大單外盤"};
            // The main key picks which column supplies the second key: 1 reads 大單內盤, 7 reads 大單外盤.
            // Key 4 has no such column and keeps a second key of 0.
            if (e.iKey >= 1 && e.iKey <= 7 && kParts[e.iKey]) {
                std::unique_ptr<C_Field_Base> pNamed(pNewQuoteItem(kParts[e.iKey], 0));
                e.iKey2 = pNamed ? pNamed->iGetSortInt(row) : 0;
            }
            if (e.iKey == 0) {
                bZero = true;
                e.iKey2 = 0;
            }
        } else if (bGroup) {
            e.iKey = pColumn->iGetSortInt(row);
            e.iKey2 = iAux(pRate, "漲幅", row);
            // Such a row takes the change rate as its main key, so the same comparator can order
            // the second list. Rows with (key, rate) of (3, 120), (0, 500) and (3, 250) come out
            // in state 1 as 250, 120, 500: the 0 row is last despite its higher rate.
            if (e.iKey == 0) {
                bZero = true;
                e.iKey = e.iKey2;
                e.iKey2 = 0;
            }
        } else if (bIn(sTextNames(), n)) {
            e.sText = pColumn->sGetSortText(row).substr(0, 30);
        } else {
            e.iKey = pColumn->iGetSortInt(row);
            if (n == "創今高" || n == "破今低" || n == "振今") {
                char ac[16];
                std::snprintf(ac, sizeof ac, "%d", iAux(pRange, "振幅", row));
                e.sText = ac;
            }
        }
        (bZero ? vZero : vMain).push_back(std::move(e));
    }
    // In state 0 a three-state column is not sorted; the lists are still joined, so its zero rows
    // move to the end but otherwise keep their stored order.
    if (!(bThreeState(n) && m_iSortState == 0)) {
        const T_Comparator cmp = fnComparator(n, m_iSortState, m_bDirection);
        auto less = [&cmp](const T_QuoteSortEntry& a, const T_QuoteSortEntry& b) { return cmp(a, b) < 0; };
        std::sort(vMain.begin(), vMain.end(), less);
        std::sort(vZero.begin(), vZero.end(), less);
    }
    m_vSortIndex.clear();
    for (const T_QuoteSortEntry& e : vMain) m_vSortIndex.push_back(e.iPosition);
    for (const T_QuoteSortEntry& e : vZero) m_vSortIndex.push_back(e.iPosition);
    vNumberRows();
    return true;
}

// Positions are resolved through pGetRow, so the index must be final before this runs. A cached 項次
// cell is rewritten in place, counting from 1, as it would otherwise show the number from the
// previous order.
void C_Quote_Data::vNumberRows() {
    const int32_t n = iGetRowCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* pRow = static_cast<T_QuoteRow*>(pGetRow(i));
        if (!pRow) continue;
        pRow->m_iShownPosition = i;
        auto it = pRow->m_mCells.find("項次");
        if (it != pRow->m_mCells.end()) it->second.strData = std::to_string(i + 1);
    }
}

// ---- filter

void C_Quote_Data::vApplyFilter() {
    if (!m_pGridView || !m_pGridView->m_pEntity || !m_pGridView->m_pEntity->m_tState.bSelectMode) return;
    vRunFilter();
}

// Starts from the full list, so loosening a filter brings rows back. Filters add up: a row must
// pass each one whose column is in the grid, and a filter without a column is skipped.
void C_Quote_Data::vRunFilter() {
    m_bFilterRunning = true;
    for (const T_QuoteFilter& f : m_vFilters) {
        C_Field_Base* pColumn = pFindColumn(f.sName);
        if (!pColumn) continue;
        const bool bInt = bIntFilterName(f.sName);
        const double dScale = dFilterScale(f.sName);
        for (T_QuoteRow& row : m_vAllRows) {
            if (!row.m_bVisible) continue;
            // Names with int keys are divided by their scale; the others use the column's own
            // double value.
            const double v = bInt ? pColumn->iGetSortInt(row) / dScale : pColumn->dGetSortDouble(row);
            bool bKeep = true;
            // Bounds are inclusive, and an empty one sets no limit: with a maximum of 5, a value
            // of 5 stays.
            if (!f.sMax.empty() && v > std::strtod(f.sMax.c_str(), nullptr)) bKeep = false;
            if (!f.sMin.empty() && v < std::strtod(f.sMin.c_str(), nullptr)) bKeep = false;
            // A value of 0 is dropped here even when no bounds are given.
            if ((f.sName == "創今高" || f.sName == "破今低") && v == 0) bKeep = false;
            if (bKeep && f.iColorMode != 0) {
                T_CellInfo c;
                pColumn->vGetCellInfo(row, c);
                // An empty cell (no text colour of its own) carries no value.
                if (c.iTextColorKind == N_GUI::N_Controls::GRID_NO_COLOR) bKeep = false;
                else bKeep = bColorKept(f.iColorMode, f.sName, c.iTextColor);
            }
            if (!bKeep) row.m_bVisible = false;
        }
    }
    // The cells the grid cached in the visible rows go with their commodities.
    for (const T_QuoteRow& shown : m_vRows)
        for (T_QuoteRow& row : m_vAllRows)
            if (!bKeysDiffer(row.m_tKey, shown.m_tKey)) {
                row.m_mCells = shown.m_mCells;
                break;
            }
    m_vScratch.clear();
    for (T_QuoteRow& row : m_vAllRows) {
        if (row.m_bVisible) m_vScratch.push_back(row);
        // Visibility is reset for the next run, which expects to start with each row visible.
        row.m_bVisible = true;
    }
    m_vRows.swap(m_vScratch);
    m_vScratch.clear();
    // The old index refers to the rows just swapped out, so it must go before the grid or the sort
    // asks for a row.
    m_vSortIndex.clear();
    if (m_pGridView && m_pGridView->m_pEntity) m_pGridView->m_pEntity->vSetDataSource(this);
    m_bFilterRunning = false;
    // Sorts the new rows again by the name in force, since the swap has lost their order and shown
    // positions.
    std::string sName = m_sSortName;
    bSortByName(sName);
    if (m_pGridView) {
        m_pGridView->vDraw();
        // Once the filter list is empty select mode ends, after which vApplyFilter does nothing
        // until the mode is set again.
        if (m_vFilters.empty() && m_pGridView->m_pEntity) m_pGridView->m_pEntity->m_tState.bSelectMode = 0;
    }
}

}  // namespace N_Quote
