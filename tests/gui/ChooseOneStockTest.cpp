// The choose-one-stock window over a small name-table fixture with
// scripted events on a headless screen: the rows it lists, AND-filtering
// on character boundaries, taking a row, and the ways a run ends.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "display/SurfacePng.h"
#include "gui/ChooseOneStockDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace N_GUI;

namespace {

class C_FakeStocks : public I_ChooseStockSource {
public:
    bool bNameTableLoaded() override { return true; }
    int32_t iRecordCount() override { return static_cast<int32_t>(m_v.size()); }
    bool bGetRecord(int32_t i, T_ChooseRecord& t) override {
        t = m_v[static_cast<size_t>(i)];
        return true;
    }
    std::vector<std::pair<std::string, std::string>> vRegistryOther() override {
        return {{"AAPL", "Apple"}, {"X", "two words"}};
    }
    std::string sSetLocator(T_CommodityLocator& t, int32_t iKind, int32_t iCodeWord) override {
        vSetCommodityKey(t.tKey, static_cast<uint16_t>(iKind), static_cast<uint16_t>(iCodeWord));
        t.iRow = iCodeWord % 100;
        return "code" + std::to_string(iCodeWord);
    }
    std::vector<T_ChooseRecord> m_v = {
        {0, 2330, "2330", "台積電", "台灣積體電路"},
        {0, 2303, "2303", "聯電", ""},
        {0, 1000, "1000", "加權指數", ""},
        {1, 6488, "6488", "環球晶", ""},
        {3, 77, "TXF", "台指期", ""},           // not a stock kind: never listed
        {2, 123, "B-123", "甲  乙丙", ""},       // letter code, two blanks after two bytes
    };
};

class ChooseOneStockTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vSetChooseStockSource(&m_tStocks);
    }
    void TearDown() override {
        vSetChooseStockSource(nullptr);
        C_GuiScreenTest::TearDown();
    }
    std::vector<std::string> vShown(const C_ChooseOneStockDialog& d) {
        std::vector<std::string> v;
        for (int32_t i : d.m_vShown) v.push_back(d.m_vRows[static_cast<size_t>(i)].sSearch);
        return v;
    }
    void vSearch(C_ChooseOneStockDialog& d, const std::string& s) {
        d.m_oEdit.vSetTextOfEdit(s);
        d.vBuildList();
    }
    void vType(const std::string& s) {
        for (size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x81 && i + 1 < s.size()) {
                m_pHost->vPost(0xFF70, 2, c | (static_cast<unsigned char>(s[i + 1]) << 8), 0);
                i += 2;
            } else {
                m_pHost->vPost(0xFF70, 1, c, 0);
                ++i;
            }
        }
    }
    C_FakeStocks m_tStocks;
};

TEST_F(ChooseOneStockTest, RowsAndTheirTexts) {
    C_ChooseOneStockDialog d;
    d.vCollectRows();
    ASSERT_EQ(d.m_vRows.size(), 4u) << "the index and the futures row left out";
    EXPECT_EQ(d.m_vRows[0].sDisplay, " 2330   台灣積體電路") << "the full name";
    EXPECT_EQ(d.m_vRows[1].sSearch, "2303 聯電") << "the short name when there is no full name";
    EXPECT_EQ(d.m_vRows[3].sDisplay, " 10123  甲  乙丙") << "a letter code in its display form";
    EXPECT_EQ(d.m_vRows[3].sSearch, "10123 甲乙丙") << "two blanks after a two-byte part dropped";
    d.m_bWithIndexes = 1;
    d.m_bWithRegistry = 1;
    d.vCollectRows();
    ASSERT_EQ(d.m_vRows.size(), 7u);
    EXPECT_EQ(d.m_vRows[2].sDisplay, " 1000   加權指數") << "an index code is listed unconverted";
    EXPECT_EQ(d.m_vRows[5].sSearch, " AAPL Apple");
    EXPECT_EQ(sDisplayStockCode("9012"), ".9012");
    EXPECT_EQ(sDisplayStockCode("J-88"), "9088");
    EXPECT_EQ(sDisplayStockCode("2330"), "2330");
}

