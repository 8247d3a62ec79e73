/*
 * Answers a request for one history series by turning stored bar records into one value and one
 * time per bar. iLoadSeries tries the cache first; on a miss iLoadPeriod classifies the commodity
 * and hands the request to one file reader, while supplementary kinds go to their own functions.
 * Each file reader scales its records into T_TarnBar and passes the whole list to iEmitBars, which
 * picks the field, adjusts for ex-rights and fills the header. Weeks and months of international
 * and futures commodities are joined from a day load by iGroupByPeriod. The two maps and the
 * ex-rights object are shared by the loads of one reader object.
 */
#include "formula/data/TarnClass.h"

#include "formula/data/FormulaStockKey.h"
#include "formula/data/SeriesFilePath.h"
#include "formula/data/SeriesFields.h"
#include "formula/data/SupplementaryReaders.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace N_FormulaData {

namespace {

// The reader that produced a bar decides what each field code gives.
enum E_TarnReader {
    READ_MIN_STOCK,     // integer or float stock minute file
    READ_MIN_FUTURES,
    READ_DAY_FLOAT,
    READ_DAY_STOCK,
    READ_DAY_FUT_BY_ID, // futures day file opened by a stock identifier
    READ_DAY_FUTURES,
    READ_WM,
};

// The common shape the bar file readers fill before iEmitBars. Members a reader does not fill stay
// 0, so a field its file does not hold comes out as 0.
struct T_TarnBar {
    int32_t iTime = 0;  // minute key, day number, or end day - 1
    double adPrice[4] = {};  // close, open, high, low (divided)
    double dVolume = 0, dTicks = 0, dMoney = 0, dHot = 0, dInterest = 0, dSettle = 0;
};

// The clamp keeps the divisor between 1 and 1e9, so a bad decimal count can neither turn a
// division into a multiplication nor give 0: -2 gives 1, 2 gives 100, 12 gives 1e9.
double dTarnPow10(int i) { return std::pow(10.0, std::clamp(i, 0, 9)); }

// Tested by prefix, whatever follows. Prices under these identifiers are divided by 1000 where the
// others are divided by 100.
bool bThousandthText(const std::string& s) { return s.rfind("7005", 0) == 0 || s.rfind("7006", 0) == 0; }
bool bHundredthVolumeId(const std::string& s) { return s.rfind("10", 0) == 0 || s.rfind("40", 0) == 0; }

// The id lives in a fixed-size array, so the length is bounded by the array instead of relying on
// a terminating null.
std::string sTarnIdText(const T_RawSeries& r) {
    return std::string(r.tHead.szStockID, ::strnlen(r.tHead.szStockID, sizeof(r.tHead.szStockID)));
}

// Reads the whole file in one call. An empty file skips the read, a short read trims the vector to
// what arrived, and a result of 0 or less gives an empty vector, so the callers simply loop over
// nothing.
template <class File>
std::vector<typename File::RecordType> vTarnRecords(File& f) {
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iRead(0, v.data(), f.m_iRecordCount);
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return v;
}

// The readers call this between constructing the file object and opening it, so the flag is in
// place when the open runs.
template <class File>
void vTarnExistingOnly(File& f) {
    f.m_bExistingOnly = true;
}

// Two days belong to one bar when their keys are equal. A kind other than week or month gives the
// day itself, so there each day is its own bar. Keys made under different kinds must not be
// compared.
int iPeriodKeyOf(int iKind, int iDay) {
    if (iKind == PERIOD_WEEK) return iWeekKey(iDay);
    if (iKind == PERIOD_MONTH) return iMonthKey(iDay);
    return iDay;
}

// A code the reader's file has no data for answers 0 instead of failing, which keeps one value per
// bar. Codes 6 to 9 never arrive here, because iEmitBars handles them itself.
double dFieldValue(E_TarnReader eReader, int iCode, const T_TarnBar& b) {
    const bool bMinute = eReader == READ_MIN_STOCK || eReader == READ_MIN_FUTURES;
    const bool bFutDay = eReader == READ_DAY_FUT_BY_ID || eReader == READ_DAY_FUTURES;
    const bool bStockDay = eReader == READ_DAY_FLOAT || eReader == READ_DAY_STOCK;
    switch (iCode) {
        case 1: case 2: case 3: case 4: {
            // Turns the code into a price slot: 1 close, 2 open, 3 high, 4 low. Entry 0 is only a
            // filler, since code 0 does not reach this case.
            static constexpr int kAt[] = {0, 0, 1, 2, 3};
            return b.adPrice[kAt[iCode]];
        }
        case 5: return b.dVolume;
        case 10: return bFutDay ? 0 : b.dVolume;
        case 11: return eReader == READ_MIN_STOCK || eReader == READ_WM ? 0 : b.dTicks;
        case 12: return bStockDay ? b.dMoney : 0;
        case 13: return bStockDay ? b.dHot : 0;
        case 14: return eReader == READ_MIN_FUTURES || bFutDay ? b.dInterest : 0;
        // Futures minute records hold no settlement price: 0.
        case 15: return eReader == READ_DAY_FUTURES ? b.dSettle : 0;
        // Codes 202, 203 and 204 answer in minutes. Minute key 1500 gives 1440, 60 and 1500; a
        // stock day number 3 gives 4320, 0 and 4320. Dividing by 1440.0 lets floor round a
        // negative key down to its day, where integer division would round toward zero.
        case 202:
            if (bMinute) return std::floor(b.iTime / 1440.0) * 1440.0;
            return bFutDay ? 0 : b.iTime * 1440.0;
        case 203:
            if (bMinute) return b.iTime - std::floor(b.iTime / 1440.0) * 1440.0;
            return 0;
        case 204:
            if (bMinute) return b.iTime;
            return bFutDay ? 0 : b.iTime * 1440.0;
        default: return 0;
    }
}

// Puts the bars into the series: values of the field, times, the has-today
// flag and the reference.
int iEmitBars(T_RawSeries& r, E_TarnReader eReader, const std::vector<T_TarnBar>& vBars, int iTradeDay,
              const C_ExRights* pExRights) {
    const int iCode = r.tHead.wFieldCode;
    const bool bDivField = iCode >= 6 && iCode <= 9;
    // Adjustment needs all of these at once. A code from 6 to 9 that misses one of the other
    // conditions still gets a time for each bar, but its values are 0, because the plain branch
    // below skips these codes as well.
    const bool bAdjust = bDivField && pExRights != nullptr && r.tHead.wMultiplier == 1 &&
                         (eReader == READ_DAY_STOCK || eReader == READ_DAY_FUT_BY_ID || eReader == READ_WM);
    // Only gives the reference something to bind to. With a null pExRights bAdjust is false, so
    // this empty object is never asked to adjust a bar.
    C_ExRights oNone;
    const C_ExRights& rEx = pExRights != nullptr ? *pExRights : oNone;
    bool bHasToday = false;
    // No bar before the trade day: reference 0 and key 0.
    double dReference = 0;
    int32_t iReferenceKey = 0;
    const bool bMinute = eReader == READ_MIN_STOCK || eReader == READ_MIN_FUTURES;
    const int iPeriod = r.tHead.wPeriodKind;
    // Bars are appended, and the returned count is the size of the whole vector, so callers must
    // empty both vectors beforehand.
    r.vValues.reserve(r.vValues.size() + vBars.size());
    r.vTimes.reserve(r.vTimes.size() + vBars.size());
    // The bars run oldest first and each one outside the trade day overwrites the reference. With
    // bars of days D-2, D-1 and D and trade day D, the close of D-1 remains as reference and the
    // has-today flag is set.
    for (const T_TarnBar& b : vBars) {
        double d = 0;
        if (bAdjust) {
            // All four prices go in together and one is taken out: code 8 reads slot 2, the high.
            T_AdjustBar in, out;
            for (int i = 0; i < 4; ++i) in.afPrice[i] = static_cast<float>(b.adPrice[i]);
            in.lTime = C_ExRights::lBarTime(b.iTime);
            rEx.vAdjustBar(in, out);
            static constexpr int kAt[] = {0, 1, 2, 3};
            d = out.afPrice[kAt[iCode - 6]];
        } else if (!bDivField) {
            d = dFieldValue(eReader, iCode, b);
        }
        r.vValues.push_back(d);
        r.vTimes.push_back(b.iTime);
        if (eReader == READ_WM) {
            // A bar in the trade day's week or month is still growing, so its close is no
            // reference and the close of the period before stays. Only code 5 takes the growing
            // bar, as the volume gathered so far, which the real-time pass adds today's volume to.
            // A bar that ends before the trade day leaves the has-today flag at 0.
            if (iPeriodKeyOf(iPeriod, b.iTime) == iPeriodKeyOf(iPeriod, iTradeDay)) {
                if (b.iTime == iTradeDay) bHasToday = true;
                if (iCode == 5) {
                    dReference = b.dVolume;
                    iReferenceKey = b.iTime;
                }
            } else {
                dReference = b.adPrice[0];
                iReferenceKey = b.iTime;
            }
            continue;
        }
        // Minute bars are compared by their day: key D*1440+541 counts as day D, and key
        // (D+1)*1440 already as day D+1.
        const int iDay = bMinute ? static_cast<int>(std::floor(b.iTime / 1440.0)) : b.iTime;
        if (iDay == iTradeDay) {
            bHasToday = true;
        } else {
            dReference = b.adPrice[0];
            // The key keeps the unit of the bar's time, minutes for the minute readers and days
            // for the day readers.
            iReferenceKey = b.iTime;
        }
    }
    r.tHead.byHasToday = bHasToday ? 1 : 0;
    r.tHead.dReference = dReference;
    r.tHead.iReferenceKey = iReferenceKey;
    return static_cast<int>(r.vValues.size());
}

// Expects prices in slots 0 to 3 in the order close, open, high, low, then volume, ticks and
// interest. Widening to double before dividing keeps the decimals of integer records: 12345 over
// 100 gives 123.45.
template <class Record>
T_TarnBar tMinuteBar(const Record& rec, double dDiv, double dVolumeDiv) {
    const auto v = KIV::aValuesOf(rec);  // a copy of the packed values
    T_TarnBar b;
    b.iTime = rec.m_Key;
    for (int i = 0; i < 4; ++i) b.adPrice[i] = static_cast<double>(v[i]) / dDiv;
    b.dVolume = static_cast<double>(v[4]) / dVolumeDiv;
    b.dTicks = static_cast<double>(v[5]);
    b.dInterest = static_cast<double>(v[6]);
    return b;
}

}  // namespace

