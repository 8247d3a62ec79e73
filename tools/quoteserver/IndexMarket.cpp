#include "quoteserver/IndexMarket.h"

#include "quoteserver/Universe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace N_QuoteServer {

namespace {

constexpr uint16_t kTable = 0x5F3;
constexpr int32_t kIndexMarketOpenTime = 32400;   // 09:00
constexpr int32_t kIndexMarketCloseTime = 48600;  // 13:30
constexpr int32_t kIndexSlotSeconds = 5;          // the exchange publishes its indexes every five seconds
// An index whose first step comes within this much of the open starts its
// grid at the open; a later one (a day started at a later time) at its step.
constexpr int32_t kOpeningFillSeconds = 300;
constexpr const char* kExFinanceElectronics = "M_010333";

void vFieldId(T_Packet& v, int32_t id) {
    if (id < 0x80) {
        v.push_back(static_cast<uint8_t>(id));
    } else {
        v.push_back(static_cast<uint8_t>(0x80 | id >> 8));
        v.push_back(static_cast<uint8_t>(id));
    }
}

// A dynamic integer: the sign in bit 4 of the type byte, the byte count
// less one below it, the magnitude low byte first.
void vInt(T_Packet& v, int64_t i) {
    const bool bNegative = i < 0;
    const uint64_t u = bNegative ? 0u - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    int n = 0;
    while (n < 7 && (u >> (8 * (n + 1))) != 0) ++n;
    v.push_back(static_cast<uint8_t>((bNegative ? 0x10 : 0x00) | n));
    for (int k = 0; k <= n; ++k) v.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

// A dynamic text: 0x40 | length up to 15 bytes, else 0x84 and the length
// byte; the bytes, NUL.
void vText(T_Packet& v, const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    if (n <= 15) {
        v.push_back(static_cast<uint8_t>(0x40 | n));
    } else {
        v.push_back(0x84);
        v.push_back(static_cast<uint8_t>(n));
    }
    v.insert(v.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    v.push_back(0);
}

}  // namespace

C_IndexMarket::C_IndexMarket(const C_Universe& rUniverse, uint32_t dwSeed)
    : m_dwState(dwSeed ? dwSeed ^ 0x5F3u : 0x5F3u) {
    // The market indexes by their ids; the sectors of each market take the
    // ids of its sector range in order, as many as the range holds. A
    // sector's input code is its id. The listed range's first two ids are,
    // by the kind words' public codes (1001 and 1010), the market without
    // finance and without electronics, and M_010333 is the market without
    // both: this market serves those under ids of their own (below), so its
    // listed sectors skip them, and the quote screens, which find a sector's
    // kind-list entry by the public code of its kind word, find the first
    // sectors' (M_010303 and M_010304 are their own codes).
    int iListed = 0, iOtc = 0;
    const std::vector<T_IndexCommodity>& v = rUniverse.vIndexes();
    for (size_t i = 0; i < v.size(); ++i) {
        const T_IndexCommodity& x = v[i];
        const bool bOtc = x.byMarket == kMarketOtc;
        T_Index t{};
        t.sName = x.sName;
        t.pszType = bOtc ? "OTCTYPE" : "STKTYPE";
        t.iUniverse = static_cast<int>(i);
        t.iLast = t.iReference = x.iReference;
        if (x.sCode == "TSE" || x.sCode == "OTC") {
            t.sID = bOtc ? "M_020300" : "M_010300";
            t.sCode = bOtc ? "4000" : "1000";
        } else {
            int& n = bOtc ? iOtc : iListed;
            ++n;
            if (!bOtc) n = std::max(n, 3);
            if (!bOtc && n == 33) ++n;
            if (n > (bOtc ? 25 : 42)) continue;
            char sz[32];
            std::snprintf(sz, sizeof sz, "M_0%d03%02d", bOtc ? 2 : 1, n);
            t.sID = t.sCode = sz;
        }
        m_vIndexes.push_back(t);
        // The sectors as rows of the sector kinds, the listed ones with the
        // series of their turnover and lots.
        if (t.sID != "M_010300" && t.sID != "M_020300") m_oSectorRows.vAddSector(t.sID, t.sName, t.iLast, !bOtc);
    }
    // The listed market without finance and electronics ("非金電"): an index
    // record and a sector-kind row of its own, out of the turns, stepping
    // with the weighted index at 9/10 of its relative move; it stands at the
    // weighted index's level, whose history it shares.
    m_uRotating = m_vIndexes.size();
    if (!m_vIndexes.empty() && m_vIndexes.front().sID == "M_010300") {
        T_Index t{};
        t.sID = t.sCode = kExFinanceElectronics;
        t.sName = "非金電";
        t.pszType = "TSEOTH";
        t.iUniverse = m_vIndexes.front().iUniverse;
        t.iLast = t.iReference = m_vIndexes.front().iReference;
        m_vIndexes.push_back(t);
        m_oSectorRows.vAddSector(t.sID, t.sName, t.iLast, false);
    }
    // Before the first trade every stock is untraded.
    m_anBreadth[5] = static_cast<int16_t>(std::min(rUniverse.iCount(kMarketListed), 30000));
    m_anOtcBreadth[5] = static_cast<int16_t>(std::min(rUniverse.iCount(kMarketOtc), 30000));
    for (const T_Index& t : m_vIndexes)
        if (t.sID == "M_010300" || t.sID == "M_020300") m_oSectorRows.vSetReference(t.sID == "M_020300", t.iLast);
}

namespace {

// The sector-kind kernel's breadth of a market: up, down, unchanged, then
// limit up, limit down and untraded.
C_SectorKindRows::T_Breadth tBreadthOf(const int16_t (&an)[6]) {
    C_SectorKindRows::T_Breadth t;
    for (int i = 0; i < 6; ++i) t.awCounts[i] = static_cast<uint16_t>(an[i]);
    return t;
}

}  // namespace

std::string C_IndexMarket::sKindXml() const {
    std::string s = "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<MARKETS>\r\n";
    for (const char* pszType : {"STKTYPE", "OTCTYPE", "TSEOTH"}) {
        s += std::string("<MARKET><MARKETNAME ETYPE=\"") + pszType + "\"/><KINDIDS>\r\n";
        for (const T_Index& t : m_vIndexes)
            if (std::strcmp(t.pszType, pszType) == 0) {
                // The market indexes and the listed sectors name their
                // amount-and-volume series as "M".
                const bool bMarket = t.sID == "M_010300" || t.sID == "M_020300";
                const bool bListedSector = !bMarket && std::strcmp(pszType, "STKTYPE") == 0;
                const std::string sSeries = bMarket || bListedSector
                                                ? " M=\"" + C_SectorKindRows::sSeriesCode(t.sID) + "\""
                                                : std::string();
                std::string sOrders;
                if (t.sID == "M_010300")
                    for (int i = 0; i < C_SectorKindRows::kOrderRows; ++i)
                        sOrders += std::string(" ") + C_SectorKindRows::kOrderAttributes[i] + "=\"" +
                                   C_SectorKindRows::sOrderRowCode(i) + "\"";
                s += "<KINDID SName=\"" + t.sName + "\" O=\"" + t.sCode + "\" P=\"" + t.sID + "\"" + sSeries +
                     sOrders + "/>\r\n";
            }
        if (std::strcmp(pszType, "TSEOTH") == 0) {
            s += "<KINDID SName=\"領先指標\" O=\"1000LI\" P=\"M_0103LI\"/>\r\n";
            // The funds with their order rows.
            std::string sFunds = "<KINDID SName=\"基金\" O=\"1000G\" P=\"M_0103G\"";
            for (int i = 0; i < C_SectorKindRows::kOrderRows; ++i)
                sFunds += std::string(" ") + C_SectorKindRows::kOrderAttributes[i] + "=\"" +
                          C_SectorKindRows::sFundOrderRowCode(i) + "\"";
            s += sFunds + "/>\r\n";
        }
        // The listed market without electronics and without finance.
        if (std::strcmp(pszType, "TSEOTH") == 0)
            s += "<KINDID SName=\"不含電子\" O=\"1010\" P=\"M_0103NE\"/>\r\n"
                 "<KINDID SName=\"不含金融\" O=\"1001\" P=\"M_0103NF\"/>\r\n";
        s += "</KINDIDS></MARKET>\r\n";
    }
    return s + "</MARKETS>\r\n";
}

T_Packet C_IndexMarket::oRecord(int iType, const std::string& sID, const std::vector<T_Field>& vValues,
                                const std::vector<std::pair<int32_t, std::string>>& vTexts) {
    return oTableRecord('!', kTable, iType, sID, vValues, vTexts);
}

T_Packet C_IndexMarket::oTableRecord(uint16_t wTable, int iType, const std::string& sKey,
                                     const std::vector<T_Field>& vValues,
                                     const std::vector<std::pair<int32_t, std::string>>& vTexts) {
    return oTableRecord('!', wTable, iType, sKey, vValues, vTexts);
}

T_Packet C_IndexMarket::oTableRecord(uint8_t byLead, uint16_t wTable, int iType, const std::string& sID,
                                     const std::vector<T_Field>& vValues,
                                     const std::vector<std::pair<int32_t, std::string>>& vTexts) {
    // The lead byte, then the record: kind byte, table id, the id text and
    // its NUL, the value count, (field id, value) pairs.
    T_Packet v{byLead, static_cast<uint8_t>(iType), static_cast<uint8_t>(wTable), static_cast<uint8_t>(wTable >> 8)};
    v.insert(v.end(), sID.begin(), sID.end());
    v.push_back(0);
    v.push_back(static_cast<uint8_t>(vValues.size() + vTexts.size()));
    for (const auto& [f, s] : vTexts) {
        vFieldId(v, f);
        vText(v, s);
    }
    for (const T_Field& t : vValues) {
        vFieldId(v, t.iField);
        vInt(v, t.iValue);
    }
    return v;
}

T_Packet C_IndexMarket::oBreadth(bool bLive, const int16_t (&an)[6], int32_t iTime, uint32_t dwNumber) {
    T_Packet v{'~', static_cast<uint8_t>(bLive ? 0x80 : 0)};
    for (int16_t n : an) {
        v.push_back(static_cast<uint8_t>(n));
        v.push_back(static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8));
    }
    for (uint32_t u : {static_cast<uint32_t>(iTime), dwNumber})
        for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(u >> (8 * k)));
    return v;
}

