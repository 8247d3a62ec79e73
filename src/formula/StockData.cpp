/*
 * Collects the raw series that one stock's formulas ask for and answers reads of their values
 * through the raw-data interface. iAddRequest hands out request indexes, bRegister turns the
 * requests into series, equal ones sharing a series, and vMapSeries fills the table from request
 * to series. A request added later has no series until bRegister runs again; reads of it give 0,
 * false or the empty vector. Marked reads also lower the series' entry in m_vSignEraseIndex. The
 * archive holds the requests, shared handles and marks but not the table, which is rebuilt after
 * loading.
 */
#include "formula/StockData.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "formula/FmaGroup.h"
#include "formula/RawData.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"

using N_User_RW_Interface::IRawData;

namespace {

// The destination must have 33 bytes. All are zeroed first, so the text is terminated after at
// most 32 characters and equal texts are equal in every byte, which the memcmp of whole requests
// relies on. Null gives the empty text.
void vStkCopyText(char* pszDest, const char* psz) {
    std::memset(pszDest, 0, 33);
    if (psz) std::strncpy(pszDest, psz, 32);
}

// A different tag sets failbit, so a misplaced section stops the read just as a short stream does.
bool bStkReadTag(std::istream& s, const char* pszTag) {
    std::string t;
    vReadPackedString(s, t);
    if (!s || t != pszTag) {
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

bool bStkReadFlag(std::istream& s, uint8_t& c) {
    int32_t i = 0;
    ReadCompactInt(s, i);
    if (!s || (i != 0 && i != 1)) {
        s.setstate(std::ios::failbit);
        return false;
    }
    c = static_cast<uint8_t>(i);
    return true;
}

void vStkPutLE32(std::string& s, int32_t i) {
    const uint32_t u = static_cast<uint32_t>(i);
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(u >> (8 * k)));
}

int32_t iStkGetLE32(const char* p) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<uint8_t>(p[k])) << (8 * k);
    return static_cast<int32_t>(u);
}

// A period kind of 0 (inherit, never replaced) loads as day bars.
int32_t iStkKind(int32_t k) { return k == 0 ? 3 : k; }

}  // namespace

CStockData::CStockData() : m_pRaw(N_User_RW_Interface::pNewRawData()) {
    if (m_pRaw) m_pRaw->vClearSeries();
}

CStockData::~CStockData() = default;

void CStockData::vSetStockIDText(const char* psz) { vStkCopyText(m_szStockID, psz); }

// Gives the request's index, or kRefused for a null or unknown name, without raw data, or while
// the update-all flag is set. Arguments that are not plain numbers leave their parameter at 0.
uint32_t CStockData::iAddRequest(const char* pszStockID, const char* pszName, int32_t iPeriodKind,
                                 int32_t iMultiplier, const TNode* pArgs) {
    if (m_cUpdateAllData || !m_pRaw || !pszName || !m_pRaw->bIsSeriesName(pszName)) return kRefused;
    StkFunInfo f;
    vStkCopyText(f.szStockID, pszStockID);
    vStkCopyText(f.szName, pszName);
    f.iPeriodKind = iPeriodKind;
    f.iMultiplier = iMultiplier;
    double ad[8] = {};
    for (int k = 0; pArgs && k < 8; ++k)
        if (pArgs[k].cKind == kNodeNumber) ad[k] = pArgs[k].dNumber();
    std::memcpy(f.adParams, ad, sizeof ad);
    // An equal request gets its old index back. The struct is packed, so no padding bytes can
    // upset the comparison.
    for (size_t i = 0; i < m_vStkFunInfo.size(); ++i)
        if (std::memcmp(&m_vStkFunInfo[i], &f, sizeof f) == 0) return static_cast<uint32_t>(i);
    // The highest index given is 65534, since 65535 means refused.
    if (m_vStkFunInfo.size() >= kRefused) return kRefused;
    m_vStkFunInfo.push_back(f);
    return static_cast<uint32_t>(m_vStkFunInfo.size() - 1);
}

bool CStockData::bRegister() {
    if (!m_pRaw) return false;
    m_vSignEraseIndex.clear();
    m_pRaw->vClearSeries();
    m_mHandleMap.clear();
    // Holds every request handled so far, repeats included, so a position in it is a request index
    // and not a series index. Requests A, B, A, C give the handle map {2: 0} and three series.
    std::vector<StkFunInfo> vList;
    bool bOk = true;
    for (size_t i = 0; i < m_vStkFunInfo.size(); ++i) {
        StkFunInfo c = m_vStkFunInfo[i];
        // Only the copy is filled in: the stored request stays empty and follows the stock set at
        // the next registration. A request that names the executing stock outright then equals one
        // that left it empty.
        if (!c.szStockID[0]) std::memcpy(c.szStockID, m_szStockID, sizeof c.szStockID);
        size_t j = 0;
        while (j < vList.size() && std::memcmp(&vList[j], &c, sizeof c) != 0) ++j;
        if (j < vList.size()) {
            m_mHandleMap[static_cast<int32_t>(i)] = static_cast<int32_t>(j);
        } else {
            // The parameters start at byte 74 of the packed struct, not a multiple of 8, so they
            // are copied to an aligned array before being used as doubles.
            double ad[8];
            std::memcpy(ad, c.adParams, sizeof ad);
            const std::vector<double> v(ad, ad + 8);
            const int32_t iKind = c.iPeriodKind, iMult = c.iMultiplier;
            if (!m_pRaw->bAddSeries(c.szStockID, c.szName, iStkKind(iKind), iMult, &v)) {
                bOk = false;
                break;
            }
            // One entry per registered series, -1 until a marked read; vMapSeries takes the number
            // of series from this vector's size.
            m_vSignEraseIndex.push_back(-1);
        }
        vList.push_back(c);
    }
    vMapSeries();
    return bOk;
}

