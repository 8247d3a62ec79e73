#include "quoteserver/MarketData.h"

#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketClock.h"

#include "decode/SecondsCount.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/ScreenSetting.h"
#include "foundation/Base64InStreamBuf.h"
#include "foundation/StreamAdapter.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"

#include <algorithm>
#include <initializer_list>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

namespace N_QuoteServer {

namespace {

void vPut16(T_Packet& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(w >> 8));
}
void vPut32(T_Packet& v, int32_t i) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
}
T_Packet oStart(bool bOtc) { return bOtc ? T_Packet{'O'} : T_Packet{}; }


// An index value (hundredths) in a commodity row's decimals.
int32_t iSpotPrice(const C_MarketData::T_Contract& c, int32_t iHundredths) {
    return static_cast<int32_t>(std::lround(iHundredths * std::pow(10.0, c.iDecimals - 2)));
}

// A contract's price step at a price (its product's).
int32_t iTickOf(const C_MarketData::T_Contract& c, int32_t iPrice) {
    return c.iTick > 0 ? c.iTick : iStockTick(std::max<int32_t>(1, iPrice));
}

// A warrant's packet: the stock packet after the type byte 'S'.
T_Packet oTyped(const C_MarketData::T_Stock& t, T_Packet v) {
    if (t.byType) v.insert(v.begin(), t.byType);
    return v;
}

// 'p', the sub-key and the code word.
T_Packet oEmerging(char cSub, uint16_t wCode) {
    T_Packet v{'p', static_cast<uint8_t>(cSub)};
    vPut16(v, wCode);
    return v;
}

// One warrant or emerging-stock trade after this many stock trades.
constexpr uint64_t kStockTradesPerOther[2] = {3, 4};

constexpr char kMonthLetters[] = "FGHJKMNQUVXZ";

// Trades of a whole simulated day, all stocks together; one per round.
constexpr double kTradesPerDay[2] = {12000.0, 1200000.0};

}  // namespace

C_MarketData::C_MarketData(uint32_t dwSeed, E_Universe eUniverse, int iWarrants, int iMonth, int iYear, int iDay)
    : m_dwSeed(dwSeed), m_universe(eUniverse, dwSeed, iWarrants, iMonth, iYear, iDay), m_model(m_universe, dwSeed),
      m_otherRandom(dwSeed * 2246822519u + 3), m_indexes(m_universe, dwSeed), m_global(m_universe, dwSeed),
      m_options(m_universe, dwSeed) {
    const double dTrades = kTradesPerDay[eUniverse == E_Universe::kFull];
    m_dDaysPerRound = 1.0 / dTrades;
    // The contracts of the date given, else of the local date, as the
    // server's 'Z' packet gives it.
    if (iYear > 0) {
        vSetTradeDate(iYear, iMonth, iDay);
    } else {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm t{};
        localtime_r(&ts.tv_sec, &t);
        vSetTradeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    for (const T_FuturesContract& c : m_universe.vFutures()) {
        const T_FuturesProduct& p = m_universe.vFuturesProducts()[size_t(c.iProduct)];
        T_Contract u{};
        u.byMonth = byFuturesMonthCode(m_iYear, m_iMonth, c.byMonth);
        u.wIndex = p.wIndex;
        u.byRoute = p.byRoute;
        u.iPrice = u.iReference = c.iReference;
        u.iDecimals = p.iDecimals;
        u.iTick = p.iTick;
        // Open interest as the exchange's contracts carry it: the most in the
        // near month of the large index future, a little in the far months
        // and the stock futures.
        const int32_t iBase = p.iUnderlyingStock >= 0 ? 2000 : p.wIndex == 0 && p.byRoute == kTaifexKind ? 90000 : 20000;
        // A spot rate (month 0) is no contract: nothing is open in it.
        u.iOpenInterest = c.byMonth == 0 ? 0 : iBase * 30 / (30 + std::max(0, c.iDaysLeft) * 2);
        u.iPeriodHigh = iFuturesOnTick(p, c.iReference * 1.15, true);
        u.iPeriodLow = iFuturesOnTick(p, c.iReference * 0.85, true);
        if (c.bWithStock) m_vWithStock.emplace_back(p.iUnderlyingStock, m_vContracts.size());
        m_vContracts.push_back(u);
    }
    // The index futures' commodity rows: the spot index in its product's
    // decimals (the rows of a product share them: the terminal's basis is
    // a contract's price less its row's).
    for (size_t p = 0; p < m_universe.vFuturesProducts().size(); ++p) {
        const T_FuturesProduct& tProduct = m_universe.vFuturesProducts()[p];
        const int i = iSpotIndex(tProduct);
        if (i < 0 || static_cast<size_t>(i) >= m_universe.vIndexes().size()) continue;
        T_Spot s;
        s.iProduct = static_cast<int>(p);
        s.iIndex = i;
        s.wIndex = tProduct.wIndex;
        s.byRoute = tProduct.byRoute;
        s.iDecimals = tProduct.iDecimals;
        s.iPrice = s.iReference = iSpotPrice(s, m_universe.vIndexes()[size_t(i)].iReference);
        s.iPeriodHigh = static_cast<int32_t>(std::lround(s.iReference * 1.15));
        s.iPeriodLow = static_cast<int32_t>(std::lround(s.iReference * 0.85));
        m_vSpots.push_back(s);
    }
    // The calendar spreads: the TAIEX future's near/next and near/far (the
    // latter keyed by its far month's code, so the two keys differ) and the
    // mini's near/next.
    auto vLegsOf = [this](int iProduct) {
        std::vector<size_t> v;
        for (size_t u = 0; u < m_vContracts.size(); ++u)
            if (m_universe.vFutures()[u].iProduct == iProduct && m_vContracts[u].byRoute == kTaifexKind) v.push_back(u);
        return v;
    };
    auto vAddSpread = [this](int iProduct, size_t uNear, size_t uNext, bool bFar) {
        const T_FuturesProduct& p = m_universe.vFuturesProducts()[static_cast<size_t>(iProduct)];
        T_Spread t;
        t.wIndex = p.wIndex;
        t.uNear = uNear;
        t.uNext = uNext;
        t.byNearMonth = m_vContracts[uNear].byMonth;
        t.byNextMonth = m_vContracts[uNext].byMonth;
        if (bFar) t.byKeyMonth = t.byNextMonth;
        t.sCode = p.sCode;
        t.sName = p.sName;
        t.iPrice = kSpreadOffset + m_vContracts[uNext].iPrice - m_vContracts[uNear].iPrice;
        // The life so far: a spread of the legs' references, within half a
        // percent of the near leg's price either way (at least 20 points).
        const int32_t iRange = std::max<int32_t>(20, m_vContracts[uNear].iReference / 200);
        t.iPeriodHigh = t.iPrice + iRange;
        t.iPeriodLow = t.iPrice - iRange;
        m_spreads.vAdd(t);
    };
    const std::vector<size_t> vTaiex = vLegsOf(0), vMini = vLegsOf(1);
    if (vTaiex.size() >= 2) vAddSpread(0, vTaiex[0], vTaiex[1], false);
    if (vTaiex.size() >= 3) vAddSpread(0, vTaiex[0], vTaiex[2], true);
    if (vMini.size() >= 2) vAddSpread(1, vMini[0], vMini[1], false);
    // The listed and OTC stocks play; a stock trades as often as its share
    // of the day's activity says.
    const std::vector<T_UniverseStock>& v = m_universe.vStocks();
    std::vector<double> vWeight;
    double dSum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].byMarket == kMarketEmerging) continue;
        T_Stock t;
        t.bOtc = v[i].byMarket == kMarketOtc;
        t.wCode = v[i].wCode;
        t.sCode = v[i].sCode;
        t.sName = v[i].sName;
        t.iUniverse = static_cast<int>(i);
        t.iReference = v[i].iReference;
        t.iUp = iLimitUp(t.iReference);
        t.iDown = iLimitDown(t.iReference);
        t.iLast = t.iReference;
        m_vStocks.push_back(t);
        // Softer than the volumes: the quiet stocks still trade every minute or so.
        vWeight.push_back(std::pow(std::max(v[i].iDailyVolume, 1), 0.5));
        dSum += vWeight.back();
    }
    for (size_t i = 0; i < m_vStocks.size(); ++i) {
        const double dShare = vWeight[i] / dSum;
        m_vStride.push_back(1.0 / dShare);
        m_vTurn.push_back(0.5 / dShare);
        m_vMeanLots.push_back(std::max(1.0, v[size_t(m_vStocks[i].iUniverse)].iDailyVolume / (dShare * dTrades)));
    }
    // The warrants, priced from their underlying; the emerging stocks.
    for (size_t i = 0; i < m_universe.vWarrants().size(); ++i) {
        const T_Warrant& w = m_universe.vWarrants()[i];
        T_Stock t;
        t.byType = 'S';
        t.wCode = w.wCode;
        t.sCode = w.sCode;
        t.sName = w.sName;
        t.iUniverse = static_cast<int>(i);
        t.iReference = t.iLast = iOnTick(m_model.dWarrant(static_cast<int>(i)));
        const T_WarrantLimits tLimits =
            tWarrantLimits(w.bCall, w.dRatio, t.iReference, v[size_t(w.iUnderlying)].iReference);
        t.iUp = tLimits.iUp;
        t.iDown = tLimits.iDown;
        m_vWarrants.push_back(t);
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].byMarket != kMarketEmerging) continue;
        T_Emerging t;
        t.wCode = v[i].wCode;
        t.sCode = v[i].sCode;
        t.sName = v[i].sName;
        t.iUniverse = static_cast<int>(i);
        t.iReference = t.iLast = v[i].iReference;
        // Shares issued: the company's lots in shares, at most what the packet's 32 bits hold.
        const int64_t llShares = int64_t{1000} * C_CompanyModel::iIssuedLots(v[i]);
        t.iShares = static_cast<int32_t>(std::min<int64_t>(llShares, INT32_MAX));
        m_vEmerging.push_back(t);
    }
    vReadPreviousVolumes();
}

