// CVS_TI.DAT as the legacy data path writes it at its end, read back by the
// one reader the kernels, the tick screens and the downloads share; a file
// of any other length (cut short, grown, empty, missing) holds no date.
#include "support/LegacyFixture.h"

#include "decode/MarketStats.h"
#include "decode/TradeDate.h"
#include "decode/TradingClockFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TradingClockFileTest : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        vWriteNames();
    }
    // The file the writer leaves for a trade date and trading minutes.
    std::vector<uint8_t> vWritten(int32_t lDate, uint16_t wMinutes) {
        EXPECT_EQ(iInitLegacyData(".\\", true), 3);
        g_lTradeDate.store(lDate);
        vSetTradingMinutes(wMinutes);
        vExitLegacyData(2);
        return vFile("CVS_TI.DAT");
    }
};

TEST_F(TradingClockFileTest, TheWritersFileReadsBackItsDateAndMinutes) {
    struct T_Case {
        int32_t lDate;
        uint16_t wMinutes;
    };
    // A date late in the seconds count (its top byte set), an early one, a
    // negative one: every byte of the date is its own.
    for (const T_Case c : {T_Case{0x7F123456, 270}, T_Case{86400 * 3 + 5, 180}, T_Case{-86400, 270}}) {
        const std::vector<uint8_t> a = vWritten(c.lDate, c.wMinutes);
        ASSERT_EQ(a.size(), 6u);
        T_TradingClock t{};
        ASSERT_TRUE(bReadTradingClockFile("CVS_TI.DAT", t)) << c.lDate;
        EXPECT_EQ(t.lDate, c.lDate);
        EXPECT_EQ(+t.wMinutes, +c.wMinutes);
        T_TradingClock p{};
        ASSERT_TRUE(bParseTradingClock(a.data(), a.size(), p));
        EXPECT_EQ(p.lDate, c.lDate);
    }
}

TEST_F(TradingClockFileTest, AFileOfAnotherLengthOrNoneHoldsNoDate) {
    const std::vector<uint8_t> whole = vWritten(0x01020304, 180);
    ASSERT_EQ(whole.size(), 6u);
    struct T_Case {
        const char* pszWhat;
        size_t uSize;
    };
    for (const T_Case c : {T_Case{"empty", 0}, T_Case{"cut to its date", 4}, T_Case{"one byte short", 5},
                           T_Case{"one byte more", 7}, T_Case{"twice as long", 12}}) {
        std::vector<uint8_t> a = whole;
        a.resize(c.uSize, 0x55);
        vPutFile("CVS_TI.DAT", a);
        T_TradingClock t{123, 45};
        EXPECT_FALSE(bReadTradingClockFile("CVS_TI.DAT", t)) << c.pszWhat;
        EXPECT_FALSE(bParseTradingClock(a.data(), a.size(), t)) << c.pszWhat;
        EXPECT_EQ(t.lDate, 123) << c.pszWhat << ": a refused file changed the record";
    }
    T_TradingClock t{};
    EXPECT_FALSE(bReadTradingClockFile("NO_SUCH.DAT", t));
}

}  // namespace
