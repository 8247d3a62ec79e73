#pragma once
// The chart boxes of one view as a group: layout (twelve of them), pixel
// geometry, the options shared by every box, the current box, the document
// step that builds every chart, the factory by chart id, and the operations
// the view runs over every box.
#include "chart/framework/ChartBox.h"
#include "chart/framework/ChartPoint.h"
#include "chart/framework/ScaledValue.h"
#include "chart/framework/TrendLineAlarm.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C_Commodity;
class C_IniRef;
class C_XmlDocument;
struct T_NameID;
class C_TEK_DOC;
class C_TEKCHART;
class C_TEK_CHART_MANAGER;
class C_LINEMAN_NODE;
struct T_LINE_ALARM;

struct EXP_BAD_DISTRIBUTION {};

// A whole number of a settings key in the base (0: as the text says); the
// default when the file, the key or a number is missing.
long lReadInt(C_IniRef* pRef, const std::string& sSection, const char* pszKey, int iBase, long lDefault);
// Stores the number as decimal text.
void vWriteInt(C_IniRef* pRef, const std::string& sSection, const char* pszKey, long l);

template <class T>
class SWITCH_SET {
public:
    bool bIsSet(T t) const { return (m_tSwitches & t) != 0; }
    void vSet(T t) { m_tSwitches |= t; }
    void vClear(T t) { m_tSwitches &= ~t; }
    void vToggle(T t) { m_tSwitches ^= t; }
    void vSetTo(T t, bool b) { b ? vSet(t) : vClear(t); }
    T tSwitches() const { return m_tSwitches; }

protected:
    T m_tSwitches{};
};

// Options of the manager's word.
enum : unsigned {
    MGR_GRID_LINES = 0x01,
    MGR_LOG_SCALE = 0x02,
    MGR_PERCENT = 0x04,
    MGR_WIDER = 0x08,
    MGR_KEEP_OPTIONS = 0x10,
};

struct T_LPOINT {
    int32_t x = 0;
    int32_t y = 0;
};

class C_TEK_CHART_MANAGER : public SWITCH_SET<unsigned int> {
public:
    class C_BOX_WITH_LINES : public C_TEKCHART_BOX {
    public:
        // Attaches a chart: changed parameters of the old one are saved and it is deleted.
        ~C_BOX_WITH_LINES() override;
        // Attaches a chart: changed parameters of the old one are saved and it
        // is deleted; the box releases its line store and opens the new chart's.
        void driver(std::unique_ptr<C_TEKCHART> pChart, C_TEK_CHART_MANAGER& rManager);
        T_LPOINT coord(const T_CHART_POINT& tAnchor);
        void vDrawWithLines();
        // The chart's grid step at a scale of 100 or more (100, 0 without a chart).
        T_ScaledValue oGridStep() const;
        C_LINEMAN_NODE* m_pLines = nullptr;
    };

    C_TEK_CHART_MANAGER(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& rView);
    virtual ~C_TEK_CHART_MANAGER();
    C_TEK_CHART_MANAGER(const C_TEK_CHART_MANAGER&) = delete;
    C_TEK_CHART_MANAGER& operator=(const C_TEK_CHART_MANAGER&) = delete;

    // Virtual operations, in their order.
    virtual void vSetChartId(int iChartId);
    virtual bool bChangeMargin(int n);
    virtual bool bLoadSettingGroup(int iGroup, bool bStrict);
    virtual void vSaveSettingGroup(int iGroup);
    virtual int iGetDefaultChartId(int iBox);
    virtual C_TEKCHART* pBuildChart(int iBox, int iChartId, C_TEK_DOC* pDoc);
    virtual C_TEKCHART* pNewChart(int iBox, int iChartId, const char* pszSection, C_TEK_DOC* pDoc);

    void doc(C_TEK_DOC* pDoc);
    int arrange(int iLayout);
    void chartArrange(int iDisplayType, int iLayout);
    void vToggleDisplayType();
    void vToggleWiderChart();
    bool bChooseLayout();
    static int iLayoutOfMenuItem(int iItem);
    void vMoveCurrentBox(int n);
    int iSaveOptionsAndRelease();
    // Deletes every box's chart and the overlays without saving anything (the
    // charts go before the document whose arrays they hold).
    void vDropCharts();
    void vSaveSettings();
    int iGetBoxChartId(int iBox);
    void bOpenChartSetup();

