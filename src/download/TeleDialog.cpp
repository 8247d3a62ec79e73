#include "download/TeleDialog.h"

#include "download/DailyDownload.h"
#include "download/TeleData.h"
#include "download/TeleFiles.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TeleChannel.h"
#include "display/TextOut.h"
#include "feed/ServerEventLinks.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "gui/Application.h"
#include "gui/DateRange.h"
#include "gui/YesNoDialog.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"

#include <algorithm>
#include <cstring>
#include <utility>

std::atomic<int> g_iTeleStartMark{0};

namespace N_TeleHistory {

using N_GUI::T_GuiEvent;

namespace {

constexpr int32_t kTeleKeyAltE = 1093;
constexpr int32_t kTeleKeyCtrlC = 579;
constexpr int32_t kTeleKeyCtrlUp = 512 + 134;
constexpr int32_t kTeleKeyCtrlDown = 512 + 136;
constexpr int32_t kTeleKeyResize = 0xFF69;

const char* const kTeleActions[] = {"每日電傳", "更改設定", "電傳換版", "刪除中間檔", "日期全部重設", "離開"};

// The range dialog over the calendar of the last ten years up to today.
bool bPickTeleRange(int32_t& lFirst, int32_t& lLast) {
    N_DialogBoxes::C_DateRange d(false);
    const int32_t lToday = lTeleToday();
    d.m_iMinDay = lToday - 3660;
    d.m_iMaxDay = lToday;
    if (!d.bDoModal()) return false;
    lFirst = d.m_iStartDay;
    lLast = d.m_iEndDay;
    // A range given end first is the same range, as the text export and the
    // statistics tables take it; it is not dropped without a word.
    if (lLast < lFirst) std::swap(lFirst, lLast);
    return lFirst > 0;
}

void vTeleMessageBox(const std::string& sText) {
    N_DialogBoxes::C_YesNoDialog d(3);
    d.vSetButtons("確定(Y)", "");
    d.vSetMessage(sText);
    d.iDoModal();
}

void vTeleLabel(N_GUI::N_Controls::C_Lable& l, const char* psz, int iColor, int q) {
    l.vSetText(psz);
    l.vSetTextColor(iColor);
    l.vSetFontSize(q);
}

std::string sTeleChannelFront(N_System::N_Channel::C_Channel& c) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (!c.bFront(p, n) || !p || n <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), n));
}

}  // namespace

std::string sDamagedKindsText(const std::vector<std::string>& vNames) {
    std::string s = "資料毀損,請洽客服!\n錯誤:\n";
    for (size_t i = 0; i < vNames.size(); ++i) {
        std::string sPart = vNames[i] + " ";
        if (i % 2 == 1) sPart += "\n";
        if (s.size() + sPart.size() > 300) break;
        s += sPart;
    }
    return s;
}

C_TeleDialog::C_TeleDialog(C_AllHisData& rTable, I_TeleRunEnv& rEnv)
    : m_fnPickRange(bPickTeleRange), m_fnMessageBox(vTeleMessageBox), m_rTable(rTable), m_rEnv(rEnv) {
    for (N_GUI::C_Control* p : std::initializer_list<N_GUI::C_Control*>{
             &m_tHeader, &m_tActionTitle, &m_tActions, &m_tSettingsTitle, &m_tMarks, &m_tKinds, &m_tKeyHelp})
        vAddChild(p);
    m_q = std::max(8, iGetFontSize());
    vTeleLabel(m_tHeader, "", 15, m_q);
    vTeleLabel(m_tActionTitle, "電 傳 作 業", 14, m_q);
    vTeleLabel(m_tSettingsTitle, "電 傳 設 定", 14, m_q);
    vTeleLabel(m_tKeyHelp, "操作按鍵: 空格 方向鍵 ENTER ESC", 14, m_q);
    for (N_GUI::N_Controls::C_ListBox* l : {&m_tActions, &m_tMarks, &m_tKinds}) {
        l->vSetFontSize(m_q);
        l->m_iCurBkColor = 1;
    }
    for (const char* psz : kTeleActions) {
        N_GUI::N_Controls::T_ListItem it;
        it.sText = psz;
        it.iColor = 14;
        it.iCurColor = 12;
        m_tActions.m_vItems.push_back(it);
    }
    vFillKindLists();
    vSetSettingsMode(false);
    // The mouse: a click on the header is ESC; on the action list a click
    // selects (the list's own) and a double click is ENTER; on the kinds a
    // click enters settings mode on the row, a double click is SPACE and a
    // right click ENTER; the lists' wheel posts PGUP and PGDN (their own).
    m_tHeader.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_TeleDialog::vOnHeaderMouse);
    m_tActions.vSetDoubleClickHandler(this, &C_TeleDialog::vOnActionDoubleClick);
    for (int32_t iCode : {int32_t(MOUSE_LBUTTON_DOWN), int32_t(MOUSE_LBUTTON_DBLCLK), int32_t(MOUSE_RBUTTON_DOWN)}) {
        m_tMarks.vSetEventHandler(iCode, this, &C_TeleDialog::vOnMarksMouse);
        m_tKinds.vSetEventHandler(iCode, this, &C_TeleDialog::vOnKindsMouse);
    }
}

