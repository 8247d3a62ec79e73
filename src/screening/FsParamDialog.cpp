#include "screening/FsParamDialog.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "formula/firstgen/FsKeywords.h"
#include "screening/FsDisplay.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <new>

namespace {

constexpr int kFsParamMargin = 25;
constexpr int kFsParamShort = 26;
constexpr int kFsParamForeign = 29;
constexpr int kFsParamDepository = 30;
constexpr int kFsParamBroker = 31;

std::vector<T_FSParamRow> vFsTableRows(int iType) {
    switch (iType) {
    case 1: case 39: case 40: case 41: return {{"採用    MA", 6}};
    case 2: return {{"採用    MV", 6}};
    case 3: case 33: case 34: case 35: return {{"        日最高", 1}};
    case 4: case 36: case 37: case 38: return {{"        日最低", 1}};
    case 5: return {{"        日最大", 1}};
    case 6: return {{"        日最小", 1}};
    case 7: return {{"採用    RSI", 6}};
    case 8: case 9: case 10: return {{"採用    RSV", 9}, {"採用    K", 3}, {"採用    D", 3}};
    case 11: return {{"採用    EMA", 12}, {"採用    EMA", 24}, {"採用    DIFF", 9}};
    case 12: return {{"採用    MTM", 1}};
    case 13: return {{"採用    DMI", 14}};
    case 14: return {{"採用    PSY", 6}};
    case 15: return {{"採用    OBV", 1}};
    case 16: return {{"採用    OSC", 6}};
    case 17: return {{"採用    SAR", 6}, {"下限    %", 2}, {"累進    %", 2}, {"上限    %", 20}};
    case 19: return {{"採用    VR", 10}};
    case 20: return {{"採用    %WMS", 10}};
    case 21: return {{"採用    BIAS", 6}};
    case 22: return {{"採用    BIAS", 6}, {"採用    BIAS", 26}};
    case 23: return {{"採用    MA", 6}, {"採用    MA", 26}};
    case 24: return {{"採用    MA", 6}, {"採用    MA", 12}, {"採用    MA", 26}, {"採用    MA", 72}};
    case kFsParamMargin: case kFsParamShort: return {{"採用    ", 1}, {"買賣    ", 1}};
    case kFsParamForeign: case kFsParamDepository: return {{"採用    ", 1}};
    case kFsParamBroker: return {{"採用    ", 1}, {"條件    ", 1}, {"數值    ", 1}, {"買賣    ", 1}};
    default: return {};
    }
}

std::mutex g_tFsDefaultsLock;
std::map<int, std::vector<int>> g_mFsDefaults;

} // namespace

std::vector<T_FSParamRow> vFsParamRows(int iType) {
    std::vector<T_FSParamRow> v = vFsTableRows(iType);
    int iRequired = iFSRequiredParams(iType);
    size_t uRows = iRequired < 0 ? 1 : static_cast<size_t>(iRequired);
    if (v.size() > uRows) v.resize(uRows);
    return v;
}

std::vector<int> vFsCurrentDefaults(int iType) {
    std::lock_guard<std::mutex> g(g_tFsDefaultsLock);
    auto it = g_mFsDefaults.find(iType);
    if (it != g_mFsDefaults.end()) return it->second;
    std::vector<int> v;
    for (const T_FSParamRow& r : vFsParamRows(iType)) v.push_back(r.iDefault);
    return v;
}

void vResetFsParamDefaults() {
    std::lock_guard<std::mutex> g(g_tFsDefaultsLock);
    g_mFsDefaults.clear();
}

