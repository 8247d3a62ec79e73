/*
 * Runs the international quote board: a list of kernel commodities with a cursor, configurable
 * titles, a lower frame and the keys that lead to other screens. iIndexesBoard creates one
 * C_IndexesScreen and calls vInit, which fills the rows and lays out the list, and then iRun,
 * which loops over events. In each pass the list sees the key first, then iOnKey offers it to four
 * handlers in turn, and a nonzero result ends the loop as the next screen code. Returning kOwnCode
 * is how the board asks to be rebuilt after a change of layout, titles, month flag or commodities.
 * Two things outlast the screen object: the screen record with cursor row and layout byte, and
 * Index_EV.DAT with the near/far flag; vInit reads both.
 */
#include "screens/overview/IndexesBoard.h"
#include "screens/overview/OverviewMenuRows.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/WholeFile.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/GuiEvent.h"
#include "kernel/ApKernel.h"
#include "kernel/CommoditySet.h"
#include "kernel/CurValueReader.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "lists/ActiveListChoice.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

namespace N_Overview {

namespace {

constexpr const char* kKernel = "國際金融";
// Used twice: as the code handed to vSendQuoteLinkage and as the screen that Enter and a double
// click on a row lead to.
constexpr int kLinkScreen = 473;

// The position is the slot number used by iIndex and iField. Slots 0 to 9 and 11 are also column
// ids. Column 10, the change, is computed, so slot 10 just repeats the last price; slot 12 holds
// the decimals and is no column.
const char* const kFields[13] = {"名稱",   "輸入碼", "委買價一", "委賣價一", "成交價",   "總成交量", "最高價",
                                 "最低價", "開盤價", "參考價",   "成交價",   "未平倉量", "小數位數"};

struct T_TitleRow {
    const char* pszCaption;
    int32_t iWidth, iKind, iAlign;
};
// The position becomes the column id in vInitTitles, so the order must agree with kFields and with
// the cases of iColumnValue. Moving a row here would put a caption over another column's values.
const T_TitleRow kTitles[C_IndexesTitle::kTitleCount] = {
    {"國際", 10, 0, 0}, {"代碼", 7, 0, 2}, {"買進", 6, 1, 2}, {"賣出", 6, 1, 2},  {"成交", 6, 1, 2},  {"總量", 7, 2, 2},
    {"最高", 6, 1, 2},  {"最低", 6, 1, 2}, {"開盤", 6, 1, 2}, {"昨收 ", 6, 1, 2}, {"漲跌", 6, 4, 2}, {"未平倉", 7, 2, 2}};

// The text colour goes into the high byte and the low byte stays 0: colour 14 gives 0x0E00.
constexpr uint16_t uColour(int iText) { return static_cast<uint16_t>(iText << 8); }

// The key codes of the board.
enum : int {
    // Modifiers are added to the plain code: Shift 256, Ctrl 512, Alt 1024. F2 is 145, so Ctrl+F2
    // is 657 and Alt+F2 is 1169; Ctrl+Alt+F10 is 153 + 512 + 1024 = 1689.
    kEnter = 13, kEsc = 27, kF1 = 144, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9,
    kPgUp = 129, kPgDn = 130, kEnd = 131, kHome = 132, kUp = 134, kDown = 136, kShiftUp = 390, kShiftDown = 392,
    kShiftF1 = 400, kShiftF2 = 401, kShiftF4 = 403, kShiftF5 = 404, kShiftF6 = 405, kShiftF11 = 410,
    kCtrlE = 581, kCtrlI = 585, kCtrlJ = 586, kCtrlN = 590, kCtrlP = 592,
    kCtrlF2 = 657, kCtrlF3 = 658, kCtrlF8 = 663, kCtrlF9 = 664, kCtrlF10 = 665,
    kAltH = 1096, kAltN = 1102, kAltF2 = 1169, kAltF3 = 1170, kAltF5 = 1172, kAltF6 = 1173, kAltF7 = 1174,
    kAltF8 = 1175, kAltShiftF1 = 1424, kAltShiftF2 = 1425, kCtrlAltF10 = 1689,
    // kLinkNone lies just below kLink0, so subtracting kLink0 gives group -1 for it and 0 to 9 for
    // the rest.
    kLinkNone = 50543, kLink0 = 50544, kLink9 = 50553,
    kTeaching = 54017, kForum = 54018, kNotes = 54019,
    kClosing = 64537, kRedraw = 65385, kWheelUp = 65498, kWheelDown = 65499,
    kLeftButton = 65500, kDoubleClick = 65502, kRightButton = 65503,
};

// The navigator's user sector for a quote type 33 of the window's record.
class C_NavigatorChoice : public I_ActiveListChoice {
public:
    // Keeps a reference to the caller's pointer, not a copy, so the pointer variable must outlive
    // this object.
    explicit C_NavigatorChoice(C_SHUTTLE*& rpNavigator) : m_rpNavigator(rpNavigator) {}
    T_ActiveListChoice tGetActiveListChoice() const override {
        T_ActiveListChoice t;
        // A negative category is reported as 0; without a navigator the default choice is
        // returned.
        if (m_rpNavigator) t.iUserSector = std::max(0, m_rpNavigator->rActive().m_iCategory);
        return t;
    }
    void vClearActiveListChanged() override {}

private:
    C_SHUTTLE*& m_rpNavigator;
};

}  // namespace

// ---- titles -------------------------------------------------------------------

C_IndexesTitle::C_IndexesTitle() : C_QuoTitle("INDEXES") {}

// Fills each title twice, as a raw record in m_abyTable and as a framework item in m_aItems, so
// both must get the same id, width, kind and alignment.
void C_IndexesTitle::vInitTitles() {
    m_sIniFile = sTaskFile("QUOTITLE.INI");
    m_sSection = "INDEXES";
    m_abyTable.fill(0);
    for (int i = 0; i < kTitleCount; ++i) {
        T_IndexesTitleRecord r{};
        // One byte less than the buffer is copied into a zeroed record, so a long caption is cut
        // and still ends in a zero.
        std::strncpy(r.szCaption, kTitles[i].pszCaption, sizeof r.szCaption - 1);
        r.iWidth = kTitles[i].iWidth;
        r.iKind = kTitles[i].iKind;
        r.iAlign = kTitles[i].iAlign;
        r.iId = i;
        std::memcpy(m_abyTable.data() + i * sizeof r, &r, sizeof r);
        N_Frame::T_TitleItem& t = m_aItems[static_cast<size_t>(i)];
        // Reads sizeof t.sTitle bytes from the record, so the item's title must not be made larger
        // than szCaption.
        std::memcpy(t.sTitle, r.szCaption, sizeof t.sTitle);
        t.iWidth = r.iWidth;
        t.iType = r.iKind;
        t.iAlign = r.iAlign;
        t.iId = r.iId;
    }
    m_pItems = m_aItems.data();
    m_iItems = kTitleCount;
    // Ids outside the twelve records make the stored group unusable: the
    // framework falls back on the default group.
    iLoadUsingItem();
}

// The default group is all columns in table order. A negative iMax gives 0 ids, and 5 gives ids 0
// to 4.
int C_IndexesTitle::iDefaultIds(int32_t* piIds, int iMax) {
    const int n = std::min(kTitleCount, std::max(0, iMax));
    for (int i = 0; i < n; ++i) piIds[i] = i;
    return n;
}

// ---- rows -----------------------------------------------------------------------

int C_IndexesInfo::iIndex(int iSlot) {
    // Field positions are cached per slot. A negative entry counts as not found yet, so a missing
    // field is looked up again on the next call.
    int& r = m_aiIndex[static_cast<size_t>(iSlot)];
    if (r < 0 && m_pCur) r = m_pCur->iGetIndexByName(kFields[iSlot]);
    return r;
}

// A field the row does not have reads as 0. The early return also covers a null m_pCur as long as
// the slot has not been resolved.
int32_t C_IndexesInfo::iField(int iSlot) {
    const int i = iIndex(iSlot);
    return i < 0 ? 0 : m_pCur->iGetInt32ByIndex(i);
}

// Returns the colour attribute and fills one of the outputs: sText for name and code, lValue for
// the numeric columns. 0 means no row or an unknown id.
int C_IndexesInfo::iColumnValue(int iId, std::string& sText, int32_t& lValue) {
    sText.clear();
    lValue = 0;
    if (!m_pCur) return 0;
    // The reference price is kept in the row, since the colours and the change column need it too.
    // 0 counts as not read yet; once set, it is renewed by bColumnChanged(9).
    if (m_lReference == 0) m_lReference = iField(9);
    switch (iId) {
    case 0:
    case 1: {
        const int i = iIndex(iId);
        std::string s = i < 0 ? std::string() : m_pCur->sGetTextByIndex(i, "");
        // Cuts the text at its first zero byte, so padding behind it does not count towards the 11
        // passed to sShortenedText.
        s.resize(std::min(s.size(), std::strlen(s.c_str())));
        sText = sShortenedText(s, 11);
        return uColour(iId == 0 ? 14 : 7);
    }
    case 2: case 3: case 4: case 6: case 7: case 8:
        lValue = iField(iId);
        // With a reference of 10000, a price of 10050 gets colour 12, 9990 gets 11 and 10000
        // itself gets 15.
        return uColour(lValue > m_lReference ? 12 : lValue < m_lReference ? 11 : 15);
    case 9: lValue = m_lReference; return uColour(15);
    case 10: {
        const int32_t p = iField(4);
        // Without a trade or a reference there is no change to show. Without this test a last
        // price of 0 against a reference of 10000 would appear as -10000.
        if (p == 0 || m_lReference == 0) return uColour(15);
        // Subtracted in 64 bits, so two extreme 32-bit prices cannot overflow during the
        // subtraction. 10050 against 10000 gives 50.
        lValue = static_cast<int32_t>(static_cast<int64_t>(p) - m_lReference);
        return uColour(lValue > 0 ? 12 : lValue < 0 ? 11 : 15);
    }
    case 5:
    case 11: lValue = iField(iId); return uColour(15);
    default: return 0;
    }
}

// Tells whether a cell needs to be lit, by asking the row for a change of the field behind it.
// Name and code report no change.
bool C_IndexesInfo::bColumnChanged(int iId) {
    if (!m_pCur) return false;
    switch (iId) {
    case 2: case 3: case 5: case 6: case 7: case 8: case 11: {
        const int i = iIndex(iId);
        return i >= 0 && m_pCur->bGetFieldToDataSet(i);
    }
    case 4:
    case 10: {
        // One mark for both: the change column lights with the last price
        // even when the price column has already taken the change.
        const int i = iIndex(4);
        // Once the mark is set, the field is not asked again, and the price and change columns
        // both answer true.
        if (m_bPriceMark || (i >= 0 && m_pCur->bGetFieldToDataSet(i))) {
            m_bPriceMark = 1;
            return true;
        }
        return false;
    }
    case 9: {
        const int i = iIndex(9);
        if (i < 0 || !m_pCur->bGetFieldToDataSet(i)) return false;
        // Renews the cached reference together with the report; otherwise the colours and the
        // change would still be worked out from the old one.
        m_lReference = m_pCur->iGetInt32ByIndex(i);
        return true;
    }
    default: return false;
    }
}

// All price columns and the change share the one decimals field of the row, so they line up.
// Volume, open interest and the texts have 0.
int C_IndexesInfo::iColumnDecimals(int iId) {
    if (!m_pCur) return 0;
    switch (iId) {
    case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10:
        // From a server record: never more digits than a cell can show.
        return std::clamp<int32_t>(iField(12), 0, 8);
    default: return 0;
    }
}

// Null for a row out of range, which lets callers pass a cursor of -1. The row stays owned by this
// object.
N_Frame::I_Stock_Info* C_IndexesData::pRow(int i) {
    if (i < 0 || i >= iRowCount()) return nullptr;
    return &m_vRows[static_cast<size_t>(i)];
}

bool C_IndexesData::bCaption(std::string& sCaption) {
    sCaption = "國  際";
    return true;
}

// One entry per key, created on first use and returned unchanged later. The rows keep raw pointers
// to pCur, so entries must stay in the map as long as rows use them.
C_IndexesData::T_Entry& C_IndexesData::rGetCommodity(const T_StockInfoKeys& tKey) {
    T_Entry& e = m_mCommodities[tKey];
    if (!e.pCommodity) {
        e.pCommodity = std::make_unique<C_Commodity>(tKey);
        e.pCur = std::make_unique<N_ApKernel::C_CurStatus>();
        // The view's own names ("…近", "…遠") and codes, not the store's.
        e.pCommodity->oGetCurStatus(*e.pCur, kKernel);
    }
    return e;
}

// ---- linkage group, layout, near/far file ---------------------------------------------

void vSetLinkGroup(int iGroup) {
    // The one setter of every screen: it writes every "連動" row of the
    // table and keeps values outside -1..9 out of the file.
    N_Frame::vSaveLinkChannel(iGroup);
}

// Turns the layout byte into a frame mode: 15, 12, 10 and 8 belong to modes 5, 3, 1 and 4.
int iIndexesFrameMode(uint8_t b) {
    // The four codes by the frame's table; any other byte by its bits.
    static const int kModes[4] = {5, 3, 1, 4};
    if (const int m = N_Frame::iFrameModeOfCode(b, kModes); m >= 0) return m;
    // The full low half is tested first because it also contains bits 4 and 2. A byte ending in 6
    // has both of those bits and takes mode 3, since 4 is tested before 2.
    if ((b & 0x0F) == 0x0F) return 5;
    if (b & 4) return 3;
    if (b & 2) return 1;
    return 4;
}

// Steps through the cycle 15, 12, 10, 8 and back to 15. The upper half of the byte is dropped, and
// a byte with none of the tested bits starts again at 15.
uint8_t byNextIndexesLayout(uint8_t b) {
    if ((b & 0x0F) == 0x0F) return 12;
    if (b & 4) return 10;
    if (b & 2) return 8;
    return 15;
}

// Changes iFlag just when a row was read. With no file, an unreadable table or an empty one the
// caller's value stays, so it acts as the default.
void vReadIndexesNearFar(int32_t& iFlag) {
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sTaskFile("Index_EV.DAT")), in);
    if (!in) return;
    C_DataSetTable t;
    if (!t.vRead(in)) {
        iBugOut(0, "[國際指數報價] Index_EV.DAT 無法讀取, 近遠月旗標[%d]", static_cast<int>(iFlag));
        return;
    }
    C_DataSetRow r = t.tBegin();
    if (r.bIsValid()) iFlag = r.tGetCell("NearFarFlag").lGetInt32();
}

