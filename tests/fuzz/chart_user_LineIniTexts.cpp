// Any bytes as one list text of LINE.INI (the first byte picks the list):
// the reader takes no more entries than the text holds, a text mark keeps at
// most 40 bytes and no split double-byte character, and the lists written
// again read back as the same lines with the same values.
#include "chart/user/LineIniNode.h"

#include "FuzzEntry.h"

#include "foundation/StockInfoKeys.h"
#include "platform/Big5.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Bars 1 to 1000, and places past the last one.
class C_FuzzLineNode : public C_LINE_INI_NODE {
public:
    C_FuzzLineNode() : C_LINE_INI_NODE(nullptr, "C_KCHART", C_Commodity(T_StockInfoKeys{}), "K", nullptr, nullptr) {}
    bool isValidPoint(const T_CHART_POINT& t) const override {
        return t.iOvershoot == 0 ? t.iTime >= 1 && t.iTime <= 1000 : t.iOvershoot > 0 && t.iTime == 1000;
    }
    void setToLastBar(T_CHART_POINT& t) const override {
        t.iTime = 1000;
        t.iOvershoot = 0;
    }
    void vRead(int iList, const std::string& s) {
        switch (iList) {
            case 0: vReadStraightLines(s, 2); break;
            case 1: vReadStraightLines(s, 1); break;
            case 2: vReadGannLines(s, 2); break;
            case 3: vReadGoldenLines(s, 0, false); break;
            case 4: vReadGoldenLines(s, 1, true); break;
            case 5: vReadHalfLines(s, false); break;
            default: vReadShapes(s); break;
        }
    }
    // The list written back as the reader of format 2 takes it.
    std::string sWritten(int iList) const {
        switch (iList) {
            case 0: case 1: return sStraightLinesText(m_tLines);
            case 2: return sGannLinesText(m_tGann);
            case 3: return sGoldenLinesText(m_tGolden, 0);
            case 4: return sGoldenLogLinesText(m_tGoldenLog, 1);
            case 5: return sHalfLinesText(m_tHalf);
            default: {
                std::string s;
                for (int k = 0; k < 8; ++k) s += sShapesText(m_tShapes, k) + "\n";
                return s;
            }
        }
    }
};

bool bSameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool bSamePoint(const T_CHART_POINT& a, const T_CHART_POINT& b) {
    return a.iTime == b.iTime && a.iOvershoot == b.iOvershoot && bSameValue(a.fValue, b.fValue);
}

size_t uWords(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ' && (i == 0 || s[i - 1] == ' ')) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 14) return 0;
    const int iList = pData[0] % 7;
    const std::string sText(reinterpret_cast<const char*>(pData + 1), uSize - 1);
    C_FuzzLineNode a;
    vFuzzReached();
    a.vRead(iList, sText);
    // Every entry takes at least two words of the text.
    const size_t uEntries = a.m_tLines.v.size() + a.m_tGann.v.size() + a.m_tGolden.v.size() +
                            a.m_tGoldenLog.v.size() + a.m_tHalf.v.size() + a.m_tShapes.v.size();
    if (uEntries * 2 > uWords(sText)) std::abort();
    for (const T_SHAPE& h : a.m_tShapes.v) {
        if (h.sText.size() > 40) std::abort();
        if (N_Platform::uBig5CutPos(h.sText, h.sText.size()) != h.sText.size()) std::abort();
    }
    // Written again (the shapes key by key) and read back: the same lines.
    C_FuzzLineNode b;
    if (iList == 6) {
        for (int k = 0; k < 8; ++k) b.vRead(6, sShapesText(a.m_tShapes, k));
    } else {
        b.vRead(iList == 1 ? 0 : iList, a.sWritten(iList));
    }
    if (b.m_tLines.v.size() != a.m_tLines.v.size() || b.m_tGann.v.size() != a.m_tGann.v.size() ||
        b.m_tGolden.v.size() != a.m_tGolden.v.size() || b.m_tGoldenLog.v.size() != a.m_tGoldenLog.v.size() ||
        b.m_tHalf.v.size() != a.m_tHalf.v.size() || b.m_tShapes.v.size() != a.m_tShapes.v.size())
        std::abort();
    for (size_t i = 0; i < a.m_tLines.v.size(); ++i) {
        const T_STRAIGHT_LINE &x = a.m_tLines.v[i], &y = b.m_tLines.v[i];
        if (!bSamePoint(x.p1, y.p1) || !bSamePoint(x.p2, y.p2) || x.vParallels.size() != y.vParallels.size())
            std::abort();
        for (size_t j = 0; j < x.vParallels.size(); ++j)
            if (!bSamePoint(x.vParallels[j], y.vParallels[j])) std::abort();
    }
    for (size_t i = 0; i < a.m_tGoldenLog.v.size(); ++i)
        if (!bSameValue(a.m_tGoldenLog.v[i].fValue1, b.m_tGoldenLog.v[i].fValue1) ||
            !bSameValue(a.m_tGoldenLog.v[i].fValue2, b.m_tGoldenLog.v[i].fValue2))
            std::abort();
    return 0;
}