// The cache map treats two keys as the same when neither is less, so ids that differ only in case
// share one entry. The first eight parameters take part, as many as iLoadSeries fills in.
bool bSeriesKeyLess(const T_SeriesCacheKey& a, const T_SeriesCacheKey& b) {
    const int i = ::strcasecmp(a.sId.c_str(), b.sId.c_str());
    if (i != 0) return i < 0;
    if (a.wPeriod != b.wPeriod) return a.wPeriod < b.wPeriod;
    if (a.wField != b.wField) return a.wField < b.wField;
    for (int k = 0; k < 8; ++k)
        if (a.adParam[k] != b.adParam[k]) return a.adParam[k] < b.adParam[k];
    return false;
}

std::string sSeriesFileId(const char* pszStockID, size_t uKeep, const T_TarnCommodity& c) {
    std::string sId(pszStockID == nullptr ? "" : pszStockID);
    if (sId.size() > uKeep) sId.resize(uKeep);
    const std::string& sCode = c.sContractCode;
    if (c.bFuturesLocator && !sCode.empty() && (sCode[0] == '7' || sCode[0] == '9')) {
        sId = sCode;
        // Code "70051" with byFirst 23 becomes "70051.3", while "7005A" stays as it is. The size
        // test also keeps the look at the fifth character within the text. The uKeep limit does
        // not apply to a contract code.
        if (sCode.size() >= 5 && sCode[4] != 'A' && sCode[4] != 'B') sId += "." + std::to_string(c.byFirst % 10);
    }
    return sId;
}