int C_IndexMarket::iNextUniverse() const {
    return m_uRotating == 0 ? -1 : m_vIndexes[m_uNext % m_uRotating].iUniverse;
}

bool C_IndexMarket::bStep(int32_t iPrice, int iTimeOfDay, std::vector<T_Packet>& vOut) {
    if (m_uRotating == 0) return false;
    const bool bWeighted = m_uNext % m_uRotating == 0;
    T_Index& t = m_vIndexes[m_uNext++ % m_uRotating];
    if (iTimeOfDay < 0) {
        // Without a clock: five seconds a tick from 09:00.
        vMove(t, iPrice, bWeighted);
        vPublish(t, std::min(kIndexMarketOpenTime + 5 * (t.iTicks + 1), kIndexMarketCloseTime), bWeighted, vOut);
        return true;
    }
    // On the clock an index is published every five seconds, as the exchange
    // does: a record timed at its slot's start (at most 13:30:00). A step
    // within a slot already published moves the index and its totals for
    // the next record; a slot that no step reached repeats the record before
    // it, so that the rows stay five seconds apart from the first.
    const int32_t iSlot = std::min(iTimeOfDay - iTimeOfDay % kIndexSlotSeconds, kIndexMarketCloseTime);
    if (t.iTicks > 0 && iSlot <= t.iTime) {
        vMove(t, iPrice, bWeighted);
        return false;
    }
    if (t.iTicks == 0 && iSlot > kIndexMarketOpenTime && iSlot - kIndexMarketOpenTime <= kOpeningFillSeconds) {
        // A first step soon after the open (a client that logged in then):
        // the grid starts at the open, the index at its reference.
        vPublish(t, kIndexMarketOpenTime, bWeighted, vOut);
    }
    if (t.iTicks > 0) vFillSlots(t, iSlot, bWeighted, vOut);
    vMove(t, iPrice, bWeighted);
    vPublish(t, iSlot, bWeighted, vOut);
    return true;
}

