#include "tradereport/TdQuoMixingPanes.h"

#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "gui/EditBox.h"
#include "news/NewsKernel.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/DataProcess.h"
#include "tradereport/TD_Packet_Manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_TdQuoMixing {

using namespace N_TradeReport;

namespace {

constexpr const char* kTdPaneNoTime = "--:--:--";
constexpr const char* kTdPaneHeader = "  時間    帳號   商品名稱 ";

bool bTdPaneDigits(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

}  // namespace

// ---- texts -----------------------------------------------------------------------------

std::string szFormatDealTime(const T_TdReportRecord& r) {
    if (r.bIsFuture()) {
        // Exactly the six digits of the field: they have no terminator.
        const uint8_t* p = r.abyData + N_TdFuture::kTime.iOffset;
        if (!bTdPaneDigits(p, 6)) return kTdPaneNoTime;
        const std::string s(reinterpret_cast<const char*>(p), 6);
        return s.substr(0, 2) + ":" + s.substr(2, 2) + ":" + s.substr(4, 2);
    }
    if (r.byKind() != '1') return kTdPaneNoTime;
    const std::string s = sTdField(r, N_TdStock::kTime);
    if (s.size() != 8) return kTdPaneNoTime;
    if (s.find(':') != std::string::npos) return s;
    return s.substr(0, 2) + ":" + s.substr(2, 2) + ":" + s.substr(4, 2);
}

bool bTdReportLine(const T_TdReportRecord& r, std::string& sLine) {
    sLine.clear();
    const std::string sTime = szFormatDealTime(r);
    if (r.byKind() == '1') {
        sLine = sTime + " " + sTdField(r, N_TdStock::kAccount) + " " + sTdField(r, N_TdStock::kName) + ";" +
                sTdField(r, N_TdStock::kCode);
        return true;
    }
    if (r.bIsFuture()) {
        sLine = sTime + " " + sTdField(r, N_TdFuture::kAccount) + " " + sTdField(r, N_TdFuture::kName) + " ";
        return true;
    }
    return false;
}

// ---- the alert pane --------------------------------------------------------------------

C_TdReportScreen::C_TdReportScreen() {
    m_oList.vSetBkColor(0, 0);
    m_oList.m_bShowCursor = 0;
    m_oListener.iOpenListener(kTdReportChannel);
    m_iFont = iGetFontSize();
    vWriteTDRealTimeData();
}

C_TdReportScreen::~C_TdReportScreen() { m_oListener.vClose(); }

void C_TdReportScreen::vWriteTDRealTimeData() {
    iBugOut(0, "vWriteTDRealTimeData");
    if (g_tConfig.bIpxDeal) C_TD_Packet_Manager::rInstance().vFlushDayLog();
    m_vRecords.clear();
    if (!bPathExists(kTdLogFolder)) bMakeDirectoryTree(kTdLogFolder);
    const std::string sPath = std::string(kTdLogFolder) + sTdLogNameToday();
    FILE* f = N_Platform::pOpenFile(sPath, N_Platform::bPathExists(sPath) ? "r+b" : "a+b");
    if (!f) return;
    iBugOut(0, "Deal Open %s Success ", sPath.c_str());
    long lSize = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) lSize = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    const size_t n = lSize > 0 ? size_t(lSize) / kTdRecordSize : 0;
    m_vRecords.resize(n);
    const size_t nRead = n ? std::fread(m_vRecords.data(), kTdRecordSize, n, f) : 0;
    std::fclose(f);
    // Only the records read whole are listed: no zero-filled lines.
    if (nRead < n) {
        iBugOut(0, "[%s] Read file Error", sPath.c_str());
        m_vRecords.resize(nRead);
    }
    vSortTdRecords(m_vRecords);
}

void C_TdReportScreen::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    m_oHeader.vSetRect(x, y, w, m_iFont);
    m_oList.vSetRect(x, y + m_iFont, w, h - m_iFont);
    m_iWidth = w;
    m_iHeight = h;
}

void C_TdReportScreen::vSetFont(int iFont) {
    m_iFont = iFont;
    m_oHeader.vSetFontSize(iFont);
    m_oList.vSetFontSize(iFont);
}

void C_TdReportScreen::vReceiveReports() {
    const unsigned char* p = nullptr;
    int n = 0;
    while (m_oListener.bFront(p, n)) {
        iBugOut(0, "GetPacket");
        // A longer message gives its first 132 bytes, a shorter one the rest zero.
        T_TdReportRecord r;
        if (p && n > 0) std::memcpy(r.abyData, p, size_t(std::min(n, kTdRecordSize)));
        m_vRecords.push_back(r);
        m_oListener.vPopFront();
    }
    vShowText();
}

