// Any bytes as the broker-branch stores the server's conversion leaves:
// TOP.DB (with or without the twelve month tables), MII.DB and StkVol.DB,
// built from the input's rows and values (any column type, edge numbers,
// texts where numbers belong), or the input itself as one of the files.
// Every computation over them runs as its screen runs it: the broker picks
// ranking of a branch and of a group, the one-stock ranking with its
// subtotals, the dealer ranking, the main-force computation of every filter
// kind, and the chart's three main-force rules over the same rows with their
// alignment to bars. Every row, cell and sort is taken. No crash; rows only
// of the market's stocks (or brokers), each once; a bar array as long as the
// bars.
#include "broker/BrkDealerData.h"
#include "broker/BrkHotCalc.h"
#include "broker/BrkOneStkData.h"
#include "broker/BrkStkData.h"
#include "broker/BrokerSchema.h"
#include "chart/datasource/BrokerData.h"
#include "chart/framework/GridRec.h"
#include "history/MiiSchema.h"
#include "platform/WinPath.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kDates[] = {"2024-03-04", "2024-03-05", "2024-03-06", "2024-02-29", "2023-12-29", "2024-03-05 ",
                              "", "9999-12-31", "0000-00-00", "2024-13-40"};
const char* const kStocks[] = {"2330", "2603", "1101", "0050", "9999"};
const char* const kBrokers[] = {"1020", "9A00", "1160", "999", "990", "0"};
const char* const kMarket[] = {"2330", "2603", "1101", "0050"};

std::string sNativeMade(const char* pszProgramPath) {
    const std::string s = N_Platform::sNativePath(pszProgramPath);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s).parent_path(), ec);
    return s;
}

void vExec(sqlite3* db, const char* psz) { sqlite3_exec(db, psz, nullptr, nullptr, nullptr); }

// Rows of a table: each column a value of the input; the first iTexts
// columns are picked from the lists.
void vRows(sqlite3* db, C_FuzzBytes& in, const char* pszInsert, int iColumns, size_t uMaxRows,
           const std::vector<const char* const*>& vLists, const std::vector<size_t>& vSizes) {
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, pszInsert, -1, &p, nullptr) != SQLITE_OK) return;
    const size_t n = in.u8() % (uMaxRows + 1);
    for (size_t r = 0; r < n && !in.bEmpty(); ++r) {
        for (int c = 0; c < iColumns; ++c) {
            if (static_cast<size_t>(c) < vLists.size()) {
                const size_t k = in.u8() % (vSizes[c] + 1);
                const std::string s = k < vSizes[c] ? vLists[c][k] : in.sText(12);
                sqlite3_bind_text(p, c + 1, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            } else {
                in.vBindValue(p, c + 1);
            }
        }
        sqlite3_step(p);
        sqlite3_reset(p);
    }
    sqlite3_finalize(p);
}

void vBuildStores(C_FuzzBytes& in, bool bMonths) {
    sqlite3* db = nullptr;
    if (sqlite3_open(sNativeMade("HIS\\BROKER\\TOP.DB").c_str(), &db) == SQLITE_OK) {
        vExec(db, N_BrokerSchema::kCreateTop);
        for (const char* psz : N_BrokerSchema::kCreateTopIndexes) vExec(db, psz);
        vExec(db, N_BrokerSchema::kCreateTopInfo);
        vExec(db, "BEGIN");
        vRows(db, in, "insert into Top values(?,?,?,?,?,?,?)", 7, 48, {kDates, kStocks, kBrokers},
              {std::size(kDates), std::size(kStocks), std::size(kBrokers)});
        vRows(db, in, "insert into DBInfo values(1,?,?)", 2, 1, {kDates, kDates}, {std::size(kDates), std::size(kDates)});
        vExec(db, "COMMIT");
        if (bMonths)
            for (int m = 0; m < 12; ++m) {
                const std::string s = std::string("create table [") + N_BRKHOT::kHotMonthTables[m] +
                                      "] as select * from Top where cast(substr(Date,6,2) as int)=" +
                                      std::to_string(m + 1);
                vExec(db, s.c_str());
            }
    }
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open(sNativeMade("HIS\\MII\\MII.DB").c_str(), &db) == SQLITE_OK) {
        vExec(db, N_MiiSchema::kCreateTable);
        vExec(db, N_MiiSchema::kCreateIndex);
        vExec(db, N_MiiSchema::kCreateInfo);
        vExec(db, "BEGIN");
        vRows(db, in, "insert into MII values(?,?,?,?,?,?,?,?)", 8, 24, {kDates, kStocks},
              {std::size(kDates), std::size(kStocks)});
        vRows(db, in, "insert into DBInfo values(1,?,?)", 2, 1, {kDates, kDates}, {std::size(kDates), std::size(kDates)});
        vExec(db, "COMMIT");
    }
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open(sNativeMade("HIS\\BROKER\\StkVol.DB").c_str(), &db) == SQLITE_OK) {
        vExec(db, N_BrokerSchema::kCreateStkVol);
        vExec(db, N_BrokerSchema::kCreateStkVolIndex);
        vExec(db, "BEGIN");
        vRows(db, in, "insert into StkVol values(?,?,?)", 3, 16, {kDates, kStocks},
              {std::size(kDates), std::size(kStocks)});
        vExec(db, "COMMIT");
    }
    sqlite3_close(db);
}