TEST_F(ChooseOneStockTest, EveryWordMustOccurOnACharacterBoundary) {
    C_ChooseOneStockDialog d;
    d.m_bWithRegistry = 1;
    d.vCollectRows();
    struct {
        std::string text;
        std::vector<std::string> shown;
    } cases[] = {
        {"23 台", {"2330 台灣積體電路"}},
        {"23", {"2330 台灣積體電路", "2303 聯電", "10123 甲乙丙"}},
        {"   ", {}},                              // blanks only: an empty list
        {"\x78\xC6", {}},                         // trail of 台 with the lead of 灣
        {"apple", {}},                            // exact bytes, case kept
        {"Apple", {" AAPL Apple"}},
    };
    for (const auto& c : cases) {
        vSearch(d, c.text);
        EXPECT_EQ(vShown(d), c.shown) << c.text;
    }
    vSearch(d, "");
    EXPECT_EQ(d.m_oList.m_vItems.size(), 6u);
    EXPECT_EQ(d.m_oList.m_vItems[0].iColor, 14);
    EXPECT_EQ(d.m_oList.m_vItems[2].iColor, 10) << "kind 1";
    EXPECT_EQ(d.m_oList.m_vItems[3].iColor, 15) << "kind 2";
}

TEST_F(ChooseOneStockTest, TypedSearchThenEnterTakesTheRow) {
    T_ChooseOneStockHolder h;
    ASSERT_TRUE(h.m_bValid);
    // Typed before the window came up: the first key counts too.
    vType("23 聯");
    m_pHost->vPost(13);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.sGetChoice(), "code2303");
    EXPECT_EQ(h.m_pDialog->m_oEdit.sGetText(), "23 聯");
    EXPECT_EQ(h.m_pDialog->m_tChosen.tKey.wCode(), 2303);
    EXPECT_EQ(h.m_pDialog->m_tChosen.iRow, 3);
}

TEST_F(ChooseOneStockTest, TheCharacterOfTheKeyThatOpenedItIsNoSearchLetter) {
    // A keyboard's "?" or "/" comes as the key, which the caller took to open
    // the window, and then its character, queued for the window.
    for (const char c : {'?', '/'}) {
        T_ChooseOneStockHolder h;
        ASSERT_TRUE(h.m_bValid);
        m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
        vType("2303");
        m_pHost->vPost(13);
        ASSERT_TRUE(h.bRun()) << c;
        EXPECT_EQ(h.m_pDialog->m_oEdit.sGetText(), "2303") << c;
        EXPECT_EQ(h.sGetChoice(), "code2303") << c;
    }
}

TEST_F(ChooseOneStockTest, RegistryRowsDoubleClicksAndEndings) {
    vClear(4);
    const auto before = vSurface();
    {
        T_ChooseOneStockHolder h;
        h.m_pDialog->m_bWithRegistry = 1;
        vType("two");
        m_pHost->vPost(13);
        ASSERT_TRUE(h.bRun());
        EXPECT_EQ(h.sGetChoice(), "") << "a registry row of more than two words gives no code";
    }
    EXPECT_EQ(vSurface(), before);
    {
        T_ChooseOneStockHolder h;
        h.m_pDialog->m_bWithRegistry = 1;
        vType("AAPL");
        // The one row left, double-clicked.
        const int F = iGetFontSize();
        const int top = m_pScreen->m_nHeight / 8;
        const int left = (m_pScreen->m_nWidth - 1 - 13 * F) / 2;
        m_pHost->vPost(0xFFDE, 1, left + 10, top + 4 + 3);
        ASSERT_TRUE(h.bRun());
        EXPECT_EQ(h.sGetChoice(), "AAPL");
    }
    T_ChooseOneStockHolder esc;
    m_pHost->vPost(27);
    EXPECT_FALSE(esc.bRun());
    T_ChooseOneStockHolder outside;
    m_pHost->vPost(0xFFDC, 1, 1, 1);
    EXPECT_FALSE(outside.bRun()) << "a click outside cancels";
    EXPECT_EQ(vSurface(), before);

}

TEST_F(ChooseOneStockTest, SnapshotOfTheWindow) {
    C_ChooseOneStockDialog d;
    d.vCollectRows();
    d.vBuildList();
    const int F = iGetFontSize();
    d.vSetRect(100, 50, 13 * F, 400);
    d.vDraw();
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "choose_one_stock.png"));
    EXPECT_EQ(sReadText(104, 54, 20, F, 14).substr(0, 5), " 2330");
    EXPECT_EQ(dwAt(100, 60), dwPal(14)) << "the frame";
    EXPECT_EQ(dwAt(104 + 13 * F - 10, 54 + 2), dwPal(1)) << "the cursor row";
}

}  // namespace
