#include "gui/TextBase.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"

#include <algorithm>
#include <cctype>

namespace N_GUI {
namespace N_Controls {

namespace {

constexpr int32_t kBackspace = 8, kPgUp = 129, kPgDn = 130, kEnd = 131, kHome = 132, kDel = 142;

bool bSet(int32_t iKind) { return iKind != TEXTSTYLE_UNSET; }

bool bCodeEntryChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '.';
}

}  // namespace

C_TextBase::C_TextBase() {
    m_iTypeStyle = std::max(0, m_tDoc.iFindStyle("document.default"));
    m_tDefault = m_tDoc.tGetStyle("document.default");
    m_tMark = m_tDoc.tGetStyle("document.mark");
    m_tActiveLine = m_tDoc.tGetStyle("document.activeLine");
}

C_TextBase::~C_TextBase() = default;

int C_TextBase::iFontSize() const { return m_tPen.m_pFont ? m_tPen.m_pFont->m_nSize : 0; }

void C_TextBase::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int f = iFontSize();
    m_iRows = f > 0 ? iHeight / f : 0;
    m_iCols = f >= 2 ? iWidth / (f / 2) : 0;
}

void C_TextBase::vSetFontSize(int iSize) {
    m_tPen.pSelectFontSize(iSize);
    vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

void C_TextBase::vSetMode(const std::string& sWord) {
    if (sWord == "閱讀模式") {
        m_tDoc.m_bMultiLine = 1;
        m_bReadOnly = 1;
        m_bCaret = 0;
        m_bTabAllowed = m_bSpaceAllowed = 0;
        m_bMasked = m_bCodeEntry = m_bActiveLine = 0;
    } else if (sWord == "編輯模式") {
        m_tDoc.m_bMultiLine = 0;
        m_bReadOnly = 0;
        m_bCaret = 1;
        m_bTabAllowed = m_bSpaceAllowed = 1;
        m_bMasked = m_bCodeEntry = m_bActiveLine = 0;
    } else if (sWord == "允許用TAB") {
        m_bTabAllowed = 1;
    } else if (sWord == "不允許用TAB") {
        m_bTabAllowed = 0;
    } else if (sWord == "允許用SPACE") {
        m_bSpaceAllowed = 1;
    } else if (sWord == "不允許用SPACE") {
        m_bSpaceAllowed = 0;
    } else if (sWord == "使用於KEYINID") {
        m_bCodeEntry = 1;
    } else if (sWord == "不使用於KEYINID") {
        m_bCodeEntry = 0;
    }
}

void C_TextBase::vDefineStyle(const std::string& sName, int32_t iTextColor, int32_t iTextKind, int32_t iBkColor,
                              int32_t iBkKind) {
    m_tDoc.vDefineStyle(sName, iTextColor, iTextKind, iBkColor, iBkKind);
}

void C_TextBase::vSetText(std::string_view sText, int iStyle) { m_tDoc.vSetText(sText, iStyle); }

// ---- cursor and view ---------------------------------------------------

int32_t C_TextBase::iColumnOnLine(int32_t iLine, int32_t iCol) const { return m_tDoc.iSkipTrail(iLine, iCol); }

bool C_TextBase::bKeepCursorVisible() {
    if (!m_bCaret) return false;
    bool bMoved = false;
    int32_t iStep = std::max(1, std::min(10, m_iCols - 1));
    if (m_iCols > 0) {
        while (m_iCurCol >= m_iFirstCol + m_iCols) {
            m_iFirstCol += iStep;
            bMoved = true;
        }
    }
    while (m_iCurCol < m_iFirstCol) {
        m_iFirstCol = std::max(0, m_iFirstCol - iStep);
        bMoved = true;
    }
    if (m_iCurLine > m_iFirstLine + m_iRows - 1 && m_iRows > 0) {
        m_iFirstLine = m_iCurLine - m_iRows + 1;
        bMoved = true;
    } else if (m_iCurLine < m_iFirstLine) {
        m_iFirstLine = m_iCurLine;
        bMoved = true;
    }
    return bMoved;
}

void C_TextBase::vRedrawLine(int32_t iLine) { vRedrawRow(iLine - m_iFirstLine); }

void C_TextBase::vFinishMove(int32_t iOldLine, bool bFullRedraw) {
    const bool bScrolled = bKeepCursorVisible();
    if (m_tDoc.bHasSelection()) {
        if (m_bShiftSelect)
            m_tDoc.vExtendSelection(m_iCurCol, m_iCurLine);
        else
            m_tDoc.vEndSelection();
        vDraw();
    } else if (bScrolled || bFullRedraw) {
        vDraw();
    } else {
        vRedrawLine(iOldLine);
        if (m_bActiveLine && iOldLine != m_iCurLine) vRedrawLine(m_iCurLine);
    }
    vToggleCaret();
}

void C_TextBase::vSelectingMove(PFN_Move pfn) {
    if (!m_tDoc.bHasSelection()) m_tDoc.vStartSelection(m_iCurCol, m_iCurLine);
    m_bShiftSelect = 1;
    (this->*pfn)();
    m_bShiftSelect = 0;
}

void C_TextBase::vCursorLeft() {
    const int32_t iOld = m_iCurLine;
    if (m_iCurCol > 0) m_iCurCol = m_tDoc.iCharStart(m_iCurLine, std::min(m_iCurCol, m_tDoc.iLineLength(m_iCurLine)) - 1);
    m_iWantCol = m_iCurCol;
    vFinishMove(iOld, false);
}

void C_TextBase::vCursorRight() {
    const int32_t iOld = m_iCurLine;
    const int32_t iLen = m_tDoc.iLineLength(m_iCurLine);
    if (m_iCurCol < iLen) m_iCurCol = m_tDoc.iSkipTrail(m_iCurLine, m_iCurCol + 1);
    m_iCurCol = std::min(m_iCurCol, iLen);
    m_iWantCol = m_iCurCol;
    vFinishMove(iOld, false);
}

void C_TextBase::vCursorUp() {
    const int32_t iOld = m_iCurLine;
    if (m_tDoc.m_bMultiLine)
        m_iCurLine = std::max(0, m_iCurLine - 1);
    else
        m_iCurLine = 0;
    m_iCurCol = iColumnOnLine(m_iCurLine, m_iWantCol);
    vFinishMove(iOld, false);
}

void C_TextBase::vCursorDown() {
    const int32_t iOld = m_iCurLine;
    if (m_tDoc.m_bMultiLine)
        m_iCurLine = std::min(m_tDoc.iLineCount(), m_iCurLine + 1);
    else
        m_iCurLine = 0;
    m_iCurCol = iColumnOnLine(m_iCurLine, m_iWantCol);
    vFinishMove(iOld, false);
}

void C_TextBase::vPageUp() {
    const int32_t iOld = m_iCurLine;
    if (m_tDoc.m_bMultiLine) {
        m_iCurLine = std::max(0, m_iCurLine - m_iRows);
        m_iFirstLine = std::max(0, m_iFirstLine - m_iRows);
    } else {
        m_iCurLine = 0;
    }
    m_iCurCol = iColumnOnLine(m_iCurLine, m_iWantCol);
    vFinishMove(iOld, true);
}

void C_TextBase::vPageDown() {
    const int32_t iOld = m_iCurLine;
    if (m_tDoc.m_bMultiLine) {
        const int32_t n = m_tDoc.iLineCount();
        m_iCurLine = std::min(n, m_iCurLine + m_iRows);
        m_iFirstLine = std::min(n, m_iFirstLine + m_iRows);
    } else {
        m_iCurLine = 0;
    }
    m_iCurCol = iColumnOnLine(m_iCurLine, m_iWantCol);
    vFinishMove(iOld, true);
}

void C_TextBase::vCursorHome() {
    const int32_t iOld = m_iCurLine;
    const T_TextLine& v = m_tDoc.pGetLine(m_iCurLine);
    int32_t iFirst = 0;
    while (iFirst < static_cast<int32_t>(v.size()) && v[iFirst].cChar == ' ') ++iFirst;
    m_iCurCol = m_iCurCol == iFirst ? 0 : iFirst;
    m_iWantCol = m_iCurCol;
    vFinishMove(iOld, false);
}

void C_TextBase::vCursorEnd() {
    const int32_t iOld = m_iCurLine;
    m_iCurCol = m_tDoc.iLineLength(m_iCurLine);
    m_iWantCol = m_iCurCol;
    vFinishMove(iOld, false);
}

void C_TextBase::vScrollViewUp(int n) {
    m_iFirstLine = std::clamp(m_iFirstLine - std::min(n, m_iRows), 0, m_tDoc.iLineCount());
    vDraw();
}

void C_TextBase::vScrollViewDown(int n) {
    m_iFirstLine = std::clamp(m_iFirstLine + std::min(n, m_iRows), 0, m_tDoc.iLineCount());
    vDraw();
}

void C_TextBase::vScrollViewLeft(int n) {
    m_iFirstCol = std::clamp(m_iFirstCol - n, 0, std::max(0, m_iLongest));
    vDraw();
}

void C_TextBase::vScrollViewRight(int n) {
    m_iFirstCol = std::clamp(m_iFirstCol + n, 0, std::max(0, m_iLongest));
    vDraw();
}

int32_t C_TextBase::iPosAt(int32_t x, int32_t y, int32_t& iLine) const {
    iLine = 0;
    const int f = iFontSize(), h = f / 2;
    if (m_tDoc.iLineCount() == 0 || f <= 0 || h <= 0) return 0;
    const int32_t dy = y - m_iY;
    int32_t l = dy / f;
    if (dy % f == 0) l -= 1;
    l = std::min(l + m_iFirstLine, m_tDoc.iLineCount());
    if (l < 0) return 0;
    iLine = l;
    const int32_t dx = x - m_iX;
    if (dx < 0) return 0;
    int32_t c = dx / h + m_iFirstCol;
    const T_TextLine& v = m_tDoc.pGetLine(l);
    const int32_t iLen = static_cast<int32_t>(v.size());
    if (c >= iLen) return iLen;
    // The right half of a single-byte cell puts the cursor after it.
    if ((v[c].cFlags & TEXTCELL_KIND_MASK) == TEXTCELL_SINGLE && dx % h >= h / 2) ++c;
    return m_tDoc.iSkipTrail(l, std::min(c, iLen));
}

void C_TextBase::vMoveCursorTo(int32_t iCol, int32_t iLine) {
    const int32_t iOld = m_iCurLine;
    m_iCurLine = m_tDoc.m_bMultiLine ? std::max(0, iLine) : 0;
    m_iCurCol = std::max(0, iCol);
    m_iWantCol = m_iCurCol;
    vRedrawLine(iOld);
    if (m_bActiveLine && iOld != m_iCurLine) vRedrawLine(m_iCurLine);
    vToggleCaret();
}

// ---- text changes ------------------------------------------------------

void C_TextBase::vInsertText(std::string_view sText) {
    const bool bHadSelection = m_tDoc.bHasSelection();
    const bool bLines = m_tDoc.bInsertTextAt(m_iCurCol, m_iCurLine, sText, m_iTypeStyle);
    m_iWantCol = m_iCurCol;
    const bool bScrolled = bKeepCursorVisible();
    // A deleted selection may have spanned lines: redraw everything then.
    if (bLines || bScrolled || bHadSelection)
        vDraw();
    else
        vRedrawLine(m_iCurLine);
    vToggleCaret();
}

void C_TextBase::vCursorToTop() {
    m_iCurCol = m_iCurLine = m_iWantCol = 0;
    m_iFirstCol = m_iFirstLine = 0;
    if (m_tDoc.bHasSelection() && !m_bShiftSelect) m_tDoc.vEndSelection();
    vDraw();
}

void C_TextBase::vSelectAll() {
    const int n = m_tDoc.iLineCount();
    if (n == 0) return;
    if (m_tDoc.bHasSelection()) m_tDoc.vEndSelection();
    m_tDoc.vStartSelection(0, 0);
    m_iCurLine = n - 1;
    m_iCurCol = m_tDoc.iLineLength(n - 1);
    m_iWantCol = m_iCurCol;
    m_tDoc.vExtendSelection(m_iCurCol, m_iCurLine);
    vDraw();
}

void C_TextBase::vPaste() {
    std::string s;
    if (!bPasteFromClipboard(s)) return;
    // A number field takes a pasted number only.
    if (m_eNumberEntry != NUMBER_ANY && s.find_first_not_of("0123456789.-") != std::string::npos) {
        m_bPasteRefused = 1;
        return;
    }
    if (m_iMaxLen > 0 && m_tDoc.iLineLength(m_iCurLine) + static_cast<int32_t>(s.size()) > m_iMaxLen) {
        m_bPasteRefused = 1;
        return;
    }
    m_bPasteRefused = 0;
    vInsertText(s);
}

void C_TextBase::vCut() {
    bCopyToClipboard(m_tDoc.sGetSelectedText());
    // An empty insertion deletes the selection and redraws.
    vInsertText(std::string_view());
}

void C_TextBase::vOnChar(T_GuiEvent* pEvent) {
    const bool bSingle = pEvent->cLength != 2;
    unsigned char c0 = static_cast<unsigned char>(pEvent->acText[0]);
    if (m_bReadOnly && !(bSingle && c0 == 3)) return;
    bool bFull = false;
    bool bInsert = false;
    const int32_t iOldLine = m_iCurLine;
    if (bSingle && (c0 <= 32 || c0 == 127)) {
        switch (c0) {
        case 3:
            if (!m_bMasked) bCopyToClipboard(m_tDoc.sGetSelectedText());
            break;
        case 8:
        case 127:
            bFull = m_tDoc.bBackspace(m_iCurCol, m_iCurLine);
            ++m_iChanges;
            break;
        case 9:
            bInsert = m_bTabAllowed != 0;
            break;
        case 10:
        case 13:
            if (m_tDoc.m_bMultiLine) bFull = m_tDoc.bSplitLine(m_iCurCol, m_iCurLine);
            ++m_iChanges;
            break;
        case 22:
            vPaste();
            return;
        case 24:
            if (!m_bMasked) {
                vCut();
                return;
            }
            break;
        case 32:
            bInsert = m_bSpaceAllowed != 0;
            break;
        default:
            break;  // other control characters: consumed
        }
    } else if (m_bCodeEntry && !(bSingle && bCodeEntryChar(c0))) {
        // consumed without effect
    } else if (m_eNumberEntry != NUMBER_ANY && !(bSingle && bNumberCharFits(c0))) {
        return;  // refused: the event stays unhandled
    } else {
        bInsert = true;
    }
    if (bInsert) {
        char ac[2] = {pEvent->acText[0], pEvent->acText[1]};
        const int n = bSingle ? 1 : 2;
        if (m_bCodeEntry && bSingle) ac[0] = static_cast<char>(std::toupper(c0));
        if (m_tDoc.bHasSelection()) bFull = m_tDoc.bDeleteSelection(m_iCurCol, m_iCurLine) || bFull;
        int32_t iAdd = n;
        if (bSingle && c0 == 9) iAdd = 4 - std::min(m_iCurCol, m_tDoc.iLineLength(m_iCurLine)) % 4;
        if (m_iMaxLen > 0 && m_tDoc.iLineLength(m_iCurLine) + iAdd > m_iMaxLen) {
            if (bFull) vDraw();
            return;  // refused: the event stays unhandled
        }
        m_iCurCol = m_tDoc.iInsertChar(m_iCurCol, m_iCurLine, ac, n, m_iTypeStyle);
        m_iWantCol = m_iCurCol;
        ++m_iChanges;
    }
    pEvent->bHandled = 1;
    const bool bScrolled = bKeepCursorVisible();
    if (bFull || bScrolled || iOldLine != m_iCurLine)
        vDraw();
    else
        vRedrawLine(m_iCurLine);
    vToggleCaret();
}

bool C_TextBase::bIsNumberText(std::string_view s, E_NumberEntry e) {
    if (e == NUMBER_ANY) return true;
    if (e == NUMBER_ADDRESS) {
        int iParts = 0;
        size_t i = 0;
        for (;;) {
            size_t uDigits = 0;
            int iValue = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9' && uDigits < 4) {
                iValue = iValue * 10 + (s[i] - '0');
                ++i;
                ++uDigits;
            }
            if (uDigits == 0 || uDigits > 3 || iValue > 255) return false;
            ++iParts;
            if (i == s.size()) return iParts == 4;
            if (s[i] != '.' || iParts == 4) return false;
            ++i;
        }
    }
    size_t i = 0, uDigits = 0;
    bool bPoint = false;
    if (i < s.size() && s[i] == '-') ++i;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') ++uDigits;
        else if (s[i] == '.' && e == NUMBER_DECIMAL && !bPoint) bPoint = true;
        else return false;
    }
    return uDigits > 0;
}