void C_TdReportScreen::vShowText() {
    int32_t iLines = m_iFont > 0 ? m_iHeight / m_iFont : 0;
    if (iLines > 0) --iLines;  // the header's line
    m_oList.m_vItems.clear();
    m_oHeader.vSetText(kTdPaneHeader);
    m_oHeader.vSetTextColor(14);
    m_oHeader.vSetBkColor(12);
    m_oHeader.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    for (size_t i = m_vRecords.size(); i > 0 && iLines > 0; --i, --iLines) {
        N_GUI::N_Controls::T_ListItem t;
        t.iColor = 14;
        if (!bTdReportLine(m_vRecords[i - 1], t.sText)) iBugOut(0, "vShowText error");
        m_oList.m_vItems.push_back(std::move(t));
    }
    if (m_oList.iCount() > 1) m_oList.iSetCurSel(m_oList.iCount() - 1);
    m_oList.vDraw();
    m_oHeader.vDraw();
}

// ---- the news pane ---------------------------------------------------------------------

std::string sWrapNewsText(const std::string& sText, int32_t L) {
    if (L < 1) L = 1;
    const std::string kEnd = "\r\n ";
    const size_t uLength = sText.size(), uRow = size_t(L);
    if (uLength <= uRow) return sText + kEnd;
    std::string s;
    size_t uAt = 0;
    for (size_t i = 0; i < uLength / uRow && uAt < uLength; ++i) {
        size_t uEnd = std::min(uAt + uRow, uLength);
        // The first byte of a double-byte character takes its second along.
        size_t j = uAt;
        while (j < uEnd) j += N_Platform::bIsBig5Lead(uint8_t(sText[j])) && j + 1 < uLength ? 2 : 1;
        uEnd = std::min(j, uLength);
        s += sText.substr(uAt, uEnd - uAt) + kEnd;
        uAt = uEnd;
    }
    if (uAt < uLength) s += sText.substr(uAt) + kEnd;
    return s;
}

C_TdNewsScreen::C_TdNewsScreen() { m_iFont = iGetFontSize(); }

C_TdNewsScreen::~C_TdNewsScreen() = default;

void C_TdNewsScreen::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    m_iX = x, m_iY = y, m_iWidth = w, m_iHeight = h;
}

void C_TdNewsScreen::vFillLines() {
    m_vLines.clear();
    if (!C_NewsKernel::bIsReady()) return;
    C_NewsCursor c = C_NewsKernel::tGetLatest();
    int32_t iColor = 14;
    while (c.bIsValid()) {
        if (c.iGetColorFront() == 0) {
            const int i = c.iGetImportance();
            iColor = i == 1 ? 13 : i == 2 ? 10 : 7;
        }
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d ", c.iGetSerial());
        m_nLastSerial = int16_t(c.iGetSerial());
        m_vLines.push_back({iColor, sz + c.sGetTime() + " " + c.sGetHeadline()});
        if (int(m_vLines.size()) >= kMaxLines) break;
        c.tPrev();
    }
}

std::vector<C_TdNewsScreen::T_Placed> C_TdNewsScreen::vPlaceLines() const {
    std::vector<T_Placed> v;
    const int32_t F = m_iFont;
    // A pane narrower than one cell or without height shows nothing.
    if (F <= 0 || m_iWidth < F || m_iHeight <= 0) return v;
    const int32_t L = std::max<int32_t>((m_iWidth / F) * 2, 1);
    int32_t y = m_iY;
    for (const T_Line& t : m_vLines) {
        if (t.sText.empty()) continue;
        const int32_t k = int32_t((t.sText.size() + size_t(L) - 1) / size_t(L));
        if (int64_t(m_iY) + m_iHeight < int64_t(y) + int64_t(k) * F) break;
        v.push_back({y, k * F, t.iColor, sWrapNewsText(t.sText, L)});
        y += k * F;
    }
    return v;
}

void C_TdNewsScreen::vDraw() {
    const std::vector<T_Placed> v = vPlaceLines();
    if (v.empty()) return;
    N_GUI::N_Controls::C_TextBox box;
    box.vSetFontSize(m_iFont);
    for (const T_Placed& p : v) {
        box.vSetRect(m_iX, p.y, m_iWidth, p.iHeight);
        if (N_GUI::N_Controls::C_TextBase* t = box.pText()) t->vDefineStyle("document.default", p.iColor, 0, 0, 0);
        box.vSetTextOfEdit(p.sText);
        box.vDraw();
    }
}

}  // namespace N_TdQuoMixing
