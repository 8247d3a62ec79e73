/*
 * Builds two kinds of day file as byte strings in memory: a table of fixed-length status rows, and
 * minute records grouped in blocks. sDayStatusFile and sMinuteFileOf lay out the bytes of what
 * they are handed; sStockDayStatusFile and sStockMinuteFile gather it from the universe and the
 * history maker, for listed and OTC stocks, and call them. In both formats the head carries a
 * count that must agree with what follows it.
 */
#include "quoteserver/TeleDayFiles.h"

#include "download/TeleFileFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace N_QuoteServer {

namespace {

// Keeps the low 16 bits of v. memcpy works at an unaligned offset too; the bytes land in the
// machine's own order.
void vPutTele16(std::array<uint8_t, N_TeleFormat::kRowBytes>& r, int iOffset, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(r.data() + iOffset, &w, 2);
}
void vPutTele32(std::array<uint8_t, N_TeleFormat::kRowBytes>& r, int iOffset, uint32_t v) {
    std::memcpy(r.data() + iOffset, &v, 4);
}

}  // namespace

std::string sDayStatusFile(const std::vector<T_TeleDayBar>& vBars, const std::vector<T_TeleIndexBar>& vIndexes) {
    using namespace N_TeleFormat;
    std::vector<std::array<uint8_t, kRowBytes>> vRows;
    for (const T_TeleDayBar& b : vBars) {
        // Zeroed first, so a field not set below reads as 0 and a short text is padded with zeros.
        std::array<uint8_t, kRowBytes> r{};
        // The limit of 9 counts bytes, not characters; a longer code or name is cut there.
        std::memcpy(r.data() + kRowId, b.sCode.data(), std::min<size_t>(b.sCode.size(), 9));
        std::memcpy(r.data() + kRowText, b.sName.data(), std::min<size_t>(b.sName.size(), 9));
        vPutTele16(r, kRowUno, b.wCode);
        vPutTele16(r, kRowType, b.wType);
        vPutTele16(r, kRowTraceUno, b.wCode);
        vPutTele16(r, kRowTraceType, b.wType);
        // A day without volume gets 0 here, while the index rows below carry 1 whatever their
        // values.
        vPutTele16(r, kRowTrade, b.lVolume != 0 ? 1 : 0);
        vPutTele32(r, kRowReference, static_cast<uint32_t>(b.lReference));
        vPutTele32(r, kRowStockOpen, static_cast<uint32_t>(b.lOpen));
        vPutTele32(r, kRowStockHigh, static_cast<uint32_t>(b.lHigh));
        vPutTele32(r, kRowStockLow, static_cast<uint32_t>(b.lLow));
        vPutTele32(r, kRowStockClose, static_cast<uint32_t>(b.lClose));
        vPutTele32(r, kRowStockVolume, static_cast<uint32_t>(b.lVolume));
        vPutTele32(r, kRowF8, static_cast<uint32_t>(b.lF8));
        vPutTele32(r, kRowF7, static_cast<uint32_t>(b.lF7));
        vRows.push_back(r);
    }
    for (const T_TeleIndexBar& x : vIndexes) {
        std::array<uint8_t, kRowBytes> r{};
        std::memcpy(r.data() + kRowId, x.sId.data(), std::min<size_t>(x.sId.size(), 9));
        // The index bar brings no name to this row, so its id serves as the text too.
        std::memcpy(r.data() + kRowText, x.sId.data(), std::min<size_t>(x.sId.size(), 9));
        vPutTele16(r, kRowUno, x.wUno);
        vPutTele16(r, kRowType, kTypeIndex);
        vPutTele16(r, kRowTraceUno, x.wUno);
        vPutTele16(r, kRowTraceType, kTypeIndex);
        vPutTele16(r, kRowTrade, 1);
        std::memcpy(r.data() + kRowIndexCode, x.sCode.data(), std::min<size_t>(x.sCode.size(), 11));
        const KIV::DayRecord46& d = x.tDay;
        // Value 0 goes in twice, as the mark and as F1. From there Fn takes value n - 1, so F7 is
        // value 6 and F11 value 10; values 5 and 8 are not written.
        vPutTele32(r, kRowIndexMark, d.m_aValue[0]);
        vPutTele32(r, kRowIndexF1, d.m_aValue[0]);
        vPutTele32(r, kRowIndexF2, d.m_aValue[1]);
        vPutTele32(r, kRowIndexF3, d.m_aValue[2]);
        vPutTele32(r, kRowIndexF4, d.m_aValue[3]);
        vPutTele32(r, kRowIndexF5, d.m_aValue[4]);
        vPutTele32(r, kRowF7, d.m_aValue[6]);
        vPutTele32(r, kRowF8, d.m_aValue[7]);
        vPutTele32(r, kRowIndexF10, d.m_aValue[9]);
        vPutTele32(r, kRowIndexF11, d.m_aValue[10]);
        vPutTele16(r, kRowAdlFirst, static_cast<uint16_t>(x.asBreadth[0]));
        vPutTele16(r, kRowAdlSecond, static_cast<uint16_t>(x.asBreadth[1]));
        vPutTele16(r, kRowAdlThird, static_cast<uint16_t>(x.asBreadth[2]));
        vRows.push_back(r);
    }
    const uint32_t uK = kRowKeyPart, uN = static_cast<uint32_t>(vRows.size());
    const int32_t lR = kRowBytes;
    // The head takes the room of one whole row, so row i starts at (i + 1) * kRowBytes: two rows
    // make a file three rows long with a count of 2. Without rows the file is the head alone.
    std::string sOut(static_cast<size_t>(kRowBytes) * (vRows.size() + 1), '\0');
    std::memcpy(&sOut[kDayHeadKeyLength], &uK, 4);
    std::memcpy(&sOut[kDayHeadRecordLength], &lR, 4);
    std::memcpy(&sOut[kDayHeadRowCount], &uN, 4);
    for (size_t i = 0; i < vRows.size(); ++i)
        std::memcpy(&sOut[(i + 1) * kRowBytes], vRows[i].data(), kRowBytes);
    return sOut;
}

