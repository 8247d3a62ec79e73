/*
 * Builds seeded random walks of margin, foreign-holding and lending figures for each stock and for
 * the two markets, then turns them into records and writes them out. The generators are const and
 * start their stream afresh on every call, so the same seed, universe and days give the same
 * figures whoever asks and in whatever order. The writers take their rows from these generators
 * and stop at the first failure. Margin records and day-trade rows share uDayVolume, so a played
 * day's volume has to be set before either is written.
 */
#include "quoteserver/MarginHistory.h"

#include "quoteserver/CompanyModel.h"

#include "download/OIBroDB.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace N_QuoteServer {

namespace {

// splitmix64: the stream of one stock, apart from the other generators'.
struct T_MarginHistoryStream {
    // The whole state of the stream: copying the struct forks the sequence, and equal starting
    // values repeat it.
    uint64_t u;
    uint64_t uNext() {
        uint64_t z = (u += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result lies
    // in [0, 1) and never reaches 1.
    double dUnit() { return static_cast<double>(uNext() >> 11) / 9007199254740992.0; }
};

// The day number sits in the first two bytes, where vMarketRecords puts it; memcpy reads it
// without assuming alignment.
int iDayFromBig(const std::array<uint8_t, kOIBigRecordSize>& b) {
    int16_t s = 0;
    std::memcpy(&s, b.data(), sizeof s);
    return s;
}

}  // namespace

// The universe is held by reference and must outlive this object; the days are copied.
C_MarginHistory::C_MarginHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays,
                                 int iDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed) {
    // A negative iDays counts as 0 and a larger one than the history is cut to it: 200 days with
    // iDays 60 keep the last 60, 40 days keep all 40.
    const size_t n = std::min(vTradingDays.size(), static_cast<size_t>(std::max(iDays, 0)));
    m_vDays.assign(vTradingDays.end() - static_cast<std::ptrdiff_t>(n), vTradingDays.end());
}

// Walks two ratios rather than the balances themselves, so that the margin stays within the limit
// and the short balance within the margin whatever the stock's size.
std::vector<T_MarginDay> C_MarginHistory::vStock(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_MarginDay> v;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    // The seed fills the high half, a constant of this generator and the stock's index the low
    // half. Another generator using the same constant would draw the same numbers and move in step
    // with this one.
    T_MarginHistoryStream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x70490000u ^ static_cast<uint64_t>(iStock)};
    // The limit follows the stock's size: a quarter of forty days' volume.
    const uint32_t uLimit = static_cast<uint32_t>(std::max(s.iDailyVolume, 50)) * 10;
    // The draws are taken in a fixed order; one more or one fewer here shifts every later value of
    // the stock.
    double dUse = 0.2 + 0.5 * r.dUnit();        // margin balance / limit
    double dShortRatio = 0.05 + 0.3 * r.dUnit();  // short balance / margin balance
    for (int iDay : m_vDays) {
        // A step is at most 0.01 either way, and the clamp keeps the walk from drifting to an
        // empty or a full limit.
        dUse = std::clamp(dUse + (r.dUnit() - 0.5) * 0.02, 0.05, 0.95);
        dShortRatio = std::clamp(dShortRatio + (r.dUnit() - 0.5) * 0.02, 0.0, 0.8);
        const uint32_t uMargin = static_cast<uint32_t>(uLimit * dUse);
        // Both products are truncated to whole lots: a limit of 10000 at use 0.5 gives a margin of
        // 5000, and a short ratio of 0.25 then gives 1250 short.
        v.push_back({iDay, uLimit, uMargin, static_cast<uint32_t>(uMargin * dShortRatio)});
    }
    return v;
}

// Holds one day only, so a second call replaces the first. The function is kept and called later
// by the writers, so whatever it captures by reference must live as long.
void C_MarginHistory::vSetDayVolume(int iDay, std::function<int32_t(int iStock)> fnVolume) {
    m_iVolumeDay = iDay;
    m_fnDayVolume = std::move(fnVolume);
}

