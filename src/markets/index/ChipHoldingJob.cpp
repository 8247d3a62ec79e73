// The chip thread's institutional job (net lots of foreign investors,
// investment trusts and dealers from RCMDSTK.TJG) and its shareholding job
// (the depository distribution of the two newest periods), with the rule
// that turns a period's rows into large- and small-holder shares.
#include "markets/index/ChipAnalysisThread.h"

#include "foundation/BugOut.h"
#include "shell/SystemConfig.h"

#include <utility>
#include <cctype>
#include <cstring>
#include <exception>
#include <algorithm>
#include <set>
#include <stdexcept>

namespace N_ApKernel {

namespace {

const char* const kaszInstitutionalTables[] = {"外資買1", "外資賣1", "投信買1", "投信賣1", "自營買1", "自營賣1"};

int32_t iLots(double d) { return static_cast<int32_t>(d); }

}  // namespace

void C_ChipAnalysisThread::vSetInstitutionalPair(T_ChipInstitutionalStat& t, const std::string& sTable, int32_t iCur,
                                                 int32_t iPrev) {
    if (sTable == "外資買1" || sTable == "外資賣1") {
        t.iForeignNet = iCur;
        t.iPrevForeignNet = iPrev;
    } else if (sTable == "投信買1" || sTable == "投信賣1") {
        t.iTrustNet = iCur;
        t.iPrevTrustNet = iPrev;
    } else if (sTable == "自營買1" || sTable == "自營賣1") {
        t.iDealerNet = iCur;
        t.iPrevDealerNet = iPrev;
    }
}

bool C_ChipAnalysisThread::bRunInstitutionalJob() {
    if (bStopFlag()) return false;
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipRecommendSet> p = t.fnRecommend ? t.fnRecommend() : nullptr;
    if (!p) return false;
    // A missing file leaves the set without tables: the store is emptied.
    p->bLoad("RCMDSTK.TJG");
    const std::set<std::string> sCodes(m_vStockCodes.begin(), m_vStockCodes.end());
    std::map<std::string, T_ChipInstitutionalStat> m;
    std::vector<T_RecommendRow> vRows;
    for (const char* pszTable : kaszInstitutionalTables) {
        if (bStopFlag()) return false;
        if (!p->bTableRows(pszTable, vRows)) continue;
        for (const T_RecommendRow& r : vRows) {
            if (!sCodes.count(r.sId)) continue;
            T_ChipInstitutionalStat& s = m[r.sId];
            vSetInstitutionalPair(s, pszTable, iLots(r.dNet), iLots(r.dPrevNet));
            s.iPrevVolume = iLots(r.dPrevVolume);
            s.iVolume = iLots(r.dVolume);
        }
    }
    if (bStopFlag()) return false;
    vSetInstitutionalStore(std::move(m));
    return true;
}

int C_ChipAnalysisThread::iHolderBracketIndex(int iThreshold) {
    switch (iThreshold) {
        case 30: return 6;
        case 50: return 8;
        case 400: return 11;
        case 1000: return 14;
        default: return 0;
    }
}

// Position 0, the smallest bracket, counts for neither side. The store's
// rows of a day may end in the depository's total row (a text, not a
// bracket, as the shareholding ranking reads it): the large holders stop before it.
double C_ChipAnalysisThread::dSumLargeHolders(const std::vector<T_EquityStructureRow>& v) {
    const size_t iFrom = static_cast<size_t>(std::max(iHolderBracketIndex(g_tConfig.iLargeHoldVolume), 1));
    size_t iEnd = v.size();
    if (iEnd > 0 && !std::isdigit(static_cast<unsigned char>(v[iEnd - 1].UnitRating[0]))) --iEnd;
    double d = 0;
    for (size_t i = iFrom; i < iEnd; ++i) d += v[i].HoldRate;
    return d;
}

double C_ChipAnalysisThread::dSumSmallHolders(const std::vector<T_EquityStructureRow>& v) {
    const size_t iTo = static_cast<size_t>(iHolderBracketIndex(g_tConfig.iSmallHoldVolume));
    double d = 0;
    for (size_t i = 1; i < iTo && i < v.size(); ++i) d += v[i].HoldRate;
    return d;
}

bool C_ChipAnalysisThread::bRunHoldingJob() {
    if (bStopFlag()) return false;
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipHoldingStore> p = t.fnHolding ? t.fnHolding() : nullptr;
    if (!p) return false;
    struct T_Close {
        I_ChipHoldingStore* p;
        bool bOpen;
        ~T_Close() {
            if (bOpen) p->vClose();
        }
    } tClose{p.get(), p->bOpen()};
    long lLine = 0;
    try {
        if (!tClose.bOpen) {
            lLine = __LINE__;
            throw std::runtime_error("store");
        }
        int32_t iPrevYm = 0, iLastYm = 0;
        lLine = __LINE__;
        if (!p->bHasData(iPrevYm, iLastYm)) throw std::runtime_error("periods");
        std::vector<T_EquityStructureRow> vRows;
        lLine = __LINE__;
        if (!p->bGetAllData(m_vStockCodes, iPrevYm, iLastYm, vRows)) throw std::runtime_error("rows");
        lLine = __LINE__;
        std::map<std::string, T_HoldingRows> m;
        for (const T_EquityStructureRow& r : vRows)
            m[std::string(r.id, strnlen(r.id, sizeof r.id))][+r.ym].push_back(r);  // the packed period as a value
        vSetHoldingStore(std::move(m), iPrevYm, iLastYm);
    } catch (const std::exception&) {
        iBugOut(0, "讀GHR資料庫異常 %s %ld", __FILE__, lLine);
        return false;
    }
    return true;
}

}  // namespace N_ApKernel
