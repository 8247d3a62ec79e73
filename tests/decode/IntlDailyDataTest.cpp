// The international daily data of CUR_IMD.DAT / CUR_OIMD.DAT (the maps,
// their display names and their loads) and the currency table of
// CVS_EINF.DAT.
#include "decode/IntlDailyData.h"

#include "support/DecodeTestRoot.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// dClose reaches the table only when vAddTable() builds a daily one; the alias rows give 0 there
// and it is not read.
struct T_Row {
    const char* pszID;
    const char* pszName;
    double dClose;
};

// Builds one table and adds it to ds. The columns must exist before the row loop, which fills
// cells by column name. Of the eight number columns only CLOSE gets a value and the rest keep
// their default 0. With bDaily false the table has just ID and FULLNAME.
void vAddTable(C_DataSet& ds, const char* pszTable, const std::vector<T_Row>& v, bool bDaily = true) {
    C_DataSetTable t(pszTable);
    C_DataSetTableRef r(&t);
    r.bAddStringColumn("ID", "");
    r.bAddStringColumn("FULLNAME", "");
    if (bDaily)
        for (const char* psz : {"OPEN", "HIGH", "LOW", "CLOSE", "VOLUME", "COUNT", "VALUE", "PE"}) r.bAddDoubleColumn(psz, 0);
    for (const T_Row& x : v) {
        C_DataSetRow row(&t);
        row.iAppendRow();
        row.tGetCell("ID").vSetString(x.pszID);
        row.tGetCell("FULLNAME").vSetString(x.pszName);
        if (bDaily) row.tGetCell("CLOSE").vSetDouble(x.dClose);
    }
    ds.bAddTable(t);
}

// What a load brings in outlives the test that made it, and a later load does not replace a held
// ID. The data is therefore reset on both sides of each test; without that, a name held from one
// test would win over the next test's rows.
class IntlDailyDataTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        DecodeTestRoot::SetUp();
        vResetIntlDailyData();
    }
    void TearDown() override {
        vResetIntlDailyData();
        DecodeTestRoot::TearDown();
    }
    void vWrite(const char* pszFile, const C_DataSet& ds) {
        std::vector<uint8_t> v;
        vSaveDataSetToBuffer(v, ds);
        vPutFile(pszFile, v);
    }
    // Binary mode writes the line ends just as the string gives them, so a mix of "\r\n" and "\n"
    // reaches the parser unchanged. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before a reload opens it.
    void vText(const char* pszFile, const std::string& s) { std::ofstream(sNative(pszFile), std::ios::binary) << s; }
};

TEST_F(IntlDailyDataTest, DisplayNamesTakeTheMarketAliasAndTheFirstRowWins) {
    C_DataSet ds;
    // Five rows but four IDs: "0700;05" comes twice, with another name and close, so the checks
    // below can tell which row was taken.
    vAddTable(ds, "ISTKDLYData",
              {{"0700;05", "騰訊", 380.5}, {"7203;07", "豐田", 2500}, {"0700;05", "後來的", 1}, {"05;XX;YY", "三段", 2},
               {"AAPL;9Z", "蘋果", 190}});
    vAddTable(ds, "MTDLYData", {{"GOLD", "黃金", 2000}});
    vWrite("CUR_IMD.DAT", ds);
    vLoadIntlDailyData();

    std::map<std::string, std::string> m;
    vBuildIntlMarketMap(m, true);
    // A key is the kind number, a comma and the ID. For "0700;05" the second part, 05, gives the
    // alias HKT; for "05;XX;YY" it is the first part, also 05. An ID whose market has no alias
    // shows the bare name, without a dash.
    const std::map<std::string, std::string> kStocks = {
        {"464,0700;05", "HKT-騰訊"},  // the built-in aliases, the market part second
        {"464,7203;07", "JPT-豐田"},
        {"464,05;XX;YY", "HKT-三段"},  // three parts: the first one
        {"464,AAPL;9Z", "蘋果"},       // no alias
    };
    EXPECT_EQ(m, kStocks);
    // The same map goes in again, still holding the four stocks. Only the gold entry may be left,
    // so the call has to empty the map before filling it.
    vBuildIntlMarketMap(m, false);
    EXPECT_EQ(m, (std::map<std::string, std::string>{{"480,GOLD", "黃金"}}));

    T_IntlDailyRecord r;
    ASSERT_TRUE(bGetIntlDailyRecord({kIntlStocks, "0700;05"}, r));
    EXPECT_EQ(r.sName, "騰訊");
    EXPECT_FLOAT_EQ(r.fClose, 380.5f);
    // An ID is found only under its own kind: a stock's ID fails as a material, and GOLD fails
    // under a number that is neither of the two kinds.
    EXPECT_FALSE(bGetIntlDailyRecord({kIntlMaterials, "0700;05"}, r));
    EXPECT_FALSE(bGetIntlDailyRecord({1584, "GOLD"}, r));

    T_IdText t;
    // The bare code carries no kind, so the call has to supply it: "GOLD" becomes 480 and
    // "7203;07" becomes 464. "GOLD;1" is in neither table and fails.
    EXPECT_TRUE(bParseIntlCode("GOLD", t));
    EXPECT_EQ(t.sToText(), "480,GOLD");
    EXPECT_TRUE(bParseIntlCode("7203;07", t));
    EXPECT_EQ(t.iId, kIntlStocks);
    EXPECT_FALSE(bParseIntlCode("GOLD;1", t));
    std::vector<T_IdText> v;
    EXPECT_TRUE(vListIntlCodes(v, true));
    ASSERT_EQ(v.size(), 4u);
    // Text order, not file order: "05;XX;YY" sorts before "0700;05" because '5' is below '7' at
    // the second character, though its row was added later.
    EXPECT_EQ(v[0].sText, "05;XX;YY");  // ID order
    EXPECT_EQ(iGetIntlKindOfTable("ISTKDLYData"), 464);
    EXPECT_EQ(iGetIntlKindOfTable("MTDLYData"), 480);
    EXPECT_EQ(iGetIntlKindOfTable("Aliases"), 0);
}

