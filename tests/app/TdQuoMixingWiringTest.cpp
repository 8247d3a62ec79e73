// The comprehensive trade-report screen's services as the program serves
// them: F10's list chooser shows the user's own names of the ten lists
// (MutiUser.txt), lets one be renamed and answers the chosen list.
#include "app/TdQuoMixingWiring.h"

#include "foundation/AppFolders.h"
#include "foundation/KeyCode.h"
#include "lists/MultiListNames.h"
#include "platform/WinPath.h"
#include "support/FakeFolderEnvironment.h"
#include "support/GuiTestScreen.h"
#include "support/TempRootFolder.h"
#include "tradereport/TdQuoMixingScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class TdQuoMixingWiringTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vInstallTdQuoMixingServices();
    }
    void TearDown() override {
        N_TdQuoMixing::vSetTdQuoMixingServices(nullptr);
        vSetFolderEnvironment(nullptr);
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    std::string sPath() const { return N_Platform::sNativePath(sTaskFile("MutiUser.txt")); }
    void vKeys(std::initializer_list<int> k) {
        for (int c : k) m_pHost->vPost(c);
    }
    void vChar(char c) { m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0); }
    std::string sName(int n) {
        char ac[64] = {};
        EXPECT_EQ(iGetMultiListName(ac, n), n);
        return ac;
    }
    C_FakeFolderEnvironment m_env;
};

TEST_F(TdQuoMixingWiringTest, F10ChoosesAmongTheUsersListNamesAndKeepsARename) {
    std::filesystem::create_directories(std::filesystem::path(sPath()).parent_path());
    std::ofstream(sPath(), std::ios::binary) << "01 電子股\r\n02 金融股\r\n03 多重自選股\r\n04 多重自選股\r\n"
                                                 "05 多重自選股\r\n06 多重自選股\r\n07 多重自選股\r\n"
                                                 "08 多重自選股\r\n09 多重自選股\r\n10 多重自選股\r\n";
    N_TdQuoMixing::I_TdQuoMixingServices& s = N_TdQuoMixing::rTdQuoMixingServices();
    // Down to list 2, E renames it, then ENTER chooses it.
    vKeys({KEY_DOWN, 'E'});
    for (int i = 0; i < 6; ++i) vChar('\b');
    for (char c : std::string("ab")) vChar(c);
    vKeys({KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(s.iChooseUserList(), 1);
    EXPECT_EQ(sName(0), "電子股");
    EXPECT_EQ(sName(1), "ab");
    // The hot key of list 10, and ESC.
    vKeys({'0'});
    EXPECT_EQ(s.iChooseUserList(), 9);
    vKeys({KEY_ESC});
    EXPECT_LT(s.iChooseUserList(), 0);
}

}  // namespace
