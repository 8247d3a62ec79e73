// The international editor's float pages: the minute shift, the cell texts,
// the entry, the day page's reach and saves of only the changed records.
#include "convert/HisFloatEditor.h"

#include "support/HisTestUtil.h"
#include "foundation/KeyCode.h"
#include "history/HisKinds.h"
#include "history/WMPeriod.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace N_HisFloatEdit;

namespace {

// The shown time is the key plus 480 minutes. 90 becomes 570, which is 9:30; 959 becomes 1439,
// still 23:59 of the same day; 960 becomes 1440 and is shown as 0:00 of the next day, not as
// 24:00. A key 480 below the day's start is that day's 0:00.
TEST(HisFloatEdit, MinuteKeysShowEightHoursLater) {
    const int iDay = KIV::iDayOfDate(2024, 3, 8);
    struct {
        int32_t iKey;
        const char* pszDate;
        const char* pszTime;
    } aCases[] = {
        {iDay * 1440 + 90, "0308", " 9:30"},
        {iDay * 1440 + 959, "0308", "23:59"},
        {iDay * 1440 + 960, "0309", " 0:00"},
        {iDay * 1440 - 480, "0308", " 0:00"},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(c.pszDate, sFloatDate(iShiftedDay(c.iKey), true)) << c.iKey;
        EXPECT_EQ(c.pszTime, sFloatTime(c.iKey)) << c.iKey;
    }
    // With false the date is written in full with its year; with true it is only month and day.
    EXPECT_EQ("20240308", sFloatDate(iDay, false));
}

// The arguments are the value, the column and the number of decimals. Column 4 ignores the
// decimals, and its text may be ten characters long where the price columns stop at eight.
TEST(HisFloatEdit, CellTexts) {
    EXPECT_EQ("1.5000", sFormatFloatCell(1.5f, 0, 4));
    EXPECT_EQ("12345.67", sFormatFloatCell(12345.67f, 1, 2));
    EXPECT_EQ("123456.7", sFormatFloatCell(123456.7f, 2, 2));  // cut to 8
    // Only eight digits are compared because a float has 24 bits of precision: at this size its
    // steps are 1024, and the nearest value to 12345678901 is 12345678848. The full number has
    // eleven digits, so the size of 10 checked next shows the cut.
    EXPECT_EQ("12345678", sFormatFloatCell(12345678901.0f, 4, 2).substr(0, 8));  // the amount: no decimals
    EXPECT_EQ(10u, sFormatFloatCell(12345678901.0f, 4, 2).size());
    EXPECT_EQ("3", sFormatFloatCell(3.2f, 4, 2));
    // Column 4 is stored in field 6, so a column number cannot be used directly as an index into
    // m_aValue; column 3 maps to itself.
    EXPECT_EQ(6, iFieldOfColumn(4));
    EXPECT_EQ(3, iFieldOfColumn(3));
}

// A second point ends the reading here, so 1.5.7 gives 1.5; the integer entry of the other editor
// would drop the point and keep the 7. Text without a digit cancels, so that an empty Enter does
// not set the cell to zero.
TEST(HisFloatEdit, EntryKeys) {
    struct {
        const char* pszName;
        std::vector<int> vKeys;
        C_FloatEntry::E_State eState;
        float fValue;
    } aCases[] = {
        {"price", {'1', '.', '5', KEY_ENTER}, C_FloatEntry::Confirmed, 1.5f},
        {"reading stops at a second point", {'1', '.', '5', '.', '7', KEY_ENTER}, C_FloatEntry::Confirmed, 1.5f},
        {"an empty Enter keeps the cell", {KEY_ENTER}, C_FloatEntry::Cancelled, 0},
        {"a lone point keeps the cell", {'.', KEY_ENTER}, C_FloatEntry::Cancelled, 0},
        {"Esc", {'3', KEY_ESC}, C_FloatEntry::Cancelled, 0},
        {"closing code", {'3', KEY_CLOSING}, C_FloatEntry::Cancelled, 0},
        {"backspace", {'3', '4', KEY_BACKSPACE, KEY_ENTER}, C_FloatEntry::Confirmed, 3.0f},
        {"letters are not taken", {'2', 'x', '-', KEY_ENTER}, C_FloatEntry::Confirmed, 2.0f},
    };
    for (const auto& c : aCases) {
        C_FloatEntry e(8);
        C_FloatEntry::E_State st = C_FloatEntry::Typing;
        // The assignment inside the condition keeps the state for the checks below and stops at
        // the first key that ends the entry.
        for (int k : c.vKeys)
            if ((st = e.eKey(k)) != C_FloatEntry::Typing) break;
        EXPECT_EQ(c.eState, st) << c.pszName;
        if (st == C_FloatEntry::Confirmed) EXPECT_FLOAT_EQ(c.fValue, e.fValue()) << c.pszName;
    }
    C_FloatEntry e(8);
    e.eKey('1');
    // A redraw key ends the entry like Esc; bRedraw is what lets the caller tell the two apart.
    EXPECT_EQ(C_FloatEntry::Cancelled, e.eKey(KEY_REDRAW));
    EXPECT_TRUE(e.bRedraw());
    C_FloatEntry w(8);
    for (char ch : std::string("1234567890")) w.eKey(ch);
    EXPECT_EQ("12345678", w.sText());
}

TEST(HisFloatEdit, DayPagerReachesTheOldestOfRPlusOne) {
    C_FloatDayPager p(11, 10);
    p.bKey(KEY_END, true);
    EXPECT_EQ(9, p.m_iLine);
    p.bKey(KEY_DOWN, true);  // Down stays on the page
    EXPECT_EQ(11, p.m_iTop);
    p.bKey(KEY_PGDN, true);
    EXPECT_EQ(1, p.m_iTop);
    EXPECT_EQ(0, p.m_iLine);  // the short page's last line
    EXPECT_EQ(0, p.iRowAtCursor());
    p.bKey(KEY_PGDN, true);
    EXPECT_EQ(1, p.m_iTop);
    p.bKey(KEY_PGUP, true);
    EXPECT_EQ(11, p.m_iTop);
    p.bKey(KEY_PGUP, true);
    EXPECT_EQ(11, p.m_iTop);
    // Without cell keys Left is ignored and the column stays at 5; the same key with them moves it
    // to 4.
    p.bKey(KEY_LEFT, false);
    EXPECT_EQ(5, p.m_iColumn);
    p.bKey(KEY_LEFT, true);
    EXPECT_EQ(4, p.m_iColumn);
}

class HisFloatEditSave : public his_test::C_HisDirTest {};

// Returns an opener and not an open file, so each call of the result makes its own container. It
// gives null when the open fails.
N_HisEdit::T_OpenFile<T_FloatMinute> fnDjiMinutes() {
    return [](bool bReadOnly) -> std::unique_ptr<KIV::HistoryFile<T_FloatMinute>> {
        auto p = std::make_unique<KIV::MinFloatHisFile>(bReadOnly);
        p->vSetLimits(KIV::kHisAll, KIV::kHisAll);
        if (!p->bOpen("DJI", KIV::kMarketIntl, true)) return nullptr;
        return p;
    };
}

// Minute records grouped under their shifted day are saved at their own
// key; records the file gained meanwhile inside the loaded range survive,
// and an unchanged record is not written.
TEST_F(HisFloatEditSave, OnlyChangedMinutesAreWrittenAtTheirKeys) {
    const int iDay = KIV::iDayOfDate(2024, 3, 8);
    // With 480 added, 900 is 23:00 on the 8th, while 970 and 990 are 0:10 and 0:30 on the 9th. All
    // three keys still belong to the 8th in the file, which is where the save has to find them.
    const int32_t aKeys[] = {iDay * 1440 + 900, iDay * 1440 + 970, iDay * 1440 + 990};
    {
        auto p = fnDjiMinutes()(false);
        ASSERT_TRUE(p);
        for (int32_t k : aKeys) {
            T_FloatMinute r;
            r.m_Key = k;
            r.m_aValue[0] = 10.5f;
            r.m_aValue[5] = 3.0f;
            ASSERT_EQ(1, p->iWrite(r));
        }
    }
    std::vector<T_FloatMinute> v;
    ASSERT_TRUE(N_HisEdit::bReadWholeFile(fnDjiMinutes(), "DJI", v));
    // The groups hold indexes into v, not copies, so an edit made through a day page changes the
    // one flat vector that is saved.
    std::map<int, std::vector<size_t>> m;
    ASSERT_EQ(2, iGroupMinutesByDay(v, m));  // 900 + 480 stays on the 8th, 970 + 480 passes midnight
    EXPECT_EQ((std::vector<size_t>{1, 2}), m[iDay + 1]);
    // One mark per record, at the same index as in v; the two vectors have to stay equally long
    // and in the same order.
    std::vector<char> vChanged(v.size(), 0);
    v[2].m_aValue[iFieldOfColumn(4)] = 1234.0f;
    vChanged[2] = 1;
    {
        auto p = fnDjiMinutes()(false);
        T_FloatMinute r;
        // 980 lies between the loaded keys 970 and 990 and goes in at index 2, which moves the
        // edited record to index 3. A save by position, or one that rewrote the loaded range,
        // would overwrite it.
        r.m_Key = iDay * 1440 + 980;
        r.m_aValue[0] = 7.0f;
        ASSERT_TRUE(p->bInsertAt(2, r));
    }
    const auto t = tSaveFloatMinutes(fnDjiMinutes(), "DJI", v, vChanged);
    EXPECT_EQ(1, t.iWritten);
    std::vector<T_FloatMinute> vAfter;
    ASSERT_TRUE(N_HisEdit::bReadWholeFile(fnDjiMinutes(), "DJI", vAfter));
    ASSERT_EQ(4u, vAfter.size());
    EXPECT_EQ(iDay * 1440 + 980, vAfter[2].m_Key);
    EXPECT_FLOAT_EQ(7.0f, vAfter[2].m_aValue[0]);
    EXPECT_EQ(aKeys[2], vAfter[3].m_Key);
    EXPECT_FLOAT_EQ(1234.0f, vAfter[3].m_aValue[6]);
    EXPECT_FLOAT_EQ(10.5f, vAfter[3].m_aValue[0]);
    EXPECT_FLOAT_EQ(3.0f, vAfter[3].m_aValue[5]);
    // Nothing changed: nothing written.
    std::string sFile;
    for (const auto& s : vFiles())
        if (s.find("DJI") != std::string::npos) sFile = s;
    ASSERT_FALSE(sFile.empty());
    const std::string sBefore = sRead(sFile);
    // With every mark at zero the file is not even opened for writing, so its bytes have to stay
    // the same.
    const auto t0 = tSaveFloatMinutes(fnDjiMinutes(), "DJI", vAfter, std::vector<char>(vAfter.size(), 0));
    EXPECT_FALSE(t0.bOpened);
    EXPECT_EQ(sBefore, sRead(sFile));
}

// Keys on the day and minute pages: a typed close lands in the record at
// the cursor and marks it, on a LAN client too.
TEST(HisFloatEditPages, TypedCellsAndTheLanClient) {
    // The pages start on column 5, so KEY_RIGHT wraps round to column 0, the close. The digits
    // then open an entry, Enter confirms it, and the last Esc leaves the page.
    struct {
        const char* pszName;
        bool bMinutes, bLan;
        std::vector<int> vKeys;
        bool bChanged;
    } aCases[] = {
        {"day close", false, false, {KEY_RIGHT, '4', '.', '5', KEY_ENTER, KEY_ESC}, true},
        {"day on a LAN client", false, true, {KEY_RIGHT, '4', '.', '5', KEY_ENTER, KEY_ESC}, true},
        {"day empty Enter", false, false, {KEY_RIGHT, '4', KEY_BACKSPACE, KEY_ENTER, KEY_ESC}, false},
        {"minute close", true, false, {KEY_RIGHT, '4', '.', '5', KEY_ENTER, KEY_ESC}, true},
        {"minute on a LAN client", true, true, {KEY_RIGHT, '4', '.', '5', KEY_ENTER, KEY_ESC}, true},
    };
    for (const auto& c : aCases) {
        g_tLan.bNetware = c.bLan;
        g_tLan.bDataServer = false;
        std::deque<int> d(c.vKeys.begin(), c.vKeys.end());
        // Feeds the editor its keys one by one. Once they run out it keeps returning Esc, so an
        // editor that asks for more than expected still ends and front() is never called on an
        // empty queue. The queue is captured by reference and is declared first, so it outlives
        // the editor.
        C_HisFloatEditor ed([&] {
            if (d.empty()) return int(KEY_ESC);
            const int k = d.front();
            d.pop_front();
            return k;
        });
        std::vector<char> vChanged(2, 0);
        int iEnd = 0;
        size_t uAtCursor = 1;  // the newest record, on line 0
        float fClose = 0;
        if (c.bMinutes) {
            std::vector<T_FloatMinute> v(2);
            // Both keys fall on one shifted day, at 9:40 and 9:45, so the two bars share a page.
            v[0].m_Key = 20000 * 1440 + 100;
            v[1].m_Key = 20000 * 1440 + 105;
            iEnd = ed.llEditMinutes(v, vChanged);
            uAtCursor = 0;  // the day's first bar
            fClose = v[uAtCursor].m_aValue[0];
        } else {
            std::vector<T_FloatDay> v(2);
            v[0].m_Key = 300;
            v[1].m_Key = 301;
            iEnd = ed.iEditDays(v, vChanged);
            fClose = v[uAtCursor].m_aValue[0];
        }
        EXPECT_EQ(KEY_ESC, iEnd) << c.pszName;
        EXPECT_EQ(c.bChanged, vChanged[uAtCursor] != 0) << c.pszName;
        // Of the two records, the one away from the cursor must stay unmarked in every case.
        EXPECT_EQ(0, vChanged[1 - uAtCursor]) << c.pszName;
        EXPECT_FLOAT_EQ(c.bChanged ? 4.5f : 0.0f, fClose) << c.pszName;
    }
    // g_tLan is global, so the flag is reset here for the tests that run afterwards.
    g_tLan.bNetware = false;
}

}  // namespace