std::vector<uint8_t> C_MarketData::vTechPortfolioFile() const {
    auto packed = [](int y, int m, int d) {
        return static_cast<uint16_t>(((y - 1990) & 0x7F) << 9 | (m & 0x0F) << 5 | (d & 0x1F));
    };
    std::vector<uint8_t> v(24, 0);
    const uint16_t w[3] = {kAdvisorSource, packed(m_iYear - 1, 1, 1), packed(m_iYear + 1, 12, 31)};
    for (int i = 0; i < 3; ++i) {
        v[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(w[i] & 0xFF);
        v[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(w[i] >> 8);
    }
    const std::string a = "投顧A", b = "強勢股";
    std::memcpy(&v[6], a.data(), std::min<size_t>(9, a.size()));
    std::memcpy(&v[15], b.data(), std::min<size_t>(9, b.size()));
    return v;
}

std::vector<uint8_t> C_MarketData::vAdvisorPicksFile() const {
    C_DataSet set;
    set.vSetName("20070920");
    C_DataSetTable* p = set.pTable("設定");
    C_DataSetTableRef ref(p);
    for (const char* c : {"代碼", "價高於", "價低於", "量大於", "備註"}) ref.bAddStringColumn(c, "");
    int n = 0;
    for (const T_Stock& t : m_vStocks) {
        if (t.byType != 0 || n >= 6) continue;
        char szAbove[32], szBelow[32], szVolume[32];
        // Prices in hundredths: 1% above and below the reference.
        std::snprintf(szAbove, sizeof szAbove, "%.2f", t.iReference * 1.01 / 100.0);
        std::snprintf(szBelow, sizeof szBelow, "%.2f", t.iReference * 0.99 / 100.0);
        std::snprintf(szVolume, sizeof szVolume, "%d", 500 + 500 * n);
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("代碼").vSetString(t.sCode);
        r.tGetCell("價高於").vSetString(szAbove);
        r.tGetCell("價低於").vSetString(szBelow);
        r.tGetCell("量大於").vSetString(n % 2 ? szVolume : "");
        r.tGetCell("備註").vSetString(n % 2 ? "量能放大" : "站上月線");
        ++n;
    }
    std::ostringstream packed;
    {
        N_System::N_IO::C_LzoOutStream lzo(packed);
        set.vWrite(lzo);
        lzo.flush();
    }
    const std::string s = N_System::N_Convert::sBase64Encode(packed.str(), 76);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> C_MarketData::vRecommendFile(int iEdition) const {
    // MENU names the two page groups with the trade date; each group has two
    // pages over the listed and OTC stocks; the six institutional tables
    // carry each stock's net lots and volumes.
    std::vector<const T_Stock*> v;
    for (const T_Stock& t : m_vStocks)
        if (t.byType == 0) v.push_back(&t);
    C_DataSet set;
    char szDate[16];
    std::snprintf(szDate, sizeof szDate, "%08d", iYmd());
    {
        C_DataSetTable* p = set.pTable("MENU");
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("TABLE_NAME", "");
        ref.bAddStringColumn("DATE", "");
        for (const char* g : {"法人買", "法人賣"}) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell("TABLE_NAME").vSetString(g);
            r.tGetCell("DATE").vSetString(szDate);
        }
    }
    auto vStrings = [&set](const char* pszTable, const char* pszColumn, const std::vector<std::string>& vValues) {
        C_DataSetTable* p = set.pTable(pszTable);
        C_DataSetTableRef(p).bAddStringColumn(pszColumn, "");
        for (const std::string& s : vValues) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell(pszColumn).vSetString(s);
        }
    };
    std::vector<std::string> vFirst, vSecond;
    for (size_t i = 0; i < v.size(); ++i) (i % 2 ? vSecond : vFirst).push_back(v[i]->sCode);
    if (iEdition == 0) {
        vStrings("法人買", "TABLE_NAME", {"外資買超", "投信買超"});
        vStrings("法人賣", "TABLE_NAME", {"外資賣超", "投信賣超"});
    } else {
        // A new first page, every stock it plays in reverse order.
        vStrings("法人買", "TABLE_NAME", {"自營買超", "外資買超", "投信買超"});
        vStrings("法人賣", "TABLE_NAME", {"自營賣超", "外資賣超", "投信賣超"});
        std::vector<std::string> vAll;
        for (auto it = v.rbegin(); it != v.rend(); ++it) vAll.push_back((*it)->sCode);
        vStrings("自營買超", "ID", vAll);
        vStrings("自營賣超", "ID", vAll);
    }
    vStrings("外資買超", "ID", vFirst);
    vStrings("投信買超", "ID", vSecond);
    vStrings("外資賣超", "ID", vSecond);
    vStrings("投信賣超", "ID", vFirst);
    int k = 0;
    for (const char* pszTable : {"外資買1", "外資賣1", "投信買1", "投信賣1", "自營買1", "自營賣1"}) {
        C_DataSetTable* p = set.pTable(pszTable);
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("ID", "");
        for (const char* c : {"前買賣張", "買賣張", "前總量", "總量"}) ref.bAddDoubleColumn(c, 0);
        const double dSign = k % 2 ? -1 : 1;
        for (size_t i = 0; i < v.size(); ++i) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell("ID").vSetString(v[i]->sCode);
            r.tGetCell("前買賣張").vSetDouble(dSign * static_cast<double>(100 + 10 * i + k));
            r.tGetCell("買賣張").vSetDouble(dSign * static_cast<double>(200 + 10 * i + k));
            r.tGetCell("前總量").vSetDouble(static_cast<double>(1000 + 100 * i));
            r.tGetCell("總量").vSetDouble(static_cast<double>(1200 + 100 * i));
        }
        ++k;
    }
    std::string s;
    if (!bDataSetFileBytes(set, "ZIP", s)) return {};
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> C_MarketData::vNameTable() const {
    tm t{};
    t.tm_year = m_iYear - 1900;
    t.tm_mon = m_iMonth - 1;
    t.tm_mday = m_iDay;
    return m_universe.vNameTable(static_cast<int64_t>(timegm(&t)), m_mapEffectiveDays);
}

uint16_t C_MarketData::wPackedDate(int iYear, int iMonth, int iDay) {
    return static_cast<uint16_t>((iYear % 100 % 16) << 12 | (iMonth & 0xF) << 8 | (iDay & 0xFF));
}

T_Packet C_MarketData::oEmergingReference(uint16_t wCode, int32_t iAverage, uint16_t wPreviousDate) {
    T_Packet v = oEmerging('c', wCode);
    vPut32(v, iAverage);
    vPut16(v, wPreviousDate);
    return v;
}

T_Packet C_MarketData::oEmergingState(uint16_t wCode, int32_t iShares, uint8_t byState, uint16_t wStatusDate) {
    T_Packet v = oEmerging('C', wCode);
    vPut32(v, iShares);
    vPut32(v, 0);
    v.push_back(byState);
    vPut16(v, wStatusDate);
    return v;
}

T_Packet C_MarketData::oEmergingBook(bool bBid, uint16_t wCode, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]) {
    T_Packet v = oEmerging(bBid ? 'M' : 'N', wCode);
    for (int i = 0; i < 5; ++i) {
        vPut32(v, aiPrice[i]);
        vPut32(v, aiVolume[i]);
    }
    return v;
}

T_Packet C_MarketData::oEmergingTrade(uint16_t wCode, uint16_t wNumber, int32_t iBid, int32_t iAsk, int32_t iPrice,
                                      int32_t iVolume, uint16_t wTime) {
    T_Packet v = oEmerging('T', wCode);
    vPut16(v, wNumber);
    for (int32_t i : {iBid, iAsk, iPrice, iVolume}) vPut32(v, i);
    vPut16(v, wTime);
    return v;
}

T_Packet C_MarketData::oEmergingSummary(uint16_t wCode, int32_t iOpen, int32_t iHigh, int32_t iLow, int32_t iAverage,
                                        int32_t iLast, int32_t iVolume) {
    T_Packet v = oEmerging('t', wCode);
    for (int32_t i : {iOpen, iHigh, iLow, iAverage, iLast, iVolume}) vPut32(v, i);
    return v;
}

T_Packet C_MarketData::oEmergingTotals(uint16_t wCode, int32_t iAmount, int32_t iVolume, int32_t iTrades) {
    T_Packet v = oEmerging('u', wCode);
    for (int32_t i : {iAmount, iVolume, iTrades}) vPut32(v, i);
    return v;
}

T_Packet C_MarketData::oStockLimits(bool bOtc, uint16_t wCode, int32_t iReference, int32_t iUp, int32_t iDown,
                                    int32_t iPreviousVolume) {
    // 'D' 'C' code, format, yesterday's volume, reference, up and down limit.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('C');
    vPut16(v, wCode);
    v.push_back(0);
    vPut32(v, iPreviousVolume);
    vPut32(v, iReference);
    vPut32(v, iUp);
    vPut32(v, iDown);
    return v;
}

T_Packet C_MarketData::oStockPrice(bool bOtc, char cWhat, uint16_t wCode, int32_t iPrice) {
    // 'D' sub, one spare byte, code, format, price.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back(static_cast<uint8_t>(cWhat));
    v.push_back(0);
    vPut16(v, wCode);
    v.push_back(0);
    vPut32(v, iPrice);
    return v;
}

T_Packet C_MarketData::oStockVolume(bool bOtc, bool bAtAsk, uint16_t wCode, uint16_t wSequence, uint16_t wTime,
                                    int32_t iTotal) {
    // 'V'/'v' code, sequence, time, total volume in three bytes.
    T_Packet v = oStart(bOtc);
    v.push_back(bAtAsk ? 'V' : 'v');
    vPut16(v, wCode);
    vPut16(v, wSequence);
    vPut16(v, wTime);
    v.push_back(static_cast<uint8_t>(iTotal));
    v.push_back(static_cast<uint8_t>(iTotal >> 8));
    v.push_back(static_cast<uint8_t>(iTotal >> 16));
    return v;
}

T_Packet C_MarketData::oStockSummary(bool bOtc, uint16_t wCode, const T_Summary& t) {
    // 'D' 'c' code, format, six prices, tick volume (u16), three volumes.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('c');
    vPut16(v, wCode);
    v.push_back(0);
    for (int32_t i : {t.iOpen, t.iHigh, t.iLow, t.iBid, t.iAsk, t.iLast}) vPut32(v, i);
    vPut16(v, t.wTickVolume);
    for (int32_t i : {t.iTotal, t.iInner, t.iOuter}) vPut32(v, i);
    return v;
}

T_Packet C_MarketData::oStockAmount(bool bOtc, uint16_t wCode, uint64_t uAmount) {
    T_Packet v = oStart(bOtc);
    v.push_back(0x98);
    vPut16(v, wCode);
    vPut32(v, static_cast<int32_t>(static_cast<uint32_t>(uAmount)));
    vPut32(v, static_cast<int32_t>(static_cast<uint32_t>(uAmount >> 32)));
    return v;
}

T_Packet C_MarketData::oStockShortSale(bool bOtc, uint16_t wCode, int32_t iTime, int32_t iBalance, uint32_t dwNumber) {
    T_Packet v = oStart(bOtc);
    v.push_back(0x97);
    vPut16(v, wCode);
    vPut32(v, iTime);
    vPut32(v, iBalance);
    vPut32(v, 0);
    vPut32(v, static_cast<int32_t>(dwNumber));
    return v;
}

T_Packet C_MarketData::oStockSizeVolume(bool bOtc, uint16_t wCode, int iSlot, int32_t iVolume) {
    T_Packet v = oStart(bOtc);
    v.push_back(0x99);
    vPut16(v, wCode);
    v.push_back(static_cast<uint8_t>('1' + iSlot));
    vPut32(v, iVolume);
    return v;
}

T_Packet C_MarketData::oStockBook(bool bOtc, uint16_t wCode, const int32_t (&aiBid)[5], const int32_t (&aiBidVolume)[5],
                                  const int32_t (&aiAsk)[5], const int32_t (&aiAskVolume)[5]) {
    // 'D' 'x' code, format, then the packed book: form 3 with five levels a
    // side, scale byte 0 (steps of one), the base price (the lowest bid)
    // and base volume 0, then per level the price above the base and the
    // volume, compact integers.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('x');
    vPut16(v, wCode);
    v.push_back(0);
    v.push_back(static_cast<uint8_t>(3 | 5 << 2 | 5 << 5));
    v.push_back(0);
    auto vCompact = [&v](int32_t i) {
        uint8_t ab[4];
        vEncodeDynamicLong(static_cast<uint32_t>(std::max(i, 0)), ab);
        v.insert(v.end(), ab, ab + iDynamicLongSize(ab[0]));
    };
    const int32_t iBase = aiBid[4];
    vCompact(iBase);
    vCompact(0);
    for (int i = 0; i < 5; ++i) {
        vCompact(aiBid[i] - iBase);
        vCompact(aiBidVolume[i]);
    }
    for (int i = 0; i < 5; ++i) {
        vCompact(aiAsk[i] - iBase);
        vCompact(aiAskVolume[i]);
    }
    return v;
}

