// The editor's pages driven by keys over small files: what a typed cell
// leaves in the file, and that a LAN client changes and writes nothing.
#include "convert/HisBarEditorScreen.h"

#include "support/HisTestUtil.h"
#include "foundation/KeyCode.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "history/HisKinds.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum E_Page { DayPage, FuturesDayPage, MinutePage };

struct T_PageCase {
    const char* pszName;
    E_Page ePage;
    bool bLanClient;
    std::vector<int> vKeys;
    int iField;          // the newest record's field expected changed, -1 none
    uint32_t uValue;
    int iSecondField = -1;
    uint32_t uSecondValue = 0;
};

class HisEditScreen : public his_test::C_HisDirTest {
protected:
    void TearDown() override {
        g_tLan.bNetware = false;
        g_tLan.bDataServer = false;
        his_test::C_HisDirTest::TearDown();
    }
};

std::string sEditScreenFileOf(const std::vector<std::string>& v, const char* pszPart) {
    for (const auto& s : v)
        if (s.find(pszPart) != std::string::npos) return s;
    return {};
}

TEST_F(HisEditScreen, TypedCellsLandOrNothingOnALanClient) {
    const int R = KEY_RIGHT, E = KEY_ENTER, X = KEY_ESC;
    const T_PageCase aCases[] = {
        {"day close", DayPage, false, {R, '1', '2', E, X}, 0, 1200},
        {"day volume", DayPage, false, {KEY_LEFT, '3', '4', E, X}, 4, 34},
        {"day on a LAN client", DayPage, true, {R, '1', '2', E, X}, -1, 0},
        {"day empty Enter", DayPage, false, {R, '1', KEY_BACKSPACE, E, X}, -1, 0},
        {"futures settlement and a negative close", FuturesDayPage, false, {R, '5', E, R, '-', '1', '.', '5', E, X},
         7, 500, 0, static_cast<uint32_t>(-150)},
        {"futures on a LAN client", FuturesDayPage, true, {R, '5', E, X}, -1, 0},
        {"minute close", MinutePage, false, {R, '7', E, X}, 0, 700},
        {"minute negative stock price refused", MinutePage, false, {R, '-', '7', E, X}, -1, 0},
        {"minute on a LAN client", MinutePage, true, {R, '7', E, X}, -1, 0},
    };
    for (const auto& c : aCases) {
        {
            // Each case starts from the same two files.
            std::error_code ec;
            std::filesystem::remove_all(sNative("HIS"), ec);
            KIV::DayHisFile d(false);
            d.vSetLimits(KIV::kHisAll, KIV::kHisAll);
            ASSERT_TRUE(d.bOpen("2330"));
            for (int16_t s : {400, 401}) {
                KIV::DayRecord46 r;
                r.m_Key = s;
                ASSERT_EQ(1, d.iWrite(r));
            }
            d.vClose();
            KIV::MinHisFile m(false);
            m.vSetLimits(KIV::kHisAll, KIV::kHisAll);
            ASSERT_TRUE(m.bOpen("2330", true));
            for (int32_t k : {400 * 1440 + 545, 401 * 1440 + 545, 401 * 1440 + 550}) {
                KIV::MinRecord32 r;
                r.m_Key = k;
                ASSERT_EQ(1, m.iWrite(r));
            }
            m.vClose();
        }
        const auto vFilesNow = vFiles();
        const std::string sDay = sEditScreenFileOf(vFilesNow, "DAY"), sMin = sEditScreenFileOf(vFilesNow, "MIN5");
        ASSERT_FALSE(sDay.empty());
        ASSERT_FALSE(sMin.empty());
        const std::string sDayBefore = sRead(sDay), sMinBefore = sRead(sMin);
        g_tLan.bNetware = c.bLanClient;
        g_tLan.bDataServer = false;
        std::deque<int> dKeys(c.vKeys.begin(), c.vKeys.end());
        C_HisBarEditor ed([&] {
            if (dKeys.empty()) return int(KEY_ESC);
            const int k = dKeys.front();
            dKeys.pop_front();
            return k;
        });
        ed.m_sCode = "2330";
        ed.m_iDecimals = 2;
        int iMulti = 0;
        if (c.ePage == MinutePage) {
            std::vector<N_HisEdit::T_MinuteDayBlock> v;
            ASSERT_TRUE(N_HisEdit::bLoadMinuteDays(ed.fnMinuteFile(true), "2330", v));
            ed.piEditMinuteBars(v, iMulti, true);
        } else {
            std::vector<T_HisEditRow> v;
            ASSERT_TRUE(N_HisEdit::bLoadDayRows(ed.fnDayFile(), "2330", v));
            if (c.ePage == DayPage) ed.piEditDayRows(v, iMulti, true, false);
            else ed.iEditFuturesDayRows(v, iMulti);
        }
        EXPECT_EQ(-1, iMulti) << c.pszName;
        const std::string& sFile = c.ePage == MinutePage ? sMin : sDay;
        const std::string sBefore = c.ePage == MinutePage ? sMinBefore : sDayBefore;
        const std::string sAfter = sRead(sFile);
        if (c.iField < 0) {
            EXPECT_EQ(sBefore, sAfter) << c.pszName;
            continue;
        }
        ASSERT_EQ(sBefore.size(), sAfter.size()) << c.pszName;
        // The newest day's record (the minute page: that day's first bar).
        const size_t uRecord = c.ePage == MinutePage ? 12 + 32 : sAfter.size() - 46;
        const size_t uValues = uRecord + (c.ePage == MinutePage ? 4 : 2);
        std::string sWant = sBefore;
        auto vPut = [&](int iField, uint32_t u) { std::memcpy(&sWant[uValues + 4 * size_t(iField)], &u, 4); };
        vPut(c.iField, c.uValue);
        if (c.iSecondField >= 0) vPut(c.iSecondField, c.uSecondValue);
        EXPECT_EQ(sWant, sAfter) << c.pszName;
    }
}

}  // namespace

