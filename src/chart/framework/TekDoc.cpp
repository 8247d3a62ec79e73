/*
 * Answers index and time queries on the bars of one commodity and keeps the documents chained
 * behind it in step with those bars. The record getters share one copying routine and differ only
 * in which of three record lists they read. A linked document is made on first request, put into
 * the chain and aligned; bUpdateLinkedDocs later polls the chain from the main document on, since
 * the others align to its records. Each document owns the next one, while head pointers and live
 * sources are plain pointers that it does not own.
 */
#include "chart/framework/TekDoc.h"

#include "kernel/TickInterface.h"

#include <algorithm>
#include <climits>
#include <cstring>

C_TEK_DOC::C_TEK_DOC(const C_Commodity& oCommodity, T_PeriodKey pfnLabelKey)
    : m_oCommodity(oCommodity), m_pfnLabelKey(pfnLabelKey) {
    m_tFlags.bTwiFutures = m_oCommodity.bIsTwiFutures();
    m_tFlags.bTfeFutures = m_oCommodity.bIsTfeFutures();
    m_tFlags.bDynamic = bIsDynamicCommodity(m_oCommodity);
    m_tFlags.bSecondVolume = m_oCommodity.bIsWeightSector();
    // A sector index of the dynamic tables loads only the columns asked for.
    if (m_oCommodity.bIsWeightSector()) {
        auto pTick = m_oCommodity.oGetTickPtr();
        if (!pTick.bEmpty()) {
            for (const char* psz : {"成交價", "成交量"}) {
                const int iId = pTick->iGetIdByName(psz);
                if (iId >= 0) pTick->vPrepare(iId);
            }
        }
    }
}

C_TEK_DOC::~C_TEK_DOC() {
    // The chain is deleted from its far end, so no destructor recurses deeply.
    std::vector<std::unique_ptr<C_TEK_DOC>> vChain;
    for (std::unique_ptr<C_TEK_DOC> p = std::move(m_pNextDoc); p;) {
        // The next document is detached before p is stored, so each one is destroyed with an empty
        // m_pNextDoc.
        std::unique_ptr<C_TEK_DOC> pNext = std::move(p->m_pNextDoc);
        vChain.push_back(std::move(p));
        p = std::move(pNext);
    }
    while (!vChain.empty()) vChain.pop_back();
}

// Defaults for documents without events or adjusted prices: -1 means no event, and the false from
// bBuildShown makes vShowAdjusted stop at such a document.
int C_TEK_DOC::iNextEventIndex(int) { return -1; }
bool C_TEK_DOC::bAdjustRecord(int, const T_GRID_REC&, T_GRID_REC&) { return false; }
bool C_TEK_DOC::bBuildShown(int, int, int, std::vector<T_GRID_REC>&) { return false; }
bool C_TEK_DOC::bSetAdjustReference(int) { return false; }
bool C_TEK_DOC::bIsReady() { return m_oCommodity.bIsValid(); }
bool C_TEK_DOC::bRefreshCompanions() { return false; }

// Only a negative index throws. An empty list gives a blank record, and an index past the end
// gives the last record: with 3 records, bar 7 yields record 2. The result is pOut itself, never
// null.
T_GRID_REC* C_TEK_DOC::pCopyRecord(const std::vector<T_GRID_REC>& v, T_GRID_REC* pOut, int iBar) {
    if (iBar < 0) throw EXP_ILLEGAL_DOC_POS{};
    *pOut = T_GRID_REC{};
    if (v.empty()) return pOut;
    *pOut = static_cast<size_t>(iBar) < v.size() ? v[static_cast<size_t>(iBar)] : v.back();
    return pOut;
}

T_GRID_REC* C_TEK_DOC::pGetRecord(T_GRID_REC* pOut, int iBar) const { return pCopyRecord(m_vRecords, pOut, iBar); }
T_GRID_REC* C_TEK_DOC::pGetAdjustedRecord(T_GRID_REC* pOut, int iBar) const {
    return pCopyRecord(m_bHasAdjusted ? m_vAdjusted : m_vRecords, pOut, iBar);
}
T_GRID_REC* C_TEK_DOC::pGetShownRecord(T_GRID_REC* pOut, int iBar) const {
    return pCopyRecord(m_bShowAdjusted ? m_vShown : m_vRecords, pOut, iBar);
}

