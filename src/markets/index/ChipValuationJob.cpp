// The chip thread's valuation job: PE, dividend yield and PB of the two
// newest days and the PB range, from the stocks' other-data files; a
// missing yield is estimated from the cash dividends, the EPS and the close.
#include "markets/index/ChipAnalysisThread.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/HisKinds.h"
#include "history/WMPeriod.h"
#include "platform/Clock.h"

#include <utility>
#include <algorithm>
#include <cmath>

namespace N_ApKernel {

namespace {

constexpr int kPbRange = 1200;

int iDecimalsOf(const std::string& sCode) {
    const C_StockNameTable* p = pGetStockNameTable();
    const T_StockNameRecord* r = p && p->bLoaded() ? p->pFindByCode(sCode.c_str()) : nullptr;
    return r && r->byDecimals ? r->byDecimals : 2;
}

}  // namespace

int C_ChipAnalysisThread::iLocalYear() {
    // Taipei is UTC+8 all year: the calendar year there, not the UTC one,
    // which is still the old year for the first eight hours of January.
    const int64_t llTaipei = N_Platform::llGetUnixTime() + 8 * 3600;
    const int iDay = static_cast<int>(llTaipei >= 0 ? llTaipei / 86400 : (llTaipei - 86399) / 86400);
    return (KIV::iMonthKey(iDay) + 23641) / 12;
}

bool C_ChipAnalysisThread::bRunValuationJob() {
    if (bStopFlag()) return false;
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipOtherFiles> pFiles = t.fnOtherFiles ? t.fnOtherFiles() : nullptr;
    if (!pFiles) return false;
    std::unique_ptr<I_ChipDividendStore> pDividends = t.fnDividends ? t.fnDividends() : nullptr;
    if (pDividends && !pDividends->bOpen()) pDividends.reset();
    std::map<std::string, T_ChipValuationStat> m;
    for (const std::string& sCode : m_vStockCodes) {
        if (bStopFlag()) break;
        vReadValuation(sCode, m, *pFiles, pDividends.get());
    }
    const bool bDone = !bStopFlag();
    if (bDone) vSetValuationStore(std::move(m));
    if (pDividends) pDividends->vClose();
    return bDone;
}

void C_ChipAnalysisThread::vReadValuation(const std::string& sCode, std::map<std::string, T_ChipValuationStat>& m,
                                          I_ChipOtherFiles& rFiles, I_ChipDividendStore* pDividends) {
    std::vector<T_OtherRecord> v;
    if (!rFiles.bReadAll(sCode, v) || v.empty()) return;
    const int n = static_cast<int>(v.size());
    const T_OtherRecord& rNew = v[static_cast<size_t>(n - 1)];
    T_ChipValuationStat t;
    t.iPe = rNew.lPe;
    t.dYield = rNew.lYield;
    t.iPb = rNew.lPb;
    if (n >= 2) {
        const T_OtherRecord& rPrev = v[static_cast<size_t>(n - 2)];
        t.iPrevPe = rPrev.lPe;
        t.dPrevYield = rPrev.lYield;
        t.iPrevPb = rPrev.lPb;
    }
    if (n >= kPbRange) {
        // The lowest PB starts at the first nonzero one met, so a newest day
        // without a PB does not hold the low at 0.
        uint32_t uHigh = static_cast<uint32_t>(rNew.lPb), uLow = 0;
        int iCount = 0;
        for (int i = n - 1; i >= 0 && iCount < kPbRange; --i) {
            const uint32_t uPb = static_cast<uint32_t>(v[static_cast<size_t>(i)].lPb);
            if (uPb == 0) continue;
            if (uPb > uHigh) uHigh = uPb;
            if (uLow == 0 || uPb < uLow) uLow = uPb;
            ++iCount;
        }
        if (iCount >= kPbRange) {
            t.iPbHigh = static_cast<int32_t>(uHigh);
            t.iPbLow = static_cast<int32_t>(uLow);
        }
    }
    const bool bNewMissing = rNew.lYield == -1;
    const bool bPrevMissing = n >= 2 && v[static_cast<size_t>(n - 2)].lYield == -1;
    if (bNewMissing || bPrevMissing) {
        const double D = dEstimateCashDividend(sCode, pDividends);
        const double dScale = std::pow(10.0, iDecimalsOf(sCode));
        auto dEstimate = [&](const T_OtherRecord& r) {
            const double dPrice = iGetCloseOfDay(r.sDay, sCode) / dScale;
            return dPrice != 0 ? D / dPrice * 10000 : 0.0;
        };
        if (bNewMissing) t.dYield = dEstimate(rNew);
        if (bPrevMissing) t.dPrevYield = dEstimate(v[static_cast<size_t>(n - 2)]);
    }
    m[sCode] = t;
}

int32_t C_ChipAnalysisThread::iGetCloseOfDay(int32_t iDay, const std::string& sCode) {
    KIV::DayHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str()) || f.m_iRecordCount <= 0) return 0;
    std::vector<KIV::DayRecord46> v(static_cast<size_t>(f.m_iRecordCount));
    const int nRead = f.iReadRecords(v.data(), f.m_iRecordCount);
    for (int i = nRead - 1; i >= 0; --i)
        if (v[static_cast<size_t>(i)].m_Key == iDay) return static_cast<int32_t>(v[static_cast<size_t>(i)].m_aValue[0]);
    return 0;
}

double C_ChipAnalysisThread::dEstimateCashDividend(const std::string& sCode, I_ChipDividendStore* pDividends) {
    const double S = dGetEpsSum(sCode);
    if (S <= 0 || !pDividends) return 0;
    std::vector<T_ChipDividendRow> v;
    pDividends->vReadDividends(sCode, v);
    const int Y = iLocalYear();
    for (const T_ChipDividendRow& r : v)
        if (r.lYear == Y - 1) return r.fDIV;
    for (const T_ChipDividendRow& r : v)
        if (r.lYear == Y - 2) {
            // Two years back: at most 80 % of the recent earnings.
            const double dRatio = std::min(r.fDIV > 0 ? r.fDIV / S : 0.0, 0.8);
            return dRatio * S;
        }
    return 0;
}

}  // namespace N_ApKernel
