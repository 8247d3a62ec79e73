/*
 * Runs the main quote screen: one or two blocks, each a quote grid or, at most once, the big-trade
 * list. iQuoteMain calls iPrepare to read the settings and look for a redirect, bInitQuoteMain to
 * build the blocks, iRun for the event loop, and vSaveAll on the way out. The settings record
 * m_oSettings is the state they share: key handlers change it and return a screen code. A result
 * of 0 keeps the loop running, while this screen's own code 144 ends it so that the blocks are
 * built again from the changed record.
 */
#include "screens/quote/QuoteMain.h"

#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InfoPopup.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenLoopServices.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "gui/FixedPointText.h"
#include "lists/StockLedger.h"
#include "lists/ListNameTable.h"
#include "lists/SectorChooser.h"
#include "lists/Shuttle.h"
#include "lists/UserSetDialog.h"
#include "lists/StockChooser.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "screens/quote/AdvisorPicks.h"
#include "screens/quote/QuoteBigTrade.h"
#include "screens/quote/QuoteClassified.h"
#include "screens/quote/QuoteFutures.h"
#include "screens/quote/QuoteIDXTW.h"
#include "screens/quote/FinExpert.h"
#include "screens/quote/QuoteInvestors.h"
#include "screens/quote/QuoteOCS.h"
#include "screens/quote/QuotePortfolio.h"
#include "frame/StockPageHelpers.h"
#include "frame/ServiceKeys.h"
#include "gui/UserPortfolioMeun.h"
#include "screens/quote/QuoteStatus.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "screens/quote/QuoteWarrant.h"
#include "shell/MainWindow.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>
#include <algorithm>
#include <atomic>
#include <cstdio>

using N_Quote::C_Quote_Base;
using N_Quote::T_QuoteCursorNotice;

namespace {

// Quote types that are screens of their own.
struct T_Redirect {
    int32_t iType, iScreen;
};
// iPrepare looks the stored quote type up here before a block is built; type 13, for example,
// leaves for screen 431.
const T_Redirect kRedirects[] = {{13, 431}, {16, 471}, {18, 476}, {19, 475}, {22, 155}, {23, 491}, {24, 153},
                                 {25, 377}, {26, 324}, {27, 160}, {28, 161}, {32, 159}, {34, 164}, {36, 325}};

// Keys that switch the active block's quote type.
struct T_TypeKey {
    int32_t iKey, iType, iFutures;   // iFutures: the futures kind flag to set, -1 none
};
// iOnKey searches this table before its other steps. Key 1169 selects type 4 with futures flag 0,
// key 1173 type 46 with flag 1; -1 leaves the shuttle's flag as it is.
const T_TypeKey kTypeKeys[] = {{147, 1, -1},  {1170, 2, -1}, {403, 35, -1},  {592, 47, -1},
                               {657, 12, -1}, {658, 3, -1},  {1169, 4, 0},   {1173, 46, 1},
                               {1172, 48, -1}, {1175, 14, -1}, {1426, 43, -1}, {1424, 41, -1},
                               {1425, 42, -1}};

// Keys that lead to another screen.
struct T_ScreenKey {
    int32_t iKey, iScreen;
};
const T_ScreenKey kScreenKeys[] = {{145, 142}, {148, 147}, {149, 148}, {150, 150}, {81, 157}, {593, 157},
                                   {88, 377},  {402, 324}, {404, 164}, {405, 325}, {664, 476}, {665, 491},
                                   {1174, 153}};

const char* const kReloadTexts[] = {"台灣櫃檯", "台灣上市", "台灣權證", "新大盤類股",
                                    // The OTC kernel names itself so; both forms rebuild.
                                    "台灣上櫃"};

// Rounds to the nearest whole number with halves going up: 2.4 gives 2, 2.5 gives 3.
int32_t iRound(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

}  // namespace

C_Quote_Main::C_Quote_Main(C_SHUTTLE* pShuttle) : m_pShuttle(pShuttle) {}

std::string sLastTickLinkageText() { return N_Shell::sLastLinkText(N_Shell::kLinkTick, 0); }

std::string sLastChartLinkageText() { return N_Shell::sLastLinkText(N_Shell::kLinkChart, 0); }

// Opens a broadcaster for this one call and sends the stock twice, as the tick text and as the
// chart text. Both are also stored as the last link texts, which sLastTickLinkageText and
// sLastChartLinkageText hand out.
void C_Quote_Main::vSendLinkage(const T_StockInfoKeys& key) {
    const std::string sKey = T_StockInfoKeys::sKeyText(key);
    N_System::N_Channel::C_Channel out;
    char szName[32];
    std::snprintf(szName, sizeof szName, "連動機制#%02d", 0);
    out.iOpenBroadcaster(szName);
    char sz[128];
    std::snprintf(sz, sizeof sz, "走勢畫面,%d,%s", 145, sKey.c_str());
    if (sz[0]) N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, sz);
    // The length counts the closing zero, so the message carries a complete C string.
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    std::snprintf(sz, sizeof sz, "技術分析,%s", sKey.c_str());
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    if (sz[0]) N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, sz);
    out.vClose();
}

// Members are destroyed after this body has run, so the blocks, the list and the label are taken
// out of the control list here, while they still exist. The stored chart text is emptied first.
C_Quote_Main::~C_Quote_Main() {
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, std::string());
    for (auto& p : m_apBlocks)
        if (p) vRemoveControl(p.get());
    if (m_pBigTrade) vRemoveControl(m_pBigTrade.get());
    vRemoveControl(&m_oCursorLabel);
}

bool C_Quote_Main::bIsReloadText(const std::string& sText) {
    for (const char* s : kReloadTexts)
        // Folds single-byte letters only: a trail byte such as the 0x57 of "灣" stays.
        if (N_Platform::bBig5EqualNoCase(sText, s)) return true;
    return false;
}

// Must run before the other steps, since they work on the settings read here. iQuoteMain passes a
// result other than 144 straight on and builds nothing.
int32_t C_Quote_Main::iPrepare() {
    if (!m_pShuttle) return SCREEN_START;
    m_oSettings.bReadSetting();
    const int32_t t = m_oSettings.iGetQuoType();
    for (const T_Redirect& r : kRedirects)
        if (r.iType == t) return r.iScreen;
    return SCREEN_QUOTE_MAIN;
}

// The order matters: vSetFrameLayout gives the bottom edge that vSetBounds uses, and the blocks
// must exist before vSetBounds can place them. A block that fails to initialise ends the setup
// with false.
bool C_Quote_Main::bInitQuoteMain() {
    if (!m_pShuttle) return false;
    vSetFrameLayout();
    // A count of 0 cannot be a real layout, so the record is set back to one block and frame flag
    // 15.
    if (m_oSettings.quo_no == 0) {
        m_oSettings.lower_flag = 15;
        m_oSettings.quo_no = 1;
        iBugOut(0, "[Quote_Main]設定檔錯誤 quo_no=0");
    }
    // A count other than 2 builds one block, so code that reaches for m_apBlocks[1] has to expect
    // null.
    const int32_t n = m_oSettings.quo_no == 2 ? 2 : 1;
    for (int32_t i = 0; i < n; ++i)
        if (!vInitialOneQuote(i)) return false;
    vSetBounds();
    vPlaceCursorLabel();
    m_tHotStock.bRead();
    // With nFunction 0 the pointer stays null, and iRun then has no hot-stock page to check.
    if (m_tHotStock.nFunction != 0) m_pHotStock = std::make_unique<C_HotStockPage>(m_tHotStock);
    // These two listeners are emptied on every pass of iRun, by bCheckQuoKindChannel and
    // bCheckUserKindChannel.
    m_oKindLink.iOpenListener("分類股連動機制");
    m_oUserKind.iOpenListener("需要重新Reload的自設類股");
    return true;
}

