/*
 * Tests the history bar editor's number entry, cell formatting, row paging and saving of day
 * records. The entry, format and pager tests run tables of keys or values against small objects
 * and need no files. The save tests share a directory fixture and follow one path: write a file
 * for 2330, load it into rows, mark cells through vStoreCell, sometimes change the file in
 * between, then save and read the records back. Every container that writes is closed before the
 * editor opens the same file, and a row has to be marked before the save counts it as written or
 * dropped.
 */
#include "convert/HisBarEditor.h"

#include "support/HisTestUtil.h"
#include "foundation/KeyCode.h"
#include "history/HisKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_HisEdit;

namespace {

// One typed entry and its expected end. llValue is compared only when bConfirmed is true, so the
// -1 in the cancelled rows is filler and is never checked.
struct T_EntryCase {
    const char* pszName;
    E_EntryKind eKind;
    int iDecimals;
    std::string sKeys;  // typed keys; 'E' Enter, 'X' Esc, 'C' closing code, 'B' Backspace
    bool bConfirmed;
    int64_t llValue;
};

// Translates one character of sKeys into a key code. E, X, C and B are taken by the named keys and
// so cannot be typed as letters. Other characters go through unsigned char, so that one above 127
// does not turn into a negative code.
int iKeyOfChar(char c) {
    switch (c) {
    case 'E': return KEY_ENTER;
    case 'X': return KEY_ESC;
    case 'C': return KEY_CLOSING;
    case 'B': return KEY_BACKSPACE;
    default: return static_cast<unsigned char>(c);
    }
}

// Values are stored scaled by the decimals and cut, not rounded: 12.345 at two decimals gives
// 1234. A second point is dropped while the digits after it stay, so 1.2.3 reads as 1.23 and gives
// 123. In "1.B5.5E" the backspace frees the point again: the text becomes 15.5 and the value 1550.
// 21474837 at two decimals would be 2147483700, above the largest 32-bit value 2147483647, so
// Enter must not confirm it; the X behind it ends an entry that is still typing.
TEST(HisEditEntry, KeysGiveTheStoredValueOrCancel) {
    const T_EntryCase aCases[] = {
        {"fraction cut to the decimals", E_EntryKind::Price, 2, "12.345E", true, 1234},
        {"whole price padded", E_EntryKind::Price, 2, "7E", true, 700},
        {"trailing point", E_EntryKind::Price, 2, "12.E", true, 1200},
        {"no decimals ignores the fraction", E_EntryKind::Price, 0, "12.5E", true, 12},
        {"second point not taken", E_EntryKind::Price, 2, "1.2.3E", true, 123},
        {"futures negative", E_EntryKind::SignedPrice, 1, "-1.5E", true, -15},
        {"stock price takes no minus", E_EntryKind::Price, 1, "1-.5E", true, 15},
        {"backspace removes the point", E_EntryKind::Price, 2, "1.B5.5E", true, 1550},
        {"volume digits only", E_EntryKind::Volume, 0, "12.5E", true, 125},
        {"empty enter cancels", E_EntryKind::Price, 2, "E", false, -1},
        {"esc cancels", E_EntryKind::Price, 2, "12X", false, -1},
        {"closing code cancels", E_EntryKind::Volume, 0, "12C", false, -1},
        {"emptied by backspace cancels", E_EntryKind::Price, 2, "1BE", false, -1},
        {"price above the 32-bit field refused", E_EntryKind::Price, 2, "21474837EX", false, -1},
        {"volume above the 32-bit field refused", E_EntryKind::Volume, 0, "2147483648EX", false, -1},
        {"largest volume the field holds", E_EntryKind::Volume, 0, "2147483647E", true, 2147483647},
    };
    for (const auto& c : aCases) {
        // The width of 12 is more than the longest text typed in the table, so no row is affected
        // by the width limit; that has its own test.
        C_NumberEntry e(c.eKind, 12, c.iDecimals);
        C_NumberEntry::E_State st = C_NumberEntry::Typing;
        for (char ch : c.sKeys) {
            st = e.eKey(iKeyOfChar(ch));
            // Stops at the first state other than Typing, so keys left over in sKeys never reach
            // an entry that has ended.
            if (st != C_NumberEntry::Typing) break;
        }
        EXPECT_EQ(c.bConfirmed, st == C_NumberEntry::Confirmed) << c.pszName;
        if (c.bConfirmed) EXPECT_EQ(c.llValue, e.llValue()) << c.pszName;
    }
}

// Ten digits go into an entry of width 8. The ninth and tenth are refused, and the text keeps its
// first eight characters instead of scrolling.
TEST(HisEditEntry, WidthLimitsTheText) {
    C_NumberEntry e(E_EntryKind::Price, 8, 2);
    for (char ch : std::string("1234567890")) e.eKey(ch);
    EXPECT_EQ("12345678", e.sText());
}

// Makes compact digits readable in the expected strings. Bytes 0x10 to 0x19 are the digits 0 to 9
// in their compact form and become a to j, so 0x15 is shown as f; other bytes pass through
// unchanged.
std::string sCompact(const std::string& s) {
    std::string o;
    for (char c : s) o += (c >= 0x10 && c <= 0x19) ? static_cast<char>('a' + (c - 0x10)) : c;
    return o;
}

// The decimals are told apart by compact digits alone, without a point: 60050 at two decimals is
// 600 followed by compact 5 and 0, "600fa". Leading zeros vanish even behind the point, so 5 at
// two decimals is a single f, and zero keeps one compact digit. 123456789 at two decimals would
// need nine characters; both decimals are then left out and 1234567 is padded to eight.
TEST(HisEditFormat, CompactDecimalsRightAlignedInEight) {
    struct {
        int64_t ll;
        int iDecimals;
        const char* pszShown;  // compact digits shown as a..j
    } aCases[] = {
        {60050, 2, "   600fa"}, {5, 2, "       f"},    {-15, 1, "     -1f"}, {-5, 2, "      -f"},
        {1234, 0, "    1234"},  {123456789, 2, " 1234567"}, {0, 2, "       a"},
    };
    for (const auto& c : aCases) EXPECT_EQ(c.pszShown, sCompact(sFormatScaled64(c.ll, c.iDecimals))) << c.ll;
    EXPECT_EQ("12345", sFormatVolume(12345));
}

// A run of keys on a pager, with iTop, iLine and iColumn as the state expected after the last one.
// iColumns is the highest column index and also the column the pager starts on, so 5 stands for
// the six positions 0 to 5.
struct T_PagerCase {
    const char* pszName;
    int iRows, iPage, iColumns;
    std::vector<int> vKeys;
    int iTop, iLine, iColumn;
};

TEST(HisEditPager, KeysMoveCursorPagesAndColumns) {
    const T_PagerCase aCases[] = {
        {"PgUp on the newest page does nothing", 25, 10, 5, {KEY_PGUP}, 25, 0, 5},
        {"Up on line 0 of the newest does nothing", 25, 10, 5, {KEY_UP}, 25, 0, 5},
        {"PgDn pages older", 25, 10, 5, {KEY_PGDN, KEY_PGDN}, 5, 0, 5},
        {"PgDn on the oldest page does nothing", 25, 10, 5, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 5, 0, 5},
        {"Down past the last line pages older", 25, 10, 5, {KEY_END, KEY_DOWN}, 15, 0, 5},
        {"Up on line 0 pages newer to its last line", 25, 10, 5, {KEY_PGDN, KEY_UP}, 25, 9, 5},
        {"End on a short page", 25, 10, 5, {KEY_PGDN, KEY_PGDN, KEY_END}, 5, 4, 5},
        {"Left cycles 5 to 4", 25, 10, 5, {KEY_LEFT}, 25, 0, 4},
        {"Left from 0 back to 5", 25, 10, 5, {KEY_RIGHT, KEY_LEFT}, 25, 0, 5},
        {"Right cycles 5 to 0", 25, 10, 5, {KEY_RIGHT}, 25, 0, 0},
        {"Right from 4 back to 5", 25, 10, 5, {KEY_LEFT, KEY_RIGHT}, 25, 0, 5},
        {"futures day page: 6 to 5", 25, 10, 6, {KEY_LEFT}, 25, 0, 5},
        {"futures day page: 0 back to 6", 25, 10, 6, {KEY_RIGHT, KEY_LEFT}, 25, 0, 6},
        {"a page change resets the column", 25, 10, 5, {KEY_RIGHT, KEY_PGDN}, 15, 0, 5},
        {"fewer rows than a page: Down stays", 3, 10, 5, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 3, 2, 5},
    };
    for (const auto& c : aCases) {
        C_RowPager p(c.iRows, c.iPage, c.iColumns);
        for (int k : c.vKeys) p.bKey(k, true);
        EXPECT_EQ(c.iTop, p.m_iTop) << c.pszName;
        EXPECT_EQ(c.iLine, p.m_iLine) << c.pszName;
        EXPECT_EQ(c.iColumn, p.m_iColumn) << c.pszName;
    }
}

TEST(HisEditPager, WithoutCellKeysColumnsStayOnTheDate) {
    C_RowPager p(25, 10);
    p.bKey(KEY_LEFT, false);
    p.bKey(KEY_RIGHT, false);
    EXPECT_EQ(5, p.m_iColumn);
    p.bKey(KEY_DOWN, false);
    EXPECT_EQ(1, p.m_iLine);
    EXPECT_EQ(23, p.iRowAtCursor());
}

// Gives each of the eleven fields its own value, the close plus the field's index, so that a value
// saved into the wrong field shows up in a comparison.
KIV::DayRecord46 tDay(int16_t sDay, uint32_t uClose) {
    KIV::DayRecord46 r;
    r.m_Key = sDay;
    for (int k = 0; k < 11; ++k) r.m_aValue[k] = uClose + static_cast<uint32_t>(k);
    r.m_aValue[0] = uClose;
    return r;
}

class HisEditSave : public his_test::C_HisDirTest {
protected:
    // Writes one record per day with a close of 1000 plus the day, so day 103 closes at 1103. The
    // function returns void because the ASSERT macros need that; a failed one leaves this helper,
    // not the calling test.
    void vMakeDays(const std::vector<int16_t>& vDays) {
        KIV::DayHisFile f(false);
        f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
        ASSERT_TRUE(f.bOpen("2330"));
        for (int16_t d : vDays) ASSERT_EQ(1, f.iWrite(tDay(d, 1000u + static_cast<uint32_t>(d))));
        f.vClose();
    }
    // Reads the file back into a map by day, so the tests look records up by key and not by
    // position. Two records of the same day would collapse into one entry.
    std::map<int, KIV::DayRecord46> mRead() {
        std::map<int, KIV::DayRecord46> m;
        KIV::DayHisFile f(true);
        f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
        EXPECT_TRUE(f.bOpen("2330"));
        // The record count is known only once the file is open, so the buffer is sized here; the
        // loop below then uses only the n records that were really read.
        std::vector<KIV::DayRecord46> a(f.m_iRecordCount);
        int n = f.iRead(0, a.data(), static_cast<uint32_t>(a.size()));
        for (int i = 0; i < n; ++i) m[a[static_cast<size_t>(i)].m_Key] = a[static_cast<size_t>(i)];
        return m;
    }
};

TEST_F(HisEditSave, ChangedCloseOfTheNewestLandsInThatDayOnly) {
    vMakeDays({100, 101, 102, 103});
    // A week file is put beside the day file, so that the comparison at the end has another series
    // of the same stock to look at.
    KIV::WMHisFile w(false);
    ASSERT_TRUE(w.bOpen("2330", true));
    KIV::WMRecord wr;
    wr.m_Key = 5;
    wr.m_sEndDay = 104;
    ASSERT_EQ(1, w.iWrite(wr));
    w.vClose();
    // The snapshot is taken after both containers are closed, so their own writes cannot be
    // mistaken for changes made by the editor's save.
    std::map<std::string, std::string> mBefore;
    for (const auto& s : vFiles()) mBefore[s] = sRead(s);
    auto mOld = mRead();

    std::vector<T_HisEditRow> v;
    ASSERT_TRUE(bLoadDayRows("2330", v));
    ASSERT_EQ(4u, v.size());
    // Rows load oldest first, so back() is day 103 with the close 1000 + 103.
    EXPECT_EQ(1103, v.back().m_llClose);
    vStoreCell(v.back(), 0, 60050);
    T_SaveCount t = tSaveDayRows("2330", v, false);
    EXPECT_EQ(1, t.iWritten);
    EXPECT_EQ(0, t.iDropped);

    auto m = mRead();
    ASSERT_EQ(4u, m.size());
    // The unary plus makes a copy of the field. A record is 46 bytes, a two-byte key and eleven
    // four-byte values, so the values are not aligned, and EXPECT_EQ would otherwise bind a
    // reference to one of them.
    EXPECT_EQ(60050u, +m[103].m_aValue[0]);
    for (int k = 1; k < 11; ++k) EXPECT_EQ(+mOld[103].m_aValue[k], +m[103].m_aValue[k]) << k;
    for (int d : {100, 101, 102}) EXPECT_EQ(0, std::memcmp(&mOld[d], &m[d], sizeof(KIV::DayRecord46))) << d;
    // Every file whose name lacks DAY has to keep its bytes, the week file among them; the day
    // file itself is left out because the save changes it.
    for (const auto& [sFile, sBytes] : mBefore)
        if (sFile.find("DAY") == std::string::npos) EXPECT_EQ(sBytes, sRead(sFile)) << sFile;
}

// The conversion thread inserts an older day and trims the oldest between
// the editor's load and its save: each change still lands on its own day.
TEST_F(HisEditSave, ChangesFollowTheirDaysAfterInsertAndTrim) {
    vMakeDays({200, 202, 204, 206});
    std::vector<T_HisEditRow> v;
    ASSERT_TRUE(bLoadDayRows("2330", v));
    ASSERT_EQ(4u, v.size());
    vStoreCell(v[1], 0, 7777);  // day 202
    vStoreCell(v[3], 4, 8888);  // day 206, volume
    vStoreCell(v[0], 1, 5555);  // day 200, trimmed meanwhile
    {
        // Inserting 203 at index 2 gives 200, 202, 203, 204, 206, and keeping the last four drops
        // 200. Day 202 has now moved from index 1 to 0, so a save that went by row position would
        // put its close into day 203.
        KIV::DayHisFile f(false);
        f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
        ASSERT_TRUE(f.bOpen("2330"));
        ASSERT_TRUE(f.bInsertAt(2, tDay(203, 3)));
        ASSERT_TRUE(f.bKeepLast(4));
        f.vClose();
    }
    // Three rows are marked. 202 and 206 are found and written, 200 has no record any more and is
    // counted as dropped, and the unmarked 204 appears in neither count.
    T_SaveCount t = tSaveDayRows("2330", v, false);
    EXPECT_EQ(2, t.iWritten);
    EXPECT_EQ(1, t.iDropped);
    EXPECT_TRUE(bTraced("key 200 is no longer in the file"));
    auto m = mRead();
    ASSERT_EQ(4u, m.size());
    EXPECT_EQ((std::vector<int>{202, 203, 204, 206}), (std::vector<int>{m.begin()->first, std::next(m.begin())->first,
                                                                         std::next(m.begin(), 2)->first,
                                                                         std::next(m.begin(), 3)->first}));
    EXPECT_EQ(7777u, +m[202].m_aValue[0]);
    EXPECT_EQ(3u, +m[203].m_aValue[0]);
    // Day 204 was never marked and keeps 1000 + 204, although its record was moved by the insert
    // and the trim.
    EXPECT_EQ(1204u, +m[204].m_aValue[0]);
    EXPECT_EQ(8888u, +m[206].m_aValue[4]);
    EXPECT_EQ(1206u, +m[206].m_aValue[0]);
}

// A file whose records are not whole, or whose header counts other records
// than it holds, loads as nothing, is kept byte for byte as "<name>.bad", and
// a save writes nothing into it (the container would cut it to the records
// present).
TEST_F(HisEditSave, DamagedFilesAreKeptAsBadAndNeverWritten) {
    // The last argument of sHeader is the record count and the one before it the record length.
    // The first case promises two records of 46 bytes but holds one and 20 bytes of the next; the
    // others hold whole records, or none, with a count that disagrees.
    struct {
        const char* pszName;
        bool bMinutes;
        std::string sBytes;
    } aCases[] = {
        {"day: a part record", false, sHeader(8, 46, 2) + std::string(46 + 20, '\x01')},
        {"day: the count past the whole records", false, sHeader(8, 46, 3) + std::string(46 * 2, '\x01')},
        {"day: the count short of the records", false, sHeader(8, 46, 1) + std::string(46 * 2, '\x01')},
        {"five minutes: a count over no records", true, sHeader(8, 32, 9)},
        {"five minutes: the count past the whole records", true, sHeader(8, 32, 2) + std::string(32, '\x02')},
    };
    for (const auto& c : aCases) {
        const std::string sRel = c.bMinutes ? "HIS/MIN5/2/3/2330" : "HIS/DAY/2/3/2330";
        // The cases reuse the same two paths, so a ".bad" copy from the case before would still be
        // there and disturb the checks on the copies.
        std::filesystem::remove_all(sNative("HIS"));
        vWrite(sRel, c.sBytes);
        vTraces();
        T_SaveCount t;
        if (c.bMinutes) {
            const auto fnOpen = fnStockMinuteFile("2330", true);
            std::vector<T_MinuteDayBlock> v;
            EXPECT_FALSE(bLoadMinuteDays(fnOpen, "2330 minute", v)) << c.pszName;
            EXPECT_TRUE(bTraced("2330 minute: the file is damaged")) << c.pszName;
            T_MinuteDayBlock b;
            // The load gave no blocks, so a changed one is built by hand; without a marked block
            // the save would have nothing to write and the unchanged file would prove nothing.
            b.m_iDay = 20000;
            b.m_bModified = 1;
            b.m_vBars.resize(1);
            // Bar times are in seconds, so 600 is ten minutes past midnight.
            b.m_vBars[0].m_iTime = 600;
            t = tSaveMinutes(fnOpen, "2330 minute", {b});
        } else {
            std::vector<T_HisEditRow> v;
            EXPECT_FALSE(bLoadDayRows("2330", v)) << c.pszName;
            EXPECT_TRUE(v.empty()) << c.pszName;
            EXPECT_TRUE(bTraced("2330 day: the file is damaged")) << c.pszName;
            T_HisEditRow r;
            // A record filled with 0x01 bytes has the key 0x0101, which is 257. The row therefore
            // matches a day the file does contain, and only the damage can be the reason that
            // nothing is written.
            r.m_sDay = 257;
            vStoreCell(r, 0, 1);
            t = tSaveDayRows("2330", {r}, false);
        }
        EXPECT_FALSE(t.bOpened) << c.pszName;
        EXPECT_EQ(0, t.iWritten) << c.pszName;
        EXPECT_EQ(c.sBytes, sRead(sRel)) << c.pszName;
        EXPECT_EQ(c.sBytes, sRead(sRel + ".bad")) << c.pszName;
        // The load has already made the ".bad" copy; the save meets the same damaged file and must
        // not add a second one.
        EXPECT_FALSE(bExists(sRel + ".bad2")) << c.pszName;
    }
}

// Changes whose days the file no longer holds write nothing: the open for
// writing would have widened a file of the older, shorter records.
TEST_F(HisEditSave, ASaveOfDaysTheFileNoLongerHoldsLeavesItAsItIs) {
    // A record of 40 bytes, shorter than the current 46. The next two lines set its key to 100,
    // low byte first; left at 0x01 bytes it would be 257, the very day the save below has to miss.
    std::string sRecord(40, '\x01');
    sRecord[0] = 100;
    sRecord[1] = 0;
    const std::string sBytes = sHeader(8, 40, 1) + sRecord;
    vWrite("HIS/DAY/2/3/2330", sBytes);
    std::vector<T_HisEditRow> v;
    ASSERT_TRUE(bLoadDayRows("2330", v));
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(100, v[0].m_sDay);
    T_HisEditRow r;
    r.m_sDay = 257;
    vStoreCell(r, 0, 1);
    const T_SaveCount t = tSaveDayRows("2330", {r}, false);
    // The missing day is counted as dropped although the file was never opened for writing, so the
    // keys have to be looked up before that open.
    EXPECT_FALSE(t.bOpened);
    EXPECT_EQ(0, t.iWritten);
    EXPECT_EQ(1, t.iDropped);
    EXPECT_TRUE(bTraced("key 257 is no longer in the file"));
    EXPECT_EQ(sBytes, sRead("HIS/DAY/2/3/2330"));
}

// 0xFFFFFFF1 has to load as -15 and not as 4294967281, since the row's close is wider than the
// 32-bit field. Loading leaves the row unmarked; storing a cell sets the mark that the save goes
// by.
TEST(HisEditRows, LoadSignExtendsAndStoreMarks) {
    KIV::DayRecord46 a[1] = {tDay(9, 0xFFFFFFF1u)};
    // The settlement comes from field 7 of the record, while the editor stores it through column
    // 5.
    a[0].m_aValue[7] = 4321;
    std::vector<T_HisEditRow> v;
    iDayRecordsToRows(a, 1, v);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(-15, v[0].m_llClose);
    EXPECT_EQ(4321, v[0].m_iSettle);
    EXPECT_EQ(0, v[0].m_bModified);
    vStoreCell(v[0], 5, 99);
    EXPECT_EQ(99, v[0].m_iSettle);
    EXPECT_EQ(1, v[0].m_bModified);
}

}  // namespace
