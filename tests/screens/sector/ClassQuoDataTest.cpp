/*
 * Checks the rows behind the category grid without opening a screen: averages, cell texts and
 * colours, the saved day highs and lows, and row order. The fixture tests fill the fake sectors,
 * and where needed the quotes, before pMake, because that call builds the data object and loads
 * its rows at once. A later quote is taken over by vRefreshClassRows. Destroying the data object
 * writes the high and low file, so the round-trip test closes a scope before it reads the bytes.
 */
#include "screens/sector/ClassQuoData.h"

#include "support/FakeHub.h"
#include "gui/GridView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace N_ClassQuo;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// Sectors by category number, each with its member codes (kind 1).
class C_FakeMembers : public I_ClassMembers {
public:
    // The map walks its keys in ascending order, so loaded rows follow the category number and not
    // the order of insertion: with 1 and 2 filled, m_aRows[0] is category 1.
    void vCollectSectors(std::vector<int32_t>& a) override {
        a.clear();
        for (auto& kv : m_mSectors) a.push_back(kv.first);
    }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        // The lookup by operator[] adds an empty sector for a number not in the map, so an unknown
        // category yields no members instead of an exception.
        for (uint16_t w : m_mSectors[c].second) a.push_back(tStockKey(1, w));
    }
    std::string sCategoryCode(int32_t c) override { return "C" + std::to_string(c); }
    std::string sCategoryName(int32_t c) override { return m_mSectors[c].first; }
    std::map<int32_t, std::pair<std::string, std::vector<uint16_t>>> m_mSectors;
};

// P, R, H, L, V, Y, I, O, E of one stock.
void vQuote(C_FakeHub& hub, uint16_t wCode, int32_t P, int32_t R, int32_t V = 0, int32_t I = 0, int32_t O = 0,
            int32_t H = 0, int32_t L = 0, int32_t Y = 0, int32_t E = 0) {
    // The arguments come as P, R, V, I, O, H, L, Y, E, unlike the order stored here. Assigning the
    // whole map replaces all fields of the record, so an argument left out is stored as 0.
    hub.rAdd(0, tStockKey(1, wCode)).mInt = {{6, P}, {12, R}, {8, H}, {9, L}, {22, V}, {26, Y}, {24, I}, {25, O}, {31, E}};
}

class ClassQuoDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture that run at the same time
        // in separate processes do not share a high and low file.
        m_sDir = (std::filesystem::temp_directory_path() /
                  ("classquo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                     .string();
        // A run that was broken off may have left its folder behind, and an old file there could
        // change the highs and lows a test expects.
        std::filesystem::remove_all(m_sDir);
        std::filesystem::create_directories(m_sDir);
    }
    // Runs after the test body has destroyed its data objects, so a file written by their
    // destruction is removed too.
    void TearDown() override { std::filesystem::remove_all(m_sDir); }

    // The 3 is the number that returns in the file name built by sFile. Sectors and quotes must be
    // in place before the call, since the rows are loaded here.
    std::unique_ptr<C_SystemClassQuoData> pMake(const T_ClassQuoSettings& t = {}) {
        auto p = std::make_unique<C_SystemClassQuoData>(3, t, m_sDir, &m_members);
        p->vLoadClassRows();
        return p;
    }
    // Looks the column up by its title, which must exist because the result is used unchecked.
    // Getting the cell also clears its change byte, so a test of those bytes must look before
    // calling this.
    static T_CellInfo tCell(C_ClassQuoData& d, const char* pszTitle, int32_t iRow = 0) {
        T_CellInfo c;
        d.pFindItem(pszTitle)->vGetCellInfo(d.pGetRow(iRow), &c, false);
        return c;
    }
    std::string sFile() const { return m_sDir + "/SYSCURFILE3.DAT"; }

    std::string m_sDir;
    // pMake is not given the hub, yet the rows read its quotes; it therefore has to live as long
    // as the data objects.
    C_FakeHub m_hub;
    C_FakeMembers m_members;
};

// Decimals are written as bytes 0x10 plus the digit: 235 gives '2', 0x13, 0x15. The case -5 shows
// that the sign cannot come from the whole part, which is 0 there.
TEST(ClassQuoFormat, CompactHundredths) {
    const struct {
        int32_t v;
        const char* psz;
    } cases[] = {{235, "2\x13\x15"}, {-5, "-0\x10\x15"}, {0, "0\x10\x10"}, {-1234, "-12\x13\x14"}, {7, "0\x10\x17"}};
    for (const auto& c : cases) EXPECT_EQ(sFormatCompactHundredths(c.v), c.psz) << c.v;
}

