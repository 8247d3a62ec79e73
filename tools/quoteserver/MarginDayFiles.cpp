/*
 * Builds one trading day's margin, lending and foreign-holding download files in memory as name
 * and byte pairs; nothing here writes to disk. Both public builders first cut a window of trading
 * days ending at the wanted day, then construct a margin history over just that window, so the
 * last record of a series is the day's record if the stock has one. The margin builder can replace
 * that day's volumes before its three files are made, and they all read the same history object. A
 * day that is not in the calendar gives an empty window and so no files.
 */
#include "quoteserver/MarginDayFiles.h"

#include "quoteserver/MarginHistory.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace N_QuoteServer {

namespace {

constexpr int kMarginRingDays = 60;  // C_MarginHistory's window

// The string is used as a binary buffer, so the copy goes by its length and keeps embedded zero
// bytes.
std::vector<uint8_t> vMarginBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The ".OOY"/".OOT" file: {day, n}, the n stock records with their code
// word at offset 0, the market record.
std::string sMarginFileOf(const C_Universe& u, const C_MarginHistory& h, int iDay, bool bOtc) {
    // The records are gathered first because the header in front of them needs their count.
    std::string sRecords;
    int16_t n = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const T_UniverseStock& s = u.vStocks()[i];
        if (s.byMarket != (bOtc ? kMarketOtc : kMarketListed)) continue;
        const std::vector<T_OIRecord> v = h.vStockRecords(static_cast<int>(i));
        // The window ends at iDay, so only the last record can be the day's; a stock whose series
        // is empty or stops earlier is left out and not counted in n.
        if (v.empty() || v.back().sDay != iDay) continue;
        T_OIRecord r = v.back();
        // The day already stands in the file header, so each record's first two bytes are reused
        // for the stock's code word. This is done on a copy of the record.
        std::memcpy(&r.sDay, &s.wCode, 2);
        // The struct's memory image is the file format: a change to the size or field order of
        // T_OIRecord changes the file.
        sRecords.append(reinterpret_cast<const char*>(&r), sizeof r);
        ++n;
    }
    std::string s(4, '\0');
    const int16_t sDay = static_cast<int16_t>(iDay);
    std::memcpy(s.data(), &sDay, 2);
    std::memcpy(s.data() + 2, &n, 2);
    s += sRecords;
    const auto vBig = h.vMarketRecords(bOtc);
    std::array<uint8_t, kOIBigRecordSize> b{};
    // The market record is always appended, as zeros when the history has none, so the file length
    // stays 4 + n * sizeof(T_OIRecord) + kOIBigRecordSize.
    if (!vBig.empty()) b = vBig.back();
    s.append(reinterpret_cast<const char*>(b.data()), b.size());
    return s;
}

