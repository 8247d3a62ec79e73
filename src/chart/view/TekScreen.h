#pragma once
// The screen object of the technical charts: one chart document and one
// chart view driven by a loop of keys, mouse events and live updates, until
// a key asks for the next screen. The day and minute chart screens derive
// from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_TEK_DOC;
class C_TEK_VIEW;

// What the chart screens need of the program beyond the chart libraries:
// the typed-code entry and the task state of the screen. The program
// installs its services; without them a typed code does nothing.
class I_TekScreenServices {
public:
    virtual ~I_TekScreenServices() = default;
    // The typed-code entry box started with the key; its screen kind, 0 when cancelled.
    virtual int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) = 0;
    // Stores the navigator's position in the screen's task state.
    virtual void vSaveTaskState(C_SHUTTLE& rNavigator) = 0;
};
I_TekScreenServices& rTekScreenServices();
void vSetTekScreenServices(I_TekScreenServices* p);

// Writes the view's changed settings files and stores the navigator's place.
void vSaveChartSettings(C_TEK_VIEW& rView, C_SHUTTLE& rNavigator);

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
    // The screen the loop leaves for by default, by the commodity's class.
    int iDefaultNextScreen() const;

    C_TEK_DOC* pDoc() const { return m_pDoc.get(); }
    C_TEK_VIEW* pView() const { return m_pView; }

    int m_iScreenCode;
    bool m_bNested = false;
    // Bit 0: the cursor shown, bit 1: the deduction marks shown (BACKSPACE steps it).
    uint8_t m_byCursorCounter = 0;
    int m_iLinkChannel = -1;
    std::vector<std::string> m_vLinkParts;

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

private:
    int iChartIdOfKey(int iKey) const;
};
