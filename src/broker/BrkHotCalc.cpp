/*
 * Adds up, per stock, the net shares and money of the traders whose net trade passes the filter.
 * vCompute turns the day range into date texts and hands them to iSumByDay, which passes them on
 * to iSumByStock when TOP.DB opens but lacks a month table. On both paths the rows read go through
 * vCollect, which nets and sorts them, and then vSelect, which takes buyers from the front and
 * sellers from the back into m_mapResult. For kind 0 the closing volumes must be in m_mapStockVol
 * before either path runs, since a stock without one for the day is skipped.
 */
#include "broker/BrkHotCalc.h"

#include "broker/BrkStkData.h"
#include "broker/BrokerRecord.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "history/BrokerDateText.h"
#include "platform/Clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace N_BRKHOT {

// Indexed by month less one. iSumByDay uses these names twice, to look the tables up in
// sqlite_master and to build its query; the lookup compares case, so the spelling must match the
// store.
const char* const kHotMonthTables[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

namespace {

constexpr const char* kHotSource = "BrkHotCalc.cpp";
constexpr const char* kTopDb = "his\\Broker\\TOP.DB";
constexpr const char* kMiiDb = "his\\MII\\MII.DB";
constexpr const char* kStkVolDb = "his\\Broker\\StkVol.DB";

// Converting a double outside the int32_t range is undefined in C++, so the bounds are tested
// before the cast. The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
int32_t lHotClamp(double d) {
    // NaN fails both bound tests below and would reach the cast; it is the one value that differs
    // from itself.
    if (!(d == d)) return 0;   // not a number
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

// The result columns by name, exactly as SQLite names them.
struct T_HotColumns {
    // -1 marks a column the query did not return. The dealer queries have no money columns, so
    // their rows read 0 there.
    int iDate = -1, iStock = -1, iBuy = -1, iSell = -1, iBuyMoney = -1, iSellMoney = -1;
    explicit T_HotColumns(sqlite3_stmt* p) {
        for (int i = 0; i < sqlite3_column_count(p); ++i) {
            const char* n = sqlite3_column_name(p, i);
            if (!n) continue;
            // The comparison is case-sensitive. SQLite normally reports a plain column under its
            // declared spelling, not the query's, while an alias is reported as written; this is
            // why the dealer queries spell theirs BuyStock and SellStock.
            if (!std::strcmp(n, "Date")) iDate = i;
            else if (!std::strcmp(n, "StockId")) iStock = i;
            else if (!std::strcmp(n, "BuyStock")) iBuy = i;
            else if (!std::strcmp(n, "SellStock")) iSell = i;
            else if (!std::strcmp(n, "BuyMoney")) iBuyMoney = i;
            else if (!std::strcmp(n, "SellMoney")) iSellMoney = i;
        }
    }
};

// An absent column and an SQL NULL both give an empty string. The text is copied because SQLite's
// pointer lasts only until the next step or finalize.
std::string sHotText(sqlite3_stmt* p, int i) {
    if (i < 0) return std::string();
    const unsigned char* t = sqlite3_column_text(p, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

// The stores hold numbers; a text is converted the way SQLite converts it.
double dHotNumber(sqlite3_stmt* p, int i) { return i < 0 ? 0.0 : sqlite3_column_double(p, i); }

// Every row of a prepared query with its bound texts.
void vReadHotRows(C_SQLiteDb& db, const char* pszSql, const std::vector<std::string>& vBind, std::vector<T_HotRow>& v) {
    // A query that cannot be prepared is logged and adds no rows, so the caller goes on with what
    // the other store gives.
    sqlite3_stmt* p = db.pPrepare(pszSql);
    if (!p) {
        iBugOut(0, "[主力] query failed: %s", db.sLastErrorText().c_str());
        return;
    }
    // SQLite numbers its parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it take its own
    // copy of the text.
    for (size_t i = 0; i < vBind.size(); ++i)
        sqlite3_bind_text(p, static_cast<int>(i + 1), vBind[i].c_str(), -1, SQLITE_TRANSIENT);
    const T_HotColumns c(p);
    while (sqlite3_step(p) == SQLITE_ROW) {
        T_HotRow r;
        r.sDate = sHotText(p, c.iDate);
        r.sStock = sHotText(p, c.iStock);
        r.dBuy = dHotNumber(p, c.iBuy);
        r.dSell = dHotNumber(p, c.iSell);
        r.dBuyMoney = dHotNumber(p, c.iBuyMoney);
        r.dSellMoney = dHotNumber(p, c.iSellMoney);
        v.push_back(std::move(r));
    }
    sqlite3_finalize(p);
}

// This text is the key that ties the stores together: it is bound into the queries, compared with
// the rows' dates and looked up in m_mapStockVol. Its form must therefore equal the stored one.
std::string sHotDateText(int32_t lDay) {
    char sz[16] = {};
    vDayToDateText(lDay, sz, sizeof sz);
    return sz;
}

}  // namespace

// Lots are cut to whole numbers on each side before the subtraction. With unit 1000, 3500 bought
// and 1200 sold give 3 - 1 = 2 lots, so 2000 shares and not 2300. In 64 bits even the widest lot
// difference times the largest unit fits, and the clamp then brings it back to 32.
int32_t lHotNetShares(double dBuy, double dSell, int32_t lUnit) {
    // Keeps the divisions below from dividing by zero.
    if (lUnit <= 0) lUnit = 1000;
    const int64_t llBuy = lHotClamp(dBuy / lUnit), llSell = lHotClamp(dSell / lUnit);
    return lHotClamp(static_cast<double>((llBuy - llSell) * lUnit));
}

// The stocks and the progress are kept by reference, so both must outlive this object.
C_HOTCalc::C_HOTCalc(const T_BrokerFilter& t, const T_BrkMarketStocks& rStocks, const T_BrkProgress& rProgress)
    : m_sKind(t.nKind), m_sValue(t.nValue), m_rStocks(rStocks), m_rProgress(rProgress) {
    // Starting both at the current tick lets the first vProgress call show its text at once.
    m_dwNextProgress = m_dwLastProgress = N_Platform::dwGetTickCount();
    m_fnUnit = [](const std::string& s) { return tProgramStockFacts(s).lTradeUnit; };
    m_fnErrorBox = [](const std::string& s, float f) { vShowErrorMessage(0, s, f); };
}

C_HOTCalc::~C_HOTCalc() = default;

// The result is at least 1, which vSelect relies on when it divides by it. Without a function, or
// with a unit of 0 or less, it is 1000.
int32_t C_HOTCalc::lUnitOf(const std::string& sStock) const {
    const int32_t l = m_fnUnit ? m_fnUnit(sStock) : 1000;
    return l > 0 ? l : 1000;
}

// Called for every row, so it returns early until 110 ms have passed since the last text; the poll
// for keys is held back with it.
void C_HOTCalc::vProgress(const char* pszFormat, const std::string& s) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The 32-bit millisecond counter wraps after about 49.7 days. With the next time at 0xFFFFFFF0
    // and now at 0x10, the plain comparison would block the texts for weeks; the top four bits
    // reveal the wrap.
    const bool bWrapped = (dwNow >> 28) == 0 && (m_dwNextProgress >> 28) == 0xF;
    if (dwNow < m_dwNextProgress && !bWrapped) return;
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, s.c_str());
    std::string sText(sz);
    // At most 20 bytes, not splitting a double-byte character.
    size_t i = 0;
    while (i < sText.size()) {
        // A byte from 0x81 up counts as the first of two. In a double-byte encoding, four such
        // characters, a blank, a ten-character date and a blank come to exactly 20 bytes and stay
        // whole.
        const size_t k = static_cast<unsigned char>(sText[i]) >= 0x81 ? 2 : 1;
        if (i + k > 20) break;
        i += k;
    }
    sText.resize(i);
    m_rProgress.vShow(sText);
    m_dwLastProgress = dwNow;
    m_dwNextProgress = dwNow + 110;
    m_rProgress.vPoll();   // the key is dropped: nothing stops the computation
}

// Leaves the sums in m_mapResult, emptied first so that neither a second run nor an unknown kind
// shows old ones.
void C_HOTCalc::vCompute(int32_t lBegin, int32_t lEnd) {
    m_rProgress.vShow("資料轉換中請稍後");
    m_mapResult.clear();
    std::vector<std::string> vDates;
    // Both ends count, and each day number gets a text whether or not there was trading; a day
    // without rows simply adds nothing.
    for (int32_t d = lBegin; d <= lEnd; ++d) vDates.push_back(sHotDateText(d));
    switch (m_sKind) {
    case 0:
        // Must come before the sums, which look up each stock's volume for the day.
        vLoadStockVolume(sHotDateText(lBegin), sHotDateText(lEnd));
        // For kind 0 the threshold is the factor vSelect multiplies the day's volume by; for kind
        // 1 it is a number of lots, for kind 2 the number of traders taken per side.
        m_fThreshold = fFilterThreshold({m_sKind, m_sValue});
        bSumByDayRatio(vDates);
        break;
    case 1:
        m_fThreshold = m_sValue;
        bSumByDayLots(vDates);
        break;
    case 2:
        m_fThreshold = m_sValue;
        bSumByDayRank(vDates);
        break;
    default:
        iBugOut(0, "[主力] filter kind %d: nothing computed", m_sKind);
        break;
    }
}

// Fills m_mapStockVol as stock, then date, then volume. vSelect compares lots with a share of this
// figure, so it is treated as a number of lots.
void C_HOTCalc::vLoadStockVolume(const std::string& sFrom, const std::string& sTo) {
    size_t uRows = 0;
    C_SQLiteDb db;
    if (!db.bOpen(kStkVolDb, true)) {
        if (m_fnErrorBox) m_fnErrorBox("股票收盤量無法開啟,請洽客服!", 2);
    } else {
        db.iExec("BEGIN");
        sqlite3_stmt* p = db.pPrepare("select * from StkVol where date between ? and ?");
        if (p) {
            sqlite3_bind_text(p, 1, sFrom.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, sTo.c_str(), -1, SQLITE_TRANSIENT);
            int iDate = -1, iStock = -1, iVol = -1;
            for (int i = 0; i < sqlite3_column_count(p); ++i) {
                const char* n = sqlite3_column_name(p, i);
                if (!n) continue;
                if (!std::strcmp(n, "Date")) iDate = i;
                else if (!std::strcmp(n, "StockId")) iStock = i;
                else if (!std::strcmp(n, "StockVol")) iVol = i;
            }
            while (sqlite3_step(p) == SQLITE_ROW) {
                // Counted before the market test, so the message below speaks of a range without
                // any volume rows, not of a market without them.
                ++uRows;
                const std::string sStock = sHotText(p, iStock);
                if (!m_rStocks.bHas(sStock)) continue;
                // A second row for the same stock and date replaces the first.
                m_mapStockVol[sStock][sHotText(p, iDate)] = iVol < 0 ? 0 : lHotClamp(sqlite3_column_double(p, iVol));
            }
            sqlite3_finalize(p);
        }
        db.iExec("COMMIT");
    }
    // Also reached when the store did not open, since uRows is still 0 then.
    if (uRows == 0) {
        iBugOut(0, "[主力] no closing volume from %s to %s", sFrom.c_str(), sTo.c_str());
        if (m_fnErrorBox) m_fnErrorBox("無當日收盤量資料,請洽客服!", 2);
    }
}

// Groups the rows by stock and turns each into a candidate. The candidates point at the rows' date
// strings, so both vectors must stay alive and unchanged for as long as t is used.
void C_HOTCalc::vCollect(const std::vector<T_HotRow>& vBroker, const std::vector<T_HotRow>& vDealer, T_DayTable& t) {
    auto add = [&](const T_HotRow& r, bool bMoney) {
        if (!m_rStocks.bHas(r.sStock)) return;
        vProgress("計算資料 %s ", r.sStock);
        t[r.sStock].push_back({lHotNetShares(r.dBuy, r.dSell, lUnitOf(r.sStock)),
                               bMoney ? r.dBuyMoney - r.dSellMoney : 0.0, &r.sDate});
    };
    // Broker rows first, then the dealer rows: the reading order.
    for (const T_HotRow& r : vBroker) add(r, true);
    // Dealer rows count in the shares but add 0 to the amounts.
    for (const T_HotRow& r : vDealer) add(r, false);
    // Largest net first; a stable sort keeps equal nets in reading order.
    for (auto& [sStock, l] : t)
        std::stable_sort(l.begin(), l.end(), [](const T_Candidate& a, const T_Candidate& b) { return a.lNet > b.lNet; });
}

// Expects v sorted with the largest net first. The first candidate to fail therefore ends its
// pass, as those behind it would fail too: buyers are taken from the front, sellers from the back.
void C_HOTCalc::vSelect(const std::string& sStock, const std::vector<const T_Candidate*>& v, int32_t lVolume,
                        T_HOTSum& s) {
    const double dUnit = lUnitOf(sStock);
    // A volume of 20000 lots and a threshold of 0.025 give a limit of 500, so a trader needs a net
    // of 500 lots or more, or of -500 or less.
    const double dLimit = static_cast<double>(static_cast<float>(lVolume) * m_fThreshold);
    auto take = [&](const T_Candidate& c, int iTaken, bool bBuyer) {
        const double dLots = c.lNet / dUnit;
        switch (m_sKind) {
        // The sign test matters when the limit is 0: a net of 0 would otherwise pass as buyer and
        // as seller.
        case 0: return bBuyer ? (dLots >= dLimit && c.lNet > 0) : (dLots <= -dLimit && c.lNet < 0);
        case 1: return bBuyer ? (dLots >= m_fThreshold && c.lNet > 0) : (dLots <= -m_fThreshold && c.lNet < 0);
        // With rank 3 and nets of 5000, 2000, 0 and -1000, the buyers are 5000 and 2000 and the
        // seller is -1000; the 0 ends both passes before the count does.
        case 2: return iTaken < m_fThreshold && (bBuyer ? c.lNet > 0 : c.lNet < 0);
        default: return false;
        }
    };
    int n = 0;
    for (auto it = v.begin(); it != v.end() && take(**it, n, true); ++it, ++n) {
        s.dBuyStock += (*it)->lNet;
        s.dBuyMoney += (*it)->dMoney;
    }
    n = 0;
    for (auto it = v.rbegin(); it != v.rend() && take(**it, n, false); ++it, ++n) {
        // The net is negative here, so subtracting it makes the sum positive: -3000 adds 3000. The
        // money is turned round the same way.
        s.dSellStock -= (*it)->lNet;
        s.dSellMoney -= (*it)->dMoney;
    }
}

// Reads day by day from the month tables. If TOP.DB does not open, it still goes on with the
// dealer rows alone.
int C_HOTCalc::iSumByDay(const std::vector<std::string>& vDates) {
    C_SQLiteDb top, mii;
    bool bTop = top.bOpen(kTopDb, true);
    if (!bTop) iBugOut(0, "Open Top Error (%s %d)", kHotSource, __LINE__);
    if (bTop) {
        for (const char* pszMonth : kHotMonthTables) {
            sqlite3_stmt* p = top.pPrepare("select count(*) from sqlite_master where type='table' and name=?");
            int iCount = 0;
            if (p) {
                sqlite3_bind_text(p, 1, pszMonth, -1, SQLITE_STATIC);
                if (sqlite3_step(p) == SQLITE_ROW) iCount = sqlite3_column_int(p, 0);
                sqlite3_finalize(p);
            }
            // A single missing month table sends the whole range to the per-stock path. That path
            // opens TOP.DB itself, so this connection is closed first.
            if (iCount < 1) {
                top.vClose();
                return iSumByStock(vDates);
            }
        }
        top.iExec("BEGIN");
    }
    m_iPath = 1;
    const bool bMii = mii.bOpen(kMiiDb, true);
    if (!bMii) iBugOut(0, "Open MII Error (%s %d)", kHotSource, __LINE__);
    else mii.iExec("BEGIN");

    struct T_DayRows {
        std::string sDate;
        std::vector<T_HotRow> vBroker, vDealer;
    };
    auto read = [&](const std::string& sDate, T_DayRows& d) {
        vProgress("資料讀取 %s ", sDate);
        d.sDate = sDate;
        int iMonth = 0;
        // The suppressed fields do not count, so a good date returns 1: 2024-03-15 gives month 3
        // and table March. The range test protects the array index, and a date that fails it reads
        // no rows from either store.
        if (std::sscanf(sDate.c_str(), "%*d-%d-%*d", &iMonth) != 1 || iMonth < 1 || iMonth > 12) return;
        if (bTop) {
            // The month table's name is one of the program's own.
            const std::string sSql = std::string("select date,stockid,buyStock,SellStock,BuyMoney,SellMoney from '") +
                                     kHotMonthTables[iMonth - 1] + "' where date=?";
            vReadHotRows(top, sSql.c_str(), {sDate}, d.vBroker);
        }
        if (bMii)
            vReadHotRows(mii, "select date,stockid,(BuyDEALER)BuyStock,(SellDEALER)SellStock from MII where date=?",
                         {sDate}, d.vDealer);
    };
    // The table t lives only within this call, while d still holds the date strings its candidates
    // point at.
    auto evaluate = [&](const T_DayRows& d) {
        T_DayTable t;
        vCollect(d.vBroker, d.vDealer, t);
        for (const auto& [sStock, l] : t) {
            int32_t lVolume = 0;
            if (m_sKind == 0) {
                const auto it = m_mapStockVol.find(sStock);
                // Skipping here also keeps the stock out of m_mapResult, unless another day puts
                // it in.
                if (it == m_mapStockVol.end()) continue;
                const auto jt = it->second.find(d.sDate);
                if (jt == it->second.end()) continue;
                lVolume = jt->second;
            }
            std::vector<const T_Candidate*> v;
            for (const T_Candidate& c : l) v.push_back(&c);
            // The lookup creates the entry, so a stock whose traders all fail the filter still
            // appears, with zero sums.
            vSelect(sStock, v, lVolume, m_mapResult[sStock]);
        }
    };
    if (m_sKind == 2) {
        // Every day read first, then each evaluated on its own rows.
        iBugOut(0, "Read Start, [%d][%s]", __LINE__, kHotSource);
        std::vector<T_DayRows> vDays(vDates.size());
        for (size_t i = 0; i < vDates.size(); ++i) read(vDates[i], vDays[i]);
        iBugOut(0, "Read End, [%d][%s]", __LINE__, kHotSource);
        for (const T_DayRows& d : vDays) evaluate(d);
    } else {
        // The other kinds hold one day's rows in memory at a time.
        for (const std::string& s : vDates) {
            T_DayRows d;
            read(s, d);
            evaluate(d);
        }
    }
    if (bTop) top.iExec("COMMIT");
    if (bMii) mii.iExec("COMMIT");
    return 1;
}

// Asks both stores once per stock for the whole range, then applies the filter so that the sums
// agree with the per-day path.
int C_HOTCalc::iSumByStock(const std::vector<std::string>& vDates) {
    m_iPath = 2;
    // front() and back() below need at least one date.
    if (vDates.empty()) return 1;
    C_SQLiteDb top, mii;
    const bool bTop = top.bOpen(kTopDb, true);
    if (!bTop) iBugOut(0, "Open Top Error (%s %d)", kHotSource, __LINE__);
    else top.iExec("BEGIN");
    const bool bMii = mii.bOpen(kMiiDb, true);
    if (!bMii) iBugOut(0, "Open Mii Error (%s %d)", kHotSource, __LINE__);
    else mii.iExec("BEGIN");
    // The range is compared as text in the queries, which relies on the date texts sorting in date
    // order.
    const std::string& sFirst = vDates.front();
    const std::string& sLast = vDates.back();
    for (const auto& [sStock, sName] : m_rStocks.mNames) {
        (void)sName;
        std::vector<T_HotRow> vBroker, vDealer;
        if (bTop)
            vReadHotRows(top,
                         "select date,stockid,buyStock,SellStock,BuyMoney,SellMoney from Top where StockId=? and date "
                         "between ? and ?",
                         {sStock, sFirst, sLast}, vBroker);
        if (bMii)
            vReadHotRows(mii,
                         "select date,stockid,(BuyDEALER)BuyStock,(SellDEALER)SellStock from MII where StockId=? and "
                         "date between ? and ?",
                         {sStock, sFirst, sLast}, vDealer);
        T_DayTable t;
        vCollect(vBroker, vDealer, t);
        const auto it = t.find(sStock);
        if (it == t.end()) continue;
        const T_CandidateList& l = it->second;
        // Picks one day's candidates out of the sorted list; keeping their order is what vSelect
        // needs.
        auto ofDate = [&](const std::string& sDate) {
            std::vector<const T_Candidate*> v;
            for (const T_Candidate& c : l)
                if (*c.pDate == sDate) v.push_back(&c);
            return v;
        };
        if (m_sKind == 0) {
            const auto vt = m_mapStockVol.find(sStock);
            if (vt == m_mapStockVol.end()) continue;
            for (const std::string& sDate : vDates) {
                const auto jt = vt->second.find(sDate);
                if (jt == vt->second.end()) continue;
                vSelect(sStock, ofDate(sDate), jt->second, m_mapResult[sStock]);
            }
        } else if (m_sKind == 1) {
            // A lot threshold judges each row by itself, so all days can go through in one call
            // with the same sums.
            std::vector<const T_Candidate*> v;
            for (const T_Candidate& c : l) v.push_back(&c);
            vSelect(sStock, v, 0, m_mapResult[sStock]);
        } else {
            // The rank counts per day, as on the per-day path; over the whole
            // range at once it would depend on which path the store allows.
            T_HOTSum& s = m_mapResult[sStock];
            for (const std::string& sDate : vDates) {
                const auto v = ofDate(sDate);
                // The count starts afresh each day: rank 2 over two days can take up to four buyer
                // rows.
                if (!v.empty()) vSelect(sStock, v, 0, s);
            }
        }
    }
    if (bTop) top.iExec("COMMIT");
    if (bMii) mii.iExec("COMMIT");
    return 1;
}

}  // namespace N_BRKHOT
