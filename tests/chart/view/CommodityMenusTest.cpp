// The chart screens' commodity menus: the product search menu's categories
// (the market index first, a sector code of five characters shown blank,
// the world stocks by their shown text with a later equal one kept), what
// Ctrl+R and Alt+G do with its answers (a cancelled Ctrl+R still builds the
// screen again and sends the linkage), and the international-index popup
// whose names carry markup characters.
#include "chart/view/CommodityMenus.h"
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"

#include "display/KeyNameTable.h"
#include "feed/NameID.h"
#include "foundation/Channel.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "lists/NavigatorServices.h"
#include "lists/Shuttle.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using chartview::tStockKey;

std::vector<chartview::C_DaySource::T_DayRecord> vTenDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 6, 3)), 10, [](int d, size_t k) {
        const uint32_t p = 2000 + 5 * static_cast<uint32_t>(k % 3);
        return chartview::C_DaySource::tDay(d, p, p - 5, p + 10, p - 10);
    });
    return s.m_vDays;
}

T_SectorKind tSector(const char* pszCode, const char* pszName) {
    T_SectorKind t;
    std::strncpy(t.szText, pszCode, sizeof t.szText - 1);
    std::strncpy(t.szText2, pszName, sizeof t.szText2 - 1);
    return t;
}

class CommodityMenus : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vTenDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vAddStock(tStockKey(2317), 0, 2317, "鴻海");
        m_oNames.vAdd(0, 0xFFE0, "1000", "加權指數");
        vSetIntlMarketMapSource([](std::map<std::string, std::string>& m, bool bStocks) {
            m.clear();
            if (bStocks) {
                m["1,AA;NY"] = "美";
                m["2,AA;LN"] = "美";  // shown as the first: the later one stays
                m["3,BB;TK"] = "日";
                m["4,bad"] = "x";    // no market part: shown by its whole text
                m["5"] = "y";        // no comma: left out
            } else {
                m["9,GOLD"] = "黃金";
            }
        });
        rOpenDayScreen("[通用/一般]\r\n日線類別=0\r\n", C_Commodity(tStockKey(2330)), m_oSource);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
    }
    void TearDown() override {
        vSetIntlMarketMapSource(nullptr);
        vSetProductMenuRunner(nullptr);
        C_DayScreenTest::TearDown();
    }
    std::vector<std::string> vShown(const T_ProductMenu& t, const char* pszTitle) {
        for (size_t i = 0; i < t.vKinds.size(); ++i)
            if (t.vKinds[i].sName == pszTitle) {
                std::vector<std::string> v;
                for (const T_SearchItem& it : t.vItems[i]) v.push_back(it.sName + "|" + it.sReturn);
                return v;
            }
        return {"<no " + std::string(pszTitle) + ">"};
    }

    chartview::C_DaySource m_oSource;
    C_SHUTTLE m_oNavigator;
};

TEST_F(CommodityMenus, TheCategoriesOfTheProductMenu) {
    m_oNavigator.m_vSectorKinds = {tSector("0011", "水泥"), tSector("M_012", "電子"), tSector("0022", "")};
    const T_ProductMenu t = tBuildProductMenu(m_oNavigator);
    const std::vector<std::string> vStocks = vShown(t, "證期商品");
    ASSERT_EQ(vStocks.size(), 3u);
    EXPECT_EQ(vStocks[0].substr(0, vStocks[0].find('|')), " 1000   加權指數") << "the market index stands first";
    EXPECT_EQ(vStocks[1], " 2330   台積電|" + T_StockInfoKeys::sKeyText(tStockKey(2330)));
    EXPECT_EQ(vShown(t, "分類指數"), (std::vector<std::string>{" 0011   水泥|0011", "        電子|M_012"}));
    EXPECT_EQ(vShown(t, "國際個股"), (std::vector<std::string>{"x bad|4,bad", "日 BB|3,BB;TK", "美 AA|2,AA;LN"}));
    EXPECT_EQ(vShown(t, "原物料"), (std::vector<std::string>{"黃金|9,GOLD"}));
    EXPECT_EQ(vShown(t, "國際指數"), std::vector<std::string>{}) << "no international kernels: empty";
    EXPECT_EQ(vShown(t, "國際金融").front(), "<no 國際金融>") << "left out without keys";
}

