#include "quoteserver/TeleDayFiles.h"

#include "download/TeleFileFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace N_QuoteServer {

namespace {

void vPutTele16(std::array<uint8_t, N_TeleFormat::kRowBytes>& r, int iOffset, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(r.data() + iOffset, &w, 2);
}
void vPutTele32(std::array<uint8_t, N_TeleFormat::kRowBytes>& r, int iOffset, uint32_t v) {
    std::memcpy(r.data() + iOffset, &v, 4);
}

}  // namespace

std::string sStockDayStatusFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay) {
    using namespace N_TeleFormat;
    std::vector<std::array<uint8_t, kRowBytes>> vRows;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        const std::vector<KIV::DayRecord46> v = rMaker.tStock(static_cast<int>(i)).vDays;
        auto it = std::find_if(v.begin(), v.end(), [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        if (it == v.end()) continue;
        const KIV::DayRecord46& d = *it;
        std::array<uint8_t, kRowBytes> r{};
        std::memcpy(r.data() + kRowId, s.sCode.data(), std::min<size_t>(s.sCode.size(), 9));
        std::memcpy(r.data() + kRowText, s.sName.data(), std::min<size_t>(s.sName.size(), 9));
        vPutTele16(r, kRowUno, s.wCode);
        vPutTele16(r, kRowType, s.byMarket);
        vPutTele16(r, kRowTraceUno, s.wCode);
        vPutTele16(r, kRowTraceType, s.byMarket);
        vPutTele16(r, kRowTrade, d.m_aValue[4] != 0 ? 1 : 0);
        vPutTele32(r, kRowReference, it == v.begin() ? d.m_aValue[0] : (it - 1)->m_aValue[0]);
        vPutTele32(r, kRowStockOpen, d.m_aValue[1]);
        vPutTele32(r, kRowStockHigh, d.m_aValue[2]);
        vPutTele32(r, kRowStockLow, d.m_aValue[3]);
        vPutTele32(r, kRowStockClose, d.m_aValue[0]);
        vPutTele32(r, kRowStockVolume, d.m_aValue[4]);
        vPutTele32(r, kRowF8, d.m_aValue[7]);
        vPutTele32(r, kRowF7, d.m_aValue[6]);
        vRows.push_back(r);
    }
    const uint32_t uK = kRowKeyPart, uN = static_cast<uint32_t>(vRows.size());
    const int32_t lR = kRowBytes;
    std::string sOut(static_cast<size_t>(kRowBytes) * (vRows.size() + 1), '\0');
    std::memcpy(&sOut[kDayHeadKeyLength], &uK, 4);
    std::memcpy(&sOut[kDayHeadRecordLength], &lR, 4);
    std::memcpy(&sOut[kDayHeadRowCount], &uN, 4);
    for (size_t i = 0; i < vRows.size(); ++i)
        std::memcpy(&sOut[(i + 1) * kRowBytes], vRows[i].data(), kRowBytes);
    return sOut;
}

std::string sStockMinuteFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay) {
    using namespace N_TeleFormat;
    T_MinFileHeader h{};
    h.wDay = static_cast<uint16_t>(iDay);
    h.atGroup[0].wType = kGroupSmall;
    std::string sBody;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        std::vector<T_MinSmallRecord> v;
        for (const KIV::MinRecord32& m : rMaker.tStock(static_cast<int>(i)).vMinute5) {
            if (m.m_Key / 1440 != iDay) continue;
            T_MinSmallRecord r{};
            for (int k = 0; k < 4; ++k) r.adwPrice[k] = m.m_aValue[k];
            r.fVolume = static_cast<float>(m.m_aValue[4]);
            r.dwSeconds = static_cast<uint32_t>(m.m_Key % 1440) * 60u;
            v.push_back(r);
        }
        if (v.empty() || v.size() > 0xFFFF || h.atGroup[0].wBlocks == 0xFFFF) continue;
        const T_MinBlockHeader b{static_cast<uint8_t>(s.byMarket), s.wCode, static_cast<uint16_t>(v.size()), 0};
        sBody.append(reinterpret_cast<const char*>(&b), sizeof b);
        sBody.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T_MinSmallRecord));
        ++h.atGroup[0].wBlocks;
    }
    h.dwLength = static_cast<uint32_t>(sizeof h + sBody.size());
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + sBody;
}

}  // namespace N_QuoteServer
