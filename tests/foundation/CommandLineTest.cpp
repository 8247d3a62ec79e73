/*
 * Checks how a command line is cut into program and arguments, how one is built from an argument
 * list, and how argument text becomes a vector. Expected results sit in tables or literals beside
 * their input. Building and splitting are one path: a line joined from a list is read back through
 * the same accessors as a split one.
 */
#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, SplitCases) {
    struct Case {
        const char* pszText;
        const char* pszProgram;
        const char* pszQuoted;
        const char* pszArguments;  // null: none
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\KIV.EXE\" /u", "C:\\Program Files\\KIV.EXE", "\"C:\\Program Files\\KIV.EXE\"", "/u"},
        {"KIV.EXE", "KIV.EXE", "\"KIV.EXE\"", nullptr},
        {"KIV.EXE a b", "KIV.EXE", "\"KIV.EXE\"", "a b"},
        {"KIV.EXE ", "KIV.EXE", "\"KIV.EXE\"", nullptr},
        {"\"KIV.EXE\"", "KIV.EXE", "\"KIV.EXE\"", nullptr},
        {"\"許功.EXE\" x", "許功.EXE", "\"許功.EXE\"", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        W_CommandLine cl;
        ASSERT_TRUE(cl.bSplit(c.pszText));
        EXPECT_EQ(cl.sProgram(), c.pszProgram);
        EXPECT_EQ(cl.sQuotedProgram(), c.pszQuoted);
        // Having no arguments is reported as a null pointer, not as empty text; a trailing space
        // alone, as in "KIV.EXE ", still counts as none.
        if (c.pszArguments) {
            ASSERT_NE(cl.pszArguments(), nullptr);
            EXPECT_STREQ(cl.pszArguments(), c.pszArguments);
        } else {
            EXPECT_EQ(cl.pszArguments(), nullptr);
        }
    }
    W_CommandLine cl;
    EXPECT_FALSE(cl.bSplit(nullptr));
}

TEST(CommandLine, BuiltFromTheArgumentListAndBounded) {
    const char* argv[] = {"/opt/kiv/KIV", "NET_ID:ABC", "AUTO"};
    W_CommandLine cl(3, argv);
    EXPECT_EQ(cl.sLine(), "\"/opt/kiv/KIV\" NET_ID:ABC AUTO");
    W_CommandLine other(3, argv, "NEW.EXE");
    EXPECT_EQ(other.sProgram(), "NEW.EXE");
    EXPECT_STREQ(other.pszArguments(), "NET_ID:ABC AUTO");

    // The quoted program, "first" and 200 characters make 3 + 1 + 5 + 1 + 200 = 210; another 61 do
    // not fit. "last" would, but nothing is taken after a skipped argument.
    std::string big(200, 'x');
    std::string mid(60, 'y');
    const char* longArgv[] = {"P", "first", big.c_str(), mid.c_str(), "last"};
    W_CommandLine bounded(5, longArgv);
    EXPECT_LT(bounded.sLine().size(), W_CommandLine::kMaxLine);
    // Whole arguments only: the one that does not fit and those behind it are left out.
    EXPECT_EQ(bounded.sLine(), "\"P\" first " + big);
    const char* tooLong[] = {"P", big.c_str(), big.c_str()};
    EXPECT_EQ(W_CommandLine(3, tooLong).sLine(), "\"P\" " + big);
}

TEST(CommandLine, ArgumentVectorGroupsQuotedWords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(W_CommandLine::vSplitArguments("a  \"b c\" d\"e f\"g"), (V{"a", "b c", "de fg"}));
    // An empty pair of quotes is an argument of its own, while blanks alone give no argument.
    EXPECT_EQ(W_CommandLine::vSplitArguments("\"\" x"), (V{"", "x"}));
    EXPECT_EQ(W_CommandLine::vSplitArguments("  "), V{});
    W_CommandLine cl;
    cl.bSplit("\"/bin/prog\" -c \"exit 3\"");
    EXPECT_EQ(cl.vArgv(), (V{"/bin/prog", "-c", "exit 3"}));
}