// Replaces the whole file with a table of one row. False means nothing was written because a
// layout reload is pending, or that opening or writing failed.
bool bWriteIndexesNearFar(int32_t iFlag) {
    if (N_Frame::bLayoutReloadPending()) return false;
    std::ofstream out(N_Platform::sNativePath(sTaskFile("Index_EV.DAT")), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    C_DataSetTable t("Index_EV");
    C_DataSetTableRef(&t).bAddInt32Column("NearFarFlag");
    C_DataSetRow r = t.tBegin();
    r.vAppendRow();
    r.tGetCell("NearFarFlag").vSetInt32(iFlag);
    t.vWrite(out);
    // Closed before the stream is tested, so an error in flushing the last bytes also counts as a
    // failure.
    out.close();
    return static_cast<bool>(out);
}

// vInit and bReloadDue both take their keys from here with the same flag, which is what makes the
// two counts comparable.
std::vector<T_StockInfoKeys> vIndexesBoardKeys(bool bNearFar) {
    std::vector<T_StockInfoKeys> v;
    vGetKernelKeys(N_ApKernel::pGetLookupManager(), kKernel, v, bNearFar);
    return v;
}

// ---- the screen -------------------------------------------------------------------

C_IndexesScreen::C_IndexesScreen(int iWidth, int iHeight)
    : m_iWidth(iWidth), m_iHeight(iHeight), m_iFont(iGetFontSize()), m_iSecondFont(iGetSecondFontSize()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    m_dwLastCheck = m_dwNextCheck = N_Platform::dwGetTickCount();
    // Remembers the counter as the board found it. bReloadDue compares against this value and does
    // not renew it, so a change stays visible until a new screen object is made.
    if (I_KernelRecordLink* p = pKernelRecordLink()) m_iReloadCounter = p->iGetFuturesValue();
    m_oTitle.vInitTitles();
}

C_IndexesScreen::~C_IndexesScreen() = default;

// Must run before iRun. If the screen record cannot be read it stops early: the board has no rows,
// the list gets no views here, and m_bRecordRead stays false so that vSaveRecord leaves the record
// alone.
void C_IndexesScreen::vInit(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    if (m_pNavigator) m_pNavigator->iSetListType(16);
    m_oRecord.vReset();
    // Read before the keys are fetched, since the flag decides which commodities they cover.
    vReadIndexesNearFar(m_iNearFar);
    m_tPacked = T_PackedScreen{};
    m_iRight = m_iWidth - 2;
    m_iBottom = m_pFrame->m_iFrameTop - 1 - 3;
    m_bRecordRead = m_oRecord.bReadSetting() && m_oRecord.bToPacked(&m_tPacked);
    if (!m_bRecordRead) {
        iBugOut(0, "[國際指數報價] 報價設定無法讀取, 不列商品");
        return;
    }
    // Anything but 1 counts as block 0. vSaveRecord applies the same rule, so the cursor row is
    // read from the block it was written to.
    const int iActive = m_tPacked.active == 1 ? 1 : 0;
    const int32_t iStored = m_tPacked.blocks[iActive].cur_pos;
    m_pFrame->m_iMode = iIndexesFrameMode(m_tPacked.lower_flag);
    // The mode has to be set before the layout. The layout settles the frame's top, so m_iBottom
    // is worked out again after it.
    m_pFrame->vLayout();
    m_iBottom = m_pFrame->m_iFrameTop - 1 - 3;
    m_vKeys = vIndexesBoardKeys(m_iNearFar != 0);
    // Counts the keys, not the rows. Keys without a valid commodity or kernel get no row below,
    // and comparing rows with keys in bReloadDue would then ask for a rebuild at every check.
    m_iKeyCount = static_cast<int>(m_vKeys.size());
    for (const T_StockInfoKeys& k : m_vKeys) {
        C_IndexesData::T_Entry& e = m_oData.rGetCommodity(k);
        if (e.pCommodity->bIsValid() && e.pCur->pGetKernel()) m_oData.vAppendRow(e.pCur.get());
    }
    // A stored row from another list (or a damaged file) stays inside the rows.
    const int n = m_oData.iRowCount();
    // A stored 30 with 12 rows becomes 11. An empty list gives -1, which pRow answers with null.
    m_iCursorRow = n == 0 ? -1 : std::clamp<int32_t>(iStored, 0, n - 1);
    m_oList.vInit(m_iLeft, m_iTop, m_iRight, m_iBottom);
    m_oList.vSetFontSize(m_iSecondFont, m_iSecondFont);
    // The list gets plain pointers to members of this screen, so it must not be used after the
    // screen is gone.
    m_oList.m_pTitle = &m_oTitle;
    m_oList.m_pData = &m_oData;
    // A strip seven half-width characters wide in the bottom right corner: with font 24 it is 84
    // pixels wide.
    m_oList.vSetInfoRect(m_iWidth - 7 * (m_iFont / 2), m_iHeight - m_iFont, m_iWidth, m_iHeight);
    m_oList.bCreateViews();
    if (m_iCursorRow >= 0) m_oList.m_iPendingJump = m_iCursorRow;
    m_dwLastCheck = N_Platform::dwGetTickCount();
    m_dwNextCheck = m_dwLastCheck + kFirstCheckMs;
    iBugOut(0, "[國際指數報價] 商品[%d] 列[%d] 近遠月[%d] 游標[%d]", m_iKeyCount, n, static_cast<int>(m_iNearFar),
            m_iCursorRow);
}

// Cheap to call in every pass: until the due time it returns at once, and after that it does the
// real check and sets the next time kCheckMs ahead.
bool C_IndexesScreen::bReloadDue() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // A count that wrapped past 2^32 while the due time did not is due.
    const bool bWrapped = dwNow < 0x10000000u && m_dwNextCheck > 0xEFFFFFFFu;
    // With a due time of 0xFFFFFF00 and a clock of 0x00000010 the plain comparison would hold the
    // check back for weeks; the wrap test lets it through.
    if (dwNow < m_dwNextCheck && !bWrapped) return false;
    m_dwLastCheck = dwNow;
    m_dwNextCheck = dwNow + kCheckMs;
    if (I_KernelRecordLink* p = pKernelRecordLink())
        if (p->iGetFuturesValue() != m_iReloadCounter) return true;
    return static_cast<int>(vIndexesBoardKeys(m_iNearFar != 0).size()) != m_iKeyCount;
}