void C_MarketData::vStockSnapshot(const T_Stock& t, std::vector<T_Packet>& v) {
    // The rows' change and colour columns need the reference and the
    // limits, 10% either side.
    v.push_back(oTyped(t, oStockLimits(t.bOtc, t.wCode, t.iReference, t.iUp, t.iDown, t.iPreviousVolume)));
    if (t.wSequence == 0) return;
    v.push_back(oTyped(t, oStockSummary(t.bOtc, t.wCode,
                                        {t.iOpen, t.iHigh, t.iLow, t.iBestBid, t.iBestAsk, t.iLast,
                                         static_cast<uint16_t>(std::min(t.iTickVolume, 0xFFFF)), t.iTotal,
                                         t.iInner, t.iOuter})));
    v.push_back(t.vBook);
    v.push_back(oTyped(t, oStockAmount(t.bOtc, t.wCode, t.uAmount)));
    for (int i = 0; i < 6; ++i) v.push_back(oTyped(t, oStockSizeVolume(t.bOtc, t.wCode, i, t.aiSizeVolumes[i])));
}

bool C_MarketData::bAnswerStockStatus(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
    // 'C' code (7 bytes): a listed stock; 'O' or 'S' then 'C' (8 bytes): an
    // OTC stock or a warrant.
    bool bOtc = false, bWarrant = false;
    int iAt = 0;
    if (n == 7 && p[0] == 'C') {
        iAt = 1;
    } else if (n == 8 && (p[0] == 'O' || p[0] == 'S') && p[1] == 'C') {
        bOtc = p[0] == 'O';
        bWarrant = p[0] == 'S';
        iAt = 2;
    } else {
        return false;
    }
    const uint16_t wCode = static_cast<uint16_t>(p[iAt] | (p[iAt + 1] << 8));
    for (const T_Stock& t : bWarrant ? m_vWarrants : m_vStocks)
        if (t.wCode == wCode && t.bOtc == bOtc) {
            vStockSnapshot(t, vOut);
            return true;
        }
    return true;  // a request of ours, for a code this market does not play
}

bool C_MarketData::bAnswerFuturesStatus(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
    if (n != 11 || p[0] != '|' || p[1] != 'h') return false;
    uint32_t dwStrike = 0;
    std::memcpy(&dwStrike, p + 6, 4);
    if (dwStrike != 0) return true;  // an option's key: no contract of ours
    const uint32_t dwKey = p[2] | static_cast<uint32_t>(p[3] | p[4] << 8) << 8 | static_cast<uint32_t>(p[5]) << 24;
    for (size_t u = 0; u < m_vContracts.size(); ++u) {
        const T_Contract& c = m_vContracts[u];
        if (c.dwKey() != dwKey) continue;
        vContractState(u, vOut);
        return true;
    }
    for (const T_Spot& s : m_vSpots)
        if (s.dwKey() == dwKey) vSpotState(s, vOut);
    return true;
}

std::vector<T_Packet> C_MarketData::vSnapshot() const {
    std::vector<T_Packet> v;
    // The legacy path: limits 10% either side, ticks saved.
    v.push_back(oLimitRates(1000, 1000));
    v.push_back(oControl(20, "START TICK SAVE"));
    for (const std::vector<T_Stock>* pList : {&m_vStocks, &m_vWarrants})
        for (const T_Stock& t : *pList) vStockSnapshot(t, v);
    // The emerging stocks' yesterday (the weekday before) and state.
    T_PacketDate tPrev{};
    T_PacketTime tTime{};
    vSecondsToDateTime(iDayStart() - kSecondsPerDay, tPrev, tTime);
    for (const T_Emerging& t : m_vEmerging) {
        v.push_back(oEmergingReference(t.wCode, t.iReference, wPackedDate(tPrev.iYear, tPrev.byMonth, tPrev.byDay)));
        v.push_back(oEmergingState(t.wCode, t.iShares, 0, wPackedDate(m_iYear, m_iMonth, m_iDay)));
        v.insert(v.end(), t.vLast.begin(), t.vLast.end());
    }
    for (size_t u = 0; u < m_vContracts.size(); ++u) vContractState(u, v);
    for (const T_Spot& s : m_vSpots) vSpotState(s, v);
    {
        T_PacketDate tPrev{};
        T_PacketTime tTime{};
        vSecondsToDateTime(iDayStart() - kSecondsPerDay, tPrev, tTime);
        m_spreads.vSnapshot(iDayStart(), static_cast<uint8_t>(m_iMonth), static_cast<uint8_t>(m_iDay), tPrev.byMonth,
                            tPrev.byDay, v);
    }
    m_indexes.vSnapshot(v);
    if (m_uTrades >= kStatesAt)
        for (T_Packet& p : vTradingStates(m_uTrades >= kResumeAt)) v.push_back(std::move(p));
    for (T_Packet& p : vAttentionHints()) v.push_back(std::move(p));
    // The session's state on a clock: the trial matching, and each stock's
    // last trial match in the pre-open or its fixed-price volume after it.
    if (const int32_t iState = iTrialState()) {
        v.push_back(oMarketTrialState(iState));
        for (const T_Stock& t : m_vStocks) {
            if (iState == 1 && t.iTrialPrice) v.push_back(oStockTrial(t.bOtc, t.wCode, t.iTrialVolume, t.iTrialPrice));
            if (t.iFixedVolume)
                v.push_back(oStockBoardVolumes(t.bOtc, t.wCode, {0, 0, t.iFixedVolume, t.iPrevFixedVolume}));
        }
    }
    m_global.vSnapshot(iYmd(), iPreviousYmd(), v);
    return v;
}

void C_MarketData::vSetTradeDate(int iYear, int iMonth, int iDay) {
    const bool bNewDay = iYear != m_iYear || iMonth != m_iMonth || iDay != m_iDay;
    m_iYear = iYear;
    m_iMonth = iMonth;
    m_iDay = iDay;
    m_options.vSetTradeDate(iYear, iMonth);
    if (bNewDay || !m_bPreviousVolumesRead) vReadPreviousVolumes();
}

void C_MarketData::vSetHistoryDays(int iDays) {
    if (iDays == m_iHistoryDays) return;
    m_iHistoryDays = iDays;
    vReadPreviousVolumes();
}

void C_MarketData::vReadPreviousVolumes() {
    if (m_vStocks.empty()) return;
    const C_HistoryMaker maker(m_universe, m_dwSeed, C_HistoryMaker::iDayOf(m_iYear, m_iMonth, m_iDay), m_iHistoryDays,
                               0);
    // A warrant's yesterday is its own history's last day, which needs the
    // day bars of its underlying: those are kept from the stocks' pass.
    std::map<int, T_StockHistory> mapUnderlyings;
    for (const T_Stock& w : m_vWarrants) mapUnderlyings[m_universe.vWarrants()[size_t(w.iUniverse)].iUnderlying];
    for (T_Stock& t : m_vStocks) {
        T_StockHistory h = maker.tStock(t.iUniverse);
        t.iPreviousVolume = h.vDays.empty() ? 0 : static_cast<int32_t>(h.vDays.back().m_aValue[4]);
        const auto it = mapUnderlyings.find(t.iUniverse);
        if (it != mapUnderlyings.end()) it->second.vDays = std::move(h.vDays);
    }
    for (T_Stock& w : m_vWarrants) {
        const int iUnderlying = m_universe.vWarrants()[size_t(w.iUniverse)].iUnderlying;
        const T_StockHistory h = maker.tWarrant(w.iUniverse, mapUnderlyings[iUnderlying]);
        w.iPreviousVolume = h.vDays.empty() ? 0 : static_cast<int32_t>(h.vDays.back().m_aValue[4]);
    }
    m_bPreviousVolumesRead = true;
}

int32_t C_MarketData::iDayStart() const {
    const T_PacketDate tDate{m_iYear, static_cast<uint8_t>(m_iDay), static_cast<uint8_t>(m_iMonth)};
    return static_cast<int32_t>(lDateTimeToSeconds(tDate, T_PacketTime{}));
}

void C_MarketData::vContractState(size_t u, std::vector<T_Packet>& vOut) const {
    const T_Contract& c = m_vContracts[u];
    vContractDay(u, vOut);
    // The open interest before the day's first trade.
    if (c.vLast.empty())
        vOut.push_back(oMisStatistics(c.dwKey(), c.iPeriodHigh, c.iPeriodLow, 0, c.iReference, c.iOpenInterest));
    vOut.insert(vOut.end(), c.vLast.begin(), c.vLast.end());
    if (c.iVolume) vOut.push_back(oFuturesRecord(c.byMonth, c.wIndex, c.byRoute, c.iPrice, c.iVolume, c.iDecimals));
}

// A futures row's day: the trade date first (08:30, the day begins before
// its data come), texts (with the price decimals), limits, the exchange id
// and the previous day.
void C_MarketData::vRowDay(uint32_t dwKey, int32_t iReference, int iDecimals, const std::string& sCode,
                           const std::string& sName, int32_t iUp, int32_t iDown, const std::string& sId,
                           std::vector<T_Packet>& vOut) const {
    T_PacketDate tPrev{};
    T_PacketTime tTime{};
    vSecondsToDateTime(iDayStart() - kSecondsPerDay, tPrev, tTime);
    vOut.push_back(oMisTradeDate(dwKey, iDayStart() + 30600, static_cast<uint8_t>(m_iMonth),
                                 static_cast<uint8_t>(m_iDay), iReference, tPrev.byMonth, tPrev.byDay));
    // The decimals byte: bit 3 marks bits 0-2 as the price's decimals.
    vOut.push_back(oMisContract(dwKey, static_cast<uint8_t>(0x08 | (iDecimals & 7)), sCode.c_str(), sName.c_str()));
    vOut.push_back(oMisLimits(dwKey, iUp, iReference, iDown));
    vOut.push_back(oMisExchangeId(dwKey, sId.c_str()));
    vOut.push_back(oMisPreviousDay(dwKey, tPrev.byMonth, tPrev.byDay, iReference));
}

// A contract's day: limits 10% either side of the reference on its steps,
// the exchange id its code, month letter and year digit.
void C_MarketData::vContractDay(size_t u, std::vector<T_Packet>& vOut) const {
    const T_Contract& c = m_vContracts[u];
    const T_FuturesProduct& p = m_universe.vFuturesProducts()[size_t(m_universe.vFutures()[u].iProduct)];
    const int iMonth = c.byMonth & 0x0F;
    const std::string sId = c.bWithdrawn ? std::string("------")
                                         : p.sCode + (iMonth >= 1 && iMonth <= 12 ? kMonthLetters[iMonth - 1] : '?') +
                                               std::to_string(c.byMonth >> 4);
    vRowDay(c.dwKey(), c.iReference, p.iDecimals, p.sCode, p.sName, iFuturesLimitUp(p, c.iReference),
            iFuturesLimitDown(p, c.iReference), sId, vOut);
}

// A commodity row's day (the name "台指現"; limits 10% either side of the
// index's reference; the exchange id the product's code), then its last trade.
void C_MarketData::vSpotState(const T_Spot& s, std::vector<T_Packet>& vOut) const {
    const T_FuturesProduct& p = m_universe.vFuturesProducts()[size_t(s.iProduct)];
    vRowDay(s.dwKey(), s.iReference, s.iDecimals, p.sCode, p.sName + "現", static_cast<int32_t>(std::lround(s.iReference * 1.1)),
            static_cast<int32_t>(std::lround(s.iReference * 0.9)), p.sCode, vOut);
    vOut.insert(vOut.end(), s.vLast.begin(), s.vLast.end());
    if (s.iVolume) vOut.push_back(oFuturesRecord(s.byMonth, s.wIndex, s.byRoute, s.iPrice, s.iVolume, s.iDecimals));
}

