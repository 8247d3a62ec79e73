#pragma once
// The screen object of the technical charts: one chart document and one
// chart view driven by a loop of keys, mouse events and live updates, until
// a key asks for the next screen. The day and minute chart screens derive
// from it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_System::N_Channel {
class C_Channel;
}
class C_Commodity;
class C_SHUTTLE;
class C_TEK_DOC;
class C_TEK_VIEW;
struct T_StockInfoKeys;

// What the chart screens need of the program beyond the chart libraries:
// the typed-code entry, the task state of the screen, the quote screens'
// settings and the pages of other subsystems. The program installs its
// services; without them a typed code does nothing and the other hooks
// trace once that they are not attached.
class I_TekScreenServices {
public:
    virtual ~I_TekScreenServices() = default;
    // The typed-code entry box started with the key; its screen kind, 0 when cancelled.
    virtual int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) = 0;
    // Stores the navigator's position in the screen's task state.
    virtual void vSaveTaskState(C_SHUTTLE& rNavigator) = 0;
    // F3: the quote screen's settings take a chosen user stock list; F4: quote type 1.
    virtual void vQuoteScreenOnUserList(C_SHUTTLE& rNavigator);
    virtual void vQuoteScreenOnListed(C_SHUTTLE& rNavigator);
    // Leaving for the option quote screen: its panel takes the navigator's key.
    virtual void vSetPanelKey(C_SHUTTLE& rNavigator);
    // C_F9: the history editor on the commodity; bWeekMonth the week/month
    // editor with its week flag, else the day/minute editor with its two flags.
    virtual void vEditHistory(const C_Commodity& oCommodity, bool bWeekMonth, int iFlag, int iSecondFlag);
    // A_F9: the simulated K-bar editor of a day chart.
    virtual void vEditSimulatedBars(const std::string& sCode, const std::string& sName, const std::string& sSection);
    // Z and HIDE_KEY_HONGKONG<n>: a user chart's definition file (index -1:
    // chosen in the list); false when none was chosen.
    virtual bool bChooseUserChart(int iIndex, std::string& sFile);
    // A_F10: the key added to a self-select group the user picks (bOtcList:
    // the emerging-stock list OCSSELF.DAT).
    virtual bool bQuickSaveToUserList(const T_StockInfoKeys& tKey, bool bOtcList);
    // F11, C_F5, A_F11 and S_F11 on the navigator's commodity.
    virtual bool bShowStockDocPage(C_SHUTTLE& rNavigator);
    virtual bool bOpenPriceVolumeTable(C_SHUTTLE& rNavigator);
    virtual int iRunStockNewsScreen(C_SHUTTLE& rNavigator);
    virtual void vOpenBasicAnalysis(const std::string& sCode);
    // A called screen answered 116: every screen switches to another layout.
    virtual void vRaiseLayoutSwitch();
    // A user chart's definition file: its chart name; false when it does not load.
    virtual bool bLoadUserChartDefinition(const std::string& sFile, std::string& sName);
    // The commodity's stored 30-byte current record: copied into the given
    // one and true when they differ, false when nothing changed.
    virtual bool bGetCommodityInfoRecord(const C_Commodity& oCommodity, uint8_t* pRecord30);
    // '#' on a day chart with a broker list: the broker-branch picker over
    // those brokers; true with the chosen broker's id, false when cancelled.
    virtual bool bChooseBroker(const int* piBrokers, int iCount, int& iBrokerId);
};
I_TekScreenServices& rTekScreenServices();
void vSetTekScreenServices(I_TekScreenServices* p);

// Writes the view's changed settings files and stores the navigator's place,
// unless the program is leaving.
void vSaveChartSettings(C_TEK_VIEW& rView, C_SHUTTLE& rNavigator);
// The program is leaving: chart settings are not written.
bool bProgramLeaving();

// The navigator's pending entry of its sector-index list, which the chart
// entries open before the current commodity on the next build: set names
// entry i (switching the typed-code list on), clear switches it off.
void vSetPendingSectorEntry(C_SHUTTLE& rNavigator, int i);
void vClearPendingSectorEntry(C_SHUTTLE& rNavigator);

