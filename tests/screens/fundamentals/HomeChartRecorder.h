#pragma once
// A painter that records what the home page's charts, tables and statement
// pages draw, with the colour and fill state they drew in, for tests on a
// headless screen of a chosen size (the geometry is the screen's).
#include "screens/fundamentals/HomeChartPainter.h"

#include "support/GuiTestScreen.h"

#include <string>
#include <vector>

namespace homechart {

struct T_Drawn {
    std::string sOp;  // bar, line, thick, text, font, 8x8, status
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string sText;
    int iColor = 0;    // the text's colour, the line's or the fill's
    int iPattern = 0;  // bars only
};

class C_HomeChartRecorder : public I_HOME_CHART_PAINTER {
public:
    C_HomeChartRecorder() { vSetHomeChartPainter(this); }
    ~C_HomeChartRecorder() override { vSetHomeChartPainter(nullptr); }

    int iColor() override { return m_iColor; }
    void vSetColor(int i) override { m_iColor = i; }
    void vGetFill(int& p, int& c) override {
        p = m_iPattern;
        c = m_iFill;
    }
    void vSetFill(int p, int c) override {
        m_iPattern = p;
        m_iFill = c;
    }
    void vBar(int x1, int y1, int x2, int y2) override { v.push_back({"bar", x1, y1, x2, y2, "", m_iFill, m_iPattern}); }
    void vLine(int x1, int y1, int x2, int y2) override { v.push_back({"line", x1, y1, x2, y2, "", m_iColor, 0}); }
    void vThickLine(int x1, int y1, int x2, int y2, int t) override {
        v.push_back({"thick", x1, y1, x2, y2, std::to_string(t), m_iColor, 0});
    }
    void vText(int x, int y, const std::string& s, int c) override { v.push_back({"text", x, y, 0, 0, s, c, 0}); }
    void vFontText(int x, int y, const std::string& s, int c) override { v.push_back({"font", x, y, 0, 0, s, c, 0}); }
    void vText8x8(int x, int y, const std::string& s) override { v.push_back({"8x8", x, y, 0, 0, s, m_iColor, 0}); }
    void vStatus(const std::string& s) override { v.push_back({"status", 0, 0, 0, 0, s, 0, 0}); }

    std::vector<T_Drawn> vOps(const std::string& sOp) const {
        std::vector<T_Drawn> r;
        for (const T_Drawn& d : v)
            if (d.sOp == sOp) r.push_back(d);
        return r;
    }
    // The drawn texts of an operation, leading blanks kept.
    std::vector<std::string> vTexts(const std::string& sOp) const {
        std::vector<std::string> r;
        for (const T_Drawn& d : v)
            if (d.sOp == sOp) r.push_back(d.sText);
        return r;
    }
    // The first text of an operation at (x, y); null when none.
    const T_Drawn* pAt(const std::string& sOp, int x, int y) const {
        for (const T_Drawn& d : v)
            if (d.sOp == sOp && d.x1 == x && d.y1 == y) return &d;
        return nullptr;
    }
    const T_Drawn* pFind(const std::string& sOp, const std::string& sText) const {
        for (const T_Drawn& d : v)
            if (d.sOp == sOp && d.sText == sText) return &d;
        return nullptr;
    }
    void vClearLog() { v.clear(); }

    std::vector<T_Drawn> v;
    int m_iColor = 7;
    int m_iPattern = 1;
    int m_iFill = 0;
};

inline std::string sTrimmed(const std::string& s) {
    const size_t u = s.find_first_not_of(' ');
    return u == std::string::npos ? std::string() : s.substr(u);
}

// A whole-monitor headless screen of a size, its font size from the size.
class C_HomeChartTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        if (m_pScreen) vDropScreen();
        m_pScreen = nullptr;
    }
    void vScreen(const char* pszSize) {
        if (m_pScreen) vDropScreen();
        vMakeScreen(pszSize, true);
    }
};

}  // namespace homechart
