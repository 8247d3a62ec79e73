#include "convert/HisBarEditorScreen.h"

#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "shell/SystemConfig.h"

#include <cstdio>

namespace {
bool bHisEditFuturesMarket(const std::string& s) { return s == "國際金融" || s == "台指" || s == "摩根"; }
const char* const kHisEditHeadings[] = {"收  盤", "開  盤", "最  高", "最  低", "成交量"};
}  // namespace

C_HisBarEditor::C_HisBarEditor(std::function<int()> fnKey) : m_fnKey(std::move(fnKey)) {}
C_HisBarEditor::~C_HisBarEditor() = default;

int C_HisBarEditor::iNextKey() { return m_fnKey ? m_fnKey() : iWaitKey(); }

bool C_HisBarEditor::bLoadCommodity(const C_Commodity& oCommodity) {
    m_pCommodity = std::make_unique<C_Commodity>(oCommodity);
    m_bFutures = false;
    if (!m_pCommodity->bIsValid()) return false;
    m_pCommodity->oGetCurStatus(m_oCurStatus);
    if (m_oCurStatus.pGetKernel()) m_sMarket = m_oCurStatus.pGetKernel()->sGetName();
    else if (m_pCommodity->bIsWeightSector() || m_pCommodity->bIsSectorCategory()) m_sMarket = "大盤類股";
    else if (m_pCommodity->bIsInternational()) m_sMarket = "國際重要指數";
    if (m_sMarket.empty()) return false;
    if (m_sMarket == "國際重要指數") {
        m_sCode = m_pCommodity->sGetCode();
        m_sName = m_pCommodity->sGetName();
    } else if (m_sMarket == "大盤類股") {
        m_iDecimals = 2;
        m_sCode = m_oCurStatus.sGetTextByName("代碼", "");
        m_sName = m_oCurStatus.sGetTextByName("名稱", "");
    } else {
        m_iDecimals = m_oCurStatus.iGetInt32ByName("小數位數");
        m_sCode = m_oCurStatus.sGetTextByName("輸入碼", "");
        m_sName = m_oCurStatus.sGetTextByName("名稱", "");
    }
    m_bFutures = bHisEditFuturesMarket(m_sMarket);
    return true;
}

void C_HisBarEditor::vDrawBarPage(bool bMode, bool bWeekMonth, bool bFiveMinute) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawLogoFrame();
    const char* pszTitle = bWeekMonth ? (bMode ? "編修週線資料" : "編修月線資料")
                           : !bMode   ? "編修日線資料"
                           : bFiveMinute ? "編修分線資料"
                                         : "編修一分線資料";
    vDrawTextArea(4 * F, 0, pszTitle, 11);
    vDrawTextArea(12 * F, 0, m_sName, 14);
    if (!m_sName.empty()) vDrawTextArea(21 * F, 0, m_sCode, 7);
    const int x0 = (W - 31 * F) / 2;
    vDrawTextArea(x0, 3 * F / 2, "日  期", 10);
    for (int c = 0; c < 5; ++c) vDrawTextArea(x0 + 6 * F + 5 * F * c + F / 2, 3 * F / 2, kHisEditHeadings[c], 10);
}

void C_HisBarEditor::vDrawRow(const T_HisEditRow& r, int iLine, bool bCursor, int iColumn) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int x0 = (W - 31 * F) / 2, y = 3 * F + iLine * F;
    char sz[16];
    N_Frame::sFormatTradeDate(r.m_sDay, sz, sizeof sz, 1);
    vDrawTextArea(x0, y, sz, bCursor ? 12 : 14);
    const int64_t a[] = {r.m_llClose, r.m_llOpen, r.m_llHigh, r.m_llLow, r.m_llVolume};
    for (int c = 0; c < 5; ++c) {
        const int x = x0 + 6 * F + 5 * F * c + (c < 4 ? F / 2 : 0), w = c < 4 ? 4 * F : 5 * F;
        N_Frame::vFillBox(x, y, x + w - 1, y + F - 1, bCursor && c == iColumn ? 2 : 8);
        vDrawTextArea(x, y, c < 4 ? N_HisEdit::sFormatScaled64(a[c], m_iDecimals) : N_HisEdit::sFormatVolume(a[c]), 15);
    }
}