void C_MarketData::vTradeSpots(std::vector<T_Packet>& vOut) {
    for (T_Spot& s : m_vSpots) {
        const auto& v = m_indexes.vIndexes();
        const auto it = std::find_if(v.begin(), v.end(), [&](const C_IndexMarket::T_Index& x) { return x.iUniverse == s.iIndex; });
        if (it == v.end() || it->iTicks == s.iIndexTicks || it->iSentLast <= 0) continue;
        s.iIndexTicks = it->iTicks;
        // The index as its last record said it; the lots the market traded
        // since the row's last trade are this one's.
        const int32_t iBefore = s.iPrice, iTotal = std::max(s.iVolume, it->iSentVolume - s.iVolumeBase);
        s.iPrice = iSpotPrice(s, it->iSentLast);
        s.iPeriodHigh = std::max(s.iPeriodHigh, s.iPrice);
        s.iPeriodLow = std::min(s.iPeriodLow, s.iPrice);
        (s.iPrice >= iBefore ? s.iBuyTrades : s.iSellTrades) += 1;
        const uint32_t dwKey = s.dwKey();
        s.vLast = {oMisTrade(dwKey, {s.iPrice, iTotal - s.iVolume, iDayStart() + it->iTime, iTotal, s.iBuyTrades,
                                     s.iSellTrades, s.dwSequence, static_cast<uint8_t>(m_iMonth),
                                     static_cast<uint8_t>(m_iDay)})};
        s.iVolume = iTotal;
        ++s.dwSequence;
        vOut.insert(vOut.end(), s.vLast.begin(), s.vLast.end());
        vOut.push_back(oFuturesRecord(s.byMonth, s.wIndex, s.byRoute, s.iPrice, s.iVolume, s.iDecimals));
    }
}

void C_MarketData::vIndexClose(std::vector<T_Packet>& vOut) {
    m_indexes.vClose(vOut);
    vTradeSpots(vOut);
}

void C_MarketData::vNextRound() {
    // One futures record, then one trade of the next stock with its best
    // bid and ask around it.
    m_model.vStepMarket(m_dDaysPerRound);
    ++m_uRound;
    vNextFutures(m_dPending);
    vNextOptions(m_dPending);
    vNextTrade();
    vNextOtherMarkets();
    vNextIndex();
    vNextTradingStates();
}

int C_MarketData::iPreviousYmd() const {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(iDayStart() - kSecondsPerDay, d, t);
    return d.iYear * 10000 + d.byMonth * 100 + d.byDay;
}

void C_MarketData::vNextGlobal() {
    if (m_uTrades % (m_universe.eSize() == E_Universe::kSmall ? 3 : 8) != 0) return;
    const int i = m_global.iNextUniverse();
    if (i < 0) return;
    std::vector<T_Packet> v;
    m_global.vStep(static_cast<int32_t>(std::lround(m_model.dForeign(i))), iYmd(), m_iTimeOfDay, v);
    for (T_Packet& p : v) m_dPending.push_back(std::move(p));
    // A spot rate that is this rate trades with it (on draws of its own, so
    // that the rest of the market plays as before).
    for (size_t u = 0; u < m_vContracts.size(); ++u) {
        const T_FuturesProduct& p = m_universe.vFuturesProducts()[size_t(m_universe.vFutures()[u].iProduct)];
        if (p.iUnderlyingForeign == i && !m_vContracts[u].bWithdrawn) vTradeFutures(u, m_linkedRandom, m_dPending);
    }
}

void C_MarketData::vNextIndex() {
    ++m_uTrades;
    vNextGlobal();
    vIndexesOnClock();
    if (m_uTrades % (m_universe.eSize() == E_Universe::kSmall ? 1 : 8) != 0) return;
    const int i = m_indexes.iNextUniverse();
    if (i < 0) return;
    // The breadth counts the stocks as played: a limit-up stock is also up,
    // a limit-down one also down; a stock without a trade is only untraded.
    int16_t aan[2][6] = {};
    for (const T_Stock& t : m_vStocks) {
        int16_t* an = aan[t.bOtc ? 1 : 0];
        if (t.iTotal == 0 || t.iLast == 0) ++an[5];
        else if (t.iLast > t.iReference) ++an[0];
        else if (t.iLast < t.iReference) ++an[1];
        else ++an[2];
        if (t.iTotal != 0 && t.iLast != 0 && t.iLast >= t.iUp) ++an[3];
        if (t.iTotal != 0 && t.iLast != 0 && t.iLast <= t.iDown) ++an[4];
    }
    m_indexes.vSetBreadth(false, aan[0]);
    m_indexes.vSetBreadth(true, aan[1]);
    std::vector<T_Packet> v;
    const bool bTicked = m_indexes.bStep(static_cast<int32_t>(std::lround(m_model.dIndex(i))), m_iTimeOfDay, v);
    for (T_Packet& p : v) m_dPending.push_back(std::move(p));
    // The weighted index's value also goes as the legacy five-second value.
    const C_IndexMarket::T_Index& w = m_indexes.vIndexes().front();
    if (bTicked && w.iUniverse == i && w.iLast > 0 && w.iLast <= 0xFFFFFF) {
        T_Packet p{'i', 1, 0, 0};
        for (int k = 0; k < 3; ++k) p.push_back(static_cast<uint8_t>(w.iLast >> (8 * k)));
        vPut16(p, static_cast<uint16_t>(w.iTime));
        m_dPending.push_back(std::move(p));
    }
    if (!bTicked) return;
    // The index futures' commodity rows trade with the index they quote.
    std::vector<T_Packet> vSpots;
    vTradeSpots(vSpots);
    for (T_Packet& p : vSpots) m_dPending.push_back(std::move(p));
}

void C_MarketData::vIndexesOnClock() {
    // The indexes take turns a round in eight (every round in the small
    // universe): some fifty of them at a tenth of the packets see their turn
    // minutes of the clock apart, and an index stood that far behind the
    // clock the stocks trade on.
    if (m_iTimeOfDay < 0) return;
    const auto& v = m_indexes.vIndexes();
    auto ticksOf = [&](const T_Spot& s) {
        const auto it = std::find_if(v.begin(), v.end(), [&](const C_IndexMarket::T_Index& x) { return x.iUniverse == s.iIndex; });
        return it == v.end() ? -1 : it->iTicks;
    };
    std::vector<int32_t> viBefore;
    for (const T_Spot& s : m_vSpots) viBefore.push_back(ticksOf(s));
    std::vector<T_Packet> vOut;
    if (!m_indexes.bKeepClock(m_iTimeOfDay, vOut)) return;
    for (T_Packet& p : vOut) m_dPending.push_back(std::move(p));
    // A repeated tick is no trade of the commodity rows quoting the index:
    // they trade with its next move.
    for (size_t u = 0; u < m_vSpots.size(); ++u)
        if (m_vSpots[u].iIndexTicks == viBefore[u]) m_vSpots[u].iIndexTicks = ticksOf(m_vSpots[u]);
}

void C_MarketData::vMinuteStep(int iSeconds) {
    // Trades of different stocks may carry earlier times: the clock only goes on.
    const int iMinute = iSeconds / 60;
    if (iMinute <= m_iClockMinute) return;
    m_iClockMinute = iMinute;
    m_dPending.push_back(oTimePacket(iSeconds));
    const int m = (iSeconds - 32400) / 60;
    if (iSeconds < 32400 || m > 270) return;
    // A clock that passed minutes in one step (a slow server's turn) sends
    // the series of every minute passed since the last one sent, with the
    // values they held (nothing traded between): each minute has its slot.
    for (int k = m_bIndexSeriesSent ? std::min(m_iIndexMinutes + 1, m) : m; k <= m; ++k)
        if (bIndexSeries(k, m_dPending)) {
            m_iIndexMinutes = k;
            m_bIndexSeriesSent = true;
        }
    if (m == 270 && !m_bSavedAtClose) {
        m_bSavedAtClose = true;
        m_dPending.push_back(oControl(15));
    }
}

bool C_MarketData::bIndexSeries(int iMinute, std::deque<T_Packet>& dOut) const {
    const std::vector<C_IndexMarket::T_Index>& v = m_indexes.vIndexes();
    if (v.empty() || v.front().iLast <= 0) return false;
    const C_IndexMarket::T_Index& w = v.front();
    const uint16_t wMinute = static_cast<uint16_t>(iMinute);
    T_Packet p01{0x01, 1};
    vPut16(p01, wMinute);
    for (int k = 0; k < 3; ++k) p01.push_back(static_cast<uint8_t>(std::min(w.iLast, 0xFFFFFF) >> (8 * k)));
    dOut.push_back(std::move(p01));
    T_Packet p0A{0x0A};
    vPut16(p0A, wMinute);
    vPut32(p0A, w.iLast);
    // The series keeps millions: a tenth of the index's thousandths of 億.
    vPut32(p0A, w.iAmount / 10);
    dOut.push_back(std::move(p0A));
    // Indexes 2-10: the first nine listed sector indexes (0 where fewer).
    T_Packet p0B{0x0B};
    vPut16(p0B, wMinute);
    int iSectors = 0;
    for (const C_IndexMarket::T_Index& x : v)
        if (iSectors < 9 && x.sID.rfind("M_0103", 0) == 0 && x.sID != "M_010300" &&
            std::strcmp(x.pszType, "STKTYPE") == 0) {
            vPut32(p0B, x.iLast);
            ++iSectors;
        }
    for (; iSectors < 9; ++iSectors) vPut32(p0B, 0);
    dOut.push_back(std::move(p0B));
    // B, S, T, b, s, t: buy and sell orders (volume, count) of the weighted
    // index's order statistics, its volume and its tick count.
    T_Packet p0C{0x0C};
    vPut16(p0C, wMinute);
    for (int32_t i : {w.aiOrders[0], w.aiOrders[2], w.iVolume, w.aiOrders[1], w.aiOrders[3], w.iTicks}) vPut32(p0C, i);
    dOut.push_back(std::move(p0C));
    // 'w': the market's traded amount so far (thousandths of 億) and the
    // amount series' value (millions).
    T_Packet pW{'w'};
    vPut32(pW, w.iAmount);
    vPut32(pW, w.iAmount / 10);
    dOut.push_back(std::move(pW));
    return true;
}

T_Packet C_MarketData::oTimePacket(int iSeconds) {
    return T_Packet{'z', static_cast<uint8_t>(iSeconds / 3600 % 24), static_cast<uint8_t>(iSeconds / 60 % 60),
                    static_cast<uint8_t>(iSeconds % 60)};
}

T_Packet C_MarketData::oControl(uint8_t byCommand, const char* pszText) {
    T_Packet v(21, 0);
    v[0] = '&';
    v[1] = byCommand;
    for (size_t i = 0; pszText[i] && i < 19; ++i) v[2 + i] = static_cast<uint8_t>(pszText[i]);
    return v;
}

T_Packet C_MarketData::oLimitRates(uint16_t wUp, uint16_t wDown) {
    T_Packet v{'%', 0};
    vPut16(v, wUp);
    vPut16(v, wDown);
    return v;
}

T_Packet C_MarketData::oNextStock() {
    if (m_dPending.empty()) {
        m_model.vStepMarket(m_dDaysPerRound);
        vNextTrade();
        vNextOtherMarkets();
        vNextIndex();
        vNextTradingStates();
    }
    if (m_dPending.empty()) return {};
    T_Packet v = std::move(m_dPending.front());
    m_dPending.pop_front();
    return v;
}

T_Packet C_MarketData::oNextFutures() {
    if (m_dFutures.empty()) vNextFutures(m_dFutures);
    if (m_dFutures.empty()) return {};
    T_Packet v = std::move(m_dFutures.front());
    m_dFutures.pop_front();
    return v;
}

std::vector<T_Packet> C_MarketData::vOptionSnapshot() const {
    T_PacketDate tPrev{};
    T_PacketTime tTime{};
    vSecondsToDateTime(iDayStart() - kSecondsPerDay, tPrev, tTime);
    std::vector<T_Packet> v;
    m_options.vSnapshot(iDayStart(), m_iMonth, m_iDay, tPrev.byMonth, tPrev.byDay, v);
    return v;
}

