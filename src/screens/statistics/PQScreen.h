#pragma once
// The price-volume table (分價量表) of one commodity, screen codes 351-370:
// the K chart with its daily-average lines over the volume chart on the
// left, one of the three price-volume views on the right, the cursor bar's
// values in the title row. The per-window settings are kept in "PQ.SAV".
#include "chart/framework/ScaledValue.h"
#include "screens/statistics/PQViews.h"

#include <cstdint>
#include <memory>
#include <string>

class C_Commodity;
class C_IniRef;
class C_PQ_KCHART;
class C_PQ_SOURCE;
class C_TEKCHART_BOX;
namespace NTick::NKernel {
class C_TickList;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// What the screen needs of the program: the key and mouse queue, the
// navigator, the dialogs and pages of other subsystems, the clock.
class I_PQScreenServices {
public:
    virtual ~I_PQScreenServices() = default;
    // The commodity's current record: -1 none, 0 one of open, high, low,
    // price and total volume is 0, 1 all set.
    virtual int iCurrentRecordState(const C_Commodity& o) = 0;
    // The limit-up and limit-down prices of the current record, in the
    // units of its prices; false when it has none.
    virtual bool bGetLimits(const C_Commodity& o, int32_t& lUp, int32_t& lDown) = 0;
    // A sector index built by name among the dynamic kinds ("新大盤類股").
    virtual bool bIsDynamicSectorIndex(const C_Commodity& o) = 0;
    virtual bool bPathExists(const std::string& sPath) = 0;
    // The error box for a time.
    virtual void vShowRefusal(const std::string& sText, int iMilliseconds) = 0;
    virtual void vPause(int iMilliseconds) = 0;
    // Non-blocking (0 for none; yields a little) and blocking key reads.
    virtual int iPollKey() = 0;
    virtual int iWaitKey() = 0;
    virtual void vPostKey(int iKey) = 0;
    virtual bool bMousePos(int& x, int& y) = 0;
    virtual NTick::NKernel::C_TickList* pScreenTickList() = 0;
    virtual void vPollTicks() = 0;
    // The navigator: the next or previous commodity (false when it did not
    // move), its list type, and a commodity made current.
    virtual bool bNextStock(int iStep) = 0;
    virtual void vSetListType(int iType) = 0;
    virtual void vSetNavigatorCommodity(const C_Commodity& o) = 0;
    // The typed-code box started with a key, and the stock chooser.
    virtual std::unique_ptr<C_Commodity> pKeyInCommodity(int iKey) = 0;
    virtual std::unique_ptr<C_Commodity> pChooseCommodity() = 0;
    // A day range within the commodity's price-volume history.
    virtual bool bChooseDateRange(const C_Commodity& o, int32_t& iStart, int32_t& iEnd) = 0;
    // A popup menu; the chosen key, 0 for none.
    virtual int iRunMenu(const std::string& sText, int x, int y) = 0;
    // F11: the information pages; the screen code they ask for (0 none).
    virtual int iShowInfoPages() = 0;
    // A_F11: the history news screen's result.
    virtual int iRunNewsScreen() = 0;
    virtual void vOpenBasicAnalysis(const std::string& sCode) = 0;
    virtual void vAddToUserGroup(const C_Commodity& o) = 0;
    // A layout-scenario key that switched the scenario.
    virtual bool bSwitchLayout(int iKey) = 0;
    virtual void vSaveLayout() = 0;
    // The program is leaving (per-window files are not written); marking it.
    virtual bool bExiting() = 0;
    virtual void vMarkExiting() = 0;
};
I_PQScreenServices& rPQScreenServices();
// Null: the program's again.
void vSetPQScreenServices(I_PQScreenServices* p);

// The caller's date range: {start day, end day, cursor time}; start 0: none.
struct T_PQ_DATE_RANGE {
    int16_t sStart = 0;
    uint16_t uEnd = 0;
    int32_t lCursorTime = 0;
};

// The settings record of "PQ.SAV" (24 bytes, little-endian).
#pragma pack(push, 1)
struct T_PQ_SAVE {
    uint16_t wHead = 256;
    char acTag[8] = {'P', 'Q', 'C', 'O', 'N', 'F', 'I', 'G'};
    int16_t sMode = 0;
    int16_t sBars = 50;
    int16_t sDecayRate = 95;
    int16_t sDecayDays = 30;
    int16_t asPeriod[2] = {2, 1};
    int16_t sLines = 2;
};
#pragma pack(pop)
static_assert(sizeof(T_PQ_SAVE) == 24);
// The record of the first 24 bytes when they begin with 256 and "PQCONFIG".
bool bParsePQSave(const void* p, size_t uSize, T_PQ_SAVE& t);
// The record's values within their limits: mode 0-2, decay 0-100, decay days
// 0-90, periods 1-90, lines 0-2 (a damaged file changes nothing beyond them).
T_PQ_SAVE tClampPQSave(const T_PQ_SAVE& t);

class FO_PQ_SCREEN : public I_PQ_VIEW_OWNER {
public:
    FO_PQ_SCREEN(const C_Commodity& o, T_PQ_DATE_RANGE* pRange, I_PQScreenServices& rServices);
    // For tests: a source they built.
    FO_PQ_SCREEN(std::unique_ptr<C_PQ_SOURCE> pSource, T_PQ_DATE_RANGE* pRange, I_PQScreenServices& rServices);
    ~FO_PQ_SCREEN() override;
    FO_PQ_SCREEN(const FO_PQ_SCREEN&) = delete;
    FO_PQ_SCREEN& operator=(const FO_PQ_SCREEN&) = delete;

    virtual void vSaveSettings() = 0;

