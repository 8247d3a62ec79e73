#include "quoteserver/TeleDownload.h"
#include "quoteserver/BrokerDayFile.h"

#include "quoteserver/FuturesTeleFiles.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarginDayFiles.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/ChipDayFiles.h"
#include "quoteserver/EmergingDayFile.h"
#include "quoteserver/TeleDayFiles.h"
#include "quoteserver/GlobalTeleFiles.h"
#include "quoteserver/OptionTeleFiles.h"
#include "quoteserver/PriceVolumeTeleFiles.h"
#include "quoteserver/RawMaterials.h"
#include "quoteserver/StockNewsHistory.h"
#include "quoteserver/TeleWarrantFiles.h"
#include "quoteserver/TickHistory.h"

#include "download/TeleFileFormat.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace N_QuoteServer {

namespace {

// The columns of a long/short power table after "TIME", in record order.
const char* const kTelePowerColumns[26] = {
    "O", "C", "H", "L", "VOL", "MONEY", "COUNT", "S_VOL", "S_MONEY", "S_COUNT", "BuyVOL", "BuyCOUNT", "SellVOL",
    "SellCOUNT", "S_BuyVOL", "S_BuyCOUNT", "S_SellVOL", "S_SellCOUNT", "S_BuyVOL_UL", "S_BuyVOL_DL", "S_SellVOL_UL",
    "S_SellVOL_DL", "S_BuyCount_UL", "S_BuyCount_DL", "S_SellCount_UL", "S_SellCount_DL"};

std::vector<uint8_t> vTeleBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// One snapshot of a market: the cumulative figures of its stocks' minutes.
struct T_PowerSnapshot {
    int32_t lVolume = 0, lMoney = 0, lCount = 0, lBuyVolume = 0, lBuyCount = 0, lSellVolume = 0, lSellCount = 0;
};

}  // namespace

std::vector<uint8_t> vZipOneEntry(const std::string& sEntry, const std::string& sBytes) {
    return vZipEntries({{sEntry, sBytes}});
}

