#pragma once
// Screen 163, the news of one stock: today's real-time items naming it above
// its history, newest first; list mode and reading mode, a keyword filter
// (F), PgUp/PgDn to the previous or next stock of the navigator (kept in
// the task state), clicks and the wheel on the list and the title row.
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "news/HisNewsListModel.h"

#include <functional>
#include <string>

class C_SHUTTLE;

namespace N_HistoryNews {

class C_HisNewsViewer : public N_GUI::C_Control {
public:
    C_HisNewsViewer();
    ~C_HisNewsViewer() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    int iLoadStock(const std::string& sCode, const std::string& sName);
    int iReload() { return iLoadStock(m_model.sCode(), m_model.sName()); }
    void vSetKeywords(const std::string& sKeywords) { m_model.vSetKeywords(sKeywords); }
    bool bHasKeywords() const { return m_model.bHasKeywords(); }
    void vAddRealtimeRows();
    void vShowContent();
    void vSetListMode();
    void vSetReadingMode();
    void vOnTimer();
    // The marquee's due steps (the screen's loop, while the name scrolls).
    void vRunMarquee();
    int iMode() const { return m_iMode; }
    const C_HisNewsListModel& rModel() const { return m_model; }
    std::string sContent() const { return m_text.sGetText(); }
    int iSelected() const { return m_list.iGetCurSel(); }

    N_GUI::N_Controls::C_ListBox m_list;
    N_GUI::N_Controls::C_TextBox m_text;
    N_GUI::N_Controls::C_Lable m_caption;
    N_GUI::N_Controls::C_Lable m_stock;
    N_GUI::N_Controls::C_KivMark m_mark;
    N_GUI::N_Controls::C_Clock m_clock;
    N_GUI::N_Controls::C_Marquee m_marquee;
    // The wheel on the title row steps the stock by -1 or +1 through it (the
    // screen sets it); without one the wheel there does nothing.
    std::function<void(int iStep)> m_fnStepStock;

private:
    void vFillList(int iSelected);
    void vPlaceAreas();
    void vSelectRowAt(int32_t x, int32_t y);
    static void vTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*);
    static void vOnListButton(void* p, N_GUI::T_GuiEvent* e);
    static void vOnListDoubleClick(void* p, N_GUI::T_GuiEvent* e);
    static void vOnListWheel(void* p, N_GUI::T_GuiEvent* e);
    static void vOnTitleWheel(void* p, N_GUI::T_GuiEvent* e);

    struct T_Area {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    T_Area m_aAreas[4];  // list and text of the list mode, then of the reading mode
    C_HisNewsListModel m_model;
    int m_iMode = 0;
    bool m_bSkipContent = false;
    bool m_bMarquee = false;
    N_GUI::C_Application m_marqueeApp;  // the marquee's timer
};

// One run of screen 163 on the navigator's current stock: 116 (a layout
// was chosen), -2 (the program closes) or 1 (leave).
class C_HisNewsScreen {
public:
    void vCreate(C_SHUTTLE* pNavigator);
    int iRun();
    void vDestroy();
    int iOnEvent(N_GUI::T_GuiEvent& e);
    int iStepStock(int iStep);
    // PgUp/PgDn in list mode: the step, then the task state of the screen saved.
    void vStepStockAndSave(int iStep);
    // A double click on the product mark opens the menu as F1 does.
    bool bOnProductMark(const N_GUI::T_GuiEvent& e) const;
    C_HisNewsViewer* pViewer() { return m_pViewer; }

    // Linked windows: the group of the screen's setting (-1 none, 0 to 9).
    void vSetLinkGroup(int iGroup) { m_iLinkGroup = iGroup; }
    int iLinkGroup() const { return m_iLinkGroup; }
    // Messages are taken from the group's channel only with IS_QuoControl on.
    bool bTakesLinkage() const;
    // "技術分析,<key text>" of a stock, warrant or index other than the one
    // shown makes it the navigator's current stock; 1 when it was loaded.
    int iFollowLinkage(const std::string& sMessage);
    // The menu of F1 and the right button: its text, and what the chosen
    // code does (1 to leave, else 0; the linkage rows set and store the group).
    std::string sMenuText() const;
    int iApplyMenuChoice(int iCode);

private:
    void vLoadCurrent();

    C_SHUTTLE* m_pNavigator = nullptr;
    C_HisNewsViewer* m_pViewer = nullptr;
    int m_iLinkGroup = -1;
};

// The key text of a linkage message "技術分析,<key text>"; false for any other form.
bool bTechLinkageKey(const std::string& sMessage, std::string& sKeyText);

// "iRunStockHistoryNews" (the stock pages' Alt+F11) and "iStockNews" (code 163).
void vRegisterHistoryNewsScreen();

}  // namespace N_HistoryNews
