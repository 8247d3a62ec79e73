#pragma once
// The tick lists of one commodity over the whole screen above the screen
// frame: time, bid, ask, trade and volume, page by page in two halves.
// C_TickListScreen is the frame of the list (layout, caption line, page
// indicator, code box, paging, timers, the common keys and the loop); a
// list kind brings its title, row source, caption, keys, menu and
// settings. Screen 478 lists a spread's ticks with signed prices
// (SETTING.DAT "共用設定", row "Lower_Status").
#include "frame/HelpMenus.h"
#include "foundation/StockInfoKeys.h"
#include "frame/QuoScreen.h"
#include "frame/QuoTitle.h"
#include "shell/ScreenCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
class C_ReadWrite_SCREEN;
namespace N_System::N_Channel {
class C_Channel;
}
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
}  // namespace N_ApKernel
namespace N_Frame {
class C_ScreenFrame;
struct T_LogoBox;
}  // namespace N_Frame
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// The lower-panel flags (bits 0-3) as the screen frame's layout mode: 5
// with all four bits, else 3 with bit 2, else 1 with bit 1, else 4.
int32_t iTickListFrameMode(uint8_t byFlags);
// The L key's cycle: all four bits → 4, else bit 2 → 2, else bit 1 → 0, else 15.
uint8_t byNextTickListLower(uint8_t byFlags);
// The left edge of the code box in the lower right corner (right edge
// iRight - 2, text one pixel in from the left edge): seven half-widths
// including its borders, wider when a code of nChars half-width
// characters of font iFont would run onto its right border.
int iTickCodeBoxLeft(int iRight, int iFont, size_t nChars);
// Screen 478's words of the flags in "Lower_Status": LOWER_NONE 8,
// LOWER_LOWER 10, LOWER_NEWS 12, anything else (or none) 15; written as
// LOWER_ALL (all four bits), LOWER_NEWS (bit 2), LOWER_LOWER (bit 1),
// else LOWER_NONE.
uint8_t bySpreadListLowerOf(const std::string& sWord);
const char* pszSpreadListLowerWord(uint8_t byFlags);

// A spread price cell: "%0*d" over d + 2 places below 0, d + 1 at 0, "+"
// and d + 1 places above; the last d characters as the decimal glyphs
// (0x20 below the digits); colour 11 below 0, 15 at 0, 12 above. The
// no-value mark (-100 000 000) is one blank in colour 11. Decimals
// outside 0..9 count as 0.
std::string sSpreadListPrice(int32_t iValue, int iDecimals, int& iColour);
// The last d characters of a number's text as the decimal glyphs (each
// digit 0x20 lower); d outside 0..9 counts as 0.
void vTickListDecimalGlyphs(std::string& s, int d);
// A reload notice of the lists: 144 for "台指期貨,手動清盤" (any letter
// case), traced as "★<pszWho>收到[<text>]回報價★", else 0.
int32_t iTickListReloadNotice(const std::string& sText, const char* pszWho);
// The lists' menu end: the paging and first/last items.
extern const N_Frame::T_HelpMenuRow kTickListPagingRows[4];
// The rows' poll: true at most every kPollMs (dwPolled the last), and only
// when the tick store reports new ticks.
bool bTickListPollDue(uint32_t& dwPolled, N_ApKernel::C_Tick* pTick);
// The time of day of a spread tick: t taken as UTC (t + 18 000 split by
// the seconds count, which takes the 5 hours off again) as
// "%02d:%02d:%02d"; "00:00:00" below 1.
std::string sSpreadListTime(int32_t iTime);
// The time of day of an index tick: t + 46 800 split by the seconds count
// (t taken as UTC plus 8 hours) as "%02d:%02d:%02d"; "00:00:00" below 1.
std::string sIndexListTime(int32_t iTime);

// A column title of a tick list (right-aligned).
N_Frame::T_TitleItem tTickListTitleItem(const char* pszTitle, int iWidth, int iType, int iId);

