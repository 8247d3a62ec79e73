#pragma once
// The popup menu window: the root menu of a menu-description text and,
// stacked on it, every sub-menu the user opens, each a framed grid over the
// level's rows. A run shows the root, follows keys and the mouse through the
// levels and answers the chosen row's Return text.
#include "frame/MenuText.h"
#include "gui/Application.h"
#include "gui/GridView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI::N_Controls {
class C_GridViewEntity;
}

namespace N_PopMenu {

// The rows of one level and their three columns: text, hot key, sub-menu mark.
class C_MenuData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0;
    class C_Item1;
    class C_Item2;

    explicit C_MenuData(std::vector<T_MenuItem> vRows);
    ~C_MenuData() override;

    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    bool bIsRowSelectable(int32_t iIndex) override;
    void vDrawUnselectableRow(int32_t iIndex, N_GUI::N_Controls::T_GridRowStrip* pStrip) override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    int iMaxTextLength() const;
    int iMaxHotKeyLength() const;
    int iMaxArrowLength() const;
    bool bHasSubMenu() const;
    bool bHasHotKey() const;

    std::vector<T_MenuItem> m_vRows;
};

struct T_PopMenuLevel {
    std::vector<uint8_t> vSaved;   // pixels under the level, empty when none
    std::unique_ptr<N_GUI::N_Controls::C_GridView> pGrid;
    std::unique_ptr<C_MenuData> pData;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t iSavedX = 0, iSavedY = 0;
    int32_t iSavedRow = -1;
    int32_t iColumns = 2;
    int32_t iRowsPerColumn = 1;   // R of the layout

    N_GUI::N_Controls::C_GridViewEntity& rEntity() const;
    bool bEmpty() const { return !pData || pData->m_vRows.empty(); }
    // The row under the grid's cursor (shown or not), -1 without rows.
    int32_t iCursorRow() const;
    bool bCursorShown() const;
    // The grid's rectangle contains the point (right and bottom edge included).
    bool bContains(int32_t x, int32_t y) const;
};

class C_PopMenuWindow : public N_GUI::C_Application {
public:
    C_PopMenuWindow();
    ~C_PopMenuWindow() override;

    void vSetMode(const std::string& sText);
    // Root at a point (x, y), or a sub-level beside its parent's cursor row
    // (x the parent's display column, y the row top).
    bool bOpenLevel(T_PopMenuLevel& tLevel, const std::string& sName, int32_t x, int32_t y);
    bool bOpenCentred(T_PopMenuLevel& tLevel, const std::string& sName);
    void vShowLevel(T_PopMenuLevel& tLevel, int32_t iPreselected);
    void vDrawLevelFrame(T_PopMenuLevel& tLevel);

    // The run: expects the text parsed into m_tReader.
    std::string sRun(int32_t x, int32_t y, int32_t iPreselected);
    std::string sRunAt(int32_t iPreselected);

    T_MenuMap m_mMenus;
    T_XmlReaderHolder m_tReader;
    std::vector<std::unique_ptr<T_PopMenuLevel>> m_vLevels;
    int m_iCurrent = 0;
    int32_t m_iScreenX = 0, m_iScreenY = 0, m_iScreenWidth = 0, m_iScreenHeight = 0;
    int32_t m_iFontSize = 16;
    int32_t m_iBorder = 5;
    int32_t m_iPointerX = 0, m_iPointerY = 0;
    std::string m_sReturn;
    bool m_bPointerInside = false;
    int32_t m_iMaxRows = 0;
    std::string m_sMoveMode = "游標資料移動";
    bool m_bOldMenuMode = false;

private:
    std::string sRunLoop(bool bCentred, int32_t x, int32_t y, int32_t iPreselected);
    int iOnKey(N_GUI::T_GuiEvent& ev);
    int iOnMouse(N_GUI::T_GuiEvent& ev);
    void vOnMove(N_GUI::T_GuiEvent& ev);
    int iHotKey(int iCode);

    T_PopMenuLevel& rTop() { return *m_vLevels.back(); }
    int iTop() const { return static_cast<int>(m_vLevels.size()) - 1; }
    void vCloseTop();
    void vCloseAbove(int iLevel);
    void vFocus(int iLevel);
    // Opens the sub-menu of row iRow of level iLevel on top; false when it has no rows.
    bool bOpenSubMenu(int iLevel, int32_t iRow, bool bWithCursor);
    void vRedraw(T_PopMenuLevel& tLevel);
    void vShowCursorAt(T_PopMenuLevel& tLevel, int32_t iRow);
    void vHideCursor(T_PopMenuLevel& tLevel);
    void vSize(T_PopMenuLevel& tLevel, int32_t iRowsPerColumn);
    bool bFits(int32_t x, int32_t y, int32_t w, int32_t h) const;
    bool bFitsX(int32_t x, int32_t w) const;
    bool bFitsY(int32_t y, int32_t h) const;
    int32_t iLevelWidth(const T_PopMenuLevel& tLevel, int k) const;
    void vUseColumns(T_PopMenuLevel& tLevel);
    bool bPlaceAtPoint(T_PopMenuLevel& tLevel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t& ox, int32_t& oy);
    bool bPlaceBeside(int32_t iLeft, int32_t iRight, int32_t iTop, int32_t w, int32_t h, int32_t& ox, int32_t& oy);
    bool bPlaceFirstFit(int32_t xA, int32_t xB, int32_t yA, int32_t yB, int32_t w, int32_t h, int32_t& ox,
                        int32_t& oy);
    void vSaveUnder(T_PopMenuLevel& tLevel);
    void vRestoreUnder(T_PopMenuLevel& tLevel);
    N_GUI::T_GuiEvent m_tLastEvent;
};

// Owns a window for the direct runs.
struct T_PopMenuHolder {
    T_PopMenuHolder();
    ~T_PopMenuHolder();
    std::unique_ptr<C_PopMenuWindow> m_pWindow;
    int32_t m_iPreselected = -1;
};

std::string sShowPopupMenu(T_PopMenuHolder& tHolder, int32_t x, int32_t y, const std::string& sInitial);
std::string sShowPopupMenuAt(T_PopMenuHolder& tHolder, const std::string& sInitial);

// The request through which screens show a menu and get the chosen row's
// key code as if it had been typed.
struct T_PopMenuCall {
    explicit T_PopMenuCall(const std::string& sText);
    ~T_PopMenuCall();
    // Placement: 0 centred, 1 at the pointer, 2 at (F, F/2), 3 at (0, 0),
    // others centred. True with m_iKeyCode set when a row was chosen.
    bool bRun(int iPlacement, int32_t iMaxRows, const char* pszMode);

    std::string m_sText;
    int32_t m_iKeyCode = 0;
    std::string m_sReturn;
    int32_t m_iPreselected = -1;
};

// A screen's menu by key (at (F, F/2)) or by the mouse (at the pointer's
// (x, y)): the chosen row's key code, 0 when nothing was chosen.
int iRunScreenMenu(const std::string& sText, bool bMouse, int x, int y);

}  // namespace N_PopMenu
