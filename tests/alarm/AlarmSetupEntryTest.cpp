// The alarm setup entry over fake editors: which editor opens by start and
// ALARMUI.SET, TAB switching, what leaving writes, the key map cleared once
// after the editors, and the decision-file clean-up.
#include "alarm/AlarmSetupEntry.h"

#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

using namespace N_TarnAlarm;
namespace fs = std::filesystem;

namespace {

class C_FakeEditors : public I_AlarmSetupEditors {
public:
    std::string sAlarmFolder() override { return ".\\UserAlam\\"; }
    bool bRunManagerDialog() override { return bNext("dialog"); }
    bool bRunAlarmStockScreen() override { return bNext("grid"); }
    void vClearAlarmKeyMap() override { m_vLog.push_back("clear"); }
    bool bCollectDecisionFiles(std::vector<std::string>& r) override {
        m_vLog.push_back("collect");
        r = m_vInUse;
        return m_bLoads;
    }
    bool bNext(const char* psz) {
        m_vLog.push_back(psz);
        if (m_dSwitch.empty()) return false;
        const bool b = m_dSwitch.front();
        m_dSwitch.pop_front();
        return b;
    }
    std::vector<std::string> m_vLog;
    std::deque<bool> m_dSwitch;  // per editor run: true when the user asked for the other
    std::vector<std::string> m_vInUse;
    bool m_bLoads = true;
};

class AlarmSetupEntry : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        fs::create_directories(m_sRoot + "/UserAlam/DEC");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    void vTouch(const std::string& s) { std::ofstream(m_sRoot + "/UserAlam/DEC/" + s) << "x"; }
    bool bExists(const std::string& s) { return fs::exists(fs::symlink_status(m_sRoot + "/UserAlam/DEC/" + s)); }
};

TEST_F(AlarmSetupEntry, TheLastEditorIsRememberedAndTabSwitches) {
    struct T_Case {
        int iStart;
        std::deque<bool> dSwitch;
        std::vector<std::string> vWant;
    } const kaCases[] = {
        // A first start: no ALARMUI.SET, the grid; leaving it writes MODE 0.
        {0, {}, {"grid", "clear", "collect"}},
        {0, {}, {"grid", "clear", "collect"}},
        // start 1: the dialog, TAB to the grid, ESC there: MODE 0.
        {1, {true, false}, {"dialog", "grid", "clear", "collect"}},
        {0, {}, {"grid", "clear", "collect"}},
        // The grid, TAB to the dialog, leave: MODE 1.
        {0, {true, false}, {"grid", "dialog", "clear", "collect"}},
        {0, {}, {"dialog", "clear", "collect"}},
        {1, {}, {"dialog", "clear", "collect"}},
        {0, {true, true, false}, {"dialog", "grid", "dialog", "clear", "collect"}},
        // The dialog, TAB to the grid, back to the dialog, the grid, ESC: MODE 0.
        {1, {true, true, true, false}, {"dialog", "grid", "dialog", "grid", "clear", "collect"}},
        {0, {}, {"grid", "clear", "collect"}},
    };
    int i = 0;
    for (const T_Case& c : kaCases) {
        C_FakeEditors e;
        e.m_dSwitch = c.dSwitch;
        vAlarmSetupMain(c.iStart, e);
        EXPECT_EQ(e.m_vLog, c.vWant) << "case " << i++;
    }
}

TEST_F(AlarmSetupEntry, ModeFileReadAndWritten) {
    const std::string sPath = ".\\UserAlam\\ALARMUI.SET";
    EXPECT_EQ(iReadAlarmUiMode(sPath), 0);  // none yet
    ASSERT_TRUE(bWriteAlarmUiMode(sPath, 1));
    EXPECT_EQ(iReadAlarmUiMode(sPath), 1);
    ASSERT_TRUE(bWriteAlarmUiMode(sPath, 0));
    EXPECT_EQ(iReadAlarmUiMode(sPath), 0);
    // The table stream: "tb", the body, "te".
    std::ifstream f(m_sRoot + "/UserAlam/ALARMUI.SET", std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(s.find("tb"), std::string::npos);
    EXPECT_NE(s.find("MODE"), std::string::npos);
    for (const char* psz : {"", "tb", "junk bytes", "tb\x02te"}) EXPECT_EQ(iAlarmUiModeOfBytes(psz), 0) << psz;
    std::ofstream(m_sRoot + "/UserAlam/ALARMUI.SET", std::ios::binary) << "damaged";
    EXPECT_EQ(iReadAlarmUiMode(sPath), 0);
}

TEST_F(AlarmSetupEntry, UnusedDecisionFilesGoUsedOnesStay) {
    // The builder's names have no extension.
    for (const char* psz : {"FMA000001.DEC", "FMA000002.DEC", "fma000003.dec", "FMA000004.DEC", "FMAX.DEC",
                            "OTHER.DEC", "FMAQWE123", "FMAKEPT99"})
        vTouch(psz);
    fs::create_directory(m_sRoot + "/UserAlam/DEC/FMA000005.DEC");
    fs::create_symlink(m_sRoot + "/UserAlam/DEC/OTHER.DEC", m_sRoot + "/UserAlam/DEC/FMA000006.DEC");
    C_FakeEditors e;
    // A full path as a condition stores it, a bare name, another case.
    e.m_vInUse = {".\\UserAlam\\DEC\\FMA000001.DEC", "FMA000003.DEC", "", ".\\USERDEC\\MINE.DEC",
                  "..\\UserAlam\\DEC\\fmakept99"};
    vAlarmSetupMain(1, e);
    EXPECT_TRUE(bExists("FMA000001.DEC"));
    EXPECT_FALSE(bExists("FMA000002.DEC"));
    EXPECT_TRUE(bExists("fma000003.dec"));
    EXPECT_FALSE(bExists("FMA000004.DEC"));
    EXPECT_TRUE(bExists("FMAX.DEC"));       // not a generated name
    EXPECT_TRUE(bExists("OTHER.DEC"));
    EXPECT_TRUE(bExists("FMA000005.DEC"));  // a folder
    EXPECT_TRUE(bExists("FMA000006.DEC"));  // a link
    EXPECT_FALSE(bExists("FMAQWE123"));
    EXPECT_TRUE(bExists("FMAKEPT99"));
}

TEST_F(AlarmSetupEntry, SettingsThatDoNotLoadDeleteNothing) {
    vTouch("FMA000002.DEC");
    C_FakeEditors e;
    e.m_bLoads = false;
    vAlarmSetupMain(1, e);
    EXPECT_TRUE(bExists("FMA000002.DEC"));
}

}  // namespace