// Gives the index of the block that holds the big-trade list, or -1. It needs both the object and
// a block whose quo_type is 2, so a change to quo_type or quo_no alters the answer at once, before
// anything is rebuilt. Block 1 counts only while two blocks are shown.
int32_t C_Quote_Main::iBigTradeBlock() const {
    if (!m_pBigTrade) return -1;
    if (m_oSettings.blocks[0].quo_type == 2) return 0;
    return m_oSettings.quo_no == 2 && m_oSettings.blocks[1].quo_type == 2 ? 1 : -1;
}

// Brings one block up in a fixed order: create it, add it as a control, initialise it, read its
// stored settings, and then build its tabs and grid from them. The cursor handler is connected
// last. An unknown quo_type is turned into 1 and the loop goes round once more.
bool C_Quote_Main::vInitialOneQuote(int32_t n) {
    T_StkScreen& b = m_oSettings.blocks[n];
    for (;;) {
        if (b.quo_type == 1) break;
        // One big-trade list per screen: a second one is a quote grid.
        if (b.quo_type == 2 && !m_pBigTrade) {
            // m_apBlocks[n] stays null for a big-trade block; the other methods ask iBigTradeBlock
            // which kind a block is.
            if (m_apBlocks[n]) {
                vRemoveControl(m_apBlocks[n].get());
                m_apBlocks[n].reset();
            }
            m_pBigTrade = std::make_unique<N_Quote::C_Quote_BigTrade>();
            N_Quote::C_Quote_BigTrade* p = m_pBigTrade.get();
            vAddControl(p);
            if (!p->bInit(m_pShuttle, &m_oSettings, n)) return false;
            p->vReadQuoteSettingFile(false);
            p->vInitGrid();
            p->vSetCursorHandler(this, vOnFirstBlockCursor);
            return true;
        }
        iBugOut(0, "[C_Quote_Main]vInitialOneQuote(%d)[%d]未知的報價型態[%d]", n, b.quo_type, 88);
        // The correction is made in the record itself, so a later save stores it.
        b.quo_type = 1;
    }
    vNewOneQuote(n);
    C_Quote_Base* p = m_apBlocks[n].get();
    if (!p) return false;
    vAddControl(p);
    if (!p->bInitBlock(m_pShuttle, &m_oSettings, n)) return false;
    p->vReadQuoteSettingFile(false);
    p->vSetupTabs();
    p->vSetupGrid();
    p->vSetHandler(0, this, n == 0 ? vOnFirstBlockCursor : vOnSecondBlockCursor);
    return true;
}

// Chooses the block class. A sort_key of 587 or 588 overrides user_type for both blocks; otherwise
// the switch decides. The old block is taken out of the control list before it is freed.
void C_Quote_Main::vNewOneQuote(int32_t n) {
    if (m_apBlocks[n]) {
        vRemoveControl(m_apBlocks[n].get());
        m_apBlocks[n].reset();
    }
    T_StkScreen& b = m_oSettings.blocks[n];
    // The status quote display (C_K, C_L): every block shows its order status.
    if (m_oSettings.sort_key == 587 || m_oSettings.sort_key == 588) {
        // iOnListKey filled sort_status when the key was pressed: C_K gives the two blocks 3 and
        // 4, C_L gives them 5 and 6.
        m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Status>(b.sort_status);
        return;
    }
    for (;;) {
        switch (b.user_type) {
        case 37: case 38: case 39: case 40:
            m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Status>(N_Quote::C_Quote_Status::iModeOfQuoteType(b.user_type));
            return;
        case 1: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_TSE>(); return;
        case 5: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Portfolio>(); return;
        case 8: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_PortfolioFS>(); return;
        case 11: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_PortfolioFutures>(); return;
        case 31: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_PortfolioOCS>(); return;
        case 2: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_OTC>(); return;
        case 3: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Warrant>(); return;
        case 4: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Futures>(4); return;
        case 6: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Classified>(); return;
        case 12: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_OCS>(); return;
        case 33: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_UserClassified>(); return;
        case 46: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Futures>(5); return;
        case 48: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_IDX_TW>(); return;
        case 14: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_STKOption>(); return;
        case 35: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_TSEOTC>(); return;
        case 47: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_ETF>(); return;
        case 41: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Investors>(5); return;
        case 42: m_apBlocks[n] = std::make_unique<N_Quote::C_Quote_Investors>(6); return;
        case 43: m_apBlocks[n] = std::make_unique<N_Quote::C_FinExpertQuo>(); return;
        default:
            iBugOut(0, "[C_Quote_Main]vNewOneQuote(%d)[%d]未知盤別", n, b.user_type);
            // Type 1 has a case above, so the second pass creates a block and the method does not
            // end with a null pointer.
            b.user_type = 1;
            break;
        }
    }
}

void C_Quote_Main::vSetActiveQuoteType(int32_t iType) {
    // bSetQuoType reads the record again: what changed in memory is saved first.
    m_oSettings.bSaveSetting();
    // The setter takes one byte, so a type outside 0 to 255 becomes 0 and does not wrap to some
    // other type.
    m_oSettings.bSetQuoType(static_cast<uint8_t>(iType >= 0 && iType < 256 ? iType : 0));
}

// Shows self-select list p: the page goes into the shuttle's active list and the record, then the
// quote type for that list is set. Without a shuttle the record alone is changed.
int32_t C_Quote_Main::iShowUserList(int32_t p) {
    if (m_pShuttle) {
        C_StockList& l = m_pShuttle->rActive();
        // The earlier page is remembered on the first switch into self-select mode only. Going
        // from list 2 to list 5 while already in it leaves m_iPrevSelfPage alone.
        if (!l.m_bSelfSelect) {
            l.m_bSelfSelect = 1;
            l.m_iPrevSelfPage = m_oSettings.iGetUserStockItem();
        }
        l.m_iSelfPage = p;
    }
    // Set before vSetActiveQuoteType, which saves the record and then has it read again.
    m_oSettings.vSetUserStockItem(p);
    vSetActiveQuoteType(N_Frame::iSelectUserStockList(p));
    return SCREEN_QUOTE_MAIN;
}

int32_t C_Quote_Main::iEditUserList(int32_t p) {
    // A saved list is shown; the screen is drawn again either way.
    if (m_pShuttle && N_GridViewSetSelf::iRunSelfSelectDialog(m_pShuttle, p) == 1) return iShowUserList(p);
    return SCREEN_QUOTE_MAIN;
}

// The group number is kept in both the shuttle and the record. Type 8 then makes vNewOneQuote
// build a C_Quote_PortfolioFS block.
int32_t C_Quote_Main::iShowPotentialGroup(int32_t p) {
    if (m_pShuttle) m_pShuttle->m_iFsGroup = p;
    m_oSettings.vSetFsStockItem(p);
    vSetActiveQuoteType(8);
    return SCREEN_QUOTE_MAIN;
}

