// The five fundamentals tables drawn by the grid on a headless 1024 x 768
// screen over the test quote server's database with its summaries built:
// every row is drawn with the screen's default columns, and the picture of
// each grid and of the title strip is kept as a PNG golden under
// tests/fundamentals/data (written anew when TQ_UPDATE_GOLDENS is set).
#include "fundamentals/BasTableData.h"
#include "fundamentals/BasTableLayouts.h"
#include "fundamentals/BasTitleStrip.h"

#include "support/GuiTestScreen.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/SurfacePng.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BrieflyResultSql.h"
#include "gui/GridViewEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TableBAS;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_CellInfo;

class BasTableGridTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        // The database of a fixed trade date: its years and months are the
        // goldens' whatever day the test runs on.
        const N_QuoteServer::C_MarketData market(7, N_QuoteServer::E_Universe::kSmall, 5000, 12, 2026, 31);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        // A failed ASSERT ends SetUp here; gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // Ownership leaves p with release(), so p is null from here on and must not be used again.
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
        ASSERT_FALSE(vDb.empty());
        // An ofstream makes no folders, so the path has to exist before the database is written.
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // summary build below finds the complete database on disk.
        std::ofstream(m_sRoot + "/HIS/BASIC/BASIC.DB", std::ios::binary)
            .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
        ASSERT_TRUE(bBuildBasSummary());
        // Both sources answer with nothing, no title and a price of 0, so no note or quote can
        // alter a golden.
        vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string&) { return false; });
        vSetBasPriceSource([](int32_t, int32_t) { return 0; });
    }
    void TearDown() override {
        vSetBasNoteTitleSource(nullptr);
        vSetBasPriceSource(nullptr);
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    // Saves the screen, replaces the golden first if an update is asked for, then compares. In an
    // update run the two are therefore equal by construction. The ASSERTs return from this helper
    // only; the calling loop goes on with its next table.
    void vExpectGolden(const std::string& sName) {
        const std::string sOut = N_TestSupport::sTestOutputFolder() + "" + sName + ".png";
        ASSERT_TRUE(bSaveOffScreenPng(*m_pScreen, sOut));
        const std::string sGolden = std::string(TQ_TEST_DATA_DIR) + "/" + sName + ".png";
        if (std::getenv("TQ_UPDATE_GOLDENS"))
            std::filesystem::copy_file(sOut, sGolden, std::filesystem::copy_options::overwrite_existing);
        std::ifstream a(sOut, std::ios::binary), b(sGolden, std::ios::binary);
        ASSERT_TRUE(b.good()) << "no golden " << sGolden;
        // Both files are read whole and compared through EXPECT_TRUE, since EXPECT_EQ would print
        // the binary contents on a mismatch.
        const std::string sA((std::istreambuf_iterator<char>(a)), {}), sB((std::istreambuf_iterator<char>(b)), {});
        EXPECT_TRUE(sA == sB) << sOut << " differs from " << sGolden;
    }
};

TEST_F(BasTableGridTest, EachTableDrawsEveryRowWithItsDefaultColumns) {
    struct T_Case {
        int32_t iCode;
        int32_t iRows;
        const char* pszGolden;
    };
    // A row count of -1 means that the number is not fixed: table 289 must merely have more than
    // zero rows.
    const T_Case cases[] = {{285, 6, "bas_divcash"},    {286, 6, "bas_soldearn"},  {287, 6, "bas_incomeab"},
                            {288, 6, "bas_finance"},    {289, -1, "bas_currency"}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.iCode);
        vClear(0);
        const T_BasTableLayout* pLayout = pBasTableLayout(c.iCode);
        ASSERT_NE(nullptr, pLayout);
        std::unique_ptr<C_GridViewData> pData = pNewBasTableData(c.iCode);
        ASSERT_NE(nullptr, pData);
        if (c.iRows >= 0) EXPECT_EQ(c.iRows, pData->iGetRowCount());
        else EXPECT_GT(pData->iGetRowCount(), 0);
        // Every row has its leader cell (a known stock or a period).
        C_GridView::I_Item* pLeader = pData->m_vItems.front();
        for (int32_t i = 0; i < pData->iGetRowCount(); ++i) {
            // A fresh cell for each row, so text left by the row before cannot hide an empty one.
            T_CellInfo t;
            pLeader->vGetCellInfo(pData->pGetRow(i), &t, false);
            EXPECT_FALSE(t.strData.empty()) << "row " << i;
        }
        // Every default column is a column of the source.
        for (const auto& col : vBasDefaultColumns(c.iCode))
            EXPECT_NE(nullptr, pData->pFindItem(col.DataBinding)) << col.DataBinding;

        C_TitalBAS tTitle;
        tTitle.vSetFontSize(16);
        // Table 289 is not about a stock, so its left text stays empty.
        tTitle.vSetTexts(c.iCode == 289 ? "" : "台泥 1101", "", pLayout->pszCentre, pLayout->pszUnit);
        tTitle.vDraw();
        C_GridView view;
        C_GridViewEntity& g = *view.m_pEntity;
        // The grid gets a plain pointer and pData keeps the ownership. pData is declared before
        // the view and so outlives it.
        g.vSetDataSource(pData.get());
        g.m_tState.vSetFontSize(16);
        if (pLayout->iHeaderRows > 0) g.vSetAttribute("抬頭行數", pLayout->iHeaderRows);
        view.vSetLeaderColumn(tBasLeaderColumn(c.iCode, 4));
        *view.pGetColumns() = vBasDefaultColumns(c.iCode);
        // The grid starts at 20, below the strip, which is 16 pixels high at this font size.
        view.vSetRect(2, 20, 1021, 728);
        view.vDraw();
        vExpectGolden(c.pszGolden);
    }
}

TEST_F(BasTableGridTest, TitleStripSnapshot) {
    vClear(0);
    C_TitalBAS t;
    t.vSetFontSize(16);
    // The six leading blanks take 6 x 8 = 48 pixels at size 16, the place of the marquee, which
    // shows because its text is longer than six bytes.
    t.vSetTexts("      2330", "台灣積體電路", "除權除息增資", "單位:元");
    t.vDraw();
    vExpectGolden("bas_title_strip");
}

}  // namespace
