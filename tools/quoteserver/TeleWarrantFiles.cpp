/*
 * Builds the two zipped warrant files of one day, the day status rows and the five-minute blocks,
 * from either of two sources. A history day is regenerated from the maker's bars, while the trade
 * date is read from the market model's current warrant values. Both paths reduce to bars and
 * blocks and meet in one packing helper, so their names and layout stay the same.
 */
#include "quoteserver/TeleWarrantFiles.h"

#include "download/TeleFileFormat.h"
#include "quoteserver/MarketData.h"

#include <algorithm>
#include <map>

namespace N_QuoteServer {

T_TeleWarrantDay tWarrantHistoryDay(const C_Universe& u, const C_HistoryMaker& maker, int iDay) {
    T_TeleWarrantDay t;
    std::map<int, T_StockHistory> mapUnderlyings;
    for (size_t j = 0; j < u.vWarrants().size(); ++j) {
        const T_Warrant& w = u.vWarrants()[j];
        auto it = mapUnderlyings.find(w.iUnderlying);
        // Warrants sharing an underlying reuse its history, which is made once per call and
        // dropped on return.
        if (it == mapUnderlyings.end()) it = mapUnderlyings.emplace(w.iUnderlying, maker.tStock(w.iUnderlying)).first;
        const T_StockHistory h = maker.tWarrant(static_cast<int>(j), it->second);
        // The reference below comes from the record before this one, not from iDay - 1, so across
        // a gap in trading it is the last traded day's close.
        const auto itDay = std::find_if(h.vDays.begin(), h.vDays.end(),
                                        [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        // A warrant without a bar that day gets neither row nor block.
        if (itDay == h.vDays.end()) continue;
        T_TeleDayBar b;
        b.sCode = w.sCode;
        b.sName = w.sName;
        b.wCode = w.wCode;
        b.wType = N_TeleFormat::kTypeWarrant;
        // The day before's close; the first day of its history its own.
        b.lReference = static_cast<int32_t>((itDay == h.vDays.begin() ? itDay : itDay - 1)->m_aValue[0]);
        // The record holds the close at index 0, ahead of open, high and low.
        b.lOpen = static_cast<int32_t>(itDay->m_aValue[1]);
        b.lHigh = static_cast<int32_t>(itDay->m_aValue[2]);
        b.lLow = static_cast<int32_t>(itDay->m_aValue[3]);
        b.lClose = static_cast<int32_t>(itDay->m_aValue[0]);
        b.lVolume = static_cast<int32_t>(itDay->m_aValue[4]);
        b.lF7 = static_cast<int32_t>(itDay->m_aValue[6]);
        b.lF8 = static_cast<int32_t>(itDay->m_aValue[7]);
        t.vBars.push_back(b);
        T_TeleMinuteBlock blk{N_TeleFormat::kKindWarrantBlock, w.wCode, {}};
        // Minute keys count minutes from day 0: day 20000 at 09:05 is 20000 * 1440 + 545 =
        // 28800545, and dividing by 1440 gives 20000 again.
        for (const KIV::MinRecord32& m : h.vMinute5)
            if (m.m_Key / 1440 == iDay) blk.v.push_back(m);
        // A day with bars but no minute records keeps its row, so match blocks to rows by code,
        // not by position.
        if (!blk.v.empty()) t.vBlocks.push_back(std::move(blk));
    }
    return t;
}

namespace {

std::vector<T_TeleFile> vWarrantFilesOf(int iDay, const std::vector<T_TeleDayBar>& vBars,
                                        const std::vector<T_TeleMinuteBlock>& vBlocks) {
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    std::vector<T_TeleFile> v;
    // The archive and its entry differ in extension: 20240105.DD6 holds 20240105.D_6. Both files
    // are made even when the rows or blocks are empty.
    v.emplace_back(sDay + ".DD6", vZipOneEntry(sDay + ".D_6", sDayStatusFile(vBars)));
    v.emplace_back(sDay + ".5M5", vZipOneEntry(sDay + ".5_5", sMinuteFileOf(iDay, vBlocks)));
    return v;
}

}  // namespace

std::vector<T_TeleFile> vWarrantHistoryFiles(const C_Universe& u, const C_HistoryMaker& maker, int iDay) {
    const T_TeleWarrantDay t = tWarrantHistoryDay(u, maker, iDay);
    return vWarrantFilesOf(iDay, t.vBars, t.vBlocks);
}

std::vector<T_TeleFile> vWarrantTodayFiles(const C_MarketData& rMarket, int iDay,
                                           const std::vector<T_TeleMinuteBlock>& vBlocks) {
    std::vector<T_TeleDayBar> vBars;
    // Unlike a history day, no warrant is skipped here, and iLast serves as the close, so the
    // values must already be final.
    for (const C_MarketData::T_Stock& s : rMarket.vWarrants()) {
        T_TeleDayBar b;
        b.sCode = s.sCode;
        b.sName = s.sName;
        b.wCode = s.wCode;
        b.wType = N_TeleFormat::kTypeWarrant;
        b.lReference = s.iReference;
        b.lOpen = s.iOpen;
        b.lHigh = s.iHigh;
        b.lLow = s.iLow;
        b.lClose = s.iLast;
        b.lVolume = s.iTotal;
        vBars.push_back(b);
    }
    return vWarrantFilesOf(iDay, vBars, vBlocks);
}

}  // namespace N_QuoteServer