void C_MarketData::vNextOptions(std::deque<T_Packet>& dOut) {
    // Seconds: the clock's time of day, else from 08:45 one per option trade.
    const int32_t iTime =
        iDayStart() + (m_iTimeOfDay >= 0 ? std::min(m_iTimeOfDay, 86399)
                                         : 31500 + static_cast<int32_t>(std::min<uint64_t>(m_options.uTrades(), 18000)));
    m_options.vStep(m_model, iTime, m_iMonth, m_iDay, dOut);
}

T_Packet C_MarketData::oNextOptions() {
    if (m_dOptions.empty()) vNextOptions(m_dOptions);
    if (m_dOptions.empty()) return {};
    T_Packet v = std::move(m_dOptions.front());
    m_dOptions.pop_front();
    return v;
}

namespace {

// The futures commodities of the contracts (index word and route), once each.
std::vector<std::pair<uint16_t, uint8_t>> vCommodities(const std::vector<C_MarketData::T_Contract>& v) {
    std::vector<std::pair<uint16_t, uint8_t>> vOut;
    for (const C_MarketData::T_Contract& c : v)
        if (std::find(vOut.begin(), vOut.end(), std::make_pair(c.wIndex, c.byRoute)) == vOut.end())
            vOut.emplace_back(c.wIndex, c.byRoute);
    return vOut;
}

}  // namespace

std::vector<T_Packet> C_MarketData::vSessionRows() const {
    // Per TAIEX-futures commodity its two session rows (contracts 0xF1 and
    // the commodity row 0xF0): list 1 the day session, list 2 the night
    // session, the same-day list both, then the period count 2. The periods
    // are tick times of the trade date, as the options' are: the night
    // session from 15:00 the evening before to 05:00, the day session
    // 08:45-13:45 (a tick chart places the day's ticks in them).
    const int32_t iMidnight = iDayStart() - 46800;
    const std::vector<std::pair<int32_t, int32_t>> vDay = {{iMidnight + 31500, iMidnight + 49500}},
                                                   vNight = {{iMidnight - 86400 + 54000, iMidnight + 18000}};
    auto oList = [](uint32_t dwKey, int iList, const std::vector<std::pair<int32_t, int32_t>>& vPeriods) {
        T_Packet v{'|'};
        vPut16(v, 326);
        vPut32(v, static_cast<int32_t>(dwKey));
        v.push_back(static_cast<uint8_t>(iList | vPeriods.size() << 3));
        for (auto [iOpen, iClose] : vPeriods) {
            vPut32(v, iOpen);
            vPut32(v, iClose);
            v.push_back(0);
        }
        return v;
    };
    std::vector<T_Packet> v;
    for (const auto& [wIndex, byRoute] : vCommodities(m_vContracts)) {
        if (byRoute != kTaifexKind) continue;
        for (uint8_t byRow : {uint8_t{0xF1}, uint8_t{0xF0}}) {
            const uint32_t dwKey = byRow | static_cast<uint32_t>(wIndex) << 8 | static_cast<uint32_t>(byRoute) << 24;
            v.push_back(oList(dwKey, 0, vDay));
            v.push_back(oList(dwKey, 1, vNight));
            v.push_back(oList(dwKey, 2, {vNight[0], vDay[0]}));
            T_Packet c{'|'};
            vPut16(c, 327);
            vPut32(c, static_cast<int32_t>(dwKey));
            c.push_back(2);
            v.push_back(c);
        }
    }
    return v;
}

std::vector<T_Packet> C_MarketData::vFuturesTrialChange(bool bTrial) {
    if (bTrial) return vTrialOpening(false);
    m_uTrialLeft = 0;
    std::vector<T_Packet> v;
    for (const auto& [wIndex, byRoute] : vCommodities(m_vContracts)) v.push_back(oMarketState(wIndex, byRoute, ""));
    return v;
}

std::vector<T_Packet> C_MarketData::vTrialOpening(bool bClearAfterTrades) {
    std::vector<T_Packet> v;
    for (const auto& [wIndex, byRoute] : vCommodities(m_vContracts)) v.push_back(oMarketState(wIndex, byRoute, "試撮"));
    for (const T_Contract& c : m_vContracts) {
        if (c.bWithdrawn) continue;
        const int32_t iStep = iTickOf(c, c.iReference);
        int32_t aiBid[5], aiAsk[5], aiBidVolume[5], aiAskVolume[5];
        for (int i = 0; i < 5; ++i) {
            aiBid[i] = std::max<int32_t>(1, c.iReference - (i + 1) * iStep);
            aiAsk[i] = c.iReference + (i + 1) * iStep;
            aiBidVolume[i] = 5 * (i + 1);
            aiAskVolume[i] = 4 * (i + 1);
        }
        v.push_back(oMisTrialBook(true, c.dwKey(), aiBid, aiBidVolume));
        v.push_back(oMisTrialBook(false, c.dwKey(), aiAsk, aiAskVolume));
        v.push_back(oMisTrialTrade(c.dwKey(), c.iReference * 12, c.iReference, 12));
    }
    m_uTrialLeft = bClearAfterTrades ? kTrialTrades : 0;
    return v;
}

void C_MarketData::vNextFutures(std::deque<T_Packet>& dOut) {
    if (m_vContracts.empty()) return;
    if (m_uTrialLeft > 0 && --m_uTrialLeft == 0)
        for (const auto& [wIndex, byRoute] : vCommodities(m_vContracts)) dOut.push_back(oMarketState(wIndex, byRoute, ""));
    size_t u = m_uNext;
    // A withdrawn contract trades no more; one trading with its stock has no turn here.
    auto bOutOfTurn = [this](size_t i) { return m_vContracts[i].bWithdrawn || m_universe.vFutures()[i].bWithStock; };
    for (size_t k = 0; k < m_vContracts.size() && bOutOfTurn(u); ++k) u = (u + 1) % m_vContracts.size();
    if (bOutOfTurn(u)) return;
    m_uNext = (u + 1) % m_vContracts.size();
    vTradeFutures(u, m_model.rRandom(), dOut);
}

int32_t C_MarketData::iForeignLast(int iForeign) const {
    for (const C_GlobalMarket::T_Symbol& x : m_global.vSymbols())
        if (x.iUniverse == iForeign) return x.iLast > 0 ? x.iLast : x.iReference;
    return 0;
}

void C_MarketData::vTradeFutures(size_t u, C_Random& r, std::deque<T_Packet>& dOut) {
    T_Contract& c = m_vContracts[u];
    const int32_t iPriceBefore = c.iPrice;
    const T_FuturesProduct& p = m_universe.vFuturesProducts()[size_t(m_universe.vFutures()[u].iProduct)];
    if (p.iUnderlyingForeign >= 0) {
        // The foreign rate's own price, as its stream last quoted it.
        if (const int32_t iRate = iForeignLast(p.iUnderlyingForeign); iRate > 0) c.iPrice = iRate;
        r.iBelow(7);  // the step its own walk drew: the rest of the market stays the seed's
    } else if (p.iUnderlyingIndex < 0 && p.iUnderlyingStock < 0) {
        // A contract of its own: a few steps at a time, within 10.0 to 6000.0.
        const int32_t iPrice = c.iPrice + (r.iBelow(7) - 3) * iFuturesTick(p, c.iPrice);
        const double dPoints = iPrice / std::pow(10.0, c.iDecimals);
        if (dPoints > 10.0 && dPoints < 6000.0) c.iPrice = iPrice;
    } else {
        // On the contract's steps, as the exchange matches.
        c.iPrice = iFuturesOnTick(p, m_model.dFutures(static_cast<int>(u)));
    }
    const int32_t iBefore = c.iVolume;
    c.iVolume += 1 + r.iBelow(20);
    // A trade opens positions when the price rises, closes some when it
    // falls (no draw of the model's random stream: the market stays the
    // same seed's).
    const int32_t iTraded = c.iVolume - iBefore;
    if (c.byMonth != 0)
        c.iOpenInterest = std::max<int32_t>(0, c.iOpenInterest + (c.iPrice >= iPriceBefore ? iTraded : -iTraded / 2));
    c.iPeriodHigh = std::max(c.iPeriodHigh, c.iPrice);
    c.iPeriodLow = std::min(c.iPeriodLow, c.iPrice);
    (c.iPrice >= iPriceBefore ? c.iBuyTrades : c.iSellTrades) += 1;
    // The trade's packets: the book around it (a step apart), the trade and
    // the order totals.
    const int32_t iStep = iTickOf(c, c.iPrice);
    int32_t aiBid[5], aiAsk[5], aiBidVolume[5], aiAskVolume[5];
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = std::max<int32_t>(1, c.iPrice - (i + 1) * iStep);
        aiAsk[i] = c.iPrice + (i + 1) * iStep;
        aiBidVolume[i] = 1 + r.iBelow(50);
        aiAskVolume[i] = 1 + r.iBelow(50);
    }
    // Seconds: the clock's time of day, else from 08:45 one per trade of
    // the contract.
    const int32_t iTime = iDayStart() + (m_iTimeOfDay >= 0 ? std::min(m_iTimeOfDay, 86399)
                                                           : 31500 + static_cast<int32_t>(std::min<uint32_t>(c.dwSequence, 18000)));
    const uint32_t dwKey = c.dwKey();
    const T_FuturesOrderTotals o = tFuturesOrderTotals(c.iBuyTrades, c.iSellTrades, c.iVolume);
    const int32_t aiTotals[5] = {o.iBuyOrders, o.iBuyLots, o.iSellOrders, o.iSellLots, c.iVolume};
    c.vLast = {oMisBook(true, dwKey, aiBid, aiBidVolume), oMisBook(false, dwKey, aiAsk, aiAskVolume),
               oMisTrade(dwKey, {c.iPrice, c.iVolume - iBefore, iTime, c.iVolume, c.iBuyTrades, c.iSellTrades,
                                 c.dwSequence, static_cast<uint8_t>(m_iMonth), static_cast<uint8_t>(m_iDay)}),
               oMisTotals(dwKey, aiTotals),
               oMisStatistics(dwKey, c.iPeriodHigh, c.iPeriodLow, static_cast<int32_t>(c.dwSequence + 1), c.iReference,
                              c.iOpenInterest),
               oMisOrderCounts(dwKey, iTime, c.dwSequence)};
    ++c.dwSequence;
    dOut.insert(dOut.end(), c.vLast.begin(), c.vLast.end());
    dOut.push_back(oFuturesRecord(c.byMonth, c.wIndex, c.byRoute, c.iPrice, c.iVolume, c.iDecimals));
    // A leg's trade moves every spread it is a leg of.
    for (T_Spread& t : m_spreads.vSpreads()) {
        if (t.bWithdrawn || (t.uNear != u && t.uNext != u)) continue;
        std::vector<T_Packet> v;
        m_spreads.vTrade(t, m_vContracts[t.uNear].iPrice, m_vContracts[t.uNext].iPrice, iTime,
                         static_cast<uint8_t>(m_iMonth), static_cast<uint8_t>(m_iDay), v);
        dOut.insert(dOut.end(), v.begin(), v.end());
    }
}

int C_MarketData::iNextStock() {
    // The earliest turn; ties go to the first stock.
    if (m_qTurns.empty())
        for (size_t i = 0; i < m_vTurn.size(); ++i) m_qTurns.emplace(m_vTurn[i], i);
    const size_t uBest = m_qTurns.top().second;
    m_qTurns.pop();
    m_vTurn[uBest] += m_vStride[uBest];
    m_qTurns.emplace(m_vTurn[uBest], uBest);
    return static_cast<int>(uBest);
}