void C_IndexMarket::vClose(std::vector<T_Packet>& vOut) {
    // The close's slot (13:30:00) for every index that played today; the
    // minute rows' last minute comes with it.
    for (size_t u = 0; u < m_uRotating; ++u) {
        T_Index& t = m_vIndexes[u];
        if (t.iTicks == 0 || t.iTime >= kIndexMarketCloseTime) continue;
        vFillSlots(t, kIndexMarketCloseTime + kIndexSlotSeconds, u == 0, vOut);
    }
}

bool C_IndexMarket::bKeepClock(int iTimeOfDay, std::vector<T_Packet>& vOut) {
    if (iTimeOfDay < 0) return false;
    const int32_t iSlot = std::min(iTimeOfDay - iTimeOfDay % kIndexSlotSeconds, kIndexMarketCloseTime);
    const size_t uBefore = vOut.size();
    for (size_t u = 0; u < m_uRotating; ++u) {
        T_Index& t = m_vIndexes[u];
        if (t.iTicks > 0 && t.iTime + kIndexSlotSeconds < iSlot) vFillSlots(t, iSlot, u == 0, vOut);
    }
    return vOut.size() > uBefore;
}

void C_IndexMarket::vFillSlots(T_Index& t, int32_t iBefore, bool bWeighted, std::vector<T_Packet>& vOut) {
    for (int32_t s = t.iTime + kIndexSlotSeconds; s < iBefore && s <= kIndexMarketCloseTime; s += kIndexSlotSeconds)
        vPublish(t, s, bWeighted, vOut);
}