uint32_t C_MarginHistory::uDayVolume(int iStock, int iDay) const {
    // The function is tested first because calling an empty std::function throws. A played day may
    // hold 0 lots, while the usual volume below is at least 1.
    if (m_fnDayVolume && iDay == m_iVolumeDay) return static_cast<uint32_t>(std::max(m_fnDayVolume(iStock), 0));
    return static_cast<uint32_t>(std::max(m_rUniverse.vStocks()[static_cast<size_t>(iStock)].iDailyVolume, 1));
}

// Derives each day's flows from two neighbouring balances of vStock, so that the balance before
// plus what came in less what went out is the balance after.
std::vector<T_OIRecord> C_MarginHistory::vStockRecords(int iStock) const {
    const std::vector<T_MarginDay> vDays = vStock(iStock);
    std::vector<T_OIRecord> v;
    for (size_t k = 0; k < vDays.size(); ++k) {
        const T_MarginDay& d = vDays[k];
        T_OIRecord r{};
        // The record keeps the day in 16 bits, so day numbers must not exceed 32767.
        r.sDay = static_cast<int16_t>(d.iDay);
        r.uB = d.uLimit;       // offset 6
        r.auD[3] = d.uMargin;  // offset 26
        r.auD[8] = d.uShort;   // offset 46
        // The day's purchases and sales: the balance's move plus a turnover of it.
        const uint32_t uMarginBefore = k ? vDays[k - 1].uMargin : d.uMargin;
        const uint32_t uShortBefore = k ? vDays[k - 1].uShort : d.uShort;
        // From 5000 to 5100 lots the turnover is 5100 / 50 = 102: 202 bought and 102 sold, a
        // difference of exactly the move of 100. The first day has no day before it, so its move
        // is 0 and only the turnover remains.
        const uint32_t uMarginBuys = (d.uMargin > uMarginBefore ? d.uMargin - uMarginBefore : 0) + d.uMargin / 50;
        const uint32_t uShortSales = (d.uShort > uShortBefore ? d.uShort - uShortBefore : 0) + d.uShort / 40;
        r.auD[0] = uMarginBuys;  // 融資買進
        r.auD[1] = (d.uMargin < uMarginBefore ? uMarginBefore - d.uMargin : 0) + d.uMargin / 50;
        r.auD[5] = uShortSales;  // 融券賣出
        r.auD[6] = (d.uShort < uShortBefore ? uShortBefore - d.uShort : 0) + d.uShort / 40;
        // The margin-short offsets and the day's volume they are a share of
        // (taken from the values: the packed fields are not bound by reference).
        r.uC = std::min(uMarginBuys, uShortSales) / 2;
        // Goes through uDayVolume, not the universe's figure, to agree with the day-trade rows of
        // bWriteLendingStore.
        r.uA = uDayVolume(iStock, d.iDay);
        // The record was zeroed above; the flags are text and are filled with blanks instead of
        // NUL bytes.
        std::memset(r.acFlag, ' ', sizeof r.acFlag);
        v.push_back(r);
    }
    return v;
}

