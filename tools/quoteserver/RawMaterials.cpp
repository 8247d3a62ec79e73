/*
 * Builds a repeatable price history for a fixed list of symbols and serialises one day of it at a
 * time. The constructor turns each list entry into a run of daily bars through vSymbolDayWalk, and
 * the bars then stay unchanged in m_vSymbols. sImdDay and sCurrentFile both go through dsRawDay,
 * which gathers a day's bars into two tables, and differ in what they add and how they save.
 * vDollarIndexDays uses the same walk but stands apart from the class.
 */
#include "quoteserver/RawMaterials.h"

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"

#include <algorithm>
#include <cmath>

namespace N_QuoteServer {

namespace {

struct T_RawSymbol {
    // Picks the output table, and also the volume per trade from which the constructor derives
    // dCount.
    bool bStock;
    const char* pszId;
    const char* pszName;
    double dReference;   // the last close, in the symbol's currency
    // A fraction, so 0.016 scales a normal draw of 1 to a move of about 1.6%.
    double dVolatility;  // of a day
    double dVolume;      // an ordinary day's volume
};

// International stocks by "code;market" (the market part names the alias:
// 1C the United States, 05 Hong Kong, 07 Japan, 19 Korea) and raw
// materials by their symbol.
constexpr T_RawSymbol kRawSymbols[] = {
    {true, "AAPL;1C", "蘋果", 231.5, 0.016, 5.2e7},
    {true, "MSFT;1C", "微軟", 428.1, 0.014, 2.1e7},
    {true, "NVDA;1C", "輝達", 138.2, 0.030, 2.4e8},
    {true, "0700;05", "騰訊控股", 412.6, 0.020, 1.8e7},
    {true, "7203;07", "豐田汽車", 2745.0, 0.015, 2.6e7},
    {true, "005930;19", "三星電子", 61200.0, 0.018, 1.5e7},
    {false, "GOLD", "黃金", 2638.4, 0.009, 1.9e5},
    {false, "SILVER", "白銀", 30.52, 0.016, 6.1e4},
    {false, "COPPER", "銅", 4.215, 0.013, 7.4e4},
    {false, "WTI", "西德州原油", 71.36, 0.020, 3.2e5},
    {false, "BRENT", "布蘭特原油", 74.88, 0.018, 2.7e5},
    {false, "NGAS", "天然氣", 3.184, 0.035, 1.4e5},
    {false, "WHEAT", "小麥", 548.25, 0.017, 6.8e4},
    {false, "CORN", "玉米", 441.75, 0.014, 1.9e5},
    {false, "SOYBEAN", "黃豆", 1004.5, 0.012, 1.1e5},
    {false, "SUGAR", "糖", 21.36, 0.019, 9.3e4},
};

// The markets' aliases the stocks' names carry.
constexpr std::pair<const char*, const char*> kRawAliases[] = {{"1C", "UST"}, {"05", "HKT"}, {"07", "JPT"}, {"19", "KRT"}};

// Prices to the symbol's tick: four significant decimals.
double dRawRound(double d) {
    // The step follows the value, not the symbol: 2638.4 becomes 2638, 231.5 keeps two decimals
    // and 30.52 may use four. One symbol's bars can therefore mix steps when its price crosses 100
    // or 1000.
    const double dScale = d >= 1000 ? 1 : d >= 100 ? 100 : 10000;
    return std::round(d * dScale) / dScale;
}

void vAddRawColumns(C_DataSetTableRef& ref) {
    // Both tables get the same columns, which lets dsRawDay fill either through one code path; the
    // names must match its tGetCell calls.
    for (const char* psz : {"TRADEDAY", "CLOSE", "OPEN", "HIGH", "LOW", "VOLUME", "COUNT"}) ref.bAddDoubleColumn(psz, 0);
    ref.bAddStringColumn("ID", "");
    ref.bAddStringColumn("FULLNAME", "");
}

// A data set of the two tables with each symbol's bar of the day.
C_DataSet dsRawDay(const std::vector<T_RawMaterial>& vSymbols, int iDay, bool& bAny) {
    C_DataSet ds;
    C_DataSetRow aRows[2] = {C_DataSetRow(nullptr), C_DataSetRow(nullptr)};
    // Slot 0 is the stocks' table and slot 1 the materials'; the row choice below relies on this
    // order.
    for (int k = 0; k < 2; ++k) {
        C_DataSetTable* t = ds.pTable(k ? "MTDLYData" : "ISTKDLYData");
        C_DataSetTableRef ref(t);
        vAddRawColumns(ref);
        aRows[k] = t->tBegin();
    }
    bAny = false;
    for (const T_RawMaterial& s : vSymbols) {
        const auto it = std::find_if(s.vDays.begin(), s.vDays.end(),
                                     [iDay](const T_RawMaterialDay& d) { return d.iDay == iDay; });
        // A symbol without the day is left out, not written as a row of zeros.
        if (it == s.vDays.end()) continue;
        C_DataSetRow& row = aRows[s.bStock ? 0 : 1];
        row.vAppendRow();
        row.tGetCell("TRADEDAY").vSetDouble(C_HistoryMaker::iDateOf(it->iDay));
        row.tGetCell("CLOSE").vSetDouble(it->dClose);
        row.tGetCell("OPEN").vSetDouble(it->dOpen);
        row.tGetCell("HIGH").vSetDouble(it->dHigh);
        row.tGetCell("LOW").vSetDouble(it->dLow);
        row.tGetCell("VOLUME").vSetDouble(it->dVolume);
        row.tGetCell("COUNT").vSetDouble(it->dCount);
        row.tGetCell("ID").vSetString(s.sId);
        row.tGetCell("FULLNAME").vSetString(s.sName);
        bAny = true;
    }
    return ds;
}

}  // namespace

std::vector<T_RawMaterialDay> vSymbolDayWalk(uint32_t dwSeed, const std::string& sId, double dReference,
                                             double dVolatility, double dVolume, const std::vector<int>& vDays) {
    // Hashing the id gives each symbol its own random stream from the shared seed, so reordering
    // the list changes no prices. The unsigned arithmetic wraps by design.
    uint32_t uHash = 2166136261u;
    for (const unsigned char c : sId) uHash = (uHash ^ c) * 16777619u;
    C_Random r(dwSeed * 2246822519u ^ uHash);
    // Walked back from the reference: each day's close the next one's
    // open-to-close move undone.
    std::vector<T_RawMaterialDay> v(vDays.size());
    double dClose = dReference;
    // Draws are consumed newest day first. Adding older days at the front leaves the later bars as
    // they were, while adding a newer day at the end shifts them all. An empty vDays gives an
    // empty result.
    for (size_t k = vDays.size(); k-- > 0;) {
        T_RawMaterialDay& d = v[k];
        const double dMove = dVolatility * r.dNormal();
        d.iDay = vDays[k];
        d.dClose = dRawRound(dClose);
        // The open undoes 40% to 100% of the move, the rest being the gap from the previous close.
        // With a close of 100, a move of 0.02 and a draw of 0.5, the open is 98.6098 and the
        // previous close about 98.02.
        d.dOpen = dRawRound(dClose / std::exp(dMove * (0.4 + 0.6 * r.dUniform())));
        const double dWide = dVolatility * 0.5 * r.dUniform();
        // Starting from the rounded open and close keeps the high from rounding to below either of
        // them.
        d.dHigh = dRawRound(std::max(d.dOpen, d.dClose) * (1 + dWide));
        d.dLow = dRawRound(std::min(d.dOpen, d.dClose) * (1 - dWide * r.dUniform()));
        // The draw is made even when dVolume is 0, so volume never affects the prices.
        d.dVolume = std::round(dVolume * (0.6 + 0.8 * r.dUniform()));
        // Carries the unrounded close, so rounding errors don't build up over the days.
        dClose /= std::exp(dMove);
    }
    return v;
}

std::vector<T_RawMaterialDay> vDollarIndexDays(uint32_t dwSeed, const std::vector<int>& vDays) {
    std::vector<T_RawMaterialDay> v = vSymbolDayWalk(dwSeed, kDollarIndexId, 104.52, 0.004, 0, vDays);
    // Below 100 the walk keeps four decimals, so 99.4321 is cut to 99.43 here.
    for (T_RawMaterialDay& d : v)
        for (double* p : {&d.dOpen, &d.dHigh, &d.dLow, &d.dClose}) *p = std::round(*p * 100) / 100;
    return v;
}

C_RawMaterials::C_RawMaterials(uint32_t dwSeed, const std::vector<int>& vDays) {
    for (const T_RawSymbol& t : kRawSymbols) {
        T_RawMaterial s;
        s.bStock = t.bStock;
        s.sId = t.pszId;
        s.sName = t.pszName;
        s.vDays = vSymbolDayWalk(dwSeed, t.pszId, t.dReference, t.dVolatility, t.dVolume, vDays);
        // The walk leaves dCount at 0. A stock volume of 52000000 gives 288889 trades.
        for (T_RawMaterialDay& d : s.vDays) d.dCount = std::round(d.dVolume / (t.bStock ? 180 : 12));
        m_vSymbols.push_back(std::move(s));
    }
}

std::string C_RawMaterials::sImdDay(int iDay) const {
    bool bAny = false;
    C_DataSet ds = dsRawDay(m_vSymbols, iDay, bAny);
    std::string s;
    // An empty string marks a day without bars; saving regardless would hide that behind two empty
    // tables.
    if (bAny) bSaveDataSetZlib(s, ds);
    return s;
}

std::string C_RawMaterials::sCurrentFile(int iDay) const {
    bool bAny = false;
    C_DataSet ds = dsRawDay(m_vSymbols, iDay, bAny);
    // Added whether or not the day has bars, so bAny isn't consulted here.
    C_DataSetTable* t = ds.pTable("Aliases");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddStringColumn("FULLNAME", "");
    C_DataSetRow row = t->tBegin();
    for (const auto& [pszId, pszTag] : kRawAliases) {
        row.vAppendRow();
        row.tGetCell("ID").vSetString(pszId);
        row.tGetCell("FULLNAME").vSetString(pszTag);
    }
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    // Copying by range keeps zero bytes, where a C string would end at the first.
    return std::string(v.begin(), v.end());
}

}  // namespace N_QuoteServer
