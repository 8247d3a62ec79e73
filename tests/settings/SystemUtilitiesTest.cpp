// The utilities menu's rules over a scripted host: which entries run on
// which screen, with damaged name tables and on a LAN client, the results
// it passes back, and the deletion of the chart settings in a temporary
// data root with the INI keeper holding one of them.
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "platform/WinPath.h"
#include "settings/SystemUtilities.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace N_Settings;

// Plays a scripted key sequence and writes the calls into one log string, so a test compares what
// the menu did and in which order. The single flag m_bYes answers both the yes/no question and the
// scenario switch.
class C_ScriptedUtilitiesHost : public I_UtilitiesHost {
public:
    int iScreenIndex() override { return m_iScreen; }
    bool bNameTablesDamaged() override { return m_bDamaged; }
    bool bLanClient() override { return m_bLan; }
    int iMenu(const std::vector<T_UtilityEntry>& v) override {
        m_sLog += "menu" + std::to_string(v.size()) + ";";
        // A used-up script answers 27, which ends the menu, so a case needs no closing key of its
        // own.
        if (m_iNext >= m_sKeys.size()) return 27;
        // The cast keeps a char above 127 from becoming a negative key where char is signed.
        return static_cast<unsigned char>(m_sKeys[m_iNext++]);
    }
    void vErrorBox(const std::string& s, int iSeconds) override {
        // The two known messages are cut to a tag with the seconds behind it, so five seconds of
        // the name table message log as "names5;". Other text would appear in full.
        m_sLog += (s == "股名表有誤，請先連線更新股名表" ? std::string("names") : s == "LAN版Client無法使用此功能" ? "lan" : s) +
                  std::to_string(iSeconds) + ";";
    }
    bool bYesNo(const std::string&) override {
        m_sLog += "ask;";
        return m_bYes;
    }
    int iRunTool(int iKey) override {
        m_sLog += std::string(1, char(iKey)) + ";";
        // Only E and R hand the test's result back; the other tools return 0 whatever is set.
        return iKey == 'E' || iKey == 'R' ? m_iToolResult : 0;
    }
    int iChooseLayoutScenario() override {
        m_sLog += "scenario;";
        return m_iScenario;
    }
    bool bSwitchLayoutScenario(int) override {
        m_sLog += "switch;";
        return m_bYes;
    }
    void vRebuildWeekMonth() override { m_sLog += "rebuild;"; }
    std::string sTaskFile(const std::string& s) override {
        // The name is left out of the log, so the rules table pins how many files are asked for,
        // four for L, but not which ones.
        m_sLog += "file;";
        return "SYSTEM\\" + s;
    }

    int m_iScreen = 0;
    bool m_bDamaged = false, m_bLan = false, m_bYes = true;
    int m_iToolResult = 0, m_iScenario = 0;
    std::string m_sKeys, m_sLog;
    size_t m_iNext = 0;
};

TEST(SystemUtilitiesTest, TheFourteenEntries) {
    std::string s;
    // The keys are joined in table order, so an added, dropped or moved entry changes the string.
    // J stands at index 8 in it and Q at 13, the two entries whose texts are compared below.
    for (const T_UtilityEntry& e : rUtilityEntries()) s += std::string(1, char(e.iKey));
    EXPECT_EQ("CTEDRSLPJKVBGQ", s);
    EXPECT_STREQ(" J 重整週月線資料", rUtilityEntries()[8].pszText);
    EXPECT_STREQ(" Q 離開", rUtilityEntries()[13].pszText);
}

