/*
 * Generates the simulated branch trades, institutional turnovers and depository holdings, and
 * writes the first two into SQLite stores. The random walk in vWalkBranchDays hands one day at a
 * time to a callback, and the store writer is one such caller. The writer is used in the order
 * bOpen, bAddStock for each stock, bClose: the first leaves a transaction open on each store, the
 * second inserts into it and gathers the date range and market sums, and the last writes those
 * sums and commits. vGhrRecords is a separate walk that returns its records as raw bytes and
 * touches no store.
 */
#include "quoteserver/BrokerStores.h"

#include "broker/BrokerSchema.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "history/MiiSchema.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"
#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace N_QuoteServer {

namespace {

constexpr const char* kTop = "HIS\\Broker\\TOP.DB";
constexpr const char* kVol = "HIS\\Broker\\StkVol.DB";
constexpr const char* kMii = "HIS\\MII\\MII.DB";

// Splits the yyyymmdd number by division: 20240305 gives 2024, 3 and 5, hence "2024-03-05". The
// zero padding makes text order equal date order.
std::string sDateText(int iDay) {
    const int32_t d = C_HistoryMaker::iDateOf(iDay);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    return sz;
}

// Deletes the old file first, so that the schema meets an empty database. Errors of the directory
// and remove calls go into ec instead of being thrown. The BEGIN is left open on success: the
// inserts that follow share one transaction instead of each being committed alone, and bClose has
// to end it with COMMIT.
bool bFresh(C_SQLiteDb& db, const char* pszPath, const char* pszSchema) {
    const std::string sNative = N_Platform::sNativePath(pszPath);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sNative).parent_path(), ec);
    std::filesystem::remove(sNative, ec);
    if (!db.bOpen(pszPath, false)) return false;
    db.iExec(pszSchema);
    db.iExec("BEGIN");
    return db.iLastErrorCode() == 0;
}

}  // namespace

// The walk picks branches by their index in this list, so adding, removing or reordering an entry
// changes the simulated trades, not just the names.
const std::vector<std::string>& vSimulatedBranches() {
    static const std::vector<std::string> v{"1020", "1160", "1230", "1380", "1440", "5920",
                                            "6160", "8440", "9200", "9800", "9A00", "779Z"};
    return v;
}

std::string sSimulatedBranchName(const std::string& sBranch) { return "模擬" + sBranch; }

C_BrokerStoreWriter::C_BrokerStoreWriter(uint32_t dwSeed, int iDays)
    : m_dwSeed(dwSeed), m_iDays(iDays), m_pTop(std::make_unique<C_SQLiteDb>()), m_pVol(std::make_unique<C_SQLiteDb>()),
      m_pMii(std::make_unique<C_SQLiteDb>()) {}

C_BrokerStoreWriter::~C_BrokerStoreWriter() = default;

bool C_BrokerStoreWriter::bOpen() {
    // The stores in the schema the day conversion writes, so that a
    // downloaded day adds to them.
    using namespace N_BrokerSchema;
    const std::string sTop = std::string(kCreateTop) + kCreateTopInfo;
    const std::string sVol = std::string(kCreateStkVol) + ";" + kCreateStkVolIndex + ";" + kCreateStkVolInfo +
                             "INSERT INTO DBInfo VALUES(1)";
    return bFresh(*m_pTop, kTop, sTop.c_str()) && bFresh(*m_pVol, kVol, sVol.c_str()) &&
           bFresh(*m_pMii, kMii, (std::string(N_MiiSchema::kCreateTable) + ";" + N_MiiSchema::kCreateInfo).c_str());
}