TEST_F(ClassQuoDataTest, OneStockUpShowsRateAndMarksOnlyAfterANewHigh) {
    // 10235 against 10000 is a change of 235 and a rate of 2.35 %, held as 235 hundredths of a
    // percent.
    m_members.m_mSectors[5] = {"水泥", {11}};
    vQuote(m_hub, 11, 10235, 10000, 100);
    auto d = pMake();
    // The load of a traded sector keeps its first value as both high and low.
    const T_ClassQuoRow& r = d->m_aRows[0];
    EXPECT_EQ(r.changeRate, 235);
    EXPECT_EQ(r.change, 235);
    T_CellInfo c = tCell(*d, "漲跌幅");
    EXPECT_EQ(c.strData, "2\x13\x15%");
    EXPECT_EQ(c.iTextColor, 12);
    EXPECT_EQ(r.dayHigh, 235);
    EXPECT_EQ(r.dayLow, 235);
    // High equals low after loading, so neither mark is shown although the value is at both
    // extremes.
    EXPECT_EQ(tCell(*d, "創今高").strData, "");
    EXPECT_EQ(tCell(*d, "破今低").strData, "");

    vQuote(m_hub, 11, 10240, 10000, 100);
    d->vRefreshClassRows();
    // r still refers to the row in m_aRows, so this also relies on the refresh updating rows in
    // place.
    EXPECT_EQ(r.dayHigh, 240);
    EXPECT_TRUE(r.atNewHigh);
    EXPECT_EQ(tCell(*d, "創今高").strData, "2\x14\x10%");

    // Back down: the mark goes, the high stays; a new rise sets it again.
    vQuote(m_hub, 11, 10238, 10000, 100);
    d->vRefreshClassRows();
    EXPECT_EQ(r.dayHigh, 240);
    EXPECT_FALSE(r.atNewHigh);
    EXPECT_EQ(tCell(*d, "創今高").strData, "");
    vQuote(m_hub, 11, 10250, 10000, 100);
    d->vRefreshClassRows();
    EXPECT_TRUE(r.atNewHigh);
    EXPECT_EQ(r.dayHigh, 250);
}

TEST_F(ClassQuoDataTest, AveragesOverMembersWithRecordsOnly) {
    // Stock 13 has no record: it counts neither in the sums nor in n.
    m_members.m_mSectors[1] = {"食品", {11, 12, 13}};
    m_members.m_mSectors[2] = {"塑膠", {14}};   // no member with a record
    // Stock 11 rises by 200 of 10000 and stock 12 falls by 100 of 5000, so the rates cancel out
    // while the plain changes average to 50.
    vQuote(m_hub, 11, 10200, 10000, 300, 100, 300, 10300, 9900, 1000, 2000);
    vQuote(m_hub, 12, 4900, 5000, 200, 0, 50, 5000, 4800, 400, 0);
    auto d = pMake();
    const T_ClassQuoRow& r = d->m_aRows[0];
    EXPECT_EQ(r.change, (200 - 100) / 2);
    EXPECT_EQ(r.changeRate, static_cast<int32_t>((0.02 - 0.02) / 2 * 10000));
    // The expected value repeats the floating point steps and the truncation; a rounded literal
    // could differ by one.
    EXPECT_EQ(r.amplitude, static_cast<int32_t>((400.0 / 10000 + 200.0 / 5000) / 2 * 10000));
    // Volume is the sum over the members, 300 + 200, and not an average.
    EXPECT_EQ(r.volume, 500);
    // 300 / 100 x 100 = 300, and an outside volume without inside volume adds 10000.
    EXPECT_DOUBLE_EQ(r.strength, (300.0 + 10000.0) / 2);
    EXPECT_DOUBLE_EQ(r.guessRatio, (200.0 + 0) / 2);
    const T_ClassQuoRow& empty = d->m_aRows[1];
    EXPECT_EQ(empty.volume, 0);
    // A sector without records keeps its row, with the high still at its starting value.
    EXPECT_EQ(empty.dayHigh, -10000);
    EXPECT_EQ(std::string(empty.name), "塑膠");
}