C_FsParamEdit::C_FsParamEdit(int iKeywordRow, const std::string& sNumberText)
    : m_iKeywordRow(iKeywordRow), m_iType(iFSIndicatorType(iKeywordRow)), m_sText(sNumberText) {
    m_vValues = vFsCurrentDefaults(m_iType);
    if (!sNumberText.empty()) {
        size_t uHash = sNumberText.rfind('#');
        size_t i = uHash == std::string::npos ? 0 : uHash + 1;
        size_t uRow = 0;
        bool bFirst = true;
        while (uRow < m_vValues.size()) {
            long l = 0;
            bool bDigits = false;
            while (i < sNumberText.size() && sNumberText[i] >= '0' && sNumberText[i] <= '9') {
                if (l < 100000) l = l * 10 + (sNumberText[i] - '0');
                bDigits = true;
                ++i;
            }
            if (bDigits) m_vValues[uRow] = static_cast<int>(l);
            else if (bFirst) m_vValues[uRow] = 0;
            else break;
            bFirst = false;
            ++uRow;
            if (i < sNumberText.size() && sNumberText[i] == ',') ++i;
            else break;
        }
        for (int& v : m_vValues)
            if (v < 1) v = 1;
    }
    if (bMargin() && m_vValues.size() > 1 && m_vValues[0] > 2) m_vValues[1] = 1;
}

bool C_FsParamEdit::bMargin() const { return m_iType == kFsParamMargin || m_iType == kFsParamShort; }

bool C_FsParamEdit::bRowShown(int iRow) const {
    if (iRow < 0 || iRow >= iRows()) return false;
    if (bMargin() && iRow == 1) return m_vValues[0] >= 1 && m_vValues[0] <= 2;
    return true;
}

int C_FsParamEdit::iDefault(int iRow) const {
    std::vector<int> v = vFsCurrentDefaults(m_iType);
    return iRow < static_cast<int>(v.size()) ? v[static_cast<size_t>(iRow)] : 1;
}

bool C_FsParamEdit::bRanged(int iRow) const {
    switch (m_iType) {
    case kFsParamMargin: case kFsParamShort: case kFsParamForeign: case kFsParamDepository: return true;
    case kFsParamBroker: return iRow != 2;
    default: return false;
    }
}

bool C_FsParamEdit::bInRange(int iRow, int iValue) const {
    switch (m_iType) {
    case kFsParamMargin:
    case kFsParamShort: return iRow == 0 ? iValue >= 1 && iValue <= 6 : iValue >= 1 && iValue <= 2;
    case kFsParamForeign: return iValue >= 1 && iValue <= 4;
    case kFsParamDepository: return iValue >= 1 && iValue <= 2;
    case kFsParamBroker: return iRow == 2 || (iRow == 3 ? iValue >= 1 && iValue <= 2 : iValue >= 1 && iValue <= 3);
    default: return true;
    }
}

void C_FsParamEdit::vLeaveRow() {
    int& v = m_vValues[static_cast<size_t>(m_iRow)];
    if (v <= 0) v = iDefault(m_iRow);
}

C_FsParamEdit::E_Result C_FsParamEdit::eKey(int iKey) {
    if (m_vValues.empty()) return iKey == KEY_ENTER ? Confirmed : iKey == KEY_ESC || iKey == KEY_CLOSING ? Cancelled : Continue;
    int& v = m_vValues[static_cast<size_t>(m_iRow)];
    if (iKey >= '0' && iKey <= '9') {
        int d = iKey - '0';
        int iBound = m_iType == kFsParamBroker ? 1000 : 100;
        int iOld = v;
        int iNew = (m_bFresh || v >= iBound) ? d : v * 10 + d;
        if (!bInRange(m_iRow, iNew)) {
            v = iOld;
            m_bFresh = true;
            return Continue;
        }
        v = iNew;
        m_bFresh = bRanged(m_iRow);
        if (bMargin() && m_iRow == 0 && iNew > 2 && m_vValues.size() > 1) m_vValues[1] = 1;
        return Continue;
    }
    switch (iKey) {
    case KEY_BACKSPACE:
        v /= 10;
        m_bFresh = false;
        if (v == 0) {
            v = iDefault(m_iRow);
            m_bFresh = true;
        }
        return Continue;
    case KEY_UP:
    case KEY_DOWN: {
        if (bMargin() && !bRowShown(1)) return Continue;
        vLeaveRow();
        int n = iRows();
        m_iRow = iKey == KEY_UP ? (m_iRow + n - 1) % n : (m_iRow + 1) % n;
        m_bFresh = true;
        return Continue;
    }
    case KEY_ENTER: {
        vLeaveRow();
        {
            std::lock_guard<std::mutex> g(g_tFsDefaultsLock);
            g_mFsDefaults[m_iType] = m_vValues;
        }
        size_t uHash = m_sText.rfind('#');
        std::string s = uHash == std::string::npos ? std::string() : m_sText.substr(0, uHash + 1);
        for (size_t i = 0; i < m_vValues.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(m_vValues[i]);
        }
        if (s.size() > 30) s.resize(30);
        m_sText = s;
        return Confirmed;
    }
    case KEY_ESC:
    case KEY_CLOSING: return Cancelled;
    default: return Continue;
    }
}