// The column titles of a tick list: its items in per-window TickTITL.INI,
// the section named; by default every item in its order.
class C_TickListTitle : public N_Frame::C_QuoTitle {
public:
    C_TickListTitle(const char* pszSection, std::vector<N_Frame::T_TitleItem> vItems);
    int iInfoColumnId() override { return -1; }
    int iMarkedColumnId() override { return -1; }
    bool bFixedFirstColumn() override { return false; }
    int iDefaultIds(int32_t* piIds, int iMax) override;
    int iColumnGap() override { return 3; }

    std::vector<N_Frame::T_TitleItem> m_vItems;
};

// The column titles of the index and spread tick lists: section
// "IndexTickList" (the two share their groups).
class C_IndexTickListTitleBase : public C_TickListTitle {
public:
    // bSigned: bid, ask and trade are text cells (the spread list).
    C_IndexTickListTitleBase(bool bSigned, int iScreenWidth);
};
class C_IndexTickListTitle : public C_IndexTickListTitleBase {
public:
    explicit C_IndexTickListTitle(int iScreenWidth) : C_IndexTickListTitleBase(false, iScreenWidth) {}
};
class C_IndexSpreadListTitle : public C_IndexTickListTitleBase {
public:
    explicit C_IndexSpreadListTitle(int iScreenWidth) : C_IndexTickListTitleBase(true, iScreenWidth) {}
};

// The row objects and the rows' source of a tick list. Row objects are
// indexed by tick number, so a store that shrinks and grows again shows
// each tick in its own row.
class C_TickListRows;
class C_TickListInfo : public N_Frame::I_Stock_Info {
public:
    bool bColumnChanged(int) override { return false; }
    int iColumnDecimals(int iId) override { return iId >= 1 && iId <= 3 ? m_iDecimals : 0; }
    void vResetChangeMarks() override {}

    C_TickListRows* m_pSource = nullptr;
    int m_iTick = 0;
    int32_t m_iReference = 0, m_iDecimals = 0;
};
// The index tick list's cells: bid, ask and trade are numbers in the
// reference colour, the volume 12 when the trade is above the bid, else 11.
class C_IndexTickListInfo : public C_TickListInfo {
public:
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
};
// The spread tick list's: signed texts in their sign colours.
class C_IndexSrdTickListInfo : public C_TickListInfo {
public:
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
};

// The rows' source of a tick list: every column at hand, no caption, no
// interest in the shown range.
class C_TickListSource : public N_Frame::I_StockData {
public:
    void vColumnRequest(int) override {}
    bool bCaption(std::string&) override { return false; }
    void vShownRange(int, int) override {}
};

class C_TickListRows : public C_TickListSource {
public:
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_COUNT };
    C_TickListRows();
    ~C_TickListRows() override;
    int iRowCount() override { return m_iTaken; }
    N_Frame::I_Stock_Info* pRow(int i) override;
    // 2 when rows were added or the count fell (at most every 990 ms, and
    // only when the store reports new ticks), else 0.
    int iPollChanged(int) override;

    // The commodity of the key (kind byte, code word, extra byte), its
    // handles (the tick handle of pszKind, null for the handle's own; the
    // day's range named and opened once, so the store keeps its live
    // ticks), the field indexes, a normal back-fill, the rows.
    bool bBind(const T_StockInfoKeys& tKey, const char* pszKind);
    // Takes the store's count: more ticks make rows, fewer only lower the
    // count taken and ask for a forced back-fill.
    bool bTakeRows();
    // One field of tick i (0 when it cannot be read).
    int32_t iTick(int i, int iField);
    void vBackFill(bool bForced);

    T_StockInfoKeys m_tKey;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCur;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    int m_aiTick[T_COUNT] = {-1, -1, -1, -1, -1};
    int m_iReferenceField = -1, m_iDecimalsField = -1, m_iNameField = -1;
    int32_t m_iReference = 0, m_iDecimals = 0;
    std::string m_sName;
    // The rows made, by tick number. They live in blocks (a list of a day's
    // ticks makes thousands), so that a row keeps its place as more come.
    std::vector<C_TickListInfo*> m_vRows;
    int m_iTaken = 0;
    uint32_t m_dwPolled = 0;
    int m_iForcedBackFills = 0, m_iBackFills = 0;

