/*
 * Sums the dealers' bought and sold shares per stock from MII.DB and turns them into ranking rows
 * and grid cells. bCompute reads one grouped query into a map, then walks the screen's stock list
 * and passes each code to vAddStock, which derives lots, net and lock rate. The column items find
 * a record again by the row's code text, so m_vRows and m_mStocks have to be filled together. The
 * date helpers put the chosen days into the shuttle before a screen computes.
 */
#include "broker/BrkDealerData.h"

#include "broker/BrkStkScreen.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "history/BrokerDateText.h"
#include "shell/ScreenEntries.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace N_BRKDEALER {

namespace {

constexpr const char* kDealerSource = "BrkDealerData.cpp";
constexpr const char* kDealerMiiDb = "his\\MII\\MII.DB";

// A NULL column counts as 0, and so does text that does not begin with a number, since strtod then
// converts nothing.
double dDealerText(sqlite3_stmt* p, int i) {
    const unsigned char* t = sqlite3_column_text(p, i);
    return t ? std::strtod(reinterpret_cast<const char*>(t), nullptr) : 0.0;
}

}  // namespace

// Items left by the base constructor are owned through raw pointers, so they are deleted before
// the dealer's own columns take their place.
C_BrkDEALERData::C_BrkDEALERData() {
    for (auto* p : m_vItems) delete p;
    m_vItems.clear();
    vAddBrkDealerItems(m_vItems, this);
}

// When the database cannot be opened or queried the result is still true: the listed stocks then
// get rows with zero lots.
bool C_BrkDEALERData::bCompute(const std::string& sStartDate, const std::string& sEndDate, int iMarketKind) {
    (void)iMarketKind;   // the screen's stock list is of this kind already
    m_vRows.clear();
    m_mStocks.clear();
    // The rows come back in stock list order, so a sort done earlier no longer holds.
    m_bSorted = 0;
    // Stands in for a missing stock list, which gives no rows; being static, it can be bound by
    // reference.
    static const T_BrkMarketStocks kNoStocks;
    const T_BrkMarketStocks& rStocks = m_pStocks ? *m_pStocks : kNoStocks;
    std::map<std::string, std::pair<double, double>> mSums;
    C_SQLiteDb db;
    if (!db.bOpen(kDealerMiiDb, true)) {
        iBugOut(0, "Open DEALER.DB Error");
    } else {
        // "between" includes both days, and "yyyy-mm-dd" text compares in date order. A start
        // later than the end matches nothing.
        sqlite3_stmt* p = db.pPrepare(
            "select StockId, sum(BuyDEALER) as Buy, sum(SellDEALER) as Sell from MII where date between ? and ? "
            "group by StockId");
        if (p) {
            sqlite3_bind_text(p, 1, sStartDate.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, sEndDate.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(p) == SQLITE_ROW) {
                const unsigned char* s = sqlite3_column_text(p, 0);
                const std::string sId = s ? reinterpret_cast<const char*>(s) : "";
                // The table is not limited to one market kind, so sums of stocks outside the
                // screen's list are dropped here.
                if (rStocks.bHas(sId)) mSums[sId] = {dDealerText(p, 1), dDealerText(p, 2)};
            }
            sqlite3_finalize(p);
        } else {
            iBugOut(0, "[自營商] query failed: %s", db.sLastErrorText().c_str());
        }
    }
    // Walking the list and not the sums gives a stock without trades its row too, with zeros.
    for (const std::string& sCode : rStocks.vCodes) {
        iBugOut(0, "strStockId[%s]", sCode.c_str());
        const auto it = mSums.find(sCode);
        T_BrkStkTotals t;
        if (it != mSums.end()) {
            t.dBuyShares = it->second.first;
            t.dSellShares = it->second.second;
        }
        vAddStock(t, sCode);
    }
    return true;
}

// Converts shares to lots without rounding: 2700 shares at a unit of 1000 are 2.7 lots. A code
// added twice would stand twice in m_vRows but share the later record.
void C_BrkDEALERData::vAddStock(const T_BrkStkTotals& t, const std::string& sStockId) {
    T_BrkStkRecord r;
    T_DeriveSwitches s;
    s.bTruncateLots = false;
    s.bSingleLockRate = true;
    T_BrkStkTotals tShares;   // dealers have no amounts
    tShares.dBuyShares = t.dBuyShares;
    tShares.dSellShares = t.dSellShares;
    T_BrkStockFacts f = m_fnFacts ? m_fnFacts(sStockId) : T_BrkStockFacts{};
    // A missing or negative unit becomes 1000, which also keeps the divisions below from dividing
    // by zero.
    const double u = f.lTradeUnit > 0 ? f.lTradeUnit : 1000;
    r.lTradeUnit = static_cast<int32_t>(u);
    r.sCurrency = f.sCurrency;
    r.dBuyLots = tShares.dBuyShares / u;
    r.dSellLots = tShares.dSellShares / u;
    // Bought 1.2 and sold 1.9 gives -0.7, which is then set to 0; exactly -1 stays, and so does
    // +0.7.
    r.dNetLots = r.dBuyLots - r.dSellLots;
    // Less than one lot sold net does not show as a sale.
    if (r.dNetLots > -1 && r.dNetLots < 0) r.dNetLots = 0;
    r.dCapital = static_cast<double>(f.dwCapital);
    // 500 net lots at a unit of 1000 with lFloatShares 5000 give 500 * 10 * 1000 / 5000 = 1000,
    // then 10.00 after the division by 100. Without a float the rate is left at the record's
    // default.
    if (f.lFloatShares != 0)
        r.dLockRate = static_cast<double>(static_cast<float>(r.dNetLots) * 10.0f * static_cast<float>(u) /
                                          static_cast<float>(f.lFloatShares)) /
                      100.0;
    m_vRows.push_back(sStockId);
    m_mStocks[sStockId] = r;
}