int C_HisBarEditor::piEditDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti) {
    const int F = iGetFontSize(), H = iGetScreenHeight();
    N_HisEdit::C_RowPager pager(static_cast<int>(vRows.size()), (H - 4 * F) / (F > 0 ? F : 1));
    const bool bCellKeys = !bIsNetClient();
    bool bChanged = false;
    auto vDrawPage = [&] {
        for (int i = 0; i < pager.iLines(); ++i)
            vDrawRow(vRows[static_cast<size_t>(pager.m_iTop - 1 - i)], i, i == pager.m_iLine, pager.m_iColumn);
    };
    vDrawPage();
    for (;;) {
        const int iKey = iNextKey();
        if (iKey == KEY_ESC || iKey == KEY_CLOSING) break;
        const int iTop = pager.m_iTop;
        if (pager.bKey(iKey, bCellKeys)) {
            if (pager.m_iTop != iTop)  // a shorter page leaves no rows of the last one
                N_Frame::vFillBox(0, 3 * F, iGetScreenWidth() - 1, H - F - 1, 0);
            vDrawPage();
            continue;
        }
        if (!bCellKeys || iKey < '0' || iKey > '9' || pager.m_iColumn > 4) continue;
        // A digit opens the cell's entry with itself as the first character.
        const bool bVolume = pager.m_iColumn == 4;
        N_HisEdit::C_NumberEntry entry(bVolume ? N_HisEdit::E_EntryKind::Volume : N_HisEdit::E_EntryKind::Price,
                                       bVolume ? 10 : 8, m_iDecimals);
        auto st = entry.eKey(iKey);
        while (st == N_HisEdit::C_NumberEntry::Typing) {
            const int W = iGetScreenWidth(), x0 = (W - 31 * F) / 2;
            const int x = x0 + 6 * F + 5 * F * pager.m_iColumn + (bVolume ? 0 : F / 2);
            const int y = 3 * F + pager.m_iLine * F;
            N_Frame::vFillBox(x, y, x + (bVolume ? 5 : 4) * F - 1, y + F - 1, 0);
            vDrawTextArea(x, y, entry.sText(), 15);
            st = entry.eKey(iNextKey());
        }
        if (st == N_HisEdit::C_NumberEntry::Confirmed) {
            N_HisEdit::vStoreCell(vRows[static_cast<size_t>(pager.iRowAtCursor())], pager.m_iColumn, entry.llValue());
            bChanged = true;
        }
        vDrawPage();
    }
    if (bChanged) {
        N_HisEdit::T_SaveCount t = N_HisEdit::tSaveDayRows(m_sCode.c_str(), vRows, false);
        iBugOut(0, "[HisEdit] %s saved %d bars, %d dropped", m_sCode.c_str(), t.iWritten, t.iDropped);
    }
    iMulti = -1;
    return iMulti;
}

int C_HisBarEditor::iEditDayMinute(const C_Commodity& oCommodity, int& iMulti, bool bMinute, bool bFiveMinute) {
    if (!bLoadCommodity(oCommodity)) return iMulti;
    if (bMinute || m_bFutures || m_sMarket == "選擇權") {
        // The futures, options and minute pages are not in this editor yet.
        iBugOut(0, "[HisEdit] not attached: the %s bar editor", bMinute ? "minute" : "futures and options day");
        return iMulti;
    }
    std::vector<T_HisEditRow> vRows;
    if (!m_sName.empty()) N_HisEdit::bLoadDayRows(m_sCode.c_str(), vRows);
    vDrawBarPage(false, false, bFiveMinute);
    iBugOut(0, "[HisEdit] IN %s day bars %zu decimals %d", m_sCode.c_str(), vRows.size(), m_iDecimals);
    if (vRows.empty()) return iMulti;
    return piEditDayRows(vRows, iMulti);
}

void vEditHistoryBars(const C_Commodity& oCommodity, bool bMulti, bool bMinute, bool bFiveMinute) {
    if (oCommodity.bIsInternational()) {
        iBugOut(0, "[HisEdit] not attached: the international bar editor");
        return;
    }
    int iMulti = bMulti ? 1 : 0;
    C_HisBarEditor oEditor;
    oEditor.iEditDayMinute(oCommodity, iMulti, bMinute, bFiveMinute);
}

void vEditWeekMonthBars(const C_Commodity&, bool, bool bWeek) {
    iBugOut(0, "[HisEdit] not attached: the %s bar editor", bWeek ? "week" : "month");
}
