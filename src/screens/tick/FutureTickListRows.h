#pragma once
// The rows behind the futures tick lists: column titles, row information
// and row sources of the tick list, the strip list of fixed-period bars and
// the detail list of one minute's ticks.
#include "frame/Block.h"
#include "frame/QuoScreen.h"
#include "frame/QuoTitle.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;

// A price as the lists write it: at least one digit before the decimals,
// the last d digits as fractional-digit glyphs.
std::string sFutureListPrice(int32_t v, int iDecimals);
// The reference colour word (text in the high byte, background 0).
int iReferenceColorWord(int32_t v, int32_t iReference);
// A tick time as the lists write it, "hh:mm:ss" of the Taipei clock: a
// seconds count (futures, options, international finance) through +46800
// and the date-time split, Taipei seconds of the day (the stock kernels,
// which the strip screen lists too) as they are.
std::string sListTickTime(int32_t t, bool bTimesOfDay);

// ---- titles

class C_FutureTickTitleBase : public N_Frame::C_QuoTitle {
public:
    C_FutureTickTitleBase(const char* pszSection, const N_Frame::T_TitleItem* pItems, int n, int iDefaultIds);
    int iInfoColumnId() override { return -1; }
    int iMarkedColumnId() override { return -1; }
    bool bFixedFirstColumn() override { return false; }
    int iDefaultIds(int32_t* piIds, int iMax) override;
    int iColumnGap() override { return m_iGap; }

    std::vector<N_Frame::T_TitleItem> m_vItems;
    int m_iDefaultIds = 5;
    int m_iGap = 3;
};

class C_FutureTickListTitle : public C_FutureTickTitleBase {
public:
    C_FutureTickListTitle();
    // Fits the titles to one half of the list: w pixels, font size f.
    void vFit(int w, int f);
};
class C_FutureTickStripTitle : public C_FutureTickTitleBase {
public:
    C_FutureTickStripTitle();
};
class C_FutureTickDetailTitle : public C_FutureTickTitleBase {
public:
    C_FutureTickDetailTitle();
};

// ---- the commodity and its tick handle

struct T_FutureListSource {
    enum E_Cur { C_REFERENCE, C_DECIMALS, C_UP, C_DOWN, C_VOLUME, C_COUNT };
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_COUNT };
    T_FutureListSource();
    ~T_FutureListSource();
    // Makes the commodity, takes its handles with the day range, looks the
    // fields up and reads the status values.
    bool bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays);
    // The status values, each re-read when its field changed.
    void vReadStatus(bool bAll);
    int32_t iTick(int iRow, int iField) const;
    bool bValid(int iRow) const;

    std::unique_ptr<C_Commodity> m_pCommodity;
    N_ApKernel::C_CurStatus m_oCur;
    N_ApKernel::C_Tick m_oTick;
    int m_aiCur[C_COUNT] = {-1, -1, -1, -1, -1};
    int32_t m_aiValue[C_COUNT] = {};
    int m_aiTick[T_COUNT] = {-1, -1, -1, -1, -1};
    T_StockInfoKeys m_tKey;
    bool m_bTimesOfDay = false;  // the kernel keeps Taipei seconds of the day
};

// ---- tick list

class C_FutureTickListData;
class C_FutureTickListInfo : public N_Frame::I_Stock_Info {
public:
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
    bool bColumnChanged(int) override { return false; }
    int iColumnDecimals(int iId) override { return iId >= 1 && iId <= 3 ? m_iDecimals : 0; }
    void vResetChangeMarks() override {}

    const T_FutureListSource* m_pSource = nullptr;
    int m_iTick = 0;
    int32_t m_iReference = 0, m_iDecimals = 0, m_iUp = 0, m_iDown = 0;
    bool m_bDetail = false;  // the detail list's texts and colours
};

class C_FutureTickListData : public N_Frame::I_StockData {
public:
    void vColumnRequest(int) override {}
    int iRowCount() override { return static_cast<int>(m_vRows.size()); }
    N_Frame::I_Stock_Info* pRow(int i) override;
    bool bCaption(std::string&) override { return false; }
    int iPollChanged(int) override;
    void vShownRange(int, int) override {}