std::vector<std::string> C_FsParamEdit::vItemList() const {
    std::vector<std::string> v;
    char sz[64];
    auto vAdd = [&](const char* pszForm, int i, const std::string& s) {
        std::snprintf(sz, sizeof sz, pszForm, i + 1, s.c_str());
        v.push_back(sz);
    };
    if (bMargin()) {
        int iCount = m_iRow == 0 ? 6 : 2;
        for (int i = 0; i < iCount; ++i) vAdd("%d     %s", i, sMarginItemName(m_iKeywordRow, m_iRow, i));
    } else if (m_iType == kFsParamForeign) {
        for (int i = 0; i < 4; ++i) vAdd("%d %s", i, sForeignItemName(i));
    } else if (m_iType == kFsParamDepository) {
        for (int i = 0; i < 2; ++i) vAdd("%d %s", i, sDepositoryItemName(i));
    } else if (m_iType == kFsParamBroker && m_iRow != 2) {
        int iCount = m_iRow == 3 ? 2 : 3;
        for (int i = 0; i < iCount; ++i) vAdd("%d %s", i, sBrokerItemName(m_iRow, i));
    }
    return v;
}

namespace {

struct T_FsParamBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, f = 16;
    int iRowY(int iRow) const { return y1 + 3 * f + iRow * (f + 4); }
    int iValueX() const { return x1 + 8 * f; }
};

void vFsDrawParamValue(const T_FsParamBox& b, const C_FsParamEdit& e, int iRow, bool bTyping) {
    char sz[16];
    bool bBroker = e.iType() == kFsParamBroker;
    int iWidth = (bBroker ? 5 : 3) * b.f / 2;
    int y = b.iRowY(iRow);
    vSetFillStyle(1, 1);
    vDrawBar(b.iValueX(), y, b.iValueX() + iWidth, y + b.f - 1);
    if (!e.bRowShown(iRow)) return;
    std::snprintf(sz, sizeof sz, bBroker ? "%5d" : "%3d", e.iValue(iRow));
    vTextOut(b.iValueX(), y, sz, bTyping ? 10u : 15u);
}

void vFsDrawParamRowFrame(const T_FsParamBox& b, int iRow) {
    int y = b.iRowY(iRow);
    vSetWriteMode(1);
    vDrawRectangleColor(b.x1 + b.f / 2, y - 2, b.iValueX() + 3 * b.f, y + b.f + 1, 10);
    vSetWriteMode(0);
}

void vFsDrawParamRows(const T_FsParamBox& b, const C_FsParamEdit& e) {
    std::vector<T_FSParamRow> vRows = vFsParamRows(e.iType());
    for (int i = 0; i < e.iRows(); ++i) {
        int y = b.iRowY(i);
        vSetFillStyle(1, 1);
        vDrawBar(b.x1 + 1, y - 2, b.iValueX() + 3 * b.f + 2, y + b.f + 1);
        if (!e.bRowShown(i)) continue;
        vTextOut(b.x1 + b.f, y, vRows[static_cast<size_t>(i)].pszLabel, 14);
        vFsDrawParamValue(b, e, i, false);
    }
}