// The pointer is kept but not owned, so sources passed in must outlive the reader.
C_TarnClass::C_TarnClass(I_TarnSources* pSources)
    : m_pSources(pSources != nullptr ? pSources : &rProgramTarnSources()) {}

// Copies only what a load produces; the id, codes and parameters the caller set in r stay. A miss
// leaves r untouched.
bool C_TarnClass::bFindCachedSeries(const T_SeriesCacheKey& k, T_RawSeries& r) const {
    const auto it = m_mapCache.find(k);
    if (it == m_mapCache.end()) return false;
    const T_RawSeries& c = it->second;
    r.vValues = c.vValues;
    r.vTimes = c.vTimes;
    r.tHead.byHasToday = c.tHead.byHasToday;
    r.tHead.byHasHistory = c.tHead.byHasHistory;
    r.tHead.iLastHistoryBar = c.tHead.iLastHistoryBar;
    r.tHead.iFirstBarHeld = c.tHead.iFirstBarHeld;
    r.tHead.dReference = c.tHead.dReference;
    r.tHead.iReferenceKey = c.tHead.iReferenceKey;
    return true;
}

// emplace would keep an entry already present; iLoadSeries calls this only after a miss.
void C_TarnClass::vStoreCachedSeries(const T_SeriesCacheKey& k, const T_RawSeries& r) { m_mapCache.emplace(k, r); }