// Turns lower_flag into the frame's mode: 15, 12, 10 and 8 give 5, 3, 1 and 4. Another value
// leaves the mode as it was, but the quote area is still taken from the frame. It ends one pixel
// above the frame's top.
void C_Quote_Main::vSetFrameLayout() {
    int32_t iMode = -1;
    switch (m_oSettings.lower_flag) {
    case 15: iMode = 5; break;
    case 12: iMode = 3; break;
    case 10: iMode = 1; break;
    case 8: iMode = 4; break;
    default: break;
    }
    if (iMode > 0) {
        m_oFrame.m_iMode = iMode;
        m_oFrame.vLayout();
    }
    m_iQuoteTop = m_oFrame.m_iTopOfScreen;
    m_iQuoteBottom = m_oFrame.m_iFrameTop - 1;
}

// The label takes six half-width characters in the bottom right corner. With font size 16 on a
// 1024 by 768 screen it stands at x = 975, y = 751 and is 48 by 16 pixels.
void C_Quote_Main::vPlaceCursorLabel() {
    const int32_t F = iGetFontSize();
    m_oCursorLabel.vSetFontSize(F);
    m_oCursorLabel.vSetTextColor(15);
    m_oCursorLabel.vSetBkColor(0);
    m_oCursorLabel.vSetRect(iGetScreenWidth() - (F / 2) * 6 - 1, iGetScreenHeight() - F - 1, (F / 2) * 6, F);
    m_oCursorLabel.vDraw();
}

// The bar wipes the whole screen, so the blocks have to be drawn again afterwards. vRebuild and
// the hot-stock branch of iRun do that right away, and iRun does it first thing after
// bInitQuoteMain.
void C_Quote_Main::vSetBounds() {
    const int32_t W = iGetScreenWidth(), H = m_iQuoteBottom;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W - 1, iGetScreenHeight() - 1);
    const int32_t iTrade = iBigTradeBlock();
    // A block's rectangle, whichever kind it is.
    auto place = [this, iTrade](int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
        // The list has to be tested for first, as it has no entry in m_apBlocks.
        if (n == iTrade) m_pBigTrade->vSetRect(x, y, w, h);
        else if (C_Quote_Base* b = m_apBlocks[n].get()) b->vSetBounds(x, y, w, h);
    };
    // A grid that shares the screen with the list goes down to one column group before it gets its
    // narrower or lower rectangle.
    if (iTrade == 1)
        if (C_Quote_Base* b0 = m_apBlocks[0].get())
            if (b0->m_oGrid.m_pEntity) b0->m_oGrid.m_pEntity->vSetAttribute("區塊數量", 1);
    // Halves are rounded to the nearest pixel, as the rectangle parts of the
    // stock lists do.
    if (m_oSettings.quo_no != 2) {
        place(0, 0, 0, W, H);
    } else if (m_oSettings.pos_flag == TWO_COLUMN) {
        // For W = 1023 both the first width and the second left edge round to 512, so the blocks
        // meet without a gap.
        place(0, 0, 0, iRound(W * 0.5), H);
        place(1, iRound(0.5 * W), 0, iRound(W * 0.5), H);
    } else if (m_oSettings.pos_flag == TWO_ROW) {
        place(0, 0, 0, W, iRound(H * 0.5));
        place(1, 0, iRound(0.5 * H), W, iRound(H * 0.5));
    } else {
        // An unknown pos_flag is logged, and the blocks keep the rectangles they had.
        iBugOut(0, "[C_Quote_Main]vSetBounds[%d]邏輯有誤[%d]", m_oSettings.pos_flag, 282);
    }
    m_oFrame.bUpdate(1);
}

void C_Quote_Main::vDrawQuote() {
    const int32_t n = m_oSettings.quo_no == 2 ? 2 : 1;
    for (int32_t i = 0; i < n; ++i) {
        if (i == iBigTradeBlock()) m_pBigTrade->vDraw();
        else if (m_apBlocks[i]) m_apBlocks[i]->vDraw();
    }
}

// Has each grid report the rows it now shows. The big-trade list is not in m_apBlocks and takes no
// part, so with that list alone on the screen the result is false.
bool C_Quote_Main::bRegisterVisibleRows() {
    bool bAny = false;
    for (auto& p : m_apBlocks) {
        if (!p || !p->m_oGrid.m_pEntity) continue;
        p->m_oGrid.m_pEntity->vNotifyRowsShown();
        bAny = true;
    }
    return bAny;
}

// Lays out and draws the existing blocks again without creating them. The frame comes first
// because it fixes the height left for the quotes.
void C_Quote_Main::vRebuild() {
    vSetFrameLayout();
    vPlaceCursorLabel();
    vSetBounds();
    vDrawQuote();
}

void C_Quote_Main::vSetQuoteActivate() {
    const int32_t a = m_oSettings.active == 1 && (m_apBlocks[1] || iBigTradeBlock() == 1) ? 1 : 0;
    // a is 0 or 1, so the -1 of iBigTradeBlock cannot match and a null m_pBigTrade is not reached.
    // A stored active of 1 without a second block falls back to block 0.
    if (a == iBigTradeBlock()) m_pBigTrade->vSetFocus(true);
    else if (m_apBlocks[a]) m_apBlocks[a]->vSetFocus(true);
}

// Drops the old page, takes over the edited settings and builds a new page from them. nFunction 0
// leaves the pointer null, which switches the check in iRun off.
void C_Quote_Main::vResetHotStockPage() {
    m_pHotStock.reset();
    m_tHotStock = *m_tHotStock.pEdit();
    if (m_tHotStock.nFunction != 0) m_pHotStock = std::make_unique<C_HotStockPage>(m_tHotStock);
}

void C_Quote_Main::vShowCursorText(const std::string& sText) {
    m_oCursorLabel.vSetText(sText);
    m_oCursorLabel.vDraw();
}

void C_Quote_Main::vOnFirstBlockCursor(void* pObject, const T_QuoteCursorNotice& n) {
    static_cast<C_Quote_Main*>(pObject)->vOnBlockCursor(0, n);
}
void C_Quote_Main::vOnSecondBlockCursor(void* pObject, const T_QuoteCursorNotice& n) {
    static_cast<C_Quote_Main*>(pObject)->vOnBlockCursor(1, n);
}

// Handles a moved cursor in block n: it may send the stock to linked windows, and it shows the
// code text when block n is the active one. A key with neither a code nor a high byte in its kind
// counts as empty and does neither.
void C_Quote_Main::vOnBlockCursor(int32_t n, const T_QuoteCursorNotice& notice) {
    const bool bSet = notice.tKey.wCode() != 0 || (notice.tKey.wKind() >> 8) != 0;
    C_Quote_Base* pBlock = m_apBlocks[n].get();
    const bool bNamed = pBlock && pBlock->m_sAutoSortItem == "名稱";
    const bool bFocused = rScreenWindowState().iFocusScreen == rInputHost().iCurrentScreenIndex();
    // Besides the configuration switch, one of three conditions must hold: block 0 is of quo_type
    // 2, the block's automatic sort item is 名稱, or this screen has the focus.
    if (g_tConfig.bQuoControl && bSet && (m_oSettings.blocks[0].quo_type == 2 || bNamed || bFocused))
        vSendLinkage(notice.tKey);
    if (bSet && m_oSettings.active == n) vShowCursorText(notice.sCodeText);
}

