/*
 * Checks the texts of the syntax and runtime errors: the default message, the order in which vSet
 * fills one in, and the cut at 254 bytes.
 */
#include "foundation/Exception.h"

#include "platform/Big5.h"

#include <gtest/gtest.h>

#include <string>

using NPlatform::ERuntimeError;
using NPlatform::ESyntaxError;

TEST(Exception, ADefaultSyntaxErrorIsUnknown) {
    ESyntaxError e;
    EXPECT_STREQ(e.what(), "unknow exception");
    EXPECT_EQ(e.iFilled(), 0);
}

TEST(Exception, SyntaxErrorMessageFillsLineTextAndDetailInOrder) {
    ESyntaxError e;
    e.vSet(3, 7, "abc", "xyz");
    EXPECT_EQ(std::string(e.what()), "語法錯誤 : 第'3'行語法有誤 導致'abc'無法處理 ... xyz");
    EXPECT_EQ(e.iFilled(), 1);
    // The second argument is not part of the message; it comes back through iValue.
    EXPECT_EQ(e.iValue(), 7);
    // Thrown by value and caught through the standard base.
    try {
        throw e;
    } catch (const std::exception& x) {
        EXPECT_STREQ(x.what(), e.what());
    }
}

TEST(Exception, LongMessagesAreCutTo254BytesWithoutSplittingACharacter) {
    ESyntaxError e;
    std::string text(300, 'a');
    e.vSet(1, 0, text, "");
    EXPECT_EQ(std::string(e.what()).size(), 254u);
    std::string big5;
    for (int i = 0; i < 150; ++i) big5 += "許";
    e.vSet(1, 0, "", big5);
    std::string m = e.what();
    // The length may fall below 254, since a character that would be split is dropped whole. The
    // next check confirms that no half character is left at the end.
    EXPECT_LE(m.size(), 254u);
    EXPECT_EQ(N_Platform::uBig5CutPos(m, m.size()), m.size());
}

TEST(Exception, RuntimeErrorWithoutCompiler) {
    EXPECT_STREQ(ERuntimeError::NoCompiler().what(), "執行時期錯誤 : CCompiler::rException(){ m_pCompiler==NULL }");
}
