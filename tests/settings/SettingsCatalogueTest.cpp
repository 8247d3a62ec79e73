// The settings catalogue: its pages, the values shown for stored texts,
// the download schedule rows, the commit of a page and the two savers.
#include "settings/SettingsCatalogue.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "chart/datasource/BrokerData.h"
#include "foundation/IniKeeper.h"
#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace N_SetUpSys;

class C_FakeBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return iDays; }
    bool bSetHisDefLength(int i) override {
        vStored.push_back(i);
        return bAccept;
    }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int) override { v.clear(); }
    bool bLoadFloatShares() override { return false; }
    bool bFloatSharesLoaded() override { return false; }
    int iGetFloatShares(const std::string&) override { return 0; }
    void vLoadBrokerNames(std::map<std::string, std::string>&) override {}
    bool bEditBrokerFilter(const std::string&, const std::string&) override { return false; }

    int iDays = 200;
    bool bAccept = true;
    std::vector<int> vStored;
};

class C_CatalogueTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vSetBrokerStatistics(&m_tBroker);
        m_tOldConfig = g_tConfig;
        std::memcpy(m_aiOldTimes, g_aiDownloadTimes, sizeof m_aiOldTimes);
        g_tConfig.bAutoTele = false;
        for (int32_t& t : g_aiDownloadTimes) t = kNeverDue;
        std::filesystem::create_directories(sAt("SYSTEM"));
    }
    void TearDown() override {
        // The keeper outlives the test: its copies of the removed root go.
        if (C_IniKeeper* k = pIniKeeper())
            for (const char* psz : {"CONFIG.DAT", "0000ABCD\\CONFIG.DAT", "0000FFFF\\CONFIG.DAT", "ro\\CONFIG.DAT"})
                k->vDropFile(psz);
        std::memcpy(g_aiDownloadTimes, m_aiOldTimes, sizeof m_aiOldTimes);
        g_tConfig = m_tOldConfig;
        vSetBrokerStatistics(nullptr);
        vRemoveRoot();
    }
    // Written behind the program's back: a cached copy is dropped.
    void vConfig(const std::string& sLines) {
        vWrite("CONFIG.DAT", "[SYSTEM]\r\n" + sLines);
        if (C_IniKeeper* k = pIniKeeper()) k->vDropFile("CONFIG.DAT");
    }
    C_SetUpCatalogue tBuilt() {
        C_SetUpCatalogue t;
        t.vBuildCatalogue("CONFIG.DAT");
        return t;
    }
    static const T_SetUpItem* pRow(const C_SetUpCatalogue& t, const std::string& sCaption) {
        for (const T_SetUpPage& page : t.vPages())
            for (const T_SetUpItem& r : page)
                if (r.sCaption == sCaption) return &r;
        return nullptr;
    }
    static const T_SetUpItem* pRowOfKey(const C_SetUpCatalogue& t, const std::string& sKey) {
        for (const T_SetUpPage& page : t.vPages())
            for (const T_SetUpItem& r : page)
                if (t.sKeyOf(r.sCaption) == sKey) return &r;
        return nullptr;
    }
    // Commits the page as the screen shows it, with one row's text changed.
    static bool bEdit(C_SetUpCatalogue& t, int iPage, const std::string& sCaption, const std::string& sShown) {
        std::vector<std::string> vCaptions, vValues;
        for (const T_SetUpItem& r : t.vPages()[iPage]) {
            vCaptions.push_back(r.sCaption);
            vValues.push_back(r.sCaption == sCaption ? sShown : r.sShown());
        }
        return t.bCommitPage(iPage, vCaptions, vValues);
    }
    static bool bHasLine(const std::string& sFile, const std::string& sLine) {
        return sFile.find("\r\n" + sLine + "\r\n") != std::string::npos;
    }

    C_FakeBrokerStatistics m_tBroker;
    C_TraceCapture m_tTrace;
    T_SystemConfig m_tOldConfig;
    int32_t m_aiOldTimes[kDownloadTimeCount];
};

