// The main-menu function list: the entries of both kinds under every
// trade-report switch, and a run through the help window.
#include "frame/MainFunctionList.h"
#include "support/GuiTestScreen.h"
#include "foundation/KeyCode.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// Reduces the entries to their key codes in list order, so a case can compare one vector. The
// result and value checks run inside the loop as EXPECTs, so a wrong entry is reported and the
// remaining keys are still collected.
std::vector<int> vKeys(const std::vector<N_GUI::T_HelpEntry>& v) {
    std::vector<int> k;
    for (const auto& e : v) {
        k.push_back(e.iKey);
        EXPECT_EQ(e.iResult, e.iKey);
        EXPECT_EQ(e.iValue, 0);
    }
    return k;
}

TEST(MainFunctionListTest, EntriesByKindAndSwitches) {
    const std::vector<int> kKind1 = {'1', '2', '3', 'S', 'H', 'Q', 'O', 'A', 'B', 'C', 'E', 'J', 'M', 146, 151, 152};
    const std::vector<int> kKind2 = {146, 'S', 'Q', 'O', 'A', 'B', 'C', 'E', 'J', 'M', 151, 152};
    // The first list is taken by value, so kKind1 and kKind2 stay as they are for the next row
    // that extends them.
    auto cat = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // With the first switch off, kinds 1 and 2 lack 155, 667 and 1179 even when the last three are
    // on. With it on, kind 1 lists all three regardless, while kind 2 shows 1179 alone when only
    // the last switch is set.
    struct {
        int kind;
        T_MainListSwitches t;
        std::vector<int> want;
    } cases[] = {
        {1, {false, true, true, true, true}, cat(kKind1, {'F', '0'})},            // 18; switches ignored
        {1, {true, true, false, false, false}, cat(kKind1, {155, 667, 1179, 'F', '0'})},  // 21; DEALONLY ignored
        {2, {true, true, true, true, true}, {155, 'Q'}},
        {2, {false, false, true, true, true}, cat(kKind2, {'F', '0'})},           // 14
        {2, {true, false, false, false, true}, cat(kKind2, {1179, 'F', '0'})},    // 15: only INQUIRE_GHR
        {2, {true, false, true, true, true}, cat(kKind2, {155, 667, 1179, 'F', '0'})},  // 17
        {3, {true, false, true, true, true}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(vKeys(vMainFunctionEntries(c.kind, c.t)), c.want) << c.kind;
    // Labels as the entries of kind 1 show them.
    const struct {
        int iKey;
        const char* pszLabel;
    } kLabels[] = {{'1', "  1   自動登錄"}, {'A', "  A   瀾湧選股"}, {'E', "  E   瀾湧財務選股 "},
                   {'F', "  F   雲梭星通訊"}, {155, " F12  成交回報查詢"}, {'0', "  0   產品交流"}};
    const std::vector<N_GUI::T_HelpEntry> v = vMainFunctionEntries(1, {true, false, false, false, false});
    for (const auto& l : kLabels) {
        const auto it = std::find_if(v.begin(), v.end(), [&](const N_GUI::T_HelpEntry& e) { return e.iKey == l.iKey; });
        // An ASSERT, because the next check dereferences the iterator and must not run on end().
        ASSERT_NE(it, v.end()) << l.iKey;
        EXPECT_EQ(std::string(it->szText), l.pszLabel);
    }
}

class MainFunctionRunTest : public guitest::C_GuiScreenTest {};

TEST_F(MainFunctionRunTest, AListedKeyChoosesAndOthersWait) {
    // The flag is global, so it is put back at the end. The checks between are EXPECTs, which do
    // not leave the function, so the restore is reached after a failed check too.
    const bool bSaved = g_tConfig.bUsedDeal;
    g_tConfig.bUsedDeal = false;
    m_pHost->vPost(155);  // F12 is not listed without trade reports: the window waits
    m_pHost->vPost('B');
    EXPECT_EQ(iShowMainFunctionList(1, 0), 'B');
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ENTER);
    // Kind 2 begins with 146 and 'S', so one step down from the first line lands on 'S'.
    EXPECT_EQ(iShowMainFunctionList(2, 1), 'S');
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(iShowMainFunctionList(1, 1), 0xFC18);
    // Keys without a line leave the list waiting.
    for (const int32_t k : {KEY_CTRL | KEY_F6, KEY_CTRL | KEY_F11, int32_t('G'), KEY_CTRL | KEY_F5}) m_pHost->vPost(k);
    // Had one of the four keys chosen something, its own code would come back here instead of 'Q'.
    m_pHost->vPost('Q');
    EXPECT_EQ(iShowMainFunctionList(1, 1), 'Q');
    g_tConfig.bUsedDeal = bSaved;
}

}  // namespace