// Builds the menu text in one of three ways. The stock types opened by key get main menu 0, and
// opened by mouse the table below. The remaining types are mapped to a menu number, which selects
// a short menu for the mouse and a full one for the key.
std::string C_Quote_Main::sPopMenuText(int32_t t, bool bMouse, bool bLinked, int32_t iScreen) {
    std::string s;
    const bool bStock = t == 1 || t == 2 || t == 35 || t == 47 || t == 48 || t == 6;
    if (bStock && !bMouse) {
        N_Frame::vBuildMainMenu(s, 0, iScreen);
        return s;
    }
    if (bStock) {
        // The hot key before the Return in every row of this menu.
        constexpr unsigned kOwnScreen = 1, kOtherScreen = 2, kLinked = 4, kUnlinked = 8;
        constexpr auto row = [](const char* pszLabel, const char* pszKey, unsigned uWhen = 0) {
            return N_Frame::T_HelpMenuRow{pszKey, pszKey, pszLabel, "", "\t", uWhen, N_Frame::E_HelpMenuRow::ItemHotKeyFirst};
        };
        static const N_Frame::T_HelpMenuRow kRows[] = {
            row("返回", "ESC"), row("個股走勢圖", "ENTER"), row("自選股設定", "F10"), row("全半報價畫面切換", "TAB"),
            row("左右獨立報價畫面", "INS"), row("上下獨立報價畫面", "S_INS"), row("類股/相關權證", "Z"), row("警示股設定", "G"),
            row("報價字型設定", "U"), row("報價項目設定", "-"), row("指數及新聞列切換", "L"), row("查詢個股", "?"),
            row("快速儲存自選股", "A_F10"), row("快速刪除自選股", "A_DEL"), row("排序方式設定", "C_S"), row("大單成交回報", "C_F1"),
            row("分價量表", "C_F5"), row("編輯備註欄", "E"),
            row("股票損益表", "B", kOwnScreen),
            N_Frame::oHelpTitle(" 股票損益表", "Color='暗灰'", "", " ", kOtherScreen),
            row("特別股報價切換", "C_D"), row("財務專家選股", "AS_F3"),
            {"HIDE_KEY_LF", "", "關閉連動視窗", "", "\t", kLinked, N_Frame::E_HelpMenuRow::ItemHotKeyFirst},
            {"HIDE_KEY_L0", "", "開啟連動視窗", "", "\t", kUnlinked, N_Frame::E_HelpMenuRow::ItemHotKeyFirst},
            row("盤中即時價量提示", "S_F6"), row("F1 索引鍵", "F1"), row("大盤走勢", "F2"), row("日線技術分析", "F8"),
            row("分線技術分析", "F9"), row("自選股報價", "F3"), row("潛力股報價", "A_F4"), row("上市股票報價", "F4"),
            row("上櫃股票報價", "A_F3"), row("上市櫃股票報價", "S_F4"), row("興櫃股票報價", "C_F2"), row("指數期貨報價", "A_F2"),
            row("個股期貨報價", "A_F6"), row("國際重要指數", "A_F7"), row("國際指數報價", "C_F10"),
            row("九/十九大類股走勢", "F5"), row("分類股漲跌幅報價", "C_Q"), row("成分股/類股編碼明細", "C_E"),
            row("權證綜合報價", "C_F3"), row("個股基本分析", "F11"), row("進階基本分析Web", "S_F11"), row("個股新聞", "A_F11"),
        };
        // The link rows only on the self-chosen list's menu.
        const unsigned uLink = t != 6 ? 0 : bLinked ? kLinked : kUnlinked;
        // The mask joins one screen bit with at most one link bit. Type 6 with linkage on, on
        // screen 0, gives 1 | 4 = 5; type 1 there gives just 1.
        return N_Frame::sHelpMenuText(kRows, false, (iScreen == 0 ? kOwnScreen : kOtherScreen) | uLink);
    }
    int32_t n = -1;
    switch (t) {
    case 3: n = 8; break;
    case 4: case 46: n = 4; break;
    case 5: case 33: n = 1; break;
    case 8: n = 2; break;
    case 11: n = 5; break;
    case 12: n = 9; break;
    case 14: n = 7; break;
    case 31: n = 3; break;
    case 41: case 42: n = 6; break;
    case 43: n = 14; break;
    case 44: n = 13; break;
    default: break;
    }
    // A type missing from the switch is logged and gets a menu without rows, so a new quote type
    // needs a case here.
    if (n < 0) {
        iBugOut(0, "[C_Quote_Main]vShowPopMenu(%d)漏加報價[%d]", t, 651);
        return "<Menu></Menu>";
    }
    if (bMouse) N_Frame::vBuildQuoteShortMenu(s, n, t == 33, bLinked, iScreen);
    else N_Frame::vBuildMainMenu(s, n, iScreen);
    return s;
}

int32_t C_Quote_Main::iPopMenuRows(int32_t iQuoteType, bool bMouse) {
    if (!bMouse) return 0;
    return iQuoteType == 4 || iQuoteType == 46 ? 20 : 22;
}

