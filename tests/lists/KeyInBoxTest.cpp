/*
 * Types stock codes into the key-in box on a small in-memory screen and checks which commodity,
 * row and text length come back. The fixture installs the folder environment, the clock and the
 * stock table that the lookups use, while the fake screen registers itself when it is built. Each
 * poll advances the clock and hands out at most one scripted key, so the box runs through its
 * timeout without real waiting. Comparing the pixels before and after shows whether the box put
 * back the area it covered.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"
#include "support/MappingFixture.h"

#include "lists/KeyInBox.h"
#include "lists/KindCounts.h"
#include "lists/NavigatorServices.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

T_StockInfoKeys tStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// A 160 x 40 surface of one or two bytes per pixel, scripted keys and a
// clock that moves 10 ms with every poll (as the screen's poll waits).
class C_FakeKeyInScreen : public I_KeyInScreen {
public:
    // The varying pixel pattern makes an area that is not restored show up in a comparison.
    // m_pClock is still null here; SetUp has to set it before the first poll.
    C_FakeKeyInScreen() : m_vPixels(160 * 40 * 2) {
        for (size_t i = 0; i < m_vPixels.size(); ++i) m_vPixels[i] = static_cast<uint8_t>(i * 7);
        vSetKeyInScreen(this);
    }
    ~C_FakeKeyInScreen() override { vSetKeyInScreen(nullptr); }
    // The order counts: time moves first, then the hook runs, then the queue is read. A key pushed
    // by the hook is thus returned by the same poll. 0 means no key.
    int iPollKey() override {
        m_pClock->m_dwTick += 10;
        if (m_fnOnPoll) m_fnOnPoll();
        if (m_qKeys.empty()) return 0;
        const int k = m_qKeys.front();
        m_qKeys.pop_front();
        return k;
    }
    int iScreenWidth() override { return 160; }
    int iScreenHeight() override { return 40; }
    int iFontSize() override { return 16; }
    int iBytesPerPixel() override { return m_iBpp; }
    // The corners are inclusive and 6 bytes of header come first: 10 x 2 pixels at two bytes need
    // 2 * 10 * 2 + 6 = 46.
    int32_t lImageSize(int x1, int y1, int x2, int y2) override { return m_iBpp * (x2 - x1 + 1) * (y2 - y1 + 1) + 6; }
    // The header keeps width and height as single bytes, enough for a surface of 160 x 40. Pixels
    // lie two bytes apart in m_vPixels in both modes; with one byte per pixel the second byte is
    // skipped.
    void vGetImage(int x1, int y1, int x2, int y2, void* p) override {
        auto* b = static_cast<uint8_t*>(p);
        b[0] = static_cast<uint8_t>(x2 - x1 + 1);
        b[2] = static_cast<uint8_t>(y2 - y1 + 1);
        size_t o = 6;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (int i = 0; i < m_iBpp; ++i) b[o++] = m_vPixels[static_cast<size_t>((y * 160 + x) * 2 + i)];
    }
    // The size comes from the buffer but the bytes per pixel from the current mode, so an image
    // must be put back in the mode it was taken in.
    void vPutImage(int x0, int y0, const void* p) override {
        ++m_iPuts;
        const auto* b = static_cast<const uint8_t*>(p);
        size_t o = 6;
        for (int y = y0; y < y0 + b[2]; ++y)
            for (int x = x0; x < x0 + b[0]; ++x)
                for (int i = 0; i < m_iBpp; ++i) m_vPixels[static_cast<size_t>((y * 160 + x) * 2 + i)] = b[o++];
    }
    void vFillBar(int x1, int y1, int x2, int y2, int iColor) override {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) m_vPixels[static_cast<size_t>((y * 160 + x) * 2)] = static_cast<uint8_t>(iColor);
    }
    // Just the first byte of the text changes a pixel, which is enough to make a missing restore
    // visible. m_sDrawn collects everything drawn, in order.
    void vDrawText(int x, int y, const std::string& s, int) override {
        m_sDrawn += s;
        m_vPixels[static_cast<size_t>((y * 160 + x) * 2)] = static_cast<uint8_t>(s[0]);
    }
    void vBeepAndWait(uint32_t ms) override { m_vBeeps.push_back(ms); }

    std::vector<uint8_t> m_vPixels;
    std::deque<int> m_qKeys;
    int m_iBpp = 2;
    int m_iPuts = 0;
    std::string m_sDrawn;
    std::vector<uint32_t> m_vBeeps;
    N_Platform::C_ManualClock* m_pClock = nullptr;
    std::function<void()> m_fnOnPoll;
};

class KeyInBoxTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        // The record goes to the front and before the table is rebuilt, which makes 加權 row 0 of
        // its market and moves 1101 to row 1 and 2330 to row 3. The tests rely on these row
        // numbers.
        m_fix.vRecords.insert(m_fix.vRecords.begin(), {0, 1000, "1000", "加權"});
        N_Platform::vSetClock(&m_clock);
        m_screen.m_pClock = &m_clock;
        ASSERT_EQ(bRebuildStockTable(), 1);
    }
    void TearDown() override {
        // The counts may not exist, hence the test for null. They are deleted while the clock and
        // the folder environment are still installed.
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        N_Platform::vSetClock(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vType(const std::string& s) {
        // The cast keeps bytes from 0x80 up positive; as a signed char they would reach the box as
        // negative key codes.
        for (char c : s) m_screen.m_qKeys.push_back(static_cast<unsigned char>(c));
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    N_Platform::C_ManualClock m_clock;
    C_FakeKeyInScreen m_screen;
};

TEST_F(KeyInBoxTest, TypedCodesResolveOnceAfterEnter) {
    const std::vector<uint8_t> before = m_screen.m_vPixels;
    vType("000\r");
    T_CommodityLocator out;
    int32_t iLength = 0;
    // The first character is a parameter, as the key that opened the box; the queue supplies the
    // rest. '1' and "000" make 1000.
    EXPECT_EQ(iKeyInStockCode(0, '1', out, 1, 1, &iLength), 0);
    EXPECT_EQ(iLength, 5);   // ".1000"
    EXPECT_TRUE(out.tKey == tStock(0, 1000));
    EXPECT_EQ(m_screen.m_sDrawn, "1000");
    EXPECT_EQ(m_screen.m_vPixels, before);

    // A seventh character beeps; backspace on an empty text does nothing.
    m_screen.m_qKeys = {8, 8, '2', '3', '3', '0', 'x', 'y', '9', 8, 8, 8, '\r'};
    m_screen.m_vBeeps.clear();
    // After 2330XY the 9 is refused, and three backspaces leave "233", which is no complete code
    // and gives -1.
    EXPECT_EQ(iKeyInStockCode(0, '7', out, 1, 1, &iLength), -1);   // "7" then two backspaces: "", then 2330XY9 cut
    m_screen.m_qKeys = {8, 8, '2', '3', '3', '0', 'a', 'b', '9', 8, 8, '\r'};
    m_screen.m_vBeeps.clear();
    EXPECT_EQ(iKeyInStockCode(0, '7', out, 1, 1, &iLength), 3);   // "2330AB" + 9 beeps, then "2330"
    EXPECT_EQ(m_screen.m_vBeeps, (std::vector<uint32_t>{100}));
    EXPECT_TRUE(out.tKey == tStock(0, 2330));
    EXPECT_EQ(iLength, 4);
}

TEST_F(KeyInBoxTest, MarketFilterAndCancel) {
    T_CommodityLocator out;
    // A key that no record has, so that a changed out can be told from an untouched one. ESC must
    // leave it as it was and set the length to 0.
    out.tKey = tStock(9, 9);
    int32_t iLength = 7;
    vType("330\r");
    EXPECT_EQ(iKeyInStockCode(1, '2', out, 0, 1, &iLength), -1);   // a listed stock on an OTC screen
    vType("488\r");
    EXPECT_EQ(iKeyInStockCode(1, '6', out, 0, 1, &iLength), 0);
    EXPECT_TRUE(out.tKey == tStock(1, 6488));
    out.tKey = tStock(9, 9);
    vType("23\x1b");
    EXPECT_EQ(iKeyInStockCode(0, '1', out, 1, 1, &iLength), -1);
    EXPECT_EQ(iLength, 0);
    EXPECT_TRUE(out.tKey == tStock(9, 9));
}

TEST_F(KeyInBoxTest, SilenceCancelsAcrossTheTickWrap) {
    // The second start lies 4096 ms before the 32-bit tick wraps, so the wrap comes at poll 410,
    // within the first silent wait. Elapsed time has to be taken as an unsigned difference;
    // comparing absolute ticks would fail there.
    for (uint32_t dwStart : {0u, 0xFFFFF000u}) {
        SCOPED_TRACE(dwStart);
        m_clock.m_dwTick = dwStart;
        T_CommodityLocator out;
        int32_t iLength = 0;
        // Keys at 5 s keep it open; then 9.9 s of silence close it.
        int iPolls = 0;
        m_screen.m_fnOnPoll = [&] {
            if (++iPolls == 500) m_screen.m_qKeys.push_back('2');
        };
        EXPECT_EQ(iKeyInStockCode(0, '1', out, 1, 1, &iLength), -1);
        // The key at poll 500 starts the wait again: 990 polls of 10 ms are 9.9 s, with one poll
        // of tolerance either way. Without the restart the box would close near poll 990.
        EXPECT_GE(iPolls, 500 + 989);
        EXPECT_LE(iPolls, 500 + 991);
        // The hook refers to iPolls, which ends with this pass of the loop, so it must be removed
        // before then.
        m_screen.m_fnOnPoll = nullptr;
    }
}

TEST_F(KeyInBoxTest, TheAreaIsNotPutBackInAnotherDisplayMode) {
    // The mode changes at the first poll, after the area was saved with two bytes per pixel.
    // Putting it back with one byte would read the buffer in the wrong layout.
    m_screen.m_fnOnPoll = [&] { m_screen.m_iBpp = 1; };
    vType("\r");
    T_CommodityLocator out;
    int32_t iLength = 0;
    iKeyInStockCode(0, '1', out, 1, 1, &iLength);
    EXPECT_EQ(m_screen.m_iPuts, 0);
}

TEST_F(KeyInBoxTest, ShortTextsSectorsAndCategories) {
    T_CommodityLocator out;
    int32_t iCategory = 9;
    EXPECT_EQ(iLookUpStockCode("123456789", 0, out, &iCategory), -1);
    // "24" is a category: iCategory changes from 9 to its index 0 and the key is its first stock.
    // "11" below is none, so iCategory becomes -1 and the first stock beginning with 11 is taken.
    EXPECT_EQ(iLookUpStockCode("24", 0, out, &iCategory), out.iRow);
    EXPECT_EQ(iCategory, 0);
    EXPECT_TRUE(out.tKey == tStock(0, 2330));   // the category's first row
    EXPECT_EQ(iLookUpStockCode("11", 0, out, &iCategory), 1);
    EXPECT_EQ(iCategory, -1);
    EXPECT_TRUE(out.tKey == tStock(0, 1101));
    EXPECT_EQ(iLookUpStockCode("ZZ", 0, out, &iCategory), -1);
    EXPECT_EQ(iLookUpStockCode("2330", 0, out, &iCategory), 3);

    vType("1\r");
    int32_t iLength = 0;
    EXPECT_EQ(iKeyInStockOrSector(0, '1', out, &iLength, &iCategory), 1);
    EXPECT_TRUE(out.tKey == tStock(0, 1101));
}

TEST_F(KeyInBoxTest, FramedKeyInTakesShortTextsThroughTheSectorIndex) {
    T_CommodityLocator out;
    EXPECT_FALSE(bKeyInStockWithFrame(out, 'A'));
    const std::vector<uint8_t> before = m_screen.m_vPixels;
    vType("330\r");
    EXPECT_TRUE(bKeyInStockWithFrame(out, '2'));
    EXPECT_TRUE(out.tKey == tStock(0, 2330));
    EXPECT_EQ(m_screen.m_vPixels, before);
    // "11": its first stock 1101, whose sector index 1011 is found by "11".
    m_fix.vRecords.push_back({0, 0xFFE1, "1011", "水泥類"});
    vType("1\r");
    EXPECT_TRUE(bKeyInStockWithFrame(out, '1'));
    // The result is the key of the sector index and not that of 1101, the stock the short text led
    // to first.
    EXPECT_EQ(out.tKey.wCode(), 0xFFE1);
    vType("\r");
    EXPECT_FALSE(bKeyInStockWithFrame(out, '9'));   // "9": nothing
}

TEST_F(KeyInBoxTest, DotCodesTryContractsAndHotKeys) {
    // Stands in for the services and answers nothing except one contract code, so a hit can come
    // from bFindContractKey alone.
    class C_Contracts : public I_NavigatorServices {
    public:
        bool bKernelKeys(const std::string&, const std::string&, const std::string&, std::vector<T_StockInfoKeys>& v) override {
            v.clear();
            return false;
        }
        bool bKernelKeysForKey(const T_StockInfoKeys&, const std::string&, const std::string&,
                               std::vector<T_StockInfoKeys>& v) override {
            v.clear();
            return false;
        }
        int32_t iKernelListChanged(const std::string&) override { return 0; }
        int32_t iKernelListChangedForKey(const T_StockInfoKeys&) override { return 0; }
        bool bKernelItems(const std::string&, const std::string&, const std::string&, std::vector<T_IdText>&) override {
            return false;
        }
        bool bKernelItemsForItem(const T_IdText&, const std::string&, const std::string&, std::vector<T_IdText>&) override {
            return false;
        }
        void vListIntlCodes(int32_t, std::vector<T_IdText>&) override {}
        bool bCommodityKeyFromText(const std::string&, T_StockInfoKeys&) override { return false; }
        bool bFindContractKey(const std::string& s, T_StockInfoKeys& t) override {
            if (s != ".TXF1") return false;
            vSetRouteKey(t, 3, 0x12, 1);
            // A byte outside the route part of the key. The comparison with want, which does not
            // set it, must still succeed.
            t.abyKey[9] = 7;
            return true;
        }
        void vBuildIntlMarketMap(std::map<std::string, std::string>&) override {}
        bool bSectorKernelExists() override { return false; }
        bool bGetKindList(int32_t, std::vector<T_SectorKind>&) override { return false; }
    } contracts;
    vSetNavigatorServices(&contracts);
    vType("TXF1\r");
    T_CommodityLocator out;
    int32_t iLength = 0;
    EXPECT_EQ(iKeyInStockCode(0, '.', out, 1, 1, &iLength), 1);
    T_StockInfoKeys want;
    vSetRouteKey(want, 3, 0x12, 1);
    EXPECT_TRUE(out.tKey == want);   // bytes 0-3 only
    // contracts is a local object and has to be unregistered before the test ends. It also leaves
    // the hot key table as the remaining way to resolve the next code.
    vSetNavigatorServices(nullptr);

    // Not a contract: an old global-futures hot key of Mapping.TBL gives its text.
    C_DataSet set;
    vAddStringTable(set, "GlobalFuture_HOT_KEY_COrrespond", {"OLD_HOTKEY", "OLD_ID"}, {{".NK", "N1"}});
    vWriteMappingFile(sAt("Mapping.TBL"), set);
    vType("NK\r");
    // A fresh locator, since the check for a default key would fail on one still holding the
    // contract's key. The hot key fills szCode with the typed .NK, not with N1, and leaves the key
    // alone.
    T_CommodityLocator hot;
    EXPECT_EQ(iKeyInStockCode(0, '.', hot, 1, 1, &iLength), 1);
    EXPECT_STREQ(hot.szCode, ".NK");
    EXPECT_TRUE(hot.tKey == T_StockInfoKeys());
}

}  // namespace