// Requests without a handle take the series numbers in order. With handles {2: 0} and three
// series, four requests get 0, 1, 0, 2. After a failed registration the numbers run out, and the
// refused request and those after it keep -1.
void CStockData::vMapSeries() {
    m_vSeriesOf.assign(m_vStkFunInfo.size(), -1);
    int32_t iNext = 0;
    for (size_t i = 0; i < m_vStkFunInfo.size(); ++i) {
        auto it = m_mHandleMap.find(static_cast<int32_t>(i));
        if (it != m_mHandleMap.end()) {
            // The first equal request comes earlier and holds a series already.
            if (it->second >= 0 && static_cast<size_t>(it->second) < i)
                m_vSeriesOf[i] = m_vSeriesOf[static_cast<size_t>(it->second)];
        } else if (static_cast<size_t>(iNext) < m_vSignEraseIndex.size()) {
            m_vSeriesOf[i] = iNext++;
        }
    }
}

int32_t CStockData::iSeriesOf(uint32_t uRequest) const {
    return uRequest < m_vSeriesOf.size() ? m_vSeriesOf[uRequest] : -1;
}

void CStockData::vMark(int32_t iSeries, int32_t iBar) {
    if (iSeries < 0 || static_cast<size_t>(iSeries) >= m_vSignEraseIndex.size()) return;
    int32_t& r = m_vSignEraseIndex[static_cast<size_t>(iSeries)];
    // -1 needs its own test because it lies below every bar number. Marks at 12, 7 and 9 leave 7.
    if (r == -1 || iBar < r) r = iBar;
}

double CStockData::dValueAt(uint32_t uRequest, int32_t iBaseBar, int32_t iBack, bool bMark) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0) return 0.0;
    const int32_t iBar = m_pRaw->iMapToSeries(iSeries, iBaseBar);
    if (iBar < 0) return 0.0;
    // The mark is the bar really reached, in the series' own numbering: bar 5 with 2 back marks 3,
    // with 9 back marks 0.
    if (bMark) vMark(iSeries, iBack < iBar ? iBar - iBack : 0);
    return *m_pRaw->pValueAt(iSeries, iBar, iBack);
}

void CStockData::vValuesAcross(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t iBack, double* pOut) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0) {
        std::fill(pOut, pOut + nBars, 0.0);
        return;
    }
    m_pRaw->vValuesAcross(iSeries, iFromBase, nBars, iBack, pOut);
}

// Here iBar already counts the series' own bars, so nothing is mapped.
double CStockData::dValueAtBar(uint32_t uRequest, int32_t iBar, bool bMark) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0 || iBar < 0) return 0.0;
    if (bMark) vMark(iSeries, iBar);
    return *m_pRaw->pValueAt(iSeries, iBar, 0);
}

int32_t CStockData::iMapToBar(uint32_t uRequest, int32_t iBaseBar) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0) return 0;
    return m_pRaw->iMapToSeries(iSeries, iBaseBar);
}

bool CStockData::bHeldValues(uint32_t uRequest, const double*& p, int32_t& iFirst, int32_t& n) {
    const int32_t iSeries = iSeriesOf(uRequest);
    return m_pRaw && iSeries >= 0 && m_pRaw->bHeldValues(iSeries, p, iFirst, n);
}

void CStockData::vMapAcross(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t* pOut) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0) {
        std::fill(pOut, pOut + nBars, 0);
        return;
    }
    m_pRaw->vMapToSeriesAcross(iSeries, iFromBase, nBars, pOut);
}

bool CStockData::bMapsInARow(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t& rFirst) {
    const int32_t iSeries = iSeriesOf(uRequest);
    return m_pRaw && iSeries >= 0 && m_pRaw->bMapsInARow(iSeries, iFromBase, nBars, rFirst);
}

const std::vector<double>& CStockData::vValuesOf(uint32_t uRequest) {
    const int32_t iSeries = iSeriesOf(uRequest);
    if (!m_pRaw || iSeries < 0) return m_vEmpty;
    const std::vector<double>* p = m_pRaw->pValues(iSeries);
    return p ? *p : m_vEmpty;
}