C_TeleDialog::~C_TeleDialog() = default;

void C_TeleDialog::vFeedKey(int32_t iCode) {
    T_GuiEvent ev;
    ev.iCode = iCode;
    vOnKey(&ev);
}

void C_TeleDialog::vOnHeaderMouse(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_TeleDialog*>(pData);
    // In settings mode the first ESC returns to the actions, the second leaves.
    if (d->m_bSettingsMode) d->vFeedKey(27);
    d->vFeedKey(27);
}

void C_TeleDialog::vOnActionDoubleClick(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TeleDialog*>(pData);
    const int32_t i = d->m_tActions.iItemAt(pEvent->iX, pEvent->iY);
    if (i < 0) return;
    if (d->m_bSettingsMode) d->vSetSettingsMode(false);
    d->m_tActions.iSetCurSel(i);
    d->m_tActions.vRedrawItems();
    d->vFeedKey(13);
}

void C_TeleDialog::vOnKindsClick(N_GUI::N_Controls::C_ListBox& rList, T_GuiEvent* pEvent) {
    const int32_t i = rList.iItemAt(pEvent->iX, pEvent->iY);
    if (i < 0) return;
    if (!m_bSettingsMode) vSetSettingsMode(true);
    m_tKinds.iSetCurSel(i);
    m_tMarks.m_iTop = m_tKinds.m_iTop;
    m_tMarks.m_iCurRow = m_tKinds.m_iCurRow;
    m_tMarks.vRedrawItems();
    m_tKinds.vRedrawItems();
    if (pEvent->iCode == MOUSE_LBUTTON_DBLCLK) vFeedKey(32);
    if (pEvent->iCode == MOUSE_RBUTTON_DOWN) vFeedKey(13);
}

void C_TeleDialog::vOnMarksMouse(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TeleDialog*>(pData);
    d->vOnKindsClick(d->m_tMarks, pEvent);
}

void C_TeleDialog::vOnKindsMouse(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_TeleDialog*>(pData);
    d->vOnKindsClick(d->m_tKinds, pEvent);
}

void C_TeleDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int q = m_q;
    m_tHeader.vSetRect(x + 1, y + 1, iWidth - 2, q + 4);
    m_iPanelX = x + std::max(0, (iWidth - 27 * q) / 2);
    m_iPanelY = y + (q + 6) + q;
    m_iPanelBottom = y + iHeight - q;
    // The action box, 7q x 7q, the list inset by q/2.
    m_tActionTitle.vSetRect(m_iPanelX, m_iPanelY, 7 * q, q);
    // 6q x 6q holds the six actions when a row is q high; a font whose
    // rows are taller gets the height that shows all six.
    int iListHeight = 6 * q;
    m_tActions.vSetRect(m_iPanelX + q / 2, m_iPanelY + q + q / 2, 6 * q, iListHeight);
    for (int k = 0; k < 8 && m_tActions.m_iPageRows < 6; ++k) {
        iListHeight += q / 2;
        m_tActions.vSetRect(m_iPanelX + q / 2, m_iPanelY + q + q / 2, 6 * q, iListHeight);
    }
    m_iActionBoxHeight = iListHeight + q;
    // The settings part: 20q wide from 9q, title 2q high, key help 2q high.
    const int xs = m_iPanelX + 9 * q;
    m_tSettingsTitle.vSetRect(xs + 1, m_iPanelY + 1, 20 * q - 2, 2 * q - 2);
    const int yl = m_iPanelY + 2 * q + q / 2, yh = m_iPanelBottom - 2 * q;
    const int iKindsHeight = std::max(q, yh - q / 2 - yl);
    m_tMarks.vSetRect(xs + q / 2, yl, q, iKindsHeight);
    m_tKinds.vSetRect(xs + q / 2 + q, yl, 18 * q, iKindsHeight);
    m_tKeyHelp.vSetRect(xs + 1, yh + 1, 20 * q - 2, 2 * q - 2);
}