// Ctrl+R cancelled still builds the screen again on the same commodity and
// sends the linkage; a chosen stock becomes the navigator's.
TEST_F(CommodityMenus, CtrlRLeavesWithTheOwnCodeAndSends) {
    const bool bQuoControl = g_tConfig.bQuoControl;
    g_tConfig.bQuoControl = true;
    int iKey = iKeyNameToCodeSafe("HIDE_KEY_L3"), iNext = -1;
    m_pScreen->iOnKey(&iKey, &iNext, m_oNavigator);
    N_System::N_Channel::C_Channel probe;
    probe.iOpenListener("連動機制#03");
    vSetProductMenuRunner([](const T_ProductMenu&, std::string&, std::string&) { return false; });
    iKey = iKeyNameToCodeSafe("C_R");
    EXPECT_EQ(m_pScreen->iOnKey(&iKey, &iNext, m_oNavigator), 2);
    EXPECT_EQ(iNext, 172);
    EXPECT_TRUE(probe.bHasMessage());
    vSetProductMenuRunner([](const T_ProductMenu&, std::string& sTitle, std::string& sKey) {
        sTitle = "證期商品";
        sKey = T_StockInfoKeys::sKeyText(tStockKey(2317));
        return true;
    });
    iKey = iKeyNameToCodeSafe("C_R");
    EXPECT_EQ(m_pScreen->iOnKey(&iKey, &iNext, m_oNavigator), 2);
    EXPECT_EQ(m_oNavigator.m_CurStock.tKey.wCode(), tStockKey(2317).wCode());
    EXPECT_EQ(m_oNavigator.rActive().m_iListType, 1);
    g_tConfig.bQuoControl = bQuoControl;
}

// Alt+G puts a chosen stock into the current box and stays; a title the
// menu does not know answers nothing.
TEST_F(CommodityMenus, AltGChangesTheCurrentBoxOnly) {
    ASSERT_TRUE(m_pScreen->bPrepare());
    vSetProductMenuRunner([](const T_ProductMenu&, std::string& sTitle, std::string& sKey) {
        sTitle = "證期商品";
        sKey = T_StockInfoKeys::sKeyText(tStockKey(2317));
        return true;
    });
    int iKey = iKeyNameToCodeSafe("A_G"), iNext = -1;
    EXPECT_EQ(m_pScreen->iOnKey(&iKey, &iNext, m_oNavigator), 0);
    EXPECT_EQ(lReadInt(m_pTek.get(), "日  線", "視窗資料_1", 10, -1), 2317);
    EXPECT_EQ(m_oNavigator.m_CurStock.tKey.wCode(), tStockKey(2330).wCode());
    vSetProductMenuRunner([](const T_ProductMenu&, std::string& sTitle, std::string& sKey) {
        sTitle = "別的";
        sKey = "x";
        return true;
    });
    std::string s;
    EXPECT_EQ(m_pScreen->iProductMenu(s, m_oNavigator, 0), 0);
}

TEST(CommodityMenuText, NamesWithMarkupCharactersStayText) {
    const std::vector<T_NameID> v = {{1, "A'1"}, {2, "B<2>"}, {3, "C&3"}, {4, "D"}};
    const std::vector<std::string> vNames = {"it's", "<b>", "R&D", ""};
    N_PopMenu::T_XmlReaderHolder r;
    ASSERT_TRUE(r.bParse(sIntlIndexMenuText(v, vNames)));
    N_PopMenu::T_MenuMap m;
    ASSERT_TRUE(N_PopMenu::bParseMenuText(r, m));
    const auto& rows = m.at(N_PopMenu::kRootMenuName);
    ASSERT_EQ(rows.size(), 3u) << "a record without a name is left out";
    EXPECT_EQ(rows[0].sText, "it's");
    EXPECT_EQ(rows[0].sReturn, "1,A'1");
    EXPECT_EQ(rows[1].sText, "<b>");
    EXPECT_EQ(rows[1].sReturn, "2,B<2>");
    EXPECT_EQ(rows[2].sText, "R&D");
    EXPECT_EQ(rows[2].sReturn, "3,C&3");
}

}  // namespace
