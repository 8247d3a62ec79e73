/*
 * Runs a screen of up to ten tick-chart boxes over a settings file. vInitial loads the settings,
 * builds and places the boxes and opens the reload listener; iRun then takes one event per pass,
 * dispatches it to the controls, maps it to a result and refreshes the boxes. A negative result
 * keeps the loop going, any other is the screen code to leave with. The box vector is shared by
 * the layout, the cursor, the handlers and the application, which work with the boxes' addresses,
 * so it must not grow or shrink while the loop runs. Destroying the screen writes the settings
 * back.
 */
#include "screens/overview/AbroadIndex.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/ScreenLoopServices.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GuiEvent.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/TradeReportKeys.h"
#include "shell/MappingTable.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>

namespace N_Overview {

namespace {

// The file and table names are the stored format, used by both the reader and the writer; changing
// one makes existing files read as if that part were missing.
constexpr const char* kFile = "RT_INDEX.DAT";
constexpr const char* kItems = "自定國際指數商品";
constexpr const char* kLower = "Lower設定";
constexpr const char* kRateTable = "漲跌(幅)切換設定";
constexpr const char* kPreQuote = "前一報價畫面設定";
// A cell written from a box holds at most 21 bytes, the NUL included.
constexpr size_t kCellBytes = 20;
constexpr size_t kMenuItemBytes = 100;

// Key codes: Shift 256, Ctrl 512, Alt 1024 over the base key.
constexpr int kF2 = KEY_F2, kF4 = KEY_F4, kF5 = KEY_F5, kF6 = KEY_F6;
constexpr int kF7 = KEY_F7, kF8 = KEY_F8, kF9 = KEY_F9, kF10 = KEY_F10;
constexpr int kCtrlB = KEY_CTRL | 'B', kCtrlE = KEY_CTRL | 'E', kCtrlF12 = KEY_CTRL | KEY_F12, kAltF12 = KEY_ALT | KEY_F12;

// The position is the mode number and the text is what the file stores, so reordering changes the
// meaning of saved modes.
const char* const kLowerNames[6] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME",
                                    "LOWER_ALL"};

std::atomic<I_AbroadIndexServices*> g_pServices{nullptr};

// The text cut to at most n bytes on a whole character.
std::string sCut(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

C_DataSetTable* pEnsureStringTable(C_DataSet& rSet, const char* pszTable, std::initializer_list<const char*> il) {
    C_DataSetTable* t = rSet.pTable(pszTable);
    C_DataSetTableRef r(t);
    // The columns are requested on each write, whether the table came from the file or not, and
    // the results are not looked at.
    for (const char* psz : il) r.bAddStringColumn(psz, "");
    return t;
}

// The cell of the first row, the row appended when the table has none.
C_DataSetRow tFirstRow(C_DataSetTable* t) {
    C_DataSetRow row(t);
    if (!row.bIsValid()) row.vAppendRow();
    return row;
}

void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent) {
    // The data pointer is the box itself, as vControls registers it; passing anything else would
    // break this cast. Colour 15 marks the focused box and 0 the others.
    auto* p = static_cast<N_Chart::C_TickChartBox*>(pData);
    if (!p || !pEvent) return;
    p->rData().m_iFrameColor = pEvent->cState ? 15 : 0;
    p->vDraw();
}

void vOnButton(void* pData, N_GUI::T_GuiEvent*) {
    // Here the data pointer is the screen. The event is not examined: the cursor goes to whichever
    // box holds the focus when the handler runs.
    if (auto* p = static_cast<C_Abroad_Index*>(pData)) p->vCursorToFocus();
}

}  // namespace

I_AbroadIndexServices* pProgramAbroadIndexServices();

I_AbroadIndexServices& rAbroadIndexServices() {
    I_AbroadIndexServices* p = g_pServices.load();
    // The pointer set by vSetAbroadIndexServices is not owned here, so its object has to outlive
    // its use or be replaced with null first.
    return p ? *p : *pProgramAbroadIndexServices();
}

void vSetAbroadIndexServices(I_AbroadIndexServices* p) { g_pServices.store(p); }

// The match is exact, and an unknown or empty name gives 5, the same mode as "LOWER_ALL".
int32_t iAbroadLowerModeByName(const std::string& s) {
    for (int32_t i = 0; i < 6; ++i)
        if (s == kLowerNames[i]) return i;
    return 5;
}

// A number outside 0 to 5 is named "LOWER_ALL", so what gets written can be read back by
// iAbroadLowerModeByName.
const char* pszAbroadLowerModeName(int32_t i) { return i >= 0 && i < 6 ? kLowerNames[i] : kLowerNames[5]; }