void C_TeleDialog::vPlaceMessageAreas() {
    // The status box (10q wide) under the action box, clear of the kinds;
    // the row above it stays free for the second message line.
    T_MessageAreas a = tMessageAreas();
    a.iStatusX = std::max(0, m_iPanelX - m_q * 3 / 2);
    a.iStatusY = m_iPanelY + m_q + m_iActionBoxHeight + 2 * m_q;
    vSetMessageAreas(a);
}

void C_TeleDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 14);
    m_tHeader.vDraw();
    const int q = m_q;
    // The action box in a double frame of colour 10.
    const int ay = m_iPanelY + q;
    N_GUI::vFrameScreenRect(m_iPanelX, ay, m_iPanelX + 7 * q, ay + m_iActionBoxHeight, 10);
    N_GUI::vFrameScreenRect(m_iPanelX + 2, ay + 2, m_iPanelX + 7 * q - 2, ay + m_iActionBoxHeight - 2, 10);
    const int xs = m_iPanelX + 9 * q;
    N_GUI::vFrameScreenRect(xs, m_iPanelY, xs + 20 * q, m_iPanelY + 2 * q, 14);
    N_GUI::vFrameScreenRect(xs, m_iPanelY + 2 * q, xs + 20 * q, m_iPanelBottom - 2 * q, 14);
    N_GUI::vFrameScreenRect(xs, m_iPanelBottom - 2 * q, xs + 20 * q, m_iPanelBottom, 14);
    m_tActionTitle.vDraw();
    m_tActions.vDraw();
    m_tSettingsTitle.vDraw();
    m_tMarks.vDraw();
    m_tKinds.vDraw();
    m_tKeyHelp.vDraw();
}

void C_TeleDialog::vRefreshRow(int i) {
    if (i < 0 || i >= m_rTable.iCount() || i >= m_tKinds.iCount()) return;
    const T_TeleKindItem& r = m_rTable.rRow(i);
    N_GUI::N_Controls::T_ListItem& m = m_tMarks.m_vItems[static_cast<size_t>(i)];
    m.sText = r.bChosen ? "o" : " ";
    m.iColor = m.iCurColor = 12;
    N_GUI::N_Controls::T_ListItem& k = m_tKinds.m_vItems[static_cast<size_t>(i)];
    k.sText = m_rTable.sKindLine(i);
    k.iColor = r.bChosen ? 14 : 7;
    k.iCurColor = r.bChosen ? 12 : 7;
}

void C_TeleDialog::vFillKindLists() {
    const int32_t iCur = std::max(0, m_tKinds.iGetCurSel());
    m_tMarks.m_vItems.assign(static_cast<size_t>(m_rTable.iCount()), {});
    m_tKinds.m_vItems.assign(static_cast<size_t>(m_rTable.iCount()), {});
    for (int i = 0; i < m_rTable.iCount(); ++i) vRefreshRow(i);
    m_tKinds.iSetCurSel(iCur);
    m_tMarks.iSetCurSel(iCur);
}

void C_TeleDialog::vHideActionCursor(bool bHide) {
    m_tActions.m_bShowCursor = bHide ? 0 : 1;
}

void C_TeleDialog::vSetSettingsMode(bool bOn) {
    m_bSettingsMode = bOn;
    m_tActions.m_bShowCursor = bOn ? 0 : 1;
    m_tKinds.m_bShowCursor = m_tMarks.m_bShowCursor = bOn ? 1 : 0;
    m_tActions.vDraw();
    m_tMarks.vDraw();
    m_tKinds.vDraw();
}