std::string sStockDayStatusFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay) {
    std::vector<T_TeleDayBar> vBars;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        // Held in a local so that the search and the step back to the record before it work on one
        // vector that outlives them.
        const std::vector<KIV::DayRecord46> v = rMaker.tStock(static_cast<int>(i)).vDays;
        auto it = std::find_if(v.begin(), v.end(), [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        // A stock without a record on the day gets no row at all, not a row of zeros.
        if (it == v.end()) continue;
        const KIV::DayRecord46& d = *it;
        T_TeleDayBar b;
        b.sCode = s.sCode;
        b.sName = s.sName;
        b.wCode = s.wCode;
        b.wType = s.byMarket;
        // The reference is the close of the record before, however many days back: closes of 100
        // and then 103 give the second day 100. This needs vDays in ascending order. The first
        // record has none before it and takes its own close.
        b.lReference = static_cast<int32_t>(it == v.begin() ? d.m_aValue[0] : (it - 1)->m_aValue[0]);
        b.lOpen = static_cast<int32_t>(d.m_aValue[1]);
        b.lHigh = static_cast<int32_t>(d.m_aValue[2]);
        b.lLow = static_cast<int32_t>(d.m_aValue[3]);
        b.lClose = static_cast<int32_t>(d.m_aValue[0]);
        b.lVolume = static_cast<int32_t>(d.m_aValue[4]);
        b.lF7 = static_cast<int32_t>(d.m_aValue[6]);
        b.lF8 = static_cast<int32_t>(d.m_aValue[7]);
        vBars.push_back(b);
    }
    return sDayStatusFile(vBars);
}

std::string sMinuteFileOf(int iDay, const std::vector<T_TeleMinuteBlock>& vBlocks) {
    using namespace N_TeleFormat;
    T_MinFileHeader h{};
    // The head has 16 bits for the day, so iDay must not pass 65535; the filter below compares it
    // in full.
    h.wDay = static_cast<uint16_t>(iDay);
    h.atGroup[0].wType = kGroupSmall;
    std::string sBody;
    for (const T_TeleMinuteBlock& blk : vBlocks) {
        std::vector<T_MinSmallRecord> v;
        for (const KIV::MinRecord32& m : blk.v) {
            // The key counts minutes: 28800545 / 1440 is day 20000, and the remainder 545 is
            // 09:05, written below as 32700 seconds.
            if (m.m_Key / 1440 != iDay) continue;
            T_MinSmallRecord r{};
            for (int k = 0; k < 4; ++k) r.adwPrice[k] = m.m_aValue[k];
            // A float holds whole numbers exactly up to 16777216; a larger volume may be rounded.
            r.fVolume = static_cast<float>(m.m_aValue[4]);
            r.dwSeconds = static_cast<uint32_t>(m.m_Key % 1440) * 60u;
            v.push_back(r);
        }
        // Both counts are 16 bits wide. A block too long for its count is left out whole, and so
        // are blocks after the 65535th, since a wrapped count would no longer match the records
        // that follow.
        if (v.empty() || v.size() > 0xFFFF || h.atGroup[0].wBlocks == 0xFFFF) continue;
        const T_MinBlockHeader b{blk.byKind, blk.wCode, static_cast<uint16_t>(v.size()), 0};
        // The structs go out byte for byte as they lie in memory, so a change to their members or
        // packing changes the file.
        sBody.append(reinterpret_cast<const char*>(&b), sizeof b);
        sBody.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T_MinSmallRecord));
        ++h.atGroup[0].wBlocks;
    }
    // The length includes the head itself. The head is put in front only now, because its length
    // and block count are not known before the loop ends.
    h.dwLength = static_cast<uint32_t>(sizeof h + sBody.size());
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + sBody;
}

std::string sStockMinuteFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay) {
    std::vector<T_TeleMinuteBlock> vBlocks;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        // Hands over the stock's whole five-minute history; sMinuteFileOf picks out the day and
        // drops a stock that has nothing on it.
        vBlocks.push_back({s.byMarket, s.wCode, rMaker.tStock(static_cast<int>(i)).vMinute5});
    }
    return sMinuteFileOf(iDay, vBlocks);
}

}  // namespace N_QuoteServer