std::vector<T_NameID> vDefaultAbroadBoxes() {
    // The order is the placement: vLayout fills five to a row, so JPY lands top left and HSI
    // bottom right.
    return {{1024, "JPY"}, {1024, "EUR"}, {1024, "TWD"}, {1584, "SHI"}, {1584, "KOR"},
            {1584, "NAS"}, {1584, "DJI"}, {1584, "SP5"}, {1584, "NKI"}, {1584, "HSI"}};
}

T_AbroadIndexSettings tReadAbroadIndexSettings(C_DataSet& rSet) {
    T_AbroadIndexSettings t;
    t.bFromFile = true;
    C_DataSetTable* pItems = rSet.pFindTable(kItems);
    C_DataSetRow row(pItems);
    // Ten slots are walked, and a bad row uses up its slot without giving a box. With eight rows,
    // one of them holding "abc" as ServiceId (atoi gives 0), the result is seven boxes from rows
    // plus two of "TWD", nine in all.
    for (int k = 0; k < 10; ++k) {
        if (!pItems || !row.bIsValid()) {
            t.vBoxes.push_back({1024, "TWD"});
            continue;
        }
        T_NameID id{std::atoi(row.tGetCell("ServiceId").sGetString().c_str()), row.tGetCell("SymbolId").sGetString()};
        if (id.iID != 0 && !id.sName.empty()) t.vBoxes.push_back(id);
        ++row;
    }
    if (C_DataSetTable* p = rSet.pFindTable(kLower)) {
        C_DataSetRow r(p);
        t.iLowerMode = r.bIsValid() ? iAbroadLowerModeByName(r.tGetCell("LowerFlag").sGetString()) : 5;
    }
    if (C_DataSetTable* p = rSet.pFindTable(kRateTable)) {
        C_DataSetRow r(p);
        const std::string s = r.bIsValid() ? r.tGetCell("UD/UDRateFlag").sGetString() : std::string();
        // Text other than the two exact words leaves the default 0 from the struct.
        if (s == "TRUE") t.bRate = 1;
        else if (s == "FALSE") t.bRate = 0;
    }
    if (C_DataSetTable* p = rSet.pFindTable(kPreQuote)) {
        C_DataSetRow r(p);
        if (r.bIsValid()) t.iPreviousQuote = r.tGetCell("PreQUote").lGetInt32();
    }
    return t;
}

void vWriteAbroadIndexSettings(const T_AbroadIndexSettings& t, C_DataSet& rSet) {
    C_DataSetTable* pItems = pEnsureStringTable(rSet, kItems, {"ServiceId", "SymbolId"});
    C_DataSetRow row(pItems);
    for (const T_NameID& id : t.vBoxes) {
        // Existing rows are overwritten from the first on, and a row is appended only when they
        // run out.
        if (!row.bIsValid()) row.vAppendRow();
        char ac[kCellBytes + 1];
        std::snprintf(ac, sizeof ac, "%d", id.iID);
        row.tGetCell("ServiceId").vSetString(ac);
        // A symbol over 20 bytes is shortened; if byte 20 would split a double-byte character,
        // that character is dropped whole and 19 bytes remain.
        row.tGetCell("SymbolId").vSetString(sCut(id.sName, kCellBytes));
        ++row;
    }
    tFirstRow(pEnsureStringTable(rSet, kLower, {"LowerFlag"}))
        .tGetCell("LowerFlag")
        .vSetString(pszAbroadLowerModeName(t.iLowerMode));
    tFirstRow(pEnsureStringTable(rSet, kRateTable, {"UD/UDRateFlag"}))
        .tGetCell("UD/UDRateFlag")
        .vSetString(t.bRate ? "TRUE" : "FALSE");
    C_DataSetTable* pPre = rSet.pTable(kPreQuote);
    C_DataSetTableRef(pPre).bAddInt32Column("PreQUote");
    tFirstRow(pPre).tGetCell("PreQUote").vSetInt32(t.iPreviousQuote);
}

T_AbroadIndexSettings tLoadAbroadIndexFile() {
    const std::string sPath = sWindowSystemFile(kFile);
    if (!N_Platform::bPathExists(sPath)) {
        // bFromFile stays false on this path, which tells the caller that these are defaults. The
        // file is written at once, so the next load finds one.
        T_AbroadIndexSettings t;
        t.vBoxes = vDefaultAbroadBoxes();
        bSaveAbroadIndexFile(t);
        return t;
    }
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadDataSet(ds, sPath)) iBugOut(0, "[國外重要指數] %s 讀不到, 用預設", sPath.c_str());
    return tReadAbroadIndexSettings(ds);
}

