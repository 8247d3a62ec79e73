// The manual dial dialog: its preset (selected), Enter and ESC, an address
// checked before it is taken, the length kept, the box's place and the
// screen put back.
#include "settings/ManualDial.h"

#include "support/DialogTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace N_Settings;

class ManualDialTest : public guitest::C_DialogTest {};

TEST(ManualDialPreset, TheServerUntilAnAddressWasDialled) {
    EXPECT_EQ("127.0.0.1", sManualDialPreset("00", "127.0.0.1"));
    EXPECT_EQ("10.0.0.5", sManualDialPreset("10.0.0.5", "127.0.0.1"));
    EXPECT_EQ("", sManualDialPreset("", ""));
}

TEST_F(ManualDialTest, EnterTakesTheEditedPresetAndEscKeepsTheAddress) {
    struct Case {
        const char* pszDialled;
        std::vector<std::vector<int>> vKeys;
        bool bResult;
        const char* pszAfter;
    };
    const Case cases[] = {
        {"00", {{131}, tChar("9"), {13}}, true, "127.0.0.19"},       // the server's address, one digit added
        {"10.0.0.5", {{131}, tChar("1"), {13}}, true, "10.0.0.51"},  // the dialled one the next time
        {"10.0.0.5", {tChar("1"), tChar("0"), tChar("."), tChar("0"), tChar("."), tChar("0"), tChar("."),
                      tChar("7"), {13}}, true, "10.0.0.7"},          // the preset is selected: typing replaces it
        {"00", {tChar("9"), {27}}, false, "00"},                     // ESC: nothing changes
        {"10.0.0.5", {{27}}, false, "10.0.0.5"},
        // Not an address: said (ESC closes the box), the dialog comes again
        // over the text, and ESC there leaves the dialled address as it was.
        {"10.0.0.5", {tChar("2"), tChar("3"), tChar("3"), tChar("0"), {13}, {27}, {27}}, false, "10.0.0.5"},
        // A host name is taken as the connect step resolves it.
        {"10.0.0.5", {tChar("l"), tChar("o"), tChar("c"), tChar("a"), tChar("l"), tChar("h"), tChar("o"),
                      tChar("s"), tChar("t"), {13}}, true, "localhost"},
        // Digits and dots that are no address are said, as any other.
        {"10.0.0.5", {tChar("1"), tChar("0"), tChar("."), tChar("1"), tChar("."), tChar("2"), {13}, {27}, {27}},
         false, "10.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszDialled);
        vScript(c.vKeys);
        std::string s = c.pszDialled;
        EXPECT_EQ(c.bResult, bManualDial(s, "127.0.0.1"));
        EXPECT_EQ(c.pszAfter, s);
        EXPECT_TRUE(bEndedByScript());
    }
}

TEST_F(ManualDialTest, AtMostFiftyCharactersAreKept) {
    std::vector<std::vector<int>> v;
    for (int i = 0; i < 60; ++i) v.push_back(tChar("7"));
    v.push_back({13});
    vScript(v);
    C_InputAddressDialog typed;
    ASSERT_TRUE(typed.bRun());
    EXPECT_EQ(std::string(50, '7'), typed.sGetAddress());
    // A longer preset is cut as well.
    C_InputAddressDialog dlg;
    dlg.vSetAddress(std::string(70, '1'));
    EXPECT_EQ(std::string(50, '1'), dlg.sGetAddress());
}

TEST_F(ManualDialTest, CentredBoxWithTitleAndLabelAndTheScreenPutBack) {
    vPaintBackground();
    const auto before = vSurface();
    vScript({{27}});
    C_InputAddressDialog dlg;
    dlg.vSetAddress("127.0.0.1");
    EXPECT_FALSE(dlg.bRun());
    EXPECT_EQ(vSurface(), before);
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    // 16 rows + 6 wide, 2 rows + 13 high, in the middle of 1024 x 768.
    EXPECT_EQ(16 * 16 + 6, dlg.m_iWidth);
    EXPECT_EQ(2 * 16 + 13, dlg.m_iHeight);
    EXPECT_EQ((1024 - dlg.m_iWidth) / 2, dlg.m_iX);
    EXPECT_EQ((768 - dlg.m_iHeight) / 2, dlg.m_iY);
    // The label fills its width; the edit box takes the rest less 6 (3 a side).
    EXPECT_EQ(dlg.m_iX + 3 + 8 * 10, dlg.m_oEdit.m_iX);
    EXPECT_EQ(dlg.iRight() - 3, dlg.m_oEdit.iRight());
    EXPECT_EQ(dwShotAt(0, dlg.m_iX, dlg.m_iY), dwPal(15));
    // The title stands below the frame's four rows: the innermost row stays whole under it.
    const int xTitle = dlg.m_iX + (dlg.m_iWidth - 64) / 2;
    EXPECT_EQ(sShotText(0, xTitle, dlg.m_iY + 4, 8, 15).size(), 8u);
    for (int x = xTitle; x < xTitle + 64; ++x) ASSERT_EQ(dwShotAt(0, x, dlg.m_iY + 3), dwPal(10)) << "x " << x;
}

}  // namespace
