#pragma once
// The real-time news viewer (Ctrl+N): a title row, the headlines of one
// source newest first and the story of the selected one; list mode and
// reading mode; a type filter (C), a keyword filter (F), another source
// (Ctrl+N) and Ctrl+B to ask the server again for the selected item.
#include "gui/Clock.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "news/NewsListModel.h"

#include <functional>
#include <string>

namespace N_RealtimeNews {

class C_RealtimeNewsViewer : public N_GUI::C_Control {
public:
    C_RealtimeNewsViewer();
    ~C_RealtimeNewsViewer() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSelectSource(uint16_t wSource, const std::string& sLabel);
    void vSetKeyword(const std::string& sKeyword) { m_model.vSetKeyword(sKeyword); }
    void vSetTypeFilter(const std::string& sCode, const std::string& sLabel) { m_model.vSetTypeFilter(sCode, sLabel); }
    bool bHasKeyword() const { return m_model.bHasKeyword(); }
    bool bHasTypeFilter() const { return m_model.bHasTypeFilter(); }
    void vRebuildList();
    void vShowSelectedStory();
    void vRefreshSelected();
    void vOnTimer();
    void vListMode();
    void vReadingMode();
    // The viewer menu (返回, 分類新聞, 關鍵字搜尋) at the pointer (1) or the
    // default place (2): the chosen item's key goes into the screen's input
    // queue, to be handled as a typed key.
    void vShowNewsMenu(int iPlacement);
    // Runs a menu text at a placement: the chosen key code, 0 for none
    // (tests replace it; the popup menu by default).
    std::function<int(const std::string& sMenu, int iPlacement)> m_fnRunMenu;
    int iMode() const { return m_iMode; }
    const C_NewsListModel& rModel() const { return m_model; }

    N_GUI::N_Controls::C_Lable m_title;
    N_GUI::N_Controls::C_KivMark m_mark;
    N_GUI::N_Controls::C_Clock m_clock;
    N_GUI::N_Controls::C_ListBox m_list;
    N_GUI::N_Controls::C_TextBox m_story;

private:
    void vPlaceBoxes();
    static void vTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*);
    static void vOnListButton(void* p, N_GUI::T_GuiEvent* e);
    static void vOnListDoubleClick(void* p, N_GUI::T_GuiEvent* e);
    static void vOnListWheel(void* p, N_GUI::T_GuiEvent* e);
    static void vOnRightButton(void* p, N_GUI::T_GuiEvent* e);
    static void vOnMarkDoubleClick(void* p, N_GUI::T_GuiEvent* e);

    struct T_Frame {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    T_Frame m_aFrames[4];  // list and story of the list mode, then of the reading mode
    int m_iMode = 0;
    bool m_bSkipStory = false;
    C_NewsListModel m_model;
};

// The entry of the screens: the source menu, then the viewer until ESC.
void vShowRealtimeNewsViewer();
// The source menu: an item per source, Return its index from 0, no hot key.
std::string sNewsSourceMenuText();
// The keyword dialog: true with the text on ENTER, false on ESC.
bool bAskNewsKeyword(std::string& sOut);
// The type menu of the sources 1000-1999: true with the type's code and
// label on ENTER or a double-click on its line, false on ESC.
bool bAskNewsType(uint16_t wSource, std::string& sCode, std::string& sLabel);

}  // namespace N_RealtimeNews