bool bSaveAbroadIndexFile(const T_AbroadIndexSettings& t) {
    if (N_Frame::bLayoutReloadPending()) return false;
    const std::string sPath = sWindowSystemFile(kFile);
    C_DataSet ds;
    // What the file holds is loaded first so that tables this screen does not write survive;
    // saving a fresh set would drop them.
    if (N_Platform::bPathExists(sPath)) C_ScreenSetting::bLoadDataSet(ds, sPath);
    vWriteAbroadIndexSettings(t, ds);
    return C_ScreenSetting::bSaveDataSet(ds, sPath);
}

std::string sAbroadChooserMenu(const std::vector<T_NameID>& vListed) {
    static const char kHead[] = "    <Item Return='", kMid[] = "' HotKey=''>", kTail[] = "</Item>";
    // The markup takes 18 + 12 + 7 = 37 bytes, so the symbol "JPY" leaves 60 of the 100 for the
    // escaped name.
    const size_t uFixed = sizeof kHead - 1 + sizeof kMid - 1 + sizeof kTail - 1;
    std::string s = "<Menu>";
    for (const T_NameID& id : vListed) {
        C_Commodity c(id);
        N_ApKernel::C_CurStatus h;
        c.oGetCurStatus(h);
        // The commodity must resolve and its status must be ready; otherwise the record is left
        // out of the menu.
        if (!c.bIsValid() || !h.bIsReady()) continue;
        const std::string sName = c.sGetName();
        if (sName.empty()) continue;
        const std::string sSymbol = N_PopMenu::sMenuEscape(id.sName);
        if (uFixed + sSymbol.size() >= kMenuItemBytes) continue;  // no room for a name
        // The name cut on a whole character until its escaped form fits.
        std::string sText = N_PopMenu::sMenuEscape(sName);
        // The raw name is shortened and escaped afresh each time, because cutting the escaped text
        // could split an escape sequence. Each step asks for at most n - 1 bytes, so the loop
        // ends; a name cut down to nothing drops the item.
        for (size_t n = sName.size(); n > 0 && uFixed + sSymbol.size() + sText.size() > kMenuItemBytes;) {
            n = N_Platform::uBig5CutPos(sName, n - 1);
            sText = N_PopMenu::sMenuEscape(sName.substr(0, n));
        }
        if (sText.empty()) continue;
        s += kHead + sSymbol + kMid + sText + kTail;
    }
    s += "</Menu>";
    return s;
}

std::vector<T_NameID> vAbroadChooserRecords(std::vector<T_NameID>* pCollected) {
    std::vector<T_NameID> vAll;
    std::map<std::string, T_NameID> mBySymbol;
    if (N_ApKernel::C_ApKernel* pManager = N_ApKernel::pGetLookupManager()) {
        // The order of the two names decides duplicates: emplace refuses a symbol already present,
        // so the record from "國際指數" stays. Only the symbol is compared, not the identifier.
        for (const char* psz : {"國際指數", "國際外匯"}) {
            N_ApKernel::C_Kernel* k = pManager->pFindKernel(psz);
            if (!k) continue;
            std::vector<T_NameID> v;
            k->vGetAllNameIDs(v, nullptr, nullptr);
            for (const T_NameID& t : v)
                if (mBySymbol.emplace(t.sName, t).second) vAll.push_back(t);
        }
    }
    // The full list is handed out before any ordering, since vChooseCommodity looks the chosen
    // symbol up in it.
    if (pCollected) *pCollected = vAll;
    C_MappingTable m;
    std::vector<std::string> vOrder;
    if (m.bLoad() && m.iGetTekCtrlROrder(vOrder) > 0 && !vOrder.empty()) {
        std::vector<T_NameID> v;
        // The table both sorts and filters: a symbol no kernel supplied is skipped, and a
        // collected record the table does not name is not offered.
        for (const std::string& s : vOrder) {
            auto it = mBySymbol.find(s);
            if (it != mBySymbol.end()) v.push_back(it->second);
        }
        return v;
    }
    iBugOut(0, "[test]找不到Mapping.TBL");
    return vAll;
}

// ---- the screen -------------------------------------------------------------

C_Abroad_Index::C_Abroad_Index() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {}

C_Abroad_Index::~C_Abroad_Index() {
    try {
        // Must come before the boxes are cleared, because their identifiers are what gets saved.
        // The catch matters because an exception leaving a destructor terminates the program.
        vWriteFile();
    } catch (const std::exception& e) {
        // An end that fails is the screen's entry failing.
        iBugOut(0, "[test]iShow_Abroad_Index(%s)出事嘍", e.what());
    }
    // The application was given the addresses of the boxes, so it goes before them.
    m_pApp.reset();
    m_vBoxes.clear();
    // Null after a finished iRun, which closes the listener itself; this covers a screen destroyed
    // without one.
    if (m_pReload) m_pReload->vClose();
}