    void vSetWindowAll(int iFirst, int iCount);
    void vComputeFrom(int iRecord);
    void vDrawBoxes();
    void vRedrawTitles();
    void vDrawCaptionsAll(int iRecord, bool bTextMode);
    void vXorCursorLines(int iFirst, int iCount, int iCursor, float fValue, bool bShown);
    void vDrawDeductionMarksAll(int iFirst, int iCount, int iCursor);
    void vDrawRangeOutline(int iCount, int iFrom, int iTo);
    void vCollectRangeInfo(std::vector<std::string>& vLines, int iFrom, int iTo);
    T_LPOINT pAnchorToPoint(const T_CHART_POINT& tAnchor);
    // The current box's line lists: next moves the selection on, from the
    // last to the first (nothing once past the end, as on an empty list);
    // previous moves it back, from the first to the last; the tests answer
    // whether the list is empty. Without a line store nothing happens and
    // the tests answer false. Straight lines are stepped by the view.
    bool bNoStraightLines();
    void vNextGannLine();
    void vPrevGannLine();
    bool bNoGannLines();
    void vNextShape();
    void vPrevShape();
    bool bNoShapes();
    void vNextGoldenLinear();
    void vPrevGoldenLinear();
    bool bNoGoldenLinear();
    void vNextGoldenLog();
    void vPrevGoldenLog();
    bool bNoGoldenLog();
    void vNextHalfLinear();
    void vPrevHalfLinear();
    bool bNoHalfLinear();
    void vNextHalfLog();
    void vPrevHalfLog();
    bool bNoHalfLog();
    // The value range of the current box's chart, at a scale of 100 or more.
    T_ScaledValue oMaxValue();
    T_ScaledValue oMinValue();

    // A trend-line alarm of the current box's selected line: the entry
    // brings the two points, the alarm kind and the sub-kind; the manager
    // adds the period, code, class, screen and box, keeps it in its alarm set
    // and writes or removes the alarm condition. Nothing for a section
    // without a period that alarms watch. Removing deletes the conditions of
    // every entry of the table on the line's points (code and kind alike) by
    // their stored names, whichever screen and box set them; the key of this
    // screen and box when the table holds none.
    void vWriteTrendAlarm(T_TREND_ALARM tEntry, int iRemove);
    // Kept under its condition's name (its key when it has none yet).
    void vAddTrendAlarm(T_TREND_ALARM& tEntry);
    // Removes the entries on the entry's points, code and kind; true when one went.
    bool bRemoveTrendAlarm(const T_TREND_ALARM& tEntry, std::vector<T_TREND_ALARM>* pRemoved = nullptr);
    // The stored trend-line alarms of the document's commodity and period,
    // read when a line store of the class is made: appended to vOut and kept
    // in the table. Nothing for a period that alarms do not watch. ALARM.SET
    // is read once per commodity and period of a document: the stores of
    // its other boxes take the entries of the table.
    void vLoadTrendAlarms(std::vector<T_LINE_ALARM>& vOut, const std::string& sClassName, const std::string& sCode);
    const std::map<std::string, T_TREND_ALARM>& rTrendLineAlarms() const { return m_mTrendAlarms; }

    // The user-chart document of "usrChart.cfg" in the window's folder, made
    // on first use: read when the file can be read, else started empty (a
    // file that exists but cannot be read is never overwritten). Saved by the
    // destructor only when its text changed.
    C_XmlDocument* pGetUserChartDocument();

    // The box's document: the main one, or the linked document of the
    // commodity "視窗資料_<box>" names; sets the box's flags 0x01 and 0x04.
    C_TEK_DOC* pGetBoxDocument(int iBox);
    // The current box shows another commodity (none: the view's own again).
    void vSetBoxCommodityByCode(const char* pszCode);
    void vSetBoxCommodity(const T_NameID& tNameID);
    void vSetBoxCommodityByKey(const T_StockInfoKeys& tKey);
    // "多股分析反白": 1 highlights the labels of other-commodity boxes.
    int iGetHighlightOption();
    void vSetHighlightOption(int v);
    // Box 0's overlays "疊圖一" ... "疊圖四" while "重疊圖" is on.
    void vLoadOverlays();
    void vSetOverlayUserSetLabel(int k, const std::string& sText);
    void sGetOverlayUserSetLabel(int k, std::string& sOut);
    // Setting groups: one box's chart parameters and user chart label.
    void vSaveBoxArgs(const std::string& sSection, int iGroup, int iBox);
    void vLoadBoxArgs(const std::string& sSection, int iGroup, int iBox);
    void vSaveUserChartLabel(const std::string& sSection, int iGroup, int iBox);
    void vLoadUserChartLabel(const std::string& sSection, int iGroup, int iBox);
    // The boxes' push registrations still held (tests look).
    size_t uHeldPushCount() const { return m_mBoxPush.size(); }

