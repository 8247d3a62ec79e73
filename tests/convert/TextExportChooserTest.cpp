// The chooser's entries over a small installed name table: the shown codes,
// the display texts, the colours per kind and the key texts.
#include "convert/TextExportChooser.h"
#include "convert/TextExportLists.h"

#include "decode/NameTableWriter.h"
#include "feed/NameID.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "gui/TextSearchDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

// Checks how the chooser turns loaded names and keys into search entries, each with a shown text,
// a returned key and a colour. The fixture installs a table of six names before each of its tests
// and takes it out afterwards; the stock kinds 0 to 2 get their entries from it. The helpers for
// contracts, international keys and index order take their input as arguments, so their tests need
// no fixture. A kind that has a list succeeds even when that list is empty, whereas a kind without
// one returns false.
TEST(TextExportChooser, ShownCodes) {
    // The dot belongs to the shown text only: stored 7000 becomes .7000, while 1000, 4000 and 2330
    // come back unchanged.
    const std::pair<const char*, const char*> kCases[] = {
        {"1000", "1000"}, {"4000", "4000"}, {"7000", ".7000"}, {"9001", ".9001"}, {"2330", "2330"}};
    for (const auto& [pszStored, pszShown] : kCases) EXPECT_EQ(pszShown, sChooserShownCode(pszStored)) << pszStored;
}

// bBuildChooserEntries takes no table argument, so the table has to be installed before a test
// calls it.
class TextExportChooserTable : public ::testing::Test {
protected:
    void SetUp() override {
        C_NameTableWriter w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        const struct {
            uint8_t byKind;
            const char* pszCode;
            const char* pszName;
        } kRows[] = {{0, "1000", "加權指數"}, {0, "2330", "台積電"}, {0, "7000", "類股"}, {1, "4000", "櫃買指數"},
                     {1, "5347", "世界"},     {2, "03001", "權一"}};
        std::vector<T_StockNameRecord> vRecords;
        std::vector<std::vector<int32_t>> vMembership;
        // Numbers run on across the kinds in row order: 1000 gets 1, 4000 gets 4 and 03001 gets 6.
        // EntriesPerKind repeats these numbers in its expected keys, so adding or moving a row
        // means changing them there too.
        uint16_t wCode = 1;
        for (const auto& r : kRows) {
            vRecords.push_back(C_NameTableWriter::tStock(r.byKind, wCode++, r.pszCode, r.pszName));
            // Pushed together with the record so that both vectors keep the same order; each stock
            // is a member of the one category numbered like its kind.
            vMembership.push_back({r.byKind});
        }
        w.vAddStocks(vRecords);
        w.vAddCategoryBits(vMembership, 4);
        w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"),
                          C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1"),
                          C_NameTableWriter::tCategory(2, "權證", "K2", "2")});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        // A fatal failure here ends SetUp and GoogleTest skips the test body, so no test runs on a
        // table that did not load; p still owns the table and frees it.
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        // release() gives up ownership, so the fixture must not delete the table itself.
        vInstallStockNameTable(p.release());
    }
    // Without this a later test in the same program could find these six rows still installed.
    void TearDown() override { vInstallStockNameTable(nullptr); }
};

// Builds the expected key from number and kind, so the tests pin which stock an entry returns and
// not how a key is spelled.
std::string sKeyOf(uint16_t wCode, uint16_t wKind) {
    T_StockInfoKeys k;
    k.vSetCode(wCode);
    k.vSetKind(wKind);
    return T_StockInfoKeys::sKeyText(k);
}

TEST_F(TextExportChooserTable, EntriesPerKind) {
    struct Case {
        int iKind;
        const char* pszCategory;
        std::vector<std::string> vTexts;
        std::vector<std::string> vKeys;
        int iColour;
    };
    // A text is a blank, the shown code filled to six places, another blank and the name: 2330 is
    // followed by three blanks, .7000 by two. The entry colour goes with the kind (14, 10, 15),
    // unlike the heading's, which is 15 for all three.
    const Case kCases[] = {
        {0, "上市股票", {" 1000   加權指數", " 2330   台積電", " .7000  類股"}, {sKeyOf(1, 0), sKeyOf(2, 0), sKeyOf(3, 0)}, 14},
        {1, "上櫃股票", {" 4000   櫃買指數", " 5347   世界"}, {sKeyOf(4, 1), sKeyOf(5, 1)}, 10},
        {2, "權證", {" 03001  權一"}, {sKeyOf(6, 2)}, 15},
    };
    for (const Case& c : kCases) {
        T_SearchItem tCategory;
        std::vector<T_SearchItem> v;
        ASSERT_TRUE(bBuildChooserEntries(c.iKind, tCategory, v));
        EXPECT_EQ(c.pszCategory, tCategory.sName);
        EXPECT_EQ(c.pszCategory, tCategory.sReturn);
        EXPECT_EQ(15, tCategory.iColour);
        // Has to stop the test on a mismatch, because the loop indexes the expected vectors by the
        // size of v.
        ASSERT_EQ(c.vTexts.size(), v.size()) << c.iKind;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(c.vTexts[i], v[i].sName);
            EXPECT_EQ(c.vKeys[i], v[i].sReturn);
            EXPECT_EQ(c.iColour, v[i].iColour);
        }
    }
}