void C_Abroad_Index::vReadFile() {
    const T_AbroadIndexSettings t = tLoadAbroadIndexFile();
    m_vBoxes.clear();
    // Room for ten is taken up front and the loop stops at ten, so adding a box does not move
    // those already built. The new boxes still need vFonts, vLayout and vControls, in the order
    // vInitial uses.
    m_vBoxes.reserve(10);
    for (const T_NameID& id : t.vBoxes) {
        if (m_vBoxes.size() >= 10) break;
        m_vBoxes.emplace_back(id);
    }
    m_iLowerMode = t.iLowerMode;
    m_bRate = t.bRate;
    m_iPreviousQuote = t.iPreviousQuote;
}

void C_Abroad_Index::vWriteFile() {
    // Collected from the live members on each call, so the file follows the current boxes and
    // modes rather than what was loaded.
    T_AbroadIndexSettings t;
    for (const N_Chart::C_TickChartBox& b : m_vBoxes) t.vBoxes.push_back(b.GetId());
    t.iLowerMode = m_iLowerMode;
    t.bRate = m_bRate;
    t.iPreviousQuote = m_iPreviousQuote;
    bSaveAbroadIndexFile(t);
}

void C_Abroad_Index::vInitial(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    m_pReload = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pReload->iOpenListener("需要重新Reload的Kernel");
    vReadFile();
    N_GUI::vFillScreenRect(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 4);
    // The order counts from here: the frame gets its mode before its layout, and vLayout reads the
    // frame's m_iFrameTop as well as m_iMarkHeight, which vFonts sets.
    m_pFrame->m_iMode = m_iLowerMode;
    m_pFrame->vLayout();
    vFonts();
    vLayout();
    vControls();
    m_pFrame->bUpdate(1);
}

void C_Abroad_Index::vFonts() {
    // Falls back to 16 when no positive font size is set, as the size also becomes the height of
    // the title row.
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_tTitle.vSetFontSize(fs);
    if (m_tMark.m_pPen) m_tMark.m_pPen->pSelectFontSize(fs);
    m_iMarkHeight = fs;
    for (N_Chart::C_TickChartBox& b : m_vBoxes) b.rData().m_iFontSize = fs;
}

void C_Abroad_Index::vLayout() {
    const int W = iGetScreenWidth(), h = m_iMarkHeight, B = m_pFrame->m_iFrameTop;
    m_tMark.vSetRect(0, 0, 3 * h, h);
    m_tTitle.vSetRect(3 * h, 0, W - 1 - 3 * h, h);
    m_iLastColumn = 4;
    m_iLastRow = 1;
    // With W = 1024 the column step is 1023 / 5 = 204 and a box is 200 wide, starting at 4, 208,
    // 412, 616 and 820, which leaves four pixels between boxes.
    const int iWidth = (W - 1) / 5 - 4;
    // With h = 16 and B = 700 each box is (699 - 17 - 2) / 2 = 340 high; the rows start at 17 and
    // 358, so the second ends at 698, above the frame.
    const int iHeight = (B - 1 - (h + 1) - 2) / 2;
    for (size_t i = 0; i < m_vBoxes.size(); ++i) {
        const int c = static_cast<int>(i) % 5, r = static_cast<int>(i) / 5;
        m_vBoxes[i].vSetRect(c * ((W - 1) / 5) + 4, r * (iHeight + 1) + h + 1, iWidth, iHeight);
    }
}

void C_Abroad_Index::vControls() {
    m_tTitle.vSetText("國外重要指數");
    m_tTitle.vSetTextColor(14);
    for (N_Chart::C_TickChartBox& b : m_vBoxes) {
        b.rData().m_bRate = m_bRate;
        // m_pTick is used only on a bound box, and its data may still be null, hence both checks
        // before the range is set to today.
        if (b.rData().bIsBound() && b.rData().m_pTick->pGetData())
            b.rData().m_pTick->pGetData()->vSetRange(N_ApKernel::kszRangeToday);
        // The focus handler receives the box and the button handlers receive the screen; each must
        // match the cast in its function. The box's address is stored here, so the vector must not
        // reallocate afterwards.
        b.vSetFocusHandler(&b, &vOnFocus);
        b.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vOnButton);
        b.vSetEventHandler(MOUSE_RBUTTON_DOWN, this, &vOnButton);
    }
}