TEST_F(C_CatalogueTest, EightPagesOfTheirSizesNamesAndEditKinds) {
    const C_SetUpCatalogue t = tBuilt();
    const size_t auSizes[] = {3, 10, 2, 48, 43, 10, 1, 4};
    const char* apszNames[] = {"連線設定", "電傳作業", "技術分析", "畫面顯示", "報價顯示位數", "區域網路版", "音效設定", "其他"};
    ASSERT_EQ(t.vPages().size(), 8u);
    for (int i = 0; i < kSetUpPageCount; ++i) {
        EXPECT_EQ(t.vPages()[i].size(), auSizes[i]) << i;
        EXPECT_STREQ(pszSetUpPageName(i), apszNames[i]);
    }
    std::vector<int> vNode;
    for (int i = 0; i < kSetUpPageCount; ++i)
        if (bNodePage(i)) vNode.push_back(i);
    EXPECT_EQ(vNode, (std::vector<int>{2, 3, 4, 6, 7}));

    struct Case {
        int iPage, iRow;
        const char* pszCaption;
        const char* pszKey;  // "" for the rows saved by caption
        bool bKeyIn, bLabels;
    };
    const Case cases[] = {
        {0, 0, "主源IP", "IP_ADDR", true, false},
        {0, 2, "自動連線", "AUTO", false, false},
        {1, 3, "券商進出儲存天數", "BRK_SQL_LEN", true, false},
        {1, 4, "自動電傳時間1", "", true, false},
        {1, 7, "自動電傳時間4", "", true, false},
        {1, 9, "電傳權證分線", "TELE_SUBS_MIN", false, false},
        {3, 13, "創今高漲幅％", "HigherUpDownRate", true, false},
        {3, 47, "散戶設定張數", "QUOTE_SMALLHOLD_VOLUME", true, false},
        {4, 0, "漲幅顯示位數", "UpDownRateWidth", true, false},
        {4, 42, "類股總量顯示位數", "ClassTotalVol", true, false},
        {5, 8, "使用傳輸方式", "", false, true},
        {5, 9, "UDP使用網卡", "UDPADAPTER", true, false},
        {7, 1, "DRAW_SYSTEMMEM_NONEXC", "DRAW_SYSTEMMEM_NONEXC", false, false},
        {7, 3, "選股機器人機制", "ROBOT_SEARCH", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCaption);
        const T_SetUpItem& r = t.vPages()[c.iPage][c.iRow];
        EXPECT_EQ(r.sCaption, c.pszCaption);
        EXPECT_EQ(t.sKeyOf(r.sCaption), c.pszKey);
        EXPECT_EQ(r.bKeyIn, c.bKeyIn);
        EXPECT_EQ(r.bHasLabels(), c.bLabels);
    }
}

TEST_F(C_CatalogueTest, HelpTextsOwnSharedEmptyAndMissing) {
    const C_SetUpCatalogue t = tBuilt();
    EXPECT_EQ(t.sHelpOf("自動電傳時間3"), "設定自動電傳的時間，格式為hh:mm");
    EXPECT_EQ(t.sHelpOf("自動電傳"), "設定是否開啟自動電傳");
    EXPECT_EQ(t.sHelpOf("指示操控螢幕"), "");  // an empty entry is not a missing one
    EXPECT_EQ(t.sHelpOf("沒有這一列"), "無選項說明");
    // The system writes the key as "Crtl+A" here.
    EXPECT_NE(t.sHelpOf("主螢幕設定").find("可透過Crtl+A確認顯示器編號"), std::string::npos);
    EXPECT_EQ(t.sHelpOf("使用傳輸方式"),
              "設定LAN版DS與Client間使用的通訊協定\n若LAN上有舊版用戶端必須使用IPX\n若有新版系統則需使用UDP");
    EXPECT_EQ(t.sHelpOf("券資比顯示位數"), t.sHelpOf("漲幅顯示位數"));
    // Help texts hold line feeds only.
    for (const T_SetUpPage& page : t.vPages())
        for (const T_SetUpItem& r : page) EXPECT_EQ(t.sHelpOf(r.sCaption).find('\r'), std::string::npos);
}