// Fills two tables in one data set, a row per stock and then the market rows, and returns it
// zlib-compressed. The stock loop must run first, because the market rows use the sums it
// collects.
std::string sOowFileOf(const C_Universe& u, const C_MarginHistory& h, int iDay) {
    C_DataSet ds;
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    C_DataSetTable* t = ds.pTable("stCrdBorrStkD;" + sDay + ";1");
    {
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("ID", "");
        ref.bAddStringColumn("Mark", "");
        for (const char* psz : {"BalSharePrev", "SoldShare", "RtnShare", "AdjShare", "BalShare", "LimitShare", "TradeShares"})
            ref.bAddDoubleColumn(psz, 0);
        ref.bAddInt32Column("txnVolume");
    }
    // Sums per market, indexed by a comparison: 1 for OTC, 0 for every other stock. The market
    // loop below uses the same order.
    double adTrade[2] = {}, adVolume[2] = {};
    C_DataSetRow row(t);
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const T_UniverseStock& s = u.vStocks()[i];
        const std::vector<T_LendingDay> v = h.vLending(static_cast<int>(i));
        if (v.empty() || v.back().iDay != iDay) continue;
        const T_LendingDay& d = v.back();
        // The day's volume the margin file's records hold as 當日總量.
        const int32_t lVolume = static_cast<int32_t>(h.uDayVolume(static_cast<int>(i), iDay));
        // The share is a fraction of the day's volume: 2000 at 0.25 gives 500. The rounded figure
        // is also what enters the market sum, so the market row agrees with the total of its stock
        // rows.
        const double dTrade = std::round(lVolume * d.dDayTradeShare);
        adTrade[s.byMarket == kMarketOtc] += dTrade;
        adVolume[s.byMarket == kMarketOtc] += lVolume;
        row.vAppendRow();
        row.tGetCell("ID").vSetString(s.sCode);
        // Marked only above 30% of the limit: with a limit of 1000, a balance of 300 stays blank
        // and 301 gets "Y".
        row.tGetCell("Mark").vSetString(d.dBalance > d.dLimit * 0.3 ? "Y" : "");
        row.tGetCell("BalSharePrev").vSetDouble(d.dPrev);
        row.tGetCell("SoldShare").vSetDouble(d.dSold);
        row.tGetCell("RtnShare").vSetDouble(d.dReturned);
        row.tGetCell("AdjShare").vSetDouble(0);
        row.tGetCell("BalShare").vSetDouble(d.dBalance);
        row.tGetCell("LimitShare").vSetDouble(d.dLimit);
        row.tGetCell("TradeShares").vSetDouble(dTrade);
        row.tGetCell("txnVolume").vSetInt32(lVolume);
    }
    // The markets' maintenance figures under their series ids and codes.
    C_DataSetTable* m = ds.pTable("OOW;" + sDay + ";1");
    {
        C_DataSetTableRef ref(m);
        ref.bAddStringColumn("ID", "");
        ref.bAddDoubleColumn("SFMV", 0);
        ref.bAddDoubleColumn("money_remain", 0);
        ref.bAddInt32Column("IFMR");
        ref.bAddDoubleColumn("last_SFMV", 0);
        ref.bAddDoubleColumn("last_money_remain", 0);
        ref.bAddInt32Column("last_IFMR");
        for (const char* psz : {"BalShareMoney", "BalShare", "TradeShares", "TotalTxnVolume", "shareRate"})
            ref.bAddDoubleColumn(psz, 0);
    }
    C_DataSetRow mrow(m);
    for (int iMarket = 0; iMarket < 2; ++iMarket) {
        const auto v = h.vMarketStatistics(iMarket == 1);
        // A market without a statistics record for this very day gets no rows.
        if (v.empty() || v.back().m_Key != iDay) continue;
        const KIV::CommonFloatRecord<short, 8>& x = v.back();
        // The same figures are written twice per market, once under each id.
        for (const char* pszId : {iMarket ? "M_020300" : "M_010300", iMarket ? "4000" : "1000"}) {
            mrow.vAppendRow();
            mrow.tGetCell("ID").vSetString(pszId);
            mrow.tGetCell("SFMV").vSetDouble(x.m_aValue[0]);
            mrow.tGetCell("money_remain").vSetDouble(x.m_aValue[1]);
            mrow.tGetCell("IFMR").vSetInt32(static_cast<int32_t>(x.m_aValue[2]));
            // The record's own three middle figures, as the day file keeps them.
            mrow.tGetCell("last_SFMV").vSetDouble(x.m_aValue[3]);
            mrow.tGetCell("last_money_remain").vSetDouble(x.m_aValue[4]);
            mrow.tGetCell("last_IFMR").vSetInt32(static_cast<int32_t>(x.m_aValue[5]));
            mrow.tGetCell("BalShareMoney").vSetDouble(x.m_aValue[6]);
            mrow.tGetCell("BalShare").vSetDouble(x.m_aValue[7]);
            mrow.tGetCell("TradeShares").vSetDouble(adTrade[iMarket]);
            // The total in shares; the rate the day-trade share of it.
            mrow.tGetCell("TotalTxnVolume").vSetDouble(adVolume[iMarket] * 1000);
            // A percentage of the unscaled volume sum, not of the figure times 1000 above: 500 of
            // 2000 gives 25. A market without volume gets 0 instead of a division by zero.
            mrow.tGetCell("shareRate").vSetDouble(adVolume[iMarket] > 0 ? adTrade[iMarket] * 100 / adVolume[iMarket] : 0);
        }
    }
    std::string sBytes;
    bSaveDataSetZlib(sBytes, ds);
    return sBytes;
}

}  // namespace