N_Chart::C_TickChartBox* C_Abroad_Index::pCursorBox() {
    const int i = iCursorIndex();
    // With seven boxes, column 3 of row 1 is index 5 + 3 = 8, past the end, and gives null;
    // callers have to test for it.
    return i >= 0 && i < static_cast<int>(m_vBoxes.size()) ? &m_vBoxes[size_t(i)] : nullptr;
}

void C_Abroad_Index::vFocusCursorBox() {
    N_Chart::C_TickChartBox* p = pCursorBox();
    // The old focus is released first, even when the cursor moves to an empty cell, so no box
    // stays marked there.
    if (m_pApp && m_pApp->m_pFocus && m_pApp->m_pFocus != p) m_pApp->m_pFocus->vSetFocus(false);
    // An empty cell takes no focus: no box is touched.
    if (!p) return;
    if (m_pApp) {
        if (m_pApp->m_pFocus != p) p->vSetFocus(true);
    } else {
        // Without an application there is no focus to set, so only the frame colour shows the
        // cursor.
        p->rData().m_iFrameColor = 15;
    }
}

void C_Abroad_Index::vCursorToFocus() {
    if (!m_pApp) return;
    // Focus index 7 gives column 2, row 1. When the focus is on no box, the cursor stays where it
    // was.
    for (size_t i = 0; i < m_vBoxes.size(); ++i)
        if (m_pApp->m_pFocus == &m_vBoxes[i]) {
            m_iCursorColumn = static_cast<int>(i) % (m_iLastColumn + 1);
            m_iCursorRow = static_cast<int>(i) / (m_iLastColumn + 1);
        }
}

void C_Abroad_Index::vDrawAll() {
    m_tTitle.vDraw();
    m_tMark.vDraw();
    for (N_Chart::C_TickChartBox& b : m_vBoxes) b.vDraw();
    m_pFrame->bUpdate(0);
}

void C_Abroad_Index::vRefreshPass() {
    int iDrawn = 0;
    for (N_Chart::C_TickChartBox& b : m_vBoxes) {
        b.vBeginPaint(N_GUI::PAINT_OWN_RECT);
        // The refresh runs between the begin and end of painting, and the plot result is read
        // after it, so the count belongs to this pass.
        b.rData().vRefresh();
        b.vEndPaint();
        iDrawn += b.rData().m_tLastPlot.bDrawn ? 1 : 0;
    }
    // How many boxes show a day's line, traced when it changes.
    if (iDrawn != m_iDrawnTraced) {
        m_iDrawnTraced = iDrawn;
        iBugOut(0, "[國外重要指數] 走勢[%d]", iDrawn);
    }
    m_pFrame->bUpdate(0);
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
}

int C_Abroad_Index::iRun() {
    // vInitial normally opened the listener already; it is missing here when iRun is called
    // without it or a second time, as the end of the loop resets it.
    if (!m_pReload) {
        m_pReload = std::make_unique<N_System::N_Channel::C_Channel>();
        m_pReload->iOpenListener("需要重新Reload的Kernel");
    }
    N_System::N_Channel::C_Channel& reload = *m_pReload;
    m_pApp = std::make_unique<N_GUI::C_Application>();
    m_pApp->vAddControl(&m_tTitle);
    m_pApp->vAddControl(&m_tMark);
    for (N_Chart::C_TickChartBox& b : m_vBoxes) m_pApp->vAddControl(&b);
    // After the controls are added, so the focus goes through the application, and before the
    // first drawing, so that the cursor box is shown marked.
    vFocusCursorBox();
    N_Frame::vScreenOpensNotices();
    vDrawAll();
    // The exchange-rate kernel clears with "DUroExchange清盤" and reports a
    // changed file as "GlobalForeignExchangeKernel": both rebuild too.
    static const std::vector<T_ReloadAction> kReloads = {
        {"InternationalKernel清盤", kOwnCode}, {"DUroExchange清盤", kOwnCode},
        {"InternationalKernel", kOwnCode},     {"DUroExchange", kOwnCode},
        {"GlobalForeignExchangeKernel", kOwnCode}};
    int r = -1;
    try {
        while (r < 0) {
            N_Frame::vNoticeStep();
            std::string sText;
            // Checked ahead of the event: a reload notice leaves the loop at once, without taking
            // input or refreshing boxes whose kernel is being rebuilt.
            if (iCheckReloadNotice(reload, kReloads, &sText) == kOwnCode) {
                iBugOut(0, "[國外重要指數] [%s] 重建", sText.c_str());
                r = kOwnCode;
                break;
            }
            N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
            // The controls see the event before the screen does. On a right press vOnButton can
            // thus move the cursor first, and the menu that iHandleMouse opens then acts on that
            // box.
            m_pApp->bDispatchEvent(&ev);
            if (ev.iCode == 0) r = -1;
            else if (ev.iKind == N_GUI::GUI_EVENT_KEY) r = iHandleKey(ev.iCode);
            else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) r = iHandleMouse(ev);
            else r = -1;
            // Runs on passes without input too, which is what keeps the prices moving, and once
            // more after the event that ends the loop.
            vRefreshPass();
        }
    } catch (...) {
        iBugOut(0, "[test]C_Abroad_Index出事嘍");
        // Any exception in the loop becomes this code, so the listener is still closed below.
        r = 144;
    }
    // The reference points into m_pReload, so it is closed before the pointer is reset and not
    // used after.
    reload.vClose();
    m_pReload.reset();
    return r;
}

