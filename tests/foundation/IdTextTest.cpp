/*
 * Checks that T_IdText formats an id and a text as "id,text" within 49 bytes.
 */
#include "foundation/IdText.h"

#include <gtest/gtest.h>

TEST(IdText, FormatsIdCommaTextCutTo49) {
    T_IdText t(12, "ABC");
    EXPECT_EQ(t.sToText(), "12,ABC");
    T_IdText copy(t);
    copy.vSetId(-3);
    copy.vSetText(nullptr);
    EXPECT_EQ(copy.sToText(), "-3,");
    EXPECT_EQ(t.sToText(), "12,ABC");
    t.vSetText(std::string(60, 'x').c_str());
    EXPECT_EQ(t.sToText().size(), 49u);
    // 47 bytes then a double-byte character that would cross the limit.
    t.vSetId(1);
    // "1," and 45 y leave room for one two-byte character; with 46 y it would need 50 bytes.
    t.vSetText((std::string(45, 'y') + "名稱").c_str());
    EXPECT_EQ(t.sToText().size(), 49u);
    t.vSetText((std::string(46, 'y') + "名").c_str());
    EXPECT_EQ(t.sToText().size(), 48u) << "no half character at the cut";
}