bool C_TextBase::bNumberCharFits(unsigned char c) const {
    if (c >= '0' && c <= '9') return true;
    // What stays of the line once the selection is typed over.
    std::string sLine = m_tDoc.sGetLine(m_iCurLine);
    int32_t iCol = m_iCurCol;
    if (m_tDoc.bHasSelection()) {
        sLine.clear();
        iCol = 0;
    }
    switch (m_eNumberEntry) {
    case NUMBER_INTEGER: return c == '-' && iCol == 0 && sLine.find('-') == std::string::npos;
    case NUMBER_DECIMAL:
        if (c == '-') return iCol == 0 && sLine.find('-') == std::string::npos;
        return c == '.' && sLine.find('.') == std::string::npos;
    case NUMBER_ADDRESS: return c == '.';
    default: return true;
    }
}

void C_TextBase::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled) return;
    if (pEvent->iKind == GUI_EVENT_CHAR) {
        vOnChar(pEvent);
        return;
    }
    if (pEvent->iKind != GUI_EVENT_KEY) return;
    if (pEvent->iCode == kBackspace) {
        // The key comes without a character: it deletes as the character would.
        T_GuiEvent tChar = *pEvent;
        tChar.iKind = GUI_EVENT_CHAR;
        tChar.cLength = 1;
        tChar.acText[0] = 8;
        tChar.acText[1] = 0;
        vOnChar(&tChar);
        pEvent->bHandled = tChar.bHandled;
        return;
    }
    switch (pEvent->iCode) {
    case kPgUp:
        vPageUp();
        break;
    case kPgDn:
        vPageDown();
        break;
    case kEnd:
        vCursorEnd();
        break;
    case kHome:
        vCursorHome();
        break;
    case kDel: {
        if (m_bReadOnly) return;
        const bool bFull = m_tDoc.bDeleteForward(m_iCurCol, m_iCurLine);
        ++m_iChanges;
        const bool bScrolled = bKeepCursorVisible();
        if (bFull || bScrolled)
            vDraw();
        else
            vRedrawLine(m_iCurLine);
        vToggleCaret();
        break;
    }
    default:
        return;
    }
    pEvent->bHandled = 1;
}