    int iRun();
    // 0 handled, 1 handle the key now in *pKey, 2 leave with 145, 3 leave with *pResult.
    int iOnKey(int* pKey, int* pResult);
    // Its groups, asked in turn (-1: none of theirs).
    int iOnViewKey(int k);
    int iOnCursorKey(int k, int* pResult);
    int iOnScreenKey(int k, int* pResult);
    bool bEditParameters();
    void vApplySettings();
    void vSetView(int iMode);
    void vDrawAll();
    // Fits the bars shown to m bars.
    void vFitBars(int m);

    // The view's owner.
    C_PQ_SOURCE* pPQSource() const override { return m_pSource.get(); }
    C_PQ_KCHART* pPQKChart() const override;
    T_ScaledValue tMarkedPrice() const override { return m_tMarked; }
    int iWindowBars() const override { return m_iBars; }
    int iBarsShown() const override { return m_iShown; }
    int iCursorOffset() const override { return m_iCursor; }
    int16_t sRangeStart() const override { return m_tRange.sStart; }
    uint16_t uRangeEnd() const override { return m_tRange.uEnd; }
    int iDecayRate() const override { return m_tSettings.sDecayRate; }
    int iDecayDays() const override { return m_tSettings.sDecayDays; }
    int iLinesShown() const override { return m_tSettings.sLines; }
    int iLinePeriod(int i) const override { return m_tSettings.asPeriod[i & 1]; }

    C_PQ_STOCK_VIEW* pView() const { return m_pView.get(); }
    int iMode() const { return m_iMode; }
    const T_PQ_SAVE& rSettings() const { return m_tSettings; }
    T_PQ_SAVE tSaveRecord() const;
    C_TEKCHART_BOX* pBox(int i) const { return i == 0 ? m_pBox0.get() : m_pBox1.get(); }
    // The bar under the cursor.
    int iCursorBar() const { return m_iBars - m_iCursor; }
    // The x of the cursor bar in the boxes.
    int iCursorX() const;
    bool bMouseOn() const { return m_bMouseOn; }
    // The title's name scrolls (longer than 8 bytes).
    bool bScrollsName() const { return m_bScrollName; }
    const T_PQ_RECT& rListRect() const { return m_rcList; }
    const T_PQ_RECT& rPanelRect() const { return m_rcPanel; }

protected:
    // Takes the record's mode, bars and settings and applies them.
    void vTakeSaved(const T_PQ_SAVE& t);

    I_PQScreenServices& m_rServices;

private:
    void vInit();
    void vLayout();
    void vBuildKChart();
    void vSetBoxWindows();
    void vComputeCharts();
    void vDrawBoxes();
    void vDrawTitle();
    void vDrawTitleValues();
    void vDrawViewAll();
    void vShowCursors(bool bOn);
    void vMoveCursor(int iNew);
    void vClampCursor();
    void vMarkSelected();
    void vMarkPrice(float fPrice);
    int iKey(const char* pszName) const;
    int iOnMouse(int iKey, int* pResult);
    int iRunFunctionMenu(int x, int y, bool bPost);
    bool bTakeCommodity(const C_Commodity* p);
    void vToggleRange();
    void vTakeLimits();
    void vTraceToday(const char* pszWhen);

    std::unique_ptr<C_IniRef> m_pSettingsRef;
    std::unique_ptr<C_PQ_SOURCE> m_pSource;
    std::unique_ptr<C_TEKCHART_BOX> m_pBox0;
    std::unique_ptr<C_TEKCHART_BOX> m_pBox1;
    std::unique_ptr<C_PQ_STOCK_VIEW> m_pView;
    int m_iMode = 0;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    T_PQ_SAVE m_tSettings;
    int m_iBars = 0;
    int m_iShown = 50;
    int m_iCursor = 1;
    int m_iShownBeforeRange = 50;
    T_PQ_DATE_RANGE* m_pCallerRange;
    T_PQ_DATE_RANGE m_tRange;
    T_ScaledValue m_tMarked{100, 0};
    bool m_bCursorsShown = false;
    float m_fShownMark = 0;
    int m_iShownX = 0;
    bool m_bMouseOn = true;
    bool m_bScrollName = false;
    int m_R = 0, m_B = 0, m_T = 0;
    int m_iViewLeft = 0, m_iChartsRight = 0, m_iLowerTop = 0;
    int m_iColumnStart = 0, m_iColumnPitch = 0;
    T_PQ_RECT m_rcList, m_rcPanel;
    int m_iLogoRight = 0;
};

class FO_PQ_PERSIST_SUBFUNC : public FO_PQ_SCREEN {
public:
    FO_PQ_PERSIST_SUBFUNC(const C_Commodity& o, T_PQ_DATE_RANGE* pRange, const std::string& sSavePath,
                          I_PQScreenServices& rServices);
    FO_PQ_PERSIST_SUBFUNC(std::unique_ptr<C_PQ_SOURCE> pSource, T_PQ_DATE_RANGE* pRange, const std::string& sSavePath,
                          I_PQScreenServices& rServices);
    ~FO_PQ_PERSIST_SUBFUNC() override;
    // Writes "PQ.SAV" unless the program is leaving.
    void vSaveSettings() override;

private:
    void vLoad();
    std::string m_sSavePath;
};

// The entry: the next screen code; -1 without a commodity.
int iPQScreenMain(const C_Commodity* pCommodity, I_PQScreenServices& rServices = rPQScreenServices());
int iPQScreenFutures(const C_Commodity* pCommodity, I_PQScreenServices& rServices = rPQScreenServices());
// Registers "iPQScreenMain" (screen codes 351-370).
void vRegisterStatisticsScreens();