void C_MarketData::vNextTrade() {
    if (m_vStocks.empty()) return;
    const int iStock = iNextStock();
    T_Stock& t = m_vStocks[size_t(iStock)];
    C_Random& r = m_model.rRandom();
    // Its own part moves by the time between its trades.
    m_model.vStepStock(t.iUniverse, m_dDaysPerRound * std::min(m_vStride[size_t(iStock)], 1e4));
    int32_t iBid = std::clamp(iOnTick(m_model.dStock(t.iUniverse), true), t.iDown, t.iUp);
    bool bAtAsk = r.iBelow(2) == 0;
    const double dFactor = std::exp(0.8 * r.dNormal() - 0.32);
    double dLots = m_vMeanLots[size_t(iStock)] * dFactor;
    if (bLimitRunStock(iStock)) vLimitRunStep(t, iBid, bAtAsk, dLots);
    // Large orders are twice the stock's mean trade and more, small ones
    // under half of it.
    const int iSize = dFactor >= 2.0 ? 0 : dFactor < 0.5 ? 2 : 1;
    vTradeAt(t, iBid, bAtAsk, std::max(1, static_cast<int32_t>(std::lround(dLots))), iSize, r);
    // Every other trade of a stock with futures trading with it, one of
    // its futures months trades in turn at the stock's new price.
    if (t.wSequence % 2 != 0) return;
    std::vector<size_t> vLinked;
    for (const auto& [iStock, u] : m_vWithStock)
        if (iStock == t.iUniverse && !m_vContracts[u].bWithdrawn) vLinked.push_back(u);
    if (!vLinked.empty())
        vTradeFutures(vLinked[m_uStockFuturesTurn++ % vLinked.size()], m_stockFuturesRandom, m_dPending);
}

void C_MarketData::vSetLimitRuns(bool bOn) {
    m_iLimitRunStock = -1;
    if (!bOn) return;
    for (size_t i = 0; i < m_vStocks.size() && i < m_vStride.size(); ++i)
        if (m_vStocks[i].byType != 'S' && (m_iLimitRunStock < 0 || m_vStride[i] < m_vStride[size_t(m_iLimitRunStock)]))
            m_iLimitRunStock = static_cast<int>(i);
}

bool C_MarketData::bLimitRunStock(int iStock) const {
    if (m_universe.eSize() != E_Universe::kFull) return iStock == m_iLimitRunStock;
    return m_vStocks[size_t(iStock)].byType != 'S' && (static_cast<uint32_t>(iStock) * 2654435761u + m_dwSeed) % 100 == 7;
}

void C_MarketData::vLimitRunStep(const T_Stock& t, int32_t& iBid, bool& bAtAsk, double& dLots) const {
    const int iStep = t.wSequence % 30;
    if (iStep >= 2 && iStep < 5) {  // at the limit up, then one tick under it
        iBid = t.iUp;
        bAtAsk = true;
    } else if (iStep == 5) {
        iBid = t.iUp - iStockTick(t.iUp - 1);
        bAtAsk = false;
    } else if (iStep >= 8 && iStep < 11) {  // at the limit down, then one tick over it
        iBid = t.iDown;
        bAtAsk = false;
    } else if (iStep == 11) {
        iBid = t.iDown + iStockTick(t.iDown);
        bAtAsk = true;
    } else if (iStep >= 14 && iStep < 18) {  // a run of big trades at the ask
        bAtAsk = true;
        dLots = 60;
    } else if (iStep >= 20 && iStep < 24) {  // a run at the bid
        bAtAsk = false;
    }
}

void C_MarketData::vNextOtherMarkets() {
    if (m_uTrades % kStockTradesPerOther[m_universe.eSize() == E_Universe::kFull] != 0) return;
    // Warrants and emerging stocks take turns (three warrants to one
    // emerging stock in the full market); each list round robin.
    const bool bFull = m_universe.eSize() == E_Universe::kFull;
    const bool bWarrant = !m_vWarrants.empty() && (m_vEmerging.empty() || m_uOtherTurns++ % (bFull ? 4 : 2) != 0);
    if (bWarrant) {
        vTradeWarrant(m_vWarrants[m_uNextWarrant]);
        m_uNextWarrant = (m_uNextWarrant + 1) % m_vWarrants.size();
    } else if (!m_vEmerging.empty()) {
        vTradeEmerging(m_vEmerging[m_uNextEmerging]);
        m_uNextEmerging = (m_uNextEmerging + 1) % m_vEmerging.size();
    }
}

void C_MarketData::vTradeWarrant(T_Stock& t) {
    C_Random& r = m_otherRandom;
    const int32_t iBid = std::clamp(iOnTick(m_model.dWarrant(t.iUniverse), true), t.iDown, t.iUp);
    const bool bAtAsk = r.iBelow(2) == 0;
    const int32_t iLots = 1 + r.iBelow(50);
    vTradeAt(t, iBid, bAtAsk, iLots, iLots > 35 ? 0 : iLots <= 10 ? 2 : 1, r);
}

void C_MarketData::vTradeEmerging(T_Emerging& t) {
    C_Random& r = m_otherRandom;
    const int32_t iBid = iOnTick(m_model.dStock(t.iUniverse), true);
    const int32_t iStep = iStockTick(iBid);
    const bool bAtAsk = r.iBelow(2) == 0;
    t.iLast = bAtAsk ? iBid + iStep : iBid;
    t.iTickVolume = 1000 * (1 + r.iBelow(20));
    t.iTotal += t.iTickVolume;
    t.iAmount = static_cast<int32_t>(std::min<int64_t>(int64_t{t.iAmount} + int64_t{t.iLast} * t.iTickVolume / 100, 0x7FFFFFFF));
    ++t.iTrades;
    if (t.iOpen == 0) t.iOpen = t.iHigh = t.iLow = t.iLast;
    t.iHigh = std::max(t.iHigh, t.iLast);
    t.iLow = std::min(t.iLow, t.iLast);
    int32_t aiBid[5], aiAsk[5], aiBidVolume[5], aiAskVolume[5];
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = std::max(1, iBid - i * iStep);
        aiAsk[i] = iBid + (i + 1) * iStep;
        aiBidVolume[i] = 1000 * (1 + r.iBelow(30));
        aiAskVolume[i] = 1000 * (1 + r.iBelow(30));
    }
    const uint16_t wTime = static_cast<uint16_t>(
        m_iTimeOfDay >= 0 ? std::min(m_iTimeOfDay, 65535) : 32400 + std::min<int>(t.wSequence, 16200));
    const int32_t iAverage = static_cast<int32_t>(int64_t{t.iAmount} * 100 / std::max(t.iTotal, 1));
    t.vLast = {oEmergingBook(true, t.wCode, aiBid, aiBidVolume), oEmergingBook(false, t.wCode, aiAsk, aiAskVolume),
               oEmergingSummary(t.wCode, t.iOpen, t.iHigh, t.iLow, iAverage, t.iLast, t.iTickVolume),
               oEmergingTotals(t.wCode, t.iAmount, t.iTotal, t.iTrades)};
    m_dPending.insert(m_dPending.end(), t.vLast.begin(), t.vLast.end());
    // The tick, numbered from 0, after the values it shows.
    m_dPending.push_back(oEmergingTrade(t.wCode, t.wSequence++, aiBid[0], aiAsk[0], t.iLast, t.iTickVolume, wTime));
}

void C_MarketData::vTradeAt(T_Stock& t, int32_t iBid, bool bAtAsk, int32_t iLots, int iSize, C_Random& r) {
    t.iLast = bAtAsk ? std::min(iBid + iStockTick(iBid), t.iUp) : iBid;
    const int32_t iBefore = t.iTotal;
    t.iTotal = std::min(t.iTotal + iLots, 0xFFFFFF);
    t.iTickVolume = t.iTotal - iBefore;
    (bAtAsk ? t.iOuter : t.iInner) += t.iTickVolume;
    // The client numbers a day's ticks from 0: the first trade is tick 0.
    const uint16_t wNumber = t.wSequence++;
    // Seconds of the day: the clock's, else from 09:00 one per trade of
    // the stock, to 13:30.
    const uint16_t wTime = static_cast<uint16_t>(
        m_iTimeOfDay >= 0 ? std::min(m_iTimeOfDay, 86399) : 32400 + std::min<int>(t.wSequence, 16200));
    vMinuteStep(wTime);
    // The book around the trade: a trade at the ask leaves the best ask
    // at its price, one at the bid the best bid.
    const int32_t iStepPrice = iStockTick(t.iLast);
    const int32_t iBestBid = bAtAsk ? t.iLast - iStepPrice : t.iLast;
    int32_t aiBid[5], aiBidVolume[5], aiAsk[5], aiAskVolume[5];
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = iBestBid - i * iStepPrice;
        aiAsk[i] = iBestBid + (i + 1) * iStepPrice;
        aiBidVolume[i] = 1 + r.iBelow(300);
        aiAskVolume[i] = 1 + r.iBelow(300);
    }
    t.iBestBid = aiBid[0];
    t.iBestBidVolume = aiBidVolume[0];
    t.iBestAsk = aiAsk[0];
    t.iBestAskVolume = aiAskVolume[0];
    t.vBook = oTyped(t, oStockBook(t.bOtc, t.wCode, aiBid, aiBidVolume, aiAsk, aiAskVolume));
    m_dPending.push_back(t.vBook);
    m_dPending.push_back(oTyped(t, oStockPrice(t.bOtc, 't', t.wCode, t.iLast)));
    // Open, high and low come as prices of their own.
    if (t.iHigh == 0) m_dPending.push_back(oTyped(t, oStockPrice(t.bOtc, 'o', t.wCode, t.iOpen = t.iLast)));
    if (t.iLast > t.iHigh) m_dPending.push_back(oTyped(t, oStockPrice(t.bOtc, 'h', t.wCode, t.iHigh = t.iLast)));
    if (t.iLow == 0 || t.iLast < t.iLow)
        m_dPending.push_back(oTyped(t, oStockPrice(t.bOtc, 'l', t.wCode, t.iLow = t.iLast)));
    m_dPending.push_back(oTyped(t, oStockVolume(t.bOtc, bAtAsk, t.wCode, wNumber, wTime, t.iTotal)));
    // A lot is 1,000 shares, prices are in hundredths.
    t.uAmount += static_cast<uint64_t>(t.iTickVolume) * static_cast<uint64_t>(std::max(t.iLast, 0)) * 10u;
    const int iSlot = (bAtAsk ? 0 : 3) + iSize;
    t.aiSizeVolumes[iSlot] += t.iTickVolume;
    m_dPending.push_back(oTyped(t, oStockAmount(t.bOtc, t.wCode, t.uAmount)));
    m_dPending.push_back(oTyped(t, oStockSizeVolume(t.bOtc, t.wCode, iSlot, t.aiSizeVolumes[iSlot])));
    if (t.byType == 0) vLendingStep(t, wTime);
}

void C_MarketData::vLendingStep(T_Stock& t, uint16_t wTime) {
    // A listed or OTC stock's sellable balance: before the open with its
    // first trade, then lower (or the same) with every fourth trade. The
    // amounts follow from the code and the tick number, not the market's
    // random draws.
    if (t.dwLendingTicks == 0) {
        t.iLendingBalance = 1000 * (200 + static_cast<int32_t>(t.wCode % 97) * 10);
        m_dPending.push_back(oStockShortSale(t.bOtc, t.wCode, 0, t.iLendingBalance, t.dwLendingTicks++));
        return;
    }
    if (t.wSequence % 4 != 0) return;
    const int32_t iDrop = 1000 * static_cast<int32_t>((t.wCode * 7u + t.dwLendingTicks * 13u) % 20u);
    t.iLendingBalance = std::max(0, t.iLendingBalance - iDrop);
    m_dPending.push_back(oStockShortSale(t.bOtc, t.wCode, wTime, t.iLendingBalance, t.dwLendingTicks++));
}