// ---- drawing -----------------------------------------------------------

void C_TextBase::vPaintBar(int x1, int y1, int x2, int y2, int32_t iColor, int32_t iKind) {
    ::vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, iKind);
    ::vDrawBar(x1, y1, x2, y2);
}

void C_TextBase::vDraw() {
    m_tDefault = m_tDoc.tGetStyle("document.default");
    m_tMark = m_tDoc.tGetStyle("document.mark");
    m_tActiveLine = m_tDoc.tGetStyle("document.activeLine");
    m_iLongest = 0;
    for (int r = 0; r < m_iRows; ++r) vRedrawRow(r);
}

void C_TextBase::vRedrawRow(int iRow) {
    if (iRow < 0 || iRow >= m_iRows) return;
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    vDrawRowContent(iRow);
    vEndPaint();
}

// A line is not wrapped at the view's right edge: its row ends with the
// first character past that edge, which the viewport clips, and the rest is
// seen by scrolling right. The row says less than its line, as any text cut
// to its room: it is told so (sDrawn, the cells before iEnd; more of the
// line from iEnd), whether or not the ink of its last character shows
// the cut at the edge.
void C_TextBase::vTellRowCut(const T_TextLine& v, int32_t iEnd, std::string& sDrawn) const {
    const int32_t iLen = static_cast<int32_t>(v.size());
    std::string sLine = sDrawn;
    bool bMore = false;
    for (int32_t k = iEnd; k < iLen; ++k) {
        const char c = m_bMasked ? '*' : static_cast<char>(v[k].cChar);
        bMore = bMore || c != ' ';
        sLine.push_back(c);
    }
    if (bMore) sDrawn = sShortenedText(sLine, std::move(sDrawn));
}

