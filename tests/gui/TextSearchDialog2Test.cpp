// The option commodity menu and the search menu with scripted events on a
// headless screen: category and commodity filtering, the category cursor
// driving the commodity list, results and a snapshot.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "display/SurfacePng.h"
#include "gui/GridViewEntity.h"
#include "gui/TextSearchDialog2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace N_TEXT_SEARCH;

namespace {

T_SearchItem tItem(const std::string& name, const std::string& ret) {
    T_SearchItem t;
    t.sUpperCode(name, ret, 14);
    return t;
}

class TextSearchDialog2Test : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        m_vKinds = {tItem("台指選擇權", "TXO"), tItem("電子選擇權", "TEO"), tItem("金融選擇權", "TFO")};
        m_vItems = {{tItem("TXO10 C", "TXO10C"), tItem("TXO10 P", "TXO10P")}, {tItem("TEO10 C", "TEO10C")}, {}};
    }
    void vType(const std::string& s) {
        for (char c : s) m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
    }
    static std::vector<std::string> vReturns(const std::vector<T_SearchItem>& v) {
        std::vector<std::string> r;
        for (const auto& t : v) r.push_back(t.sReturn);
        return r;
    }
    std::vector<T_SearchItem> m_vKinds;
    std::vector<std::vector<T_SearchItem>> m_vItems;
};

TEST_F(TextSearchDialog2Test, SizeAndFiltering) {
    C_TextSearchDialog2 d(m_vKinds, m_vItems);
    EXPECT_EQ(d.m_iWidth, 362);
    EXPECT_EQ(d.m_iHeight, 266);
    EXPECT_EQ(d.m_iX, (m_pScreen->m_nWidth - 362) / 2);
    EXPECT_EQ(vReturns(d.m_oItemData.m_vRows), (std::vector<std::string>{"TXO10C", "TXO10P"}));
    struct {
        std::string text;
        std::vector<std::string> kinds;
        std::vector<std::string> firstItems;
    } cases[] = {
        {"c", {"TXO", "TEO"}, {"TXO10C"}},          // matching commodities of two categories
        {"金融", {"TFO"}, {}},                      // the category's own name: kept whole
        {"p 電子", {"TXO", "TEO"}, {"TXO10P"}},     // OR of the words
        {"", {"TXO", "TEO", "TFO"}, {"TXO10C", "TXO10P"}},  // cleared: the full lists
        {"zz", {}, {}},
    };
    for (const auto& c : cases) {
        d.m_oEdit.vSetTextOfEdit(c.text);
        d.vFilterByText();
        EXPECT_EQ(vReturns(d.m_vShownKinds), c.kinds) << c.text;
        if (!c.kinds.empty()) {
            EXPECT_EQ(vReturns(d.m_oItemData.m_vRows), c.firstItems) << c.text;
            EXPECT_EQ(d.m_oCategoryGrid.m_pEntity->iGetAttribute("游標位置"), 0) << "the cursor on the first category";
        }
    }
    C_TextSearchDialog2 bad(m_vKinds, {});
    EXPECT_TRUE(bad.m_vShownKinds.empty());
}

TEST_F(TextSearchDialog2Test, RunsThroughTheMenu) {
    C_TextSearchMenu none;
    EXPECT_EQ(none.iRun(), 2);
    EXPECT_EQ(none.sGetChoice(), "");
    EXPECT_EQ(none.sGetKindName(), "");

    struct {
        std::vector<int> keys;
        int result;
        std::string kind, choice;
    } cases[] = {
        {{13}, 1, "TXO", "TXO10C"},
        {{136, 13}, 1, "TEO", "TEO10C"},        // the category cursor drives the commodity list
        {{9, 136, 13}, 1, "TXO", "TXO10P"},     // TAB to the commodities
        {{136, 136, 13}, 0, "TFO", "TFO"},      // an empty list: the category's text
        {{27}, 2, "TXO", ""},
        {{0xFC19}, 2, "TXO", ""},
    };
    for (const auto& c : cases) {
        C_TextSearchMenu m;
        m.vCreateOptionDialog(m_vKinds, m_vItems);
        for (int k : c.keys) m_pHost->vPost(k);
        EXPECT_EQ(m.iRun(), c.result) << c.keys.front();
        EXPECT_EQ(m.sGetKindName(), c.kind) << c.keys.front();
        EXPECT_EQ(m.sGetChoice(), c.choice) << c.keys.front();
    }

    // A preset search filters before the first draw and starts on the commodities.
    C_TextSearchDialog2 p(m_vKinds, m_vItems);
    p.vSetSearchText("p");
    m_pHost->vPost(13);
    EXPECT_TRUE(p.bDoModal());
    EXPECT_EQ(p.sGetResultText(1), "TXO10P");
    EXPECT_EQ(p.m_oApplication.m_pFocus, p.m_oItemGrid.m_pEntity.get());

    // The one-list dialog through the menu.
    C_TextSearchMenu s;
    s.vCreateSearchDialog(m_vKinds, m_vItems, "", 159);
    vType("p");
    m_pHost->vPost(13);
    EXPECT_EQ(s.iRun(), 1);
    EXPECT_EQ(s.sGetChoice(), "TXO10P");
    EXPECT_EQ(s.sGetKindName(), "台指選擇權");
}

TEST_F(TextSearchDialog2Test, Snapshot) {
    C_TextSearchDialog2 d(m_vKinds, m_vItems);
    d.vDraw();
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "option_search_dialog.png"));
    EXPECT_EQ(dwAt(d.m_iX, d.m_iY + 30), dwPal(10));
    EXPECT_EQ(dwAt(d.m_oTitle.m_iX - 4, d.m_oTitle.m_iY), dwPal(14)) << "the title's frame";
    EXPECT_EQ(dwAt(d.m_oTitle.m_iX + 2, d.m_oTitle.m_iY + 2), dwPal(12)) << "the title on light red";
}

}  // namespace