void C_IndexesScreen::vDrawAll() {
    N_Frame::vClearToTVModeArea();
    vSetColor(3);
    vSetLineStyle(0, 0xFFFF, 1);
    // Two rectangles, 2 and 1 pixels outside the list area, make a border two pixels thick.
    for (int i = 0; i < 2; ++i) vDrawRectangle(m_iLeft - 2 + i, m_iTop - 2 + i, m_iRight + 2 - i, m_iBottom + 2 - i);
    m_pFrame->bUpdate(1);
    m_oList.vDraw();
    // With no rows or no keys the caption is drawn here on its own bar. The bar is three font
    // sizes wide, the room for two full-width characters and two half-width spaces.
    if (m_oData.iRowCount() == 0 || m_iKeyCount == 0) {
        vSetFillStyle(1, 6);
        vDrawBar(2, 2, 3 * m_iFont + 2, m_iFont + 2);
        std::string s;
        m_oData.bCaption(s);
        vTextOutSize(2, 3, s, 15, m_iFont);
    }
}

std::string C_IndexesScreen::sCursorKeyText() {
    int iRow = m_iCursorRow;
    // Asks the list for its current row, so the text follows a cursor that has moved since
    // m_iCursorRow was last set.
    m_oList.bGetCursorRow(iRow);
    auto* p = dynamic_cast<C_IndexesInfo*>(m_oData.pRow(iRow));
    // The cast of a null row is null too, so this also covers an empty list and a row out of
    // range.
    if (!p || !p->pCurStatus()) return std::string();
    return T_StockInfoKeys::sKeyText(p->pCurStatus()->oGetKey());
}

