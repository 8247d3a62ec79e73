#pragma once
// The list screen of the older framework: the rows of a data source in one
// list view or two side-by-side panes, with the columns of a title object,
// an info line, a cursor, paging, column rotation and the change tick.
#include "frame/QuoView.h"

#include <memory>
#include <string>

namespace N_Frame {

// The rows of a list screen, implemented by the owning screen.
class I_StockData {
public:
    virtual void vColumnRequest(int iId) = 0;
    virtual int iRowCount() = 0;
    virtual I_Stock_Info* pRow(int i) = 0;
    virtual bool bCaption(std::string& sCaption) = 0;
    virtual int iPollChanged(int iFlags) = 0;
    virtual void vShownRange(int iFirst, int iLast) = 0;
    virtual ~I_StockData() = default;
};

class C_QuoScreen : public C_FontBlock {
public:
    C_QuoScreen();
    C_QuoScreen(int x1, int y1, int x2, int y2);
    ~C_QuoScreen() override;

    void vDraw() override;
    virtual int iOnKey(int iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnPageKey(int iKey, int iResult);
    int iOnCursorKey(int iKey, int iResult);
    virtual void vDrawViews(int iUnused = 0);

    void vInit(int x1, int y1, int x2, int y2);
    bool bCreateViews();
    void vLoadColumns(int iFirst);
    int iLoadRows(int iFirst);
    void vSync();
    void vJumpToRow(int iRow);
    void vSetFirstColumn(int iColumn);
    void vSetFontSize(int iSize, int iHeight);
    void vSetInfoRect(int x1, int y1, int x2, int y2);
    void vShowInfo();
    void vClickAt(int x, int y);
    bool bGetCursorRow(int& iRow);
    // Whether the cursor row is shown: by the screen and both its views.
    void vShowCursor(bool bOn);
    // One pane or two side by side; the views are made again at once when
    // the screen has its rows, else by the next bCreateViews.
    void vSetSplit(bool bOn);
    int iCurrentPage();
    int iPageCount();
    int iRowsPerPage() const;

    I_QuoTitle* m_pTitle = nullptr;
    I_StockData* m_pData = nullptr;
    std::unique_ptr<C_NewQView> m_pView;
    std::unique_ptr<C_NewQView> m_pView2;
    C_InfoBlock m_oInfo;
    int m_iFirstColumn = 0, m_iLastColumn = 0;
    int m_iFirstRow = 0, m_iLastRow = 0;
    bool m_bInfoLine = false;
    bool m_bSplit = false;
    int m_iActivePane = 0;
    int m_iPendingJump = -1, m_iPendingColumn = -1;
    bool m_bWrap = true;
    bool m_bCursorOn = true;
    bool m_bTimeLines = false;

protected:
    C_NewQView* pActive() const { return m_iActivePane == 1 && m_pView2 ? m_pView2.get() : m_pView.get(); }
    int iPreviousPageStart() const;
    int iNextPageStart() const;
    void vAfterPageMove(int iOldFirst);
    void vCursorUp();
    void vCursorDown();
    void vDrawTimeLines(C_QuoView& v);
};

class C_ListScreen : public C_QuoScreen {
public:
    using C_QuoScreen::C_QuoScreen;
    void vDraw() override { C_QuoScreen::vDraw(); }
    int iOnKey(int iKey) override { return C_QuoScreen::iOnKey(iKey); }
    int iRowsThatFit() const;

    int m_iPitch = 1;
};

// Hours x 3600 + minutes x 60 of a time text ("09:01:30"), 0 without a colon.
int iMinuteOfTimeText(const std::string& sText);

}  // namespace N_Frame
