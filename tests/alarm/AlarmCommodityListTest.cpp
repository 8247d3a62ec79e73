/*
 * Checks how the typed entries of an alarm condition become its two sets: StockID, the entries as
 * typed, and KeyID, the code texts of the commodities they name. The first character of an entry
 * picks the route: 0 a single code, 1 a category, 2 a whole market, 3 a stored list. The fixture
 * writes a small name table to disk and gives the resolver a code lookup and a list reader that
 * records the files asked for. The tests then call vSetConditionStocks and compare the sets, the
 * stamp and the files. The name table folder is shared by the process, so TearDown puts the
 * earlier one back.
 */
#include "alarm/AlarmCommodityList.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/data/FormulaStockKey.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace N_Alarm;

namespace {

// Equal codes give equal keys, which the whole-key comparisons below rely on.
T_StockInfoKeys tListStock(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// Stock keys answer their code word as their StockID text.
class C_ListKeySources : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        // The code word is printed as a plain number, so the key of tListStock(2330) reads "2330"
        // in KeyID.
        s = std::to_string(k.wWord(0));
        return true;
    }
    // Refuses each text: the single codes of these tests are looked up by the resolver's own
    // fnCode.
    bool bResolveCode(const char*, std::string&, T_StockInfoKeys&) override { return false; }
};

class AlarmCommodityList : public ::testing::Test {
protected:
    void SetUp() override {
        // A run that stopped before TearDown may have left its folder behind, so it is emptied
        // first.
        fs::remove_all(N_Platform::sNativePath("AlarmNames"));
        fs::create_directories(N_Platform::sNativePath("AlarmNames"));
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 1, 2, 2, -1, -1, 0, 0});  // categories 0 and 1 are the kinds
        w.vAddStocks({W::tStock(0, 1, "1101", "台泥"), W::tStock(0, 2, "2330", "台積電"),
                      W::tStock(0, 3, "030001", "權證一"), W::tStock(1, 4, "6488", "環球晶")});
        // One set per stock, in the order above. 2330 is in categories 0 and 2, so 半導體 finds it
        // alone. The warrant 030001 has the bit of category 0 like the other two, so its bits are
        // not what keeps it out of 所有上市股.
        w.vAddCategoryBits({{0}, {0, 2}, {0}, {1}}, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                          W::tCategory(2, "半導體", "K2", "01")});
        ASSERT_TRUE(w.bWrite("AlarmNames\\XNAME8.STK"));
        // Read before the next line replaces it, else TearDown would have nothing to go back to.
        m_sOldFolder = sNameTableFolder();
        vSetNameTableFolder("AlarmNames\\");
    }
    void TearDown() override {
        vSetNameTableFolder(m_sOldFolder);
        fs::remove_all(N_Platform::sNativePath("AlarmNames"));
    }
    // Codes of digits resolve to stock keys, "TXFA"/"TXFB" to a futures key.
    C_AlarmCommodityResolver tResolver() {
        auto fnCode = [](const std::string& s, T_StockInfoKeys& k) {
            if (s.rfind("TXF", 0) == 0) {
                // TXFA and TXFB get the same key here, with month 3; whatever tells them apart
                // later comes from the resolver.
                vSetRouteKey(k, 1, 7, 3);
                return true;
            }
            // std::stoi throws on an empty text or one without digits, so both are turned away
            // before it.
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
            k = tListStock(static_cast<uint16_t>(std::stoi(s)));
            return true;
        };
        auto fnList = [this](const std::string& sName, std::vector<T_StockInfoKeys>& v) {
            // Recorded before the lookup, so that a read that fails shows up in m_vListsRead too.
            m_vListsRead.push_back(sName);
            auto it = m_mLists.find(sName);
            if (it == m_mLists.end()) return false;
            v = it->second;
            return true;
        };
        // fnList captures this fixture and the key sources are passed by address, so the resolver
        // must not be used after the test.
        return C_AlarmCommodityResolver(true, fnCode, fnList, {}, &m_sources);
    }

    std::string m_sOldFolder;
    C_ListKeySources m_sources;
    std::vector<std::string> m_vListsRead;
    std::map<std::string, std::vector<T_StockInfoKeys>> m_mLists;
};