protected:
    struct I_RowBlock {
        virtual ~I_RowBlock() = default;
        // The places of rows uFirst, uFirst + 1 ... into ppTo, as many as ppEnd holds.
        virtual void vPlaces(size_t uFirst, C_TickListInfo** ppTo, C_TickListInfo** ppEnd) = 0;
        size_t m_uSize = 0;
    };
    template <class Row>
    struct T_RowBlock : I_RowBlock {
        explicit T_RowBlock(size_t n) : m_aRows(new Row[n]) { m_uSize = n; }
        void vPlaces(size_t uFirst, C_TickListInfo** ppTo, C_TickListInfo** ppEnd) override {
            for (Row* p = &m_aRows[uFirst]; ppTo != ppEnd; ++ppTo, ++p) *ppTo = p;
        }
        std::unique_ptr<Row[]> m_aRows;
    };
    // A block of n rows of the list's kind.
    virtual std::unique_ptr<I_RowBlock> pNewRows(size_t n) const = 0;

private:
    std::vector<std::unique_ptr<I_RowBlock>> m_vRowBlocks;
    size_t m_uBlockUsed = 0;  // rows of the last block handed out
};

// Screen 472's rows: the tick handle of "同日TICK".
class C_IndexTickListData : public C_TickListRows {
public:
    bool bBind(const T_StockInfoKeys& tKey) { return C_TickListRows::bBind(tKey, "同日TICK"); }

protected:
    std::unique_ptr<I_RowBlock> pNewRows(size_t n) const override { return std::make_unique<T_RowBlock<C_IndexTickListInfo>>(n); }
};
// Screen 478's rows: the handle's own kind.
class C_IndexSrdTickListData : public C_TickListRows {
public:
    bool bBind(const T_StockInfoKeys& tKey) { return C_TickListRows::bBind(tKey, nullptr); }

protected:
    std::unique_ptr<I_RowBlock> pNewRows(size_t n) const override { return std::make_unique<T_RowBlock<C_IndexSrdTickListInfo>>(n); }
};

// The menu runner (the chosen item's Return key name, "" for none; x, y
// the mouse, -1 for the F1 menu). Null shows the popup menu.
using PFN_RunTickListMenu = std::string (*)(const std::string& sText, int32_t x, int32_t y);
void vSetTickListMenuRunner(PFN_RunTickListMenu pfn);

class C_TickListScreen {
public:
    static constexpr uint32_t kBackFillMs = 59400, kCounterMs = 1980;

    explicit C_TickListScreen(C_SHUTTLE* pNavigator);
    virtual ~C_TickListScreen();
    C_TickListScreen(const C_TickListScreen&) = delete;
    C_TickListScreen& operator=(const C_TickListScreen&) = delete;

    // Layout (the frame from the flags, the list area) and the list over
    // the row source; false when the source cannot be bound.
    bool bInit();
    void vDrawAll();
    int32_t iRun();
    // One key (mouse codes with x, y): the next screen code, 0 to stay.
    int32_t iOnKey(int32_t iKey, int32_t x = -1, int32_t y = -1);
    // The 1980 ms test of the futures store's value (a change: true, the
    // navigator keeps the new value).
    bool bFuturesValueChanged();
    // "%03d/%03d" of the current page and the page count (at least 1).
    std::string sPageText();

    // The due test of the timers: at or after the due time, or the
    // counter wrapped (now's top four bits 0 while the due time's are 1).
    static bool bTimerDue(uint32_t dwNow, uint32_t dwDue);