// The futures and emerging kinds list their kernels' commodities; without
// those kernels the category heading stands over an empty list.
TEST_F(TextExportChooserTable, KernelKindsWithoutKernelsGiveAnEmptyList) {
    const std::pair<int, const char*> kCases[] = {{3, "摩根台指"}, {4, "台指期貨"}, {112, "興櫃股票"}};
    for (const auto& [iKind, pszCategory] : kCases) {
        T_SearchItem tCategory;
        // Starts with one leftover entry, so the empty check proves that the builder clears the
        // caller's vector.
        std::vector<T_SearchItem> v(1);
        EXPECT_TRUE(bBuildChooserEntries(iKind, tCategory, v)) << iKind;
        EXPECT_EQ(pszCategory, tCategory.sName);
        EXPECT_EQ(15, tCategory.iColour);
        EXPECT_TRUE(v.empty());
    }
}

TEST(TextExportChooser, ContractEntriesShowCodeAndName) {
    // MSCI0124 is longer than the six places: it is not cut, and one blank still parts it from the
    // name.
    const struct {
        const char* pszCode;
        const char* pszName;
        const char* pszShown;
    } kCases[] = {{"TXF", "台指近", " TXF    台指近"}, {"TXFA4", "台指期01", " TXFA4  台指期01"}, {"MSCI0124", "摩台", " MSCI0124 摩台"}};
    for (const auto& c : kCases) {
        const T_SearchItem t = tChooserEntry(c.pszCode, c.pszName, "key");
        EXPECT_EQ(c.pszShown, t.sName);
        EXPECT_EQ("key", t.sReturn);
        EXPECT_EQ(14, t.iColour);
    }
}

// The international kinds list their kernel's keys or the international
// daily data; with neither loaded the heading stands over an empty list.
TEST_F(TextExportChooserTable, InternationalKindsWithoutDataGiveAnEmptyList) {
    const std::pair<int, const char*> kCases[] = {{10, "國際金融"}, {11, "國際指數"}, {12, "國際個股"}, {13, "原物料"}};
    for (const auto& [iKind, pszCategory] : kCases) {
        T_SearchItem tCategory;
        std::vector<T_SearchItem> v(1);
        EXPECT_TRUE(bBuildChooserEntries(iKind, tCategory, v)) << iKind;
        EXPECT_EQ(pszCategory, tCategory.sName);
        EXPECT_TRUE(v.empty());
    }
}

// Keys of two parts only; the text shown up to its ';', the key the whole
// text; sorted by what is shown, entries shown alike all kept.
TEST(TextExportChooser, InternationalEntriesSplitSortAndKeepAlikes) {
    const std::map<std::string, std::string> m = {{"464,IBM;US", "US-IBM"}, {"464,AAPL;US", "US-Apple"},
                                                  {"480,ZN", "Zinc"},       {"464,X,Y", "three parts"},
                                                  {"nocomma", "one part"}, {"480,A;C", "Same"},
                                                  {"480,A;B", "Same"},     {",lead", "empty id"}};
    // The code between ',' and ';' follows the name, so "464,IBM;US" named "US-IBM" shows "US-IBM
    // IBM". The two "Same A" entries stay in the map's key order, B before C. "464,X,Y", "nocomma"
    // and ",lead" give no entry.
    const std::vector<std::pair<std::string, std::string>> kShownAndKey = {
        {"Same A", "480,A;B"}, {"Same A", "480,A;C"}, {"US-Apple AAPL", "464,AAPL;US"}, {"US-IBM IBM", "464,IBM;US"},
        {"Zinc ZN", "480,ZN"}};
    const std::vector<T_SearchItem> v = vIntlChooserEntries(m);
    ASSERT_EQ(kShownAndKey.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(kShownAndKey[i].first, v[i].sName) << i;
        EXPECT_EQ(kShownAndKey[i].second, v[i].sReturn) << i;
        EXPECT_EQ(14, v[i].iColour);
    }
}

// Mapping.TBL's symbols pick and order the index records; without them the
// kernel order stays.
TEST(TextExportChooser, IndexRecordsFollowTheMappingOrder) {
    const std::vector<T_NameID> vRecords{{1, "DJIA"}, {2, "SPY"}, {3, "USJPY"}, {4, "NOTLISTED"}};
    // With the order in use, MISSING has no record and is passed over, and NOTLISTED is dropped
    // because the order does not name it. The flag matters when the order is empty: false keeps
    // all four records, true gives none.
    const struct {
        bool bOrder;
        std::vector<std::string> vOrder;
        std::vector<int> vIds;
    } kCases[] = {{false, {}, {1, 2, 3, 4}},
                  {true, {"USJPY", "DJIA", "MISSING", "SPY"}, {3, 1, 2}},
                  {true, {}, {}}};
    for (const auto& c : kCases) {
        std::vector<int> vIds;
        for (const T_NameID& t : vOrderIntlIndexRecords(vRecords, c.bOrder, c.vOrder)) vIds.push_back(t.iID);
        EXPECT_EQ(c.vIds, vIds) << c.bOrder << " " << c.vOrder.size();
    }
}

// Kinds whose lists are not offered give no menu (the entry has no commodity).
TEST_F(TextExportChooserTable, KindsWithoutAListChooseNothing) {
    for (int iKind : {-1, 5, 9}) {
        T_SearchItem tCategory;
        std::vector<T_SearchItem> v;
        EXPECT_FALSE(bBuildChooserEntries(iKind, tCategory, v)) << iKind;
        // A non-empty start value shows that a refused choice leaves the caller's code as it was.
        std::string sCode = "x";
        EXPECT_EQ(-1, iChooseCommodity(iKind, sCode));
        EXPECT_EQ("x", sCode);
    }
}

}  // namespace
