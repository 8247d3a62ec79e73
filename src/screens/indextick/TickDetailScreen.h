#pragma once
// What the tick detail screens share (the emerging stock's detail and the
// international and Taiwan index tick lists): the tick grid inside the
// screen frame, the back-fill countdown and its requests, the screen loop,
// the mouse, the F1 menu and the keys every detail screen answers alike.
#include "gui/Control.h"
#include "gui/GridView.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI::N_Controls {
class C_KivMark;
class C_Lable;
}
namespace N_ApKernel {
class C_TickRow;
}
namespace N_System::N_Channel {
class C_Channel;
}

namespace N_TickDetail {

// What the row records of the detail grids hold: every row of a grid is its
// record with the row index; five tick fields by the screen's names.
struct T_TickDetailRowBase {
    static constexpr int kFields = 5;
    C_Commodity* pCommodity = nullptr;
    N_ApKernel::C_Tick* pTick = nullptr;
    int32_t iRow = 0;
    int32_t iReference = 0;
    int32_t iDecimals = 0;
    int32_t aiField[kFields] = {-1, -1, -1, -1, -1};
    int32_t iTotalField = 0;  // 0: not looked up yet
};

// The record's row read inside one open pass of the store: fn sees it (and
// the store, for the rows before it); false when the row is not there.
bool bReadTickRow(const T_TickDetailRowBase& r, const std::function<void(const N_ApKernel::C_TickRow&)>& fn);
// A cell without text or colours.
void vClearCell(N_GUI::N_Controls::T_CellInfo* p);
// The time cell of a row record: "HH:MM:SS" of the tick's time as fnSplit
// breaks it down; "00:00:00" in yellow for a time of 0, nothing past the
// ticks. bExists: the row was read.
void vSetTickTimeCell(N_GUI::N_Controls::T_CellInfo* p, const T_TickDetailRowBase& r, bool bExists, int64_t iTime,
                      void (*fnSplit)(int64_t iTime, int& iHour, int& iMinute, int& iSecond));

// A column of a detail grid over row records R, each read as T_Read by
// fnRead: vCell fills the cleared cell.
template <class R, class T_Read, T_Read (*fnRead)(const R&)>
class C_DetailCellItem : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    using I_Item::I_Item;
    void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* p, bool) override {
        vClearCell(p);
        const R& r = *static_cast<const R*>(pRow);
        vCell(r, fnRead(r), p);
    }

protected:
    virtual void vCell(const R& r, const T_Read& t, N_GUI::N_Controls::T_CellInfo* p) = 0;
};

// The ticks behind a detail grid: n ticks give n − 1 rows (the newest tick
// is not listed).
class C_TickDetailRows : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    int32_t iGetRowCount() override;
    // New ticks since the last look (false while unbound).
    bool bTicksChanged();

    N_ApKernel::C_Tick m_oTick;
    int32_t m_iRowCount = 0;

protected:
    // The commodity's ticks in the range bound to the row record, their
    // fields found by the names given (null: none); the reference price and
    // the decimals of its current status.
    void vBindTicks(T_TickDetailRowBase& r, const char* pszRange, const char* const (&apszFields)[T_TickDetailRowBase::kFields]);
};

// The title line of a detail screen: the menu mark at its left end, the
// name after it, "分時價量明細表" in the middle and the day's total with its
// caption at the right end.
class C_TickDetailTitle : public N_GUI::C_Control {
public:
    ~C_TickDetailTitle() override;
    C_TickDetailTitle(const C_TickDetailTitle&) = delete;
    C_TickDetailTitle& operator=(const C_TickDetailTitle&) = delete;

    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    bool bHitMark(int32_t x, int32_t y) const;
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    // The mark, the title, the name, the other labels, and the total when it has one.
    void vDraw() override;
    void vSetFontSize(int iSize);
    void vSetName(const char* psz);

    int32_t m_iFontSize = 16;
    std::unique_ptr<N_GUI::N_Controls::C_KivMark> m_pMark;
    bool m_bMarkHit = false;
    // By the derived title's label indexes.
    std::vector<std::unique_ptr<N_GUI::N_Controls::C_Lable>> m_apLabel;

protected:
    // Where the derived title keeps its labels: iCount of them, the title,
    // the name (dNameWidth font sizes wide, in iNameColour), the total's
    // value and caption; iFixed keeps its pen's size (-1: none).
    struct T_TitleLabels {
        int iCount, iTitle, iName, iValue, iCaption;
        const char* pszCaption;
        int iNameColour;
        double dNameWidth;
        int iFixed = -1;
    };
    explicit C_TickDetailTitle(const T_TitleLabels& t);
    // The total's text, drawn.
    void vShowTotal(const std::string& s);
    // The mark's pen in font size f, the mark three characters wide.
    void vSetMarkFont(int f);
    // The title's rectangle, the mark at its left end.
    void vPlaceTitle(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight);

private:
    T_TitleLabels m_tLabels;
};

