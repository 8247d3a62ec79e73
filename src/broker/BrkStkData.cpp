/*
 * Turns the stored buy and sell totals of one broker branch or broker group into ranked table rows
 * and draws them as grid cells. The market's stock list is loaded first, because bCompute walks
 * that list both to query the database and to build the rows. A computation leaves the rows in
 * list order; bSortBy then rebuilds the row order from the record map. Drawing goes the other way:
 * a row is fetched by index, which records its position, and the column items use the returned
 * stock id to find the record and that position to show the rank.
 */
#include "broker/BrkStkData.h"

#include "broker/BrkFrame.h"
#include "broker/BrokerGroups.h"
#include "decode/StockNameLookup.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "foundation/StockInfoKeys.h"
#include "gui/FixedPointText.h"
#include "platform/Clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kBrkStkSource = "BrkStkData.cpp";

// One stock of one branch over the range: the (StockId, BrokerId) index
// finds its rows, so a branch's whole market costs one look-up per stock
// rather than a walk over every branch's rows of the range.
constexpr const char* kBrokerPicksQuery =
    "select sum(BuyStock) as BuyStock, sum(SellStock) as SellStock, sum(BuyMoney) as BuyMoney, "
    "sum(SellMoney) as SellMoney, count(*) from Top where StockId = ? and BrokerId = ? and Date between ? and ?";

// A sum over no rows comes back from SQLite as NULL, for which the text pointer is null; that case
// counts as 0.0.
double dColumnNumber(sqlite3_stmt* p, int i) {
    const unsigned char* t = sqlite3_column_text(p, i);
    return t ? std::strtod(reinterpret_cast<const char*>(t), nullptr) : 0.0;
}

// A branch's rows lie scattered over the whole store (one day after
// another): reading them through a memory map saves a copy per page.
void vReadMapped(C_SQLiteDb& db) { db.iExec("PRAGMA mmap_size=1073741824"); }

}  // namespace

// Replaces the previous list. Rows without a code, or whose code is blank after trimming, are
// skipped, so positions in vCodes need not match the row numbers of the name table.
void T_BrkMarketStocks::vLoad(int iMarketKind) {
    iKind = iMarketKind;
    vCodes.clear();
    mNames.clear();
    const int32_t n = iGetOldKindCount(iMarketKind);
    for (int32_t i = 0; i < n; ++i) {
        const char* p = pGetStockCodeByKindRow(iMarketKind, i);
        if (!p) continue;
        // Reads at most 7 bytes, so a code field that fills its width without a terminator is
        // still bounded. Trailing blanks are then cut, for example "2330   " becomes "2330", the
        // form used as key in the name map and in the queries.
        std::string s(p, strnlen(p, 7));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (s.empty()) continue;
        vCodes.push_back(s);
        mNames[s] = sGetStockNameByKindRow(iMarketKind, i);
    }
}

// A callback set by the screen replaces the shared status box; vPoll chooses in the same way for
// the key poll.
void T_BrkProgress::vShow(const std::string& s) const {
    if (fnShow) fnShow(s);
    else vShowStatusBox(s);
}

void T_BrkProgress::vPoll() const {
    if (fnPoll) fnPoll();
    else iPollKey();
}

C_BrkSpinner::C_BrkSpinner(const T_BrkProgress& p) : m_rProgress(p) {}

void C_BrkSpinner::vTick() {
    static const char* const kFrames[4] = {"計算中請稍候  ﹨  ", "計算中請稍候  ｜  ", "計算中請稍候  ∕  ",
                                           "計算中請稍候 －－ "};
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The first tick draws regardless of the clock. After that the unsigned difference stays right
    // when the counter wraps: last 4294967290 and now 54 give 60, still too early, while now 110
    // gives 116 and draws.
    if (m_bShown && dwNow - m_dwLast < 110) return;
    m_rProgress.vShow(kFrames[m_iPhase]);
    m_iPhase = (m_iPhase + 1) % 4;
    m_dwLast = dwNow;
    m_bShown = true;
    m_rProgress.vPoll();
}

