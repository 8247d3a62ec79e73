// Any bytes as the broker-branch stores the server's conversion leaves:
// TOP.DB (with or without the twelve month tables), MII.DB and StkVol.DB,
// built from the input's rows and values (any column type, edge numbers,
// texts where numbers belong), or the input itself as one of the files.
// The computations over them run as their screens run them: the broker
// picks ranking of a branch, of a group and of the dealers, the one-stock
// ranking with its subtotals, the dealer ranking, the main-force
// computation of every filter kind, and the chart's three main-force rules
// over the same rows with their alignment to bars; the first byte's bits 1
// to 3 pick one of them (each reads the stores on its own). Every row and
// sort is taken, every cell once. No crash; rows only of the market's
// stocks (or brokers), each once; a bar array as long as the bars. The
// stores are in memory (FuzzMemDb.h), made anew for every input from their
// schemas made once.
#include "broker/BrkDealerData.h"
#include "broker/BrkHotCalc.h"
#include "broker/BrkOneStkData.h"
#include "broker/BrkStkData.h"
#include "chart/datasource/BrokerData.h"
#include "chart/framework/GridRec.h"
#include "platform/WinPath.h"

#include "BrokerFuzzStores.h"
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

// Every row of a sort, in its order (the cells are shown once, after the
// sorts: they do not depend on the order).
void vWalkBrokerRows(N_GUI::N_Controls::C_GridView::I_Data& d) {
    const int32_t n = d.iGetRowCount();
    if (n < 0) std::abort();
    for (int32_t i = 0; i < n; ++i)
        if (!d.pGetRow(i)) std::abort();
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
    // The root keeps only the stores' empty files: nothing here writes others.
    sFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const int32_t lUnit = static_cast<int32_t>(in.u8() % 4 == 0 ? in.u32() : 1000);
    const int32_t lFloat = in.i32();
    const T_BrokerFilter tFilter{static_cast<int16_t>(in.u8() % 4), static_cast<int16_t>(in.u16())};
    const std::string sStart = in.sPick(kBrkDates), sEnd = in.sPick(kBrkDates);
    // A store of the input's bytes is set after its rows were written: its
    // connections keep caches of their own.
    C_FuzzMemDbs dbs(!(byMode & 0x80));
    // With the top bit the rest of the input is one of the files itself.
    vBuildBrokerStores(dbs, in, !(byMode & 0x80) && (byMode & 1), byMode & 0x80 ? byMode % 3 : -1);
    vFuzzReached();

    T_BrkMarketStocks tStocks;
    for (const char* psz : kBrkMarket) {
        tStocks.vCodes.push_back(psz);
        tStocks.mNames[psz] = std::string("n") + psz;
    }
    const std::set<std::string> setMarket(std::begin(kBrkMarket), std::end(kBrkMarket));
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

    // Which computation runs: 0-2 the picks ranking of a branch, a group or
    // the dealers, 3 (and 7) the one-stock ranking, 4 the dealer ranking, 5
    // the main force, 6 the chart's rules.
    const int iRun = (byMode >> 1) & 7;
    auto run = [iRun](int i) { return iRun == i || (iRun == 7 && i == 3); };

    // The broker picks ranking: a branch, a group and the dealers.
    for (int iBroker = 0; iBroker < 3; ++iBroker) {
        if (!run(iBroker)) continue;
        const char* const pszBroker = iBroker == 0 ? "1020" : iBroker == 1 ? "990" : "999";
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
            vWalkBrokerRows(d);
        }
        vShowAll(d, vItems);
        vFreeItems(vItems);
    }

    // The one-stock ranking with both subtotals on every column.
    if (run(3)) {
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
            vWalkBrokerRows(d);
            for (int16_t nMode : {0, 1}) {
                T_BrkStkRecord r;
                d.bComputeSubtotal(r, {nMode, static_cast<int16_t>(tFilter.nValue % 50)}, pszColumn);
            }
        }
        vShowAll(d, vItems);
        vFreeItems(vItems);
    }

    // The dealer ranking.
    if (run(4)) {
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
    if (run(5)) {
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
    if (run(6)) {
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
