// The board's refresh-interval dialog: its caption, the value it starts
// from, and what a confirmed run gives back (an empty text is 0, which the
// board turns into one minute).
#include "support/GuiTestScreen.h"

#include "screening/board/FS2TimeDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using N_FS2MixQuo::C_ReSetAlarmDataTimeDialog;

class FS2TimeDialogTest : public guitest::C_GuiScreenTest {
protected:
    void vType(const std::string& s) {
        for (char c : s) m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
    }
};

TEST_F(FS2TimeDialogTest, AsksForMinutesAndGivesBackTheWholeNumberTyped) {
    struct {
        int iSet;          // the interval handed in
        std::string sText; // what the box shows then
        std::string sTyped;
        int iKey;
        bool bConfirmed;
        int iValue;
    } cases[] = {
        {5, "5", "", 27, false, 5},   // ESC keeps the value
        {0, "1", "0", 13, true, 10},  // below 1 shows 1; a "0" typed after it
        {12, "12", "", 13, true, 12}, // ENTER on the shown value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iSet);
        C_ReSetAlarmDataTimeDialog d;
        EXPECT_EQ(d.m_tCaption.m_sText, "商品重整頻率(分鐘)：");
        EXPECT_EQ(d.m_iValue, 1);
        d.vSetValue(c.iSet);
        EXPECT_EQ(d.m_tEdit.sGetText(), c.sText);
        vType(c.sTyped);
        m_pHost->vPost(c.iKey);
        EXPECT_EQ(d.bDoModal(), c.bConfirmed);
        EXPECT_EQ(d.m_iValue, c.iValue);
    }
    // Confirmed with an empty text: 0.
    C_ReSetAlarmDataTimeDialog d;
    d.m_tEdit.vSetTextOfEdit("");
    m_pHost->vPost(13);
    ASSERT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iValue, 0);
}

}  // namespace