std::string C_Abroad_Index::sBuildMenuText() const {
    // The first group a tab in; the later ones, each after a separator, four spaces.
    constexpr auto later = [](const char* pszKey, const char* pszText, const char* pszGap = "\t\t") {
        return N_Frame::T_HelpMenuRow{pszKey, pszKey, pszText, "    ", pszGap};
    };
    // The key names come back as the chosen text and are turned into key codes by iHandleMouse, so
    // they must stay names that iKeyNameToCodeSafe knows. The F3 row alone shows a different text,
    // naming F4 too.
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "\t", "\t\t"},
        {"F2", "F2", "大盤走勢", "\t", "\t\t"},
        {"F3", "F3/F4", "報價畫面", "\t", "\t\t"},
        {"F5", "F5", "九/十九大類股走勢", "\t", "\t\t"},
        {"F6", "F6", "大盤分時明細", "\t", "\t\t"},
        {"F7", "F7", "潮汐分析圖", "\t", "\t\t"},
        {"ENTER", "ENTER", "個股走勢圖"},
        {"F8", "F8", "日線技術分析", "\t", "\t\t"},
        N_Frame::kHelpMenuSeparator,
        later("TAB", "漲跌/漲跌幅切換"),
        later("F10", "自定國際商品"),
        later("C_B", "即時資料補送"),
        N_Frame::kHelpMenuSeparator,
        later("C_N", "即時新聞總覽"),
        later("L", "指數及新聞列切換"),
        later("S_F1", "交易所公告"),
        later("S_F2", "交易所緊急公告"),
        N_Frame::kHelpMenuSeparator,
        later("?", "查詢個股"),
        later("F11", "個股基本面分析"),
        later("A_F11", "個股新聞", "\t"),
        N_Frame::kHelpMenuSeparator,
        later("C_F7", "鐵衛主力追蹤系統"),
        later("S_F7", "雪鴞追蹤系統"),
    };
    return N_Frame::sHelpMenuText(kRows, true);
}

void C_Abroad_Index::vChooseCommodity() {
    N_Chart::C_TickChartBox* pBox = pCursorBox();
    if (!pBox) return;
    std::vector<T_NameID> vCollected;
    const std::vector<T_NameID> vListed = vAbroadChooserRecords(&vCollected);
    const std::string sChosen = rAbroadIndexServices().sRunChooser(sAbroadChooserMenu(vListed));
    if (sChosen.empty()) return;
    // The menu returns only a symbol; this search restores the identifier that goes with it. If
    // nothing matches, the box keeps its commodity.
    for (const T_NameID& t : vCollected)
        if (t.sName == sChosen) {
            pBox->vSetId(t);
            // The mode is set again after the commodity, so that this box agrees with the others
            // whatever it held.
            pBox->rData().m_bRate = m_bRate;
            pBox->vDraw();
            return;
        }
}