TEST_F(AlarmCommodityList, CategoriesAndMarketsResolveThroughTheNameTable) {
    const C_AlarmCommodityResolver r = tResolver();
    struct T_Case {
        const char* pszEntry;
        T_TextSet sKeys;
    };
    const T_Case aCases[] = {
        {"2所有上市股", {"1101", "2330"}},  // not the six-character warrant
        {"2所有上櫃股", {"6488"}},
        {"2所有上市股 ", {}},  // the whole text must be equal
        {"1半導體", {"2330"}},
        {"1不存在的類股", {}},
    };
    for (const T_Case& t : aCases) {
        SCOPED_TRACE(t.pszEntry);
        T_AlarmCondition c;
        vSetConditionStocks(c, {t.pszEntry}, &r);
        EXPECT_EQ(c.KeyID, t.sKeys);
        EXPECT_EQ(c.StockID, T_TextSet{t.pszEntry}) << "the entry is kept whatever it resolves to";
    }
}

TEST_F(AlarmCommodityList, WithoutANameTableCategoriesAddNothing) {
    // Replaces the folder set in SetUp. The market and the category then find no names, while
    // "02330" needs no table and still gives "2330".
    vSetNameTableFolder("NoSuchFolder\\");
    const C_AlarmCommodityResolver r = tResolver();
    T_AlarmCondition c;
    vSetConditionStocks(c, {"2所有上市股", "1半導體", "02330"}, &r);
    EXPECT_EQ(c.KeyID, T_TextSet{"2330"});
    EXPECT_EQ(c.StockID.size(), 3u);
}

// The digit counts from 1, with 0 as the tenth list. For 潛力股 the first file has no number, 2 gives
// 01 and 0 gives 09; for 自選股 the file number is one less than the digit, so 1 gives 0 and 0 gives
// 9.
TEST_F(AlarmCommodityList, ListEntriesNameTheirFiles) {
    struct T_Case {
        const char* pszList;
        const char* pszFile;
    };
    const T_Case aCases[] = {
        {"潛力股1", "FS_STK.DAT"}, {"潛力股2", "FS_STK01.dat"}, {"潛力股9", "FS_STK08.dat"},
        {"潛力股0", "FS_STK09.dat"}, {"自選股1", "USERST0.DAT"}, {"自選股9", "USERST8.DAT"},
        {"自選股0", "USERST9.DAT"},  {"其他股1", ""},
    };
    for (const T_Case& t : aCases) EXPECT_EQ(C_AlarmCommodityResolver::sListFileName(t.pszList), t.pszFile) << t.pszList;

    // The empty key stands in the middle so that 1101 behind it shows the list is read on past it.
    m_mLists["FS_STK.DAT"] = {tListStock(2330), T_StockInfoKeys{}, tListStock(1101)};
    m_mLists["USERST0.DAT"] = {tListStock(2317)};
    const C_AlarmCommodityResolver r = tResolver();
    T_AlarmCondition c;
    vSetConditionStocks(c, {"3潛力股1", "3自選股1", "3潛力股2", "3其他股1"}, &r);
    // The files are asked for in the order of the entries. FS_STK01.dat is tried and fails; 其他股1
    // has no file name, so no read is tried for it.
    EXPECT_EQ(m_vListsRead, (std::vector<std::string>{"FS_STK.DAT", "USERST0.DAT", "FS_STK01.dat"}));
    EXPECT_EQ(c.KeyID, (T_TextSet{"1101", "2317", "2330"})) << "the empty key is skipped";
    EXPECT_EQ(c.StockID.size(), 4u) << "a list that cannot be loaded keeps its entry";
}

// A final A sets the month byte to 0xFF and a final B to 0xFE; the 3 of "TXF3" leaves the byte as
// the key had it.
TEST_F(AlarmCommodityList, FuturesCodesEndingInAOrBNameTheirOwnMonths) {
    struct T_Case {
        const char* pszCode;
        uint8_t byMonth;
    };
    for (const T_Case& t : {T_Case{"TXFA", 0xFF}, T_Case{"TXFB", 0xFE}, T_Case{"TXF3", 3}}) {
        T_StockInfoKeys k;
        vSetRouteKey(k, 1, 7, 3);
        C_AlarmCommodityResolver::vMarkFuturesMonth(k, t.pszCode);
        EXPECT_EQ(k.abyKey[0], t.byMonth) << t.pszCode;
    }
    T_StockInfoKeys k = tListStock(2330);
    C_AlarmCommodityResolver::vMarkFuturesMonth(k, "233A");
    EXPECT_EQ(k, tListStock(2330)) << "a stock key is no futures key";

    const C_AlarmCommodityResolver r = tResolver();
    T_AlarmCondition c;
    // fnCode answers one key for both codes, so without the month mark both would give one text
    // and the set would hold one element.
    vSetConditionStocks(c, {"0TXFA", "0TXFB"}, &r);
    EXPECT_EQ(c.KeyID.size(), 2u) << "two keys, two texts";
}