T_Packet C_MarketData::oDatePacket(int iYear, int iMonth, int iDay, uint8_t byStatus) {
    T_PacketDate tDate{};
    tDate.iYear = iYear;
    tDate.byMonth = static_cast<uint8_t>(iMonth);
    tDate.byDay = static_cast<uint8_t>(iDay);
    T_PacketTime tTime{};
    const int32_t iSeconds = static_cast<int32_t>(lDateTimeToSeconds(tDate, tTime));
    T_Packet v{'Z', byStatus, 0x0E, 0x01};  // 270 trading minutes
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iSeconds) >> (8 * i)));
    return v;
}

uint8_t C_MarketData::byMarketStatus(double dSeconds) {
    switch (C_MarketClock::eStockSession(dSeconds)) {
    case kContinuous: case kClosingCall: return 0xBB;
    case kPreOpen: case kAfterHours: return 0xCC;
    default: return 0xFF;
    }
}

T_Packet C_MarketData::oStockStateRecord(const std::string& sCode, const std::vector<C_IndexMarket::T_Field>& v) {
    return C_IndexMarket::oTableRecord(0x003, 1, sCode, v);
}

T_Packet C_MarketData::oStockStatus(uint16_t wCode, uint8_t byTrend) {
    T_Packet v{'6'};
    vPut16(v, wCode);
    v.push_back(0);
    v.push_back(byTrend);
    return v;
}

T_Packet C_MarketData::oStockHint(uint16_t wCode, uint8_t byCategory, const char* pszText) {
    // 'P', the 32-bit key (code word, kind word 0), 'H', the category as an
    // int, a letter, then up to 16 bytes of text.
    T_Packet v{'P'};
    vPut16(v, wCode);
    vPut16(v, 0);
    v.push_back('H');
    vPut32(v, byCategory);
    v.push_back('N');
    for (const char* p = pszText; *p && v.size() < 27; ++p) v.push_back(static_cast<uint8_t>(*p));
    return v;
}

std::vector<T_Packet> C_MarketData::vAttentionHints() const {
    int n = 0;
    for (const T_Stock& t : m_vStocks)
        if (!t.bOtc && t.byType == 0 && ++n == 2) return {oStockHint(t.wCode, 1, "注意")};
    return {};
}

std::vector<T_Packet> C_MarketData::vTradingStates(bool bResumed) const {
    std::vector<const T_Stock*> v;
    for (const T_Stock& t : m_vStocks)
        if (!t.bOtc && t.byType == 0 && v.size() < 4) v.push_back(&t);
    std::vector<T_Packet> vOut;
    if (v.size() < 4) return vOut;
    const int32_t iTime = m_iTimeOfDay < 0 ? 93000
                                           : m_iTimeOfDay / 3600 * 10000 + m_iTimeOfDay / 60 % 60 * 100 + m_iTimeOfDay % 60;
    if (bResumed) vOut.push_back(oStockStateRecord(v[0]->sCode, {{219, 0}, {218, iTime}}));
    else vOut.push_back(oStockStateRecord(v[0]->sCode, {{217, iTime}, {219, 1}}));
    vOut.push_back(oStockStatus(v[1]->wCode, 2));
    vOut.push_back(oStockStatus(v[2]->wCode, 3));
    vOut.push_back(oStockStateRecord(v[3]->sCode, {{222, 1}}));
    return vOut;
}

void C_MarketData::vNextTradingStates() {
    if (m_uTrades != kStatesAt && m_uTrades != kResumeAt) return;
    if (m_uStatesSentAt == m_uTrades) return;
    m_uStatesSentAt = m_uTrades;
    std::vector<T_Packet> v = vTradingStates(m_uTrades == kResumeAt);
    // The resumption changes the halt alone.
    if (m_uTrades == kResumeAt && !v.empty()) v.resize(1);
    for (T_Packet& p : v) m_dPending.push_back(std::move(p));
}

T_Packet C_MarketData::oMarketTrialState(int32_t iState) {
    return C_IndexMarket::oTableRecord(0x003, 1, "##TSE", {{234, iState}});
}

T_Packet C_MarketData::oStockTrial(bool bOtc, uint16_t wCode, int32_t iVolume, int32_t iPrice) {
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('}');
    vPut16(v, wCode);
    vPut32(v, iVolume);
    v.push_back(0x08);  // trial values present
    v.push_back(0);     // two decimals
    vPut32(v, iPrice);
    // Read back by the stock layouts as a 32-bit volume.
    vPut32(v, iVolume);
    return v;
}

T_Packet C_MarketData::oStockBoardVolumes(bool bOtc, uint16_t wCode, const int32_t (&aiVolumes)[4]) {
    T_Packet v = oStart(bOtc);
    v.push_back(0xA2);
    v.push_back(0);
    vPut16(v, wCode);
    // The count, then each value: the top two bits of the first byte say
    // how many bytes follow it, low byte first.
    auto vCompactValue = [&v](int32_t i) {
        const uint32_t u = static_cast<uint32_t>(std::clamp<int32_t>(i, 0, 0x3FFFFFFF));
        const int k = u < 0x40u ? 0 : u < 0x4000u ? 1 : u < 0x400000u ? 2 : 3;
        v.push_back(static_cast<uint8_t>(k << 6 | u >> (8 * k)));
        for (int b = 0; b < k; ++b) v.push_back(static_cast<uint8_t>(u >> (8 * b)));
    };
    vCompactValue(4);
    for (int32_t i : aiVolumes) vCompactValue(i);
    return v;
}

int32_t C_MarketData::iTrialState() const {
    if (m_iTimeOfDay < 0) return 0;
    const int d = m_iTimeOfDay % 86400;
    return d < 30600 ? 0 : d < 32400 ? 1 : 2;
}

void C_MarketData::vSessionChange(double dSeconds, std::vector<T_Packet>& vOut) const {
    vOut.push_back(oDatePacket(m_iYear, m_iMonth, m_iDay, byMarketStatus(dSeconds)));
    const E_Session e = C_MarketClock::eStockSession(dSeconds);
    if (e == kPreOpen) vOut.push_back(oMarketTrialState(1));
    if (e == kContinuous) vOut.push_back(oMarketTrialState(2));
}

T_Packet C_MarketData::oNextTrial() {
    if (m_vStocks.empty()) return {};
    const int iStock = iNextStock();
    T_Stock& t = m_vStocks[size_t(iStock)];
    C_Random& r = m_model.rRandom();
    // The orders of the pre-open move the stock's own part a little; the
    // open at 09:00 goes on from there.
    m_model.vStepStock(t.iUniverse, 0.05 * m_dDaysPerRound * std::min(m_vStride[size_t(iStock)], 1e4));
    t.iTrialPrice = std::clamp(iOnTick(m_model.dStock(t.iUniverse), true), t.iDown, t.iUp);
    const double dLots = 0.3 * m_vMeanLots[size_t(iStock)] * std::exp(0.8 * r.dNormal() - 0.32);
    t.iTrialVolume = std::min(t.iTrialVolume + std::max(1, static_cast<int32_t>(std::lround(dLots))), 0xFFFFFF);
    return oStockTrial(t.bOtc, t.wCode, t.iTrialVolume, t.iTrialPrice);
}

T_Packet C_MarketData::oNextFixedPrice() {
    if (m_vStocks.empty()) return {};
    const int iStock = iNextStock();
    T_Stock& t = m_vStocks[size_t(iStock)];
    C_Random& r = m_model.rRandom();
    // Fixed-price trading is a small part of the day, at the close.
    const double dLots = 0.05 * m_vMeanLots[size_t(iStock)] * std::exp(0.8 * r.dNormal() - 0.32);
    t.iFixedVolume = std::min(t.iFixedVolume + std::max(1, static_cast<int32_t>(std::lround(dLots))), 0xFFFFFF);
    return oStockBoardVolumes(t.bOtc, t.wCode, {0, 0, t.iFixedVolume, t.iPrevFixedVolume});
}

T_Packet C_MarketData::oFuturesRecord(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, int32_t iPrice,
                                      int32_t iVolume, int iDecimals) {
    // '|' and 50941, then the record: flag 0x81 (4-byte key, kind 1), id
    // 0x941, key bytes month, index, route; two values: field 7 (last price,
    // whole points or one decimal) and field 9 (total volume), each in 2 to 4 bytes.
    T_Packet v = {0x7C, 0xFD, 0xC6, 0x81, 0x41, 0x09, byMonth, static_cast<uint8_t>(wIndex),
                  static_cast<uint8_t>(wIndex >> 8), byRoute, 0x02};
    auto vValue = [&v](uint8_t byField, uint8_t byKind, int32_t i) {
        const uint32_t u = static_cast<uint32_t>(std::max(i, 0));
        const int n = u > 0xFFFFFF ? 4 : u > 0xFFFF ? 3 : 2;
        v.push_back(byField);
        v.push_back(static_cast<uint8_t>(byKind | (n - 1)));
        for (int k = 0; k < n; ++k) v.push_back(static_cast<uint8_t>(u >> (8 * k)));
    };
    // A decimal value's type byte: kind 2, its decimals less one in bits 3-2.
    vValue(0x07, iDecimals <= 0 ? 0x00 : static_cast<uint8_t>(0x20 | (std::min(iDecimals, 4) - 1) << 2), iPrice);
    vValue(0x09, 0x00, iVolume);
    return v;
}

namespace {

// '|', the code, the key, a zero strike and call/put byte.
T_Packet oMis(uint16_t wCode, uint32_t dwKey) {
    T_Packet v{'|'};
    vPut16(v, wCode);
    vPut32(v, static_cast<int32_t>(dwKey));
    vPut32(v, 0);
    v.push_back(0);
    return v;
}

void vPutText(T_Packet& v, const char* psz) {
    v.insert(v.end(), psz, psz + std::strlen(psz));
    v.push_back(0);
}

}  // namespace

T_Packet C_MarketData::oMisContract(uint32_t dwKey, uint8_t byDecimals, const char* pszCode, const char* pszName) {
    T_Packet v = oMis(322, dwKey);
    v.push_back(byDecimals);
    v.insert(v.end(), 4, 0);  // contract byte and three spare bytes
    vPutText(v, pszCode);
    vPutText(v, pszName);
    return v;
}

T_Packet C_MarketData::oMisExchangeId(uint32_t dwKey, const char* pszId) {
    T_Packet v = oMis(422, dwKey);
    vPutText(v, pszId);
    return v;
}

namespace {

// Three int32 values.
T_Packet oMisThree(uint16_t wCode, uint32_t dwKey, int32_t i1, int32_t i2, int32_t i3) {
    T_Packet v = oMis(wCode, dwKey);
    for (int32_t i : {i1, i2, i3}) vPut32(v, i);
    return v;
}

}  // namespace

T_Packet C_MarketData::oMisLimits(uint32_t dwKey, int32_t iUp, int32_t iReference, int32_t iDown) {
    return oMisThree(2309, dwKey, iUp, iReference, iDown);
}

T_Packet C_MarketData::oMisPreviousDay(uint32_t dwKey, uint8_t byMonth, uint8_t byDay, int32_t iReference) {
    T_Packet v = oMis(324, dwKey);
    v.push_back(byMonth);
    v.push_back(byDay);
    vPut32(v, iReference);
    return v;
}

namespace {

// Five prices, then five volumes.
T_Packet oMisFiveLevels(uint16_t wCode, uint32_t dwKey, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]) {
    T_Packet v = oMis(wCode, dwKey);
    for (int32_t i : aiPrice) vPut32(v, i);
    for (int32_t i : aiVolume) vPut32(v, i);
    return v;
}

}  // namespace