// Adding 0.0 turns a negative zero into a plain one: -0.4 is cut to -0.0 and would otherwise print
// as "-0".
std::string sDealerLots(double dLots) { return N_BRKBRK::sCellText("%.0f", std::trunc(dLots) + 0.0); }

// pRow is the stock code as zero-terminated text, used as the key to the record.
void C_BrkDealerItem::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) {
    if (!pInfo || !pRow) return;
    auto set = [&](const std::string& s, int iColor) { vSetCell(pInfo, s, iColor); };
    const std::string& n = m_sName;
    if (n == "買均" || n == "賣均" || n == "庫存成本" || n == "庫存金額") {
        set("", 0);
        return;
    }
    const bool bOwn = n == "買張" || n == "賣張" || n == "差額" || n == "鎖定率" || n == "股數" || n == "幣別";
    if (!bOwn) {
        C_BrkStkItem::vGetCellInfo(pRow, pInfo, bSelected);   // rank, name, capital
        return;
    }
    const T_BrkStkRecord* r = m_pData->pRecord(static_cast<const char*>(pRow));
    if (!r) {
        set("", 0);
        return;
    }
    if (n == "買張") set(sDealerLots(r->dBuyLots), 15);
    else if (n == "賣張") set(sDealerLots(r->dSellLots), 15);
    else if (n == "差額") {
        // The colour follows the cut value, so it agrees with the figure shown: +0.6 shows as 0 in
        // the neutral 15, not in 12.
        const double d = std::trunc(r->dNetLots);
        set(sDealerLots(r->dNetLots), d > 0 ? 12 : d < 0 ? 11 : 15);
    } else if (n == "鎖定率") set(N_BRKBRK::sCellText("%4.2f", r->dLockRate), 14);
    else if (n == "股數") set(std::to_string(r->lTradeUnit), 15);
    else set(r->sCurrency.substr(0, 19), 15);
}

// Appends only. The items are allocated here and belong to the owner of the list, which must
// delete them.
void vAddBrkDealerItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BrkDEALERData* p) {
    for (const char* psz : N_BRKBRK::kBrkStkItemNames) v.push_back(new C_BrkDealerItem(psz, p));
}

// True means only that the database opened. If the query fails or DBInfo is empty both days stay
// 0, so callers must test them as well.
bool bGetDealerDateRange(int32_t& iFirst, int32_t& iLast) {
    iFirst = iLast = 0;
    C_SQLiteDb db;
    if (!db.bOpen(kDealerMiiDb, true)) {
        iBugOut(0, "Open Top Error (%s %d)", kDealerSource, __LINE__);
        return false;
    }
    db.iExec("BEGIN");
    sqlite3_stmt* p = db.pPrepare("select (MaxDate)Date1, (MinDate)Date2 from DBInfo");
    if (p) {
        while (sqlite3_step(p) == SQLITE_ROW) {
            const unsigned char* a = sqlite3_column_text(p, 0);
            const unsigned char* b = sqlite3_column_text(p, 1);
            iLast = static_cast<int32_t>(lDateTextToDay(a ? reinterpret_cast<const char*>(a) : ""));
            iFirst = static_cast<int32_t>(lDateTextToDay(b ? reinterpret_cast<const char*>(b) : ""));
        }
        sqlite3_finalize(p);
    }
    db.iExec("COMMIT");
    return true;
}

// A zero in either slot means no range is chosen yet. The shuttle is written only after the date
// dialog succeeds, so a cancelled one leaves it as it was.
bool bAskDealerDateRange(T_Shuttle& nav) {
    if (nav.aiSelect[0] == 0 || nav.aiSelect[1] == 0) {
        int32_t iFirst = 0, iLast = 0;
        if (!bGetDealerDateRange(iFirst, iLast) || iFirst <= 0 || iLast <= 0) return false;
        int32_t iStart = iFirst, iEnd = iLast;
        const auto& fn = N_BRKBRK::rBrkScreenEnv().fnDateRange;
        if (!fn || !fn(iFirst, iLast, iStart, iEnd)) return false;
        nav.aiSelect[0] = iStart;
        nav.aiSelect[1] = iEnd;
    }
    // A reversed range has to be turned round, as the query would find no days in it.
    if (nav.aiSelect[1] < nav.aiSelect[0]) std::swap(nav.aiSelect[0], nav.aiSelect[1]);
    return true;
}

}  // namespace N_BRKDEALER