void vWalkBranchDays(uint32_t dwSeed, int iDays, const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                     const std::function<void(const T_BranchDay&)>& fnDay) {
    // Each stock gets a generator of its own, seeded from its code and market, so its trades do
    // not depend on which stocks were walked before. The unsigned products wrap, which is harmless
    // in a seed. The order and number of the draws below are part of the result: one draw more or
    // less shifts what follows.
    C_Random r(dwSeed * 2654435761u ^ (s.wCode * 40503u + s.byMarket + 17u));
    const std::vector<std::string>& vBranches = vSimulatedBranches();
    // The first bar of the window: 300 bars and 120 days start at 180. The comparison comes first
    // because the unsigned subtraction would wrap for a shorter history, which is walked from its
    // start.
    const size_t a = vDays.size() > static_cast<size_t>(iDays) ? vDays.size() - static_cast<size_t>(iDays) : 0;
    // Each stock has a favourite branch that keeps buying or selling for weeks.
    const size_t uFavourite = static_cast<size_t>(r.iBelow(static_cast<int>(vBranches.size())));
    double dDrift = r.dUniform() < 0.5 ? 1 : -1;
    T_BranchDay t;
    for (size_t k = a; k < vDays.size(); ++k) {
        const KIV::DayRecord46& d = vDays[k];
        const int64_t llLots = d.m_aValue[4];
        // A bar without volume takes up its place in the window but uses no random draws.
        if (llLots <= 0) continue;
        const double dPrice = d.m_aValue[0] / 100.0;
        t.pDay = &d;
        t.vTrades.clear();
        // A chance of one in twenty a day, so the favourite holds its direction for about twenty
        // traded days on average.
        if (r.dUniform() < 0.05) dDrift = -dDrift;
        // Six branches a day: the favourite and five others.
        for (int j = 0; j < 6; ++j) {
            const size_t b = j == 0 ? uFavourite : static_cast<size_t>(r.iBelow(static_cast<int>(vBranches.size())));
            // Another slot that hits the favourite is dropped before its remaining draws, so that
            // nothing dilutes the favourite's net. Together with the merging below, a day has
            // between one and six trades, the favourite's first.
            if (j > 0 && b == uFavourite) continue;
            // The favourite's net is 2 to 6 percent of the day's volume, another branch's 0.1 to
            // 3.1 percent.
            const double dShare = j == 0 ? 0.02 + 0.04 * r.dUniform() : 0.001 + 0.03 * r.dUniform();
            const double dSign = j == 0 ? dDrift : (r.dUniform() < 0.5 ? 1 : -1);
            // Rounded to whole lots before the change to shares: 5000 lots at a share of 0.03 are
            // 150 lots, or 150000 shares.
            const int64_t llNet = static_cast<int64_t>(std::llround(llLots * dShare)) * 1000;
            // The lower bound of 1 keeps the limit above zero on days of fewer than 50 lots.
            const int64_t llTurn = static_cast<int64_t>(r.iBelow(static_cast<int>(std::max<int64_t>(llLots / 50, 1)))) * 1000;
            // The turnover goes on both sides, so it cancels in the net. With a turnover of 40
            // lots and a net of 150 on the buying side, the branch buys 190000 shares and sells
            // 40000.
            const int64_t llBuy = llTurn + (dSign > 0 ? llNet : 0), llSell = llTurn + (dSign < 0 ? llNet : 0);
            T_BranchTrade tr;
            tr.sBranch = vBranches[b];
            tr.dBuy = static_cast<double>(llBuy);
            tr.dSell = static_cast<double>(llSell);
            // Each side's average price is drawn on its own within 0.2 percent of the bar's price:
            // 190000 shares at 50.25 cost 9547500, give or take 19095.
            tr.dBuyMoney = std::round(llBuy * dPrice * (1 + 0.004 * (r.dUniform() - 0.5)));
            tr.dSellMoney = std::round(llSell * dPrice * (1 + 0.004 * (r.dUniform() - 0.5)));
            // A branch drawn twice trades once: the stores key a day's row
            // by stock and branch.
            const auto it = std::find_if(t.vTrades.begin(), t.vTrades.end(),
                                         [&](const T_BranchTrade& o) { return o.sBranch == tr.sBranch; });
            if (it == t.vTrades.end()) {
                t.vTrades.push_back(tr);
                continue;
            }
            it->dBuy += tr.dBuy;
            it->dSell += tr.dSell;
            it->dBuyMoney += tr.dBuyMoney;
            it->dSellMoney += tr.dSellMoney;
        }
        // The institutional groups' turnovers besides their nets.
        for (double& dTurn : t.adTurn) dTurn = r.dUniform();
        // The same t is refilled for the next day and pDay points into vDays, so a callback must
        // copy what it wants to keep.
        fnDay(t);
    }
}

