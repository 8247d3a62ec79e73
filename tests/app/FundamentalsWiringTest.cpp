// The fundamentals screens' program services: the quote-screen kind that H
// of the fundamentals menu (43) and E/F of the statistics menu (41, 42) ask
// for is written into the first quote block of the window's settings record,
// the second block and the other settings kept; the screening's entry is there.
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include "app/FundamentalsWiring.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

namespace {

class FundamentalsWiring : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        g_tCycle.byLayoutReload = 0;
        vRegisterFundamentalsWiring();
    }
    void TearDown() override {
        vRegisterEntry("vSetQuoteScreenKind", {});
        vRegisterEntry("iFinSelfScreenMain", {});
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
};

TEST_F(FundamentalsWiring, TheQuoteKindGoesToTheFirstBlock) {
    EXPECT_TRUE(bHasEntry("iFinSelfScreenMain"));
    {
        C_ReadWrite_SCREEN r;
        r.vReset();
        r.blocks[1].user_type = 7;
        r.quo_no = 2;
        ASSERT_TRUE(r.bSaveSetting());
    }
    for (int iKind : {43, 41, 42}) {
        EXPECT_EQ(1, iCallService("vSetQuoteScreenKind", 0, iKind)) << iKind;
        C_ReadWrite_SCREEN r;
        ASSERT_TRUE(r.bReadSetting());
        EXPECT_EQ(iKind, r.blocks[0].user_type);
        EXPECT_EQ(7, r.blocks[1].user_type) << "the second block kept";
        EXPECT_EQ(2, r.quo_no);
    }
    EXPECT_EQ(0, iCallService("vSetQuoteScreenKind", 0, 0)) << "no kind, nothing written";
}

}  // namespace