namespace N_BRKBRK {

// The order must match E_BrkColumn below, since iColumnOf turns a name's position here into the
// enum value.
const char* const kBrkStkItemNames[13] = {"順序碼", "名稱", "買張", "買均", "賣張", "賣均", "差額",
                                          "庫存成本", "庫存金額", "鎖定率", "股本", "股數", "幣別"};

std::string sCellText(const char* pszFormat, double d) {
    char sz[20];
    const int n = std::snprintf(sz, sizeof sz, pszFormat, d);
    // snprintf returns the length it needed, so 19 characters still fit beside the terminator and
    // 20 or more give the overflow text.
    if (n < 0 || n >= static_cast<int>(sizeof sz)) return "過大";
    return sz;
}

std::string sCompactPrice(double d) {
    char sz[24];
    const int n = std::snprintf(sz, sizeof sz, "%.02f", d);
    // The limit is 20 although the buffer holds 24, which keeps the same 19-character maximum as
    // sCellText before the decimals are compacted in place.
    if (n < 0 || n >= 20) return "過大";
    N_GUI::vCompactDecimals(sz);
    return sz;
}

// The items only store the pointer here, so passing this during construction is fine. The two
// function members are defaults that a caller can replace before computing.
C_BrkSTKData::C_BrkSTKData() {
    vAddBrkStkItems(m_vItems, this);
    m_fnFacts = tProgramStockFacts;
    m_fnGroup = bLoadUserBrokerGroup;
}

C_BrkSTKData::~C_BrkSTKData() = default;

// The index is stored before the range check because the number and name columns take their rank
// from it; a cell must therefore be drawn after its own row was fetched. The returned text belongs
// to m_vRows and becomes invalid once the rows are cleared or sorted again.
void* C_BrkRankRows::pGetRow(int32_t iIndex) {
    m_iCurrentRow = iIndex;
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    return const_cast<char*>(m_vRows[static_cast<size_t>(iIndex)].c_str());
}

// The new order comes from the map alone, so whatever m_vRows held before is replaced. With an
// empty map it returns before touching the rows or the sorted flag. Records with equal values have
// no guaranteed order among themselves, since std::sort is not stable.
bool C_BrkRankRows::bRankBy(const std::map<std::string, T_BrkStkRecord>& m,
                            const std::function<double(const T_BrkStkRecord&)>& fnValue) {
    std::vector<std::pair<std::string, double>> v;
    v.reserve(m.size());
    for (const auto& [sId, r] : m) v.emplace_back(sId, fnValue(r));
    if (v.empty()) return false;
    std::sort(v.begin(), v.end(),
              [](const auto& a, const auto& b) { return iCompareDescending(a.second, b.second) < 0; });
    m_vRows.clear();
    for (auto& p : v) m_vRows.push_back(std::move(p.first));
    m_bSorted = 1;
    return true;
}

// The pointer refers into the map and is valid until the rows are cleared for the next
// computation.
const T_BrkStkRecord* C_BrkStockRows::pRecord(const std::string& sStockId) const {
    const auto it = m_mStocks.find(sStockId);
    return it == m_mStocks.end() ? nullptr : &it->second;
}

std::string C_BrkStockRows::sNameOf(const std::string& sStockId) const {
    if (!m_pStocks) return std::string();
    const auto it = m_pStocks->mNames.find(sStockId);
    return it == m_pStocks->mNames.end() ? std::string() : it->second;
}

void C_BrkStockRows::vClearRows() {
    m_vRows.clear();
    m_mStocks.clear();
    m_bSorted = 0;
}

// Without a facts function the record is derived from default facts. The row list and the map must
// grow together: the list gives the order, the map the figures.
void C_BrkStockRows::vAddRecord(const std::string& sStockId, const T_BrkStkTotals& t, const T_DeriveSwitches& w) {
    T_BrkStkRecord r;
    vDeriveRecord(t, m_fnFacts ? m_fnFacts(sStockId) : T_BrkStockFacts{}, w, r);
    m_vRows.push_back(sStockId);
    m_mStocks[sStockId] = r;
}

// Runs the normal cell drawing into a temporary cell and keeps its text, so text output and screen
// cannot differ.
std::string C_BrkCellItem::sGetText(void* pRow) {
    N_GUI::N_Controls::T_CellInfo info;
    vGetCellInfo(pRow, &info, false);
    return info.strData;
}

void C_BrkCellItem::vSetCell(N_GUI::N_Controls::T_CellInfo* pInfo, const std::string& s, int iColor) {
    vSetTableCell(pInfo, s, iColor);
}

void C_BrkSTKData::vAddStock(const T_BrkStkTotals& t, const std::string& sStockId) {
    vAddRecord(sStockId, t, T_DeriveSwitches{});
}

// The old rows are dropped first, then totals are gathered per stock by one of three routes chosen
// from the broker number, and finally the whole market list is turned into records. Stocks the
// broker did not trade still get a row, with zero totals.
bool C_BrkSTKData::bCompute(const std::string& sBrokerId, const std::string& sStartDate, const std::string& sEndDate,
                            int iMarketKind) {
    vClearRows();
    std::map<std::string, T_BrkStkTotals> mTotals;
    // atoi reads leading digits only, so an id such as "9A00" gives 9 and takes the single-branch
    // route, where the full text of the id is used in the query.
    const int n = std::atoi(sBrokerId.c_str());
    static const T_BrkMarketStocks kNoStocks;
    const T_BrkMarketStocks& rStocks = m_pStocks ? *m_pStocks : kNoStocks;
    auto runQuery = [&](C_SQLiteDb& db, const std::string& sId, bool bAdd, C_BrkSpinner* pSpin) {
        sqlite3_stmt* p = db.pPrepare(kBrokerPicksQuery);
        if (!p) {
            iBugOut(0, "[券商選股] query failed: %s", db.sLastErrorText().c_str());
            return;
        }
        sqlite3_bind_text(p, 2, sId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(p, 3, sStartDate.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(p, 4, sEndDate.c_str(), -1, SQLITE_TRANSIENT);
        // The broker and the dates stay bound across sqlite3_reset; only the stock changes from
        // one pass to the next.
        for (const std::string& sStock : rStocks.vCodes) {
            if (pSpin) pSpin->vTick();
            sqlite3_bind_text(p, 1, sStock.c_str(), -1, SQLITE_TRANSIENT);
            // An aggregate query without grouping returns a row even when nothing matched, so the
            // count in column 4 decides whether there was any trade to store.
            if (sqlite3_step(p) == SQLITE_ROW && sqlite3_column_int(p, 4) > 0) {
                T_BrkStkTotals& t = mTotals[sStock];
                const T_BrkStkTotals r{dColumnNumber(p, 0), dColumnNumber(p, 1), dColumnNumber(p, 2),
                                       dColumnNumber(p, 3)};
                // Group members accumulate: branches that bought 300 and 200 shares of a stock
                // leave 500. A single branch has one result per stock and simply assigns it.
                if (bAdd) {
                    t.dBuyShares += r.dBuyShares;
                    t.dSellShares += r.dSellShares;
                    t.dBuyMoney += r.dBuyMoney;
                    t.dSellMoney += r.dSellMoney;
                } else {
                    t = r;
                }
            }
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this must come before the next stock is bound.
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
    };
    if (n == 999) {
        // the dealers as a whole: no branch rows
    } else if (n >= 990 && n <= 998) {
        std::vector<std::string> vIds;
        if (m_fnGroup) m_fnGroup(vIds, n);
        // A group without members skips the database altogether and still reaches the row building
        // below with empty totals.
        if (!vIds.empty()) {
            C_SQLiteDb db;
            if (!db.bOpen("his\\Broker\\TOP.DB", true)) {
                iBugOut(0, "Open Top Error (%s %d)", kBrkStkSource, __LINE__);
                // The rows were already cleared, so a failed group computation leaves an empty
                // ranking rather than the previous one.
                return false;
            }
            vReadMapped(db);
            // One transaction around all members lets their queries read the same state of the
            // database and spares taking the read lock again for each statement.
            db.iExec("BEGIN");
            for (const std::string& sId : vIds) {
                char sz[50];
                std::snprintf(sz, sizeof sz, "計算中請稍候 %s", sId.c_str());
                m_tProgress.vShow(sz);
                m_tProgress.vPoll();
                runQuery(db, sId, true, nullptr);
            }
            db.iExec("COMMIT");
        }
    } else {
        C_BrkSpinner spin(m_tProgress);
        spin.vTick();
        C_SQLiteDb db;
        if (!db.bOpen("his\\Broker\\TOP.DB", true)) {
            iBugOut(0, "Open Top Error (%s %d)", kBrkStkSource, __LINE__);
        } else {
            vReadMapped(db);
            runQuery(db, sBrokerId, false, &spin);
        }
    }
    (void)iMarketKind;
    vAddMarket(mTotals, [this](const T_BrkStkTotals& t, const std::string& sCode) {
        iBugOut(0, "strStockId[%s]", sCode.c_str());
        vAddStock(t, sCode);
    });
    return true;
}

// Names without a test of their own, such as 股本, 名稱 and 順序碼, fall through to the capital.
double C_BrkSTKData::dSortValue(const T_BrkStkRecord& r, const std::string& c) {
    if (c == "買張") return r.dBuyLots;
    if (c == "買均") return r.dBuyAverage;
    if (c == "賣張") return r.dSellLots;
    if (c == "賣均") return r.dSellAverage;
    if (c == "差額") return r.dNetLots;
    if (c == "庫存成本") return r.dCost;
    if (c == "庫存金額") return r.dNetMoney;
    if (c == "鎖定率") return r.dLockRate;
    if (c == "股數" || c == "幣別") return r.lTradeUnit;
    return r.dCapital;
}

bool C_BrkSTKData::bSortBy(const std::string& sColumn) {
    return bRankBy(m_mStocks, [&](const T_BrkStkRecord& r) { return dSortValue(r, sColumn); });
}

// ---- the column items

namespace {

// The values are indexes into kBrkStkItemNames; a new column has to be inserted at the same place
// in both, and the bound of 13 in iColumnOf adjusted.
enum E_BrkColumn {
    COL_NUMBER, COL_NAME, COL_BUY, COL_BUY_AVG, COL_SELL, COL_SELL_AVG, COL_DIFF, COL_COST, COL_MONEY, COL_LOCK,
    COL_CAPITAL, COL_UNIT, COL_CURRENCY
};

int iColumnOf(const std::string& s) {
    for (int i = 0; i < 13; ++i)
        if (s == kBrkStkItemNames[i]) return i;
    return -1;
}

}  // namespace

// The row pointer is the stock id text handed out by pGetRow. Number, name and capital are handled
// first because they can be shown without a record; returning without a set call leaves the cell
// as the caller passed it.
void C_BrkStkItem::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool) {
    if (!pInfo || !pRow) return;
    const std::string sId = static_cast<const char*>(pRow);
    const int k = iColumnOf(m_sName);
    const T_BrkStkRecord* r = m_pData->pRecord(sId);
    const bool bEmptyMap = m_pData->m_mStocks.empty();
    // Zero-based position to displayed rank: index 0 shows as 1.
    const int iRank = m_pData->m_iCurrentRow + 1;
    auto set = [&](const std::string& s, int iColor) { vSetCell(pInfo, s, iColor); };
    if (k == COL_NUMBER) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", iRank);
        set(sBrkCutBytes(sz, 4), 15);
        return;
    }
    if (k == COL_NAME) {
        const std::string sName = m_pData->sNameOf(sId);
        if (sName.empty()) return;
        char sz[96];
        std::snprintf(sz, sizeof sz, "%3d %s", iRank, sName.c_str());
        set(sBrkCutBytes(sz, 80), 14);
        return;
    }
    if (k == COL_CAPITAL) {
        // The capital is shown in units of ten thousand, so 250000 becomes " 25.00"; a missing
        // record or a capital of zero or less shows "0".
        if (r && r->dCapital > 0) set(sCellText("%6.2f", static_cast<float>(r->dCapital) / 10000.0f), 14);
        else set("0", 14);
        return;
    }
    if (bEmptyMap) return;
    if (!r) {
        // A stock that is not among the rows: lots stay as they were, the
        // others are emptied.
        if (k == COL_BUY || k == COL_SELL || k == COL_DIFF || k == COL_MONEY) return;
        set("", k == COL_LOCK ? 14 : 15);
        return;
    }
    switch (k) {
    case COL_BUY: set(sCellText("%0.f", r->dBuyLots), 15); break;
    case COL_SELL: set(sCellText("%0.f", r->dSellLots), 15); break;
    case COL_BUY_AVG: set(r->dBuyAverage > 0 ? sCompactPrice(r->dBuyAverage) : "0", 15); break;
    case COL_SELL_AVG: set(r->dSellAverage > 0 ? sCompactPrice(r->dSellAverage) : "0", 15); break;
    // "%0.f" rounds to a whole number, but the colour follows the unrounded value, so a net of 0.3
    // shows "0" in colour 12.
    case COL_DIFF: set(sCellText("%0.f", r->dNetLots), r->dNetLots > 0 ? 12 : r->dNetLots < 0 ? 11 : 15); break;
    case COL_COST: set(r->dCost > 0 ? sCompactPrice(r->dCost) : "0", 15); break;
    case COL_MONEY: set(sCellText("%0.f", r->dNetMoney), 15); break;
    case COL_LOCK: set(sCellText("%4.2f", r->dLockRate), 14); break;
    case COL_UNIT: {
        char sz[20];
        std::snprintf(sz, sizeof sz, "%d", static_cast<int>(r->lTradeUnit));
        set(sz, 15);
        break;
    }
    case COL_CURRENCY: set(sBrkCutBytes(r->sCurrency, 19), 15); break;
    default: break;
    }
}

// A null row or a stock without a record counts as 0; otherwise the value is the one the ranking
// itself sorts by.
double C_BrkStkItem::dGetValue(void* pRow) {
    if (!pRow) return 0;
    const T_BrkStkRecord* r = m_pData->pRecord(static_cast<const char*>(pRow));
    return r ? C_BrkSTKData::dSortValue(*r, m_sName) : 0;
}

// The column classes by their own names.
class C_Nunber : public C_BrkStkItem { public: explicit C_Nunber(C_BrkSTKData* p) : C_BrkStkItem("順序碼", p) {} };
class C_Name : public C_BrkStkItem { public: explicit C_Name(C_BrkSTKData* p) : C_BrkStkItem("名稱", p) {} };
class C_BuySheet : public C_BrkStkItem { public: explicit C_BuySheet(C_BrkSTKData* p) : C_BrkStkItem("買張", p) {} };
class C_BuySheetAvg : public C_BrkStkItem { public: explicit C_BuySheetAvg(C_BrkSTKData* p) : C_BrkStkItem("買均", p) {} };
class C_SellSheet : public C_BrkStkItem { public: explicit C_SellSheet(C_BrkSTKData* p) : C_BrkStkItem("賣張", p) {} };
class C_SellSheetAvg : public C_BrkStkItem { public: explicit C_SellSheetAvg(C_BrkSTKData* p) : C_BrkStkItem("賣均", p) {} };
class C_BuySellDiff : public C_BrkStkItem { public: explicit C_BuySellDiff(C_BrkSTKData* p) : C_BrkStkItem("差額", p) {} };
class C_StoreCost : public C_BrkStkItem { public: explicit C_StoreCost(C_BrkSTKData* p) : C_BrkStkItem("庫存成本", p) {} };
class C_StoreMoney : public C_BrkStkItem { public: explicit C_StoreMoney(C_BrkSTKData* p) : C_BrkStkItem("庫存金額", p) {} };
class C_LockRate : public C_BrkStkItem { public: explicit C_LockRate(C_BrkSTKData* p) : C_BrkStkItem("鎖定率", p) {} };
class C_Capital : public C_BrkStkItem { public: explicit C_Capital(C_BrkSTKData* p) : C_BrkStkItem("股本", p) {} };
class C_TradeUnit : public C_BrkStkItem { public: explicit C_TradeUnit(C_BrkSTKData* p) : C_BrkStkItem("股數", p) {} };
class C_CurrencyKind : public C_BrkStkItem { public: explicit C_CurrencyKind(C_BrkSTKData* p) : C_BrkStkItem("幣別", p) {} };

// The items are allocated here and appended without clearing v. They keep the raw data pointer, so
// the data object must outlive any use of them.
void vAddBrkStkItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BrkSTKData* p) {
    v.push_back(new C_Nunber(p));
    v.push_back(new C_Name(p));
    v.push_back(new C_BuySheet(p));
    v.push_back(new C_BuySheetAvg(p));
    v.push_back(new C_SellSheet(p));
    v.push_back(new C_SellSheetAvg(p));
    v.push_back(new C_BuySellDiff(p));
    v.push_back(new C_StoreCost(p));
    v.push_back(new C_StoreMoney(p));
    v.push_back(new C_LockRate(p));
    v.push_back(new C_Capital(p));
    v.push_back(new C_TradeUnit(p));
    v.push_back(new C_CurrencyKind(p));
}

// Each view gets its own set of items, yet all of them read the same data object, including its
// current row.
C_DataLith::C_DataLith(C_BrkSTKData* p) : C_RecordTableView(p, false) { vAddBrkStkItems(m_vItems, p); }
C_DataRight::C_DataRight(C_BrkSTKData* p) : C_RecordTableView(p, true) { vAddBrkStkItems(m_vItems, p); }

}  // namespace N_BRKBRK