void C_IndexMarket::vMove(T_Index& t, int32_t iPrice, bool bWeighted) {
    const uint32_t r = dwRandom();
    t.iLast = std::max<int32_t>(1, iPrice);
    const bool bMarket = t.sID == "M_010300" || t.sID == "M_020300";
    const int iMarket = std::strcmp(t.pszType, "OTCTYPE") == 0 ? 1 : 0;
    if (bMarket) {
        // The trade statistics' four kinds share what the market traded
        // since its last move, so that they add up to its totals.
        vShareTrades(t, m_aiMarketAmount[iMarket] - t.iAmount, m_aiMarketVolume[iMarket] - t.iVolume);
        t.iVolume = m_aiMarketVolume[iMarket];
        t.iAmount = m_aiMarketAmount[iMarket];
    } else {
        // A sector's share of a round: some 40 sectors make the listed
        // market's day of a few thousand 億; at about 2 lots a
        // thousandth of 億 (a lot of some 50 dollars a share).
        const int32_t iTurnover = 1 + static_cast<int32_t>((r >> 16) % 80);
        const int32_t iLots = 2 * iTurnover + static_cast<int32_t>((r >> 8) % 8);
        t.iVolume += iLots;
        t.iAmount += iTurnover;
        m_aiMarketVolume[iMarket] += iLots;
        m_aiMarketAmount[iMarket] += iTurnover;
    }
    for (int i = 0; i < 4; ++i) t.aiOrders[i] += 10 + static_cast<int32_t>((r >> (4 * i)) % 200);
    if (!bWeighted && t.sID != "M_020300") return;
    for (int i = 4; i < 20; ++i) t.aiOrders[i] += static_cast<int32_t>((r >> (i % 16)) % 50);
    if (!bMarket)
        for (int i = 0; i < 12; ++i) t.aiTrades[i] += static_cast<int32_t>((r >> (i % 16)) % 30) + (i % 3 == 0 ? 5 : 1);
}

void C_IndexMarket::vShareTrades(T_Index& t, int32_t iAmount, int32_t iLots) {
    if (iAmount <= 0 && iLots <= 0) return;
    // Funds, stocks, call and put warrants (fields 71-82: amount, lots and
    // trades of each) in shares per mille of the market; the stocks take
    // the rest of the rounding. A trade is two to four lots, as the round's
    // amount falls.
    static constexpr int32_t kShare[4] = {60, 0, 30, 10};
    int32_t iAmountLeft = std::max(0, iAmount), iLotsLeft = std::max(0, iLots);
    int32_t aiAmount[4] = {}, aiLots[4] = {};
    for (int k : {0, 2, 3}) {
        aiAmount[k] = static_cast<int32_t>(static_cast<int64_t>(std::max(0, iAmount)) * kShare[k] / 1000);
        aiLots[k] = static_cast<int32_t>(static_cast<int64_t>(std::max(0, iLots)) * kShare[k] / 1000);
        iAmountLeft -= aiAmount[k];
        iLotsLeft -= aiLots[k];
    }
    aiAmount[1] = iAmountLeft;
    aiLots[1] = iLotsLeft;
    for (int k = 0; k < 4; ++k) {
        t.aiTrades[3 * k] += aiAmount[k];
        t.aiTrades[3 * k + 1] += aiLots[k];
        const int32_t iPerTrade = 2 + aiAmount[k] % 3;
        t.aiTrades[3 * k + 2] += aiLots[k] > 0 ? (aiLots[k] + iPerTrade - 1) / iPerTrade : 0;
    }
}

