// The program's price-volume housekeeping: the date dialog's range from the
// file and readers that create nothing.
#include "app/PriceVolumeHistory.h"

#include "history/PQHisFile.h"
#include "lists/HistoryDateRange.h"

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/PriceVolumeHistory.h"
#include "quoteserver/Universe.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Price-volume files are written under a temporary data root and read back through the range
// source that serves the date dialog. One test stores a few days by hand, and another makes
// simulated daily bars, stores them and compares the range and the pairs of each kept day with the
// bars they came from.
class PriceVolumeHistoryTest : public C_TempDataRoot {};

TEST_F(PriceVolumeHistoryTest, RangeIsTheFilesFirstAndLastDay) {
    {
        // The inner block destroys the writing object before the range is asked for, so the reader
        // works from what was stored.
        PQHisFile f("2330");
        // Days go in out of order: the expected range 20003 to 20100 is the smallest and largest
        // day, not the first and last written (20100 and 20050).
        for (int d : {20100, 20003, 20050}) f.putDayPQ(d, std::vector<T_PQ_ITEM>{{5900, 1}});
    }
    int32_t a = 0, b = 0;
    ASSERT_TRUE(C_PriceVolumeRangeSources::bGetCodeRange("2330", a, b));
    EXPECT_EQ(20003, a);
    EXPECT_EQ(20100, b);
    EXPECT_FALSE(C_PriceVolumeRangeSources::bGetCodeRange("2317", a, b));
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath("HIS\\PQL\\2\\3\\2317"))) << "a reader made a file";
    EXPECT_FALSE(C_PriceVolumeRangeSources::bGetCodeRange("..", a, b));
}

TEST_F(PriceVolumeHistoryTest, SourcesOfferBothRanges) {
    C_PriceVolumeRangeSources t;
    EXPECT_TRUE(t.bOffersPriceVolumeRange());
    EXPECT_TRUE(t.bOffersTopRange()) << "the top-trader files give their range";
}

// The data a fresh root gets: 2330's newest 180 trading days, each day's
// pairs on its bar's prices with the day's whole volume.
TEST_F(PriceVolumeHistoryTest, SimulatedHistoryOf2330GivesTheDialogItsLast180Days) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 5, 12);
    const N_QuoteServer::C_HistoryMaker m(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 28), 300, 2);
    int iStock = -1;
    for (size_t i = 0; i < u.vStocks().size(); ++i)
        if (u.vStocks()[i].sCode == "2330") iStock = static_cast<int>(i);
    // If the code is not found iStock stays -1, so the test must stop here before it is used as an
    // index.
    ASSERT_GE(iStock, 0);
    const std::vector<KIV::DayRecord46> vDays = m.tStock(iStock).vDays;
    ASSERT_GE(vDays.size(), 180u);
    ASSERT_TRUE(N_QuoteServer::bWritePriceVolumeHistory("2330", vDays));
    int32_t a = 0, b = 0;
    ASSERT_TRUE(C_PriceVolumeRangeSources::bGetCodeRange("2330", a, b));
    // The size check above keeps this unsigned subtraction from wrapping. With 200 days the range
    // would start at index 20.
    EXPECT_EQ(vDays[vDays.size() - 180].m_Key, a);
    EXPECT_EQ(vDays.back().m_Key, b);
    PQHisFile f("2330", PQHisFile::READER);
    ASSERT_EQ(180, f.iGetDayCount());
    for (size_t i = vDays.size() - 180; i < vDays.size(); ++i) {
        std::vector<T_PQ_ITEM> v;
        // A day without pairs has to fail here, since the price checks in the loop below would
        // pass on an empty list.
        ASSERT_GT(f.iGetDayPQ(vDays[i].m_Key, v), 0);
        int64_t llSum = 0;
        for (const T_PQ_ITEM& t : v) {
            EXPECT_GE(t.lPrice, static_cast<int32_t>(vDays[i].m_aValue[3]));
            EXPECT_LE(t.lPrice, static_cast<int32_t>(vDays[i].m_aValue[2]));
            llSum += t.lVolume;
        }
        EXPECT_EQ(static_cast<int64_t>(vDays[i].m_aValue[4]), llSum) << vDays[i].m_Key;
    }
}

}  // namespace