// The rows whose caption or help names the system: the caption on its page and
// the help text word for word.
TEST_F(C_CatalogueTest, TheRowsThatNameTheSystemWriteItsName) {
    const C_SetUpCatalogue t = tBuilt();
    const char* const pszMode =
        "雲梭星顯示記憶體模式切換，Y 表示啟動，N表\n示不啟動。如果切換成Y or N後，發現程式切換\n顯示變慢，表示本模式不"
        "適用，請改回原預設選\n項。如果有問題，請尋求客服專線求助。";
    const char* const pszSwitch =
        "報價開關啟動與參數修改後，請關閉並且重新啟\n動雲梭星後，才會生效執行。另外指標數值計算\n與歷史K線資料及盤中即時"
        "資料均有關，如果資\n料缺少或異常時，將以黃色顯示指標數值，也請\n留意比對資料及指標正確性";
    struct Case {
        int iPage, iRow;
        const char* pszCaption;
        const char* pszHelp;
    };
    const Case cases[] = {
        {0, 2, "自動連線", "設定雲梭星啟動後是否自動連線"},
        {5, 0, "區域網路版機制", "設定本機雲梭星為單機版或LAN版DS"},
        {7, 0, "雲梭星關閉時間", "設定雲梭星關閉時間，格式為hh:mm"},
        {7, 1, "DRAW_SYSTEMMEM_NONEXC", pszMode},
        {7, 2, "DRAW_SYSTEMMEM_EXC", pszMode},
        {7, 3, "選股機器人機制",
         "雲梭星選股機器人機制，Y 表示啟動，N表\n示不啟動。如果切換成Y or N後，發現程式切換\n顯示變慢，表示本模式不適"
         "用，請改回原預設選\n項。如果有問題，請尋求客服專線求助。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCaption);
        const T_SetUpItem& r = t.vPages()[c.iPage][c.iRow];
        EXPECT_EQ(r.sCaption, c.pszCaption);
        EXPECT_EQ(t.sHelpOf(r.sCaption), c.pszHelp);
    }
    for (const char* pszCaption : {"報價日RSV開關/參數", "報價分DIF,D-M開關/參數", "報價分J2開關/參數"})
        EXPECT_EQ(t.sHelpOf(pszCaption), pszSwitch) << pszCaption;
}

// The value shown for a stored text; null: the key is not in the file.
TEST_F(C_CatalogueTest, StoredTextsShowByTheirRowsRules) {
    struct Case {
        const char* pszKey;
        const char* pszStored;
        const char* pszShown;
    };
    const Case cases[] = {
        {"HIS_MINMAX", "", "546"},          {"HIS_MINMAX", "0", "546"},         {"HIS_MINMAX", "-3", "546"},
        {"HIS_MINMAX", "547", "546"},       {"HIS_MINMAX", "0100", "0100"},     {"HIS_MINMAX", "1", "1"},
        {"HIS_MINMAX", "12ab", "12ab"},     {"HIS_MINMAX", nullptr, "546"},
        {"HIS_DAYMAX", "0", "32767"},       {"HIS_DAYMAX", "40000", "32767"},   {"HIS_DAYMAX", "32766", "32766"},
        {"HIS_DAYMAX", "032767", "32767"},  {"HIS_TFEMIN1COUNT", "", "19000"},  {"HIS_TFEMIN1COUNT", "-5", "19000"},
        {"HIS_TFEMIN1COUNT", "40000", "32767"}, {"HIS_TFEMIN1COUNT", "32767", "32767"},
        {"AUTO", "yes", "Y"},               {"AUTO", "n", "N"},                 {"AUTO", "x", "N"},
        {"AUTO", "", "N"},                  {"ROBOT_SEARCH", "", "Y"},          {"ROBOT_SEARCH", "x", "Y"},
        {"ROBOT_SEARCH", "no", "N"},        {"AUTOSHUTDOWNTIME", "", "99:00:00"}, {"AUTOSHUTDOWNTIME", "ab", "ab"},
        {"ISAUTOSPLIT", "f", "F"},          {"ISAUTOSPLIT", "yes", "Y"},        {"ISAUTOSPLIT", "A", "N"},
        {"ISAUTOSPLIT", "", "N"},           {"TVWALLRefreshTime", "", "30"},    {"TVWALLRefreshTime", "0", "30"},
        {"TVWALLRefreshTime", "1000", "30"}, {"TVWALLRefreshTime", "999", "999"},
        {"HigherUpDownRate", "0", "0"},     {"HigherUpDownRate", "-2", "0"},    {"HigherUpDownRate", "1000", "0"},
        {"HigherUpDownRate", "2.5", "2.5"}, {"HigherVolIncreaseRate", "32767", "32767"},
        {"HigherVolIncreaseRate", "32768", "0"}, {"HigherTradeVol", "0", "1"}, {"LowerTradeVol", "40000", "1"},
        {"LowerTradeVol", "32767", "32767"}, {"QUOTE_LARGEHOLD_VOLUME", "", "400"},
        {"QUOTE_LARGEHOLD_VOLUME", "0", "400"}, {"QUOTE_LARGEHOLD_VOLUME", "700", "700"},
        {"QUOTE_SMALLHOLD_VOLUME", "", "50"}, {"RSVFilter", "", "N,85,100,0,15"},
        {"SecondaryHighFilter", "", "N,0,0,0,0,1,1.5,0.2"}, {"MainScreenDisplayer", "", "01"},
        {"JPSheetWidth", "", "0"},          {"SIcWidth", "", "0"},              {"ClassTotalVol", "", "0"},
        {"OscWidth", "", "-1"},             {"NonOperateWidth", "", "-1"},      {"GuessRate", "5", "5"},
        {"SelectSwitch", "Y,30,x", "Y,30,x"},
        // A line break inside a damaged value: the row takes its first line.
        {"HIS_MINMAX", "\r8", "546"},      {"HIS_MINMAX", "12\r8", "12"},     {"AUTOSHUTDOWNTIME", "ab\rcd", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszKey) + "=" + (c.pszStored ? c.pszStored : "(missing)"));
        vConfig(c.pszStored ? std::string(c.pszKey) + "=" + c.pszStored + "\r\n" : "");
        const C_SetUpCatalogue t = tBuilt();
        const T_SetUpItem* p = pRowOfKey(t, c.pszKey);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sValue, c.pszShown);
    }
}

