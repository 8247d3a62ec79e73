#pragma once
// The small controls the standard dialogs are made of: a button or caption
// label, a read-only text view that scrolls, a one-line edit field and a
// paged name list. They are kept to what the dialogs need.
#include "gui/Control.h"
#include "gui/TextDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_DialogBoxes {

// A label: its text centred in a filled rectangle.
class C_DialogLabel : public N_GUI::C_Control {
public:
    C_DialogLabel();
    void vSetText(const std::string& sText) { m_sText = sText; }
    void vDraw() override;
    // Background 8 while the mouse is over it, 0 again when it leaves.
    void vEnableHover();

    std::string m_sText;
    int32_t m_iTextColor = 11;
    int32_t m_iBkColor = 0;
    int32_t m_iHAlign = 2;  // 0 left, 1 right, 2 centre
};

// A read-only text of many lines in the style "document.default".
class C_DialogTextView : public N_GUI::C_Control {
public:
    C_DialogTextView();
    void vSetText(const std::string& sText);
    // The lines joined by CR LF.
    std::string sGetText() const { return m_oDoc.sGetText(); }
    void vSetStyle(int32_t iText, int32_t iBk);
    int iLineCount() const { return m_oDoc.iLineCount(); }
    int iLongestLine() const;
    int iVisibleRows() const;
    void vDraw() override;
    // Page, line and column scrolling; HOME and END go to the first and last page.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;

    N_GUI::N_Controls::C_TextDocument m_oDoc;
    int32_t m_iTopLine = 0;
    int32_t m_iLeftCol = 0;
};

// One line of editable text.
class C_DialogEdit : public N_GUI::C_Control {
public:
    C_DialogEdit();
    void vSetText(const std::string& sText);
    const std::string& sGetText() const { return m_sText; }
    void vDraw() override;
    // Typed characters, BACKSPACE, DEL, LEFT, RIGHT, HOME and END; an edit
    // notifies code 0.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;

    std::string m_sText;
    int32_t m_iCursor = 0;   // byte position
    int32_t m_iMaxLen = 40;  // bytes
    bool m_bAllowTab = true;
    bool m_bAllowSpace = true;
    int32_t m_iTextColor = 15;
    int32_t m_iBkColor = 8;
    int32_t m_iChanges = 0;  // counts edits
};

struct T_DialogListItem {
    std::string sText;
    int32_t iColor = 14;
    int32_t iCurColor = 14;
};

// A paged list with a cursor row.
class C_DialogList : public N_GUI::C_Control {
public:
    C_DialogList();
    void vDraw() override;
    // Cursor keys, PGUP, PGDN, HOME and END.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    int iPageSize() const;
    void vSetCurrent(int i);
    int iCurrent() const { return m_iCurrent; }
    // The row under a point, -1 when none.
    int iItemAt(int32_t x, int32_t y) const;

    std::vector<T_DialogListItem> m_vItems;
    int32_t m_iCurrent = 0;
    int32_t m_iTop = 0;
    int32_t m_iCurBkColor = 1;
};

}  // namespace N_DialogBoxes