class FO_TEK_SCREEN;
// The trace line of what a chart screen showed when it ended: its bars, the
// last one's date text and close.
void vTraceShownBars(const FO_TEK_SCREEN& rScreen, const char* pszName);

class FO_TEK_SCREEN {
public:
    // Takes over the document; the view stays the caller's.
    FO_TEK_SCREEN(std::unique_ptr<C_TEK_DOC> pDoc, C_TEK_VIEW* pView, int iScreenCode);
    virtual ~FO_TEK_SCREEN();
    FO_TEK_SCREEN(const FO_TEK_SCREEN&) = delete;
    FO_TEK_SCREEN& operator=(const FO_TEK_SCREEN&) = delete;

    // 0 handled, 1 the key was replaced (handle it again), 2 leave with *pNext.
    virtual int iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    virtual bool bDocumentReady();
    virtual bool bNeedRefresh();
    virtual int iSwitchPeriod(int iKind, int iMultiplier, int* pNext) = 0;
    virtual bool bDataChanged() = 0;

    int iRun(C_SHUTTLE& rNavigator);
    bool bPrepare();
    void vLiveUpdate();
    bool bProcessKeys(int* pKey, C_SHUTTLE& rNavigator, int* pNext);
    int iOnMouse(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    int iTodayTickCount();
    // The commodity is one the pages and groups refuse: a dynamic kind, a
    // weighted-kind, international-finance or identifier-record commodity.
    bool bRefusedClass() const;
    // A beep, then "此商品不支援此功能。" for a second.
    static void vRefuse();
    // The linkage channel of a key (-1 ... 9), -2 for another key.
    static int iLinkChannelOfKey(int iKey);
    // Stores the linkage channel in the screen settings (not while leaving).
    void vSetLinkChannel(int iChannel);
    // The screen the loop leaves for by default, by the commodity's class.
    int iDefaultNextScreen() const;
    // The right button's screen menu and the line-drawing menu: the chosen
    // key code, 0 when nothing was chosen.
    int iTekScreenMenu();
    int iTekLineMenu();

    C_TEK_DOC* pDoc() const { return m_pDoc.get(); }
    C_TEK_VIEW* pView() const { return m_pView; }

    int m_iScreenCode;
    bool m_bNested = false;
    // Bit 0: the cursor shown, bit 1: the deduction marks shown (BACKSPACE steps it).
    uint8_t m_byCursorCounter = 0;
    int m_iLinkChannel = -1;
    std::vector<std::string> m_vLinkParts;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pLinkListener;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReloadListener;
    int m_iListenChannel = -1;

protected:
    std::unique_ptr<C_TEK_DOC> m_pDoc;
    C_TEK_VIEW* m_pView;

    // The setting-group keys: C_0 ... C_9 recall a group, HIDE_KEY_A0 ...
    // HIDE_KEY_A9 store one; -1 for another key.
    static int iGroupOfKey(int iKey, const char* pszPrefix);
    // Recalls the group and leaves for its screen (2); 0 when the group is
    // not set and the user keeps the present settings.
    int iRecallSettingGroup(int iGroup, int* pNext, bool bSetsCounter);
    // Asks, then stores the screen in the group.
    void vStoreSettingGroup(int iGroup, C_SHUTTLE& rNavigator);

    // The key handler's groups before the commands (-1: none of theirs).
    int iOnViewKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnWindowKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnCursorValueKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnPeriodKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    // The keys of the pages, lists, web pages and switches (the rest of the
    // key handler); -1 when the key is none of them.
    int iOnCommandKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    // Its groups, asked first (-1: none of theirs).
    int iOnPageKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnChartCommandKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnServiceKey(int k, C_SHUTTLE& rNavigator);

public:
    // Linkage: "技術分析,<key text>" (or "技術分析,<n>,<name>" for an
    // identifier) on the screen's channel after the user moved the chart to
    // another commodity; nothing with the channel off or linkage switched off.
    void vSendLinkage(C_SHUTTLE& rNavigator);
    // The position of an index commodity in the navigator's sector-index list; -1 when absent.
    int iIndexListPosition(C_SHUTTLE& rNavigator);
    // The run loop's listeners of the linkage channel and the kernel-reload channel.
    void vOpenListeners();
    void vCloseListeners();
    // One pending linkage message: the screen code to leave with when the
    // navigator took another commodity, else 0.
    int iTakeLinkMessage(C_SHUTTLE& rNavigator);
    // One pending kernel-reload message: 144 when the chart's market was
    // cleared, else 0.
    int iTakeReloadMessage();

    // A_P: the switch dialog; true when the screen must be built again
    // (*pNext is then the own code).
    bool bDisplaySwitches(C_SHUTTLE& rNavigator, int* pNext);
    // HIDE_KEY_TEK_DEVIDE, HIDE_KEY_SWITCH_KBAR, HIDE_MOUSE_ON_KCHART; -1 for another key.
    int iOnSwitchKey(int iKey, int* pNext, C_SHUTTLE& rNavigator);

    // A_X: the overlays of box 0, the S_LEFT/S_RIGHT step and the 赤隼 count.
    void vMiscSettingsDialog();
    // The overlay chooser: the chosen chart id, -1 for none.
    int iChooseOverlayChart();
    void vLoadOverlayUserChart(int iOverlay);
    void vApplyOverlayUserChart(int iIndex);
    std::string sOverlayName(const std::string& sCatalogueName, int iIndex);
    // The dialog's key steps over its seven rows (tests drive it directly).
    struct T_MiscSettings {
        bool bOverlays = false;
        int aiOverlay[4] = {-1, -1, -1, -1};
        std::string sShiftStep;
        std::string sFalconCount;
        int iRow = 0;
    };
    // 0 go on, 1 ENTER (save), 2 ESC.
    int iMiscSettingsKey(T_MiscSettings& t, int iKey);
    void vReadMiscSettings(T_MiscSettings& t);
    void vSaveMiscSettings(const T_MiscSettings& t);
    // The commodity menus: the product search menu (mode 1 the chart, 0 the
    // current box) with its answer (0, 1-4, 16, 24, 29, 30, 45, 172, 173) and
    // the chosen key text; the international-index menu; the Hong Kong
    // indexes; the keys C_R, A_G, C_S, C_T, HIDE_KEY_KINDINFO,
    // HIDE_KEY_GLOBALINDEX, HIDE_KEY_INTERNATIONAL (-1 for another key).
    int iProductMenu(std::string& sOut, C_SHUTTLE& rNavigator, int iMode);
    bool bChooseIntlIndex(std::string& sRecordText);
    bool bChooseHongKongIndex(C_SHUTTLE& rNavigator);
    int iOnCommodityKey(int iKey, int* pNext, C_SHUTTLE& rNavigator);
    // Its groups (-1: none of theirs).
    int iOnProductMenuKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    int iOnCommodityListKey(int k, int* pNext, C_SHUTTLE& rNavigator);
    struct T_OverlayUserChart {
        std::string sFile;
        std::string sName;
    };
    std::map<int, T_OverlayUserChart> m_mOverlayUserCharts;
    std::string m_sOverlayName;
    std::string m_sUserChartFile;

    // The line-drawing keys and the keys of the edit modes: the key
    // handler's answer, -1 when the key is none of theirs here.
    int iOnLineKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    // Its groups: ENTER in a mode, the keys that start a mode or add at once,
    // the movement keys of a mode (-1: none of theirs).
    int iOnLineEnter(C_SHUTTLE& rNavigator);
    int iOnLineModeKey(int k, C_SHUTTLE& rNavigator);
    int iOnLineMoveKey(int k, C_SHUTTLE& rNavigator);
    bool bCurrentChartIsPriceIndexed() const;

private:
    int iChartIdOfKey(int iKey) const;
};