// The boxes: the chart width, the lower pane, the cursor box, the menu, a box's
// commodity.
int C_Abroad_Index::iOnViewKey(int k, bool bMouse, int x, int y) {
    switch (k) {
    case KEY_TAB:
        m_bRate = m_bRate ? 0 : 1;
        for (N_Chart::C_TickChartBox& b : m_vBoxes) {
            b.rData().m_bRate = m_bRate;
            b.vDraw();
        }
        // Saved at once rather than left to the destructor.
        vWriteFile();
        return -1;
    // Wraps from 5 to 0. Returning the screen's own code ends the loop, and the destructor then
    // saves the new mode.
    case 'L': m_iLowerMode = (m_iLowerMode + 1) % 6; return kOwnCode;
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN:
        // The cursor stops at the edges instead of wrapping, and may rest on a cell without a box.
        if (k == KEY_LEFT && m_iCursorColumn > 0) --m_iCursorColumn;
        if (k == KEY_RIGHT && m_iCursorColumn < m_iLastColumn) ++m_iCursorColumn;
        if (k == KEY_UP && m_iCursorRow > 0) --m_iCursorRow;
        if (k == KEY_DOWN && m_iCursorRow < m_iLastRow) ++m_iCursorRow;
        vFocusCursorBox();
        return -1;
    case KEY_F1: {
        const int c = rAbroadIndexServices().iRunMenu(sBuildMenuText());
        // The chosen key is put on the input queue and arrives as an ordinary key event on a later
        // pass; it is not handled inside this call.
        if (c != 0) bPostKey(c, 0);
        return -1;
    }
    case kF10: {
        N_Chart::C_TickChartBox* pBox = pCursorBox();
        if (!pBox) return -1;
        // From the context menu the click must lie in the cursor box; from the keyboard the
        // position is ignored.
        if (bMouse && !pBox->bHitTest(x, y)) return -1;
        vChooseCommodity();
        vWriteFile();
        return -1;
    }
    case KEY_REDRAW: return kOwnCode;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor box's commodity.
int C_Abroad_Index::iOnScreenKey(int k) {
    C_SHUTTLE* n = m_pNavigator;
    switch (k) {
    case KEY_ENTER:
    case kF8:
    case kF9: {
        N_Chart::C_TickChartBox* pBox = pCursorBox();
        // An empty cell leads nowhere.
        if (!pBox || !n) return -1;
        C_ReadWrite_SCREEN rw;
        // The result is kept because a failed read skips both the list type and the quote type
        // change below, while the screen switch still happens.
        const bool bRead = rw.bReadSetting();
        if (bRead && rw.iGetQuoType() == 24) n->iSetListType(24);
        const T_NameID id = pBox->GetId();
        n->vSetCurId(T_IdText(id.iID, id.sName));
        std::vector<T_IdText> v;
        for (const N_Chart::C_TickChartBox& b : m_vBoxes) {
            const T_NameID t = b.GetId();
            v.emplace_back(t.iID, t.sName);
        }
        // The navigator receives all the boxes in screen order, the current commodity among them.
        n->vSetIdListItems(v);
        n->m_iScreenCode = 492;
        if (bRead) {
            // Taken before bSetQuoType replaces the type; the destructor then writes it to the
            // file.
            m_iPreviousQuote = rw.iGetQuoType();
            rw.bSetQuoType(24);
        }
        return k == KEY_ENTER ? SCREEN_INTERNATIONAL_INDEX_TICK : k == kF8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    }
    case KEY_ESC: {
        // The checks go in order: the navigator's return flag wins over the quote type, and
        // settings that cannot be read lead to the main quote screen.
        if (n && n->rClassQuoReturn()) return SCREEN_SECTOR_QUOTES;
        C_ReadWrite_SCREEN rw;
        if (!rw.bReadSetting()) return SCREEN_QUOTE_MAIN;
        if (rw.iGetQuoType() == 24) return SCREEN_START;
        rw.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    case kF2: return SCREEN_MARKET_TREND;
    case kF4: {
        C_ReadWrite_SCREEN rw;
        // The quote type changes only when the settings could be read; the screen opened is the
        // same either way.
        if (rw.bReadSetting()) rw.bSetQuoType(1);
        return SCREEN_QUOTE_MAIN;
    }
    case kF5: return SCREEN_SECTOR_TREND;
    case kF6: return SCREEN_MARKET_DETAIL;
    case kF7: return SCREEN_WAVE_ANALYSIS;
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    return kKeyNotTaken;
}

// The back-fill and the kernels' trace.
int C_Abroad_Index::iOnServiceKey(int k) {
    switch (k) {
    case kCtrlB:
        // Without a connection nothing is requested, yet the key still counts as taken.
        if (N_Chart::bTickChartConnected())
            for (N_Chart::C_TickChartBox& b : m_vBoxes)
                if (b.rData().bIsBound()) b.rData().m_pTick->vForEachTickData("強迫回補");
        return -1;
    case kCtrlE:
        if (N_Chart::C_TickChartBox* pBox = pCursorBox()) pBox->vDumpKernel();
        return -1;
    default: break;
    }
    return kKeyNotTaken;
}

int C_Abroad_Index::iHandleKey(int k, bool bMouse, int x, int y) {
    C_SHUTTLE* n = m_pNavigator;
    if (k == 0) return -1;
    // The first group to take the key ends the chain, and -1 counts as taken: it means handled,
    // stay here. A new key belongs in one group only, as a later one would not see it.
    if (const int r = iTradeReportKey(k); r != kKeyNotTaken) return r;
    if (const int r = iOnViewKey(k, bMouse, x, y); r != kKeyNotTaken) return r;
    if (const int r = iOnScreenKey(k); r != kKeyNotTaken) return r;
    if (const int r = iOnServiceKey(k); r != kKeyNotTaken) return r;
    const int r = rAbroadIndexServices().iServiceKey(k, n);
    // -2 marks a key nobody wanted; turned into -1, it leaves the screen running as before.
    return r == -2 ? -1 : r;
}

int C_Abroad_Index::iHandleMouse(const N_GUI::T_GuiEvent& ev) {
    const int x = ev.iX, y = ev.iY;
    if (ev.iCode == MOUSE_LBUTTON_DBLCLK) {
        const int r = m_pFrame->iHitTest(x, y);
        // A positive hit is itself the screen code to open, 0 stands for the Ctrl+N key, and a
        // negative one means the click was not on the frame's targets.
        if (r > 0) return r;
        if (r == 0) return iHandleKey((KEY_CTRL | 'N'));
        // Only the cursor box is tested; the button handlers from vControls are what bring the
        // cursor to a clicked box.
        N_Chart::C_TickChartBox* pBox = pCursorBox();
        if (pBox && pBox->bHitTest(x, y)) return iHandleKey(KEY_ENTER);
        if (m_tMark.bHitTest(x, y)) return iHandleKey(KEY_F1);
        return -1;
    }
    if (ev.iCode == MOUSE_RBUTTON_DOWN) {
        const std::string s = rAbroadIndexServices().sRunContextMenu(sBuildMenuText(), x, y);
        if (s.empty()) return -1;
        const int k = iKeyNameToCodeSafe(s.c_str());
        if (k <= 0 || k == MOUSE_RBUTTON_DOWN) return -1;
        // Handled directly rather than posted like the choice from F1, so the click position
        // travels along for the F10 test.
        return iHandleKey(k, true, x, y);
    }
    return -1;
}

// ---- entry ---------------------------------------------------------------------

int32_t iShow_Abroad_Index(C_SHUTTLE* pNavigator) {
    try {
        std::unique_ptr<C_Abroad_Index> p(new (std::nothrow) C_Abroad_Index());
        // The nothrow form covers only the screen object's own memory; an exception from its
        // constructor goes to the catch below.
        if (!p) return SCREEN_QUOTE_MAIN;
        p->vInitial(pNavigator);
        int bound = 0;
        for (N_Chart::C_TickChartBox& b : p->m_vBoxes) bound += b.rData().bIsBound();
        iBugOut(0, "[國外重要指數] IN 框[%d] 有資料[%d] 漲跌幅[%d] Lower[%d]", static_cast<int>(p->m_vBoxes.size()),
                bound, p->m_bRate, p->m_iLowerMode);
        const int r = p->iRun();
        // These totals read the boxes, so they have to be taken before the screen is destroyed.
        int iTicks = 0, iDrawn = 0;
        for (N_Chart::C_TickChartBox& b : p->m_vBoxes) {
            iTicks += static_cast<int>(b.rData().vReadTicks().size());
            iDrawn += b.rData().m_tLastPlot.bDrawn ? 1 : 0;
        }
        iBugOut(0, "[國外重要指數] OUT [%d] 框[%d] 走勢[%d] 筆數[%d]", r, static_cast<int>(p->m_vBoxes.size()), iDrawn,
                iTicks);
        // What each box showed last, as its price line reads.
        for (N_Chart::C_TickChartBox& b : p->m_vBoxes) {
            const N_Chart::C_TickChartData& d = b.rData();
            iBugOut(0, "[國外重要指數] 框 %s 成交[%d] 參考[%d] 小數[%d] 顯示[%s]", d.sName().c_str(), d.iTradePrice(),
                    d.iReference(), d.iDecimals(), d.tPriceLine().sText.c_str());
        }
        // Destroying the screen here saves the settings before the code is returned, so the next
        // screen finds the file up to date.
        p.reset();
        return r;
    } catch (const std::exception& e) {
        // Reached by failures outside the loop, such as in vInitial; those inside it have already
        // become 144 in iRun.
        iBugOut(0, "[test]iShow_Abroad_Index(%s)出事嘍", e.what());
        return SCREEN_QUOTE_MAIN;
    }
}

void vRegisterAbroadIndexScreen() {
    vRegisterEntry("iInternationalIndexChart", [](T_EntryCall&) {
        // The shuttle is fetched on each call, not at registration, so registering does not need
        // it to exist yet.
        return iShow_Abroad_Index(&rReadyScreenShuttle());
    });
}

}  // namespace N_Overview