TEST(SystemUtilitiesTest, RulesTable) {
    // pszLog is the whole call order, so an extra call fails a case as surely as a missing one.
    // For "J" the menu shows 14 entries, asks, rebuilds and shows again, then the empty script
    // ends it. A key the screen does not offer, such as C or J on screen 2, only brings its
    // two-entry menu back.
    struct T_Case {
        const char* pszName;
        int iScreen;
        bool bDamaged, bLan, bYes;
        const char* pszKeys;
        const char* pszLog;
        // Only the confirmed G gives a next screen here. The C behind it in the script stays
        // unread, because the menu has already ended.
        int iResult, iNext;
    } const aCases[] = {
        {"tools run and the menu comes back", 0, false, false, true, "CTDSKVB", "menu14;C;menu14;T;menu14;D;menu14;S;menu14;K;menu14;V;menu14;B;menu14;", 0, 0},
        {"Q ends", 0, false, false, true, "QC", "menu14;", 0, 0},
        {"J asks first", 0, false, false, true, "J", "menu14;ask;rebuild;menu14;", 0, 0},
        {"J refused by its question", 0, false, false, false, "J", "menu14;ask;menu14;", 0, 0},
        {"another screen offers only L and P", 2, false, false, true, "LCJ",
         "menu2;ask;file;file;file;file;menu2;menu2;menu2;", 0, 0},
        {"damaged names: only E, R and S", 0, true, false, true, "DJLES",
         "menu14;names5;menu14;names5;menu14;names5;menu14;E;menu14;S;menu14;", 0, 0},
        {"damaged names on another screen", 1, true, false, true, "P", "menu2;names5;menu2;", 0, 0},
        {"LAN client: R S J K V refused, L still works", 0, false, true, true, "RSJKVL",
         "menu14;lan3;menu14;lan3;menu14;lan3;menu14;lan3;menu14;lan3;menu14;ask;file;file;file;file;menu14;", 0, 0},
        {"G confirmed ends with 116", 0, false, false, true, "GC", "menu14;scenario;switch;", 0, 116},
        {"G not confirmed shows the menu again", 0, false, false, false, "G", "menu14;scenario;switch;menu14;", 0, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new host for each case, as the log and the position in the script would otherwise
        // carry over.
        C_ScriptedUtilitiesHost h;
        h.m_iScreen = c.iScreen;
        h.m_bDamaged = c.bDamaged;
        h.m_bLan = c.bLan;
        h.m_bYes = c.bYes;
        h.m_sKeys = c.pszKeys;
        const T_UtilitiesOutcome o = tSystemUtilities(h);
        EXPECT_EQ(c.pszLog, h.m_sLog);
        EXPECT_EQ(c.iResult, o.iResult);
        EXPECT_EQ(c.iNext, o.iNextScreen);
    }
}

// E and R pass their results back; R that starts the assistance ends the menu.
TEST(SystemUtilitiesTest, SettingsAndAssistanceResults) {
    C_ScriptedUtilitiesHost h;
    // Both tools return 1, yet E leads back to the menu while R ends it, so the C is never read
    // and only two menus are logged.
    h.m_iToolResult = 1;
    h.m_sKeys = "ERC";
    const T_UtilitiesOutcome o = tSystemUtilities(h);
    EXPECT_EQ(1, o.iResult);
    EXPECT_EQ("menu14;E;menu14;R;", h.m_sLog);
    C_ScriptedUtilitiesHost h2;
    // With a tool result of 0, R does not end the menu; the second showing meets the empty script.
    h2.m_sKeys = "R";
    EXPECT_EQ(0, tSystemUtilities(h2).iResult);
    EXPECT_EQ("menu14;R;menu14;", h2.m_sLog);
}

// Logs the menu through the base class, drops the key that gives and answers kUtilitiesClosing
// instead.
class C_ClosingHost : public C_ScriptedUtilitiesHost {
public:
    int iMenu(const std::vector<T_UtilityEntry>& v) override {
        C_ScriptedUtilitiesHost::iMenu(v);
        return kUtilitiesClosing;
    }
};

// One showing must be enough on the first screen and on another one. A menu that took the value
// for an unknown key would loop without end, since this host has no other answer.
TEST(SystemUtilitiesTest, ClosingLeavesBothMenus) {
    for (const int iScreen : {0, 3}) {
        C_ClosingHost h;
        h.m_iScreen = iScreen;
        tSystemUtilities(h);
        EXPECT_EQ(iScreen ? "menu2;" : "menu14;", h.m_sLog);
    }
}

TEST(SystemUtilitiesTest, LineSettingsDeletedAndReleasedFromTheKeeper) {
    const C_ScopedDataRoot root;
    std::filesystem::create_directories(root.sRoot() + "/SYSTEM");
    auto sAt = [&](const char* p) { return root.sRoot() + "/SYSTEM/" + p; };
    for (const char* p : {"mline1.ini", "TEK.INI"}) std::ofstream(sAt(p)) << "[A]\nx=1\n";
    {
        std::unique_ptr<C_IniKeeper> pOwn;
        // A keeper is made only if none exists, and the next line counts on pIniKeeper() returning
        // it. pOwn belongs to the inner block, so that keeper goes away before the data root does,
        // and after pCached, which is declared later.
        if (!pIniKeeper()) pOwn = std::make_unique<C_IniKeeper>();
        C_IniKeeper& keeper = *pIniKeeper();
        // Held through the deletion so that bHolds can be asked about this very object afterwards.
        auto pCached = keeper.pGetFile("SYSTEM\\mline1.ini");
        ASSERT_TRUE(pCached);
        C_ScriptedUtilitiesHost h;
        h.m_bYes = false;
        vDeleteLineSettings(h);
        EXPECT_TRUE(std::filesystem::exists(sAt("mline1.ini"))) << "No keeps the files";
        h.m_bYes = true;
        vDeleteLineSettings(h);
        EXPECT_FALSE(std::filesystem::exists(sAt("mline1.ini")));
        EXPECT_FALSE(keeper.bHolds(pCached.get())) << "the charts read the defaults next time";
        EXPECT_TRUE(std::filesystem::exists(sAt("TEK.INI"))) << "the indicators are P's";
        vDeleteIndicatorSettings(h);
        EXPECT_FALSE(std::filesystem::exists(sAt("TEK.INI")));
    }
}

}  // namespace