void C_IndexesScreen::vSendLinkage() {
    if (!g_tConfig.bQuoControl || m_iKeyCount == 0) return;
    const std::string sKey = sCursorKeyText();
    if (sKey.empty()) return;
    // Bounded there: the key text at 99 characters, each message at 255.
    N_Frame::vSendQuoteLinkage(kLinkScreen, sKey);
    iBugOut(0, "[國際指數報價] 連動[%s][%s]", N_Shell::sLastLinkText(N_Shell::kLinkTick, 0).c_str(),
            N_Shell::sLastLinkText(N_Shell::kLinkChart, 0).c_str());
}

void C_IndexesScreen::vQuoteType(int iType) {
    // Declared before rw, so it is still alive when rw is destroyed.
    C_NavigatorChoice choice(m_pNavigator);
    C_ReadWrite_SCREEN rw(&choice);
    rw.bSetQuoType(static_cast<uint8_t>(iType));
}

// Works from m_iCursorRow and not from the list, so callers bring that member up to date first.
// Without a row or a navigator nothing changes.
void C_IndexesScreen::vMakeCurrent() {
    auto* p = dynamic_cast<C_IndexesInfo*>(m_oData.pRow(m_iCursorRow));
    if (!p || !p->pCurStatus() || !m_pNavigator) return;
    T_CommodityLocator loc;
    loc.vSetKey(p->pCurStatus()->oGetKey());
    m_pNavigator->iSetCurStockKey(loc);
}