void C_TeleDialog::vToggleChoice() {
    const int i = m_tKinds.iGetCurSel();
    if (i < 0 || i >= m_rTable.iCount()) return;
    T_TeleKindItem& r = m_rTable.rRow(i);
    if (r.sName.empty()) return;
    r.bChosen = !r.bChosen;
    vRefreshRow(i);
    m_tMarks.vRedrawItems();
    m_tKinds.vRedrawItems();
}

void C_TeleDialog::vEditRowDates() {
    const int i = m_tKinds.iGetCurSel();
    if (!m_rTable.bIsDataKind(i)) return;
    int32_t lFirst = m_rTable.lGetStartDate(i), lLast = m_rTable.lGetEndDate(i);
    if (!m_fnPickRange(lFirst, lLast)) return;
    m_rTable.vSetKindDates(i, lFirst, lLast);
    vRefreshRow(i);
    vDraw();
}

void C_TeleDialog::vResetAllDates() {
    int32_t lFirst = 0, lLast = 0;
    if (m_fnPickRange(lFirst, lLast)) {
        for (int i = 0; i < m_rTable.iCount(); ++i)
            if (m_rTable.bIsDataKind(i) && !m_rTable.rRow(i).sName.empty()) m_rTable.vSetKindDates(i, lFirst, lLast);
    }
    vFillKindLists();
    vDraw();
}

void C_TeleDialog::vShowDamagedKinds() {
    std::vector<std::string> vNames;
    for (int i = 0; i < m_rTable.iCount(); ++i) {
        T_TeleKindItem& r = m_rTable.rRow(i);
        if (r.pHisData && r.pHisData->iErrorCode() == -1) {
            vNames.push_back(r.sName);
            r.pHisData->vResetErrorCode();
        }
    }
    if (!vNames.empty()) m_fnMessageBox(sDamagedKindsText(vNames));
}

void C_TeleDialog::vRunDaily() {
    I_TeleScreen& rBoxes = rTeleScreen();
    rBoxes.vClearStatusBox();
    m_rTable.vSaveDates();
    m_bRunStarted = true;
    const bool bDone = bRunDownloadStep(m_rTable, m_rEnv);
    m_iLastDownload = iLastDownloadResult();
    m_rTable.vSaveChoices();
    if (bDone && m_iLastDownload == 2) m_iResult = 2;
}

void C_TeleDialog::vOnOperationKey(int32_t iCode) {
    switch (iCode) {
    case 13:
        switch (m_tActions.iGetCurSel()) {
        case TELE_ACTION_DAILY: vRunDaily(); break;
        case TELE_ACTION_SETTINGS: vSetSettingsMode(true); break;
        case TELE_ACTION_NEW_VERSION:
            iDownloadNewVersion(m_rEnv);
            vDraw();
            break;
        case TELE_ACTION_DELETE_FILES:
            rTeleScreen().vStatusBox("刪除中間檔中...");
            vDeleteAllIntermediateFiles();
            rTeleScreen().vStatusBox("刪除中間檔完畢");
            break;
        case TELE_ACTION_RESET_DATES:
            vSetSettingsMode(true);
            vResetAllDates();
            break;
        case TELE_ACTION_LEAVE: m_iResult = 1; break;
        default: break;
        }
        break;
    case 27: m_iResult = 1; break;
    case 'T':
    case 't':
        m_bRunStarted = true;
        vStartConversion(m_rEnv);
        break;
    case kTeleKeyAltE: m_rEnv.vShowEmergencyNotice(); break;
    case kTeleKeyCtrlC: rBrokerConversion().vApplyBrokerMaintainSql(); break;
    case 134:
    case 136: {
        T_GuiEvent ev;
        ev.iCode = iCode;
        m_tActions.vOnKey(&ev);
        m_tActions.vRedrawItems();
        break;
    }
    case N_GUI::GUI_CODE_CLOSING:
        if (g_bAutoTeleDue) {
            m_tActions.iSetCurSel(TELE_ACTION_DAILY);
            vSetSettingsMode(false);
            vTakeDueDownload();
            g_iTeleStartMark = 0;
            vRunDaily();
        } else {
            m_iResult = 1;
        }
        break;
    default: break;
    }
}

