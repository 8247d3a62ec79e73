/*
 * Pins the key name table in both directions, name to code and code to name, and its behaviour
 * once it has been destroyed. The first three tests read the shared table through
 * pGetKeyNameTable(); the last one destroys it in a child process and checks there that the Safe
 * functions still answer while the plain accessor throws.
 */
#include "display/KeyNameTable.h"

#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

namespace {

TEST(KeyNameTable, EveryNameAndCodeOccursOnce) {
    const auto& e = pGetKeyNameTable()->rEntries();
    // Size and the positions checked below are pinned, so adding, removing or reordering entries
    // must be matched here.
    EXPECT_EQ(e.size(), 857u);
    std::set<std::string> names;
    std::set<int> codes;
    for (const auto& x : e) {
        // insert() gives second == false for a value already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(names.insert(x.sName).second) << "name twice: " << x.sName;
        EXPECT_TRUE(codes.insert(x.iCode).second) << "code twice: " << x.iCode << " " << x.sName;
    }
    EXPECT_EQ(e.front().sName, "VK_REDRAW_KIV");
    EXPECT_EQ(e[1].sName, "F1");
    EXPECT_EQ(e[35].sName, "C_F1");
}

TEST(KeyNameTable, NameToCode) {
    // Modifiers add to the base code: S_ 256, C_ 512, A_ 1024. F10 is 153, so CAS_F10 is 153 +
    // 1792 = 1945. Code 0 means no such name; matching is exact in case and trailing blanks.
    struct {
        const char* name;
        int code;
    } cases[] = {
        {"F10", 153}, {"C_F10", 665}, {"A_F10", 1177}, {"S_F10", 409}, {"CA_F10", 1689}, {"CAS_F10", 1945},
        {"CS_F12", 923}, {"C_F1", 656}, {"A_ENTER", 1037}, {"S_TAB", 265}, {"CAS_SCROLL_LOCK", 1958},
        {"C_A", 577}, {"C_0", 560}, {"A_Z", 1114}, {"C_'", 551}, {"CS_[", 859}, {"CAS_]", 1885},
        {"C_`", 608}, {"AS_\\", 1372}, {"VK_REDRAW_KIV", 65385},
        {"HIDE_KEY_HONGKONG0", 61440}, {"HIDE_KEY_HONGKONG99", 61539}, {"HIDE_KEY_HONGKONG100", 0},
        {"HIDE_KEY_LOADLAYOUT3", 53251}, {"HIDE_KEY_LOADLAYOUT10", 53258}, {"HIDE_KEY_SAVELAYOUT1", 53504},
        {"HIDE_KEY_LOADDEFAULTLAYOUT6", 53765}, {"HIDE_KEY_L0", 50544}, {"HIDE_KEY_L8", 50552},
        {"HIDE_KEY_SELF10", 50537}, {"HIDE_KEY_A_F10_SELF1", 50576}, {"HIDE_KEY_A0", 50031},
        {"HIDE_KEY_A9", 50030}, {"HIDE_MOUSE_ON_KCHART", 60930}, {"HIDE_KEY_MOUSE_ON_KCHART", 0},
        {"HIDE_KEY_TOWER1p", 50352}, {"HIDE_KEY_MIN_INDEX_BUY_SELL_TRADE_DIFF", 61702},
        {"c_a", 0}, {"A", 65}, {"a", 97}, {"5", 53}, {"\xE9", 0}, {"", 0}, {"F1 ", 0}, {"S_A", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pGetKeyNameTable()->iKeyNameToCode(c.name), c.code) << c.name;
    EXPECT_EQ(pGetKeyNameTable()->iKeyNameToCode(static_cast<const char*>(nullptr)), 0);
}

TEST(KeyNameTable, CodeToName) {
    // 321 is 65 + 256, a shifted A; it has no name, just as S_A has no code above.
    struct {
        int code;
        const char* name;
    } cases[] = {
        {577, "C_A"}, {65, "A"}, {97, "a"}, {321, ""}, {65385, "VK_REDRAW_KIV"}, {153, "F10"},
        {61539, "HIDE_KEY_HONGKONG99"}, {50007, ""}, {128, ""}, {1936, "CAS_F1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pGetKeyNameTable()->sKeyCodeToName(c.code), c.name) << c.code;
}

// The exit clean-up destroys the table for good: done in a child process, so
// that the tests running after this one in the same program keep their table.
TEST(KeyNameTableZExit, SafeAccessorsAnswerEmptyAfterExit) {
    EXPECT_EQ(iKeyNameToCodeSafe("C_A"), 577);
    EXPECT_EQ(sKeyCodeToNameSafe(577), "C_A");
    auto iAfterExit = [] {
        N_System::N_Memory::C_Singleton<C_KeyNameTable>::vDestroy();
        // Each failed check sets its own bit, so exit status 5 would mean checks 1 and 4 failed.
        int iWrong = 0;
        if (iKeyNameToCodeSafe("C_A") != 0) iWrong |= 1;
        if (!sKeyCodeToNameSafe(577).empty()) iWrong |= 2;
        try {
            pGetKeyNameTable();
            iWrong |= 4;
        } catch (const std::logic_error&) {
        }
        return iWrong;
    };
    // The lambda runs only in the child; _Exit ends it without running static destructors or
    // atexit handlers after the table is gone.
    EXPECT_EXIT(std::_Exit(iAfterExit()), testing::ExitedWithCode(0), "");
    EXPECT_EQ(iKeyNameToCodeSafe("C_A"), 577) << "the table of this process is untouched";
}

}  // namespace