std::vector<std::array<uint8_t, kOIBigRecordSize>> C_MarginHistory::vMarketRecords(bool bOtc) const {
    // The market totals "1000" and "4000" in the 124-byte form: amounts in
    // units of NT$100,000 (the charts divide by 100,000 and show 億), the
    // short balance in lots.
    std::vector<std::array<uint8_t, kOIBigRecordSize>> vBig;
    // The market's first digit also goes into the stream's start, so the two markets wander apart
    // and are not scaled copies of each other.
    const char cMarket = bOtc ? '4' : '1';
    const double dScale = bOtc ? 0.35 : 1.0;
    T_MarginHistoryStream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x70A00000u ^ static_cast<uint64_t>(cMarket)};
    double dMargin = 2.6e8 * dScale, dShort = 4.0e5 * dScale;
    for (int iDay : m_vDays) {
        const double dBefore = dMargin, dShortBefore = dShort;
        // The floor keeps the walk positive; each day moves it by at most half a percent.
        dMargin = std::max(dMargin * (1 + (r.dUnit() - 0.5) * 0.01), 1e6);
        dShort = std::max(dShort * (1 + (r.dUnit() - 0.5) * 0.02), 1e3);
        std::array<uint8_t, kOIBigRecordSize> b{};
        // Copies bytes because offsets such as 6 and 46 are not multiples of four. Bytes never put
        // stay zero from the initialiser.
        auto put = [&b](int iAt, uint32_t u) { std::memcpy(b.data() + iAt, &u, sizeof u); };
        const int16_t sDay = static_cast<int16_t>(iDay);
        std::memcpy(b.data(), &sDay, sizeof sDay);
        put(6, static_cast<uint32_t>(6.0e8 * dScale));  // the quota
        // The same turnover goes into both sides, so purchases less sales is the balance's move,
        // up to truncation: 260 to 261 million gives a turnover of 6.525, purchases of 7.525 and
        // sales of 6.525 million.
        const double dTurn = dMargin / 40;
        put(kOIBigHigh[0], static_cast<uint32_t>(std::max(dMargin - dBefore, 0.0) + dTurn));  // purchases
        put(kOIBigHigh[1], static_cast<uint32_t>(std::max(dBefore - dMargin, 0.0) + dTurn));  // sales
        put(kOIBigHigh[3], static_cast<uint32_t>(dMargin));                                 // balance
        put(kOIBigHigh[5], static_cast<uint32_t>(std::max(dShort - dShortBefore, 0.0) + dShort / 30));
        put(kOIBigHigh[6], static_cast<uint32_t>(std::max(dShortBefore - dShort, 0.0) + dShort / 30));
        put(46, static_cast<uint32_t>(dShort));
        vBig.push_back(b);
    }
    return vBig;
}