void C_TeleDialog::vMoveKinds(int32_t iCode) {
    T_GuiEvent ev;
    ev.iCode = iCode == kTeleKeyCtrlUp ? 134 : iCode == kTeleKeyCtrlDown ? 136 : iCode;
    m_tKinds.vOnKey(&ev);
    m_tMarks.m_iTop = m_tKinds.m_iTop;
    m_tMarks.m_iCurRow = m_tKinds.m_iCurRow;
    m_tMarks.vDraw();
    m_tKinds.vDraw();
}

void C_TeleDialog::vOnSettingsKey(int32_t iCode) {
    switch (iCode) {
    case 129:
    case 130:
    case 134:
    case 136:
    case kTeleKeyCtrlUp:
    case kTeleKeyCtrlDown: vMoveKinds(iCode); break;
    case 13: vEditRowDates(); break;
    case 32: vToggleChoice(); break;
    case 'D':
    case 'd': vResetAllDates(); break;
    case 27:
        m_rTable.vSaveDates();
        m_rTable.vSaveChoices();
        vSetSettingsMode(false);
        break;
    case N_GUI::GUI_CODE_CLOSING:
        // Closing leaves settings mode first, then acts as in operations.
        vSetSettingsMode(false);
        vOnOperationKey(iCode);
        break;
    default: break;
    }
}

void C_TeleDialog::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY || pEvent->iCode == 0) return;
    try {
        if (m_bSettingsMode)
            vOnSettingsKey(pEvent->iCode);
        else
            vOnOperationKey(pEvent->iCode);
    } catch (...) {
        iBugOut(0, "◢█◣電傳轉檔有問題跳到最外層，resume其他畫面");
    }
    pEvent->bHandled = 1;
}

// ---- the screen ---------------------------------------------------------------------

bool bTeleReconnectStep(I_TeleRunEnv& rEnv) {
    const int iState = rEnv.iGetState();
    const bool bDown = rEnv.bAutoLogin() && !rEnv.bSessionUp();
    if (!bDown && iState != N_Feed::AP_STATUS_CHANNEL_FULL) return false;
    if (rEnv.bLanClient()) return false;
    if (iState == N_Feed::AP_STATUS_LOGIN || iState == N_Feed::AP_STATUS_ILLEGAL_LOGIN ||
        iState == N_Feed::AP_STATUS_ESCAPE)
        return false;
    rTeleScreen().vStatusBox("連線中...");
    rEnv.vSetState(N_Feed::AP_STATUS_LOGIN);
    if (rEnv.bRealUser()) {
        rEnv.vSetConnectMode("RealTime");
        rEnv.vCheckNameTables();
    } else {
        rEnv.vSetConnectMode("TeleTrans");
    }
    rEnv.bLogin();
    return true;
}

namespace {

// The conversion's end as the screen shows it.
void vShowConversionEnd(C_TeleDialog& d, C_TeleData& rData, const char* pszBegin, const char* pszEnd) {
    iBugOut(0, "%s，[%s][%d]", pszBegin, __FILE__, __LINE__);
    rData.m_AllHisData.vLoadChoices();
    d.vFillKindLists();
    d.vHideActionCursor(false);
    d.vDraw();
    rData.m_bDone = 0;
    iBugOut(0, "%s，[%s][%d]", pszEnd, __FILE__, __LINE__);
    rTeleScreen().vClearStatusBox();
    rTeleScreen().vStatusBox("電傳轉檔完畢");
    vTeleTransTypeClear();
    d.vShowDamagedKinds();
}

}  // namespace

