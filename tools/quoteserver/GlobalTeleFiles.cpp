/*
 * Builds the two files of one day for the international index kind, from the generated history or,
 * for the trade date, from the trades played. Both entry functions sort their rows into a pair of
 * table sets, exchange rates at 0 and world indexes at 1, and hand it to vGlbDayFiles, which names
 * the files and has each set packed. The dollar index comes from a walk of its own and is put
 * first among the world indexes. Its row alone makes no files: the result is empty unless another
 * symbol has a day row.
 */
#include "quoteserver/GlobalTeleFiles.h"

#include "quoteserver/GlobalMarket.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/Universe.h"

#include "decode/SecondsCount.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"

#include <algorithm>
#include <cstdio>

#include "quoteserver/RawMaterials.h"

namespace N_QuoteServer {

namespace {

void vGlbTable(C_DataSet& ds, const char* pszName, bool bDay, const std::vector<T_NationIndexRow>& v) {
    C_DataSetTable* t = ds.pTable(pszName);
    C_DataSetTableRef ref(t);
    ref.bAddInt32Column(bDay ? "交易日" : "時間");
    const char* const* apsz;
    // The names pair by position with the values in ad below. The null that ends the minute list
    // stops both loops before the decimals, which only the day table has.
    static const char* const kDay[] = {"成交價", "開盤價", "最高價", "最低價", "總成交量", "總成交金額", "小數位數"};
    static const char* const kMin[] = {"成交價", "開盤價", "最高價", "最低價", "成交量", "現成交金額", nullptr};
    apsz = bDay ? kDay : kMin;
    for (int i = 0; i < 7 && apsz[i]; ++i) ref.bAddDoubleColumn(apsz[i], 0.0);
    ref.bAddStringColumn("代碼", "");
    C_DataSetRow row = t->tBegin();
    for (const T_NationIndexRow& r : v) {
        row.vAppendRow();
        row.tGetCell(bDay ? "交易日" : "時間").vSetInt32(r.iSeconds);
        const double ad[] = {r.dClose, r.dOpen, r.dHigh, r.dLow, r.dVolume, r.dAmount, r.dDecimals};
        for (int i = 0; i < 7 && apsz[i]; ++i) row.tGetCell(apsz[i]).vSetDouble(ad[i]);
        row.tGetCell("代碼").vSetString(r.sCode);
    }
}

// Values 0 to 4 are close, open, high, low and volume, and 6 is the amount. Minute records hold
// seven values, so value 8 may be read from day records only.
template <class Record>
T_NationIndexRow tGlbRow(const std::string& sCode, int32_t iSeconds, const Record& r, bool bDay) {
    T_NationIndexRow x;
    x.sCode = sCode;
    x.iSeconds = iSeconds;
    x.dClose = r.m_aValue[0];
    x.dOpen = r.m_aValue[1];
    x.dHigh = r.m_aValue[2];
    x.dLow = r.m_aValue[3];
    x.dVolume = r.m_aValue[4];
    x.dAmount = r.m_aValue[6];
    if (bDay) x.dDecimals = r.m_aValue[8];
    return x;
}

}  // namespace

// Gives an empty string when the data set cannot be turned into bytes.
std::string sNationIndexFileBytes(const T_NationIndexTables& t) {
    C_DataSet ds;
    vGlbTable(ds, "F1FutureIndex_Day_Table", true, t.vDay);
    vGlbTable(ds, "F1FutureIndex_Min5_Table", false, t.vMin5);
    vGlbTable(ds, "F1FutureIndex_Min1_Table", false, t.vMin1);
    std::string s;
    return bDataSetFileBytes(ds, "ZIP", s) ? s : std::string();
}

namespace {

std::vector<std::pair<std::string, std::string>> vGlbDayFiles(int iDay, const T_NationIndexTables (&at)[2]) {
    std::vector<std::pair<std::string, std::string>> v;
    char sz[16];
    const int32_t iYmd = C_HistoryMaker::iDateOf(iDay);
    std::snprintf(sz, sizeof sz, "%08d.FFA", static_cast<int>(iYmd));
    v.emplace_back(sz, sNationIndexFileBytes(at[0]));
    std::snprintf(sz, sizeof sz, "%08d.FFI", static_cast<int>(iYmd));
    v.emplace_back(sz, sNationIndexFileBytes(at[1]));
    return v;
}

}  // namespace

namespace {

// A played symbol's trades as the day's 1- and 5-minute rows, keyed as the
// history's: a bar is named by the minute it ends (a trade at 09:00:05 is in
// the bar of 09:01), the 5-minute bars counted from 09:00; 時間 the key in seconds.
void vGlbTodayMinutes(const C_GlobalMarket::T_Symbol& x, double dUnit, int iDay, T_NationIndexTables& t) {
    // The day's 09:00 on the minute clock of the played trades, which kSecondsCountBase shifts;
    // the 5-minute bars are counted from here.
    const int32_t iFirst = iDay * 1440 + 540 + static_cast<int32_t>(kSecondsCountBase / 60);
    auto vAdd = [&](std::vector<T_NationIndexRow>& v, int32_t iKey, const C_GlobalMarket::T_Symbol::T_Trade& a) {
        const double dPrice = a.iPrice / dUnit;
        // A trade can join only the last row, so a symbol's trades must come in time order and one
        // symbol must be finished before the next; otherwise one bar would be split into several
        // rows.
        if (v.empty() || v.back().sCode != x.sID || v.back().iSeconds != iKey * 60) {
            T_NationIndexRow r;
            r.sCode = x.sID;
            r.iSeconds = iKey * 60;
            r.dOpen = r.dHigh = r.dLow = dPrice;
            r.dDecimals = x.iDecimals;
            v.push_back(r);
        }
        T_NationIndexRow& r = v.back();
        r.dClose = dPrice;
        r.dHigh = std::max(r.dHigh, dPrice);
        r.dLow = std::min(r.dLow, dPrice);
        r.dVolume += a.iVolume;
        r.dAmount += a.iAmount;
    };
    for (const C_GlobalMarket::T_Symbol::T_Trade& a : x.vTrades) {
        const int32_t iKey = a.iTime / 60 + 1;
        if (iKey / 1440 != iDay) continue;
        vAdd(t.vMin1, iKey, a);
        // Takes the 1-minute key to the end of its five minutes: 09:01 to 09:05 give 09:05, and
        // 09:06 gives 5 / 5 * 5 + 5 = 10 minutes, or 09:10.
        vAdd(t.vMin5, iFirst + std::max(0, iKey - iFirst - 1) / 5 * 5 + 5, a);
    }
}

}  // namespace

namespace {

// YDX's day row, of its walk over the history's days and the trade date.
T_NationIndexRow tDollarIndexRow(uint32_t dwSeed, std::vector<int> vDays, int iTradeDay, int iDay) {
    // The trade date is walked as the last day; the list is a copy, so the caller's stays
    // unchanged. A day the walk does not hold leaves the code empty, which the callers take as no
    // row.
    vDays.push_back(iTradeDay);
    T_NationIndexRow r;
    for (const T_RawMaterialDay& d : vDollarIndexDays(dwSeed, vDays)) {
        if (d.iDay != iDay) continue;
        r.sCode = kDollarIndexId;
        r.iSeconds = iDay * 86400;
        r.dClose = d.dClose;
        r.dOpen = d.dOpen;
        r.dHigh = d.dHigh;
        r.dLow = d.dLow;
        r.dDecimals = 2;
    }
    return r;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> vNationIndexTeleToday(int iDay, const C_MarketData& rMarket,
                                                                         const std::vector<int>& vHistoryDays) {
    T_NationIndexTables at[2];
    bool bAny = false;
    if (const T_NationIndexRow r = tDollarIndexRow(rMarket.dwSeed(), vHistoryDays, iDay, iDay); !r.sCode.empty())
        at[1].vDay.push_back(r);
    for (const C_GlobalMarket::T_Symbol& x : rMarket.rGlobal().vSymbols()) {
        if (x.iLast <= 0) continue;
        double dUnit = 1;
        for (int i = 0; i < x.iDecimals; ++i) dUnit *= 10;
        T_NationIndexRow r;
        r.sCode = x.sID;
        r.iSeconds = iDay * 86400;
        r.dClose = x.iLast / dUnit;
        // Before its first tick a symbol has its reference as last price but an open, high and low
        // of 0. The last price then stands in for them, which gives a flat bar without volume.
        r.dOpen = (x.iOpen > 0 ? x.iOpen : x.iLast) / dUnit;
        r.dHigh = (x.iHigh > 0 ? x.iHigh : x.iLast) / dUnit;
        r.dLow = (x.iLow > 0 ? x.iLow : x.iLast) / dUnit;
        r.dVolume = x.iVolume;
        r.dAmount = static_cast<double>(x.llTurnover);
        r.dDecimals = x.iDecimals;
        T_NationIndexTables& t = at[x.wTable == C_GlobalMarket::kExchangeTable ? 0 : 1];
        t.vDay.push_back(r);
        vGlbTodayMinutes(x, dUnit, iDay, t);
        bAny = true;
    }
    if (!bAny) return {};
    return vGlbDayFiles(iDay, at);
}

std::vector<std::pair<std::string, std::string>> vNationIndexTeleDay(int iDay, const C_Universe& rUniverse,
                                                                       const C_HistoryMaker& rMaker, uint32_t dwSeed) {
    T_NationIndexTables at[2];  // 0 the exchange rates (".FFA"), 1 the world indexes (".FFI")
    bool bAny = false;
    if (const T_NationIndexRow r = tDollarIndexRow(dwSeed, rMaker.vTradingDays(), rMaker.iTradeDay(), iDay);
        !r.sCode.empty())
        at[1].vDay.push_back(r);
    // Serves only as the list of symbols with their IDs, tables and universe indexes; no tick is
    // played on it.
    const C_GlobalMarket oGlobal(rUniverse, dwSeed);
    for (const C_GlobalMarket::T_Symbol& x : oGlobal.vSymbols()) {
        // The symbol's whole history is made on each call, from a generator seeded for that
        // symbol, so the files of different days fit together.
        const T_ForeignHistory h = rMaker.tForeign(x.iUniverse);
        T_NationIndexTables& t = at[x.wTable == C_GlobalMarket::kExchangeTable ? 0 : 1];
        for (const auto& d : h.vDays)
            if (d.m_Key == iDay) {
                t.vDay.push_back(tGlbRow(x.sID, iDay * 86400, d, true));
                bAny = true;
            }
        // Minute keys count minutes since 1970; the day's run from its first.
        const long lFrom = static_cast<long>(iDay) * 1440, lTo = lFrom + 1440;
        // The range is half-open, so a bar on the next day's first minute is left to that day.
        for (const auto& m : h.vMinute5)
            if (m.m_Key >= lFrom && m.m_Key < lTo) t.vMin5.push_back(tGlbRow(x.sID, int32_t(m.m_Key * 60), m, false));
        for (const auto& m : h.vMinute1)
            if (m.m_Key >= lFrom && m.m_Key < lTo) t.vMin1.push_back(tGlbRow(x.sID, int32_t(m.m_Key * 60), m, false));
    }
    if (!bAny) return {};
    return vGlbDayFiles(iDay, at);
}

}  // namespace N_QuoteServer