void C_TextBase::vDrawRowContent(int iRow) {
    const int f = iFontSize(), h = f / 2;
    if (f <= 0) return;
    const int32_t iLine = m_iFirstLine + iRow;
    const T_TextLine& v = m_tDoc.pGetLine(iLine);
    const int32_t iLen = static_cast<int32_t>(v.size());
    const int y = iRow * f, W = m_iWidth;
    m_iLongest = std::max(m_iLongest, iLen);
    int32_t c = m_iFirstCol;
    if (c >= iLen) {
        if (bSet(m_tDefault.iBkColorKind)) vPaintBar(0, y, W, y + f - 1, m_tDefault.iBkColor, m_tDefault.iBkColorKind);
        return;
    }
    int x = 0;
    // A double-byte character cut by the left edge shows its right half.
    while (c > 0 && bIsTrailCell(v[c])) {
        --c;
        x -= h;
    }
    const bool bActive = m_bActiveLine && iLine == m_iCurLine && bSet(m_tActiveLine.iBkColorKind);
    if (bActive) vPaintBar(0, y, W, y + f - 1, m_tActiveLine.iBkColor, m_tActiveLine.iBkColorKind);
    int32_t i = c;
    bool bStop = false;
    while (i < iLen && x < W && !bStop) {
        const uint8_t cStyle = v[i].cStyle;
        const uint8_t cSel = v[i].cFlags & TEXTCELL_SELECTED;
        const int32_t iStart = i;
        const int xStart = x;
        while (i < iLen && v[i].cStyle == cStyle && (v[i].cFlags & TEXTCELL_SELECTED) == cSel) {
            const int32_t n = (bIsLeadCell(v[i]) && i + 1 < iLen) ? 2 : 1;
            i += n;
            x += n * h;
            if (x > W) {
                bStop = true;
                break;
            }
        }
        // Colours: selection, then the active line, then the run's own
        // style, then the default; an unset background is not filled.
        int32_t iText = 0, iTextKind = TEXTSTYLE_UNSET, iBk = 0, iBkKind = TEXTSTYLE_UNSET;
        auto vTake = [&](const T_TextStyle& s) {
            if (!bSet(iTextKind) && bSet(s.iTextColorKind)) {
                iText = s.iTextColor;
                iTextKind = s.iTextColorKind;
            }
            if (!bSet(iBkKind) && bSet(s.iBkColorKind)) {
                iBk = s.iBkColor;
                iBkKind = s.iBkColorKind;
            }
        };
        const bool bMarkBk = cSel && bSet(m_tMark.iBkColorKind);
        if (cSel) vTake(m_tMark);
        if (bActive) vTake(m_tActiveLine);
        vTake(m_tDoc.tStyleAt(cStyle));
        vTake(m_tDefault);
        if (bSet(iBkKind) && (!bActive || bMarkBk)) vPaintBar(xStart, y, x - 1, y + f - 1, iBk, iBkKind);
        if (bSet(iTextKind)) {
            std::string s;
            s.reserve(static_cast<size_t>(i - iStart));
            for (int32_t k = iStart; k < i; ++k) s.push_back(m_bMasked ? '*' : static_cast<char>(v[k].cChar));
            if ((bStop || x >= W) && i < iLen) vTellRowCut(v, i, s);
            m_tPen.m_dwColor = static_cast<uint32_t>(iText);
            m_tPen.m_iColorKind = iTextKind;
            m_tPen.vTextOut(xStart, y, s);
        }
    }
    if (x < W && !bActive && bSet(m_tDefault.iBkColorKind))
        vPaintBar(x, y, W, y + f - 1, m_tDefault.iBkColor, m_tDefault.iBkColorKind);
}

void C_TextBase::vToggleCaret() {
    if (!m_bCaret) return;
    const int f = iFontSize(), h = f / 2;
    if (f <= 0) return;
    const int x = (m_iCurCol - m_iFirstCol) * h, y = (m_iCurLine - m_iFirstLine) * f;
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    T_LineSettings tLine;
    vGetLineSettings(&tLine);
    const int iColor = iGetColor();
    ::vSetLineStyle(0, 0xFFFF, 1);
    ::vSetWriteMode(1);
    ::vSetColor(15);
    ::vDrawLine(x, y, x, y + f - 1);
    ::vDrawLine(x + 1, y, x + 1, y + f - 1);
    ::vSetWriteMode(0);
    ::vSetColor(iColor);
    ::vSetLineStyle(tLine.linestyle, static_cast<uint16_t>(tLine.upattern), tLine.thickness);
    vEndPaint();
}

}  // namespace N_Controls
}  // namespace N_GUI