C_TEK_DOC::T_TimePos* C_TEK_DOC::pPosToTime(T_TimePos* pOut, int iBar) const {
    const int n = iGetRecordCount();
    if (iBar >= 0 && iBar < n) {
        *pOut = {m_vRecords[static_cast<size_t>(iBar)].lTime, 0};
        return pOut;
    }
    if (n == 0) throw EXP_POS_TO_TIME{};
    // Counts from the last bar, which has overshoot 0: with 10 bars, bar 12 becomes (last time,
    // 3). A negative bar gets a negative overshoot, so bar -1 becomes -10, which iTimeToPos turns
    // back into 9 - 10 = -1.
    const int64_t ll = static_cast<int64_t>(iBar) - n + 1;
    *pOut = {m_vRecords.back().lTime, static_cast<int32_t>(std::clamp<int64_t>(ll, INT_MIN, INT_MAX))};
    return pOut;
}

// The binary search needs m_vRecords sorted by time. With bars at 100, 200 and 300, time 250 with
// overshoot 1 gives 2 + 1 = 3.
int C_TEK_DOC::iTimeToPos(int32_t iTime, int32_t iOvershoot) const {
    const auto it = std::lower_bound(m_vRecords.begin(), m_vRecords.end(), iTime,
                                     [](const T_GRID_REC& r, int32_t t) { return r.lTime < t; });
    const int64_t ll = static_cast<int64_t>(it - m_vRecords.begin()) + iOvershoot;
    return static_cast<int>(std::clamp<int64_t>(ll, INT_MIN, INT_MAX));
}

bool C_TEK_DOC::bSameBar(int32_t t1, int32_t o1, int32_t t2, int32_t o2) const {
    // Equal overshoots are settled by time alone. Otherwise the positions decide: with bars at
    // 100, 200 and 300, (200, 1) and (300, 0) are both bar 2.
    if (o1 == o2) return t1 == t2;
    return iTimeToPos(t1, o1) == iTimeToPos(t2, o2);
}

std::string C_TEK_DOC::sGetAxisLabel(int iBar) const {
    if (iBar < 0 || iBar >= iGetRecordCount()) return {};
    const N_Tek::T_CivilDate d =
        N_Tek::tCivilOf(static_cast<int64_t>(m_vRecords[static_cast<size_t>(iBar)].lTime) + N_Tek::kTimezoneBias);
    int v;
    // The period key function serves as a tag here: its address selects the date part, and a key
    // other than these four gives an empty label.
    if (m_pfnLabelKey == &iHourKey) v = d.iHour;
    else if (m_pfnLabelKey == &iDayKey) v = d.iDay;
    else if (m_pfnLabelKey == &iMonthKey) v = d.iMonth;
    else if (m_pfnLabelKey == &iYearKey) v = d.iYear - 1911;  // the ROC year
    else return {};
    return std::to_string(v);
}

// Fills a last bar that has no usable prices yet, treating anything up to 0.01 as missing. After a
// close of 50, a bar with a zero high becomes flat at 50, while a bar lacking only its open gets
// 50 as the open. Without an earlier bar to borrow from, the record is dropped, so the list may
// end up empty.
void C_TEK_DOC::vRepairLastRecord(std::vector<T_GRID_REC>& v) {
    if (v.empty()) return;
    T_GRID_REC& r = v.back();
    if (r.fClose <= 0.01f || r.fHigh <= 0.01f || r.fLow <= 0.01f) {
        if (v.size() >= 2) {
            const float f = v[v.size() - 2].fClose;
            r.fClose = r.fOpen = r.fHigh = r.fLow = f;
        } else {
            v.pop_back();
        }
    } else if (r.fOpen <= 0.01f) {
        if (v.size() >= 2) r.fOpen = v[v.size() - 2].fClose;
        else v.pop_back();
    }
}