// With unit 3 the volume is divided by 1000 and truncated, and a result of 0 gives an empty cell:
// 999 shows nothing, 12345 shows 12. Units 0 and -1 leave the volume as it is.
TEST_F(ClassQuoDataTest, VolumeUnitAndStrengthColour) {
    const struct {
        int32_t iUnit, iVolume;
        const char* psz;
    } cases[] = {{3, 999, ""}, {3, 12345, "12"}, {3, 1000, "1"}, {0, 999, "999"}, {-1, 42, "42"}};
    for (const auto& c : cases) {
        m_members.m_mSectors[1] = {"x", {11}};
        vQuote(m_hub, 11, 10100, 10000, c.iVolume);
        T_ClassQuoSettings t;
        t.iClassTotalVol = c.iUnit;
        auto d = pMake(t);
        EXPECT_EQ(tCell(*d, "總量").strData, c.psz) << c.iUnit << " " << c.iVolume;
    }
    // The second case is 99.99: it is cut to 99, not rounded, and takes the colour for values
    // below 100.
    const struct {
        int32_t I, O, iColour;
        const char* psz;
    } strengths[] = {{100, 100, 12, "100"}, {10000, 9999, 11, "99"}, {0, 0, 11, ""}};
    for (const auto& s : strengths) {
        vQuote(m_hub, 11, 10100, 10000, 10, s.I, s.O);
        T_ClassQuoSettings t;
        t.iInOutVolRate = 0;
        auto d = pMake(t);
        T_CellInfo c = tCell(*d, "買賣氣");
        EXPECT_EQ(c.strData, s.psz) << s.O;
        if (*s.psz) {
            EXPECT_EQ(c.iTextColor, s.iColour) << s.O;
        }
    }
}

TEST_F(ClassQuoDataTest, ChangeBytesClearOnZeroOrAfterTheCell) {
    m_members.m_mSectors[1] = {"x", {11}};
    vQuote(m_hub, 11, 10100, 10000, 10);
    auto d = pMake();
    auto* pRate = d->pFindItem("漲跌幅");
    void* p = d->pGetRow(0);
    // Loading leaves the byte set; reading the cell below clears it, so the two checks must stay
    // in this order.
    EXPECT_TRUE(pRate->bIsChanged(p, 0));
    T_CellInfo c;
    pRate->vGetCellInfo(p, &c, false);
    EXPECT_FALSE(pRate->bIsChanged(p, 0));
    EXPECT_FALSE(d->pFindItem("名稱")->bIsChanged(p, 0));
}

TEST_F(ClassQuoDataTest, HighLowFileRoundTripsAndMerges) {
    m_members.m_mSectors[1] = {"a", {11}};
    m_members.m_mSectors[2] = {"b", {12}};
    vQuote(m_hub, 11, 10100, 10000, 10);
    vQuote(m_hub, 12, 9900, 10000, 10);
    {
        auto d = pMake();
        // The day goes into the file's header, so it must be set before the scope ends and the
        // file is written.
        d->m_iDataDay = 20000;
        d->m_aRows[0].dayHigh = 300;
        d->m_aRows[0].dayLow = -50;
    }
    std::ifstream in(sFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four bytes of day, then 18 per row: a code of 10 bytes padded with zeros and two 4-byte
    // integers. The first high thus lies at 4 + 10 = 14 and the low at 18.
    ASSERT_EQ(bytes.size(), 4u + 2 * 18);
    int32_t iDay = 0, iHigh = 0, iLow = 0;
    std::memcpy(&iDay, bytes.data(), 4);
    EXPECT_EQ(iDay, 20000);
    EXPECT_EQ(std::string(bytes.data() + 4, 10), std::string("C1\0\0\0\0\0\0\0\0", 10));
    std::memcpy(&iHigh, bytes.data() + 14, 4);
    std::memcpy(&iLow, bytes.data() + 18, 4);
    EXPECT_EQ(iHigh, 300);
    EXPECT_EQ(iLow, -50);

    // Read back on the same day: the saved extremes hold against today's 100.
    auto d = pMake();
    // Set before reading, because records saved under another day are not taken over.
    d->m_iDataDay = 20000;
    d->vReadClassHighLow();
    d->vResetHighLowIfIdle();
    EXPECT_EQ(d->m_aRows[0].dayHigh, 300);
    EXPECT_FALSE(d->m_aRows[0].atNewHigh);
    EXPECT_EQ(d->m_aRows[0].dayLow, -50);
    // Row 2 was saved at -100 both ways: the current value sets a new high.
    EXPECT_EQ(d->m_aRows[1].dayHigh, -100);
    EXPECT_EQ(d->m_aRows[1].dayLow, -100);
    EXPECT_FALSE(d->m_aRows[1].atNewHigh);   // high equals low: no marks
}

TEST_F(ClassQuoDataTest, EarlierDayFileAndUnknownCodesAreIgnored) {
    m_members.m_mSectors[1] = {"a", {11}};
    vQuote(m_hub, 11, 10100, 10000, 10);
    auto write = [&](int32_t iDay, const char* pszCode, bool bTerminated) {
        std::ofstream out(sFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&iDay), 4);
        T_ClassHighLowRecord rec{};
        // Without a terminator the field holds C1 followed by eight more C, which must not match
        // the sector code C1.
        std::memset(rec.code, bTerminated ? 0 : 'C', sizeof rec.code);
        std::memcpy(rec.code, pszCode, std::strlen(pszCode));
        rec.dayHigh = 500;
        rec.dayLow = -500;
        out.write(reinterpret_cast<const char*>(&rec), sizeof rec);
        out.write("\1\2\3", 3);   // a short trailing record ends the reading
    };
    // Only the first case may change the high to 500; the others keep 100, the rate of the current
    // quote.
    const struct {
        int32_t iDay;
        const char* pszCode;
        bool bTerminated;
        int32_t iHigh;
    } cases[] = {{20000, "C1", true, 500}, {19999, "C1", true, 100}, {20000, "C9", true, 100},
                 {20000, "C1", false, 100}};
    for (const auto& c : cases) {
        write(c.iDay, c.pszCode, c.bTerminated);
        auto d = pMake();
        d->m_iDataDay = 20000;
        d->vReadClassHighLow();
        EXPECT_EQ(d->m_aRows[0].dayHigh, c.iHigh) << c.iDay << " " << c.pszCode << c.bTerminated;
        d.reset();
    }
}