TEST_F(C_CatalogueTest, TransportRowReadsUseIpxAndShowsItsLabels) {
    struct Case {
        const char* pszLines;
        const char* pszValue;
        const char* pszShown;
    };
    const Case cases[] = {{"", "Y", "IPX"}, {"USEIPX(Y/N)=n\r\n", "N", "UDP"}, {"USEIPX(Y/N)=Y\r\n", "Y", "IPX"}};
    for (const Case& c : cases) {
        vConfig(c.pszLines);
        const C_SetUpCatalogue t = tBuilt();
        const T_SetUpItem* p = pRow(t, "使用傳輸方式");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sValue, c.pszValue);
        EXPECT_EQ(p->sShown(), c.pszShown);
    }
}

TEST_F(C_CatalogueTest, BrokerDaysComeFromTheHistoryLength) {
    const std::pair<int, const char*> cases[] = {{0, "365"}, {-4, "365"}, {1000, "999"}, {30, "30"}, {999, "999"}};
    for (const auto& [iDays, pszShown] : cases) {
        m_tBroker.iDays = iDays;
        EXPECT_EQ(pRow(tBuilt(), "券商進出儲存天數")->sValue, pszShown) << iDays;
    }
}

TEST_F(C_CatalogueTest, DownloadRowsShowTheScheduleTheFileSupplies) {
    vWrite("SYSTEM/AUTOTELE.TIM", "07:05:00\r\n00:00:00\r\n99:00:00\r\n");
    g_aiDownloadTimes[3] = 3600;  // a short file leaves the last slot
    const C_SetUpCatalogue t = tBuilt();
    EXPECT_EQ(g_aiDownloadTimes[0], 25500);
    const char* apszShown[] = {"07:05", "00:00", "--:--", "01:00"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.vPages()[1][4 + i].sValue, apszShown[i]) << i;
}

TEST_F(C_CatalogueTest, WithAutomaticDownloadOnTheRunningScheduleShows) {
    vWrite("SYSTEM/AUTOTELE.TIM", "07:05:00\r\n08:00:00\r\n09:00:00\r\n10:00:00\r\n");
    g_tConfig.bAutoTele = true;
    g_aiDownloadTimes[0] = 18 * 3600 + 30 * 60;
    const C_SetUpCatalogue t = tBuilt();
    EXPECT_EQ(t.vPages()[1][4].sValue, "18:30");
    EXPECT_EQ(t.vPages()[1][5].sValue, "--:--");
    EXPECT_EQ(g_aiDownloadTimes[0], 18 * 3600 + 30 * 60);
}