void C_IndexMarket::vPublish(T_Index& t, int32_t iTime, bool bWeighted, std::vector<T_Packet>& vOut) {
    vStepRange(t, vOut);
    t.iTime = iTime;
    // The ticks of an index are numbered from 0, as the stock ticks are.
    vOut.push_back(oRecord(3, t.sID,
                           {{7, t.iLast}, {9, t.iVolume}, {48, t.iTicks++}, {49, t.iAmount}, {50, t.iTime},
                            {96, t.aiOrders[0]}, {97, t.aiOrders[1]}, {98, t.aiOrders[2]}, {99, t.aiOrders[3]}}));
    vKeepSent(t);
    if (t.sID != "M_010300" && t.sID != "M_020300")
        m_oSectorRows.vSectorStep(t.sID, t.iLast, t.iAmount, t.iVolume, t.iTime, vOut);
    const bool bOtc = t.sID == "M_020300";
    if (!bWeighted && !bOtc) return;

    // The market indexes also carry their market's order and trade statistics.
    std::vector<T_Field> vOrders{{60, t.iOrderTicks++}, {95, t.iTime}};
    for (int i = 0; i < 20; ++i) vOrders.push_back({96 + i, t.aiOrders[i]});
    vOut.push_back(oRecord(5, t.sID, vOrders));
    std::vector<T_Field> vTrades{{50, t.iTime}, {220, t.iTradeStatTicks++}};
    for (int i = 0; i < 12; ++i) vTrades.push_back({71 + i, t.aiTrades[i]});
    vOut.push_back(oRecord(7, t.sID, vTrades));
    if (bOtc) {
        m_oSectorRows.vStep(true, t.iLast, t.iVolume, t.iAmount, t.iTime, tBreadthOf(m_anOtcBreadth), vOut);
        return;
    }
    // 非金電 before the breadth packet, which ends the weighted index's round.
    vStepExFinanceElectronics(t, vOut);
    vOut.push_back(oBreadth(true, m_anBreadth, t.iTime, m_dwBreadthTicks++));
    // The order rows before the market rows, whose statistics end the round.
    const C_SectorKindRows::T_Orders tOrders = tWholeMarketOrders(t);
    m_oSectorRows.vOrderStep(tOrders, t.iTime, vOut);
    m_oSectorRows.vFundStep(tOrders, t.iLast, t.iTime, vOut);
    m_oSectorRows.vStep(false, t.iLast, t.iVolume, t.iAmount, t.iTime, tBreadthOf(m_anBreadth), vOut);
}

namespace {

int32_t iShare(int32_t i, int32_t iPart) { return (i + iPart - 1) / iPart; }

}  // namespace

C_SectorKindRows::T_Orders C_IndexMarket::tWholeMarketOrders(const T_Index& w) {
    // Committed: fields 96-99 (buy and sell orders, buy and sell lots);
    // traded: the four kinds' lots and trades (fields 72, 75, 78, 81 and
    // 73, 76, 79, 82), never above what both sides committed.
    const int32_t iBuyOrders = w.aiOrders[0], iSellOrders = w.aiOrders[1];
    const int32_t iBuyLots = w.aiOrders[2], iSellLots = w.aiOrders[3];
    const int32_t iLots = w.aiTrades[1] + w.aiTrades[4] + w.aiTrades[7] + w.aiTrades[10];
    const int32_t iTrades = w.aiTrades[2] + w.aiTrades[5] + w.aiTrades[8] + w.aiTrades[11];
    C_SectorKindRows::T_Orders t;
    const int32_t ai[C_SectorKindRows::kOrderRows] = {
        std::min({iLots, iBuyLots, iSellLots}), std::min({iTrades, iBuyOrders, iSellOrders}),
        iBuyLots, iSellLots, iBuyOrders, iSellOrders,
        // At the limits: small shares of the committed figures, rounded up
        // (the kernel files no tick of value 0).
        iShare(iBuyLots, 25), iShare(iSellLots, 60), iShare(iBuyOrders, 25), iShare(iSellOrders, 60),
        iShare(iBuyLots, 70), iShare(iSellLots, 30), iShare(iBuyOrders, 70), iShare(iSellOrders, 30)};
    std::copy(std::begin(ai), std::end(ai), t.aiValues);
    return t;
}

