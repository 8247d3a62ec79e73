// The date field in years of the Republic: the keys typed, the day number
// or -1, and the dash after the year.
#include "support/GuiTestScreen.h"

#include "foundation/KeyCode.h"
#include "frame/ScreenHelpers.h"
#include "lists/RocDateEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Days since 1970 by the civil calendar (2024-02-29 is day 19782).
int32_t iDayOf(int y, int m, int d) { return N_Frame::iDayFromCivil(y, m, d); }

class RocDateField : public guitest::C_GuiScreenTest {
protected:
    int32_t iRun(int iFirst, const std::string& sKeys, int iLast) {
        for (char c : sKeys) m_pHost->vPost(static_cast<unsigned char>(c));
        m_pHost->vPost(iLast);
        return iKeyInRocDate(100, 100, iFirst);
    }
};

TEST(RocDateDays, CivilDayOfTheLeapDay) { EXPECT_EQ(iDayOf(2024, 2, 29), 19782); }

TEST_F(RocDateField, KeysGiveTheDayOrNone) {
    struct T_Case {
        int iFirst;
        const char* pszKeys;
        int iLast;
        int32_t iWant;  // -1, or the day number
    } const kaCases[] = {
        {'1', "120229", KEY_ENTER, -1},                       // 2023 has no 29 February
        {'1', "130229", KEY_ENTER, iDayOf(2024, 2, 29)},
        {'1', "12031", KEY_ENTER, -1},                        // six digits: year 11
        {'0', "591231", KEY_ENTER, -1},                       // year 59
        {'1', "261231", KEY_ENTER, iDayOf(2037, 12, 31)},     // year 126
        {0, "", KEY_ENTER, -1},                               // ENTER before a digit
        {'1', "130229", KEY_ESC, -1},
        {'1', "130229", KEY_CLOSING, -1},
        {'1', "13A0229", KEY_ENTER, iDayOf(2024, 2, 29)},     // a letter adds nothing
        {'1', "1302299", KEY_ENTER, iDayOf(2024, 2, 29)},     // an eighth digit neither
        {'1', "13022\b09", KEY_ENTER, iDayOf(2024, 2, 9)},    // BACKSPACE takes one off
    };
    for (const T_Case& c : kaCases) EXPECT_EQ(iRun(c.iFirst, c.pszKeys, c.iLast), c.iWant) << c.pszKeys;
}

// The field is 64 x 16 pixels of colour 4 at (x, y); the digits in colour 15 on it.
TEST_F(RocDateField, TheFieldIsFilledWithColourFour) {
    iRun(0, "", KEY_ESC);
    EXPECT_EQ(iCount(100, 100, 163, 115, 4), 64 * 16);
    iRun('1', "130229", KEY_ESC);
    const int iDigits = iCount(100, 100, 163, 115, 15);
    EXPECT_GT(iDigits, 0);
    EXPECT_EQ(iCount(100, 100, 163, 115, 4) + iDigits, 64 * 16);
}

TEST_F(RocDateField, DashAfterTheYearOnAnyKey) {
    // The dash cell is the fourth, 8 pixels a cell from x = 100.
    iRun('1', "13", KEY_ESC);
    EXPECT_EQ(iCount(124, 100, 131, 115, 15), 0);
    iRun('1', "13A", KEY_ESC);
    EXPECT_GT(iCount(124, 100, 131, 115, 15), 0);
    iRun('1', "13A\b", KEY_ESC);  // back inside the year: no dash
    EXPECT_EQ(iCount(124, 100, 131, 115, 15), 0);
}

}  // namespace