T_Packet C_MarketData::oMisBook(bool bBid, uint32_t dwKey, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]) {
    return oMisFiveLevels(bBid ? 2311 : 2312, dwKey, aiPrice, aiVolume);
}

T_Packet C_MarketData::oMisTrialBook(bool bBid, uint32_t dwKey, const int32_t (&aiPrice)[5],
                                     const int32_t (&aiVolume)[5]) {
    return oMisFiveLevels(bBid ? 9293 : 9495, dwKey, aiPrice, aiVolume);
}

T_Packet C_MarketData::oMisTrialTrade(uint32_t dwKey, int32_t iValue, int32_t iPrice, int32_t iVolume) {
    return oMisThree(9697, dwKey, iValue, iPrice, iVolume);
}

T_Packet C_MarketData::oMarketState(uint16_t wIndex, uint8_t byRoute, const char* pszState) {
    // '|', 50941, flag 0x81 (4-byte key, kind 1), id 0x941, the key
    // (month 0), one value: 市場狀態 as text.
    T_Packet v{'|'};
    vPut16(v, 50941);
    v.insert(v.end(), {0x81, 0x41, 0x09, 0x00, static_cast<uint8_t>(wIndex), static_cast<uint8_t>(wIndex >> 8), byRoute, 1});
    uint8_t id[4], b[64];
    const int32_t n = iEncodeFieldId(iDyFieldId("市場狀態"), id), m = iEncodeDyText(pszState, b);
    v.insert(v.end(), id, id + n);
    v.insert(v.end(), b, b + m);
    return v;
}

T_Packet C_MarketData::oMisTotals(uint32_t dwKey, const int32_t (&aiTotals)[5]) {
    T_Packet v = oMis(2313, dwKey);
    for (int32_t i : aiTotals) vPut32(v, i);
    return v;
}

T_Packet C_MarketData::oMisStatistics(uint32_t dwKey, int32_t iPeriodHigh, int32_t iPeriodLow, int32_t iTrades,
                                      int32_t iSettlement, int32_t iOpenInterest) {
    T_Packet v = oMis(2316, dwKey);
    v.push_back(0);
    for (int32_t i : {iPeriodHigh, iPeriodLow, iTrades, iSettlement, iOpenInterest}) vPut32(v, i);
    return v;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> C_MarketData::vFuturesFiles() {
    auto vFilter = [](uint8_t byKind, const char* pszSymbol, const char* pszName) {
        std::vector<uint8_t> r(32, 0);
        r[0] = 0xFF;  // every month
        r[1] = r[2] = 0xFF;  // every commodity of the kind
        r[3] = byKind;
        std::memcpy(r.data() + 4, pszSymbol, std::min<size_t>(std::strlen(pszSymbol), 11));
        std::memcpy(r.data() + 16, pszName, std::min<size_t>(std::strlen(pszName), 15));
        return r;
    };
    // Kind 148: the day session 08:45-13:45 and the night session 15:00-05:00 (minutes);
    // the yen spot rate of 國際金融 (kind 0x89) trades in the same hours here.
    auto vHoursOf = [](uint8_t byKind) {
        std::vector<uint8_t> v = {0xFF, 0xFF, 0xFF, byKind, 2};
        for (uint16_t w : {525, 825, 900, 300}) vPut16(v, w);
        return v;
    };
    return {{"Fut_Fil1.dat", W_DyTableDataFileIO::vImage({vFilter(0x89, "FX", "國際金融")})},
            {"Fut_Fil3.dat", W_DyTableDataFileIO::vImage({vFilter(0x8A, "TW", "摩根")})},
            {"FUT_OCT2.DAT",
             W_DyTableDataFileIO::vImage({vHoursOf(kTaifexKind), vHoursOf(kInterFinanceKind)}, "Fut_OCT.dat")}};
}

T_Packet C_MarketData::oMisOrderCounts(uint32_t dwKey, int32_t iTime, uint32_t dwTrades) {
    // '|', 50001, then the record: flag 0x85 (4-byte key, type 5), id
    // 0x941, the key, two values: 成交時間 and 成交筆數 (the client adds the
    // trade date and the order totals of the row).
    T_Packet v{'|'};
    vPut16(v, 50001);
    v.insert(v.end(), {0x85, 0x41, 0x09});
    vPut32(v, static_cast<int32_t>(dwKey));
    v.push_back(2);
    for (auto [pszName, iValue] : {std::pair<const char*, int32_t>{"成交時間", iTime},
                                   {"成交筆數", static_cast<int32_t>(dwTrades)}}) {
        uint8_t id[4], b[5];
        const int32_t n = iEncodeFieldId(iDyFieldId(pszName), id), m = iEncodeDyInt32(iValue, b);
        v.insert(v.end(), id, id + n);
        v.insert(v.end(), b, b + m);
    }
    return v;
}

std::vector<T_Packet> C_MarketData::vRollDay(int& iYear, int& iMonth, int& iDay) {
    // The next day; the near contract of each product is withdrawn, the
    // others start the new day.
    T_PacketDate tNext{};
    T_PacketTime tTime{};
    vSecondsToDateTime(iDayStart() + kSecondsPerDay, tNext, tTime);
    const int iOldMonth = m_iMonth, iOldDay = m_iDay, iOldYear = m_iYear;
    std::vector<T_Packet> v;
    // Each product's near contract: its earliest month from the old year on.
    std::vector<int> vNear(m_universe.vFuturesProducts().size(), -1);
    auto iOrder = [iOldYear](const T_Contract& c) {
        return ((c.byMonth >> 4) - iOldYear % 10 + 10) % 10 * 16 + (c.byMonth & 0x0F);
    };
    for (size_t u = 0; u < m_vContracts.size(); ++u) {
        const size_t p = size_t(m_universe.vFutures()[u].iProduct);
        // A spot commodity (month code 0) does not expire.
        if (m_vContracts[u].bWithdrawn || m_vContracts[u].byMonth == 0) continue;
        if (vNear[p] < 0 || iOrder(m_vContracts[u]) < iOrder(m_vContracts[size_t(vNear[p])])) vNear[p] = int(u);
    }
    vSetTradeDate(tNext.iYear, tNext.byMonth, tNext.byDay);
    for (size_t u = 0; u < m_vContracts.size(); ++u) {
        T_Contract& c = m_vContracts[u];
        const size_t p = size_t(m_universe.vFutures()[u].iProduct);
        if (c.bWithdrawn) continue;
        const uint32_t dwKey = c.dwKey();
        if (vNear[p] == int(u)) {
            c.bWithdrawn = true;
            v.push_back(oMisExchangeId(dwKey, "------"));
            continue;
        }
        v.push_back(oMisTradeDate(dwKey, iDayStart() + 30600, static_cast<uint8_t>(m_iMonth),
                                  static_cast<uint8_t>(m_iDay), c.iPrice, static_cast<uint8_t>(iOldMonth),
                                  static_cast<uint8_t>(iOldDay)));
        c.iReference = c.iPrice;
        const T_FuturesProduct& tProduct = m_universe.vFuturesProducts()[p];
        v.push_back(oMisLimits(dwKey, iFuturesLimitUp(tProduct, c.iReference), c.iReference,
                               iFuturesLimitDown(tProduct, c.iReference)));
        c.iVolume = c.iBuyTrades = c.iSellTrades = 0;
        c.dwSequence = 0;
        c.vLast.clear();
    }
    // The commodity rows start the new day at their last price.
    for (T_Spot& s : m_vSpots) {
        v.push_back(oMisTradeDate(s.dwKey(), iDayStart() + 30600, static_cast<uint8_t>(m_iMonth),
                                  static_cast<uint8_t>(m_iDay), s.iPrice, static_cast<uint8_t>(iOldMonth),
                                  static_cast<uint8_t>(iOldDay)));
        s.iReference = s.iPrice;
        v.push_back(oMisLimits(s.dwKey(), static_cast<int32_t>(std::lround(s.iReference * 1.1)), s.iReference,
                               static_cast<int32_t>(std::lround(s.iReference * 0.9))));
        s.iVolumeBase += s.iVolume;
        s.iVolume = s.iBuyTrades = s.iSellTrades = 0;
        s.dwSequence = 0;
        s.vLast.clear();
    }
    std::vector<bool> vWithdrawn;
    for (const T_Contract& c : m_vContracts) vWithdrawn.push_back(c.bWithdrawn);
    m_spreads.vRollDay(iDayStart(), static_cast<uint8_t>(m_iMonth), static_cast<uint8_t>(m_iDay),
                       static_cast<uint8_t>(iOldMonth), static_cast<uint8_t>(iOldDay), vWithdrawn, v);
    iYear = m_iYear;
    iMonth = m_iMonth;
    iDay = m_iDay;
    return v;
}

T_Packet C_MarketData::oMisTrade(uint32_t dwKey, const T_MisTrade& t) {
    T_Packet v = oMis(2319, dwKey);
    for (int32_t i : {t.iPrice, t.iVolume, t.iTime, t.iTotal, t.iBuyTrades, t.iSellTrades}) vPut32(v, i);
    vPut32(v, static_cast<int32_t>(t.dwSequence));
    v.push_back(t.byMonth);
    v.push_back(t.byDay);
    return v;
}

T_Packet C_MarketData::oMisTradeDate(uint32_t dwKey, int32_t iTime, uint8_t byMonth, uint8_t byDay,
                                     int32_t iPrevReference, uint8_t byPrevMonth, uint8_t byPrevDay) {
    T_Packet v = oMis(2319, dwKey);
    for (int32_t i : {0, 0, iTime, 0, 0, iPrevReference}) vPut32(v, i);
    v.insert(v.end(), {byPrevMonth, byPrevDay, 0, 0, byMonth, byDay});
    return v;
}

namespace {

std::vector<T_Packet> vTakeQueues(std::initializer_list<std::deque<T_Packet>*> l) {
    std::vector<T_Packet> v;
    for (std::deque<T_Packet>* d : l) {
        for (T_Packet& p : *d) v.push_back(std::move(p));
        d->clear();
    }
    return v;
}

}  // namespace

std::vector<T_Packet> C_MarketData::vTakeMade() { return vTakeQueues({&m_dPending, &m_dFutures, &m_dOptions}); }
std::vector<T_Packet> C_MarketData::vTakeMadeStocks() { return vTakeQueues({&m_dPending}); }
std::vector<T_Packet> C_MarketData::vTakeMadeFutures() { return vTakeQueues({&m_dFutures, &m_dOptions}); }

T_Packet C_MarketData::oNext() {
    if (m_dPending.empty()) vNextRound();
    T_Packet v = std::move(m_dPending.front());
    m_dPending.pop_front();
    return v;
}

bool bAppendRecord(FILE* f, const uint8_t* p, int iLength) {
    if (!f || iLength <= 0 || iLength > 0xFFFF) return false;
    const uint8_t ab[2] = {static_cast<uint8_t>(iLength), static_cast<uint8_t>(iLength >> 8)};
    return std::fwrite(ab, 1, 2, f) == 2 && std::fwrite(p, 1, static_cast<size_t>(iLength), f) == size_t(iLength);
}

bool bReadRecords(const std::string& sPath, std::vector<T_Packet>& vOut) {
    FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f) return false;
    bool bOk = true;
    for (;;) {
        uint8_t ab[2];
        const size_t n = std::fread(ab, 1, 2, f);
        if (n == 0) break;
        const int iLength = ab[0] | (ab[1] << 8);
        T_Packet v(static_cast<size_t>(iLength));
        if (n != 2 || std::fread(v.data(), 1, v.size(), f) != v.size()) {
            bOk = false;
            break;
        }
        if (iLength > 0) vOut.push_back(std::move(v));
    }
    std::fclose(f);
    return bOk;
}

}  // namespace N_QuoteServer