// Tags and sections must keep the order vReadArchive expects.
void CStockData::vWriteArchive(std::ostream& s) const {
    if (!s) return;
    if (!m_pRaw) {
        s.setstate(std::ios::failbit);
        return;
    }
    vWritePackedString(s, "CStockData");
    vWritePackedString(s, "StockID");
    vWritePackedString(s, m_szStockID);
    vWritePackedString(s, "RawData");
    m_pRaw->Write(s);
    if (!s) return;
    vWritePackedString(s, "StkFunInfo");
    WriteCompactUInt(s, static_cast<uint32_t>(m_vStkFunInfo.size()));
    // The requests go out as raw memory, 138 bytes each, so a change to StkFunInfo's layout makes
    // stored archives unreadable.
    if (!m_vStkFunInfo.empty())
        s.write(reinterpret_cast<const char*>(m_vStkFunInfo.data()),
                static_cast<std::streamsize>(m_vStkFunInfo.size() * sizeof(StkFunInfo)));
    vWritePackedString(s, "HandleMap");
    WriteCompactUInt(s, static_cast<uint32_t>(m_mHandleMap.size()));
    std::string sPairs;
    for (const auto& [k, v] : m_mHandleMap) vStkPutLE32(sPairs, k), vStkPutLE32(sPairs, v);
    s.write(sPairs.data(), static_cast<std::streamsize>(sPairs.size()));
    vWritePackedString(s, "SignEraseIndex");
    WriteCompactUInt(s, static_cast<uint32_t>(m_vSignEraseIndex.size()));
    // A mark of -1 goes out as 4294967295 and is cast back on reading.
    for (int32_t i : m_vSignEraseIndex) WriteCompactUInt(s, static_cast<uint32_t>(i));
    vWritePackedString(s, "IsUpdateAllData");
    WriteCompactInt(s, m_cUpdateAllData ? 1 : 0);
}

void CStockData::vReadArchive(std::istream& s) {
    m_vStkFunInfo.clear();
    m_mHandleMap.clear();
    m_vSignEraseIndex.clear();
    m_vSeriesOf.clear();
    m_cUpdateAllData = 0;
    auto fail = [&] {
        s.setstate(std::ios::failbit);
        m_vStkFunInfo.clear();
        m_mHandleMap.clear();
        m_vSignEraseIndex.clear();
        m_vSeriesOf.clear();
        m_cUpdateAllData = 0;
        if (m_pRaw) m_pRaw->vClearSeries();
    };
    if (!bStkReadTag(s, "CStockData") || !bStkReadTag(s, "StockID")) return fail();
    std::string sID;
    vReadPackedString(s, sID);
    if (!s) return fail();
    vStkCopyText(m_szStockID, sID.c_str());
    if (!bStkReadTag(s, "RawData") || !m_pRaw) return fail();
    m_pRaw->Read(s);
    if (!s || !bStkReadTag(s, "StkFunInfo")) return fail();
    try {
        uint32_t n = 0;
        ReadCompactInt(s, n);
        std::string b;
        if (!s || n >= kRefused) return fail();
        vReadBytes(s, static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(StkFunInfo)), b);
        if (!s) return fail();
        m_vStkFunInfo.resize(n);
        if (n > 0) std::memcpy(m_vStkFunInfo.data(), b.data(), b.size());
        // The bytes come straight from the stream, so both texts get their terminators here.
        for (auto& f : m_vStkFunInfo) f.szStockID[32] = 0, f.szName[32] = 0;
    } catch (const std::exception&) {
        iBugOut(0, "[ERROR] FILE=[%s] LINE=[%d]", "stockdat", 478);
        // With no requests left, a handle or mark further on in the stream fails the read.
        m_vStkFunInfo.clear();
    }
    if (!bStkReadTag(s, "HandleMap")) return fail();
    uint32_t n = 0;
    ReadCompactInt(s, n);
    std::string b;
    if (s) vReadBytes(s, static_cast<int64_t>(n) * 8, b);
    if (!s) return fail();
    for (uint32_t i = 0; i < n; ++i) {
        // The key must exceed its target because vMapSeries goes upwards and copies a series
        // number already settled.
        const int32_t k = iStkGetLE32(b.data() + 8 * i), v = iStkGetLE32(b.data() + 8 * i + 4);
        // A request maps onto an earlier one.
        if (k < 0 || static_cast<size_t>(k) >= m_vStkFunInfo.size() || v < 0 || v >= k) return fail();
        m_mHandleMap[k] = v;
    }
    if (!bStkReadTag(s, "SignEraseIndex")) return fail();
    ReadCompactInt(s, n);
    if (!s || n > m_vStkFunInfo.size()) return fail();
    for (uint32_t i = 0; i < n && s; ++i) {
        uint32_t u = 0;
        ReadCompactInt(s, u);
        m_vSignEraseIndex.push_back(static_cast<int32_t>(u));
        if (m_vSignEraseIndex.back() < -1) return fail();
    }
    if (!s || !bStkReadTag(s, "IsUpdateAllData") || !bStkReadFlag(s, m_cUpdateAllData)) return fail();
    // Comes last, as it needs the requests, handles and mark count together.
    vMapSeries();
}
