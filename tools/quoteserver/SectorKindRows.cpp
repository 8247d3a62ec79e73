#include "quoteserver/SectorKindRows.h"

#include <algorithm>

namespace N_QuoteServer {

namespace {

constexpr uint8_t kClass = 95;     // '_'
constexpr uint8_t kFormat = 0x0A;  // valid, two decimals
constexpr int32_t kOpening = 32400;  // 09:00
constexpr int32_t kLastMinuteEnd = 48600;  // 13:30, the last minute's end

void vSectorKindRowsPut16(T_Packet& v, uint32_t u) {
    v.push_back(static_cast<uint8_t>(u));
    v.push_back(static_cast<uint8_t>(u >> 8));
}
void vSectorKindRowsPut32(T_Packet& v, int32_t i) {
    const uint32_t u = static_cast<uint32_t>(i);
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

}  // namespace

const char* const C_SectorKindRows::kOrderAttributes[kOrderRows] = {
    "TV", "TC", "BV", "SV", "BC", "SC", "BVU", "SVU", "BCU", "SCU", "BVD", "SVD", "BCD", "SCD"};

C_SectorKindRows::C_SectorKindRows() {
    static const struct {
        const char* pszCode;
        const char* pszName;
    } kRows[ROWS] = {{"M_010300", "加權指數"},
                     {"M_020300", "櫃買指數"},
                     {"A_010300", "上市成交"},
                     {"A_020300", "上櫃成交"},
                     {"M_0103LI", "領先指標"},
                     {"M_0103NE", "不含電子"},
                     {"M_0103NF", "不含金融"},
                     {"M_0103G", "基金"}};
    for (int i = 0; i < ROWS; ++i) {
        m_atRows[i].wCode = static_cast<uint16_t>(i + 1);
        m_atRows[i].sCode = kRows[i].pszCode;
        m_atRows[i].sName = kRows[i].pszName;
    }
    m_atRows[ROW_LEADING].bEveryStep = true;
    static const char* const kOrderNames[kOrderRows] = {
        "成交張數", "成交筆數", "委買張數", "委賣張數", "委買筆數", "委賣筆數", "漲停委買張",
        "漲停委賣張", "漲停委買筆", "漲停委賣筆", "跌停委買張", "跌停委賣張", "跌停委買筆", "跌停委賣筆"};
    for (int i = 0; i < kOrderRows; ++i) {
        // Clear of the sector rows' code words, which follow the fixed rows.
        m_atOrderRows[i].wCode = static_cast<uint16_t>(0x100 + i);
        m_atOrderRows[i].sCode = sOrderRowCode(i);
        m_atOrderRows[i].sName = kOrderNames[i];
        m_atFundOrderRows[i].wCode = static_cast<uint16_t>(0x120 + i);
        m_atFundOrderRows[i].sCode = sFundOrderRowCode(i);
        m_atFundOrderRows[i].sName = std::string("基金") + kOrderNames[i];
    }
}

void C_SectorKindRows::vOrderStep(const T_Orders& t, int32_t iTime, std::vector<T_Packet>& vOut) {
    for (int i = 0; i < kOrderRows; ++i) vRowStep(m_atOrderRows[i], t.aiValues[i], -1, iTime, t.aiValues[i], vOut);
}

void C_SectorKindRows::vFundStep(const T_Orders& tMarket, int32_t iIndexValue, int32_t iTime,
                                 std::vector<T_Packet>& vOut) {
    T_Row& rFunds = m_atRows[ROW_FUNDS];
    vRowStep(rFunds, std::max(1, iIndexValue / kFundShare), -1, iTime, 0, vOut);
    for (int i = 0; i < kOrderRows; ++i) {
        const int32_t v = (tMarket.aiValues[i] + kFundShare - 1) / kFundShare;
        vRowStep(m_atFundOrderRows[i], v, -1, iTime, v, vOut);
    }
}

void C_SectorKindRows::vSetReference(bool bOtc, int32_t iReference) {
    m_atRows[bOtc ? ROW_OTC : ROW_LISTED].iReference = iReference;
    if (bOtc) return;
    m_atRows[ROW_LEADING].iReference = iReference;
    m_atRows[ROW_FUNDS].iReference = std::max(1, iReference / kFundShare);
    // The two part-markets stand at their own levels, a fixed share of the index.
    m_atRows[ROW_EX_ELECTRONICS].iReference = static_cast<int32_t>(static_cast<int64_t>(iReference) * 45 / 100);
    m_atRows[ROW_EX_FINANCE].iReference = static_cast<int32_t>(static_cast<int64_t>(iReference) * 80 / 100);
}

void C_SectorKindRows::vAddSector(const std::string& sSectorId, const std::string& sName, int32_t iReference,
                                  bool bSeries) {
    if (sSectorId.size() < 3) return;
    for (const T_Row& r : m_vSectorRows)
        if (r.sCode == sSectorId) return;
    auto add = [&](const std::string& sCode) {
        T_Row r;
        r.wCode = static_cast<uint16_t>(ROWS + 1 + m_vSectorRows.size());
        r.sCode = sCode;
        r.sName = sName;
        r.iReference = sCode == sSectorId ? iReference : 0;
        m_vSectorRows.push_back(r);
    };
    add(sSectorId);
    if (bSeries) add(sSeriesCode(sSectorId));
}

void C_SectorKindRows::vSectorStep(const std::string& sSectorId, int32_t iValue, int32_t iAmount, int32_t iVolume,
                                   int32_t iTime, std::vector<T_Packet>& vOut) {
    if (sSectorId.size() < 3) return;
    const std::string sSeries = sSeriesCode(sSectorId);
    for (T_Row& r : m_vSectorRows) {
        if (r.sCode == sSectorId) {
            if (r.iReference == 0) r.iReference = iValue;
            vRowStep(r, iValue, -1, iTime, iVolume, vOut);
        } else if (r.sCode == sSeries) {
            // The turnover (thousandths of 億) and the lots as its 'V' total;
            // a cumulative series is at its high.
            vRowStep(r, iAmount, -1, iTime, iVolume, vOut);
        }
    }
}

void C_SectorKindRows::vRowStep(T_Row& r, int32_t iValue, int32_t iHighSlot, int32_t iTime, int32_t iTickTotal,
                                std::vector<T_Packet>& vOut) {
    // The kinds' ticks are minute rows (the kernel numbers them as they
    // come): each minute's tick is the row as the minute ended, timed at its
    // end (the minute ending at 09:01 is the first; the open itself is no
    // tick). A step past minutes without their tick first plays those with
    // the row as it stood; a step right on a minute's end plays that
    // minute's tick after it. A row's first step (a server started within
    // the session) plays the minutes from the open at its first values, as
    // the exchange's rows have a tick for every minute from 09:01: the
    // screens that count the windows by the ticks (152) read the clock. The
    // leading index has a tick with every step (the five-second rows).
    // A row's first step is its first with a value: a total of nothing yet
    // (the turnover, the lots traded of a server just started) would play
    // every minute before it at 0, which the kernel files no tick of, and
    // a market at 10:00 has traded for an hour.
    const bool bFirst = !r.bEveryStep && r.iTickMinute < 0;
    const bool bNoValueYet = bFirst && iValue == 0;
    if (!r.bEveryStep && !bFirst)
        for (int32_t m = r.iTickMinute + 60; m < iTime && m <= kLastMinuteEnd; m += 60) vPlayMinute(r, m, vOut);
    r.iLast = iValue;
    if (r.iOpen == 0) r.iOpen = r.iHigh = r.iLow = iValue;
    r.iHigh = iHighSlot >= 0 ? iHighSlot : std::max(r.iHigh, iValue);
    r.iLow = std::min(r.iLow, iValue);
    r.iTime = iTime;
    vOut.push_back(oSummary(r));
    // The 'V' total is 24 bits wide.
    r.iVolume = std::min(iTickTotal, 0xFFFFFF);
    if (bNoValueYet) return;
    if (bFirst) {
        r.iTickMinute = kOpening;
        for (int32_t m = kOpening + 60; m < iTime && m <= kLastMinuteEnd; m += 60) vPlayMinute(r, m, vOut);
    }
    if (r.bEveryStep) {
        r.iTickValue = r.iLast;
        r.iTickTotal = r.iVolume;
        vOut.push_back(oVolumeTick(r));
        ++r.wTicks;
    } else if (iTime > kOpening && iTime <= kLastMinuteEnd && iTime == iMinuteEnd(iTime) && iTime > r.iTickMinute) {
        vPlayMinute(r, iTime, vOut);
    }
}

int32_t C_SectorKindRows::iMinuteEnd(int32_t iTime) {
    if (iTime <= kOpening) return kOpening;
    return std::min(kOpening + (iTime - kOpening + 59) / 60 * 60, kLastMinuteEnd);
}

void C_SectorKindRows::vPlayMinute(T_Row& r, int32_t iMinuteEndTime, std::vector<T_Packet>& vOut) {
    r.iTickMinute = iMinuteEndTime;
    r.iTickValue = r.iLast;
    r.iTickTotal = r.iVolume;
    T_Row t = r;
    t.iTime = iMinuteEndTime;
    vOut.push_back(oVolumeTick(t));
    ++r.wTicks;
}

void C_SectorKindRows::vStep(bool bOtc, int32_t iValue, int32_t iVolume, int32_t iAmount, int32_t iTime,
                             const T_Breadth& tBreadth, std::vector<T_Packet>& vOut) {
    T_Row& rIndex = m_atRows[bOtc ? ROW_OTC : ROW_LISTED];
    if (rIndex.iReference == 0) rIndex.iReference = iValue;
    vRowStep(rIndex, iValue, -1, iTime, iVolume, vOut);
    // The market's series as the sectors' (its 成交量 is the turnover too).
    vRowStep(m_atRows[bOtc ? ROW_OTC_AMOUNT : ROW_LISTED_AMOUNT], iAmount, -1, iTime, iVolume, vOut);
    if (!bOtc) {
        // The leading index runs a tenth of the move ahead of the index.
        T_Row& rLead = m_atRows[ROW_LEADING];
        if (rLead.iReference == 0) rLead.iReference = rIndex.iReference;
        const int32_t iLead = iValue + (iValue - rIndex.iReference) / 10;
        vRowStep(rLead, std::max(1, iLead), -1, iTime, iVolume, vOut);
        // Without electronics the market moves at 6/10 of the index's relative
        // move, without finance at 11/10; volumes at the same shares.
        for (const auto& [e, iPart] : {std::pair{ROW_EX_ELECTRONICS, 6}, std::pair{ROW_EX_FINANCE, 11}}) {
            T_Row& r = m_atRows[e];
            if (r.iReference == 0 || rIndex.iReference == 0) continue;
            const int64_t d = static_cast<int64_t>(iValue - rIndex.iReference) * r.iReference * iPart /
                              (static_cast<int64_t>(rIndex.iReference) * 10);
            vRowStep(r, std::max<int32_t>(1, static_cast<int32_t>(r.iReference + d)), -1, iTime,
                     static_cast<int32_t>(static_cast<int64_t>(iVolume) * iPart / 10), vOut);
        }
    }
    m_atBreadth[bOtc ? 1 : 0] = tBreadth;
    vOut.push_back(oStatistics(bOtc, tBreadth));
}

void C_SectorKindRows::vSnapshot(std::vector<T_Packet>& vOut) const {
    // A client that logs in within a minute gets the last minute's tick of
    // the minute rows with the summary (their next tick comes as the minute ends).
    auto rows = [&](const T_Row& r, bool bReference) {
        vOut.push_back(oSymbol(r));
        if (bReference && r.iReference) vOut.push_back(oReference(r));
        if (!r.iOpen) return;
        if (r.bEveryStep || r.wTicks == 0) {
            vOut.push_back(oSummary(r));
            return;
        }
        // The tick takes the row's last as the kernel holds it: the row as
        // the minute ended, then as it stands.
        T_Row t = r;
        t.iLast = r.iTickValue;
        t.iVolume = r.iTickTotal;
        vOut.push_back(oSummary(t));
        t.wTicks = static_cast<uint16_t>(r.wTicks - 1);
        t.iTime = r.iTickMinute;
        vOut.push_back(oTickAgain(t));
        vOut.push_back(oSummary(r));
    };
    for (const T_Row& r : m_atRows) rows(r, true);
    for (const T_Row& r : m_atOrderRows) rows(r, false);
    for (const T_Row& r : m_atFundOrderRows) rows(r, false);
    for (const T_Row& r : m_vSectorRows) rows(r, true);
    for (int i = 0; i < 2; ++i) vOut.push_back(oStatistics(i == 1, m_atBreadth[i]));
}

T_Packet C_SectorKindRows::oSymbol(const T_Row& r) {
    // 'P', the row key (code word, class word), 'S', the kind bytes, the
    // code and name texts with their NULs.
    T_Packet v{'P'};
    vSectorKindRowsPut16(v, r.wCode);
    vSectorKindRowsPut16(v, kClass);
    v.push_back('S');
    vSectorKindRowsPut16(v, 0);
    v.insert(v.end(), r.sCode.begin(), r.sCode.end());
    v.push_back(0);
    v.insert(v.end(), r.sName.begin(), r.sName.end());
    v.push_back(0);
    return v;
}

T_Packet C_SectorKindRows::oReference(const T_Row& r) {
    T_Packet v{kClass, 'D', 'C'};
    vSectorKindRowsPut16(v, r.wCode);
    v.push_back(kFormat);
    vSectorKindRowsPut32(v, 0);
    vSectorKindRowsPut32(v, r.iReference);
    vSectorKindRowsPut32(v, 0);
    vSectorKindRowsPut32(v, 0);
    return v;
}

T_Packet C_SectorKindRows::oSummary(const T_Row& r) {
    T_Packet v{kClass, 'D', 'c'};
    vSectorKindRowsPut16(v, r.wCode);
    v.push_back(kFormat);
    for (int32_t i : {r.iOpen, r.iHigh, r.iLow, 0, 0, r.iLast}) vSectorKindRowsPut32(v, i);
    vSectorKindRowsPut16(v, 0);
    vSectorKindRowsPut32(v, r.iVolume);
    vSectorKindRowsPut32(v, 0);
    vSectorKindRowsPut32(v, 0);
    return v;
}

T_Packet C_SectorKindRows::oVolumeTick(const T_Row& r) {
    T_Packet v{kClass, 'V'};
    vSectorKindRowsPut16(v, r.wCode);
    vSectorKindRowsPut16(v, r.wTicks);
    vSectorKindRowsPut16(v, static_cast<uint32_t>(r.iTime));
    const uint32_t u = static_cast<uint32_t>(r.iVolume);
    for (int k = 0; k < 3; ++k) v.push_back(static_cast<uint8_t>(u >> (8 * k)));
    return v;
}

T_Packet C_SectorKindRows::oTickAgain(const T_Row& r) {
    // 'D' 'T', the row key, the 32-bit tick number, the format, the time,
    // no bid and ask, the row's value and its 'V' total.
    T_Packet v{kClass, 'D', 'T'};
    vSectorKindRowsPut16(v, r.wCode);
    vSectorKindRowsPut32(v, r.wTicks);
    v.push_back(kFormat);
    vSectorKindRowsPut16(v, static_cast<uint32_t>(r.iTime));
    vSectorKindRowsPut32(v, 0);
    vSectorKindRowsPut32(v, 0);
    vSectorKindRowsPut32(v, r.iLast);
    vSectorKindRowsPut32(v, r.iVolume);
    return v;
}

T_Packet C_SectorKindRows::oStatistics(bool bOtc, const T_Breadth& t) {
    T_Packet v{static_cast<uint8_t>(bOtc ? 'm' : 'a')};
    for (uint16_t w : t.awCounts) vSectorKindRowsPut16(v, w);
    return v;
}

}  // namespace N_QuoteServer
