#pragma once
// Screen 174, the multi-chart layout: one, two or three day or minute
// charts stacked from top to bottom, each pane with its own navigator (so
// each can be paged to another commodity) and its own settings files
// "mtek%d.ini" and "mline%d.ini". The layout itself lives in the window's
// "multitek.ini"; the layout hands each key either to itself (pane
// switching, leaving, the layout menu) or to the current pane's screen.
#include <memory>
#include <string>

class C_Commodity;
class C_IniRef;
class C_SHUTTLE;
class C_TEK_VIEW;
class FO_TEK_SCREEN;

// A pane's area in screen pixels: left and top inside, right and bottom
// outside (a point on the bottom row of one pane is the next pane's).
struct T_PaneRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool bHolds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One shown pane: its settings references, its view and its screen.
class T_MultiTekPane {
public:
    // Code 172 builds a day chart, any other code a minute chart. With
    // bReload the settings files are read again from disk.
    T_MultiTekPane(int iPane, int iScreenCode, const T_PaneRect& rRect, const C_Commodity& oCommodity, bool bReload);
    // The screen, then the view, then the line and the chart settings.
    ~T_MultiTekPane();
    T_MultiTekPane(const T_MultiTekPane&) = delete;
    T_MultiTekPane& operator=(const T_MultiTekPane&) = delete;

    FO_TEK_SCREEN* pScreen() const { return m_pScreen.get(); }
    C_TEK_VIEW* pView() const { return m_pView.get(); }

private:
    // Declared in the reverse order of their release.
    std::unique_ptr<C_IniRef> m_pTekIni;
    std::unique_ptr<C_IniRef> m_pLineIni;
    std::unique_ptr<C_TEK_VIEW> m_pView;
    std::unique_ptr<FO_TEK_SCREEN> m_pScreen;
};

class C_MultiTekLayout {
public:
    static constexpr int kMaxPanes = 3;

    C_MultiTekLayout();
    virtual ~C_MultiTekLayout();
    C_MultiTekLayout(const C_MultiTekLayout&) = delete;
    C_MultiTekLayout& operator=(const C_MultiTekLayout&) = delete;

    // Reads "視窗排列", "Tek1-3" and "CZID1-3" and arranges the panes.
    bool bLoad(const std::string& sPath);
    // 0 one pane, 1 two, any other value three, each the screen's width.
    void vArrangePanes(long lValue);
    bool bSave();
    // The next screen code, or 174 when the layout must be built again.
    int iRun(C_SHUTTLE& rCaller);
    bool bPrepare(C_SHUTTLE& rCaller);
    bool bBuildPaneFromText(int iPane, int iScreenCode);
    bool bBuildPaneFromNavigator(int iPane, int iScreenCode);
    // 0 the key goes to the current pane, 1 handled, 2 build the layout
    // again, 3 leave with *pNext.
    int iOnKey(int iKey, int* pNext);
    void vDestroyPanes();
    void vDrawPaneFrame(int iPane, int iColour);

    int iCount() const { return m_iCount; }
    int iCurrent() const { return m_iCurrent; }
    const T_PaneRect& rRect(int i) const { return m_aRects[i]; }
    int iScreenCode(int i) const { return m_aiCodes[i]; }
    const std::string& sStoredCommodity(int i) const { return m_asCommodities[i]; }
    T_MultiTekPane* pPane(int i) const { return m_apPanes[i].get(); }
    C_SHUTTLE* pNavigator(int i) const { return m_apNavigators[i].get(); }

    // The layout menu's choice: 0-2, or anything else for none.
    virtual int iChooseLayout();

protected:
    // A pane whose screen asked for 172 or 173 becomes that chart in place;
    // when the new one cannot be built the pane keeps the chart it had.
    void vSwitchPaneType(int iPane, int iScreenCode);
    bool bBuildPane(int iPane, int iScreenCode, const C_Commodity& oCommodity);

    std::unique_ptr<T_MultiTekPane> m_apPanes[kMaxPanes];
    T_PaneRect m_aRects[kMaxPanes];
    std::unique_ptr<C_SHUTTLE> m_apNavigators[kMaxPanes];
    int m_aiCodes[kMaxPanes] = {172, 172, 172};
    std::string m_asCommodities[kMaxPanes];
    bool m_bLayoutChanged = false;
    int m_iCurrent = 0;
    int m_iCount = 2;
    std::unique_ptr<C_IniRef> m_pSettings;
    bool m_bReload = false;
};

// Makes the commodity the navigator's current one (typed-code mode for a
// weighted sector, the international list for world indexes and exchange
// rates, else its locator).
void vSetNavigatorCommodity(const C_Commodity& oCommodity, C_SHUTTLE& rNavigator);
// The navigator's commodity as the layout stores it: the typed code, the
// "%d,%s" identifier of an international list, or the key text.
std::string sNavigatorCommodityText(const C_SHUTTLE& rNavigator);

// The entry of screen 174 over the navigator; the next screen code.
int iMultiTekMain(C_SHUTTLE& rNavigator);
