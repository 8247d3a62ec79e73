/*
 * Turns one stock's raw trade rows over a date range into ranked broker lines and their cell
 * texts. bCompute gathers shares and money into m_mSums, derives m_mBrokers from them and then
 * lists the row ids in m_vRows; sorting, subtotals and cells work on those three. m_mSums keeps
 * raw totals because averages can't be added, so groups and subtotals start from it again. The
 * column names tie the parts together: a column item finds both its cell text and its sort value
 * by its name. Run bCompute first, since it also sets the trade unit that later derivations use.
 */
#include "broker/BrkOneStkData.h"

#include "broker/BrokerGroups.h"
#include "broker/BrokerNameMap.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_BRKONESTK {

namespace {

constexpr const char* kOneStkSource = "BrkOneStkData.cpp";

constexpr const char* kOneStkTopQuery = "select * from Top where StockId = ? and Date between ? and ?";
constexpr const char* kOneStkDealerQuery =
    "select sum(BuyDEALER) as Buy, sum(SellDEALER) as Sell from MII where StockId = ? and Date between ? and ?";

// A NULL value, such as a sum over no rows, comes back as a null text pointer and counts as 0.
double dOneStkNumber(sqlite3_stmt* p, int i) {
    const unsigned char* t = sqlite3_column_text(p, i);
    return t ? std::strtod(reinterpret_cast<const char*>(t), nullptr) : 0.0;
}

// "select *" leaves the column order to the table, so columns are found by exact name; -1 when
// absent.
int iOneStkColumn(sqlite3_stmt* p, const char* pszName) {
    for (int i = 0; i < sqlite3_column_count(p); ++i)
        if (std::string(sqlite3_column_name(p, i)) == pszName) return i;
    return -1;
}

void vBindThree(sqlite3_stmt* p, const std::string& a, const std::string& b, const std::string& c) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the strings need not outlive this
    // call. Parameters count from 1.
    sqlite3_bind_text(p, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(p, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(p, 3, c.c_str(), -1, SQLITE_TRANSIENT);
}

void vAddTotals(T_BrkStkTotals& t, const T_BrkStkTotals& r) {
    t.dBuyShares += r.dBuyShares;
    t.dSellShares += r.dSellShares;
    t.dBuyMoney += r.dBuyMoney;
    t.dSellMoney += r.dSellMoney;
}

// The order must match kOneStkItemNames: iOneStkColumnOf returns an index into that array, and
// vGetCellInfo reads it as one of these values.
enum E_OneStkColumn { OSC_NUMBER, OSC_NAME, OSC_BUY, OSC_BUY_AVG, OSC_SELL, OSC_SELL_AVG, OSC_DIFF, OSC_COST, OSC_MONEY, OSC_LOCK };

int iOneStkColumnOf(const std::string& s) {
    for (int i = 0; i < 10; ++i)
        if (s == kOneStkItemNames[i]) return i;
    return -1;
}

// Lots cut toward zero; a damaged store's sums past what a cell holds
// (or not finite) show "過大", as the other cells do.
std::string sWholeText(double d) {
    // The test is negated so that NaN, which fails every comparison, also lands here. Below 1e18
    // the cast to long long can't overflow.
    if (!(std::fabs(d) < 1e18)) return "過大";
    char sz[24];
    std::snprintf(sz, sizeof sz, "%lld", static_cast<long long>(d));
    return sz;
}

}  // namespace

// bSortValue, bComputeSubtotal and the item classes spell these names out again, so a renamed
// column has to change in all of them.
const char* const kOneStkItemNames[10] = {"順序碼", "名稱", "買張", "買均", "賣張",
                                          "賣均", "差額", "庫存成本", "庫存金額", "鎖定率"};

C_BRKData::C_BRKData() {
    vAddBrkOneStkItems(m_vItems, this, false);
    m_fnFacts = tProgramStockFacts;
    m_fnGroup = bLoadUserBrokerGroup;
}

C_BRKData::~C_BRKData() = default;

// The pointer leads into m_mBrokers and dies with the next bCompute, which clears the map. Null
// means the id has no derived line.
const T_BrkStkRecord* C_BRKData::pRecord(const std::string& sId) const {
    const auto it = m_mBrokers.find(sId);
    return it == m_mBrokers.end() ? nullptr : &it->second;
}

std::string C_BRKData::sNameOf(const std::string& sId) const {
    if (!m_pBrokers || !m_pBrokers->bLoaded()) return sId;
    const std::string s = m_pBrokers->sNameOfId(sId);
    return s.empty() ? sId : s;
}

// The four numbers are buy shares, sell shares, buy money and sell money, in that order. The
// member hides the free function of the same name, hence the leading :: on the inner call.
void C_BRKData::vDeriveRecord(T_BrkStkRecord& r, double a, double b, double c, double d) const {
    T_BrkStockFacts f;
    f.lTradeUnit = m_lTradeUnit;
    f.lFloatShares = m_lFloatShares;
    T_DeriveSwitches s;
    s.bReplaceNegativeCost = false;
    s.bAverageOnWholeLots = true;
    ::vDeriveRecord(T_BrkStkTotals{a, b, c, d}, f, s, r);
    // This screen's records carry no capital, unit or currency.
    r.dCapital = 0;
    r.lTradeUnit = 0;
    r.sCurrency.clear();
}

bool C_BRKData::bAddDealerLine(const std::string& sStockId, const std::string& sStartDate,
                               const std::string& sEndDate) {
    C_SQLiteDb db;
    if (!db.bOpen("his\\MII\\MII.DB", true)) {
        iBugOut(0, "Open DEALER.DB Error");
        return false;
    }
    db.iExec("BEGIN");
    // An aggregate without GROUP BY gives one row even when no day matches, so a successful query
    // sets "999", with zeros if need be. It assigns rather than adds, replacing any "999" sums
    // read from Top, and leaves both money totals 0.
    if (sqlite3_stmt* p = db.pPrepare(kOneStkDealerQuery)) {
        vBindThree(p, sStockId, sStartDate, sEndDate);
        while (sqlite3_step(p) == SQLITE_ROW) m_mSums["999"] = T_BrkStkTotals{dOneStkNumber(p, 0), dOneStkNumber(p, 1), 0, 0};
        sqlite3_finalize(p);
    } else {
        iBugOut(0, "[個股券商] dealer query failed: %s", db.sLastErrorText().c_str());
    }
    db.iExec("COMMIT");
    // True means only that the store opened; a failed query is traced but not reported here.
    return true;
}

bool C_BRKData::bCompute(const std::string& sStockId, const std::string& sStartDate, const std::string& sEndDate) {
    m_sStockId = sStockId;
    const T_BrkStockFacts f = m_fnFacts ? m_fnFacts(sStockId) : T_BrkStockFacts{};
    // Without a usable unit from the facts, a lot counts as 1000 shares, which also keeps later
    // divisions by the unit off zero.
    m_lTradeUnit = f.lTradeUnit > 0 ? f.lTradeUnit : 1000;
    m_lFloatShares = f.lFloatShares;
    m_tProgress.vShow("讀檔中請稍候...");
    m_tProgress.vPoll();
    // Everything is cleared before the stores are read, so a run that returns false leaves no rows
    // of the previous stock.
    m_vRows.clear();
    m_mBrokers.clear();
    m_mSums.clear();
    m_bSorted = 0;
    {
        C_SQLiteDb db;
        if (!db.bOpen("his\\Broker\\TOP.DB", true)) {
            iBugOut(0, "Open Top Error (%s %d)", kOneStkSource, __LINE__);
        } else {
            db.iExec("BEGIN");
            if (sqlite3_stmt* p = db.pPrepare(kOneStkTopQuery)) {
                vBindThree(p, sStockId, sStartDate, sEndDate);
                const int iBroker = iOneStkColumn(p, "BrokerId"), iBuy = iOneStkColumn(p, "BuyStock"),
                          iSell = iOneStkColumn(p, "SellStock"), iBuyMoney = iOneStkColumn(p, "BuyMoney"),
                          iSellMoney = iOneStkColumn(p, "SellMoney");
                while (iBroker >= 0 && sqlite3_step(p) == SQLITE_ROW) {
                    const unsigned char* t = sqlite3_column_text(p, iBroker);
                    // A broker's rows in the range add up under its id: buys of 3000 and 2000
                    // shares become 5000. A NULL id gathers under the empty string.
                    vAddTotals(m_mSums[t ? reinterpret_cast<const char*>(t) : ""],
                               T_BrkStkTotals{dOneStkNumber(p, iBuy), dOneStkNumber(p, iSell),
                                              dOneStkNumber(p, iBuyMoney), dOneStkNumber(p, iSellMoney)});
                }
                sqlite3_finalize(p);
            } else {
                iBugOut(0, "[個股券商] query failed: %s", db.sLastErrorText().c_str());
            }
            db.iExec("COMMIT");
        }
    }
    // Runs after the Top rows so that the dealer sums win the "999" entry. The result is ignored:
    // broker rows alone are enough to go on.
    bAddDealerLine(sStockId, sStartDate, sEndDate);
    if (m_mSums.empty()) return false;
    for (const auto& [sId, t] : m_mSums)
        vDeriveRecord(m_mBrokers[sId], t.dBuyShares, t.dSellShares, t.dBuyMoney, t.dSellMoney);
    // A group's line is derived from its members' summed shares and money,
    // so its averages are averages. The tenth group (code 999) with members
    // replaces the dealer line.
    for (int iCode : {999, 990, 991, 992, 993, 994, 995, 996, 997, 998}) {
        std::vector<std::string> vIds;
        if (m_fnGroup) m_fnGroup(vIds, iCode);
        // A group without members gets no line; for 999 that leaves the dealer line in place.
        if (vIds.empty()) continue;
        T_BrkStkTotals t;
        for (const std::string& sId : vIds) {
            // Members are looked up in m_mSums, which no group writes to, so one group's total
            // can't leak into another. Members without trades are skipped, and if none traded the
            // group still gets a line derived from zeros.
            const auto it = m_mSums.find(sId);
            if (it != m_mSums.end()) vAddTotals(t, it->second);
        }
        T_BrkStkRecord& r = m_mBrokers[std::to_string(iCode)];
        r = T_BrkStkRecord{};
        vDeriveRecord(r, t.dBuyShares, t.dSellShares, t.dBuyMoney, t.dSellMoney);
    }
    // With a loaded name map the rows are its ids: brokers without trades are listed too, and a
    // traded id missing from the map gets no row. Otherwise the derived lines are listed in id
    // order.
    if (m_pBrokers && m_pBrokers->bLoaded())
        for (const auto& p : m_pBrokers->mNames()) m_vRows.push_back(p.first);
    else
        for (const auto& p : m_mBrokers) m_vRows.push_back(p.first);
    return true;
}

bool C_BRKData::bSortValue(const T_BrkStkRecord& r, const std::string& c, double& d) {
    if (c == "買張") d = r.dBuyLots;
    else if (c == "買均") d = r.dBuyAverage;
    else if (c == "賣張") d = r.dSellLots;
    else if (c == "賣均") d = r.dSellAverage;
    else if (c == "差額") d = r.dNetLots;
    else if (c == "庫存成本") d = r.dCost;
    else if (c == "庫存金額") d = r.dNetMoney;
    else if (c == "鎖定率") d = r.dLockRate;
    else {
        d = 0;
        return false;
    }
    return true;
}

bool C_BRKData::bSortBy(const std::string& sColumn) {
    // The value function may run for many records, so an unknown column is traced once per sort;
    // its records all count as 0.
    bool bTraced = false;
    return bRankBy(m_mBrokers, [&](const T_BrkStkRecord& r) {
        double d = 0;
        if (!bSortValue(r, sColumn, d) && !bTraced) {
            iBugOut(0, "Error");
            bTraced = true;
        }
        return d;
    });
}

bool C_BRKData::bComputeSubtotal(T_BrkStkRecord& r, const T_SubtotalChoice& t, const std::string& sColumn) const {
    T_BrkStkTotals s;
    // Mode 1 goes through the summed ids whatever the row order, while the other branch follows
    // m_vRows and so depends on the current sort. When the column doesn't fit, r is left
    // untouched.
    if (t.nMode == 1) {
        const double u = m_lTradeUnit > 0 ? m_lTradeUnit : 1000;
        const double X = t.nValue;
        int k = 0;
        if (sColumn == "買張") k = 1;
        else if (sColumn == "賣張") k = 2;
        else if (sColumn == "差額") k = 3;
        else return false;
        for (const auto& [sId, e] : m_mSums) {
            const double v = k == 1 ? e.dBuyShares / u : k == 2 ? e.dSellShares / u : (e.dBuyShares - e.dSellShares) / u;
            // Strictly over, on unrounded lots: with X 200 and a unit of 1000, 200000 shares stay
            // out and 200001 count. For 差額 the net is signed, so net sellers never pass a
            // threshold of 0 or more.
            if (X < v) vAddTotals(s, e);
        }
    } else if (t.nValue >= 1) {
        // N is capped at the number of rows. A row whose id has no raw sums, such as a group's,
        // adds nothing.
        const size_t n = std::min(m_vRows.size(), static_cast<size_t>(t.nValue));
        for (size_t i = 0; i < n; ++i) {
            const auto it = m_mSums.find(m_vRows[i]);
            if (it != m_mSums.end()) vAddTotals(s, it->second);
        }
    }
    // With nothing added, for instance when N is 0, the record is derived from zeros and the
    // result is still true.
    r = T_BrkStkRecord{};
    vDeriveRecord(r, s.dBuyShares, s.dSellShares, s.dBuyMoney, s.dSellMoney);
    return true;
}

// ---- the column items

void C_BRKData::C_Item::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool) {
    if (!pInfo) return;
    const int k = iOneStkColumnOf(m_sName);
    auto set = [&](const std::string& s, int iColor) { vSetCell(pInfo, s, iColor); };
    // The number needs only the current row, counted from 0, so it is handled before the check for
    // a null pRow.
    if (k == OSC_NUMBER) {
        if (!m_pData) {
            set("", 15);
            return;
        }
        set(std::to_string(m_pData->m_iCurrentRow + 1), 15);
        return;
    }
    if (!m_pData || !pRow) return;
    const std::string sId = static_cast<const char*>(pRow);
    if (k == OSC_NAME) {
        const std::string sName = m_pData->sNameOf(sId);
        if (sName.empty()) return;
        char sz[96];
        std::snprintf(sz, sizeof sz, "%3d %s", m_pData->m_iCurrentRow + 1, sName.c_str());
        set(sz, 14);
        return;
    }
    // Before any result the value cells stay as they are; once there is one, a listed broker
    // without trades shows "0".
    if (m_pData->m_mBrokers.empty()) return;
    const T_BrkStkRecord* r = m_pData->pRecord(sId);
    if (!r) {
        set("0", 15);
        return;
    }
    // NaN fails the comparison too and shows "0".
    auto price = [](double d) { return d > 0 ? N_BRKBRK::sCompactPrice(d) : std::string("0"); };
    switch (k) {
    case OSC_BUY: set(sWholeText(r->dBuyLots), 15); break;
    case OSC_BUY_AVG: set(price(r->dBuyAverage), 15); break;
    case OSC_SELL: set(sWholeText(r->dSellLots), 15); break;
    case OSC_SELL_AVG: set(price(r->dSellAverage), 15); break;
    case OSC_DIFF: {
        // The colour changes from a full lot on, to agree with the cut number: 0.6 shows 0 in 15,
        // 1.4 shows 1 in 12, and -1 shows in 11.
        const double d = r->dNetLots;
        set(sWholeText(d), d >= 1 ? 12 : d <= -1 ? 11 : 15);
        break;
    }
    case OSC_COST: set(price(r->dCost), 15); break;
    case OSC_MONEY: set(N_BRKBRK::sCellText("%.0f", r->dNetMoney), 15); break;
    case OSC_LOCK: set(N_BRKBRK::sCellText("%4.2f", r->dLockRate), 15); break;
    default: break;
    }
}