C_TEK_DOC* C_TEK_DOC::pGetLinkedDoc(const C_Commodity& oCommodity) {
    if (!oCommodity.bIsValid()) return this;
    // The first request on an unchained document makes it the head, and the search then starts
    // there, so a commodity already in the chain is not loaded twice.
    if (!m_pHeadDoc) m_pHeadDoc = this;
    for (C_TEK_DOC* p = m_pHeadDoc; p; p = p->m_pNextDoc.get()) {
        if (p->m_oCommodity.bIsValid() && p->m_oCommodity.bSameCommodity(oCommodity)) return p;
    }
    std::unique_ptr<C_TEK_DOC> pNew = m_pHeadDoc->pNewLinkedDoc(oCommodity);
    if (!pNew) return m_pNextDoc.get();
    C_TEK_DOC* pDoc = pNew.get();
    // The new document must take over the rest of the chain first; assigning m_pNextDoc before
    // that would destroy those documents.
    pNew->m_pNextDoc = std::move(m_pNextDoc);
    pNew->m_pHeadDoc = m_pHeadDoc;
    m_pNextDoc = std::move(pNew);
    if (bIsDynamicCommodity(oCommodity)) {
        if (pDoc->m_iKind == 1 || pDoc->m_iKind == 2) {
            // Week and month documents align from base count 0 and then take their own resulting
            // length as the base; the other kinds use the base count of this document.
            if (!pDoc->m_vRecords.empty()) pDoc->bAlignTo(m_vRecords, pDoc->m_vRecords, 0);
            pDoc->m_iBaseCount = pDoc->iGetRecordCount();
        } else {
            pDoc->bAlignTo(m_vRecords, pDoc->m_vRecords, m_iBaseCount);
        }
    } else {
        pDoc->bRefreshLastBars();
        pDoc->bAlignTo(m_vRecords, pDoc->m_vRecords, m_iBaseCount);
    }
    return pDoc;
}

bool C_TEK_DOC::bUpdateLinkedDocs(bool bForce) {
    bool bChanged = false;
    bool bMainChanged = false;
    for (C_TEK_DOC* p = this; p; p = p->m_pNextDoc.get()) {
        const bool c = p->bPollLive(bForce);
        if (p == this) {
            if (c) {
                bMainChanged = bChanged = true;
                p->bRefreshLastBars();
            }
        } else {
            if (c || bMainChanged) bChanged = true;
            if (c) p->bRefreshLastBars();
            // Runs on every poll, even when nothing changed, and after the main document has
            // refreshed its own last bars.
            p->bAlignTo(m_vRecords, p->m_vRecords, m_iBaseCount);
        }
    }
    // A source may remove itself or another while refreshing: walk a copy.
    std::vector<I_TekLiveSource*> vSources;
    for (const auto& e : m_mmLiveSources) vSources.push_back(e.first);
    for (I_TekLiveSource* p : vSources) {
        // The registry is checked again before each call, because an earlier refresh may have
        // removed this source and its pointer may be dead.
        if (m_mmLiveSources.count(p) && p->bRefreshData()) bChanged = true;
    }
    return bChanged;
}

void C_TEK_DOC::vShowAdjusted(int iReference) {
    for (C_TEK_DOC* p = this; p; p = p->m_pNextDoc.get()) {
        if (p->m_iKind != 0 && p->m_iKind != 1 && p->m_iKind != 2) {
            p->m_bShowAdjusted = 0;
            return;
        }
        if (p->m_vRecords.empty() || !p->bBuildShown(iReference, 0, p->iGetRecordCount() - 1, p->m_vShown)) return;
        p->m_iShownRef = iReference;
        // Set only after m_vShown has been built, since pGetShownRecord chooses its list by this
        // flag alone.
        p->m_bShowAdjusted = 1;
    }
}

void C_TEK_DOC::vHideAdjusted() {
    for (C_TEK_DOC* p = this; p; p = p->m_pNextDoc.get()) {
        p->m_vShown.clear();
        p->m_bShowAdjusted = 0;
    }
}

void C_TEK_DOC::vMarkRecompute() {
    for (C_TEK_DOC* p = this; p; p = p->m_pNextDoc.get()) p->m_dwFlags |= kDocRecompute;
}

void C_TEK_DOC::vAddLiveSource(I_TekLiveSource* p) {
    // A source added twice gets two entries and is refreshed once for each; vRemoveLiveSource
    // takes out one entry per call.
    if (p) m_mmLiveSources.emplace(p, 0);
}

void C_TEK_DOC::vRemoveLiveSource(I_TekLiveSource* p) {
    const auto it = m_mmLiveSources.find(p);
    if (it != m_mmLiveSources.end()) m_mmLiveSources.erase(it);
}