TEST_F(IntlDailyDataTest, AliasTableReplacesTheBuiltInOnesAndLoadsOnlyAdd) {
    C_DataSet ds;
    vAddTable(ds, "ISTKDLYData", {{"0700;05", "騰訊", 1}});
    vAddTable(ds, "Aliases", {{"05", "港股", 0}}, false);
    // The second file serves when the first is missing.
    vWrite("CUR_OIMD.DAT", ds);
    vLoadIntlDailyData();
    std::map<std::string, std::string> m;
    vBuildIntlMarketMap(m, true);
    // The built-in alias for 05 would have given "HKT-騰訊", so this name can only come from the
    // Aliases table of the file.
    EXPECT_EQ(m["464,0700;05"], "港股-騰訊");

    C_DataSet ds2;
    // One ID that is already held, with a new name and close, and one new ID: the first must stay
    // as it was and the second must be added.
    vAddTable(ds2, "ISTKDLYData", {{"0700;05", "改名", 9}, {"0005;05", "匯豐", 60}});
    vWrite("CUR_IMD.DAT", ds2);
    vLoadIntlDailyData();
    T_IntlDailyRecord r;
    ASSERT_TRUE(bGetIntlDailyRecord({kIntlStocks, "0700;05"}, r));
    EXPECT_EQ(r.sName, "騰訊");  // values of a held ID stay
    EXPECT_FLOAT_EQ(r.fClose, 1.0f);
    EXPECT_TRUE(bGetIntlDailyRecord({kIntlStocks, "0005;05"}, r));

    // A damaged file adds nothing and keeps what is held.
    vPutFile("CUR_IMD.DAT", {'d', 's', 'b', 0xFF, 0x01});
    vLoadIntlDailyData();
    EXPECT_TRUE(bGetIntlDailyRecord({kIntlStocks, "0005;05"}, r));
}

TEST_F(IntlDailyDataTest, CurrencyTableLinesOfThreeTokens) {
    EXPECT_FALSE(bCurrencyTableLoaded());
    vReloadCurrencyTable();  // no file: not loaded, every code the default
    EXPECT_FALSE(bCurrencyTableLoaded());
    EXPECT_EQ(GetStockUnitCurrency("0050").iUnit, 1000);
    EXPECT_EQ(GetStockUnitCurrency("0050").sCurrency, "TWD");
    EXPECT_FALSE(bHasCurrencyEntry(T_StockInfoKeys{}));

    // The first line ends in "\r\n" and its currency must still read "USD", so the carriage return
    // may not stay in the last token. The second "0050" line and the empty line must change
    // nothing.
    vText("CVS_EINF.DAT", "0050 1 USD\r\n0051  2000\tJPY\n0052 1 USD EXTRA\n0053 x CNY\n0050 5 HKD\n\n0054 10\n");
    vReloadCurrencyTable();
    EXPECT_TRUE(bCurrencyTableLoaded());
    struct {
        const char* pszCode;
        int iUnit;
        const char* pszCurrency;
    } const kCases[] = {
        {"0050", 1, "USD"},      // the first line of a code wins
        {"0052", 1000, "TWD"},   // four tokens: ignored
        {"0053", 0, "CNY"},      // an invalid unit reads 0
        {"0054", 1000, "TWD"},   // two tokens: ignored
        {"9999", 1000, "TWD"},
    };
    for (const auto& c : kCases) {
        const T_UnitCurrency u = GetStockUnitCurrency(c.pszCode);
        EXPECT_EQ(u.iUnit, c.iUnit) << c.pszCode;
        EXPECT_EQ(u.sCurrency, c.pszCurrency) << c.pszCode;
    }
    // Blanks only split: a tab is part of a token.
    EXPECT_EQ(GetStockUnitCurrency("0051").iUnit, 1000);
}

}  // namespace
