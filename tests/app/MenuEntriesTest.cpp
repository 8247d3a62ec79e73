// The menus' entries as the program registers them: the broker menu's F
// opens the broker-branch page of Browser.DAT with the stock's code.
#include "support/BrowserPagesFile.h"
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include "app/MenuEntries.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/WebPages.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the page windows the program asks for.
class C_RecordingPageHost : public N_Frame::I_PageWindowHost {
public:
    // Answers from the names bStartViewer has recorded, so a page is not found until its viewer
    // was started and is found from then on.
    bool bFindWindow(const std::string& s) override { return std::find(m_vOpen.begin(), m_vOpen.end(), s) != m_vOpen.end(); }
    bool bStartViewer(const std::string& s, uint32_t) override {
        m_vCalls.push_back("start " + s);
        m_vOpen.push_back(s);
        return true;
    }
    void vPlaceWindow(const std::string&, int) override {}
    // The payload arrives Base64-encoded and is logged decoded. Going through c_str() ends the
    // text at its first NUL, so a terminator sent with the data does not show up in the logged
    // call.
    bool bSendCopyData(const std::string& s, uint32_t dw, const std::vector<char>& v) override {
        std::string sText;
        N_Frame::bDecodeBase64(v, sText);
        m_vCalls.push_back("send " + s + " " + std::to_string(dw) + " [" + sText.c_str() + "]");
        return true;
    }
    bool bShellOpen(const std::string& s) override {
        m_vCalls.push_back("shell " + s);
        return true;
    }
    void vCloseWindow(const std::string&) override {}
    std::vector<std::string> m_vOpen, m_vCalls;
};

class MenuEntries : public C_TempDataRoot {
protected:
    // The entry table outlives a single test, so it is emptied before the program's own
    // registration fills it.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        N_Frame::vSetPageWindowHost(&m_host);
        vClearEntries();
        vRegisterMenuEntries();
    }
    // The environment and page host are members of this fixture, so the global pointers to them
    // are reset before they are destroyed.
    void TearDown() override {
        vClearEntries();
        N_Frame::vSetPageWindowHost(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
    C_RecordingPageHost m_host;
};

TEST_F(MenuEntries, TheBrokerMenusPageOpensWithTheStocksCode) {
    const char* pszPage = "券商分公司進出(加值功能)";
    ASSERT_TRUE(bWriteBrowserPages(sAt("Browser.DAT"), {{pszPage, 1, "https://branch.example/?id="}}));
    // As the broker menu asks it.
    T_EntryCall c;
    c.pszName = "vOpenWebPage";
    c.sText = pszPage;
    c.iArg1 = 2330;
    iCallService(c, 0);
    // The whole call list is compared, so order and count matter: one viewer start, then one send
    // whose address ends in iArg1 (id= becomes id=2330), and no shell open.
    EXPECT_EQ(m_host.m_vCalls, (std::vector<std::string>{std::string("start ") + pszPage,
                                                         std::string("send ") + pszPage + " 1 [https://branch.example/?id=2330]"}));
}

}  // namespace
