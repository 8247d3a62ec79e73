// Headless snapshots of the tick panel's views in the generated bitmap
// fonts, kept as PNGs for a look: the detail table on its last page, the
// best-five ladder, the price table and the futures statistics, each drawn
// over a small commodity in memory; each draw also proves that the panel
// writes its text inside its own rectangle.
#include "screening/board/FS2CommodityData.h"
#include "screening/board/FS2DetailTable.h"
#include "screening/board/FS2FuturesBSInfo.h"
#include "screening/board/FS2StockBest5.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "support/TestOutput.h"
#include "display/BitmapFont.h"
#include "display/SurfacePng.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace N_FS2MixQuo;
using boardtest::tBoardKey;

// The fixture rebuilds one stock and one futures record in memory for each test. Its members are
// destroyed after TearDown, so the commodities go away when the lookup manager is already null.
class FS2PanelSnapshotTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
#ifdef TQ_FONT_DIR
        const std::filesystem::path fonts = TQ_FONT_DIR;
        const std::string sRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(fonts.parent_path().string());
        // EXPECT rather than ASSERT lets a failed load run on to the next line, which puts the old
        // data root back for later tests.
        EXPECT_TRUE(bLoadBitmapFonts());
        N_Platform::vSetDataRoot(sRoot);
#endif
        m_kernel.vAddBestFiveLevels();
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        boardtest::T_BoardRec& s = m_kernel.m_mRecs[tBoardKey(0, 2330)];
        s.sCode = s.sName = "2330";
        // Prices are whole numbers scaled by 小數位數: with 2, 50000 stands for 500.00.
        s.m = {{"小數位數", 2}, {"參考價", 50000}, {"漲停價", 55000}, {"跌停價", 45000}, {"總成交量", 31}};
        for (int i = 0; i < 5; ++i) {
            const char* const kLevel[5] = {"一", "二", "三", "四", "五"};
            // Bids step down from 50000 to 49800 and asks step up from 50050 to 50250, so the two
            // sides never cross.
            s.m[std::string("委買價") + kLevel[i]] = 50000 - 50 * i;
            s.m[std::string("委賣價") + kLevel[i]] = 50050 + 50 * i;
            s.m[std::string("委買量") + kLevel[i]] = 100 * (i + 1);
            s.m[std::string("委賣量") + kLevel[i]] = 150 * (i + 1);
        }
        // Every third tick trades at the bid and the others at the ask: 11 at 50000 and 20 at
        // 50050. The volumes cycle through 1 to 4 and add up to 76, so the 31 in the total text is
        // not their sum.
        for (int i = 0; i < 31; ++i)
            s.vTicks.push_back({{"時間", 1767001500 + 7 * i}, {"委買價", 50000}, {"委賣價", 50050},
                                {"成交價", i % 3 ? 50050 : 50000}, {"成交量", 1 + i % 4}});
        // The reference s is used again below, so m_mRecs has to keep references valid when this
        // second record is inserted.
        boardtest::T_BoardRec& f = m_kernel.m_mRecs[tBoardKey(3, 1)];
        f.sCode = f.sName = "TXF";
        f.m = {{"小數位數", 0}, {"參考價", 17000}, {"委買價一", 16990}, {"委買量一", 12}, {"委賣價一", 17000},
               {"委賣量一", 9}, {"總買進成交筆", 812}, {"總賣出成交筆", 790}, {"當期最高價", 17100},
               {"當期最低價", 16900}};
        f.vFutTicks = {{{"時間", 100}, {"累計委買口數", 5400}, {"累計委買筆數", 2100}, {"累計委賣口數", 5100},
                        {"累計委賣筆數", 2000}}};
        f.vTicks = s.vTicks;
        m_pStock = std::make_unique<C_Commodity>(tBoardKey(0, 2330));
        m_pFutures = std::make_unique<C_Commodity>(tBoardKey(3, 1));
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    // The panel drawn on a black screen writes inside its rectangle only.
    void vSnapshot(const char* pszName, int w, int h, const std::function<void()>& fDraw) {
        // Without the clear, white pixels of an earlier, wider panel would be counted outside a
        // narrower one.
        vClear(0);
        fDraw();
        EXPECT_GT(iCount(0, 0, w - 1, h - 1, 15), 0) << pszName;
        // Only colour 15 is counted, in strips beginning one pixel past the edge: for 420 by 260
        // they start at x 421 and y 261, leaving column 420 and row 260 unchecked.
        EXPECT_EQ(iCount(w + 1, 0, w + 60, h + 60, 15), 0) << pszName;
        EXPECT_EQ(iCount(0, h + 1, w + 60, h + 60, 15), 0) << pszName;
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + pszName));
        if (const char* p = std::getenv("TQ_SNAPSHOT_DIR")) bSaveOffScreenPng(*m_pScreen, std::string(p) + "/" + pszName);
    }

    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
    std::unique_ptr<C_Commodity> m_pStock, m_pFutures;
};

TEST_F(FS2PanelSnapshotTest, TheFourViews) {
    // Declared ahead of the views that are given its address, so it is destroyed after them.
    C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(m_pStock.get()));
    C_FS2DetailTable t;
    t.vSetCommodityData(&d);
    vSnapshot("board_tick_detail.png", 420, 260, [&] {
        t.vSetRect(0, 0, 420, 260);
        t.vDraw();
    });
    EXPECT_EQ(t.sTotalText(), "總量：31");

    C_StockTypeBest5 b;
    b.vBind(&d, 0);
    vSnapshot("board_best_five.png", 220, 300, [&] {
        b.vSetRect(0, 0, 220, 300);
        b.vDraw();
    });
    b.vSetMode(2);
    // The rectangle set for the ladder still applies; only the mode differs.
    vSnapshot("board_price_table.png", 220, 300, [&] { b.vDraw(); });
    // The 31 ticks trade at just two prices, 50000 and 50050, hence two entries.
    EXPECT_EQ(b.m_mPrices.size(), 2u);

    C_FS2CommodityData f;
    ASSERT_TRUE(f.bBind(m_pFutures.get()));
    C_FuturesBSInfo s;
    s.vBind(&f);
    vSnapshot("board_futures_statistics.png", 240, 420, [&] {
        s.vSetRect(0, 0, 240, 420);
        s.vDraw();
    });
    EXPECT_EQ(s.m_vStats[0].sGetText(1), "5400");
}

}  // namespace