// Leaves for iResult with the cursor row as the navigator's current stock. With no rows it returns
// 0, which keeps the board open.
int C_IndexesScreen::iEnter(int iResult) {
    if (m_oData.iRowCount() == 0) return 0;
    vQuoteType(16);
    if (m_pNavigator) m_pNavigator->iSetListType(16);
    vMakeCurrent();
    // Makes iRun save the record on the way out, so the board opens again at this row.
    m_bChanged = true;
    return iResult;
}

int C_IndexesScreen::iTypedCode(int iKey) {
    if (!m_pNavigator) return 0;
    const int r = rIndexesBoardServices().iKeyInCommodity(iKey, *m_pNavigator);
    // Results 301 to 400 stand for sector lists 0 to 99: 305 gives list 4 and the file
    // KINDST4.DAT.
    if (r >= 301 && r <= 400) {
        const int g = r - 301;
        m_pNavigator->iSetListType(33);
        C_StockList& l = m_pNavigator->rActive();
        l.m_iListType = 33;
        l.m_iCategory = g;
        l.vClear();
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", g);
        l.bLoadFile(sz, true);
        // Index and category are set after the load, so their final values do not depend on what
        // loading did to them.
        l.m_iCurIndex = 0;
        l.m_iCategory = g;
        vSendLinkage();
        // Stored after the list is set up, because for type 33 C_NavigatorChoice supplies the
        // navigator's category as the user sector.
        vQuoteType(33);
        return SCREEN_QUOTE_MAIN;
    }
    // Other positive results are screen codes already. Zero and negative ones keep the board open.
    if (r >= 1) {
        vSendLinkage();
        vQuoteType(16);
        return r;
    }
    return 0;
}

// A double click may mean the frame, a title or a row. The column is looked up before vClickAt
// moves the cursor, and the second view is asked when the first has none at that point.
int C_IndexesScreen::iDoubleClick(int x, int y) {
    int iTitle = -1;
    if (N_Frame::C_NewQView* v = m_oList.m_pView.get()) iTitle = v->iColumnAt(x, y);
    if (iTitle < 0)
        if (N_Frame::C_NewQView* v = m_oList.m_pView2.get()) iTitle = v->iColumnAt(x, y);
    m_oList.vClickAt(x, y);
    m_oList.bGetCursorRow(m_iCursorRow);
    const int h = m_pFrame->iHitTest(x, y);
    // A positive hit goes out as the result. Column 0 then opens the full menu, a hit of 0 shows
    // the news, and what is left counts as Enter on the row.
    if (h > 0) return h;
    if (iTitle == 0) return iOnKey(kF1);
    if (h == 0) return iOnKey(kCtrlN);
    return iEnter(kLinkScreen);
}