    C_SHUTTLE* m_pNavigator = nullptr;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iFont = 16, m_iPanelFont = 16, m_iFrameWidth = 2, m_iHeaderHeight = 18;
    int m_iListLeft = 0, m_iListTop = 0, m_iListRight = 0, m_iListBottom = 0;
    uint8_t m_byLower = 15;
    bool m_bLowerChanged = false;
    bool m_bFirstPass = true, m_bBoxDue = true;
    int m_iPage = 1;
    uint32_t m_dwBackFillDue = 0, m_dwCounterDue = 0;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::unique_ptr<N_Frame::C_ListScreen> m_pList;
    std::unique_ptr<N_Frame::T_LogoBox> m_pLogo;

protected:
    virtual N_Frame::I_QuoTitle& rTitle() = 0;
    virtual N_Frame::I_StockData& rData() = 0;
    virtual bool bBindSource() = 0;
    virtual void vDrawCaption() = 0;
    // The code box's text (the commodity's code).
    virtual std::string sCode() = 0;
    virtual std::string sMenu() const = 0;
    // A key of the list kind: the next code, 0 when handled, -1 when not its key.
    virtual int32_t iKindKey(int32_t iKey) = 0;
    virtual void vBackFill(bool bForced) = 0;
    virtual void vSaveLower() = 0;
    virtual int32_t iOwnCode() const = 0;
    // Each pass of the loop (the marquee, notices): a code ends the screen.
    virtual int32_t iStep() { return 0; }
    // The font kind of the logo box.
    virtual int iLogoFontKind() const { return 0; }
    // The quote main screen's active block shows quote type by (its
    // position kept).
    static void vSetActiveQuoteType(uint8_t byType);
    // S_F1 and S_F2: the exchange's board or its emergency board in a popup.
    static void vShowBoard(int32_t iKey);
    // The reload listener's pending notices, opened at the first pass:
    // the code of the first that ends the screen (iTickListReloadNotice).
    static int32_t iReloadStep(N_System::N_Channel::C_Channel& rReload, bool& bOpen, const char* pszWho);

    void vPaging(int32_t iKey);
    void vDrawPages();
    void vDrawCodeBox();
    int32_t iRunMenu(int32_t x, int32_t y);
};

// Screen 478.
class C_SpreadTickListScreen : public C_TickListScreen {
public:
    explicit C_SpreadTickListScreen(C_SHUTTLE* pNavigator);
    ~C_SpreadTickListScreen() override;
    // SETTING.DAT "共用設定" row "Lower_Status".
    void vLoadLower();
    void vSaveLower() override;
    std::string sMenu() const override;

    C_IndexSpreadListTitle m_tTitle;
    C_IndexSrdTickListData m_tData;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarquee = false;

protected:
    N_Frame::I_QuoTitle& rTitle() override { return m_tTitle; }
    N_Frame::I_StockData& rData() override { return m_tData; }
    bool bBindSource() override;
    void vDrawCaption() override;
    std::string sCode() override;
    int32_t iKindKey(int32_t iKey) override;
    void vBackFill(bool bForced) override;
    int32_t iOwnCode() const override { return SCREEN_SPREAD_TICK_LIST; }
    int32_t iStep() override;
};

// Screen 472: an index or international-finance commodity's ticks. The
// calling window's quote-screen record gives and keeps the lower-panel
// flags; strptick.set's strip switch hands over to the strip screen 158.
class C_IndexTickListScreen : public C_TickListScreen {
public:
    explicit C_IndexTickListScreen(C_SHUTTLE* pNavigator);
    ~C_IndexTickListScreen() override;
    // The window's NQUOSCRN.SET in its packed form; false without it.
    bool bReadRecord();
    void vSaveLower() override;
    std::string sMenu() const override;
    // A reload notice: 144 for "台指期貨,手動清盤" (any letter case), else 0.
    static int32_t iOnReloadNotice(const std::string& sText);

    C_IndexTickListTitle m_tTitle;
    C_IndexTickListData m_tData;
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReload;
    bool m_bReloadOpen = false;
    bool m_bRowsTraced = false;

protected:
    N_Frame::I_QuoTitle& rTitle() override { return m_tTitle; }
    N_Frame::I_StockData& rData() override { return m_tData; }
    bool bBindSource() override;
    void vDrawCaption() override;
    std::string sCode() override;
    int32_t iKindKey(int32_t iKey) override;
    void vBackFill(bool bForced) override;
    int32_t iOwnCode() const override { return SCREEN_INDEX_TICK_LIST; }
    int32_t iStep() override;
};

// The entry of screen 478 with the window's navigator: the next code.
int32_t iSpreadTickListScreen(C_SHUTTLE* pNavigator);
// Registers "iSpreadTickList" (code 478) with the screen dispatcher.
void vRegisterSpreadTickListScreen();
// The entry of screen 472: 158 when strptick.set's strip switch is set,
// 471 without the window's quote-screen record or commodity.
int32_t iIndexFinanceTickListScreen(C_SHUTTLE* pNavigator);
// Registers "iIndexTickList" (code 472).
void vRegisterIndexTickListScreen();