    bool bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays);
    // Takes the new ticks; a store shorter than the rows empties the list
    // and asks for a forced back-fill.
    void vUpdate();

    T_FutureListSource m_tSource;
    int m_iSeenCount = 0;
    int m_iDone = 0;
    bool m_bSeparators = false;
    int32_t m_iLastTime = 0;  // of the tick most recently made a row
    std::vector<std::unique_ptr<C_FutureTickListInfo>> m_vRows;
};

// ---- strip list

struct T_TickBar {
    int32_t iTime = 0, iOpen = 0, iHigh = 0, iLow = 0, iClose = 0, iVolume = 0;
};

class C_FutureTickStripInfo : public N_Frame::I_Stock_Info {
public:
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
    bool bColumnChanged(int iId) override;
    int iColumnDecimals(int iId) override { return iId >= 1 && iId <= 4 ? m_iDecimals : 0; }
    void vResetChangeMarks() override { m_uMark = 0; }

    T_TickBar m_tBar;
    uint32_t m_uMark = 0;
    int32_t m_iReference = 0, m_iPeriod = 60, m_iDecimals = 0;
    bool m_bTimesOfDay = false;
};

class C_FutureTickStripData : public N_Frame::I_StockData {
public:
    static constexpr uint32_t kRebuildMs = 59400;
    void vColumnRequest(int) override {}
    int iRowCount() override { return static_cast<int>(m_vBars.size()); }
    N_Frame::I_Stock_Info* pRow(int i) override;
    bool bCaption(std::string&) override { return false; }
    int iPollChanged(int) override;
    void vShownRange(int, int) override {}

    bool bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays);
    // Aggregates the ticks from s on; true when the bar count changed.
    bool bAggregate(int s);
    // With a pass over the ticks held by the caller: the ticks that came
    // since the last look are added (1), or, when the store no longer holds
    // the ticks the bars were summed from, all are summed again (2); 0 when
    // nothing changed. The rows follow the bars.
    int iCatchUpHeld();
    int iFindBar(int32_t t) const;

    T_FutureListSource m_tSource;
    std::vector<T_TickBar> m_vBars;
    std::vector<C_FutureTickStripInfo> m_vRows;
    int32_t m_iPeriod = 60;
    bool m_bForced = false;
    int m_iAggregated = 0;
    uint32_t m_dwDue = 0, m_dwLast = 0;

private:
    struct T_TakenTick {
        bool bValid = false;
        int32_t iTime = 0, iPrice = 0, iVolume = 0;
        bool operator==(const T_TakenTick&) const = default;
    };
    T_TakenTick tTakenHeld(int i) const;
    // The store was cut back below the ticks taken (a live tick below its
    // end replaces every tick after it), holds another tick where the last
    // one taken was, or filled a gap the bars skipped.
    bool bTakenStaleHeld(int n) const;
    void vAggregateHeld(int s);
    void vUpdateRows();

    T_TakenTick m_tLastTaken;     // the tick at m_iAggregated - 1 when taken
    std::vector<int> m_vGaps;     // ticks below m_iAggregated skipped as gaps
};

// ---- detail list

class C_FutureTickDetailData : public N_Frame::I_StockData {
public:
    void vColumnRequest(int) override {}
    int iRowCount() override { return m_iRows; }
    N_Frame::I_Stock_Info* pRow(int i) override;
    bool bCaption(std::string&) override { return false; }
    int iPollChanged(int) override;
    void vShownRange(int, int) override {}

    bool bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays);
    void vLoadMinute(int32_t t);
    // +1 forward, -1 backward; true when the selection changed.
    bool iStepMinute(int iDirection);

    T_FutureListSource m_tSource;
    int32_t m_iMinute = 0;  // a tick time of the selected minute; 0 none
    bool m_bReload = false;
    bool m_bLastMinute = false;
    int m_iFirst = 0, m_iLast = -1;
    int m_iRows = 0;
    int32_t m_iShownTime = 0;
    std::vector<C_FutureTickListInfo> m_vRows;
};

// The interval chooser's periods: "1 秒鐘" 1 … "1 分鐘" 60; a period that is
// not one of them (or ≤ 0) reads as 60.
int32_t iStripPeriodOf(int32_t iPeriod);
extern const char* const kaszStripPeriodTexts[8];
extern const int32_t kaiStripPeriods[8];
// The strip list's caption for a period.
std::string sStripCaption(int32_t iPeriod);
