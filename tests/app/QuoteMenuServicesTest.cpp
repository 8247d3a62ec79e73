// The help window's quote menu as the program serves it: the quote type and
// category chosen there are kept in the calling window's quote-screen
// record (NQUOSCRN.SET), for the quote main screen to open on.
#include "app/KeyinServices.h"

#include "gui/HelpWindow.h"
#include "screens/quote/ReadWriteScreen.h"
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

namespace {

class QuoteMenuServicesTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 2;
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 1;
    }
    void TearDown() override {
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
};

TEST_F(QuoteMenuServicesTest, TheChosenQuoteTypeAndCategoryAreKeptForTheCallingWindow) {
    N_GUI::I_QuoteMenuServices& s = rProgramQuoteMenuServices();
    struct {
        int iType, iCategory, iWantType;
    } aCases[] = {{6, 3, 6}, {14, 7, 14}, {300, 2, 0}};
    for (const auto& c : aCases) {
        s.vStoreQuoteType(c.iType, c.iCategory);
        C_ReadWrite_SCREEN rw;
        ASSERT_TRUE(rw.bReadSetting()) << c.iType;
        const T_StkScreen& b = rw.blocks[rw.active == 1 ? 1 : 0];
        EXPECT_EQ(b.user_type, c.iWantType) << c.iType;
        EXPECT_EQ(b.handle, c.iCategory) << c.iType;
    }
    C_FakeFolderEnvironment::s_iScreen = 0;
    C_ReadWrite_SCREEN other;
    EXPECT_FALSE(other.bReadSetting()) << "the other window's record is not written";
}

}  // namespace