// The board itself: its titles, layout, font, menus, announcements, near or far
// month, and the mouse on its list.
int C_IndexesScreen::iOnBoardKey(int iKey, int x, int y) {
    I_IndexesBoardServices& s = rIndexesBoardServices();
    switch (iKey) {
    // A pass without a key counts as taken, so the other handlers are not asked.
    case 0: return 0;
    case '-':
        if (!s.bRunTitleDialog(m_oTitle, m_iLeft, m_iTop, m_iRight, m_iBottom, m_iSecondFont)) return 0;
        m_bChanged = true;
        return kOwnCode;
    case 'L':
        // The byte is changed in the packed record and nothing is redrawn here. It takes effect
        // when the record has been saved and vInit reads it again, so m_bChanged must be set.
        m_tPacked.lower_flag = byNextIndexesLayout(m_tPacked.lower_flag);
        m_bChanged = true;
        return kOwnCode;
    case 'U':
        if (!s.bRunFontDialog()) return 0;
        m_bChanged = true;
        return kOwnCode;
    case kF1:
    case kRightButton: {
        const int c = s.iRunMenu(sMenuText(iKey == kF1), iKey == kRightButton, x, y);
        // The choice is posted as a key and comes back through iRun, so a menu row takes the same
        // path as the key it stands for.
        if (c != 0) bPostKey(c, 0);
        return 0;
    }
    case kShiftF1:
    case kShiftF2:
        s.vShowAnnouncement(iKey == kShiftF2);
        m_bChanged = true;
        return kOwnCode;
    case kCtrlJ:
        m_iNearFar = m_iNearFar ? 0 : 1;
        // Written at once, because the rebuilt board takes the flag from the file and not from
        // this object.
        bWriteIndexesNearFar(m_iNearFar);
        return kOwnCode;
    case kLeftButton:
        // Events that are not from the mouse carry -1 as position; then the cursor stays where it
        // is.
        if (x >= 0) m_oList.vClickAt(x, y);
        m_oList.bGetCursorRow(m_iCursorRow);
        // The navigator is set before the linkage goes out, and both use the row that was just
        // clicked.
        vMakeCurrent();
        vSendLinkage();
        return 0;
    case kDoubleClick: return iDoubleClick(x, y);
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen.
int C_IndexesScreen::iOnScreenKey(int iKey) {
    I_IndexesBoardServices& s = rIndexesBoardServices();
    switch (iKey) {
    case kEnter: return iEnter(kLinkScreen);
    case kEsc:
        vQuoteType(16);
        bWriteIndexesNearFar(m_iNearFar);
        return SCREEN_START;
    case kF2: vQuoteType(16); return SCREEN_MARKET_TREND;
    case kF3: {
        C_ReadWrite_SCREEN rw;
        rw.bReadSetting();
        // The list stored last is offered to the chooser, and the number it returns is stored as
        // the quote type.
        const int n = s.iSelectUserStockList(rw.iGetUserStockItem());
        vQuoteType(n);
        return SCREEN_QUOTE_MAIN;
    }
    case kF4: vQuoteType(1); return SCREEN_QUOTE_MAIN;
    case kF5: vQuoteType(16); return SCREEN_SECTOR_TREND;
    case kF6: vQuoteType(16); return SCREEN_MARKET_DETAIL;
    case kF7: vQuoteType(16); return SCREEN_WAVE_ANALYSIS;
    // Like Enter, this does nothing while the list is empty.
    case kF8: return iEnter(172);
    case kF9: return iEnter(173);
    case kShiftF4: vQuoteType(35); return SCREEN_QUOTE_MAIN;
    case kShiftF5: return SCREEN_TRADING_STATE;
    case kShiftF6: return SCREEN_PRICE_VOLUME_ALERT_BOARD;
    case kClosing: return SCREEN_START;
    case kRedraw: return kOwnCode;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that leave for the quote main screen's other lists and markets.
int C_IndexesScreen::iOnQuoteTypeKey(int iKey) {
    I_IndexesBoardServices& s = rIndexesBoardServices();
    switch (iKey) {
    case kCtrlP: vQuoteType(47); return SCREEN_QUOTE_MAIN;
    case kCtrlF2: vQuoteType(12); return SCREEN_EMERGING_QUOTE;
    case kCtrlF3: vQuoteType(3); return SCREEN_QUOTE_MAIN;
    case kCtrlF8: return 0;  // the board itself: nothing to open
    case kCtrlF9: vQuoteType(18); return SCREEN_SPREAD_QUOTE_LIST;
    case kCtrlF10: vQuoteType(23); return SCREEN_INTERNATIONAL_QUOTE_LIST;
    case kAltH:
        // A result of 0 or less leaves the navigator untouched and keeps the board open.
        if (s.iMarketMenu() <= 0) return 0;
        if (m_pNavigator) m_pNavigator->m_iScreenCode = 278;
        return SCREEN_QUOTE_MAIN;
    case kAltN: vQuoteType(19); return SCREEN_ADVISOR_PICKS;
    case kAltF2:
        // Index and single-stock futures both go to the quote main screen; this mode, 0 here and 1
        // for Alt+F6, is set on the navigator along with the quote type.
        if (m_pNavigator) m_pNavigator->m_iFutMode = 0;
        vQuoteType(4);
        return SCREEN_QUOTE_MAIN;
    case kAltF3: vQuoteType(2); return SCREEN_QUOTE_MAIN;
    case kAltF5: vQuoteType(48); return SCREEN_QUOTE_MAIN;
    case kAltF6:
        if (m_pNavigator) m_pNavigator->m_iFutMode = 1;
        vQuoteType(46);
        return SCREEN_QUOTE_MAIN;
    case kAltF7: vQuoteType(16); return SCREEN_INTERNATIONAL_INDICES;
    case kAltF8: {
        vQuoteType(14);
        if (m_pNavigator) m_pNavigator->iSetListType(14);
        C_ReadWrite_SCREEN rw;
        // Type 14 is written again on a freshly read record, and saved just when that read
        // succeeds, so a failed read is not written back.
        if (rw.bReadSetting()) {
            rw.vSetQuoType(14);
            rw.bSaveSetting();
        }
        return SCREEN_QUOTE_MAIN;
    }
    case kAltShiftF1: vQuoteType(41); return SCREEN_QUOTE_MAIN;
    case kAltShiftF2: vQuoteType(42); return SCREEN_QUOTE_MAIN;
    default: break;
    }
    return kKeyNotTaken;
}

// The web pages, the kernel's trace, the news and the layouts.
int C_IndexesScreen::iOnServiceKey(int iKey) {
    I_IndexesBoardServices& s = rIndexesBoardServices();
    switch (iKey) {
    case kShiftF11: s.vOpenWebPage("基本分析"); return 0;
    case kCtrlE:
        // The futures kernel's dump into the trace, as the other overview screens do.
        if (N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager())
            if (N_ApKernel::C_Kernel* k = m->pFindKernel("台指")) k->vShowAll();
        return 0;
    case kCtrlI: s.vOpenWebPage("產業總覽(加值功能)"); return 0;
    case kCtrlN:
        s.vShowNews();
        // The key returns 0 and the loop goes on, so the whole screen is painted again here after
        // the news.
        vDrawAll();
        return 0;
    case kCtrlAltF10: N_Frame::bSaveLayoutScenario(); return 0;
    case kTeaching: s.vOpenWebPage("雲梭星線上教學網頁"); return 0;
    case kForum: s.vOpenWebPage("產品交流FB"); return 0;
    case kNotes: s.vOpenWebPage("投資筆記"); return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// Each handler answers kKeyNotTaken to pass the key on; 0 means taken and stay, other values leave
// the board. m_bChanged is cleared first, so it speaks for this key alone.
int C_IndexesScreen::iOnKey(int iKey, int x, int y) {
    m_iKey = iKey;
    m_bChanged = false;
    if (const int r = iOnBoardKey(iKey, x, y); r != kKeyNotTaken) return r;
    if (const int r = iOnScreenKey(iKey); r != kKeyNotTaken) return r;
    if (const int r = iOnQuoteTypeKey(iKey); r != kKeyNotTaken) return r;
    if (const int r = iOnServiceKey(iKey); r != kKeyNotTaken) return r;
    int r = 0;
    if (iKey >= kLinkNone && iKey <= kLink9) {
        vSetLinkGroup(iKey - kLink0);
        return 0;
    }
    // Asked before the digits are treated as a typed code, so a layout switch has priority.
    if (N_Frame::bSwitchLayoutScenario(iKey)) return SCREEN_LAYOUT_RELOAD;
    if (iKey == '.' || (iKey >= '0' && iKey <= '9')) r = iTypedCode(iKey);
    switch (iKey) {
    case kPgUp: case kPgDn: case kEnd: case kHome: case kUp: case kDown: case kShiftUp: case kShiftDown:
        // The list has already handled the key in iRun, so the linkage carries the row the cursor
        // is on now. r stays 0 and the board remains open.
        vSendLinkage();
        break;
    default: break;
    }
    return r;
}

// Writes back two things, the cursor row and the layout byte. It does nothing when the record was
// not read at the start or a layout reload is pending.
void C_IndexesScreen::vSaveRecord() {
    if (!m_bRecordRead || N_Frame::bLayoutReloadPending()) return;
    const int iActive = m_tPacked.active == 1 ? 1 : 0;
    // A cursor of -1, from an empty list, is stored as 0.
    m_tPacked.blocks[iActive].cur_pos = static_cast<int16_t>(std::max(0, m_iCursorRow));
    C_ReadWrite_SCREEN rw;
    // Read again, not written from m_tPacked: vQuoteType may have stored a new type since vInit,
    // and the old copy would undo it.
    if (!rw.bReadSetting()) rw.vReset();
    // The record as it is now (quote types the keys stored), with the
    // board's cursor row and layout byte.
    T_PackedScreen now{};
    if (rw.bToPacked(&now)) {
        now.blocks[iActive].cur_pos = m_tPacked.blocks[iActive].cur_pos;
        now.lower_flag = m_tPacked.lower_flag;
        rw.vFromPacked(now);
    }
    rw.bSaveSetting();
}

// Runs until something gives a nonzero code: a key, a due reload or a reload notice. The frame,
// the list and both reload checks get their turn on events without a key as well.
int C_IndexesScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    vDrawAll();
    vSendLinkage();
    // The exchange-rate kernel clears with "DUroExchange清盤" and reports a
    // reloaded file as "GlobalForeignExchangeKernel": each rebuilds the board.
    static const std::vector<T_ReloadAction> kReloads = {
        {"DUroExchange清盤", kOwnCode}, {"DUroExchange", kOwnCode}, {"GlobalForeignExchangeKernel", kOwnCode}};
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // Events other than key and mouse count as key 0. The closing code is tested separately,
        // whatever the kind of event.
        int k = ev.iKind == N_GUI::GUI_EVENT_KEY || ev.iKind == N_GUI::GUI_EVENT_MOUSE ? ev.iCode : 0;
        if (ev.iCode == N_GUI::GUI_CODE_CLOSING) k = kClosing;
        if (k == KEY_CHAR_EVENT) k = 0;
        if (k == kWheelUp) k = kPgUp;
        if (k == kWheelDown) k = kPgDn;
        m_pFrame->bUpdate(0);
        const bool bMouse = ev.iKind == N_GUI::GUI_EVENT_MOUSE;
        // Every pass: the list also repaints the cells that changed.
        m_oList.iOnKey(bMouse ? 0 : k);
        int r = 0;
        // When a rebuild is due, the key of this pass does not reach iOnKey.
        if (bReloadDue()) {
            iBugOut(0, "[國際指數報價] 商品變動, 重建");
            r = kOwnCode;
        } else {
            // Taken after the list has handled the key and before iOnKey, whose handlers work from
            // m_iCursorRow.
            m_oList.bGetCursorRow(m_iCursorRow);
            r = iOnKey(k, bMouse ? ev.iX : -1, bMouse ? ev.iY : -1);
        }
        std::string sText;
        // A notice replaces any result the key gave: even a key that leads to another screen then
        // ends in a rebuild.
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwnCode) {
            iBugOut(0, "[國際指數報價] [%s] 重建", sText.c_str());
            N_Platform::vSleep(1);
            r = kOwnCode;
        }
        if (r == 0) continue;
        // Saved before returning, so the next vInit finds the new layout byte and cursor row.
        if (m_bChanged) vSaveRecord();
        reload.vClose();
        return r;
    }
}

// F1 asks for the full menu, the right button for the short one. Both tables are static and built
// on first use. Each row names its key as text, and a chosen row comes back as that key.
std::string C_IndexesScreen::sMenuText(bool bFull) {
    using R = N_Frame::T_HelpMenuRow;
    using N_OverviewMenus::oRow;
    static const R kFull[] = {
        N_Frame::oHelpRows(N_OverviewMenus::kMainScreens),
        N_Frame::oHelpSubMenu("商品報價"),
        oRow("F3", "自選股票報價"),
        oRow("F4", "上市股票報價"),
        oRow("A_F3", "上櫃股票報價"),
        oRow("S_F4", "上市櫃股票報價"),
        oRow("C_F2", "興櫃股票報價"),
        oRow("C_F3", "權證綜合報價"),
        oRow("A_F2", "指數期貨報價"),
        oRow("A_F6", "個股期貨報價"),
        oRow("A_F8", "股票選檡權報價"),
        oRow("C_F8", "國際商品報價"),
        oRow("C_F9", "期貨價差商品報價"),
        oRow("A_F7", "國際重要指數"),
        oRow("C_F10", "國際指數報價"),
        oRow("C_P", "ETF股報價"),
        oRow("A_F5", "類股報價"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("特別報價"),
        oRow("C_J", "現貨與近遠月商品顯示"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("設定"),
        N_Frame::oHelpRows(N_OverviewMenus::kSettingRows),
        oRow("-", "報價項目設定"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("重要資訊"),
        oRow("C_N", "即時新聞總覽"),
        oRow("S_F11", "進階基本分析Web"),
        oRow("S_F1", "交易所公告"),
        oRow("S_F2", "交易所緊急公告"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpRows(N_OverviewMenus::kAddedValueAndProducts),
    };
    // Besides the screens, this table offers L, - and U, which iOnBoardKey handles on the board
    // itself.
    static const R kShort[] = {
        N_Frame::oHelpRows(N_OverviewMenus::kShortHead),
        oRow("F8", "日線技術分析"),
        oRow("F9", "分線技術分析"),
        oRow("A_F2", "台指期價報價"),
        oRow("A_F3", "上櫃股票報價"),
        oRow("A_F8", "股票選擇權報價"),
        oRow("C_F2", "興櫃報價"),
        oRow("C_F3", "權證綜合報價"),
        oRow("C_F9", "價差報價"),
        oRow("C_F10", "國際指數報價"),
        oRow("A_F7", "國際重要指數"),
        oRow("S_F11", "進階基本分析"),
        oRow("C_I", "產業總覽"),
        N_Frame::oHelpSeparator(""),
        oRow("C_N", "即時新聞總覽"),
        oRow("S_F1", "交易所公告"),
        oRow("S_F2", "交易所緊急公告"),
        oRow("L", "指數及新聞列切換"),
        oRow("-", "報價項目設定"),
        oRow("U", "報價字型切換"),
        N_Frame::kHelpLayoutMenu,
    };
    return bFull ? N_Frame::sHelpMenuText(kFull, false) : N_Frame::sHelpMenuText(kShort, false);
}

// ---- entry ---------------------------------------------------------------------------

int32_t iIndexesBoard(C_SHUTTLE* pNavigator) {
    try {
        // With nothrow, null covers a failed allocation of the screen itself; what its constructor
        // throws goes to the handler below.
        std::unique_ptr<C_IndexesScreen> p(new (std::nothrow) C_IndexesScreen(iGetScreenWidth(), iGetScreenHeight()));
        if (!p) return SCREEN_QUOTE_MAIN;
        p->vInit(pNavigator);
        const int r = p->iRun();
        iBugOut(0, "[國際指數報價] OUT [%d] 列[%d]", r, p->rData().iRowCount());
        // What each row showed last: name, code, last, change and reference
        // in the row's decimals.
        for (int i = 0; i < p->rData().iRowCount(); ++i) {
            N_Frame::I_Stock_Info* pRow = p->rData().pRow(i);
            if (!pRow) continue;
            std::string sName, sCode, s;
            int32_t l = 0, lLast = 0, lChange = 0, lReference = 0;
            // l and s just take the outputs not needed here: columns 0 and 1 give text, the others
            // a value.
            pRow->iColumnValue(0, sName, l);
            pRow->iColumnValue(1, sCode, l);
            pRow->iColumnValue(4, s, lLast);
            pRow->iColumnValue(10, s, lChange);
            pRow->iColumnValue(9, s, lReference);
            iBugOut(0, "[國際指數報價] 列 %s %s 成交[%d] 漲跌[%d] 參考[%d] 小數[%d]", sName.c_str(), sCode.c_str(), lLast,
                    lChange, lReference, pRow->iColumnDecimals(4));
        }
        return r;
    } catch (const std::exception& e) {
        iBugOut(0, "[國際指數報價] 例外 %s", e.what());
        return SCREEN_QUOTE_MAIN;
    }
}

void vRegisterIndexesBoardScreen() {
    // The entry ignores its call arguments and always runs the board on the shared shuttle.
    vRegisterEntry("iInternationalQuoteBoard", [](T_EntryCall&) {
        return iIndexesBoard(&rReadyScreenShuttle());
    });
}

}  // namespace N_Overview