void vFsDrawParamItems(const T_FsParamBox& b, const C_FsParamEdit& e) {
    int x = b.iValueX() + 4 * b.f;
    vSetFillStyle(1, 1);
    vDrawBar(x, b.y1 + 3 * b.f, b.x2 - 1, b.y1 + 10 * b.f);
    std::vector<std::string> v = e.vItemList();
    for (size_t i = 0; i < v.size(); ++i) vTextOut(x, b.y1 + 3 * b.f + static_cast<int>(i) * b.f, v[i], 11);
}

} // namespace

bool bParameterDialog(int iKeywordRow, std::string& sNumberText) {
    C_FsParamEdit e(iKeywordRow, sNumberText);
    if (e.iRows() == 0) return false;
    T_FsParamBox b;
    b.f = iGetFontSize() > 0 ? iGetFontSize() : 16;
    int iWidth = 22 * b.f, iHeight = 11 * b.f + 4;
    b.x1 = (iGetScreenWidth() - iWidth) / 2;
    b.y1 = (iGetScreenHeight() - iHeight) / 2;
    b.x2 = b.x1 + iWidth - 1;
    b.y2 = b.y1 + iHeight - 1;
    std::vector<unsigned char> vSaved;
    int32_t lSize = lImageSize(b.x1, b.y1, b.x2, b.y2);
    if (lSize > 0) {
        try {
            vSaved.resize(static_cast<size_t>(lSize));
        } catch (const std::bad_alloc&) {
            vSaved.clear();
        }
    }
    if (!vSaved.empty()) vGetImage(b.x1, b.y1, b.x2, b.y2, vSaved.data());
    vSetFillStyle(1, 1);
    vDrawBar(b.x1, b.y1, b.x2, b.y2);
    vDrawRectangleColor(b.x1, b.y1, b.x2, b.y2, 15);
    vTextOut(b.x1 + b.f, b.y1 + b.f / 2, "參 數 設 定", 15);
    vTextOut(b.x1 + 8 * b.f, b.y1 + b.f / 2, pGetFSKeyword(iKeywordRow)->szDisplay, 14);
    vTextOut(b.x1 + b.f, b.y2 - 2 * b.f - 2, "ENTER 設定完成", 11);
    vTextOut(b.x1 + b.f, b.y2 - b.f - 2, "ESC   放棄設定", 11);
    vFsDrawParamRows(b, e);
    vFsDrawParamItems(b, e);
    vFsDrawParamRowFrame(b, e.iCurrentRow());
    C_FsParamEdit::E_Result r = C_FsParamEdit::Continue;
    while (r == C_FsParamEdit::Continue) {
        int iKey = iWaitKey();
        int iRowBefore = e.iCurrentRow();
        bool bShownBefore = e.bRowShown(1);
        r = e.eKey(iKey);
        if (r != C_FsParamEdit::Continue) break;
        if (e.iCurrentRow() != iRowBefore) {
            vFsDrawParamRowFrame(b, iRowBefore);
            vFsDrawParamValue(b, e, iRowBefore, false);
            vFsDrawParamItems(b, e);
            vFsDrawParamRowFrame(b, e.iCurrentRow());
        } else if (e.bRowShown(1) != bShownBefore) {
            vFsDrawParamRowFrame(b, e.iCurrentRow());
            vFsDrawParamRows(b, e);
            vFsDrawParamRowFrame(b, e.iCurrentRow());
        } else {
            vFsDrawParamValue(b, e, e.iCurrentRow(), !e.bFresh());
        }
    }
    if (!vSaved.empty()) vPutImage(b.x1, b.y1, vSaved.data());
    if (r != C_FsParamEdit::Confirmed) return false;
    sNumberText = e.sNumberText();
    return true;
}
