// The text engine behind the edit box, the text box and the message box: a
// control that shows a window of a text document with a cursor, a
// selection, scrolling, clipboard copy, cut and paste, and switchable
// behaviour (one line or many, editable or read-only, masked, code entry).
// Positions are byte cells; a double-byte character is never split.
#pragma once

#include "display/TextOut.h"
#include "gui/Control.h"
#include "gui/TextDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace N_GUI {
namespace N_Controls {

class C_TextBase : public C_Control {
public:
    C_TextBase();
    ~C_TextBase() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(T_GuiEvent* pEvent) override;
    void vDraw() override;

    // Modes by their words ("閱讀模式", "編輯模式", "允許用TAB" ...); other words change nothing.
    void vSetMode(const std::string& sWord);
    void vSetFontSize(int iSize);
    int iFontSize() const;

    // Styles of the document.
    void vDefineStyle(const std::string& sName, int32_t iTextColor, int32_t iTextKind, int32_t iBkColor,
                      int32_t iBkKind);
    int iFindStyle(const std::string& sName) const { return m_tDoc.iFindStyle(sName); }
    T_TextStyle tGetStyle(const std::string& sName) const { return m_tDoc.tGetStyle(sName); }

    // Text; vSetText leaves the cursor, the view and the selection alone.
    void vSetText(std::string_view sText, int iStyle);
    std::string sGetText() const { return m_tDoc.sGetText(); }
    std::string sGetLine(int i) const { return m_tDoc.sGetLine(i); }
    std::string sGetSelectedText() const { return m_tDoc.sGetSelectedText(); }
    void vInsertText(std::string_view sText);
    void vCursorToTop();
    void vSelectAll();

    // The view.
    void vScrollViewUp(int n);
    void vScrollViewDown(int n);
    void vScrollViewLeft(int n);
    void vScrollViewRight(int n);

    // Cursor moves; the selecting forms extend (or start) the selection.
    void vCursorLeft();
    void vCursorRight();
    void vCursorUp();
    void vCursorDown();
    void vPageUp();
    void vPageDown();
    void vCursorHome();
    void vCursorEnd();
    void vSelectLeft() { vSelectingMove(&C_TextBase::vCursorLeft); }
    void vSelectRight() { vSelectingMove(&C_TextBase::vCursorRight); }
    void vSelectUp() { vSelectingMove(&C_TextBase::vCursorUp); }
    void vSelectDown() { vSelectingMove(&C_TextBase::vCursorDown); }
    void vSelectPageUp() { vSelectingMove(&C_TextBase::vPageUp); }
    void vSelectPageDown() { vSelectingMove(&C_TextBase::vPageDown); }
    void vSelectHome() { vSelectingMove(&C_TextBase::vCursorHome); }
    void vSelectEnd() { vSelectingMove(&C_TextBase::vCursorEnd); }

    // The text position under a screen point: the column, the line in iLine.
    int32_t iPosAt(int32_t x, int32_t y, int32_t& iLine) const;
    void vMoveCursorTo(int32_t iCol, int32_t iLine);
    void vRedrawRow(int iRow);
    // XOR: two calls leave the screen as it was.
    void vToggleCaret();

    int32_t m_iMaxLen = 0;
    uint8_t m_bPasteRefused = 0;
    // What a number field takes: any character (NUMBER_ANY), the digits of a
    // whole number with a leading minus, of a decimal one with one point too,
    // or the digits and points of an address. A refused character leaves its
    // event unhandled, for the owner to beep.
    enum E_NumberEntry : uint8_t { NUMBER_ANY, NUMBER_INTEGER, NUMBER_DECIMAL, NUMBER_ADDRESS };
    uint8_t m_eNumberEntry = NUMBER_ANY;
    // The character c at the cursor keeps the line a number of its kind.
    bool bNumberCharFits(unsigned char c) const;
    // The whole text is a number of the kind: an optional minus and digits,
    // for a decimal one point among them; an address is four numbers 0-255
    // joined by points.
    static bool bIsNumberText(std::string_view s, E_NumberEntry e);
    C_TextPen m_tPen;
    int32_t m_iRows = 0;
    int32_t m_iCols = 0;
    int32_t m_iLongest = 0;
    int32_t m_iCurCol = 0;
    int32_t m_iCurLine = 0;
    int32_t m_iWantCol = 0;
    int32_t m_iFirstCol = 0;
    int32_t m_iFirstLine = 0;
    int32_t m_iTypeStyle = 0;
    uint8_t m_bShiftSelect = 0;
    int32_t m_iChanges = 0;
    T_TextStyle m_tDefault;
    T_TextStyle m_tMark;
    T_TextStyle m_tActiveLine;
    C_TextDocument m_tDoc;
    uint8_t m_bActiveLine = 0;
    uint8_t m_bMasked = 0;
    uint8_t m_bTabAllowed = 1;
    uint8_t m_bSpaceAllowed = 1;
    uint8_t m_bCodeEntry = 0;
    uint8_t m_bReadOnly = 0;
    uint8_t m_bCaret = 1;

private:
    using PFN_Move = void (C_TextBase::*)();
    void vSelectingMove(PFN_Move pfn);
    // Ends a move: the selection follows or ends, the rows are redrawn and
    // the caret comes back on.
    void vFinishMove(int32_t iOldLine, bool bFullRedraw);
    // Scrolls the view so the cursor shows; true when the view moved.
    bool bKeepCursorVisible();
    void vRedrawLine(int32_t iLine);
    void vDrawRowContent(int iRow);
    void vTellRowCut(const T_TextLine& v, int32_t iEnd, std::string& sDrawn) const;
    void vOnChar(T_GuiEvent* pEvent);
    void vPaste();
    void vCut();
    int32_t iColumnOnLine(int32_t iLine, int32_t iCol) const;
    void vPaintBar(int x1, int y1, int x2, int y2, int32_t iColor, int32_t iKind);
};

}  // namespace N_Controls
}  // namespace N_GUI
