#pragma once
// The chart document: the bars of one commodity in one period, oldest first,
// and everything charts, views and screens ask about them (the bar at an
// index, index <-> (time, bars beyond the last), axis labels, adjusted
// copies, live changes). Documents of other commodities hang behind a main
// document as its linked chain, refreshed as a whole.
#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "kernel/Commodity.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct EXP_ILLEGAL_DOC_POS {};
struct EXP_POS_TO_TIME {};

// A formula data object of a user formula chart, refreshed with the
// document that it registered with; it answers whether its data changed.
class I_TekLiveSource {
public:
    virtual ~I_TekLiveSource() = default;
    virtual bool bRefreshData() = 0;
};

class C_TEK_DOC {
public:
    using T_TimePos = std::pair<int32_t, int32_t>;  // (time, bars beyond the last record)

    C_TEK_DOC(const C_Commodity& oCommodity, T_PeriodKey pfnLabelKey);
    C_TEK_DOC(const C_TEK_DOC&) = delete;
    C_TEK_DOC& operator=(const C_TEK_DOC&) = delete;

    // Virtual operations, in the order of the document's table.
    virtual bool bRefreshLastBars() = 0;
    virtual std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity& oCommodity) = 0;
    virtual bool bAlignTo(const std::vector<T_GRID_REC>& vMain, std::vector<T_GRID_REC>& vOwn, int iBaseCount) = 0;
    virtual int iNextEventIndex(int iBar);
    virtual bool bAdjustRecord(int iBar, const T_GRID_REC& tRecord, T_GRID_REC& tOut);
    virtual bool bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut);
    virtual bool bSetAdjustReference(int iBar);
    virtual ~C_TEK_DOC();
    virtual std::string sGetAxisLabel(int iBar) const;
    virtual bool bIsReady();
    virtual bool bRefreshCompanions();
    virtual std::string sGetBarDateText(int iBar) const = 0;
    virtual int iGetDateTextWidth() const = 0;
    virtual bool bPollLive(bool bForce) = 0;

    T_GRID_REC* pGetRecord(T_GRID_REC* pOut, int iBar) const;
    T_GRID_REC* pGetAdjustedRecord(T_GRID_REC* pOut, int iBar) const;
    T_GRID_REC* pGetShownRecord(T_GRID_REC* pOut, int iBar) const;
    T_TimePos* pPosToTime(T_TimePos* pOut, int iBar) const;
    // The first bar not earlier than the time, plus the overshoot; past the
    // last bar that is the count plus the overshoot. Saturates at the int range.
    int iTimeToPos(int32_t iTime, int32_t iOvershoot) const;
    bool bSameBar(int32_t iTime1, int32_t iOver1, int32_t iTime2, int32_t iOver2) const;
    int iGetRecordCount() const { return static_cast<int>(m_vRecords.size()); }
    std::string sGetIniSection() const { return m_sTitle; }
    // The records the indicators compute from: the date-based adjusted copy
    // once the document has built it, else the records themselves.
    const std::vector<T_GRID_REC>& rIndicatorRecords() const { return m_bHasAdjusted ? m_vAdjusted : m_vRecords; }

    bool bUpdateLinkedDocs(bool bForce);
    C_TEK_DOC* pGetLinkedDoc(const C_Commodity& oCommodity);
    void vShowAdjusted(int iReference);
    void vHideAdjusted();
    void vMarkRecompute();
    static void vRepairLastRecord(std::vector<T_GRID_REC>& v);

    // The registry of formula data objects; an object removes itself.
    void vAddLiveSource(I_TekLiveSource* p);
    void vRemoveLiveSource(I_TekLiveSource* p);

    // Set by loader threads when new data is ready (release), taken by the
    // next poll (acquire).
    void vSetDataArrived() { m_bDataArrived.store(1, std::memory_order_release); }
    bool bTakeDataArrived() { return m_bDataArrived.exchange(0, std::memory_order_acq_rel) != 0; }
    // The arrival a live poll took, kept for the view's next cycle (which
    // then recomputes every chart from the first bar); or one not yet polled.
    void vKeepArrival() { m_bArrivalKept = true; }
    bool bTakeArrival() {
        const bool b = m_bArrivalKept;
        m_bArrivalKept = false;
        return bTakeDataArrived() || b;
    }

    C_TEK_DOC* pNextDoc() const { return m_pNextDoc.get(); }
    C_TEK_DOC* pHeadDoc() const { return m_pHeadDoc; }
    T_PeriodKey pfnLabelKey() const { return m_pfnLabelKey; }

    C_Commodity m_oCommodity;
    // The commodity's flags the charts branch on, taken when the document is made.
    struct T_CommodityFlags {
        bool bTwiFutures = false;  // a commodity of the kernel "摩根"
        bool bTfeFutures = false;  // a commodity of the kernel "台指"
        bool bDynamic = false;     // an international index or an exchange rate
        // The second volume measure (field 5, and 8 with block trades) stands
        // for the volume on the weighted sector indexes, whose field 5 is their
        // traded amount; every other commodity reads field 4 (and 7).
        bool bSecondVolume = false;
    } m_tFlags;
    uint32_t m_dwFlags = 0;  // 2: the charts recompute every series from the first bar
    std::unique_ptr<C_TEK_DOC> m_pNextDoc;
    C_TEK_DOC* m_pHeadDoc = nullptr;
    std::multimap<I_TekLiveSource*, int> m_mmLiveSources;
    std::vector<T_GRID_REC> m_vRecords;
    std::vector<T_GRID_REC> m_vAdjusted;
    std::vector<T_GRID_REC> m_vShown;
    int m_iShownRef = 0;
    int m_bHasAdjusted = 0;
    int m_bShowAdjusted = 0;
    int m_iKind = -1;  // 0 day, 1 week, 2 month, 3/4 n minutes on 5/1, 5/6 week/month from days
    int m_iGroupSize = 0;
    int m_iBaseCount = 0;
    int m_iLoadedCount = 0;
    std::string m_sTitle;
    std::string m_sUnit;
    T_PeriodKey m_pfnLabelKey = nullptr;
    int m_iDecimals = 2;
    std::atomic<uint8_t> m_bDataArrived{0};
    bool m_bArrivalKept = false;  // the screen's thread only
    uint8_t m_bHasBlockVolume = 0;
    int m_iLimitUp = 0;
    int m_iLimitDown = 0;
    // The price-volume table's highlighted bar, shown while m_dwFlags holds 1.
    int m_iHighlightBar = -1;

private:
    static T_GRID_REC* pCopyRecord(const std::vector<T_GRID_REC>& v, T_GRID_REC* pOut, int iBar);
};

static constexpr uint32_t kDocRecompute = 2;
