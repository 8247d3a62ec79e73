#include "frame/QuoScreen.h"

#include "display/DrawApi.h"
#include "foundation/KeyGroup.h"

#include <algorithm>
#include <cstdlib>

namespace N_Frame {

namespace {

void vQuoScreenFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

int iMinuteOfTimeText(const std::string& s) {
    const size_t a = s.find(':');
    if (a == std::string::npos) return 0;
    const size_t b = s.find(':', a + 1);
    const int h = std::atoi(s.substr(0, a).c_str());
    const int m = std::atoi(s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1).c_str());
    return h * 3600 + m * 60;
}

C_QuoScreen::C_QuoScreen() {
    m_oInfo.m_iColour = 15;
    m_oInfo.m_iBackColour = 1;
}

C_QuoScreen::C_QuoScreen(int x1, int y1, int x2, int y2) : C_QuoScreen() { vInit(x1, y1, x2, y2); }

C_QuoScreen::~C_QuoScreen() = default;

void C_QuoScreen::vInit(int x1, int y1, int x2, int y2) {
    vSetRect(x1, y1, x2, y2);
    m_pTitle = nullptr;
    m_pData = nullptr;
    m_pView.reset();
    m_pView2.reset();
    m_bInfoLine = false;
    m_bSplit = false;
    m_iActivePane = 0;
    m_iPendingJump = m_iPendingColumn = -1;
    m_bWrap = true;
    m_iFirstRow = m_iFirstColumn = 0;
    m_bCursorOn = true;
    m_bTimeLines = false;
}

int C_QuoScreen::iRowsPerPage() const {
    return (m_pView ? m_pView->m_iMaxRows : 0) + (m_bSplit && m_pView2 ? m_pView2->m_iMaxRows : 0);
}

bool C_QuoScreen::bCreateViews() {
    if (!m_pData) return false;
    m_pView.reset();
    m_pView2.reset();
    const int x1 = iLeft(), y1 = iTop(), x2 = iRight(), y2 = iBottom();
    auto vSetUp = [&](C_NewQView& v) {
        v.m_pfnTextOut = m_pfnTextOut;
        v.m_bCursorOn = m_bCursorOn;
        v.m_iColumnGap = m_pTitle ? m_pTitle->iColumnGap() : 8;
        v.m_iRowGap = m_pTitle ? m_pTitle->iRowGap() : 3;
        v.vSetFontSize(2 * m_iCharWidth, m_iCharHeight);  // title height: char height + row gap + 2
    };
    if (!m_bSplit) {
        m_pView = std::make_unique<C_NewQView>(x1, y1, x2, y2);
        vSetUp(*m_pView);
    } else {
        m_pView = std::make_unique<C_NewQView>(x1, y1, (x1 + x2) / 2 - 1, y2);
        m_pView2 = std::make_unique<C_NewQView>((x1 + x2) / 2 + 2, y1, x2, y2);
        vSetUp(*m_pView);
        vSetUp(*m_pView2);
        iLoadRows(m_iFirstRow);
    }
    vSync();
    return true;
}

void C_QuoScreen::vShowCursor(bool bOn) {
    m_bCursorOn = bOn;
    for (C_NewQView* v : {m_pView.get(), m_pView2.get()})
        if (v) v->m_bCursorOn = bOn;
}

void C_QuoScreen::vSetSplit(bool bOn) {
    m_bSplit = bOn;
    if (m_pData) bCreateViews();
}

int C_QuoScreen::iLoadRows(int iFirst) {
    if (!m_pView || !m_pData) return 0;
    const int n = m_pData->iRowCount();
    iFirst = std::clamp(iFirst, 0, std::max(0, n));
    m_iFirstRow = iFirst;
    auto vEmpty = [](C_NewQView& v) {
        v.m_iRows = 0;
        v.m_bCellsDirty = true;
    };
    vEmpty(*m_pView);
    if (m_pView2) vEmpty(*m_pView2);
    int i = iFirst;
    m_iLastRow = 0;
    while (i < n && m_pView->bAddRow(m_pData->pRow(i))) m_iLastRow = i++;
    if (m_bSplit && m_pView2)
        while (i < n && m_pView2->bAddRow(m_pData->pRow(i))) m_iLastRow = i++;
    m_pData->vShownRange(m_iFirstRow, m_iLastRow);
    return i - iFirst;
}

void C_QuoScreen::vLoadColumns(int iFirst) {
    if (!m_pView || !m_pTitle) return;
    const bool bFixed = m_pTitle->bFixedFirstColumn();
    const int n = m_pTitle->iColumnCount();
    for (C_NewQView* v : {m_pView.get(), m_pView2.get()}) {
        if (!v) continue;
        v->m_iColumns = 0;
        v->m_bCellsDirty = true;
        v->m_bFixedFirst = bFixed;
    }
    auto bAdd = [&](int c) {
        const T_TitleItem* p = m_pTitle->pShownItem(c);
        bool bOk = m_pView->bAddColumn(p);
        if (m_bSplit && m_pView2) bOk = m_pView2->bAddColumn(p) && bOk;
        if (bOk) m_iLastColumn = c;
        return bOk;
    };
    if (bFixed && n > 0) {
        bAdd(0);
        if (iFirst == 0) iFirst = 1;
    }
    int c = iFirst;
    bool bFits = true;
    for (; c < n && bFits; ++c) bFits = bAdd(c);
    if (bFits)  // the rotation goes on from the first movable column
        for (int k = bFixed ? 1 : 0; k < iFirst && bFits; ++k) bFits = bAdd(k);
}

void C_QuoScreen::vSync() {
    if (!m_pView || !m_pData) return;
    const int n = m_pData->iRowCount();
    const int iOldFirst = m_iFirstRow;
    if (m_iFirstRow < 0 || m_iFirstRow >= n) m_iFirstRow = 0;
    const int R = std::max(1, iRowsPerPage());
    bool bJumped = false;
    if (m_iPendingJump < 0) {
        iLoadRows(m_iFirstRow);
    } else {
        const int j = std::clamp(m_iPendingJump, 0, std::max(0, n - 1));
        m_iFirstRow = R * (j / R);
        iLoadRows(m_iFirstRow);
        const int p = j - m_iFirstRow;
        if (p < m_pView->m_iRows) {
            m_iActivePane = 0;
            m_pView->m_iCursor = p;
        } else if (m_pView2) {
            m_iActivePane = 1;
            m_pView2->m_iCursor = p - m_pView->m_iRows;
        }
        m_iPendingJump = -1;
        bJumped = m_iFirstRow != iOldFirst;
    }
    const int nc = m_pTitle ? m_pTitle->iColumnCount() : 0;
    if (m_iFirstColumn < 0 || m_iFirstColumn >= nc) m_iFirstColumn = 0;
    if (m_iPendingColumn >= 0) {
        m_iFirstColumn = m_iPendingColumn;
        m_iPendingColumn = -1;
    }
    vLoadColumns(m_iFirstColumn);
    std::string sCaption;
    if (m_pData->bCaption(sCaption)) m_pView->vSetCaption(sCaption);
    const int iMark = m_pTitle ? m_pTitle->iMarkedColumnId() : -1;
    m_pView->m_iMarkId = iMark;
    if (m_pView2) m_pView2->m_iMarkId = iMark;
    if (bJumped) vDrawViews();
}

void C_QuoScreen::vJumpToRow(int iRow) {
    if (m_pView) m_pView->vEraseCursor();
    if (m_pView2) m_pView2->vEraseCursor();
    m_iPendingJump = iRow;
    vSync();
}

void C_QuoScreen::vSetFirstColumn(int iColumn) {
    if (m_pTitle && iColumn >= 0 && iColumn < m_pTitle->iColumnCount()) m_iPendingColumn = iColumn;
}

void C_QuoScreen::vSetFontSize(int iSize, int iHeight) {
    if (m_pView) m_pView->vSetFontSize(iSize, iHeight);
    if (m_pView2) m_pView2->vSetFontSize(iSize, iHeight);
    m_iCharWidth = iSize / 2;
    m_iCharHeight = iHeight;
}

void C_QuoScreen::vSetInfoRect(int x1, int y1, int x2, int y2) {
    m_oInfo.vSetRect(x1, y1, x2, y2);
    m_oInfo.m_pfnTextOut = m_pfnTextOut;
    m_bInfoLine = true;
}

void C_QuoScreen::vShowInfo() {
    if (!m_bInfoLine || !m_pTitle) return;
    const int iId = m_pTitle->iInfoColumnId();
    C_NewQView* v = pActive();
    I_Stock_Info* pRow = v ? v->pCursorRow() : nullptr;
    if (iId < 0 || !pRow) return;
    std::string s;
    int32_t l = 0;
    if (pRow->iColumnValue(iId, s, l) != 0) m_oInfo.vShowText(s);
}

bool C_QuoScreen::bGetCursorRow(int& iRow) {
    iRow = 0;
    C_NewQView* v = pActive();
    if (!v || !m_pData) return false;
    const int d = m_iFirstRow + (m_iActivePane == 1 && m_pView ? m_pView->m_iRows : 0) + v->m_iCursor;
    if (d >= m_pData->iRowCount()) return false;
    iRow = d;
    return true;
}

int C_QuoScreen::iCurrentPage() {
    const int R = std::max(1, iRowsPerPage());
    int d = 0;
    bGetCursorRow(d);
    return (d + 1 + R - 1) / R;
}

int C_QuoScreen::iPageCount() {
    const int R = std::max(1, iRowsPerPage());
    const int n = m_pData ? m_pData->iRowCount() : 0;
    return (n + R - 1) / R;
}

int C_QuoScreen::iPreviousPageStart() const {
    const int R = std::max(1, iRowsPerPage()), n = m_pData ? m_pData->iRowCount() : 0;
    const int p = m_iFirstRow - R;
    if (p >= 0) return p;
    return n % R == 0 ? std::max(0, R * (n / R - 1)) : R * (n / R);
}

int C_QuoScreen::iNextPageStart() const {
    const int R = std::max(1, iRowsPerPage()), n = m_pData ? m_pData->iRowCount() : 0;
    return m_iFirstRow + R < n ? m_iFirstRow + R : 0;
}

void C_QuoScreen::vAfterPageMove(int iOldFirst) {
    if (m_iFirstRow == iOldFirst) return;
    iLoadRows(m_iFirstRow);
    if (m_iActivePane == 1 && (!m_pView2 || m_pView2->m_iRows == 0)) m_iActivePane = 0;
    vDrawViews();
    C_NewQView* pOther = m_iActivePane == 1 ? m_pView.get() : m_pView2.get();
    if (pOther) pOther->vEraseCursor();
}

void C_QuoScreen::vCursorUp() {
    C_NewQView& L = *m_pView;
    C_NewQView* Rv = m_bSplit ? m_pView2.get() : nullptr;
    C_NewQView& v = *pActive();
    if (v.m_iCursor > 0) {
        v.vEraseCursor();
        --v.m_iCursor;
        v.vSetCursor(v.m_iCursor);
        return;
    }
    if (Rv && m_iActivePane == 1) {
        Rv->vEraseCursor();
        m_iActivePane = 0;
        L.m_iCursor = std::max(0, L.m_iRows - 1);
        L.vSetCursor(L.m_iCursor);
        return;
    }
    // At the top of the page: the previous page's last row.
    const int iOld = m_iFirstRow;
    const int iPrev = iPreviousPageStart();
    const bool bWrapped = iPrev >= iOld;
    if (!bWrapped || m_bWrap) m_iFirstRow = iPrev;
    v.vEraseCursor();
    iLoadRows(m_iFirstRow);
    if (Rv && Rv->m_iRows > 0) {
        m_iActivePane = 1;
        Rv->m_iCursor = Rv->m_iRows - 1;
    } else {
        m_iActivePane = 0;
        L.m_iCursor = std::max(0, L.m_iRows - 1);
    }
    vDrawViews();
    if (Rv && m_iActivePane == 1) L.vEraseCursor();
    if (Rv && m_iActivePane == 0) Rv->vEraseCursor();
}

void C_QuoScreen::vCursorDown() {
    C_NewQView& L = *m_pView;
    C_NewQView* Rv = m_bSplit ? m_pView2.get() : nullptr;
    C_NewQView& v = *pActive();
    if (v.m_iCursor + 1 < v.m_iRows) {
        v.vEraseCursor();
        ++v.m_iCursor;
        v.vSetCursor(v.m_iCursor);
        return;
    }
    if (Rv && m_iActivePane == 0 && Rv->m_iRows > 0) {
        L.vEraseCursor();
        m_iActivePane = 1;
        Rv->m_iCursor = 0;
        Rv->vSetCursor(0);
        return;
    }
    const int iOld = m_iFirstRow;
    const int iNext = iNextPageStart();
    const bool bWrapped = iNext <= iOld;
    if (!bWrapped || m_bWrap) m_iFirstRow = iNext;
    v.vEraseCursor();
    iLoadRows(m_iFirstRow);
    m_iActivePane = 0;
    L.m_iCursor = 0;
    vDrawViews();
    if (Rv) Rv->vEraseCursor();
}

// The column request and the page moves; iResult when taken.
int C_QuoScreen::iOnPageKey(int iKey, int iResult) {
    C_NewQView& L = *m_pView;
    const int nc = m_pTitle ? m_pTitle->iColumnCount() : 0;
    const bool bFixed = m_pTitle && m_pTitle->bFixedFirstColumn();
    const int iOld = m_iFirstRow;
    switch (iKey) {
        case 32:
            if (m_pTitle && nc > 0) {
                int c = std::max(0, L.m_iSelColumn) + m_iFirstColumn - (bFixed ? 1 : 0);
                c = ((c % nc) + nc) % nc;
                const T_TitleItem* p = m_pTitle->pShownItem(c);
                if (p && m_pData) m_pData->vColumnRequest(p->iId);
                vDraw();
            }
            return iResult;
        case 129: {
            const int p = iPreviousPageStart();
            if (p < m_iFirstRow || m_bWrap) m_iFirstRow = p;
            vAfterPageMove(iOld);
            vShowInfo();
            return iResult;
        }
        case 130: {
            const int p = iNextPageStart();
            if (p > m_iFirstRow || m_bWrap) m_iFirstRow = p;
            vAfterPageMove(iOld);
            vShowInfo();
            return iResult;
        }
        case 390:
            if (m_iFirstRow - 1 >= 0) --m_iFirstRow;
            vAfterPageMove(iOld);
            vShowInfo();
            return iResult;
        case 392: {
            const int n = m_pData ? m_pData->iRowCount() : 0, R = std::max(1, iRowsPerPage());
            const int iLastStart = n % R == 0 ? std::max(0, R * (n / R - 1)) : R * (n / R);
            if (m_iFirstRow < iLastStart) ++m_iFirstRow;
            vAfterPageMove(iOld);
            vShowInfo();
            return iResult;
        }
        default: break;
    }
    return kKeyNotTaken;
}

// The cursor between the rows and the panes, and the columns shown.
int C_QuoScreen::iOnCursorKey(int iKey, int iResult) {
    C_NewQView& L = *m_pView;
    C_NewQView* Rv = m_bSplit ? m_pView2.get() : nullptr;
    const int nc = m_pTitle ? m_pTitle->iColumnCount() : 0;
    const bool bFixed = m_pTitle && m_pTitle->bFixedFirstColumn();
    switch (iKey) {
        case 131:
            pActive()->vEraseCursor();
            if (Rv && Rv->m_iRows > 0) {
                m_iActivePane = 1;
                Rv->m_iCursor = Rv->m_iRows - 1;
                Rv->vSetCursor(Rv->m_iCursor);
            } else {
                m_iActivePane = 0;
                L.m_iCursor = std::max(0, L.m_iRows - 1);
                L.vSetCursor(L.m_iCursor);
            }
            vShowInfo();
            return iResult;
        case 132:
            pActive()->vEraseCursor();
            m_iActivePane = 0;
            L.m_iCursor = 0;
            L.vSetCursor(0);
            vShowInfo();
            return iResult;
        case 133:
            if (Rv && m_iActivePane == 1) {
                Rv->vEraseCursor();
                m_iActivePane = 0;
                L.m_iCursor = std::min(Rv->m_iCursor, std::max(0, L.m_iRows - 1));
                L.vSetCursor(L.m_iCursor);
            }
            vShowInfo();
            return iResult;
        case 135:
            if (Rv && m_iActivePane == 0 && Rv->m_iRows > 0) {
                L.vEraseCursor();
                m_iActivePane = 1;
                Rv->m_iCursor = std::min(L.m_iCursor, Rv->m_iRows - 1);
                Rv->vSetCursor(Rv->m_iCursor);
            }
            vShowInfo();
            return iResult;
        case 134:
            vCursorUp();
            vShowInfo();
            return iResult;
        case 136:
            vCursorDown();
            vShowInfo();
            return iResult;
        case 389:
            if (nc > 0) {
                --m_iFirstColumn;
                if (m_iFirstColumn < (bFixed ? 1 : 0)) m_iFirstColumn = nc - 1;
                vLoadColumns(m_iFirstColumn);
                vDraw();
            }
            return iResult;
        case 391:
            if (nc > 0) {
                // With a fixed column, first column 0 shows as 1: step from there.
                if (bFixed && m_iFirstColumn == 0) m_iFirstColumn = 1;
                ++m_iFirstColumn;
                if (m_iFirstColumn >= nc) m_iFirstColumn = 0;
                vLoadColumns(m_iFirstColumn);
                vDraw();
            }
            return iResult;
        default: break;
    }
    return kKeyNotTaken;
}

int C_QuoScreen::iOnKey(int iKey) {
    if (!m_pView || (m_bSplit && !m_pView2)) return 0;
    int iResult = 1;
    if (m_pData && m_pData->iPollChanged(0)) {
        m_pView->vEraseCursor();
        if (m_pView2) m_pView2->vEraseCursor();
        const int iPane = m_iActivePane;
        const int c1 = m_pView->m_iCursor, c2 = m_pView2 ? m_pView2->m_iCursor : 0;
        bCreateViews();
        m_pView->m_iCursor = c1;
        if (m_pView2) m_pView2->m_iCursor = c2;
        m_iActivePane = iPane;
        if (m_iActivePane == 1 && (!m_pView2 || m_pView2->m_iRows == 0)) m_iActivePane = 0;
        vDrawViews();
        iResult = 2;
    }
    for (const auto pfn : {&C_QuoScreen::iOnPageKey, &C_QuoScreen::iOnCursorKey})
        if (const int r = (this->*pfn)(iKey, iResult); r != kKeyNotTaken) return r;
    C_NewQView& L = *m_pView;
    C_NewQView* Rv = m_bSplit ? m_pView2.get() : nullptr;
    L.iOnKey(iKey);
    if (Rv) Rv->iOnKey(iKey);
    return iResult;
}

void C_QuoScreen::vDrawTimeLines(C_QuoView& v) {
    int iPrev = 0;
    for (int i = 0; i < v.m_iRows; ++i) {
        I_Stock_Info* p = v.m_pRows[static_cast<size_t>(i)].m_pRow;
        std::string s;
        int32_t l = 0;
        const T_TitleItem* pItem = v.m_iColumns > 0 ? v.m_pTitles[0].m_pItem : nullptr;
        if (p && pItem) p->iColumnValue(pItem->iId, s, l);
        const int t = iMinuteOfTimeText(s);
        if (i > 0) {
            const int iColor = (t != iPrev && t != 0 && iPrev != 0) ? 7 : 0;
            const int y = v.m_pRows[static_cast<size_t>(i)].iTop() - 1;
            vSetColor(iColor);
            vSetLineStyle(0, 0xFFFF, 1);
            vDrawLine(v.iLeft(), y, v.iRight(), y);
        }
        iPrev = t;
    }
}

void C_QuoScreen::vDrawViews(int) {
    for (C_NewQView* v : {m_pView.get(), m_pView2.get()}) {
        if (!v) continue;
        v->vDraw();
        if (m_bTimeLines) vDrawTimeLines(*v);
    }
    C_NewQView* pOther = m_iActivePane == 1 ? m_pView.get() : m_pView2.get();
    if (m_bSplit && pOther) pOther->vEraseCursor();
}

void C_QuoScreen::vDraw() {
    vQuoScreenFill(iLeft(), iTop(), iRight(), iBottom(), 0);
    iLoadRows(m_iFirstRow);
    vDrawViews();
    if (m_bSplit) {
        const int xm = (iLeft() + iRight()) / 2;
        vQuoScreenFill(xm, iTop(), xm + 1, iBottom(), 6);
        C_NewQView* pOther = m_iActivePane == 1 ? m_pView.get() : m_pView2.get();
        if (pOther) pOther->vEraseCursor();
    }
    vShowInfo();
}

void C_QuoScreen::vClickAt(int x, int y) {
    for (C_NewQView* v : {m_pView.get(), m_pView2.get()})
        if (v && v->iColumnAt(x, y) >= 0) return;
    if (m_pView) m_pView->vEraseCursor();
    if (m_pView2) m_pView2->vEraseCursor();
    if (m_pView2 && m_pView2->bContains(x, y)) m_iActivePane = 1;
    else if (m_pView && m_pView->bContains(x, y)) m_iActivePane = 0;
    C_NewQView* v = pActive();
    if (v) v->vClickRow(y);
}

int C_ListScreen::iRowsThatFit() const {
    const int p = std::max(1, m_iPitch);
    return (iBottom() - iTop() - 2 * p + 3) / p;
}

}  // namespace N_Frame