bool bHistoryDownloadScreen(bool bResume, C_TeleData& rData, I_TeleRunEnv& rEnv,
                            const std::function<void(C_TeleDialog&)>& fnSetUp) {
    N_System::N_Channel::C_Channel tChannel;
    tChannel.iOpenListener(kTeleChannelName);
    bool bConverting = rEnv.bConversionRunning();
    C_AllHisData& rTable = rData.m_AllHisData;
    // While a conversion runs no kind's stored date is read: the ranges
    // come from TELE.SET only.
    if (bConverting)
        rTable.vLoadDates();
    else
        rTable.vLoadChoices();
    C_TeleDialog d(rTable, rEnv);
    if (fnSetUp) fnSetUp(d);
    d.vHideActionCursor(bConverting);
    N_GUI::C_Application app;
    d.vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
    d.vPlaceMessageAreas();
    app.vAddControl(&d);

    bool bExit = false;
    if (!bConverting && bResume) {
        const int iMark = g_iTeleStartMark;
        if (iMark == 1) {
            rTable.vLoadDates();
            d.vFillKindLists();
            d.vDraw();
            T_GuiEvent ev;
            ev.iCode = 13;
            d.m_tActions.iSetCurSel(TELE_ACTION_DAILY);
            d.vOnKey(&ev);
            g_iTeleStartMark = 0;
        } else if (iMark == 0) {
            g_iTeleStartMark = 1;
            g_tLoopFlags.bNameChange = false;
        } else {
            iBugOut(0, "沒有這個選項吧!");
        }
        bExit = d.m_iResult == 2;
    }
    if (!bExit) {
        d.vDraw();
        if (bConverting) {
            // A box of its own: the status box holds 20 bytes and the tele
            // lines below take it over, which would cut the way out.
            rEnv.vInfoBox("歷史資料轉檔中！(可按ESC離開)", 0);
            vOnTeleChannelText("Message," + (sCurrentTeleMessage().empty() ? "Clear" : sCurrentTeleMessage()));
            if (!sCurrentTeleTransType().empty()) vOnTeleChannelText("TransTypeMessage," + sCurrentTeleTransType());
            if (!sCurrentTeleStockMsg().empty()) vOnTeleChannelText("StockMsg," + sCurrentTeleStockMsg());
        }
        // The conversion is watched from the round it is seen running (or
        // started from here) to the round it is seen stopped.
        bool bWatch = bConverting;
        for (;;) {
            T_GuiEvent ev = N_GUI::vGetEvent();
            if (ev.iCode == kTeleKeyResize && ev.iKind == N_GUI::GUI_EVENT_KEY) {
                d.vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
                d.vPlaceMessageAreas();
                d.vDraw();
                continue;
            }
            bConverting = rEnv.bConversionRunning();
            if (tChannel.bHasMessage()) {
                const std::string s = sTeleChannelFront(tChannel);
                if (bConverting) vOnTeleChannelText(s);
                tChannel.vPopFront();
            }
            if (bConverting) {
                bWatch = true;
                if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 27) {
                    d.m_iResult = 1;
                    break;
                }
                if (ev.iCode == N_GUI::GUI_CODE_CLOSING) {
                    if (!g_bAutoTeleDue) {
                        d.m_iResult = g_bExitAll ? 2 : 1;
                        break;
                    }
                    iBugOut(0, "轉檔中遇到自動電傳[%s][%d]", __FILE__, __LINE__);
                    vTakeDueDownload();
                }
                continue;
            }
            if (bWatch) {
                bWatch = false;
                vShowConversionEnd(d, rData, "轉檔正常結束，重畫畫面開始", "轉檔正常結束，重畫畫面結束");
                if (rEnv.bConversionRunning() && rData.m_bDone)
                    vShowConversionEnd(d, rData, "轉檔異常結束(沒有中間檔等原因)，重畫畫面開始",
                                       "轉檔異常結束(沒有中間檔等原因)，重畫畫面結束");
                continue;
            }
            d.vOnKey(&ev);
            if (ev.iKind == N_GUI::GUI_EVENT_MOUSE)
                app.bDispatchEvent(&ev);
            else
                app.vRunTimers();
            // A download or a conversion started in this round (by a key or
            // the mouse) is watched, also when it has ended already.
            const bool bStarting = d.m_bRunStarted;
            d.m_bRunStarted = false;
            if (rEnv.bConversionRunning() || (bStarting && rData.m_bDone)) bWatch = true;
            if (g_bExitAll) d.m_iResult = 2;
            if (d.m_iResult != 0) break;
            bTeleReconnectStep(rEnv);
        }
    }
    app.vRemoveControl(&d);
    tChannel.vClose();
    vInitMessageAreas();
    if (d.m_iResult == 2) return true;
    g_iTeleStartMark = 1;
    return false;
}

bool bHistoryDownloadScreen(bool bResume) {
    return bHistoryDownloadScreen(bResume, rTeleData(), rProgramTeleRunEnv());
}

}  // namespace N_TeleHistory