// On failure the files already written stay, and iFiles counts just those.
bool C_MarginHistory::bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    C_FILE_OI f;
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::vector<T_OIRecord> v = vStockRecords(static_cast<int>(i));
        // Emerging stocks, and every stock when there are no days, have no records and get no
        // file.
        if (v.empty()) continue;
        const std::string& sCode = m_rUniverse.vStocks()[i].sCode;
        // The newest day goes in as the daily conversion writes it, so that
        // the header carries its margin limit.
        const int n = static_cast<int>(v.size());
        // The older days must go in first, in one block, and the newest after them on its own.
        // With a single day the block is skipped and only the second call runs.
        if ((n > 1 && f.iWriteFile(sCode.c_str(), n - 1, v.data()) != n - 1) ||
            !f.bWriteRecord(sCode.c_str(), &v.back(), v.back().sDay)) {
            if (fnError) fnError(sCode + ": margin file");
            return false;
        }
        ++iFiles;
    }
    for (const char* pszMarket : {"1000", "4000"}) {
        // Without days the record list would be empty and back() below undefined.
        if (m_vDays.empty()) break;
        const std::vector<std::array<uint8_t, kOIBigRecordSize>> vBig = vMarketRecords(pszMarket[0] == '4');
        const int n = static_cast<int>(vBig.size());
        if ((n > 1 && f.iWriteFile(pszMarket, n - 1, vBig.data()) != n - 1) ||
            !f.bWriteRecord(pszMarket, vBig.back().data(), iDayFromBig(vBig.back()))) {
            if (fnError) fnError(std::string(pszMarket) + ": market margin file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

// lBase is set on every path, to 0 when the stock has no records, so a caller need not initialise
// it.
std::vector<T_TWFRecord> C_MarginHistory::vForeignRecords(int iStock, int32_t& lBase) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_TWFRecord> v;
    lBase = 0;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    T_MarginHistoryStream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x7F0F0000u ^ static_cast<uint64_t>(iStock)};
    // The base: the company's issued lots.
    lBase = C_CompanyModel::iIssuedLots(s);
    double dShare = 0.15 + 0.5 * r.dUnit();
    for (int iDay : m_vDays) {
        dShare = std::clamp(dShare + (r.dUnit() - 0.5) * 0.004, 0.01, 0.9);
        T_TWFRecord x{};
        x.sDay = static_cast<int16_t>(iDay);
        // With a base of 100000 lots and a share of 0.25 this is 25000, and the value below adds
        // one percent of the base: 26000. The share's cap of 0.9 keeps the larger one under the
        // base too.
        x.alValue[0] = static_cast<int32_t>(lBase * dShare);
        x.alValue[2] = x.alValue[0] + lBase / 100;
        v.push_back(x);
    }
    return v;
}

bool C_MarginHistory::bWriteForeignHoldings(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    C_FILE_TWF f;
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = m_rUniverse.vStocks()[i];
        int32_t lBase = 0;
        const std::vector<T_TWFRecord> v = vForeignRecords(static_cast<int>(i), lBase);
        if (v.empty()) continue;
        // The newest day goes in as the converter hands it, with the base.
        T_TWFInput in{};
        // The input form has a field for the base, which the ring records lack; this last write is
        // therefore the one that hands it over.
        in.sDay = v.back().sDay;
        in.lCapital = lBase;
        in.alValue[0] = v.back().alValue[0];
        in.alValue[2] = v.back().alValue[2];
        const int n = static_cast<int>(v.size());
        if ((n > 1 && f.iWriteFile(s.sCode.c_str(), n - 1, v.data()) != n - 1) ||
            !f.bWriteRecord(s.sCode.c_str(), &in, in.sDay)) {
            if (fnError) fnError(s.sCode + ": foreign-holdings file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

// Puts all rows into one transaction, two for each stock and day. A failed row returns before the
// commit at the end, so iRows then counts rows written but not committed.
bool C_MarginHistory::bWriteLendingStore(int& iRows, const std::function<void(const std::string&)>& fnError) const {
    iRows = 0;
    C_OIBroDB db;
    if (!db.bOpen() || !db.m_bOpen || !db.bBeginTransaction()) {
        if (fnError) fnError("the lending store cannot be opened");
        return false;
    }
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::string& sCode = m_rUniverse.vStocks()[i].sCode;
        // The day-trade rows beside them: the share of the day's volume the
        // margin ring files hold (their 當日總量), so that the margin table's
        // 成交量 is the volume its ratios are of.
        for (const T_LendingDay& d : vLending(static_cast<int>(i))) {
            const int32_t lVolume = static_cast<int32_t>(uDayVolume(static_cast<int>(i), d.iDay));
            // The share is applied to the volume and rounded to whole lots: 1000 lots at 0.25 are
            // stored as 250 beside the total of 1000.
            if (!db.bWriteDayTrade(sCode, d.iDay, std::round(lVolume * d.dDayTradeShare), lVolume)) {
                if (fnError) fnError(sCode + ": day-trade row");
                return false;
            }
            ++iRows;
            T_BorrowSum r;
            r.lDate = d.iDay;
            r.dPrevBalance = d.dPrev;
            r.dSold = d.dSold;
            r.dReturned = d.dReturned;
            r.dBalance = d.dBalance;
            r.dLimit = d.dLimit;
            if (!db.bWriteBorrow(r, sCode)) {
                if (fnError) fnError(sCode + ": lending row");
                return false;
            }
            ++iRows;
        }
    }
    // Called before the commit, while the transaction is still open.
    db.bWriteDBInfo();
    db.vCommitAndClose();
    return true;
}

// The result has one record for each day, blank ones included, so its size equals the number of
// days.
std::vector<KIV::CommonFloatRecord<short, 8>> C_MarginHistory::vMarketStatistics(bool bOtc) const {
    // The markets' margin statistics: margin amount and balance, the
    // maintenance ratio x 100 around 165 %, the lending amount and balance;
    // every tenth day without statistics.
    const char cMarket = bOtc ? '4' : '1';
    const double dScale = bOtc ? 0.3 : 1.0;
    T_MarginHistoryStream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x0A0E0000u ^ static_cast<uint64_t>(cMarket)};
    double dRatio = 16500, dBalance = 500000 * dScale;
    std::vector<KIV::CommonFloatRecord<short, 8>> v;
    for (size_t k = 0; k < m_vDays.size(); ++k) {
        KIV::CommonFloatRecord<short, 8> x{};
        x.m_Key = static_cast<int16_t>(m_vDays[k]);
        // Both walks advance on blank days too, so the day after one continues from a moved value.
        dRatio = std::clamp(dRatio + (r.dUnit() - 0.5) * 120, 14000.0, 18000.0);
        dBalance = std::max(dBalance * (1 + (r.dUnit() - 0.5) * 0.02), 1000.0);
        // Leaves out indexes 9, 19, 29 and so on; such a record keeps its day key and zero values.
        // The draw inside the block is skipped as well, so changing the condition alters the later
        // days.
        if (k % 10 != 9) {
            x.m_aValue[0] = static_cast<float>(2.6e8 * dScale * (1 + 0.01 * (r.dUnit() - 0.5)));
            x.m_aValue[1] = static_cast<float>(2.5e8 * dScale);
            x.m_aValue[2] = static_cast<float>(std::round(dRatio));
            x.m_aValue[6] = static_cast<float>(std::round(dBalance * 35));
            x.m_aValue[7] = static_cast<float>(std::round(dBalance));
        }
        v.push_back(x);
    }
    return v;
}

// Chains the days: each opens with the balance the one before closed with.
std::vector<T_LendingDay> C_MarginHistory::vLending(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_LendingDay> v;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    T_MarginHistoryStream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x1E4D0000u ^ static_cast<uint64_t>(iStock)};
    // The limit: twenty days' volume; the balance a wandering share of it.
    const double dLimit = std::max(s.iDailyVolume, 50) * 20.0;
    // At 1000 lots a day the limit is 20000, and the first balance lies between 1000 and 7000.
    double dBalance = std::round(dLimit * (0.05 + 0.3 * r.dUnit()));
    for (int iDay : m_vDays) {
        T_LendingDay d;
        d.iDay = iDay;
        d.dPrev = dBalance;
        d.dSold = std::round(dLimit * 0.01 * r.dUnit());
        // Capped at the opening balance, so no more is returned than was lent and the balance
        // cannot turn negative.
        d.dReturned = std::round(std::min(dBalance, dLimit * 0.01 * r.dUnit()));
        // Updates the running balance with the record: 4000 before, 120 sold and 80 returned give
        // 4040, the next day's dPrev.
        d.dBalance = dBalance = d.dPrev + d.dSold - d.dReturned;
        d.dLimit = dLimit;
        d.dDayTradeShare = 0.1 + 0.25 * r.dUnit();
        v.push_back(d);
    }
    return v;
}

bool C_MarginHistory::bWriteMarketStatistics(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    for (const char* pszMarket : {"1000", "4000"}) {
        const std::vector<KIV::CommonFloatRecord<short, 8>> v = vMarketStatistics(pszMarket[0] == '4');
        KIV::OIRemainDayHisFile f(false);
        // A short write counts as a failure, just as a file that does not open does.
        if (!f.bOpen(pszMarket) || f.iWrite(v.data(), static_cast<uint32_t>(v.size())) != static_cast<int>(v.size())) {
            if (fnError) fnError(std::string(pszMarket) + ": margin maintenance file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

}  // namespace N_QuoteServer