// Every cell of every row through every column, as the grid shows them.
void vShowAll(N_GUI::N_Controls::C_GridView::I_Data& d, const std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v) {
    const int32_t n = d.iGetRowCount();
    if (n < 0) std::abort();
    for (int32_t i = 0; i < n; ++i) {
        void* pRow = d.pGetRow(i);
        if (!pRow) std::abort();
        for (auto* p : v) {
            N_GUI::N_Controls::T_CellInfo t;
            p->vGetCellInfo(pRow, &t, false);
            (void)p->dGetValue(pRow);
            (void)p->sGetText(pRow);
        }
    }
}

void vCheckRows(const std::vector<std::string>& v, const std::set<std::string>& setAllowed) {
    std::set<std::string> setSeen;
    for (const auto& s : v)
        if (!setAllowed.count(s) || !setSeen.insert(s).second) std::abort();
}

void vFreeItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v) {
    for (auto* p : v) delete p;
    v.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 15) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const int32_t lUnit = static_cast<int32_t>(in.u8() % 4 == 0 ? in.u32() : 1000);
    const int32_t lFloat = in.i32();
    const T_BrokerFilter tFilter{static_cast<int16_t>(in.u8() % 4), static_cast<int16_t>(in.u16())};
    const std::string sStart = in.sPick(kDates), sEnd = in.sPick(kDates);
    if (byMode & 0x80) {
        // The rest of the input is the file itself.
        static const char* const kFiles[] = {"HIS\\BROKER\\TOP.DB", "HIS\\MII\\MII.DB", "HIS\\BROKER\\StkVol.DB"};
        vBuildStores(in, false);
        const std::string s = in.sRest();
        const std::string sPath = sNativeMade(kFiles[byMode % 3]);
        std::filesystem::remove(sPath);
        vPutFuzzFile(std::filesystem::relative(sPath, sFuzzRoot()).string(), reinterpret_cast<const uint8_t*>(s.data()),
                     s.size());
    } else {
        vBuildStores(in, byMode & 1);
    }
    vFuzzReached();

    T_BrkMarketStocks tStocks;
    for (const char* psz : kMarket) {
        tStocks.vCodes.push_back(psz);
        tStocks.mNames[psz] = std::string("n") + psz;
    }
    const std::set<std::string> setMarket(std::begin(kMarket), std::end(kMarket));
    T_BrkProgress tProgress;
    tProgress.fnShow = [](const std::string&) {};
    tProgress.fnPoll = [] { return 0; };
    const auto fnFacts = [&](const std::string& s) {
        T_BrkStockFacts f;
        f.lTradeUnit = s == "1101" ? lUnit : 1000;
        f.lFloatShares = lFloat;
        f.dwCapital = static_cast<uint32_t>(lFloat);
        return f;
    };
    const auto fnGroup = [](std::vector<std::string>& v, int) {
        v = {"1020", "9A00"};
        return true;
    };

    // The broker picks ranking: a branch, a group and the dealers.
    for (const char* pszBroker : {"1020", "990", "999"}) {
        N_BRKBRK::C_BrkSTKData d;
        d.m_pStocks = &tStocks;
        d.m_tProgress = tProgress;
        d.m_fnFacts = fnFacts;
        d.m_fnGroup = fnGroup;
        std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vItems;
        N_BRKBRK::vAddBrkStkItems(vItems, &d);
        d.bCompute(pszBroker, sStart, sEnd, 0);
        for (const char* pszColumn : N_BRKBRK::kBrkStkItemNames) {
            d.bSortBy(pszColumn);
            vCheckRows(d.m_vRows, setMarket);
            vShowAll(d, vItems);
        }
        vFreeItems(vItems);
    }

    // The one-stock ranking with both subtotals on every column.
    {
        N_BRKONESTK::C_BRKData d;
        d.m_tProgress = tProgress;
        d.m_fnFacts = fnFacts;
        d.m_fnGroup = fnGroup;
        std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vItems;
        N_BRKONESTK::vAddBrkOneStkItems(vItems, &d, true);
        d.bCompute("2330", sStart, sEnd);
        for (const char* pszColumn : N_BRKONESTK::kOneStkItemNames) {
            d.bSortBy(pszColumn);
            std::set<std::string> setIds;
            for (const auto& [s, r] : d.m_mBrokers) setIds.insert(s);
            vCheckRows(d.m_vRows, setIds);
            vShowAll(d, vItems);
            for (int16_t nMode : {0, 1}) {
                T_BrkStkRecord r;
                d.bComputeSubtotal(r, {nMode, static_cast<int16_t>(tFilter.nValue % 50)}, pszColumn);
            }
        }
        vFreeItems(vItems);
    }

    // The dealer ranking.
    {
        N_BRKDEALER::C_BrkDEALERData d;
        d.m_pStocks = &tStocks;
        d.m_tProgress = tProgress;
        d.m_fnFacts = fnFacts;
        std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vItems;
        N_BRKDEALER::vAddBrkDealerItems(vItems, &d);
        d.bCompute(sStart, sEnd, 0);
        d.bSortBy("差額");
        vCheckRows(d.m_vRows, setMarket);
        vShowAll(d, vItems);
        vFreeItems(vItems);
        int32_t iFirst = 0, iLast = 0;
        N_BRKDEALER::bGetDealerDateRange(iFirst, iLast);
    }

    // The main-force computation over the range (at most two weeks).
    {
        N_BRKHOT::C_HOTCalc c(tFilter, tStocks, tProgress);
        c.m_fnUnit = [&](const std::string& s) { return fnFacts(s).lTradeUnit; };
        c.m_fnErrorBox = [](const std::string&, float) {};
        int32_t lBegin = lDateTextToDay(sStart), lEnd = lDateTextToDay(sEnd);
        if (lEnd < lBegin) std::swap(lBegin, lEnd);
        if (lEnd - lBegin > 14) lEnd = lBegin + 14;
        c.vCompute(lBegin, lEnd);
        for (const auto& [s, t] : c.m_mapResult)
            if (!setMarket.count(s)) std::abort();
    }

    // The chart's rules over the same rows, read as its loader reads them.
    {
        std::vector<T_TopRow> vTop;
        std::vector<T_DealerRow> vDealers;
        std::map<int, int64_t> mVolumes;
        sqlite3* db = nullptr;
        auto read = [&](const char* pszPath, const char* pszSql, auto each) {
            if (sqlite3_open_v2(N_Platform::sNativePath(pszPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK) {
                sqlite3_stmt* p = nullptr;
                if (sqlite3_prepare_v2(db, pszSql, -1, &p, nullptr) == SQLITE_OK)
                    for (int i = 0; i < 256 && sqlite3_step(p) == SQLITE_ROW; ++i) each(p);
                sqlite3_finalize(p);
            }
            sqlite3_close(db);
            db = nullptr;
        };
        auto text = [](sqlite3_stmt* p, int i) {
            const unsigned char* s = sqlite3_column_text(p, i);
            return std::string(s ? reinterpret_cast<const char*>(s) : "");
        };
        read("HIS\\BROKER\\TOP.DB",
             "select Date, BrokerId, BuyStock, SellStock, BuyMoney, SellMoney from TOP where StockId='2330' order by Date",
             [&](sqlite3_stmt* p) {
                 vTop.push_back({text(p, 0), text(p, 1), sqlite3_column_double(p, 2), sqlite3_column_double(p, 3),
                                 sqlite3_column_double(p, 4), sqlite3_column_double(p, 5)});
             });
        read("HIS\\MII\\MII.DB", "select Date, BuyDEALER, SellDEALER from MII where StockId='2330' order by Date",
             [&](sqlite3_stmt* p) {
                 vDealers.push_back({text(p, 0), sqlite3_column_double(p, 1), sqlite3_column_double(p, 2)});
             });
        read("HIS\\BROKER\\StkVol.DB", "select Date, StockVol from StkVol where StockId='2330'", [&](sqlite3_stmt* p) {
            mVolumes[lDateTextToDay(text(p, 0))] = sqlite3_column_int64(p, 1);
        });
        T_RuleInput tIn;
        // As the chart's loader takes the unit: 1000 for none.
        tIn.iUnit = lUnit > 0 ? lUnit : 1000;
        tIn.fThreshold = fFilterThreshold(tFilter);
        tIn.pVolumes = &mVolumes;
        T_BrkDocShape tShape;
        tShape.iKind = in.u8() % 5;
        const int iBars = in.u8() % 8;
        tShape.iLoadedCount = in.u8() % 10;
        for (int i = 0; i < iBars; ++i) {
            T_GRID_REC r{};
            r.lTime = (lDateTextToDay("2024-03-04") + i - 2) * 86400 + (tShape.iKind >= 3 ? 33000 : 0);
            tShape.vBars.push_back(r);
        }
        for (int iKind = 0; iKind < 3; ++iKind) {
            T_DayTotals m;
            switch (iKind) {
            case 0: vSumByVolumeShare(tIn, vTop, vDealers, m); break;
            case 1: vSumByLots(tIn, vTop, vDealers, m); break;
            default: vSumTopN(tIn, vTop, vDealers, m); break;
            }
            std::vector<T_FLOAT_BRKDATA> vSource, vOut;
            for (const auto& [d, r] : m) vSource.push_back(r);
            vAlignBrkRecords(vOut, tShape, vSource);
            if (vOut.size() != tShape.vBars.size()) std::abort();
        }
    }
    return 0;
}