int C_TarnClass::iLoadSeries(T_RawSeries& r) {
    T_SeriesCacheKey k;
    k.sId = sTarnIdText(r);
    k.wPeriod = r.tHead.wPeriodKind;
    k.wField = r.tHead.wFieldCode;
    // Slots without a parameter stay 0, so a request with fewer parameters shares its key with one
    // that spells out the trailing zeros.
    for (size_t i = 0; i < 8 && i < r.vParameters.size(); ++i) k.adParam[i] = r.vParameters[i];
    if (bFindCachedSeries(k, r)) return static_cast<int>(r.vValues.size());
    // Emptied before the load, so a request that finds nothing does not return the caller's old
    // bars.
    r.vValues.clear();
    r.vTimes.clear();
    const int iKind = r.tHead.wPeriodKind;
    int n = 0;
    // The range tests rely on the kinds being numbered without strangers in between. A kind that
    // matches no branch gives 0 bars.
    if (iKind >= PERIOD_MIN1 && iKind <= PERIOD_MONTH) n = iLoadPeriod(r);
    else if (iKind >= KIND_JP && iKind <= KIND_TWF) n = iReadSupplementaryRing(iKind, pszSupplementaryFolder(iKind), r);
    else if (iKind == KIND_TOPJP) n = iReadTopJPSeries(r, m_pSources->pTopJP(), m_pSources->pKeySources());
    // A load without bars is not stored, so the next request tries the file again. A stored series
    // is answered from memory for the life of the object.
    if (n > 0) {
        ++m_iFileReads;
        vStoreCachedSeries(k, r);
    }
    return n;
}

// The reference stays valid when further texts are added, as std::map does not move its entries.
// Unlike the cache key, the text is compared with its case.
const T_TarnCommodity& C_TarnClass::rCommodity(const std::string& sText) {
    auto it = m_mapCommodities.find(sText);
    if (it == m_mapCommodities.end()) it = m_mapCommodities.emplace(sText, m_pSources->tCommodity(sText.c_str())).first;
    return it->second;
}

int C_TarnClass::iLoadPeriod(T_RawSeries& r) {
    const int iPeriod = r.tHead.wPeriodKind;
    std::string sLookup = sTarnIdText(r);
    // For days "ABC.X" is looked up and parsed as "ABC"; a text without a dot stays whole. Only
    // the lookup is cut: iStockDays builds its file id from the full text of the request.
    if (iPeriod == PERIOD_DAY) sLookup = sLookup.substr(0, sLookup.find('.'));
    const T_TarnCommodity c = rCommodity(sLookup);
    const bool bIntl = c.bIntlIndex || c.bForex;
    C_StockIDKey key(m_pSources->pKeySources());
    key.bParse(sLookup.c_str());
    // -1 for a text that does not parse, so none of the kind tests below can match. International
    // and interface commodities are tested first and need no kind.
    const int iParsed = key.bValid() ? key.iKind() : -1;
    switch (iPeriod) {
        case PERIOD_MIN1: case PERIOD_MIN5: {
            const bool bFive = iPeriod == PERIOD_MIN5;
            if (bIntl) return iFloatMinutes(r, c, bFive);
            if (c.bInterface || iParsed == 0) return iStockMinutes(r, c, bFive);
            if (iParsed == 1 || iParsed == 2) return iFuturesMinutes(r, c, iParsed, key.rKey(), bFive);
            return 0;
        }
        case PERIOD_DAY:
            // Days alone insist that the commodity resolved; the other periods go by the flags and
            // the parsed kind.
            if (!bIntl && !c.bValid) return 0;
            if (bIntl) return iFloatDays(r, c);
            // Kind 3 has a route for days only. Its minutes, weeks and months give 0 unless the
            // commodity is international or an interface one.
            if (c.bInterface || iParsed == 0 || iParsed == 3) return iStockDays(r, c);
            if (iParsed == 1 || iParsed == 2) return iFuturesDays(r, c, iParsed);
            return 0;
        default:
            if (bIntl || iParsed == 1 || iParsed == 2) return iLoadDayThenGroup(r);
            if (c.bInterface || iParsed == 0) return iWeekMonth(r, c);
            return 0;
    }
}