// A missing times file used to show 00:00 and switch both rows off, so any
// later save stored four midnight times and automatic download off.
TEST_F(C_CatalogueTest, AMissingTimesFileKeepsScheduleAndSwitchesOnSave) {
    vConfig("AUTOTELE=Y\r\nTELE_SUBS_MIN=Y\r\n");
    g_aiDownloadTimes[0] = 6 * 3600;
    C_SetUpCatalogue t = tBuilt();
    EXPECT_EQ(pRow(t, "自動電傳")->sValue, "Y");
    EXPECT_EQ(pRow(t, "電傳權證分線")->sValue, "Y");
    EXPECT_EQ(t.vPages()[1][4].sValue, "06:00");
    ASSERT_TRUE(t.bSaveConfig("CONFIG.DAT"));
    const std::string s = sRead("CONFIG.DAT");
    EXPECT_TRUE(bHasLine(s, "AUTOTELE=Y"));
    EXPECT_TRUE(bHasLine(s, "TELE_SUBS_MIN=Y"));
    EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM"), "06:00:00\r\n99:00:00\r\n99:00:00\r\n99:00:00\r\n");
}

TEST_F(C_CatalogueTest, TypedDownloadTimesAreStoredAndWritten) {
    struct Case {
        const char* pszTyped;
        int32_t iSeconds;
        const char* pszLine;
    };
    const Case cases[] = {
        {"7:5", 25500, "07:05:00"},  {"24:00", 0, "00:00:00"},        {"12:60", 43200, "12:00:00"},
        {"1230", kNeverDue, "99:00:00"}, {"12:30:00", kNeverDue, "99:00:00"}, {"ab:30", kNeverDue, "99:00:00"},
        {"25:00", kNeverDue, "99:00:00"}, {"123:00", kNeverDue, "99:00:00"}, {"--:--", kNeverDue, "99:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        C_SetUpCatalogue t = tBuilt();
        ASSERT_TRUE(bEdit(t, 1, "自動電傳時間2", c.pszTyped));
        ASSERT_TRUE(t.bSaveConfig("CONFIG.DAT"));
        EXPECT_EQ(g_aiDownloadTimes[1], c.iSeconds);
        EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM").substr(10, 8), c.pszLine);
    }
}

// Saving without edits rewrites both files whole; a second round gives the
// same bytes and keeps a key the catalogue does not know where it was.
TEST_F(C_CatalogueTest, ASaveWithoutEditsRoundTripsBothFiles) {
    vConfig("ShowEmergencyTime=45\r\nHIS_MINMAX=0100\r\nUSEIPX(Y/N)=N\r\n");
    vWrite("SYSTEM/AUTOTELE.TIM", "07:05:00\r\n12:00:00\r\n99:00:00\r\n99:00:00\r\n");
    ASSERT_TRUE(tBuilt().bSaveConfig("CONFIG.DAT"));
    const std::string sFirst = sRead("CONFIG.DAT");
    const std::string sTimes = sRead("SYSTEM/AUTOTELE.TIM");
    EXPECT_EQ(sFirst.rfind("[SYSTEM]\r\nShowEmergencyTime=45\r\nHIS_MINMAX=0100\r\nUSEIPX(Y/N)=N\r\n", 0), 0u);
    EXPECT_TRUE(bHasLine(sFirst, "USEUDP(Y/N)=Y"));
    EXPECT_EQ(sFirst.find("BRK_SQL_LEN"), std::string::npos);  // kept in the history length only
    EXPECT_EQ(m_tBroker.vStored, std::vector<int>{200});
    EXPECT_EQ(sTimes, "07:05:00\r\n12:00:00\r\n99:00:00\r\n99:00:00\r\n");
    // Every keyed row has its line.
    const C_SetUpCatalogue t = tBuilt();
    for (const T_SetUpPage& page : t.vPages())
        for (const T_SetUpItem& r : page) {
            const std::string sKey = t.sKeyOf(r.sCaption);
            if (!sKey.empty() && sKey != "BRK_SQL_LEN")
                EXPECT_NE(sFirst.find("\r\n" + sKey + "="), std::string::npos) << sKey;
        }
    ASSERT_TRUE(tBuilt().bSaveConfig("CONFIG.DAT"));
    EXPECT_EQ(sRead("CONFIG.DAT"), sFirst);
    EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM"), sTimes);
}

TEST_F(C_CatalogueTest, APastedLineBreakStoresOnlyTheFirstLine) {
    C_SetUpCatalogue t = tBuilt();
    ASSERT_TRUE(bEdit(t, 0, "主源IP", "A\r\nDATASERVER(Y/N)=Y"));
    EXPECT_EQ(pRow(t, "主源IP")->sValue, "A");
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[設定異動]Name[主源IP] Value[]=>[A]"));
    ASSERT_TRUE(t.bSaveConfig("CONFIG.DAT"));
    const std::string s = sRead("CONFIG.DAT");
    EXPECT_TRUE(bHasLine(s, "IP_ADDR=A"));
    EXPECT_EQ(s.find("DATASERVER"), std::string::npos);
}

TEST_F(C_CatalogueTest, TheTransportRowSetsBothKeys) {
    struct Case {
        const char* pszShown;
        const char* pszIpx;
        const char* pszUdp;
    };
    const Case cases[] = {{"IPX", "Y", "N"}, {"UDP", "N", "Y"}, {"?", "N", "N"}};
    for (const Case& c : cases) {
        C_SetUpCatalogue t = tBuilt();
        ASSERT_TRUE(bEdit(t, 5, "使用傳輸方式", c.pszShown));
        ASSERT_TRUE(t.bSaveConfig("CONFIG.DAT"));
        const std::string s = sRead("CONFIG.DAT");
        EXPECT_TRUE(bHasLine(s, std::string("USEIPX(Y/N)=") + c.pszIpx)) << c.pszShown;
        EXPECT_TRUE(bHasLine(s, std::string("USEUDP(Y/N)=") + c.pszUdp)) << c.pszShown;
    }
}

TEST_F(C_CatalogueTest, ACommitTracesEveryChangedRowAndRefusesAShortColumn) {
    C_SetUpCatalogue t = tBuilt();
    EXPECT_FALSE(t.bCommitPage(0, {"主源IP", "備源IP"}, {"1.2.3.4", ""}));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[2][3]邏輯有誤["));
    EXPECT_EQ(pRow(t, "主源IP")->sValue, "");
    // The labelled row's first commit turns "Y" into its label, a change too.
    ASSERT_TRUE(bEdit(t, 5, "濾掉上櫃封包", "Y"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[設定異動]Name[使用傳輸方式] Value[Y]=>[IPX]"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[設定異動]Name[濾掉上櫃封包] Value[N]=>[Y]"));
    EXPECT_FALSE(m_tTrace.bHasLineStarting("[設定異動]Name[濾掉興櫃封包]"));
}

TEST_F(C_CatalogueTest, ARefusedWriteAnswersFalseAndKeepsTheOldFile) {
    vWrite("ro/CONFIG.DAT", "[SYSTEM]\r\nAUTO=Y\r\n");
    vReadOnlyFolder("ro");
    const int iRc = iRunUnprivileged([] {
        C_SetUpCatalogue t;
        t.vBuildCatalogue("ro\\CONFIG.DAT");
        return t.bSaveConfig("ro\\CONFIG.DAT") ? 1 : 0;
    });
    EXPECT_EQ(iRc, 0);
    EXPECT_EQ(sRead("ro/CONFIG.DAT"), "[SYSTEM]\r\nAUTO=Y\r\n");
}

TEST_F(C_CatalogueTest, ARefusedHistoryLengthIsAnswered) {
    m_tBroker.bAccept = false;
    C_SetUpCatalogue t = tBuilt();
    ASSERT_TRUE(bEdit(t, 1, "券商進出儲存天數", "730"));
    EXPECT_FALSE(t.bSaveConfig("CONFIG.DAT"));
    EXPECT_EQ(m_tBroker.vStored, std::vector<int>{730});
}

TEST_F(C_CatalogueTest, DamagedFilesLoadWithDefaultsAndLoseNoKey) {
    const std::string sLong(5000, 'x');
    vConfig("garbage line\r\nHIS_MINMAX=" + sLong + "\r\nUDPADAPTER=ab\xA4\r\nMYOWNKEY=1\r\nAUTO=Y\r\n");
    vWrite("SYSTEM/AUTOTELE.TIM", "25:00:00\r\n8\r\n");
    C_SetUpCatalogue t = tBuilt();
    EXPECT_EQ(pRow(t, "分線儲存天數")->sValue, "546");
    EXPECT_EQ(pRow(t, "自動連線")->sValue, "Y");
    EXPECT_EQ(t.vPages()[1][4].sValue, "--:--");
    EXPECT_EQ(t.vPages()[1][5].sValue, "08:00");
    ASSERT_TRUE(t.bSaveConfig("CONFIG.DAT"));
    const std::string s = sRead("CONFIG.DAT");
    EXPECT_TRUE(bHasLine(s, "MYOWNKEY=1"));
    EXPECT_TRUE(bHasLine(s, "HIS_MINMAX=546"));
    EXPECT_TRUE(bExists("CONFIG.DAT.bad"));  // the unreadable line is kept aside
}

TEST_F(C_CatalogueTest, ALanClientSavesOnlyTheNodePagesIntoItsFile) {
    vConfig("AUTO=Y\r\nBISDIVUSE=Y\r\n");
    const std::string sMain = sRead("CONFIG.DAT");
    vWrite("SYSTEM/AUTOTELE.TIM", "07:05:00\r\n");
    std::filesystem::create_directories(sAt("0000ABCD"));  // the node's folder, without its file yet
    C_SetUpCatalogue t = tBuilt();
    ASSERT_TRUE(bEdit(t, 2, "紅K棒填滿效果", "Y"));
    ASSERT_TRUE(t.bSaveNodeConfig("0000ABCD\\CONFIG.DAT"));
    EXPECT_EQ(sRead("CONFIG.DAT"), sMain);
    const std::string sNode = sRead("0000ABCD/CONFIG.DAT");
    EXPECT_TRUE(bHasLine(sNode, "BISDIVUSE=Y"));
    EXPECT_TRUE(bHasLine(sNode, "FILLREDKBAR=Y"));
    EXPECT_TRUE(bHasLine(sNode, "ClassTotalVol=0"));
    for (const char* psz : {"AUTO=", "IP_ADDR=", "HIS_MINMAX=", "USEIPX", "USEUDP", "NETWARE", "BRK_SQL_LEN"})
        EXPECT_EQ(sNode.find(psz), std::string::npos) << psz;
    EXPECT_TRUE(m_tBroker.vStored.empty());
    EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM"), "07:05:00\r\n");
}

// The node's values are in force as soon as the screen opens, saved or not.
TEST_F(C_CatalogueTest, TheNodeOverlaySetsTheRunningWidthsAtOnce) {
    vConfig("OscWidth=3\r\nBISDIVUSE=N\r\nMONITORSHOW=Y\r\n");
    vWrite("0000ABCD/CONFIG.DAT",
           "[SYSTEM]\r\nOscWidth=\r\nGuessRate=0x4\r\nBISDIVUSE=yes\r\nMONITORSHOW=AV2\r\nTVWALLRefreshTime=0\r\n");
    g_tConfig.iOscWidth = 3;
    g_tConfig.iDifWidth = 2;
    C_SetUpCatalogue t = tBuilt();
    t.vLoadNodeValues("0000ABCD\\CONFIG.DAT");
    EXPECT_EQ(g_tConfig.iOscWidth, -1);
    EXPECT_EQ(g_tConfig.iGuessRate, 4);
    EXPECT_EQ(g_tConfig.iDifWidth, -1);
    EXPECT_EQ(g_tConfig.iTvWallRefreshTime, 30);
    EXPECT_EQ(pRowOfKey(t, "OscWidth")->sValue, "-1");
    EXPECT_EQ(pRowOfKey(t, "GuessRate")->sValue, "4");
    EXPECT_EQ(pRowOfKey(t, "BISDIVUSE")->sValue, "y");
    EXPECT_EQ(pRowOfKey(t, "MONITORSHOW")->sValue, "AV2");
    EXPECT_EQ(pRowOfKey(t, "TVWALLRefreshTime")->sValue, "30");

    C_SetUpCatalogue tNoNode = tBuilt();
    tNoNode.vLoadNodeValues("0000FFFF\\CONFIG.DAT");
    EXPECT_EQ(pRowOfKey(tNoNode, "BISDIVUSE")->sValue, "N");
}

}  // namespace