// Needs the transactions that bOpen began. Besides inserting rows it widens the date range and
// adds to the market sums, both of which bClose writes out.
bool C_BrokerStoreWriter::bAddStock(const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                                    const std::vector<T_InstitutionalDay>& vJp) {
    C_SQLiteStmt top = m_pTop->tGenStatement("INSERT INTO Top VALUES (?, ?, ?, ?, ?, ?, ?)");
    C_SQLiteStmt vol = m_pVol->tGenStatement("INSERT INTO StkVol VALUES (?, ?, ?)");
    C_SQLiteStmt mii = m_pMii->tGenStatement("INSERT INTO MII VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!top.bIsValid() || !vol.bIsValid() || !mii.bIsValid()) return false;
    vWalkBranchDays(m_dwSeed, m_iDays, s, vDays, [&](const T_BranchDay& t) {
        const KIV::DayRecord46& d = *t.pDay;
        const int64_t llLots = d.m_aValue[4];
        const std::string sDate = sDateText(d.m_Key);
        // Zero stands for "no day yet"; without the test the minimum would stay at zero.
        m_iMinDay = m_iMinDay == 0 ? d.m_Key : std::min<int>(m_iMinDay, d.m_Key);
        m_iMaxDay = std::max<int>(m_iMaxDay, d.m_Key);
        vol.bBindText(1, sDate);
        vol.bBindText(2, s.sCode);
        vol.bBindDouble(3, static_cast<double>(llLots));
        vol.iExecute();
        for (const T_BranchTrade& tr : t.vTrades) {
            top.bBindText(1, sDate);
            top.bBindText(2, s.sCode);
            top.bBindText(3, tr.sBranch);
            top.bBindDouble(4, tr.dBuy);
            top.bBindDouble(5, tr.dSell);
            top.bBindDouble(6, tr.dBuyMoney);
            top.bBindDouble(7, tr.dSellMoney);
            top.iExecute();
            ++m_iRows;
        }
        // Each institutional group trades a turnover besides its net of the
        // JP file: bought less sold is the net in lots.
        const int iKey = d.m_Key;
        // The binary search relies on vJp being sorted by day. A day without an institutional
        // entry leaves the callback here, after its volume and branch rows are already in, and
        // just the MII row is left out.
        const auto itJp = std::lower_bound(vJp.begin(), vJp.end(), iKey,
                                           [](const T_InstitutionalDay& j, int iDay) { return j.iDay < iDay; });
        if (itJp == vJp.end() || itJp->iDay != iKey) return;
        const int64_t allNet[3] = {itJp->lForeign, itJp->lTrust, itJp->lDealer};
        // The first stock of a market and day creates the entry with six zeros; later stocks add
        // to it.
        std::array<double, 6>& aMarket = m_amMarket[s.byMarket == kMarketOtc ? 1 : 0][iKey];
        mii.bBindText(1, sDate);
        mii.bBindText(2, s.sCode);
        for (int g = 0; g < 3; ++g) {
            const int64_t n = allNet[g];
            // Half the net's size plus up to one percent of the day's volume, put on both sides.
            // For a net of -301 in a day of 10000 lots with a draw of 0.5, v is 150 + 50 = 200:
            // bought 200000 shares, sold 501000, which differ by exactly the net. The half lost in
            // the integer division does not matter, as v cancels.
            const int64_t v = (n < 0 ? -n : n) / 2 + static_cast<int64_t>(std::llround(llLots * 0.01 * t.adTurn[g]));
            const double dBuy = static_cast<double>((v + std::max<int64_t>(n, 0)) * 1000);
            const double dSell = static_cast<double>((v + std::max<int64_t>(-n, 0)) * 1000);
            // The groups take the parameter pairs 3 and 4, 5 and 6, 7 and 8, in the order of
            // allNet.
            mii.bBindDouble(3 + 2 * g, dBuy);
            mii.bBindDouble(4 + 2 * g, dSell);
            aMarket[2 * g] += dBuy;
            aMarket[2 * g + 1] += dSell;
        }
        mii.iExecute();
    });
    return m_pTop->iLastErrorCode() == 0 && top.iLastErrorCode() == 0;
}

// The order matters: the date ranges and market sums go in while the transactions are open, then
// come the commits, then the indexes, and the stores are closed last.
bool C_BrokerStoreWriter::bClose() {
    if (m_iMaxDay > 0) {
        C_SQLiteStmt info = m_pTop->tGenStatement("INSERT INTO DBInfo VALUES (1, ?, ?)");
        info.bBindText(1, sDateText(m_iMaxDay));
        info.bBindText(2, sDateText(m_iMinDay));
        info.iExecute();
    }
    int iMiiFirst = 0, iMiiLast = 0;
    {
        C_SQLiteStmt mii = m_pMii->tGenStatement("INSERT INTO MII VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int m = 0; m < 2; ++m)
            for (const auto& [iDay, a] : m_amMarket[m]) {
                // The two markets are separate maps and may cover different days, so the range is
                // taken over both.
                iMiiFirst = iMiiFirst == 0 ? iDay : std::min(iMiiFirst, iDay);
                iMiiLast = std::max(iMiiLast, iDay);
                mii.bBindText(1, sDateText(iDay));
                mii.bBindText(2, m == 0 ? "1000" : "4000");
                for (int k = 0; k < 6; ++k) mii.bBindDouble(3 + k, a[static_cast<size_t>(k)]);
                mii.iExecute();
            }
        C_SQLiteStmt info = m_pMii->tGenStatement("INSERT INTO DBInfo VALUES (1, ?, ?)");
        // Without any institutional day both ends of the range get a fixed date, so the row still
        // holds valid dates.
        info.bBindText(1, iMiiLast ? sDateText(iMiiLast) : "2008-01-01");
        info.bBindText(2, iMiiFirst ? sDateText(iMiiFirst) : "2008-01-01");
        info.iExecute();
    }
    bool b = true;
    for (C_SQLiteDb* p : {m_pTop.get(), m_pVol.get(), m_pMii.get()}) {
        p->iExec("COMMIT");
        // The COMMIT runs before b is tested, so a failure in one store does not keep the next
        // from being committed.
        b = b && p->iLastErrorCode() == 0;
    }
    // Building these indexes once over the finished table is cheaper than updating them with each
    // inserted row.
    for (const char* psz : N_BrokerSchema::kCreateTopIndexes) m_pTop->iExec(psz);
    m_pMii->iExec(N_MiiSchema::kCreateIndex);
    // The branch names, as the served day files give them.
    C_SQLiteDb info;
    // With no day stored the first test fails and an existing INFO.DB is left as it is. Otherwise
    // bFresh opens a transaction here too, which needs its own COMMIT below.
    if (m_iMaxDay > 0 && bFresh(info, "HIS\\Broker\\INFO.DB", N_BrokerSchema::kCreateBrokerInfo)) {
        C_SQLiteStmt st = info.tGenStatement("INSERT INTO BrokerInfo VALUES (?, ?, ?)");
        for (const std::string& sBranch : vSimulatedBranches()) {
            st.bBindText(1, sDateText(m_iMaxDay));
            st.bBindText(2, sBranch);
            st.bBindText(3, sSimulatedBranchName(sBranch));
            st.iExecute();
        }
        info.iExec("COMMIT");
        b = b && info.iLastErrorCode() == 0;
        info.vClose();
    }
    for (C_SQLiteDb* p : {m_pTop.get(), m_pVol.get(), m_pMii.get()}) p->vClose();
    return b;
}

std::vector<uint8_t> vGhrRecords(uint32_t dwSeed, const T_UniverseStock& s, const std::vector<KIV::DayRecord46>& vDays,
                                 int iDays, int iNextDay) {
    std::vector<uint8_t> v;
    if (vDays.empty()) return v;
    // The seed is mixed differently from the one in vWalkBranchDays, so the holdings do not follow
    // the trades' random sequence.
    C_Random r(dwSeed * 40503u ^ (s.wCode * 2654435761u + s.byMarket + 91u));
    // The company's issued lots, as the foreign-holdings files' base and the
    // share capital state them: the depository table's ratio and the foreign
    // table's 外資發行張數 are of one issue.
    const double dCapital = C_CompanyModel::iIssuedLots(s);
    double dRate = 0.55 + 0.35 * r.dUniform();
    const size_t a = vDays.size() > static_cast<size_t>(iDays) ? vDays.size() - static_cast<size_t>(iDays) : 0;
    // With 600 bars and 250 days k runs 350, 355 up to 595, which makes 50 records. The bound
    // raised by 5 admits exactly one k at or past the end, whatever the remainder: 7 bars give 0,
    // 5 and then 10. This step comes last, so the earlier records stay the same with or without
    // it.
    for (size_t k = a; k < vDays.size() + (iNextDay >= 0 ? 5 : 0); k += 5) {
        const bool bNext = k >= vDays.size();
        // The clamp keeps the walk between 30 and 98 percent, so the holding can neither vanish
        // nor exceed the issued lots.
        dRate = std::clamp(dRate + 0.004 * r.dNormal(), 0.3, 0.98);
        T_GHRRecord g{};
        g.sDay = static_cast<int16_t>(bNext ? iNextDay : vDays[k].m_Key);
        // Both values come from the same rate: 1000000 issued lots at 0.6234 give 623400 lots and
        // 6234.
        g.alValue[0] = static_cast<int32_t>(std::llround(dCapital * dRate));
        g.alValue[1] = static_cast<int32_t>(std::llround(dRate * 10000));
        const auto* p = reinterpret_cast<const uint8_t*>(&g);
        // The records are appended as raw memory, so a reader has to step through the bytes by
        // sizeof(T_GHRRecord).
        v.insert(v.end(), p, p + sizeof g);
    }
    return v;
}

}  // namespace N_QuoteServer