// Works on a copy so that r keeps its week or month kind for the join. With the kind set to day,
// iLoadPeriod takes its day branch, so the recursion ends after one level. The day series does not
// enter the cache.
int C_TarnClass::iLoadDayThenGroup(T_RawSeries& r) {
    T_RawSeries days(r);
    days.tHead.wPeriodKind = PERIOD_DAY;
    days.vValues.clear();
    days.vTimes.clear();
    if (iLoadPeriod(days) <= 0) return 0;
    return iGroupByPeriod(days, r);
}

int C_TarnClass::iStockMinutes(T_RawSeries& r, const T_TarnCommodity& c, bool bFive) {
    const std::string sText = sTarnIdText(r);
    const std::string sId = sSeriesFileId(sText.c_str(), 20, c);
    // Checked before the id is used to open a file.
    if (!bIsSeriesCodeText(sId)) return 0;
    KIV::MinHisFile f(true);
    vTarnExistingOnly(f);
    if (!f.bOpen(sId.c_str(), bFive)) return 0;
    // The price divisor goes by the requested text, the volume divisor by the file id. The two
    // differ when sSeriesFileId has put a contract code in place of the text.
    const double dDiv = bThousandthText(sText) ? 1000 : 100;
    const double dVolumeDiv = bHundredthVolumeId(sId) ? 100 : 1;
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) v.push_back(tMinuteBar(rec, dDiv, dVolumeDiv));
    return iEmitBars(r, READ_MIN_STOCK, v, m_pSources->iTradeDay(), nullptr);
}

// Opens by symbol and market kind instead of a file id. The bars go out under the stock minute
// reader, so ticks and interest answer 0.
int C_TarnClass::iFloatMinutes(T_RawSeries& r, const T_TarnCommodity& c, bool bFive) {
    KIV::MinFloatHisFile f(true);
    vTarnExistingOnly(f);
    if (!f.bOpen(c.tIdName.sName.c_str(), c.iMarketKind, bFive)) return 0;
    const double dDiv = dTarnPow10(c.iFloatDecimals);
    const double dVolumeDiv = bHundredthVolumeId(c.tIdName.sName) ? 100 : 1;
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) v.push_back(tMinuteBar(rec, dDiv, dVolumeDiv));
    return iEmitBars(r, READ_MIN_STOCK, v, m_pSources->iTradeDay(), nullptr);
}

namespace {

// A futures locator is scaled by its contract code, any other commodity by its quote decimals,
// where 2 gives 100.
double dFuturesDivisor(const T_TarnCommodity& c) {
    if (c.bFuturesLocator) return bThousandthText(c.sContractCode) ? 1000 : 100;
    return dTarnPow10(c.iQuoteDecimals);
}

}  // namespace

int C_TarnClass::iFuturesMinutes(T_RawSeries& r, const T_TarnCommodity& c, int iParsedKind,
                                 const T_StockInfoKeys& tParsed, bool bFive) {
    // The route comes from the key parsed out of the request; c serves only for the divisor.
    // iFuturesDays takes its route from the commodity's key instead.
    const KIV::T_HisKeyParts k = KIV::tHisKeyParts(tParsed.abyKey);
    if (k.b3 == 0) return 0;  // no route: nothing to load
    KIV::MinHisFile f(true);
    vTarnExistingOnly(f);
    // Kind 2 needs dwValue4 and the ninth key byte besides the route parts; kind 1 opens with the
    // route parts alone.
    const bool bOpen = iParsedKind == 2 ? f.bOpenOptionKey(k, static_cast<int32_t>(tParsed.dwValue4()),
                                                           static_cast<char>(tParsed.abyKey[8]), bFive)
                                        : f.bOpenFutureKey(k, bFive);
    if (!bOpen) return 0;
    const double dDiv = dFuturesDivisor(c);
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) v.push_back(tMinuteBar(rec, dDiv, 1));
    return iEmitBars(r, READ_MIN_FUTURES, v, m_pSources->iTradeDay(), nullptr);
}