// The chosen item is not carried out here. Its key code is posted to the input queue and comes
// back through iRun like a typed key, so a menu item and its hot key share one path.
void C_Quote_Main::vShowPopMenu(int32_t iQuoteType, bool bMouse) {
    const int32_t a = m_oSettings.active == 1 && m_apBlocks[1] ? 1 : 0;
    const bool bLinked = m_apBlocks[a] && m_apBlocks[a]->m_bLinked;
    N_PopMenu::T_PopMenuCall call(sPopMenuText(iQuoteType, bMouse, bLinked, rInputHost().iCurrentScreenIndex()));
    if (call.bRun(2, iPopMenuRows(iQuoteType, bMouse), nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// On a double click a positive hit result is a screen code and ends iRun. A hit of exactly 0 posts
// 590, which is C_N, so iOnServiceKey opens the news. A negative one does nothing.
int32_t C_Quote_Main::iOnMouse(const N_GUI::T_GuiEvent& ev) {
    if (ev.iCode == MOUSE_RBUTTON_DOWN) {
        vShowPopMenu(m_oSettings.iGetQuoType(), true);
        return 0;
    }
    if (ev.iCode == MOUSE_LBUTTON_DBLCLK) {
        const int r = m_oFrame.iHitTest(ev.iX, ev.iY);
        if (r > 0) return r;
        if (r == 0) bPostKey(590, 0);
    }
    return 0;
}

// The keys that choose what the blocks list: the self-select lists, the potential
// groups, the sectors, one stock, the status and international displays.
int32_t C_Quote_Main::iOnListKey(int32_t k) {
    C_Quote_Base* b0 = m_apBlocks[0].get();
    switch (k) {
    case KEY_F3: {  // F3: the active block's self-select list
        const int32_t iType = N_Frame::iSelectUserStockList(m_oSettings.iGetUserStockItem());
        // The shuttle's list gets the same type as the record, so both name the self-select list
        // that is about to be shown.
        if (m_pShuttle) m_pShuttle->rActive().m_iListType = iType;
        vSetActiveQuoteType(iType);
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_F10: {  // F10: the self-select editor on a list picked from the list names
        // With the big-trade list in block 0 the editor is not offered; iOnKey does the same for
        // keys 50528 to 50537.
        if (iBigTradeBlock() == 0) return 0;
        N_DialogBoxes::C_UserPortfolioMeun m(1, "自選股設定", "多重自選股名稱", "多重自選股");
        const int p = m.iDoModal();
        // An answer outside 0 to 9 picks no list, but the screen is still built again, since the
        // dialog has been over it.
        return p < 0 || p > 9 ? SCREEN_QUOTE_MAIN : iEditUserList(p);
    }
    case KEY_ALT | KEY_F4: {  // A_F4: a potential-stock group from the list names
        N_DialogBoxes::C_UserPortfolioMeun m(2, "潛力股設定", "多重潛力股名稱", "多重潛力股");
        const int p = m.iDoModal();
        return p < 0 ? SCREEN_QUOTE_MAIN : iShowPotentialGroup(p);
    }
    case KEY_CTRL | 'E': return iChooseSector();   // C_E
    case KEY_CTRL | 'K':   // C_K, C_L: the status quote display on, or off again
    case KEY_CTRL | 'L': {
        C_ReadWrite_SCREEN& r = m_oSettings;
        // The same key a second time switches the status display off, and a two-block layout goes
        // back to one block of type 1. The other key does not match here: C_L while C_K is shown
        // goes on below and only changes the modes.
        if (r.sort_key == k) {
            r.sort_key = 0;
            if (r.quo_no == 2) {
                r.quo_no = 1;
                r.pos_flag = 0;
                r.blocks[0].user_type = 1;
                r.active = 0;
            }
            return SCREEN_QUOTE_MAIN;
        }
        if (b0 && b0->m_oGrid.m_pEntity) b0->m_oGrid.m_pEntity->vSetAttribute("區塊數量", 1);
        r.quo_no = 2;
        // Both blocks must be plain grids, because vInitialOneQuote reaches vNewOneQuote, where
        // sort_key is tested, only for quo_type 1.
        r.blocks[0].quo_type = r.blocks[1].quo_type = 1;
        r.sort_key = static_cast<int16_t>(k);
        r.blocks[0].sort_status = k == (KEY_CTRL | 'K') ? 3 : 5;
        r.blocks[1].sort_status = k == (KEY_CTRL | 'K') ? 4 : 6;
        return SCREEN_QUOTE_MAIN;
    }
    case 63:   // '?', '/'
    case 47: return iChooseOneStockKey();
    case KEY_ESC:
    case KEY_CLOSING:
        // Clearing the flag lets the next iShowUserList remember the previous page afresh.
        if (m_pShuttle) m_pShuttle->rActive().m_bSelfSelect = 0;
        return m_pShuttle && m_pShuttle->m_iViaCQ ? SCREEN_SECTOR_QUOTES : SCREEN_START;
    case KEY_CTRL | KEY_F8:  // C_F8: the international index board
        // The quote type 16 sends every later visit on to screen 471; while
        // that screen is not in the program it would keep the user out of
        // this one, so the type stays until the board exists.
        if (!bHasScreenOwner(471)) return SCREEN_INTL_FINANCE_BOARD;
        if (m_pShuttle) {
            m_pShuttle->rActive().vClear();
            m_pShuttle->iSetListType(16);
        }
        vSetActiveQuoteType(16);
        return SCREEN_INTL_FINANCE_BOARD;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys of the blocks themselves: the list beside the grid, the active block,
// the layouts of the frame, the font, the links.
int32_t C_Quote_Main::iOnBlockKey(int32_t k) {
    C_Quote_Base* b0 = m_apBlocks[0].get();
    switch (k) {
    case KEY_CTRL | KEY_F1:  // C_F1: the big-trade list beside the quote grid, or gone
        // Done for both directions, so that taking the list away cannot leave block 1 as the
        // active one.
        m_oSettings.active = 0;
        if (m_oSettings.quo_no == 2 && iBigTradeBlock() == 1) {
            m_oSettings.quo_no = 1;
            m_oSettings.blocks[1].quo_type = 1;
            // After the two assignments above iBigTradeBlock no longer finds the list, so it is
            // reached through the pointer, which the condition has shown to be set.
            m_pBigTrade->vSaveBTVDataSetFile();
        } else {
            if (iBigTradeBlock() != 0 && b0 && b0->m_oGrid.m_pEntity) b0->m_oGrid.m_pEntity->vSetAttribute("區塊數量", 1);
            m_oSettings.pos_flag = 0;
            m_oSettings.quo_no = 2;
            // quo_type 2 makes the next build create the list. user_type 44 is the type that
            // sPopMenuText maps to menu 13.
            m_oSettings.blocks[1].quo_type = 2;
            m_oSettings.blocks[1].user_type = 44;
        }
        m_oSettings.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    case 61:  // '=': the newly-traded-stock conditions of the list beside the grid
        if (m_oSettings.quo_no == 2 && iBigTradeBlock() == 1) {
            m_pBigTrade->vOpenSettings();
            vDrawQuote();
        }
        return 0;
    case KEY_TAB:
        if (iBigTradeBlock() == 0) return 0;
        // TAB has two meanings. With one block it switches the grid between one and two column
        // groups, any value but 1 going to 1. With two blocks it moves the active mark to the
        // other one.
        if (m_oSettings.quo_no != 2) {
            if (b0 && b0->m_oGrid.m_pEntity) {
                auto* e = b0->m_oGrid.m_pEntity.get();
                e->vSetAttribute("區塊數量", e->iGetAttribute("區塊數量") == 1 ? 2 : 1);
                b0->vDraw();
            }
        } else {
            m_oSettings.active = m_oSettings.active == 0 ? 1 : 0;
            vSetQuoteActivate();
            vRebuild();
        }
        // Either change can bring other rows into view, so the grids report them again.
        bRegisterVisibleRows();
        return 0;
    case KEY_LEFT:
        if (m_oSettings.quo_no == 2 && m_oSettings.active == 1) {
            m_oSettings.active = 0;
            vRebuild();
            vSetQuoteActivate();
        }
        return 0;
    case KEY_RIGHT:
        if (m_oSettings.quo_no == 2 && m_oSettings.active == 0) {
            m_oSettings.active = 1;
            vRebuild();
            vSetQuoteActivate();
        }
        return 0;
    case 76:  // L: the frame layouts in turn
        // Bit 0 stands for 15 here, so the order is 15, 12, 10, 8 and back to 15. An odd value
        // goes to 12, an even one outside the cycle to 15.
        m_oSettings.lower_flag = (m_oSettings.lower_flag & 1) ? 12
                                 : m_oSettings.lower_flag == 12 ? 10
                                 : m_oSettings.lower_flag == 10 ? 8
                                                                : 15;
        vRebuild();
        return 0;
    case KEY_REDRAW:
        vRebuild();
        bRegisterVisibleRows();
        return 0;
    case 85:  // U: the quote font
        if (iRunFontSizeDialog(5, 2, 0) == 1) {
            for (int i = 0; i < 2; ++i) {
                // Block 0 is handled whatever quo_no says, block 1 only when two blocks are set.
                if (i >= m_oSettings.quo_no && i > 0) break;
                if (i == iBigTradeBlock()) m_pBigTrade->vSetFontSize();
                else if (m_apBlocks[i]) m_apBlocks[i]->vApplyFontSize();
            }
            vDrawQuote();
        }
        return 0;
    case 50544:  // HIDE_KEY_L0, HIDE_KEY_LF: the active block's linkage
    case 50543:
        // 50544 turns the link on and 50543 turns it off. iRun reads this flag when sector
        // messages arrive, to decide whether the screen is built again.
        if (C_Quote_Base* a = m_apBlocks[m_oSettings.active == 1 ? 1 : 0].get()) a->m_bLinked = k == 50544 ? 1 : 0;
        return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// The ledger, the menu, the boards, the web pages, the trade reports, the alarms,
// the advisor picks, the hot stocks and the news.
int32_t C_Quote_Main::iOnServiceKey(int32_t k) {
    switch (k) {
    case 66:  // B: the investment ledger, on the first screen only
        if (rInputHost().iCurrentScreenIndex() == 0)
            if (C_StockLedger* p = pGetStockLedger()) p->vRunScreen();
        // The cases that open another window end this way: vRebuild draws the quotes over what it
        // left behind, and 0 keeps iRun going.
        vRebuild();
        return 0;
    case KEY_F1:  // F1
        vShowPopMenu(m_oSettings.iGetQuoType(), false);
        return 0;
    case KEY_SHIFT | KEY_F1:  // S_F1, S_F2: the exchange or the emergency board
    case KEY_SHIFT | KEY_F2: {
        const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // The board is its 400 lines of 60 bytes and CR LF: the popup reads it as one text.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return 0;
    }
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(KEY_CTRL | 'I'); return 0;  // C_I
    case 61185:  // HIDE_KEY_HELPPAGE_1
        N_Quote::vShowFinExpertHelp();
        vRebuild();
        return 0;
    case 54017: N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr); return 0;
    case 54018: N_Frame::vOpenWebPage("產品交流FB", nullptr); return 0;
    case 54019: N_Frame::vOpenWebPage("投資筆記", nullptr); return 0;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return 0;  // CA_F10
    case 84:  // T, F12, C_F12, A_F12: the trade reports the configuration enables
    case KEY_F12:
        // When deals or this inquiry are switched off the key gives 0, so it counts as handled and
        // the screen stays.
        return g_tConfig.bUsedDeal && g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : 0;
    case KEY_CTRL | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : 0;
    case KEY_ALT | KEY_F12: return g_tConfig.bUsedDeal && g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : 0;
    case 71:  // G: the alarm setup
        iCallService("vAlarmSetupMain", 0);
        vRebuild();
        return SCREEN_QUOTE_MAIN;
    case 68:  // D: the trade-report messages
        iCallService("iShowTradeReportLogList", 0);
        vRebuild();
        return 0;
    case KEY_SHIFT | KEY_F7:  // S_F7, C_F7: the popup-alarm history of kind 1 or 0
    case KEY_CTRL | KEY_F7:
        // A result above 1 is a screen to go to and ends the loop. With 1 or less the quotes are
        // drawn again and the screen stays.
        if (const int r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0); r > 1) return r;
        vRebuild();
        return 0;
    case KEY_ALT | 'N':  // A_N: the advisor pick source; its page shows it
        if (N_AdvisorPicks::bChangePicksSource()) return SCREEN_ADVISOR_PICKS;
        vRebuild();
        return 0;
    case 77:  // M: the hot-stock settings
        vResetHotStockPage();
        vRebuild();
        return 0;
    case KEY_CTRL | 'N':  // C_N: the real-time news
        N_Frame::bRunServiceKey(k);
        vRebuild();
        return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// Tries the type keys, the screen keys, the numbered ranges, the three handler groups and last the
// layout scenarios. The first one that takes the key decides, so a code listed in an earlier table
// does not reach a later handler.
int32_t C_Quote_Main::iOnKey(int32_t k) {
    for (const T_TypeKey& t : kTypeKeys) {
        if (t.iKey != k) continue;
        if (m_pShuttle) {
            m_pShuttle->iSetListType(t.iType);
            if (t.iFutures >= 0) m_pShuttle->m_iFutMode = t.iFutures;
        }
        // The record in memory (the active block, the frame layout ...) is
        // saved on the way out.
        m_oSettings.vSetQuoType(static_cast<uint32_t>(t.iType));
        return SCREEN_QUOTE_MAIN;
    }
    for (const T_ScreenKey& s : kScreenKeys)
        if (s.iKey == k) return s.iScreen;
    // A_0 ... A_9: self-select list 9, 0 ... 8; C_0 ... C_9 the potential-stock groups.
    if (k >= 1024 + '0' && k <= 1024 + '9') return iShowUserList(k == 1024 + '0' ? 9 : k - 1024 - '1');
    if (k >= 512 + '0' && k <= 512 + '9') return iShowPotentialGroup(k == 512 + '0' ? 9 : k - 512 - '1');
    // HIDE_KEY_SELF1 ... HIDE_KEY_SELF10: the self-select editor on list 0 ... 9.
    if (k >= 50528 && k <= 50537) return iBigTradeBlock() == 0 ? 0 : iEditUserList(k - 50528);
    // A handler that returns 0 has taken the key and wants the screen to stay; kKeyNotTaken alone
    // passes it on to the next group.
    for (const auto pfn : {&C_Quote_Main::iOnListKey, &C_Quote_Main::iOnBlockKey, &C_Quote_Main::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    return 0;
}

namespace {

// The text of a channel's front message, within its size.
std::string sFrontText(N_System::N_Channel::C_Channel& ch) {
    const unsigned char* p = ch.pFrontData();
    const int iSize = ch.iFrontSize();
    if (!p || iSize <= 0) return std::string();
    // strnlen stops at the first zero byte or at the message size, so a message without a closing
    // zero is not read past its end.
    return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), iSize));
}

// Fields split at an ASCII separator (never a Big5 trail byte), empty ones skipped.
std::vector<std::string> vSplitFields(const std::string& s, char c) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i <= s.size()) {
        // After the last separator find gives npos, which min turns into the end of the text.
        // "a,,b" yields "a" and "b", so callers that count fields count the filled ones.
        const size_t j = std::min(s.find(c, i), s.size());
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

// A whole decimal number; a text that is not one matches no sector.
bool bSectorNumber(const std::string& s, int32_t& n) {
    // Nine digits are the limit because 999999999 still fits an int32_t, while ten digits might
    // not.
    if (s.empty() || s.size() > 9) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    n = std::atoi(s.c_str());
    return true;
}

// A null hook means the built-in dialog, iChooseKind or iChooseOneStock. The atomics allow a hook
// to be set from one thread while a screen on another thread loads it.
std::atomic<N_Quote::PFN_ChooseKind> g_pfnChooseKind{nullptr};
std::atomic<N_Quote::PFN_ChooseOneStock> g_pfnChooseOneStock{nullptr};

}  // namespace

namespace N_Quote {
void vSetKindChooser(PFN_ChooseKind pfn) { g_pfnChooseKind = pfn; }
void vSetOneStockChooser(PFN_ChooseOneStock pfn) { g_pfnChooseOneStock = pfn; }
}  // namespace N_Quote

// Switches block b to user sector n. The list type is set before the active list is fetched, so
// that clearing and loading act on the list now in use. n = 4 loads KINDST4.DAT, and n is kept in
// both the list and the record.
void C_Quote_Main::vShowUserSector(T_StkScreen& b, int32_t n) {
    if (!m_pShuttle) return;
    m_pShuttle->iSetListType(33);
    C_StockList& l = m_pShuttle->rActive();
    l.vClear();
    char sz[32];
    std::snprintf(sz, sizeof sz, "KINDST%d.DAT", n);
    l.bLoadFile(sz, true);
    l.m_iCurIndex = 0;
    l.m_iCategory = n;
    b.user_kind_item = static_cast<uint16_t>(n);
    b.user_type = 33;
}

// Switches block b to sector row n. No file is loaded here: the row goes into the active list, the
// type is set to 6, and the record keeps the row in handle, not in user_kind_item as for a user
// sector.
void C_Quote_Main::vShowSector(T_StkScreen& b, int32_t n) {
    if (!m_pShuttle) return;
    m_pShuttle->rActive().m_iCategory = n;
    m_pShuttle->iSetListType(6);
    b.handle = n;
    b.user_type = 6;
}

// Applies the waiting sector messages to the active block and tells whether one took effect. A
// message needs three filled fields with a number last, as in "x,USER_STOCK_KIND,12", and the
// block must already show type 6 or 33. With several waiting, the last valid one wins.
bool C_Quote_Main::bCheckQuoKindChannel() {
    bool bChanged = false;
    while (m_oKindLink.bHasMessage()) {
        const std::string s = sFrontText(m_oKindLink);
        // Removed before the checks, since their continue statements would otherwise meet the same
        // message for ever.
        m_oKindLink.vPopFront();
        const int32_t a = m_oSettings.active;
        if (a < 0 || a > 1 || !m_apBlocks[a]) continue;
        T_StkScreen& b = m_oSettings.blocks[a];
        if (b.user_type != 33 && b.user_type != 6) continue;
        const std::vector<std::string> f = vSplitFields(s, ',');
        int32_t n = 0;
        if (f.size() != 3 || !bSectorNumber(f[2], n)) continue;
        if (f[1] == "USER_STOCK_KIND") {
            vShowSector(b, n);
            iBugOut(0, "[C_Quote_Main]bCheckQuoKindChannel[%d][%d]", a, 522);
            bChanged = true;
        } else if (f[1] == "USER_STOCK_KINDSELF") {
            vShowUserSector(b, n);
            iBugOut(0, "[C_Quote_Main]bCheckQuoKindChannel[%d][%d]", a, 537);
            bChanged = true;
        }
    }
    return bChanged;
}

// Tells whether a waiting message names the user_kind_item of a shown block; the record is not
// changed. Numbers count in the second of two comma fields and, separated by spaces, in the first.
// "3 7,5" therefore names 3, 7 and 5.
bool C_Quote_Main::bCheckUserKindChannel() {
    bool bAny = false;
    while (m_oUserKind.bHasMessage()) {
        const std::string s = sFrontText(m_oUserKind);
        const std::vector<std::string> A = vSplitFields(s, ',');
        const std::vector<std::string> B = vSplitFields(A.empty() ? std::string() : A[0], ' ');
        const int32_t nBlocks = m_oSettings.quo_no == 2 ? 2 : 1;
        for (int32_t i = 0; i < nBlocks; ++i) {
            if (!m_apBlocks[i]) continue;
            const int32_t item = m_oSettings.blocks[i].user_kind_item;
            int32_t n = 0;
            if (A.size() == 2 && bSectorNumber(A[1], n) && n == item) {
                iBugOut(0, "[C_Quote_Main]bCheckUserKindChannel[%d][%d]", i, 575);
                bAny = true;
            }
            for (const std::string& f : B)
                if (bSectorNumber(f, n) && n == item) {
                    iBugOut(0, "[C_Quote_Main]bCheckUserKindChannel[%d][%d]", i, 585);
                    bAny = true;
                }
        }
        m_oUserKind.vPopFront();
    }
    return bAny;
}

int32_t C_Quote_Main::iChooseSector() {
    if (!rListNameTable().bLoaded()) return 0;
    const int32_t a = m_oSettings.active;
    if (!m_pShuttle || a < 0 || a > 1) return 0;
    N_Quote::PFN_ChooseKind pfn = g_pfnChooseKind.load();
    // Starts outside the table, so a chooser that returns a sector without setting the row is
    // refused below.
    int32_t iRow = -1;
    const int32_t k = (pfn ? pfn : &iChooseKind)(iRow);
    if (k == 0) return 0;
    T_StkScreen& b = m_oSettings.blocks[a];
    // Codes 301 to 400 are user sectors 0 to 99: 305 shows number 4.
    if (k >= 301 && k <= 400) {
        vShowUserSector(b, k - 301);
    } else {
        // Only a row of the category table is a sector.
        if (iRow < 0 || iRow >= rListNameTable().iCategoryCount()) return 0;
        vShowSector(b, iRow);
    }
    iBugOut(0, "[C_Quote_Main] C_E 類股選擇[%d] 列[%d]", static_cast<int>(k), static_cast<int>(iRow));
    return SCREEN_QUOTE_MAIN;
}

// Searches the name table from the start for the current stock's code, passing over records of
// kinds 2 and 5. A match gives list type 47; no match, an unloaded table or no shuttle gives 3.
int32_t C_Quote_Main::iTickListTypeOfCurrent() {
    iBugOut(0, "報價畫面 '?' 功能");
    I_ListNameTable& t = rListNameTable();
    if (!t.bLoaded() || !m_pShuttle) return 3;
    const uint16_t w = m_pShuttle->m_CurStock.tKey.wCode();
    const int32_t n = t.iStockRecordCount();
    T_ListNameRecord r;
    for (int32_t i = 0; i < n; ++i)
        if (t.bGetRecord(i, r) && r.byKind != 2 && r.byKind != 5 && r.wCode == w) return 47;
    return 3;
}

int32_t C_Quote_Main::iChooseOneStockKey() {
    if (!m_pShuttle) return 0;
    N_Quote::PFN_ChooseOneStock pfn = g_pfnChooseOneStock.load();
    T_CommodityLocator t;
    // An answer other than 1 leaves here, before the shuttle has been touched.
    if ((pfn ? pfn : &iChooseOneStock)(t, false) != 1) return 0;
    // The key must be current before the next call, which takes the code from m_CurStock.
    m_pShuttle->iSetCurStockKey(t);
    int32_t iType = iTickListTypeOfCurrent();
    if (iType >= 49) iType = 0;
    // Loading the list makes its entry current: the chosen stock stays current.
    m_pShuttle->iSetListType(iType);
    m_pShuttle->rActive().vSeekKey(t);
    m_pShuttle->iSetCurStockKey(t);
    iBugOut(0, "[C_Quote_Main] '?' 選股 %s -> 145", m_pShuttle->m_CurStock.sGetCode().c_str());
    return SCREEN_STOCK_TICK;
}

namespace {

// The window's NQUOSCRN.SET there but not readable (a folder, no read
// right): what the user changes on this screen is not saved over it, which
// is said once a run for each window's file.
bool bSayUnreadQuoteSettings() {
    const std::string sSaid = sUnreadFileMessageOnce(sWindowSystemFile(C_ReadWrite_SCREEN::kFileName));
    if (sSaid.empty()) return false;
    iBugOut(0, "[iQuoteMain] %s", sSaid.c_str());
    vShowErrorMessage(0, sSaid, 2.0f);
    // True tells iRun that a message box has covered the quotes, which it then draws again.
    return true;
}

}  // namespace

// Each pass looks at reload notices, sector messages, the frame, the hot stocks and the alarm
// popups, and then takes one event. That event goes to the controls, next to the active block, and
// then to iOnKey or iOnMouse. The loop ends with the code of the screen to show next.
int32_t C_Quote_Main::iRun() {
    vDrawQuote();
    if (bSayUnreadQuoteSettings()) vDrawQuote();
    bRegisterVisibleRows();
    vSetQuoteActivate();
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    if (iBigTradeBlock() >= 0) m_pBigTrade->vLoadBTVDataSetFile();
    int32_t iResult = 0;
    N_GUI::T_GuiEvent ev;
    while (iResult <= 0) {
        if (reload.bHasMessage()) {
            const unsigned char* p = reload.pFrontData();
            const int iSize = reload.iFrontSize();
            std::string s(reinterpret_cast<const char*>(p), p ? ::strnlen(reinterpret_cast<const char*>(p), iSize) : 0);
            reload.vPopFront();
            if (bIsReloadText(s)) {
                if (s == "新大盤類股") iBugOut(0, "檢測到新大盤類股清盤訊息");
                // Leaving with this screen's own code has the blocks built again on the reloaded
                // data.
                iResult = 144;
                break;
            }
        }
        {
            const C_Quote_Base* pActive = m_apBlocks[m_oSettings.active == 1 ? 1 : 0].get();
            const bool bLinked = pActive && pActive->m_bLinked;
            // The channel check stands before bLinked on purpose. Messages are taken off the queue
            // and the sector is recorded even for an unlinked block; with the operands swapped
            // they would pile up until the link is switched on.
            if (bCheckQuoKindChannel() && bLinked) {
                iResult = 144;
                break;
            }
            if (bCheckUserKindChannel() && bLinked) {
                iResult = 144;
                break;
            }
        }
        m_oFrame.bUpdate(0);
        if (m_pHotStock && m_pHotStock->bCheck()) {
            // The same steps as vRebuild, as a changed hot-stock page may have altered the space
            // for the quotes.
            vSetFrameLayout();
            vPlaceCursorLabel();
            vSetBounds();
            vDrawQuote();
        }
        // The tracking systems' queued popups; Enter on one opens its tick screen.
        N_Frame::rPopupAlarmWindow().vShowNextPopups();
        // A negative value means that no popup was entered; 0 or more ends the loop at once.
        if (const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle); iJump >= 0) {
            iResult = iJump;
            break;
        }
        ev = N_GUI::vGetEvent();
        // A key script (headless runs) types its next key into an idle pass.
        if (ev.iCode == 0) bOfferScriptedKey();
        bDispatchEvent(&ev);
        const int32_t iTrade = iBigTradeBlock();
        // Follows the rule of vSetQuoteActivate, so the keys go to the block that was given the
        // focus.
        const int32_t a = m_oSettings.active == 1 && (m_apBlocks[1] || iTrade == 1) ? 1 : 0;
        const int32_t r = a == iTrade ? m_pBigTrade->iOnKey(&ev) : m_apBlocks[a] ? m_apBlocks[a]->iOnQuoteKey(&ev) : 0;
        // Only a positive answer ends the pass. After 0 the same key still goes to iOnKey, so a
        // block cannot hold a key back by returning 0.
        if (r > 0) {
            iResult = r;
            break;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) {
            iResult = iOnKey(ev.iCode);
            // The list alone: keys that would build the screen again stay here.
            if (iResult == 144 && iTrade == 0) iResult = 0;
        } else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) {
            iResult = iOnMouse(ev);
        }
    }
    // When another key asks for this screen again, the status display has to end: with sort_key
    // left set, vNewOneQuote would build status blocks whatever type the key chose. C_K and C_L
    // are exempt because iOnListKey has just set or cleared the value itself.
    if (ev.iKind == N_GUI::GUI_EVENT_KEY && iResult == 144 && m_oSettings.sort_key != 0 && ev.iCode != (KEY_CTRL | 'K') &&
        ev.iCode != (KEY_CTRL | 'L')) {
        m_oSettings.sort_key = 0;
        iBugOut(0, "[C_Quote_Main]檢查是否從狀態顯示報價離開[%d]", 1586);
    }
    reload.vClose();
    return iResult;
}

void C_Quote_Main::vSaveAll() {
    m_oSettings.bSaveSetting();
    for (auto& p : m_apBlocks)
        if (p) p->vSaveQuoteSettingFile(false);
    // The list is not in m_apBlocks, so the loop above does not save it.
    if (m_pBigTrade) m_pBigTrade->vSaveQuoteSettingFile(false);
}

// Asks for the interval in seconds and returns it through iInterval in milliseconds. False leaves
// iInterval unchanged: the area behind the box could not be measured, or the program was asked to
// exit.
bool bAskAutoSortTime(C_Quote_Base*, int32_t& iInterval) {
    for (;;) {
        // A stored interval above 999 s is shown (and kept) as 999 s: the box
        // accepts nothing longer, and keeping it must not ask for ever.
        const int32_t S = iInterval > 999000 ? 999000 : iInterval < 2000 ? 30000 : iInterval;
        // With the fallback size 16 the box is 8 * 25 = 200 pixels wide and 16 high.
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const int w = (F / 2) * 25, h = F;
        const int x = (iGetScreenWidth() - w) / 2, y = iGetScreenHeight() / 4;
        const int32_t lSize = lImageSize(x - 1, y - 1, x + w, y + h);
        if (lSize <= 0) return false;
        std::vector<uint8_t> vSaved(static_cast<size_t>(lSize));
        // The picture behind the box is kept with its one-pixel border and put back after every
        // round, so that a refused number leaves no trace on the quotes.
        vGetImage(x - 1, y - 1, x + w, y + h, vSaved.data());
        vSetFillStyle(1, 1);
        vDrawBar(x, y, x + w - 1, y + h - 1);
        vDrawRectangleColor(x - 1, y - 1, x + w, y + h, 15);
        char sz[64];
        std::snprintf(sz, sizeof sz, "%s%3ld秒%s", "自動排序時間:", static_cast<long>(S / 1000), "(2~999)");
        vTextOut(x, y, sz, 15);
        int k = 0;
        do {
            k = iWaitKey();
        } while (k == MOUSE_MOVE);
        int32_t V = -1;
        // V counts hundredths of a second: 30000 ms gives 3000. Enter, Esc and closing keep the
        // shown value, and another key starts the number entry, so the first typed digit is not
        // lost.
        if (k == 13 || k == KEY_ESC || k == KEY_CLOSING) V = S / 10;
        else V = N_GUI::lKeyInNumber(y, x + (F / 2) * 13, 3, k, 2);
        vPutImage(x - 1, y - 1, vSaved.data());
        // For a key other than closing, a pending exit request ends the dialog without taking the
        // number.
        if (k != KEY_CLOSING && rKeyFilterHooks().bCheckExitRequest()) return false;
        // 200 to 99900 hundredths are the 2 to 999 seconds of the prompt, and times 10 gives
        // milliseconds: 500 becomes 5000. Anything outside is asked again.
        if (V >= 200 && V <= 99900) {
            iInterval = V * 10;
            return true;
        }
    }
}

// Runs one visit to the screen inside the guard. A redirect returns before a block is built or a
// setting saved, and a failed setup gives 101.
int32_t iQuoteMain(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iQuoteMain", [pShuttle] {
        auto pMain = std::make_unique<C_Quote_Main>(pShuttle);
        int32_t iResult = pMain->iPrepare();
        if (iResult != 144) return iResult;
        iResult = pMain->bInitQuoteMain() ? pMain->iRun() : 101;
        // Result 116 and a pending layout reload skip the save, so this screen's state is not
        // written over the settings files. On other exits the blocks are saved here, while pMain
        // still owns them.
        if (iResult != 116 && !N_Frame::bLayoutReloadPending()) pMain->vSaveAll();
        return iResult;
    });
}

void vRegisterQuoteMainScreen() {
    vRegisterEntry("iQuoteMain", [](T_EntryCall&) {
        // The screen thread's navigator, which the screen loop set up; a
        // caller outside the loop gets it set up here.
        return iQuoteMain(&rReadyScreenShuttle());
    });
}