TEST_F(ClassQuoDataTest, IdleResetDeletesTheFile) {
    m_members.m_mSectors[1] = {"a", {11}};
    vQuote(m_hub, 11, 0, 10000, 0);
    { std::ofstream(sFile()) << "x"; }
    auto d = pMake();   // loading ends with the idle reset
    // Checked while d is alive, since destroying a data object can write the file again.
    EXPECT_FALSE(std::filesystem::exists(sFile()));
    // The starting values are crossed, high at the bottom and low at the top, so the first real
    // value can replace both.
    EXPECT_EQ(d->m_aRows[0].dayHigh, -10000);
    EXPECT_EQ(d->m_aRows[0].dayLow, 10000);
}

TEST_F(ClassQuoDataTest, SortIndexAndNames) {
    m_members.m_mSectors[1] = {"a", {}};
    // The name is 2 + 16 + 2 = 20 bytes long; its last character starts at byte 18 and is dropped
    // whole.
    m_members.m_mSectors[2] = {std::string("\xA4\x40", 2) + std::string(16, 'x') + "\xA4\x41", {}};
    auto d = pMake();
    EXPECT_EQ(std::strlen(d->m_aRows[1].name), 18u);   // the cut keeps no half character
    // m_aSortIndex turns a displayed position into a row index. Positions outside the rows, and an
    // entry such as 7 that points past them, give a null pointer.
    d->m_aSortIndex = {1, 0};
    EXPECT_EQ(d->pGetRow(0), &d->m_aRows[1]);
    EXPECT_EQ(d->pGetRow(2), nullptr);
    EXPECT_EQ(d->pGetRow(-1), nullptr);
    d->m_aSortIndex = {7};
    EXPECT_EQ(d->pGetRow(0), nullptr);
}

TEST_F(ClassQuoDataTest, RowMarksFollowTheHints) {
    m_members.m_mSectors[1] = {"a", {11}};
    vQuote(m_hub, 11, 10100, 10000, 10);
    T_ClassQuoSettings t;
    auto d = pMake(t);
    d->m_aRows[0].atNewHigh = 1;
    EXPECT_FALSE(d->bIsRowMarked(0));
    t.bHigherHint = true;
    // A second object is built after the option is switched on, so the same mark is tested with
    // the hint off and on.
    auto e = pMake(t);
    e->m_aRows[0].atNewHigh = 1;
    EXPECT_TRUE(e->bIsRowMarked(0));
    EXPECT_FALSE(e->bIsRowMarked(5));
}

}  // namespace
