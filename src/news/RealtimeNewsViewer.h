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
// The keyword dialog: true with the text on ENTER, false on ESC.
bool bAskNewsKeyword(std::string& sOut);

}  // namespace N_RealtimeNews
