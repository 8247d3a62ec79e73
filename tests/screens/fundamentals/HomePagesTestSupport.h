#pragma once
// A home-page test: a headless 1024 x 768 screen with the test font at 24
// pixels, a temporary data root whose BASIC.DB is made by the program's own
// database class and filled by plain INSERTs, the field-name table, and a
// painter that records every text (row, x, colour, size), line and status
// box the pages ask for.
#include "fundamentals/BasicSql.h"
#include "fundamentals/FieldInfo.h"
#include "platform/WinPath.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePages.h"

#include "support/GuiTestScreen.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hometest {

struct T_Text {
    int x, y;
    std::string s;
    int iColor, iSize;
};
struct T_Line {
    int x1, y1, x2, y2, iColor, iThickness;
};

class C_RecordingHomePainter : public I_HOME_PAINTER {
public:
    void vText(int x, int y, const std::string& s, int iColor, int iSize) override {
        vTexts.push_back({x, y, s, iColor, iSize});
        if (pForward) pForward->vText(x, y, s, iColor, iSize);
    }
    void vLine(int x1, int y1, int x2, int y2, int iColor, int iThickness) override {
        vLines.push_back({x1, y1, x2, y2, iColor, iThickness});
        if (pForward) pForward->vLine(x1, y1, x2, y2, iColor, iThickness);
    }
    void vBar(int x1, int y1, int x2, int y2, int iColor) override {
        if (pForward) pForward->vBar(x1, y1, x2, y2, iColor);
    }
    void vStatusBox(const std::string& s) override { vStatus.push_back(s); }
    void vClear() {
        vTexts.clear();
        vLines.clear();
        vStatus.clear();
    }
    std::vector<T_Text> vTexts;
    std::vector<T_Line> vLines;
    std::vector<std::string> vStatus;
    I_HOME_PAINTER* pForward = nullptr;
};

class HomePagesTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override { vStartAt("1024x768", 24); }
    void vStartAt(const char* pszScreen, int iFont) {
        vMakeScreen(pszScreen, true);
        ASSERT_TRUE(bSetFontSize(iFont));
        vMakeRoot();
        { C_BAS_SQL db; }
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &m_pRaw));
        ASSERT_TRUE(bInitFieldInfoTable());
        C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice([](const std::string&) {});
        m_pBuf = std::make_unique<C_BAS_HOMEPAGE_BUFFER>();
        m_pScreenPainter = &rHomePainter();
        vSetHomePainter(&m_rec);
    }
    void TearDown() override {
        vSetHomePainter(nullptr);
        C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice(nullptr);
        // The buffer writes its settings row when it goes: into the test's root.
        m_pBuf.reset();
        vFreeFieldInfoTable();
        sqlite3_close(m_pRaw);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    void vExec(const std::string& s) {
        char* pErr = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, s.c_str(), nullptr, nullptr, &pErr)) << (pErr ? pErr : "") << s;
    }
    // The two company rows; tests change them with UPDATE.
    void vCompany(const std::string& sId) {
        vExec("INSERT INTO CORBAS (type, id, nm, acc_mm) VALUES (0, '" + sId + "', 'N" + sId + "', 12)");
        vExec("INSERT INTO BBSCOR (type, id, nm_c) VALUES (0, '" + sId + "', 'C" + sId + "')");
    }
    // The stock loaded into the page view, with the recorder emptied.
    T_HomePageView tLoad(const char* pszCode = "2330") {
        m_pBuf->vFree();
        EXPECT_TRUE(m_pBuf->bLoad(pszCode, true));
        T_HomePageView v;
        v.pBuffer = m_pBuf.get();
        v.sCode = pszCode;
        v.sName = "台積電";
        v.F = iGetFontSize();
        v.W = iGetScreenWidth();
        v.H = iGetScreenHeight();
        v.R = v.F + 2;
        v.iRows = v.H / v.R;
        m_rec.vClear();
        return v;
    }
    // The texts drawn at pixel row y, left to right.
    std::vector<T_Text> vAt(int y) const {
        std::vector<T_Text> v;
        for (const T_Text& t : m_rec.vTexts)
            if (t.y == y) v.push_back(t);
        std::stable_sort(v.begin(), v.end(), [](const T_Text& a, const T_Text& b) { return a.x < b.x; });
        return v;
    }
    // The text at (x, y); "<none>" when nothing was drawn there.
    std::string sAt(int x, int y) const {
        for (const T_Text& t : m_rec.vTexts)
            if (t.x == x && t.y == y) return t.s;
        return "<none>";
    }
    const T_Text* pAt(int x, int y) const {
        for (const T_Text& t : m_rec.vTexts)
            if (t.x == x && t.y == y) return &t;
        return nullptr;
    }
    static std::string sTrim(const std::string& s) {
        const size_t i = s.find_first_not_of(' ');
        return i == std::string::npos ? std::string() : s.substr(i);
    }

    sqlite3* m_pRaw = nullptr;
    std::unique_ptr<C_BAS_HOMEPAGE_BUFFER> m_pBuf;
    C_RecordingHomePainter m_rec;
    I_HOME_PAINTER* m_pScreenPainter = nullptr;
};

}  // namespace hometest