// Returns the days up to and including iDay that the history is built over. vHistoryDays must be
// ascending for the binary search; iDay may lie past its end, as a new day, but a gap inside it or
// a day before its start gives an empty result.
std::vector<int> vMarginWindow(const std::vector<int>& vHistoryDays, int iDay) {
    std::vector<int> vAll = vHistoryDays;
    if (vAll.empty() || iDay > vAll.back()) vAll.push_back(iDay);
    const auto it = std::lower_bound(vAll.begin(), vAll.end(), iDay);
    if (it == vAll.end() || *it != iDay) return {};
    const int iAt = static_cast<int>(it - vAll.begin());
    const int iStart = std::max(0, static_cast<int>(vHistoryDays.size()) - kMarginRingDays);
    // Days within the last 60 of the history share one fixed first day; older ones get up to 60
    // days ending at themselves. With 250 history days iStart is 190: position 200 gives 190 to
    // 200, position 100 gives 41 to 100, and an appended day at position 250 gives 61 days.
    const int iFirst = iAt >= iStart ? iStart : std::max(0, iAt - (kMarginRingDays - 1));
    return std::vector<int>(vAll.begin() + iFirst, vAll.begin() + iAt + 1);
}

std::vector<T_TeleFile> vMarginDayFiles(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vHistoryDays,
                                        int iDay, const std::function<int32_t(int iStock)>& fnVolume) {
    std::vector<T_TeleFile> v;
    const std::vector<int> vDays = vMarginWindow(vHistoryDays, iDay);
    if (vDays.empty()) return v;
    // The window's full length is passed as the day count, so it replaces the constructor's
    // default.
    C_MarginHistory h(rUniverse, dwSeed, vDays, static_cast<int>(vDays.size()));
    // Must come before the files are built, since they read the volumes from h. An empty fnVolume
    // leaves the history's own volumes in place.
    if (fnVolume) h.vSetDayVolume(iDay, fnVolume);
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    v.emplace_back(sDay + ".OOY", vMarginBytes(sMarginFileOf(rUniverse, h, iDay, false)));
    v.emplace_back(sDay + ".OOT", vMarginBytes(sMarginFileOf(rUniverse, h, iDay, true)));
    v.emplace_back(sDay + ".OOW", vMarginBytes(sOowFileOf(rUniverse, h, iDay)));
    return v;
}

// Unlike the margin files, these take no outside volume. Both files are returned for a valid day,
// even if one has no records.
std::vector<T_TeleFile> vForeignDayFiles(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vHistoryDays,
                                         int iDay) {
    std::vector<T_TeleFile> v;
    const std::vector<int> vDays = vMarginWindow(vHistoryDays, iDay);
    if (vDays.empty()) return v;
    const C_MarginHistory h(rUniverse, dwSeed, vDays, static_cast<int>(vDays.size()));
    std::string as[2];
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        // Stocks of other markets are dropped here, so the index into as below can only mean
        // listed (0) or OTC (1).
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        int32_t lBase = 0;
        // lBase comes back from this call along with the records and becomes the record's capital.
        const std::vector<T_TWFRecord> vRecords = h.vForeignRecords(static_cast<int>(i), lBase);
        if (vRecords.empty() || vRecords.back().sDay != iDay) continue;
        const T_TWFRecord& x = vRecords.back();
        // The day's record as the converter reads it: the code word, the
        // capital, the three figures and the reason code.
        T_TWFInput in{};
        std::memcpy(&in.sDay, &s.wCode, 2);
        in.lCapital = lBase;
        for (int k = 0; k < 3; ++k) in.alValue[k] = x.alValue[k];
        in.sValue = x.sValue;
        as[s.byMarket == kMarketOtc].append(reinterpret_cast<const char*>(&in), sizeof in);
    }
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    // No header or count precedes the records, so a reader gets their number from the file size
    // divided by sizeof(T_TWFInput).
    v.emplace_back(sDay + ".TWF", vMarginBytes(as[0]));
    v.emplace_back(sDay + ".TWO", vMarginBytes(as[1]));
    return v;
}

}  // namespace N_QuoteServer