std::vector<uint8_t> vZipEntries(const std::vector<std::pair<std::string, std::string>>& vEntries) {
    char szPath[] = "/tmp/quoteserver-zip-XXXXXX";
    const int fd = ::mkstemp(szPath);
    if (fd < 0) return {};
    ::close(fd);
    std::vector<uint8_t> v;
    if (zipFile z = zipOpen(szPath, APPEND_STATUS_CREATE)) {
        bool bOk = true;
        for (const auto& [sEntry, sBytes] : vEntries) {
            zip_fileinfo zi{};
            bOk = bOk && zipOpenNewFileInZip(z, sEntry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
            bOk = bOk && zipWriteInFileInZip(z, sBytes.data(), static_cast<unsigned>(sBytes.size())) == ZIP_OK;
            bOk = zipCloseFileInZip(z) == ZIP_OK && bOk;
        }
        bOk = zipClose(z, nullptr) == ZIP_OK && bOk;
        if (bOk) {
            std::ifstream in(szPath, std::ios::binary);
            v.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::remove(szPath);
    return v;
}

C_TeleDownload::C_TeleDownload(const C_Universe& rUniverse, uint32_t dwSeed, int iTradeDay, int iDays,
                               int iMinuteDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed), m_iTradeDay(iTradeDay), m_iDays(iDays), m_iMinuteDays(iMinuteDays) {}

C_TeleDownload::~C_TeleDownload() = default;

const C_HistoryMaker& C_TeleDownload::rMaker() {
    // The days mkhistory wrote: the same bars day for day.
    if (!m_pMaker) m_pMaker = std::make_unique<C_HistoryMaker>(m_rUniverse, m_dwSeed, m_iTradeDay, m_iDays, m_iMinuteDays);
    return *m_pMaker;
}

const std::vector<int>& C_TeleDownload::vTradingDays() { return rMaker().vTradingDays(); }

std::string C_TeleDownload::sDayText(int iDay) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08d", static_cast<int>(C_HistoryMaker::iDateOf(iDay)));
    return sz;
}

std::string C_TeleDownload::sFirstName(int iCode, int iDay) {
    if (bIsOptionTeleCode(iCode)) return sDayText(iDay) + ".OD3";
    if (iCode == kTeleCodeNationalIndex) return sDayText(iDay) + ".FFA";
    if (iCode == kTeleCodePriceVolume) return sDayText(iDay) + ".PQ4";
    if (bIsFuturesTeleCode(iCode))
        return sDayText(iDay) + (iCode == kTeleCodeTfeIndex ? ".fd4" : iCode == kTeleCodeTfeStock ? ".fd5"
                                 : iCode == kTeleCodeGlobalFinance ? ".fd1" : ".fd0");
    if (iCode == kTeleCodeGhr || iCode == kTeleCodeBigVol) return sDayText(iDay) + (iCode == kTeleCodeGhr ? ".GHX" : ".DD4");
    if (iCode == kTeleCodeStockOi) return sDayText(iDay) + ".OOY";
    if (iCode == kTeleCodeOcs) return sDayText(iDay) + ".DD2";
    if (iCode == kTeleCodeStockTwf) return sDayText(iDay) + ".TWF";
    if (iCode == kTeleCodeStockTop) return sDayText(iDay) + ".BK0";
    if (iCode == kTeleCodeStockNews) return sDayText(iDay) + ".BNS";
    if (iCode == kTeleCodeFundamentals) return sDayText(iDay) + ".PSY";
    if (iCode == kTeleCodeRawMaterials) return sDayText(iDay) + ".IMD";
    return sDayText(iDay) + (iCode == kTeleCodeWarrantDm ? ".DD6" : ".DD5");
}

namespace {

using T_PowerMinutes = std::map<int, T_PowerSnapshot>;

void vAddPowerMinute(T_PowerMinutes& m, int iMinute, int32_t lVolume, int32_t lMoney, bool bBuy) {
    T_PowerSnapshot& s = m[iMinute];
    s.lVolume += lVolume;
    s.lMoney += lMoney;
    ++s.lCount;
    (bBuy ? s.lBuyVolume : s.lSellVolume) += lVolume;
    ++(bBuy ? s.lBuyCount : s.lSellCount);
}

// The power tables of a day: per minute of the session each market's
// cumulative volume, turnover and count, split into the buy side (bars or
// trades at or above the one before) and the sell side; the prices are
// those of the market's index bar of the day (zero when not given).
std::string sPowerTables(int iDay, const T_PowerMinutes (&amMinutes)[2], const KIV::DayRecord46 (&atIndex)[2]);

// A day of the history in one pass over the stocks: their day rows, their
// five-minute blocks and the power from their one-minute bars.
struct T_HistoryDay {
    std::vector<T_TeleDayBar> vBars;
    std::vector<T_TeleIndexBar> vIndexes;
    std::vector<T_TeleMinuteBlock> vBlocks;
    T_PowerMinutes amMinutes[2];
    KIV::DayRecord46 atIndex[2]{};
    // Per market and line length the stocks above and below their line.
    int32_t aaalLines[2][7][2] = {};
};

constexpr int kTeleLines[7] = {5, 10, 20, 40, 60, 120, 240};

// A close against its 5- to 240-day lines: the average of the last closes
// up to it, the days before it vDays[0, uBefore).
void vCountTeleLines(const std::vector<KIV::DayRecord46>& vDays, size_t uBefore, uint32_t uClose,
                     int32_t (&aalLines)[7][2]) {
    for (int k = 0; k < 7; ++k) {
        const size_t uLine = static_cast<size_t>(kTeleLines[k]);
        if (uBefore + 1 < uLine) continue;
        double dSum = uClose;
        for (size_t j = uBefore + 1 - uLine; j < uBefore; ++j) dSum += vDays[j].m_aValue[0];
        const double dLine = dSum / static_cast<double>(uLine), dClose = uClose;
        if (dClose > dLine) ++aalLines[k][0];
        else if (dClose < dLine) ++aalLines[k][1];
    }
}

T_HistoryDay tHistoryDay(const C_Universe& u, const C_HistoryMaker& maker, uint32_t dwSeed, int iDay) {
    T_HistoryDay t;
    // Each market's rising, falling and unchanged closes, as mkhistory
    // counts them for its breadth files.
    int aaiBreadth[2][3] = {};
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const T_UniverseStock& s = u.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        const T_StockHistory h = maker.tStock(static_cast<int>(i));
        const auto it = std::find_if(h.vDays.begin(), h.vDays.end(),
                                     [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        if (it != h.vDays.end()) {
            T_TeleDayBar b;
            b.sCode = s.sCode;
            b.sName = s.sName;
            b.wCode = s.wCode;
            b.wType = s.byMarket;
            b.lReference = static_cast<int32_t>(it == h.vDays.begin() ? it->m_aValue[0] : (it - 1)->m_aValue[0]);
            b.lOpen = static_cast<int32_t>(it->m_aValue[1]);
            b.lHigh = static_cast<int32_t>(it->m_aValue[2]);
            b.lLow = static_cast<int32_t>(it->m_aValue[3]);
            b.lClose = static_cast<int32_t>(it->m_aValue[0]);
            b.lVolume = static_cast<int32_t>(it->m_aValue[4]);
            b.lF7 = static_cast<int32_t>(it->m_aValue[6]);
            b.lF8 = static_cast<int32_t>(it->m_aValue[7]);
            t.vBars.push_back(b);
            if (it != h.vDays.begin()) {
                const uint32_t c = it->m_aValue[0], p = (it - 1)->m_aValue[0];
                ++aaiBreadth[s.byMarket][c > p ? 0 : c < p ? 1 : 2];
            }
            vCountTeleLines(h.vDays, static_cast<size_t>(it - h.vDays.begin()), it->m_aValue[0],
                            t.aaalLines[s.byMarket]);
        }
        T_TeleMinuteBlock blk{s.byMarket, s.wCode, {}};
        for (const KIV::MinRecord32& m : h.vMinute5)
            if (m.m_Key / 1440 == iDay) blk.v.push_back(m);
        if (!blk.v.empty()) t.vBlocks.push_back(std::move(blk));
        for (const KIV::MinRecord32& m : h.vMinute1)
            if (m.m_Key / 1440 == iDay)
                vAddPowerMinute(t.amMinutes[s.byMarket], m.m_Key % 1440, static_cast<int32_t>(m.m_aValue[4]),
                                static_cast<int32_t>(m.m_aValue[5]), m.m_aValue[0] >= m.m_aValue[1]);
    }
    // The index classes under the record ids the server plays them with.
    const C_IndexMarket oPlayed(u, dwSeed);
    for (size_t k = 0; k < oPlayed.vIndexes().size(); ++k) {
        const C_IndexMarket::T_Index& x = oPlayed.vIndexes()[k];
        const T_IndexCommodity& c = u.vIndexes()[static_cast<size_t>(x.iUniverse)];
        for (const KIV::DayRecord46& d : maker.vIndexDays(x.iUniverse)) {
            if (d.m_Key != iDay) continue;
            T_TeleIndexBar b;
            b.sId = x.sID;
            b.wUno = static_cast<uint16_t>(k + 1);
            b.tDay = d;
            // The two markets by their played ids: a sector without an
            // industry (the small universe's) is not its market.
            const bool bMarket = x.sID == "M_010300" || x.sID == "M_020300";
            b.sCode = bMarket ? (c.byMarket == kMarketListed ? "1000" : "4000") : x.sCode;
            if (bMarket) {
                for (int j = 0; j < 3; ++j) b.asBreadth[j] = static_cast<int16_t>(aaiBreadth[c.byMarket][j]);
                t.atIndex[c.byMarket] = d;
            }
            t.vIndexes.push_back(b);
        }
        // Its five-minute bars under the uno of its row.
        t.vBlocks.push_back({N_TeleFormat::kKindIndexBlock, static_cast<uint16_t>(k + 1),
                             maker.tIndexMinutes(x.iUniverse).vMinute5});
    }
    return t;
}

// The day's long/short line file: one "HLYData" row per line length with
// the listed and OTC stocks above (RISE) and below (FALL) their line.
std::string sHlyFile(int iDay, const int32_t (&aaalLines)[2][7][2]) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("HLYData");
    C_DataSetTableRef ref(t);
    for (const char* psz : {"END_DAY", "DAY_COUNT", "RISE_STK", "FALL_STK", "RISE_OTC", "FALL_OTC"})
        ref.bAddInt32Column(psz);
    C_DataSetRow row = t->tBegin();
    for (int k = 0; k < 7; ++k) {
        row.vAppendRow();
        row.tGetCell("END_DAY").vSetInt32(iDay);
        row.tGetCell("DAY_COUNT").vSetInt32(kTeleLines[k]);
        row.tGetCell("RISE_STK").vSetInt32(aaalLines[0][k][0]);
        row.tGetCell("FALL_STK").vSetInt32(aaalLines[0][k][1]);
        row.tGetCell("RISE_OTC").vSetInt32(aaalLines[1][k][0]);
        row.tGetCell("FALL_OTC").vSetInt32(aaalLines[1][k][1]);
    }
    std::string sBytes;
    bSaveDataSetZlib(sBytes, ds);
    return sBytes;
}

std::string sPowerTables(int iDay, const T_PowerMinutes (&amMinutes)[2], const KIV::DayRecord46 (&atIndex)[2]) {
    std::set<int> setMinutes;
    for (const T_PowerMinutes& m : amMinutes)
        for (const auto& [iMinute, s] : m) setMinutes.insert(iMinute);
    if (setMinutes.empty()) return {};
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("IBS;" + C_TeleDownload::sDayText(iDay) + ";1");
    C_DataSetTableRef ref(t);
    ref.bAddInt32Column("TIME");
    for (const char* psz : kTelePowerColumns) ref.bAddInt32Column(psz);
    ref.bAddStringColumn("ID", "");
    C_DataSetRow row = t->tBegin();
    const char* const aszSeries[2] = {"M_010300", "M_020300"};
    for (int iMarket = 0; iMarket < 2; ++iMarket) {
        const KIV::DayRecord46& tIndex = atIndex[iMarket];
        T_PowerSnapshot tSum;
        // Both series over the same minutes: a minute one market did not
        // trade in carries its sums on.
        for (const int iMinute : setMinutes) {
            const auto it = amMinutes[iMarket].find(iMinute);
            const T_PowerSnapshot s = it == amMinutes[iMarket].end() ? T_PowerSnapshot{} : it->second;
            tSum.lVolume += s.lVolume;
            tSum.lMoney += s.lMoney;
            tSum.lCount += s.lCount;
            tSum.lBuyVolume += s.lBuyVolume;
            tSum.lBuyCount += s.lBuyCount;
            tSum.lSellVolume += s.lSellVolume;
            tSum.lSellCount += s.lSellCount;
            row.vAppendRow();
            // The seconds count of the minute's end, as the power rows carry it.
            row.tGetCell("TIME").vSetInt32(iDay * 86400 + 57600 + iMinute * 60);
            const int32_t alValues[26] = {static_cast<int32_t>(tIndex.m_aValue[1]), static_cast<int32_t>(tIndex.m_aValue[0]),
                                          static_cast<int32_t>(tIndex.m_aValue[2]), static_cast<int32_t>(tIndex.m_aValue[3]),
                                          tSum.lVolume, tSum.lMoney, tSum.lCount, 0, 0, 0, tSum.lBuyVolume, tSum.lBuyCount,
                                          tSum.lSellVolume, tSum.lSellCount};
            for (int k = 0; k < 26; ++k) row.tGetCell(kTelePowerColumns[k]).vSetInt32(alValues[k]);
            row.tGetCell("ID").vSetString(aszSeries[iMarket]);
        }
    }
    std::string sBytes;
    bSaveDataSetZlib(sBytes, ds);
    return sBytes;
}

// The trade date's day rows from the market model at its close.
std::vector<T_TeleDayBar> vTodayBars(const C_MarketData& rMarket) {
    std::vector<T_TeleDayBar> v;
    for (const C_MarketData::T_Stock& s : rMarket.vStocks()) {
        T_TeleDayBar b;
        b.sCode = s.sCode;
        b.sName = s.sName;
        b.wCode = s.wCode;
        b.wType = s.bOtc ? kMarketOtc : kMarketListed;
        b.lReference = s.iReference;
        b.lOpen = s.iOpen;
        b.lHigh = s.iHigh;
        b.lLow = s.iLow;
        b.lClose = s.iLast;
        b.lVolume = s.iTotal;
        v.push_back(b);
    }
    return v;
}

// The trade date's day bars at its close, by the stock's index in the
// universe (those that traded).
T_TodayBars mTodayBars(const C_MarketData& rMarket, int iDay) {
    T_TodayBars m;
    for (const C_MarketData::T_Stock& s : rMarket.vStocks()) {
        if (s.iLast <= 0 || s.iTotal <= 0) continue;
        KIV::DayRecord46 d{};
        d.m_Key = static_cast<int16_t>(iDay);
        const int32_t aiValues[5] = {s.iLast, s.iOpen, s.iHigh, s.iLow, s.iTotal};
        for (int k = 0; k < 5; ++k) d.m_aValue[k] = static_cast<uint32_t>(aiValues[k]);
        d.m_aValue[5] = 1;
        m[s.iUniverse] = d;
    }
    return m;
}

// The trade date's rows of the index classes played, under their record
// ids and unos as a history day's: each one's open, high, low and last and
// its lots as played; the two markets with their codes and their stocks'
// rising, falling and unchanged counts against the references.
std::vector<T_TeleIndexBar> vTodayIndexBars(const C_MarketData& rMarket, int iDay) {
    const C_Universe& u = rMarket.rUniverse();
    int aaiBreadth[2][3] = {};
    for (const C_MarketData::T_Stock& s : rMarket.vStocks())
        if (s.iLast > 0) ++aaiBreadth[s.bOtc ? 1 : 0][s.iLast > s.iReference ? 0 : s.iLast < s.iReference ? 1 : 2];
    std::vector<T_TeleIndexBar> v;
    const std::vector<C_IndexMarket::T_Index>& vIndexes = rMarket.rIndexes().vIndexes();
    for (size_t k = 0; k < vIndexes.size(); ++k) {
        const C_IndexMarket::T_Index& x = vIndexes[k];
        // What the stream last said of it (a step after its last record waits for the next).
        if (x.iOpen <= 0 || x.iSentLast <= 0) continue;
        const T_IndexCommodity& c = u.vIndexes()[static_cast<size_t>(x.iUniverse)];
        T_TeleIndexBar b;
        b.sId = x.sID;
        b.wUno = static_cast<uint16_t>(k + 1);
        b.tDay.m_Key = static_cast<int16_t>(iDay);
        const int32_t iLast = x.iSentLast;
        const int32_t aiValues[6] = {iLast, x.iOpen, std::max(x.iHigh, iLast), x.iLow > 0 ? std::min(x.iLow, iLast) : iLast,
                                     x.iSentVolume, 1};
        for (int f = 0; f < 6; ++f) b.tDay.m_aValue[f] = static_cast<uint32_t>(aiValues[f]);
        const bool bMarket = x.sID == "M_010300" || x.sID == "M_020300";
        b.sCode = bMarket ? (c.byMarket == kMarketListed ? "1000" : "4000") : x.sCode;
        if (bMarket)
            for (int j = 0; j < 3; ++j) b.asBreadth[j] = static_cast<int16_t>(aaiBreadth[c.byMarket == kMarketListed ? 0 : 1][j]);
        v.push_back(b);
    }
    return v;
}

// The trade date's five-minute bars from the trades played (of the stocks,
// or of the warrants as the warrant blocks).
std::vector<T_TeleMinuteBlock> vTodayMinutes(const std::vector<C_MarketData::T_Stock>& vStocks, const C_TickHistory& rTicks,
                                             int iDay, bool bWarrants = false) {
    std::vector<T_TeleMinuteBlock> v;
    for (const C_MarketData::T_Stock& s : vStocks) {
        T_TeleMinuteBlock b;
        b.byKind = bWarrants ? N_TeleFormat::kKindWarrantBlock : s.bOtc ? kMarketOtc : kMarketListed;
        b.wCode = s.wCode;
        for (const T_TradeTick& t : bWarrants ? rTicks.vWarrantTrades(s.wCode) : rTicks.vTrades(s.bOtc, s.wCode)) {
            if (t.iLast <= 0) continue;
            const int k = std::clamp((static_cast<int>(t.wTime) - 32400) / 300, 0, 53);
            const int32_t lKey = iDay * 1440 + 540 + 5 * (k + 1);
            if (b.v.empty() || b.v.back().m_Key != lKey) {
                KIV::MinRecord32 m{};
                m.m_Key = lKey;
                for (int f = 0; f < 4; ++f) m.m_aValue[f] = static_cast<uint32_t>(t.iLast);
                b.v.push_back(m);
            }
            KIV::MinRecord32& m = b.v.back();
            m.m_aValue[0] = static_cast<uint32_t>(t.iLast);
            m.m_aValue[2] = std::max<uint32_t>(m.m_aValue[2], static_cast<uint32_t>(t.iLast));
            m.m_aValue[3] = std::min<uint32_t>(m.m_aValue[3], static_cast<uint32_t>(t.iLast));
            m.m_aValue[4] += static_cast<uint32_t>(std::max(0, t.iVolume));
        }
        if (!b.v.empty()) v.push_back(std::move(b));
    }
    return v;
}

}  // namespace

C_TeleDownload::E_Day C_TeleDownload::eDayFiles(int iCode, int iDay, const T_TeleToday& tToday,
                                                std::vector<T_TeleFile>& vOut) {
    vOut.clear();
    if (bIsFuturesTeleCode(iCode) || bIsOptionTeleCode(iCode)) return eFuturesDayFiles(iCode, iDay, tToday, vOut);
    if (iCode == kTeleCodeGhr || iCode == kTeleCodeBigVol) {
        // The trade date past its close: its block trades of today's
        // volumes, its holdings one more week of the walk.
        if (iDay == m_iTradeDay) {
            if (!tToday.pMarket) return NO_TRADING;
            const T_TodayBars mToday = mTodayBars(*tToday.pMarket, iDay);
            // No stock traded (the server started past the close): no files.
            if (mToday.empty()) return SERVED;
            return eChipDayFiles(m_rUniverse, rMaker(), m_dwSeed, iCode, iDay, vOut, &mToday);
        }
        const std::vector<int>& v = vTradingDays();
        if (iDay >= m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return NO_TRADING;
        return eChipDayFiles(m_rUniverse, rMaker(), m_dwSeed, iCode, iDay, vOut);
    }
    if (iCode == kTeleCodeStockOi || iCode == kTeleCodeStockTwf) return eMarginDayFiles(iCode, iDay, tToday, vOut);
    if (iCode == kTeleCodeStockTop) {
        // The trade date past its close: the branch walk takes today's bars.
        if (iDay == m_iTradeDay) {
            if (!tToday.pMarket) return NO_TRADING;
            const T_TodayBars mToday = mTodayBars(*tToday.pMarket, iDay);
            if (mToday.empty()) return SERVED;
            return eBrokerDayFiles(m_rUniverse, rMaker(), m_dwSeed, iDay, vOut, &mToday);
        }
        const std::vector<int>& v = vTradingDays();
        if (iDay >= m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return NO_TRADING;
        return eBrokerDayFiles(m_rUniverse, rMaker(), m_dwSeed, iDay, vOut);
    }
    if (iCode == kTeleCodeOcs) return eEmergingDayFiles(m_rUniverse, rMaker(), m_iTradeDay, iDay, tToday, vOut);
    if (iCode == kTeleCodePriceVolume) {
        // The history's days from their bars, the trade date past its close
        // from the trades played.
        const std::vector<int>& v = vTradingDays();
        const bool bToday = iDay == m_iTradeDay && tToday.pMarket && tToday.pTicks;
        if (!bToday && (iDay >= m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay))) return NO_TRADING;
        for (const auto& [sName, sBytes] : bToday ? vPQTeleToday(iDay, *tToday.pMarket, *tToday.pTicks)
                                                  : vPQTeleDay(iDay, m_rUniverse, rMaker()))
            vOut.emplace_back(sName.substr(0, sName.size() - 4) + ".PQ4", vZipOneEntry(sName, sBytes));
        // A trade date on which the server played no trade ends well empty.
        return vOut.empty() && !bToday ? NO_TRADING : SERVED;
    }
    if (iCode == kTeleCodeNationalIndex) {
        const std::vector<int>& v = vTradingDays();
        const bool bHistory = iDay < m_iTradeDay && std::binary_search(v.begin(), v.end(), iDay);
        if (!bHistory && !(iDay == m_iTradeDay && tToday.pMarket)) return NO_TRADING;
        for (auto& [sName, sBytes] : bHistory ? vNationIndexTeleDay(iDay, m_rUniverse, rMaker(), m_dwSeed)
                                              : vNationIndexTeleToday(iDay, *tToday.pMarket, v))
            vOut.emplace_back(sName, std::vector<uint8_t>(sBytes.begin(), sBytes.end()));
        return vOut.empty() ? NO_TRADING : SERVED;
    }
    if (iCode == kTeleCodeStockNews) {
        // The history's days and the trade date past its close: the same
        // items mkhistory wrote into the stocks' news stores.
        const std::vector<int>& v = vTradingDays();
        const bool bHistory = iDay < m_iTradeDay && std::binary_search(v.begin(), v.end(), iDay);
        if (!bHistory && !(iDay == m_iTradeDay && tToday.pMarket)) return NO_TRADING;
        const C_StockNewsHistory news(m_rUniverse, m_dwSeed, v);
        vOut.emplace_back(sDayText(iDay) + ".BNS", vZipOneEntry(sDayText(iDay) + ".XML", news.sDayXml(iDay)));
        return SERVED;
    }
    if (iCode == kTeleCodeRawMaterials) {
        // The history's days and the trade date past its close, one walk
        // over both (mkhistory's CUR_IMD.DAT holds its last day before).
        std::vector<int> v = vTradingDays();
        const bool bHistory = iDay < m_iTradeDay && std::binary_search(v.begin(), v.end(), iDay);
        if (!bHistory && !(iDay == m_iTradeDay && tToday.pMarket)) return NO_TRADING;
        v.push_back(m_iTradeDay);
        const std::string s = C_RawMaterials(m_dwSeed, v).sImdDay(iDay);
        if (s.empty()) return NO_TRADING;
        vOut.emplace_back(sDayText(iDay) + ".IMD", vTeleBytes(s));
        return SERVED;
    }
    if (iCode == kTeleCodeFundamentals) {
        // The trade date past its close restates each company's newest
        // figures; the history's days end well without files (the database
        // pushed at the login holds them).
        const std::vector<int>& v = vTradingDays();
        if (iDay == m_iTradeDay && tToday.pMarket) {
            vOut = tToday.pMarket->vFundamentalsDayFiles(iDay);
            return SERVED;
        }
        return iDay < m_iTradeDay && std::binary_search(v.begin(), v.end(), iDay) ? SERVED : NO_TRADING;
    }
    if (iCode == kTeleCodeStockJp) {
        // The history's days, from the same walk as mkhistory's JP files; the
        // trade date past its close continues that walk by one day.
        std::vector<int> v = vTradingDays();
        const bool bToday = iDay == m_iTradeDay && tToday.pMarket;
        if (bToday) v.push_back(iDay);
        else if (iDay >= m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return NO_TRADING;
        const C_InstitutionalHistory h(m_rUniverse, m_dwSeed, v, bToday ? 251 : 250);
        for (bool bOtc : {false, true}) {
            std::vector<uint8_t> vFile = h.vQsdFile(iDay, bOtc);
            if (vFile.empty()) return vOut.clear(), NO_TRADING;
            vOut.emplace_back(sDayText(iDay) + (bOtc ? ".QS1" : ".QSD"), std::move(vFile));
        }
        // The futures institutional investors and the large traders of the day.
        vOut.emplace_back(sDayText(iDay) + ".FOQ", vTeleBytes(h.sFoqFile(iDay)));
        vOut.emplace_back(sDayText(iDay) + ".TLD", vZipOneEntry(sDayText(iDay) + ".TL_", h.sTlFile(iDay)));
        return SERVED;
    }
    if (iCode != kTeleCodeStockDm && iCode != kTeleCodeWarrantDm) return NOT_SERVED;
    const std::string sDay = sDayText(iDay);
    if (iDay == m_iTradeDay) {
        if (!tToday.pMarket || !tToday.pTicks) return NO_TRADING;
        if (iCode == kTeleCodeWarrantDm) {
            vOut = vWarrantTodayFiles(*tToday.pMarket, iDay,
                                      vTodayMinutes(tToday.pMarket->vWarrants(), *tToday.pTicks, iDay, true));
            return SERVED;
        }
        vOut.emplace_back(sDay + ".DD5", vZipOneEntry(sDay + ".d_5", sDayStatusFile(vTodayBars(*tToday.pMarket),
                                                                                    vTodayIndexBars(*tToday.pMarket, iDay))));
        std::vector<T_TeleMinuteBlock> vBlocks = vTodayMinutes(tToday.pMarket->vStocks(), *tToday.pTicks, iDay);
        // The index classes' five-minute bars of the records played, under the uno of their row.
        const std::vector<C_IndexMarket::T_Index>& vPlayed = tToday.pMarket->rIndexes().vIndexes();
        for (size_t k = 0; k < vPlayed.size(); ++k) {
            T_TeleMinuteBlock b{N_TeleFormat::kKindIndexBlock, static_cast<uint16_t>(k + 1), {}};
            int32_t iBefore = 0;
            for (const C_IndexMarket::T_Index::T_FiveMinutes& f : vPlayed[k].vFiveMinutes) {
                KIV::MinRecord32 m{};
                m.m_Key = iDay * 1440 + f.iMinute;
                const int32_t aiValues[5] = {f.iClose, f.iOpen, f.iHigh, f.iLow, std::max(0, f.iVolumeSoFar - iBefore)};
                for (int j = 0; j < 5; ++j) m.m_aValue[j] = static_cast<uint32_t>(aiValues[j]);
                iBefore = f.iVolumeSoFar;
                b.v.push_back(m);
            }
            if (!b.v.empty()) vBlocks.push_back(std::move(b));
        }
        vOut.emplace_back(sDay + ".5M4", vZipOneEntry(sDay + ".5_4", sMinuteFileOf(iDay, vBlocks)));
        T_PowerMinutes amMinutes[2];
        for (const C_MarketData::T_Stock& s : tToday.pMarket->vStocks())
            for (const T_TradeTick& t : tToday.pTicks->vTrades(s.bOtc, s.wCode))
                if (t.iLast > 0 && t.iVolume > 0)
                    vAddPowerMinute(amMinutes[s.bOtc ? 1 : 0], std::clamp(t.wTime / 60 + 1, 541, 810), t.iVolume,
                                    static_cast<int32_t>(int64_t(t.iVolume) * t.iLast / 100), t.iLast >= t.iAsk);
        // The prices are the two market indexes' day as played.
        KIV::DayRecord46 atIndex[2]{};
        for (const C_IndexMarket::T_Index& x : tToday.pMarket->rIndexes().vIndexes()) {
            const int iMarket = x.sID == "M_010300" ? 0 : x.sID == "M_020300" ? 1 : -1;
            if (iMarket < 0 || x.iOpen <= 0) continue;
            const int32_t aiValues[4] = {x.iLast, x.iOpen, x.iHigh, x.iLow};
            for (int k = 0; k < 4; ++k) atIndex[iMarket].m_aValue[k] = static_cast<uint32_t>(aiValues[k]);
        }
        if (const std::string s = sPowerTables(iDay, amMinutes, atIndex); !s.empty())
            vOut.emplace_back(sDay + ".IBS", vTeleBytes(s));
        // The long/short lines of the closes: the history's and today's last prices.
        int32_t aaalLines[2][7][2] = {};
        for (const C_MarketData::T_Stock& s : tToday.pMarket->vStocks()) {
            const std::vector<KIV::DayRecord46> vDays = rMaker().tStock(s.iUniverse).vDays;
            vCountTeleLines(vDays, vDays.size(), static_cast<uint32_t>(s.iLast), aaalLines[s.bOtc ? 1 : 0]);
        }
        vOut.emplace_back(sDay + ".HLY", vTeleBytes(sHlyFile(iDay, aaalLines)));
        return SERVED;
    }
    const std::vector<int>& v = vTradingDays();
    if (iDay > m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return NO_TRADING;
    if (iCode == kTeleCodeWarrantDm) {
        auto it = m_mapWarrantDays.find(iDay);
        if (it == m_mapWarrantDays.end())
            it = m_mapWarrantDays.emplace(iDay, vWarrantHistoryFiles(m_rUniverse, rMaker(), iDay)).first;
        vOut = it->second;
        return SERVED;
    }
    // Made once a day: a retried request is answered at once.
    auto it = m_mapDays.find(iDay);
    if (it == m_mapDays.end()) {
        const T_HistoryDay t = tHistoryDay(m_rUniverse, rMaker(), m_dwSeed, iDay);
        std::vector<T_TeleFile> v;
        v.emplace_back(sDay + ".DD5", vZipOneEntry(sDay + ".d_5", sDayStatusFile(t.vBars, t.vIndexes)));
        v.emplace_back(sDay + ".5M4", vZipOneEntry(sDay + ".5_4", sMinuteFileOf(iDay, t.vBlocks)));
        if (const std::string sPower = sPowerTables(iDay, t.amMinutes, t.atIndex); !sPower.empty())
            v.emplace_back(sDay + ".IBS", vTeleBytes(sPower));
        v.emplace_back(sDay + ".HLY", vTeleBytes(sHlyFile(iDay, t.aaalLines)));
        it = m_mapDays.emplace(iDay, std::move(v)).first;
    }
    vOut = it->second;
    return SERVED;
}

C_TeleDownload::E_Day C_TeleDownload::eFuturesDayFiles(int iCode, int iDay, const T_TeleToday& tToday,
                                                       std::vector<T_TeleFile>& vOut) {
    auto vPack = [&vOut](const T_FuturesTeleFiles& v) {
        for (const auto& [sName, sBytes] : v) {
            // "20240105.df4" in "20240105.fd4": the packed extension swaps the letters.
            std::string sPacked = sName;
            std::swap(sPacked[sPacked.size() - 3], sPacked[sPacked.size() - 2]);
            vOut.emplace_back(sPacked, vZipOneEntry(sName, sBytes));
        }
    };
    // A family the universe has no contract of: its trading days end well
    // without files, as a market without such contracts answers.
    const std::vector<int>& vDays = vTradingDays();
    const bool bTradingDay = (iDay == m_iTradeDay && tToday.pMarket) ||
                             (iDay < m_iTradeDay && std::binary_search(vDays.begin(), vDays.end(), iDay));
    if (!bIsOptionTeleCode(iCode) && !bFuturesTeleCodeHasContracts(iCode, m_rUniverse))
        return bTradingDay ? SERVED : NO_TRADING;
    if (iDay == m_iTradeDay) {
        if (bIsOptionTeleCode(iCode)) {
            if (!tToday.pMarket) return NO_TRADING;
            vPack(vOptionTeleToday(iDay, m_rUniverse, tToday.pMarket->rOptions()));
            return vOut.empty() ? NO_TRADING : SERVED;
        }
        if (!tToday.pMarket || !tToday.pFuturesTicks) return NO_TRADING;
        vPack(vFuturesTodayFiles(iCode, iDay, m_rUniverse, *tToday.pMarket, *tToday.pFuturesTicks));
        return vOut.empty() ? NO_TRADING : SERVED;
    }
    const std::vector<int>& v = vTradingDays();
    if (iDay > m_iTradeDay || !std::binary_search(v.begin(), v.end(), iDay)) return NO_TRADING;
    auto it = m_mapFutureDays.find({iCode, iDay});
    if (it == m_mapFutureDays.end()) {
        if (bIsOptionTeleCode(iCode)) {
            vPack(vOptionTeleDay(iDay, m_iTradeDay, m_rUniverse, rMaker()));
        } else {
            const auto m = mapFuturesTeleDays(iCode, {iDay}, m_rUniverse, rMaker());
            vPack(m.count(iDay) ? m.at(iDay) : T_FuturesTeleFiles{});
        }
        it = m_mapFutureDays.emplace(std::make_pair(iCode, iDay), vOut).first;
    }
    vOut = it->second;
    return vOut.empty() ? NO_TRADING : SERVED;
}

// The margin and lending files (or the foreign-investor files) of a day, with the stocks' volumes of the
// trade date's close or of the history's day bars.
C_TeleDownload::E_Day C_TeleDownload::eMarginDayFiles(int iCode, int iDay, const T_TeleToday& tToday,
                                                      std::vector<T_TeleFile>& vOut) {
    const std::vector<int>& vDays = vTradingDays();
    if (iCode == kTeleCodeStockTwf) {
        if (iDay > m_iTradeDay || (iDay == m_iTradeDay && !tToday.pMarket) ||
            (iDay < m_iTradeDay && !std::binary_search(vDays.begin(), vDays.end(), iDay)))
            return NO_TRADING;
        vOut = vForeignDayFiles(m_rUniverse, m_dwSeed, vDays, iDay);
        return vOut.empty() ? NO_TRADING : SERVED;
    }
    std::function<int32_t(int)> fnVolume;
    std::map<std::string, int32_t> mToday;
    if (iDay == m_iTradeDay) {
        if (!tToday.pMarket) return NO_TRADING;
        for (const C_MarketData::T_Stock& s : tToday.pMarket->vStocks()) mToday[s.sCode] = s.iTotal;
        fnVolume = [&](int i) {
            const auto it = mToday.find(m_rUniverse.vStocks()[static_cast<size_t>(i)].sCode);
            return it == mToday.end() ? 0 : it->second;
        };
    } else {
        if (iDay > m_iTradeDay || !std::binary_search(vDays.begin(), vDays.end(), iDay)) return NO_TRADING;
        fnVolume = [&](int i) {
            for (const KIV::DayRecord46& d : rMaker().tStock(i).vDays)
                if (d.m_Key == iDay) return static_cast<int32_t>(d.m_aValue[4]);
            return int32_t(0);
        };
    }
    vOut = vMarginDayFiles(m_rUniverse, m_dwSeed, vDays, iDay, fnVolume);
    return vOut.empty() ? NO_TRADING : SERVED;
}

}  // namespace N_QuoteServer