namespace {

// A day bar is a minute bar with the money, hot price and settlement too.
template <class Record>
T_TarnBar tDayBar(const Record& rec, double dDiv, double dVolumeDiv) {
    const auto v = KIV::aValuesOf(rec);  // a copy of the packed values
    T_TarnBar b = tMinuteBar(rec, dDiv, dVolumeDiv);
    // Slots 6 and 7 each fill two members: 6 the interest, set by tMinuteBar, and the money; 7 the
    // hot price and the settlement. dFieldValue offers only the one that fits the reader.
    b.dMoney = static_cast<double>(v[6]);
    b.dHot = static_cast<double>(v[7]) / dDiv;
    b.dSettle = static_cast<double>(v[7]);
    return b;
}

}  // namespace

int C_TarnClass::iStockDays(T_RawSeries& r, const T_TarnCommodity& c) {
    const std::string sText = sTarnIdText(r);
    const std::string sId = sSeriesFileId(sText.c_str(), 14, c);
    if (!bIsSeriesCodeText(sId)) return 0;
    KIV::DayHisFile f(true);
    vTarnExistingOnly(f);
    // An id starting with 70 or 90 opens without the mapping and its bars go out as
    // READ_DAY_FUT_BY_ID, which changes what the field codes answer.
    const bool bFuturesFile = sId.size() >= 2 && (sId[0] == '7' || sId[0] == '9') && sId[1] == '0';
    if (!(bFuturesFile ? f.bOpenNoMap(sId.c_str()) : f.bOpen(sId.c_str()))) return 0;
    // The ordinary day file always holds hundredths.
    const double dDiv = bFuturesFile && bThousandthText(sText) ? 1000 : 100;
    const double dVolumeDiv = !bFuturesFile && bHundredthVolumeId(sId) ? 100 : 1;
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) v.push_back(tDayBar(rec, dDiv, dVolumeDiv));
    const int iCode = r.tHead.wFieldCode;
    const C_ExRights* pEx = nullptr;
    // v.back() needs at least one bar, hence the test for an empty list. The object is shared with
    // iWeekMonth, so its rights and base time are set anew for each load, with the newest bar as
    // base.
    if (iCode >= 6 && iCode <= 9 && !v.empty()) {
        m_oExRights.bLoadExRights(sId.c_str());
        m_oExRights.vSetBaseTime(C_ExRights::lBaseTimeOf(v.back().iTime));
        pEx = &m_oExRights;
    }
    return iEmitBars(r, bFuturesFile ? READ_DAY_FUT_BY_ID : READ_DAY_STOCK, v, m_pSources->iTradeDay(), pEx);
}

int C_TarnClass::iFloatDays(T_RawSeries& r, const T_TarnCommodity& c) {
    KIV::DayFloatHisFile f(true);
    vTarnExistingOnly(f);
    if (!f.bOpen(c.tIdName.sName.c_str(), c.iMarketKind)) return 0;
    const double dDiv = dTarnPow10(c.iFloatDecimals);
    int iShows = m_pSources->iIntlShowsVolume(c.tIdName.sName.c_str());
    // A missing table is reported and then counts as 0, so the series still loads, with the trade
    // money as its volume.
    if (iShows < 0) {
        iBugOut(0, "找不到Mapping.TBL");
        iShows = 0;
    }
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) {
        T_TarnBar b = tDayBar(rec, dDiv, 1);
        // Done before iEmitBars, so codes 5 and 10 both give the money.
        if (iShows == 0) b.dVolume = b.dMoney;
        v.push_back(b);
    }
    return iEmitBars(r, READ_DAY_FLOAT, v, m_pSources->iTradeDay(), nullptr);
}