    C_BOX_WITH_LINES& rBox(int i) { return m_aBoxes[i < 0 ? 0 : i > 11 ? 11 : i]; }
    int iBoxCount() const { return m_iBoxCount; }
    int iCurrentBox() const { return m_iCurrentBox; }
    int iBoxTextSize() const { return m_iBoxTextSize; }
    int iTopBox(int iColumn) const { return m_aiTopBoxes[iColumn & 1]; }
    C_TEK_DOC* pDocument() const { return m_pDoc; }
    C_IniRef* pTekIni() const { return m_pTekIni; }
    C_IniRef* pLineIni() const { return m_pLineIni; }
    const T_BoxRect& rLeftColumnBox() const { return m_rcLeftColumn; }
    void vSetSectionOverride(const std::string& s);

protected:
    // The document's section of TEK.INI.
    std::string sDocSection() const;
    // The current box's line store; null without boxes or a store.
    C_LINEMAN_NODE* pCurrentLines();
    // The commodity a stored box code names; pFromText: made from the text.
    C_Commodity oBoxCommodityOf(const std::string& sCode, bool* pFromText) const;
    void vSetBoxCommodityOf(const C_Commodity* pCommodity, const std::string& sCode);
    // The box holds a push registration of the key (null: none).
    void vHoldBoxPush(int iBox, const T_StockInfoKeys* pKey);
    void vReleaseBoxPushes();
    // Whether the document's commodity reads the settlement setting.
    bool bReadsSettlement() const;
    int iStoredLayout();

    int32_t m_iBoxTextSize = 8;
    C_TEK_DOC* m_pDoc = nullptr;
    C_IniRef* m_pTekIni = nullptr;
    T_BoxRect m_rcView;
    T_BoxRect m_rcLeftColumn;
    int32_t m_iChartLeft = 0;
    int32_t m_iTitleHeight = 0;
    C_IniRef* m_pLineIni = nullptr;
    int32_t m_iMiddleX = 0;
    int32_t m_iRightLabelX = 0;
    C_BOX_WITH_LINES m_aBoxes[12];
    int32_t m_iBoxCount = 0;
    int32_t m_aiTopBoxes[2] = {0, -1};
    int32_t m_iCurrentBox = 0;
    std::string m_sSectionOverride;
    std::set<int32_t> m_setTracedIds;
    std::unique_ptr<C_XmlDocument> m_pUserCharts;
    std::string m_sUserChartsRead;  // the text as read or started
    bool m_bUserChartsWritable = false;
    std::map<int, T_StockInfoKeys> m_mBoxPush;
    std::map<std::string, T_TREND_ALARM> m_mTrendAlarms;
    std::set<std::string> m_setTrendAlarmsRead;  // code and section read since the document came
};

// The international daily-data name tables: whether a code is one of
// theirs. None installed: such codes are not looked up there.
class I_IntlDailyNames {
public:
    virtual ~I_IntlDailyNames() = default;
    virtual bool bKnownCode(const std::string& sCode) = 0;
};
void vSetIntlDailyNames(I_IntlDailyNames* p);
I_IntlDailyNames* pIntlDailyNames();

// Where the boxes' push registrations go; null: the program's registry.
class I_CommodityPushSink {
public:
    virtual ~I_CommodityPushSink() = default;
    virtual bool bRegister(const T_StockInfoKeys& tKey) = 0;
    virtual void vUnregister(const T_StockInfoKeys& tKey) = 0;
};
void vSetCommodityPushSink(I_CommodityPushSink* p);
// A chart's push registration through the sink (the chart screens' own commodity).
bool bRegisterChartPush(const T_StockInfoKeys& tKey);
void vUnregisterChartPush(const T_StockInfoKeys& tKey);