struct T_StampCase {
    const char* pszName;
    // The sets the condition holds before the call; vEntries is what is then entered.
    T_TextSet sStockID, sKeyID;
    std::vector<std::string> vEntries;
    T_TextSet sExpectStockID, sExpectKeyID;
    bool bStamped;
};

// The stamp moves when the resolved keys differ or when the number of entries differs from the
// stored one. In the row with the empty entry, three entries meet two stored texts, so it is
// stamped although both sets come out as they were.
TEST_F(AlarmCommodityList, ChangesStampModifyTimeStockID) {
    // The list holds 2317 alone. A condition stored with 2330 for the same list differs in content
    // but not in size, which a comparison of sizes would not notice.
    m_mLists["FS_STK.DAT"] = {tListStock(2317)};
    const T_StampCase aCases[] = {
        {"one code twice", {}, {}, {"02330", "02330"}, {"02330"}, {"2330"}, true},
        {"the same codes again", {"02317", "02330"}, {"2317", "2330"}, {"02330", "02317"}, {"02317", "02330"},
         {"2317", "2330"}, false},
        {"an empty entry counts", {"02317", "02330"}, {"2317", "2330"}, {"02330", "02317", ""}, {"02317", "02330"},
         {"2317", "2330"}, true},
        {"one of three removed", {"01101", "02317", "02330"}, {"1101", "2317", "2330"}, {"02330", "02317"},
         {"02317", "02330"}, {"2317", "2330"}, true},
        {"one code replaced", {"02317", "02330"}, {"2317", "2330"}, {"02330", "01101"}, {"01101", "02330"},
         {"1101", "2330"}, true},
        {"a list whose member changed at the same size", {"3潛力股1"}, {"2330"}, {"3潛力股1"}, {"3潛力股1"}, {"2317"},
         true},
        {"a list unchanged", {"3潛力股1"}, {"2317"}, {"3潛力股1"}, {"3潛力股1"}, {"2317"}, false},
        {"an unknown category", {"1不存在的類股"}, {}, {"1不存在的類股"}, {"1不存在的類股"}, {}, false},
        {"a code of no commodity stays bare", {}, {}, {"0ZZZ9"}, {"0ZZZ9"}, {"ZZZ9"}, true},
        {"any other tag reads as a code", {}, {}, {"92330"}, {"92330"}, {"2330"}, true},
    };
    const C_AlarmCommodityResolver r = tResolver();
    for (const T_StampCase& t : aCases) {
        SCOPED_TRACE(t.pszName);
        T_AlarmCondition c;
        c.StockID = t.sStockID;
        c.KeyID = t.sKeyID;
        // A marker value: if it is still there after the call, no stamp was written.
        c.ModifyTime.StockID = -7;
        vSetConditionStocks(c, t.vEntries, &r);
        EXPECT_EQ(c.StockID, t.sExpectStockID);
        EXPECT_EQ(c.KeyID, t.sExpectKeyID);
        EXPECT_EQ(c.ModifyTime.StockID != -7, t.bStamped);
        EXPECT_EQ(c.ModifyTime.Condition, 0) << "only the StockID stamp moves";
    }
}

// A null resolver and a disabled one behave alike: tag 0 is cut off and the rest is the key text,
// while the other entries stay in StockID and add no key.
TEST_F(AlarmCommodityList, WithoutAResolverOnlySingleCodesCountAndStayBare) {
    T_AlarmCondition c;
    vSetConditionStocks(c, {"02330", "2所有上市股", "3潛力股1", "1半導體"}, nullptr);
    EXPECT_EQ(c.KeyID, T_TextSet{"2330"});
    EXPECT_EQ(c.StockID.size(), 4u);
    const C_AlarmCommodityResolver off(false);
    T_AlarmCondition d;
    vSetConditionStocks(d, {"02330", "2所有上市股"}, &off);
    EXPECT_EQ(d.KeyID, T_TextSet{"2330"}) << "a disabled resolver keeps the bare code";
    EXPECT_TRUE(m_vListsRead.empty());
}

}  // namespace