void C_IndexMarket::vStepRange(T_Index& t, std::vector<T_Packet>& vOut) {
    const int32_t iHigh = t.iHigh, iLow = t.iLow;
    if (t.iOpen == 0) t.iOpen = t.iHigh = t.iLow = t.iLast;
    t.iHigh = std::max(t.iHigh, t.iLast);
    t.iLow = std::min(t.iLow, t.iLast);
    // The tick records carry no open, high or low: a new extreme goes out as
    // a status record, so that a client's status follows the day's range.
    if (t.iHigh != iHigh || t.iLow != iLow)
        vOut.push_back(oRecord(1, t.sID, {{4, t.iOpen}, {5, t.iHigh}, {6, t.iLow}}, {}));
}

void C_IndexMarket::vStepExFinanceElectronics(const T_Index& w, std::vector<T_Packet>& vOut) {
    if (m_vIndexes.size() <= m_uRotating || w.iReference <= 0) return;
    T_Index& t = m_vIndexes.back();
    const int64_t d = static_cast<int64_t>(w.iLast - w.iReference) * t.iReference * 9 / (w.iReference * 10LL);
    t.iLast = std::max<int32_t>(1, static_cast<int32_t>(t.iReference + d));
    vStepRange(t, vOut);
    t.iVolume = static_cast<int32_t>(static_cast<int64_t>(w.iVolume) * 4 / 10);
    t.iAmount = static_cast<int32_t>(static_cast<int64_t>(w.iAmount) * 4 / 10);
    t.iTime = w.iTime;
    vOut.push_back(oRecord(3, t.sID, {{7, t.iLast}, {9, t.iVolume}, {48, t.iTicks++}, {49, t.iAmount}, {50, t.iTime}}));
    vKeepSent(t);
    m_oSectorRows.vSectorStep(t.sID, t.iLast, t.iAmount, t.iVolume, t.iTime, vOut);
}

void C_IndexMarket::vKeepSent(T_Index& t) {
    t.iSentLast = t.iLast;
    t.iSentVolume = t.iVolume;
    t.iSentAmount = t.iAmount;
    // A record at 09:00:00 opens the first bar, one at 13:30:00 closes the last.
    const int32_t iMinute = kIndexMarketOpenTime / 60 + 5 * (std::clamp((t.iTime - kIndexMarketOpenTime - 1) / 300, 0, 53) + 1);
    if (t.vFiveMinutes.empty() || t.vFiveMinutes.back().iMinute != iMinute)
        t.vFiveMinutes.push_back({iMinute, t.iLast, t.iLast, t.iLast, t.iLast, t.iVolume});
    T_Index::T_FiveMinutes& b = t.vFiveMinutes.back();
    b.iClose = t.iLast;
    b.iHigh = std::max(b.iHigh, t.iLast);
    b.iLow = std::min(b.iLow, t.iLast);
    b.iVolumeSoFar = t.iVolume;
}

void C_IndexMarket::vSetBreadth(bool bOtc, const int16_t (&an)[6]) {
    std::copy(std::begin(an), std::end(an), bOtc ? m_anOtcBreadth : m_anBreadth);
}

uint32_t C_IndexMarket::dwRandom() {
    // A xorshift32 of its own, so that the stocks' walk stays as it was.
    m_dwState ^= m_dwState << 13;
    m_dwState ^= m_dwState >> 17;
    m_dwState ^= m_dwState << 5;
    return m_dwState;
}

void C_IndexMarket::vSnapshot(std::vector<T_Packet>& vOut) const {
    for (const T_Index& t : m_vIndexes) {
        // The reference price (the last close) in every snapshot: the index
        // screens' change, scale and 昨收 stand on it.
        std::vector<T_Field> v{{7, t.iLast}, {10, t.iReference}};
        // After the first tick, the last tick sent (not the moves made for
        // the next slot), so that a client that logs in later shows what a
        // client that read the stream shows.
        if (t.iTicks)
            v = {{4, t.iOpen},       {5, t.iHigh},       {6, t.iLow},       {7, t.iSentLast},  {9, t.iSentVolume},
                 {10, t.iReference}, {48, t.iTicks - 1}, {49, t.iSentAmount}, {50, t.iTime}};
        vOut.push_back(oRecord(1, t.sID, v, {{1, t.sName}, {2, t.sID}, {3, t.sCode}}));
    }
    m_oSectorRows.vSnapshot(vOut);
}

}  // namespace N_QuoteServer