int C_TarnClass::iFuturesDays(T_RawSeries& r, const T_TarnCommodity& c, int iParsedKind) {
    const KIV::T_HisKeyParts k = KIV::tHisKeyParts(c.tKey.abyKey);
    if (k.b3 == 0) return 0;
    KIV::TFEHisFile f(true);
    vTarnExistingOnly(f);
    const bool bOpen = iParsedKind == 2 ? f.bOpenOptionKey(k, static_cast<int32_t>(c.tKey.dwValue4()),
                                                           static_cast<char>(c.tKey.abyKey[8]))
                                        : f.bOpenFutureKey(k);
    if (!bOpen) return 0;
    const double dDiv = dFuturesDivisor(c);
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) v.push_back(tDayBar(rec, dDiv, 1));
    return iEmitBars(r, READ_DAY_FUTURES, v, m_pSources->iTradeDay(), nullptr);
}

int C_TarnClass::iWeekMonth(T_RawSeries& r, const T_TarnCommodity& c) {
    const std::string sText = sTarnIdText(r);
    const std::string sId = sSeriesFileId(sText.c_str(), 14, c);
    if (!bIsSeriesCodeText(sId)) return 0;
    KIV::WMHisFile f(true);
    vTarnExistingOnly(f);
    if (!f.bOpen(sId.c_str(), r.tHead.wPeriodKind == PERIOD_WEEK)) return 0;
    const double dVolumeDiv = bHundredthVolumeId(sId) ? 100 : 1;
    const auto vRecs = vTarnRecords(f);
    std::vector<T_TarnBar> v;
    v.reserve(vRecs.size());
    for (const auto& rec : vRecs) {
        const auto a = KIV::aValuesOf(rec);  // a copy of the packed values
        T_TarnBar b;
        // One less than the stored end day is the bar's day, the number iEmitBars compares with
        // the trade day.
        b.iTime = rec.m_sEndDay - 1;
        for (int i = 0; i < 4; ++i) b.adPrice[i] = a[i] / 100.0;
        b.dVolume = a[4] / dVolumeDiv;
        v.push_back(b);
    }
    const int iCode = r.tHead.wFieldCode;
    const C_ExRights* pEx = nullptr;
    if (iCode >= 6 && iCode <= 9 && !v.empty()) {
        m_oExRights.bLoadExRights(sId.c_str());
        m_oExRights.vSetBaseTime(C_ExRights::lBaseTimeOf(v.back().iTime));
        pEx = &m_oExRights;
    }
    return iEmitBars(r, READ_WM, v, m_pSources->iTradeDay(), pEx);
}

// Folds each day into the last bar while the period key stays the same. Highs 10, 12, 11 of one
// week give 12, volumes 5 and 7 give 12, and an open keeps the first day's value while its time
// moves to the last day. The days must be in order, or one period would split into several bars.
int C_TarnClass::iGroupByPeriod(const T_RawSeries& rDays, T_RawSeries& rTarget) {
    rTarget.vValues.clear();
    rTarget.vTimes.clear();
    if (rDays.vTimes.empty() || rDays.vValues.empty()) return 0;
    const int iPeriod = rTarget.tHead.wPeriodKind;
    const int iCode = rTarget.tHead.wFieldCode;
    const size_t n = std::min(rDays.vTimes.size(), rDays.vValues.size());
    int iLastKey = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t t = rDays.vTimes[i];
        const double d = rDays.vValues[i];
        const int iKey = iPeriodKeyOf(iPeriod, t);
        // The first bar is forced by i == 0, because its key could equal the starting value of
        // iLastKey.
        if (i == 0 || iKey != iLastKey) {
            rTarget.vTimes.push_back(t);
            rTarget.vValues.push_back(d);
            iLastKey = iKey;
            continue;
        }
        double& rLast = rTarget.vValues.back();
        switch (iCode) {
            case 2: case 7: break;
            case 3: case 8: rLast = std::max(rLast, d); break;
            case 4: case 9: rLast = std::min(rLast, d); break;
            case 5: case 10: rLast += d; break;
            case 1: case 6: rLast = d; break;
            default: continue;  // the first value and time of the period stay
        }
        rTarget.vTimes.back() = t;
    }
    const bool bVolume = iCode == 5 || iCode == 10;
    // For volume the reference is the last bar's own sum; for other fields it is the one found by
    // the day load. The key is the last joined bar's time either way.
    rTarget.tHead.dReference = bVolume ? rTarget.vValues.back() : rDays.tHead.dReference;
    rTarget.tHead.iReferenceKey = rTarget.vTimes.back();
    rTarget.tHead.byHasToday = rDays.tHead.byHasToday;
    return static_cast<int>(rTarget.vTimes.size());
}

}  // namespace N_FormulaData
