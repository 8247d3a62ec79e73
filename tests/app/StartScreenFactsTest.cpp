// The support phone the start screen shows: the mapping table's row, the
// configured PHONE, or (empty) the screen's own text.
#include "app/ScreenLayerServices.h"
#include "feed/NetwareManager.h"
#include "shell/DataFeedBlock.h"
#include "shell/SystemConfig.h"

#include "support/MappingFixture.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using StartScreenFacts = C_TempDataRoot;

TEST_F(StartScreenFacts, SupportPhoneFromTheMappingTableThenTheConfiguration) {
    const std::string sSaved = g_tConfig.sPhone;
    const struct {
        const char* pszWhat;
        std::vector<std::vector<std::string>> vRows;  // of 主畫面參數設定; none: no file
        bool bFile;
        const char* pszConfigured;
        const char* pszWant;
    } cases[] = {
        {"the row", {{"洽詢電話", "02-1111"}, {"客服電話", "0800-222-333"}}, true, "02-9999", "0800-222-333"},
        {"no row: PHONE", {{"洽詢電話", "02-1111"}}, true, "02-9999", "02-9999"},
        {"an empty row: PHONE", {{"客服電話", ""}}, true, "02-9999", "02-9999"},
        {"no file: PHONE", {}, false, "02-9999", "02-9999"},
        {"nothing: the screen's own text", {}, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove(sAt("Mapping.TBL"));
        if (c.bFile) {
            C_DataSet set;
            vAddStringTable(set, "主畫面參數設定", {"參數名", "參數值"}, c.vRows);
            vWriteMappingFile(sAt("Mapping.TBL"), set);
        }
        g_tConfig.sPhone = c.pszConfigured;
        C_AppDisplayFacts facts;
        EXPECT_EQ(facts.sSupportPhone(), c.pszWant);
    }
    g_tConfig.sPhone = sSaved;
}

// Ctrl+A's CntSta.txt text gains the data server's client nodes; another
// installation adds nothing and says why in the trace.
TEST(ConnectionStatusText, TheDataServerAppendsItsNodeList) {
    C_NetwareManager& m = rNetwareManager();
    auto& fnDataServer = m.rHooks().fnDataServer;
    const auto fnSaved = fnDataServer;
    C_AppKeyFilterHooks hooks;
    {
        fnDataServer = [] { return false; };
        C_TraceCapture trace;
        std::string s = "status\n";
        hooks.vAppendServerNodeList(s);
        EXPECT_EQ(s, "status\n");
        EXPECT_TRUE(trace.bHasLineStarting("Not A KIV_Server !!"));
    }
    fnDataServer = [] { return true; };
    m.vResetClientRegistry();
    std::string s = "status\n";
    hooks.vAppendServerNodeList(s);
    EXPECT_EQ(s.rfind("status\nKIV_Server NodeID=[", 0), 0u) << s;
    EXPECT_NE(s.find("\nMaxClientNo=<"), std::string::npos) << s;
    EXPECT_NE(s.find("\nCurClientNo=<0>\n"), std::string::npos) << s;
    fnDataServer = fnSaved;
}

// The version the connection panel and the start screen show is the one
// outside programs read from the data-feed block: "TARN V6.37".
TEST(ProgramVersionText, TheScreensAndTheDataFeedShowTheSameText) {
    C_AppDisplayFacts facts;
    EXPECT_EQ(facts.sVersionText(), "TARN V6.37");
    EXPECT_EQ(sDataFeedText().rfind(std::string("KivVer=") + facts.sVersionText() + "\n", 0), 0u) << sDataFeedText();
}

}  // namespace