class C_TickDetailScreen {
public:
    C_TickDetailScreen(C_SHUTTLE* pNavigator, uint32_t dwBackFillMs);
    virtual ~C_TickDetailScreen();
    C_TickDetailScreen(const C_TickDetailScreen&) = delete;
    C_TickDetailScreen& operator=(const C_TickDetailScreen&) = delete;

    // 0 stays; another value ends the screen with that code.
    virtual int32_t iOnKey(int32_t iKey) = 0;
    // The wheel pages; a double click on the title's mark opens the menu
    // (F1), on the news strip the news viewer, off the strips the day chart;
    // the right button opens the pop-up menu.
    int32_t iOnMouse(int32_t iKey, int32_t x, int32_t y);
    virtual std::string sBuildMenuText() const = 0;
    // Binds the commodity, draws and moves to the newest page.
    virtual void vStart() = 0;
    virtual void vRefresh() = 0;
    // The layout again in the font size, then everything drawn.
    void vRelayout();
    virtual void vRedrawAll() = 0;
    virtual void vLayout() = 0;
    // The title's total brought up to date (the value drawn).
    virtual void vShowTotal() = 0;
    // The newest page followed while the grid stands on the last one.
    virtual void vFollowNewTicks() = 0;
    // Until a key or a kernel's reload notice ends it.
    int32_t iRun();

    std::unique_ptr<N_GUI::N_Controls::C_GridView> m_pGrid;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    C_SHUTTLE* m_pNavigator;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::string m_sCode;
    int32_t m_iLower = 5;
    int32_t m_iFontSize = 16;
    int32_t m_iAreaBottom = 0;
    uint32_t m_dwFillStart = 0, m_dwFillDue = 0;
    bool m_bDataTraced = false;
    // The back-fill requests made, in order.
    std::vector<std::string> m_vBackFills;

protected:
    // A back-fill of the commodity's ticks ("強迫回補" by the user).
    virtual void vBackFill(bool bForced) = 0;
    virtual bool bTitleMarkHit(int32_t x, int32_t y) const = 0;
    // A double click on the frame's strip h (its screen code): 0 stays.
    virtual int32_t iStripResult(int32_t) const { return 0; }
    // The kernels' reload notices: 0 stays, another code ends the screen.
    virtual int32_t iReloadResult(N_System::N_Channel::C_Channel& rReload) = 0;

    // The key to the grid.
    void vGridKey(int32_t iKey);
    // The keys that page the grid: PGUP, PGDN, C_END, C_HOME.
    static bool bPageKey(int32_t iKey);
    // One column of the grid: header, bound item, width, alignment.
    struct T_DetailColumn {
        const char* pszHeader;
        const char* pszBinding;
        int iWidth;
        int iAlign;
    };
    // The grid's columns, white on black.
    void vSetDetailColumns(std::initializer_list<T_DetailColumn> vColumns);
    // A text field of the commodity's current status ("" without a commodity).
    std::string sCurText(const char* pszField) const;
    // A refresh: the back-fill when due, the frame's strips, and on new
    // ticks the newest page followed, the grid and the title drawn.
    void vRefreshTicks(bool bFillDue, const char* pszScreen, C_TickDetailRows& rRows);
    // The countdown to the next back-fill starts now.
    void vRestartBackFill();
    // The frame in its lower mode, the title and the grid above it in the
    // font size p (the grid's font one step smaller past 20).
    void vLayoutArea(N_GUI::C_Control& rTitle, int p);
    // The screen cleared, its frame drawn.
    void vClearScreen();
    // The double border around the grid's area.
    void vDrawAreaBorder(int p) const;
    // The frame's strips brought up to date, and the first rows' arrival
    // traced once ("[pszScreen] code 明細資料到達[n]"), so that a scripted
    // run waits for the ticks instead of sleeping.
    void vUpdateFrameAndTraceArrival(const char* pszScreen, int32_t iRows);
    // The grid bound to the rows and drawn on its newest page, then a
    // back-fill; the page the grid stands on.
    int32_t iShowNewestPage(N_GUI::N_Controls::C_GridView::I_Data* pRows);
    // The F1 menu: ESC, ENTER (bEnter) to the chart, F3/F4, F8, L, C_B,
    // C_N, the pages and the layout scenarios.
    static std::string sDetailMenuText(bool bEnter);
    // The keys every detail screen answers alike (F1, F3/F4, F8, C_B, C_I,
    // C_N, the layout scenarios): true when the key was one, with its result.
    bool bSharedKey(int32_t iKey, int32_t& iResult);

    const uint32_t m_dwBackFillMs;
    C_TickDetailTitle* m_pTitleLine = nullptr;   // the derived screen's title
};

}  // namespace N_TickDetail