double C_BRKData::C_Item::dGetValue(void* pRow) {
    if (!pRow || !m_pData) return 0;
    const T_BrkStkRecord* r = m_pData->pRecord(static_cast<const char*>(pRow));
    double d = 0;
    // A broker without a line gives 0, as do the number and name columns, which bSortValue doesn't
    // know.
    if (r) bSortValue(*r, m_sName, d);
    return d;
}

// The classes differ only in the name they pass on; C_Item does all the work by that name.
#define ONESTK_ITEM(cls, name) \
    class C_BRKData::cls : public C_BRKData::C_Item { \
    public: \
        explicit cls(C_BRKData* p) : C_Item(name, p) {} \
    };
ONESTK_ITEM(C_Nunber, "順序碼")
ONESTK_ITEM(C_Name, "名稱")
ONESTK_ITEM(C_BuySheet, "買張")
ONESTK_ITEM(C_BuySheetAvg, "買均")
ONESTK_ITEM(C_SellSheet, "賣張")
ONESTK_ITEM(C_SellSheetAvg, "賣均")
ONESTK_ITEM(C_BuySellDiff, "差額")
ONESTK_ITEM(C_StoreCost, "庫存成本")
ONESTK_ITEM(C_StoreMoney, "庫存金額")
ONESTK_ITEM(C_LockRate, "鎖定率")
#undef ONESTK_ITEM

void vAddBrkOneStkItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BRKData* p, bool bWithNumber) {
    // The order of these calls is the column order. C_BRKData's own list leaves the number out,
    // and the two grid views take it.
    if (bWithNumber) v.push_back(new C_BRKData::C_Nunber(p));
    v.push_back(new C_BRKData::C_Name(p));
    v.push_back(new C_BRKData::C_BuySheet(p));
    v.push_back(new C_BRKData::C_BuySheetAvg(p));
    v.push_back(new C_BRKData::C_SellSheet(p));
    v.push_back(new C_BRKData::C_SellSheetAvg(p));
    v.push_back(new C_BRKData::C_BuySellDiff(p));
    v.push_back(new C_BRKData::C_StoreCost(p));
    v.push_back(new C_BRKData::C_StoreMoney(p));
    v.push_back(new C_BRKData::C_LockRate(p));
}

// Both views' items hold a plain pointer to the same C_BRKData, so it has to outlive them.
C_BRKDataOne::C_BRKDataOne(C_BRKData* p) : C_RecordTableView(p, false) { vAddBrkOneStkItems(m_vItems, p, true); }
C_BRKDataTwo::C_BRKDataTwo(C_BRKData* p) : C_RecordTableView(p, true) { vAddBrkOneStkItems(m_vItems, p, true); }

}  // namespace N_BRKONESTK
