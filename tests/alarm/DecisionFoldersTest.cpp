// The sources of alarm items: the built-in folder, strategy files of the
// user's and the system's folders (a user file shadows a system one of the
// same name), and formula groups with condition formulas; damaged files
// are skipped with a trace line and the rest is listed.
#include "support/DialogTestHost.h"
#include "support/FakeAlarmSession.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/DecisionFolders.h"
#include "formula/Decision.h"
#include "formula/FmaGroup.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace N_TarnAlarm;

// The dialog tests' host gives the temporary data root and the trace listener.
class DecisionFolders : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        // The base has to run first, because the four source folders are made below the data root
        // it provides.
        guitest::C_DialogTest::SetUp();
        for (const char* p : {"USERDEC", "DECISION", "USERFMA", "FORMULA"}) fs::create_directories(m_sRoot + "/" + p);
    }
    void TearDown() override {
        // The opener outlives a single test; without this reset a later test would find the fake
        // session of an earlier one.
        vSetAlarmSettingsSessionOpener(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    // A strategy file with its title, variables and conditions (title, id).
    void vWriteStrategy(const std::string& sWinPath, const std::string& sTitle, const std::vector<double>& vVars,
                        const std::vector<std::pair<std::string, std::string>>& vConditions) {
        // The file is saved by the decision class itself, so it has the form the loader expects.
        // The variables are named $V_1, $V_2 and so on, and their values come back in that order
        // as the arguments of every item of the strategy.
        C_Decision d;
        d.sName = sTitle;
        for (size_t i = 0; i < vVars.size(); ++i) d.vVariables.push_back({"$V_" + std::to_string(i + 1), vVars[i]});
        for (const auto& c : vConditions) {
            const int i = d.iAddCondition();
            d.rCondition(i).Name = c.first;
            d.rCondition(i).Function_ID = c.second;
        }
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(d.bSave(sWinPath)) << sWinPath;
    }
    // One formula of a group: its name becomes the condition id, and the shown text becomes the
    // item name unless it is empty. Only formulas with bCondition set are offered as alarm items.
    struct T_Formula {
        const char* pszName;
        const char* pszShown;
        bool bCondition;
        std::vector<double> vDefaults;
    };
    void vWriteGroup(const std::string& sWinPath, const std::string& sName, const std::vector<T_Formula>& v) {
        CFmaGroup g;
        g.vSetGroupName(sName);
        for (const auto& f : v) {
            TFmaHeader h;
            vCopyFmaName(h.szName, 31, f.pszName);
            vCopyFmaName(h.szPetName, 32, f.pszShown);
            h.cCondition = f.bCondition ? 1 : 0;
            // The count is stored in one byte and tells how many entries of the fixed array
            // adDefaults are in use, so vDefaults must fit both.
            h.cMaxParam = static_cast<uint8_t>(f.vDefaults.size());
            for (size_t i = 0; i < f.vDefaults.size(); ++i) h.adDefaults[i] = f.vDefaults[i];
            ASSERT_TRUE(g.bAddFormula(h, {}, {}, ""));
        }
        ASSERT_TRUE(g.bSaveFile(sWinPath)) << sWinPath;
    }
    void vWriteBytes(const std::string& sRelative, const std::string& sBytes) {
        std::ofstream(m_sRoot + "/" + sRelative, std::ios::binary) << sBytes;
    }
    // Collects the titles in listed order. The same position serves pFolder and bTakeItem, so an
    // index into this result is also the folder index used in the tests.
    static std::vector<std::string> vTitles(const C_DecisionFolders& d) {
        std::vector<std::string> v;
        for (size_t i = 0; i < d.vListed().size(); ++i) v.push_back(d.pFolder(i)->m_sTitle);
        return v;
    }
};

TEST_F(DecisionFolders, WithNoFilesOnlyTheTwentyBuiltInItemsAreOffered) {
    C_DecisionFolders d;
    d.vLoad();
    ASSERT_EQ((std::vector<std::string>{"內建警示項目"}), vTitles(d));
    const auto& v = d.pFolder(0)->m_vItems;
    ASSERT_EQ(20u, v.size());
    EXPECT_EQ("委買價高於", v.front().m_sItemName);
    EXPECT_EQ("委賣量大於", v.back().m_sItemName);
    for (const auto& t : v) {
        // A built-in item has no file, and its name doubles as its condition id. The single zero
        // argument is the threshold the user has yet to fill in.
        EXPECT_EQ(t.m_sItemName, t.m_sDecCondID);
        EXPECT_EQ("", t.m_sDecFile);
        EXPECT_EQ((std::vector<double>{0.0}), t.m_vArguments);
    }
    T_ConditionInfo r;
    EXPECT_TRUE(d.bTakeItem(0, 4, r));
    EXPECT_EQ("成交價高於", r.m_sDecCondID);
    EXPECT_EQ("", r.m_sDecFile);
    EXPECT_EQ((std::vector<double>{0.0}), r.m_vArguments);
    // With twenty items, index 20 is one past the end. The record still holds the item taken
    // before, so the next check shows that a failed take resets it to an empty record instead of
    // leaving old data.
    EXPECT_FALSE(d.bTakeItem(0, 20, r));
    EXPECT_EQ(T_ConditionInfo(), r);
}

TEST_F(DecisionFolders, AUserStrategyShadowsTheSystemOneOfTheSameNameAndBig5BytesStay) {
    // The two names differ only in letter case. Names are compared in upper case, so the system
    // file is dropped although its title and condition differ, and three entries remain: the
    // built-in folder, this file and the double-byte one.
    vWriteStrategy(".\\USERDEC\\Trend.dec", "使用者趨勢", {5, 2.5}, {{"突破", "C001"}});
    vWriteStrategy(".\\DECISION\\TREND.DEC", "系統趨勢", {}, {{"系統條件", "C009"}});
    // A double-byte name whose trail byte is an ASCII letter.
    vWriteStrategy(".\\DECISION\\\xA5" "a" "b.dec", "", {}, {{"跌破", "C002"}});
    const auto v = vCollectDecisionFolderEntries();
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(".\\USERDEC\\", v[1].m_sFolder);
    EXPECT_EQ("TREND.DEC", v[1].m_sFile);
    EXPECT_EQ(".\\DECISION\\", v[2].m_sFolder);
    // Only the b and the extension are raised to upper case. The a belongs to the character begun
    // by A5, and raising it would name a different file. The literal is split because a is a hex
    // digit and would otherwise be read as part of the escape.
    EXPECT_EQ("\xA5" "aB.DEC", v[2].m_sFile);

    C_DecisionFolders d;
    d.vLoad();
    // An empty title shows the file name.
    EXPECT_EQ((std::vector<std::string>{"內建警示項目", "使用者趨勢", "\xA5" "aB.DEC"}), vTitles(d));
    T_ConditionInfo r;
    ASSERT_TRUE(d.bTakeItem(1, 0, r));
    EXPECT_EQ("突破", r.m_sItemName);
    EXPECT_EQ("C001", r.m_sDecCondID);
    // The strategy item carries its file, so the model does not take it
    // for a built-in condition.
    EXPECT_EQ(".\\USERDEC\\TREND.DEC", r.m_sDecFile);
    EXPECT_EQ((std::vector<double>{5, 2.5}), r.m_vArguments);
    alarmtest::C_FakeAlarmSession s;
    // The call below adds to group 0, so that group is put in first.
    s.m_vGroups.push_back({});
    EXPECT_EQ(0, s.iAlarmManAddCondition(0, r.m_sDecFile, r.m_sDecCondID));
}

TEST_F(DecisionFolders, DamagedFilesAndSourcesWithoutConditionsAreNotListed) {
    vWriteStrategy(".\\USERDEC\\GOOD.DEC", "好策略", {}, {{"條件一", "C001"}});
    // This file loads, but it has no condition to offer. Its folder is left out just like that of
    // a damaged file, though no trace line is expected for it here.
    vWriteStrategy(".\\USERDEC\\EMPTY.DEC", "空策略", {}, {});
    vWriteBytes("USERDEC/BAD.DEC", "<?xml version=\"1.0\"?><Decision><Tit");
    // F2 is not a condition and drops out, so the group offers two items and F3 moves up to
    // position 1.
    vWriteGroup(".\\USERFMA\\COND.FMA", "條件群組", {{"F1", "站上均線", true, {5, 20}}, {"F2", "", false, {}},
                                                   {"F3", "", true, {}}});
    vWriteGroup(".\\FORMULA\\NOCOND.FMA", "指標群組", {{"MA", "均線", false, {5}}});
    vWriteBytes("FORMULA/BROKEN.FMA", std::string("\x01\x02\x03", 3));
    C_DecisionFolders d;
    d.vLoad();
    EXPECT_EQ((std::vector<std::string>{"內建警示項目", "好策略", "條件群組"}), vTitles(d));
    const auto& v = d.pFolder(2)->m_vItems;
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ("站上均線", v[0].m_sItemName);
    EXPECT_EQ("F1", v[0].m_sDecCondID);
    EXPECT_EQ((std::vector<double>{5, 20}), v[0].m_vArguments);
    // Without a description the formula's name is shown.
    EXPECT_EQ("F3", v[1].m_sItemName);
    const auto vT = vTraces();
    // Each damaged file must be reported exactly once; a second line would mean it was loaded or
    // reported twice.
    for (const char* psz : {"BAD.DEC", "BROKEN.FMA"})
        EXPECT_EQ(1, std::count_if(vT.begin(), vT.end(), [&](const std::string& x) {
                      return x.find("not loaded, not offered") != std::string::npos &&
                             x.find(psz) != std::string::npos;
                  })) << psz;
}

TEST_F(DecisionFolders, AFormulaItemIsWrappedIntoADecisionFileBelowTheAlarmFolder) {
    vWriteGroup(".\\USERFMA\\SUN3.FMA", "三陽線", {{"SUN3", "三陽線翻紅", true, {}}});
    C_DecisionFolders d;
    d.vLoad();
    ASSERT_EQ(2u, d.vListed().size());
    T_ConditionInfo r;
    r.m_sDecFile = "before";
    // Taking a formula item needs an open session, and none can be opened yet. The take fails and
    // empties r, while vFindDefaultItem below leaves its record as it was.
    EXPECT_FALSE(d.bTakeItem(1, 0, r));
    EXPECT_EQ(T_ConditionInfo(), r);
    T_ConditionInfo t;
    t.m_sDecFile = "kept";
    d.vFindDefaultItem(t);
    EXPECT_EQ("kept", t.m_sDecFile);

    auto p = std::make_shared<alarmtest::C_FakeAlarmSession>();
    // From here on a session can be opened, so the same calls succeed. The lambda holds its own
    // copy of p, which keeps the fake alive until TearDown clears the opener.
    vSetAlarmSettingsSessionOpener([p]() -> std::shared_ptr<I_AlarmSettingsSession> { return p; });
    ASSERT_TRUE(d.bTakeItem(1, 0, r));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with this folder and prefix. The rest of the file name is left open.
    EXPECT_EQ(0u, r.m_sDecFile.rfind(".\\UserAlam\\DEC\\FMA", 0)) << r.m_sDecFile;
    EXPECT_FALSE(r.m_sDecCondID.empty());
    // The wrapping file holds the formula as a condition with its message.
    C_Decision w;
    ASSERT_TRUE(w.bLoad(r.m_sDecFile));
    ASSERT_EQ(1u, w.vConditions.size());
    // The id in the record must be the one stored in the wrapping file, or the condition could not
    // be found there later.
    EXPECT_EQ(r.m_sDecCondID, w.vConditions[0].Function_ID);
    ASSERT_FALSE(w.vConditions[0].vActions.empty());
    EXPECT_EQ("三陽線翻紅 條件成立!!", w.vConditions[0].vActions[0].Alarm_Message);
    // The preset takes the same wrapping; nothing else of it changes.
    T_ConditionInfo u;
    // A mode set beforehand shows that the preset fills in only the file and the condition id.
    u.m_sMode = "連續警示";
    d.vFindDefaultItem(u);
    EXPECT_EQ(0u, u.m_sDecFile.rfind(".\\UserAlam\\DEC\\FMA", 0)) << u.m_sDecFile;
    EXPECT_FALSE(u.m_sDecCondID.empty());
    EXPECT_EQ("連續警示", u.m_sMode);
    EXPECT_TRUE(u.m_vArguments.empty());
}

}  // namespace