namespace {

TEST(HisEditMenu, ItemsRunUntilEscOrTheClosingCode) {
    struct {
        const char* pszName;
        std::vector<int> vAnswers;
        std::vector<int> vRun;
    } aCases[] = {
        {"Esc leaves at once", {27}, {}},
        {"the closing code leaves", {KEY_CLOSING, 0}, {}},
        {"the menu comes back after each editor", {0, 1, 2, 3, 27}, {0, 1, 2, 3}},
        {"an answer that names no item runs nothing", {7, 2, KEY_CLOSING}, {2}},
    };
    for (const auto& c : aCases) {
        std::deque<int> d(c.vAnswers.begin(), c.vAnswers.end());
        std::vector<int> vRun;
        vHistoryEditorMenu(
            [&] {
                if (d.empty()) return 27;
                const int k = d.front();
                d.pop_front();
                return k;
            },
            [&](int k) { vRun.push_back(k); });
        EXPECT_EQ(c.vRun, vRun) << c.pszName;
    }
}

}  // namespace

namespace {

class HisEditSwitch : public his_test::C_HisDirTest {};

// In multi-commodity mode '/' and a chosen commodity save the changes and
// make the chosen one the editor's; a cancelled choice goes on editing, and
// a single pass never asks.
TEST_F(HisEditSwitch, SlashSavesAndTakesTheChosenCommodity) {
    struct {
        const char* pszName;
        int iMulti;
        bool bChosen;
        int iAsked, iMultiAfter;
        bool bSwitched;
    } aCases[] = {
        {"multi: chosen", 1, true, 1, 1, true},
        {"multi: cancelled", 1, false, 1, -1, false},
        {"single pass", 0, true, 0, -1, false},
    };
    for (const auto& c : aCases) {
        std::error_code ec;
        std::filesystem::remove_all(sNative("HIS"), ec);
        {
            KIV::DayHisFile d(false);
            ASSERT_TRUE(d.bOpen("2330"));
            KIV::DayRecord46 r;
            r.m_Key = 500;
            ASSERT_EQ(1, d.iWrite(r));
            d.vClose();
        }
        std::deque<int> dKeys = {KEY_RIGHT, '9', KEY_ENTER, '/'};
        int iAsked = 0;
        T_StockInfoKeys tChosen;
        vSetCommodityKey(tChosen, 0, 2317);
        C_HisBarEditor ed(
            [&] {
                if (dKeys.empty()) return int(KEY_ESC);
                const int k = dKeys.front();
                dKeys.pop_front();
                return k;
            },
            [&](int iKey, int, T_CommodityLocator& out) {
                ++iAsked;
                EXPECT_EQ('/', iKey);
                out.tKey = tChosen;
                return c.bChosen;
            });
        ed.m_sCode = "2330";
        ed.m_iDecimals = 0;
        std::vector<T_HisEditRow> v;
        ASSERT_TRUE(N_HisEdit::bLoadDayRows(ed.fnDayFile(), "2330", v));
        int iMulti = c.iMulti;
        EXPECT_EQ(c.iMultiAfter, ed.piEditDayRows(v, iMulti, true, false)) << c.pszName;
        EXPECT_EQ(c.iAsked, iAsked) << c.pszName;
        // The change is saved either way: on the switch or on the Esc after.
        std::vector<T_HisEditRow> vAfter;
        ASSERT_TRUE(N_HisEdit::bLoadDayRows("2330", vAfter));
        EXPECT_EQ(9, vAfter[0].m_llClose) << c.pszName;
        EXPECT_EQ(c.bSwitched, ed.m_pCommodity != nullptr) << c.pszName;
        if (c.bSwitched) {
            EXPECT_EQ(tChosen, ed.m_pCommodity->rOwnKey()) << c.pszName;
            EXPECT_TRUE(ed.m_sCode.empty()) << c.pszName;
            EXPECT_EQ(2, ed.m_iDecimals) << c.pszName;
        }
    }
}

}  // namespace
