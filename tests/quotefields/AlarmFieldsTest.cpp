// The columns of the message lists: the registry's titles, the cells of a
// record, the newest message's background, the driver column's marks, the
// H- warrant codes, the streak texts and the row source over the list.
#include "gui/QuoteCellFormat.h"
#include "quotefields/AlarmFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace N_Quote;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
namespace AF = N_Quote::C_Quote_AlarmField;

namespace {

// Prices are integers with iDecimals places, so 58000 is 580.00 against a reference of 570.00.
// iTime counts seconds from midnight: 9 * 3600 + 5 * 60 + 7 = 32707 is shown as 09:05:07.
T_AlertRecord tRecord() {
    T_AlertRecord r;
    vSetCommodityKey(r.tKey, 0, 2330);
    r.iTime = 9 * 3600 + 5 * 60 + 7;
    r.iTrade = 58000;
    r.iReference = 57000;
    r.iBid = 57900;
    r.iAsk = 58000;
    r.iTradeVolume = 12;
    r.iTotalVolume = 3456;
    r.iDecimals = 2;
    r.byAtAsk = 1;
    std::strcpy(r.szCode, "2330");
    std::strcpy(r.szName, "台積電");
    return r;
}

// Holds the list together with the row source that is given its address, so a test can change
// l.list and see the change in the next cell. iCount is set from the records here and has to be
// kept equal if records are added later.
struct T_List {
    T_AlertList list;
    C_Quote_AlarmData data{&list};
    explicit T_List(std::vector<T_AlertRecord> v) {
        list.vRecords = std::move(v);
        list.iCount = static_cast<int32_t>(list.vRecords.size());
        list.sDriverTitle = "股名";
    }
};

// Makes a new column for each call, so nothing a column remembers carries over between cells. An
// unknown title leaves the cell at its defaults.
T_CellInfo tCell(const std::string& sTitle, T_List& l, int32_t iRow) {
    std::unique_ptr<AF::C_AlarmField_Base> p(AF::pNewItem(sTitle, 0));
    T_CellInfo c;
    if (p) p->vGetCellInfo(l.data.pGetRow(iRow), &c, false);
    return c;
}

TEST(AlarmFields, TheRegistryHasItsEighteenTitlesAndRefusesOthers) {
    ASSERT_EQ(18u, AF::vTitles().size());
    EXPECT_EQ("時間", AF::vTitles()[0]);
    EXPECT_EQ("買賣氣", AF::vTitles()[17]);
    EXPECT_EQ(nullptr, AF::pNewItem("沒有", 0));
    std::unique_ptr<AF::C_AlarmField_Base> p(AF::pNewItem("現量", 5));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(5, p->m_iData);
}

TEST(AlarmFields, CellsOfARecord) {
    T_List l({tRecord()});
    EXPECT_EQ("09:05:07", tCell("時間", l, 0).strData);
    EXPECT_EQ(14, tCell("時間", l, 0).iTextColor);
    EXPECT_EQ("台積電", tCell("股名", l, 0).strData);
    EXPECT_EQ(14, tCell("股名", l, 0).iTextColor);
    EXPECT_EQ("12", tCell("現量", l, 0).strData);
    EXPECT_EQ(12, tCell("現量", l, 0).iTextColor);
    EXPECT_EQ("3456", tCell("總量", l, 0).strData);
    EXPECT_EQ(12, tCell("買進", l, 0).iTextColor);
    EXPECT_EQ(GRID_NO_COLOR, tCell("買進", l, 0).iBackColorKind);
    EXPECT_EQ(11, tCell("賣出", l, 0).iTextColor);
    EXPECT_FALSE(tCell("漲跌", l, 0).strData.empty());
    // With the trade at the reference there is no change to show, and both cells stay empty
    // instead of showing zero. This and the edits below stay in the record, so the later checks
    // see them all together.
    l.list.vRecords[0].iTrade = l.list.vRecords[0].iReference;
    EXPECT_TRUE(tCell("漲跌", l, 0).strData.empty());
    EXPECT_TRUE(tCell("漲幅", l, 0).strData.empty());
    l.list.vRecords[0].iBid = 999999;
    EXPECT_EQ("市價", tCell("買進", l, 0).strData);
    l.list.vRecords[0].iMarket = 6;
    l.list.vRecords[0].iAsk = 50;
    EXPECT_EQ("  M ", tCell("賣出", l, 0).strData);
    l.list.vRecords[0].byAtLimitUp = 1;
    EXPECT_EQ(4, tCell("成交", l, 0).iBackColor);
    EXPECT_EQ(14, tCell("成交", l, 0).iTextColor);
}

TEST(AlarmFields, TheNewestMessageStandsOutAndEmptyRecordsShowNothing) {
    // A record left at its defaults counts as empty: its row exists and is counted, but its cells
    // have no text or text colour. Index 3 of three rows is past the end and gives null.
    T_AlertRecord empty;
    T_List l({tRecord(), tRecord(), empty});
    l.list.iNewest = 1;
    EXPECT_EQ(8, tCell("總量", l, 1).iBackColor);
    EXPECT_EQ(0, tCell("總量", l, 1).iBackColorKind);
    EXPECT_NE(8, tCell("總量", l, 0).iBackColor);
    const T_CellInfo c = tCell("總量", l, 2);
    EXPECT_TRUE(c.strData.empty());
    EXPECT_EQ(GRID_NO_COLOR, c.iTextColorKind);
    EXPECT_EQ(nullptr, l.data.pGetRow(3));
    EXPECT_EQ(3, l.data.iGetRowCount());
}

TEST(AlarmFields, TheDriverConsumesTheMarkAndTheOthersFollowIt) {
    T_List l({tRecord(), tRecord()});
    // Marks are kept by row. The column titled sDriverTitle takes the mark away and leaves its
    // answer in state the columns share; the others repeat that answer until the driver is asked
    // again. The driver therefore has to be asked first for a row.
    l.list.mMarks[1] = 1;
    std::unique_ptr<AF::C_AlarmField_Base> pDriver(AF::pNewItem("股名", 0)), pOther(AF::pNewItem("總量", 0));
    EXPECT_TRUE(pDriver->bIsChanged(l.data.pGetRow(1), 1));
    EXPECT_TRUE(pOther->bIsChanged(l.data.pGetRow(1), 1));
    EXPECT_FALSE(pDriver->bIsChanged(l.data.pGetRow(1), 1)) << "the mark was consumed";
    EXPECT_FALSE(pOther->bIsChanged(l.data.pGetRow(1), 1));
}

TEST(AlarmFields, WarrantCodesAndConditionTexts) {
    T_AlertRecord r = tRecord();
    std::strcpy(r.szCode, "H-1234");
    T_List l({r});
    // The leading "H-" becomes "70" and the digits stay, so H-1234 gives 701234. Filling the cell
    // also writes the new code into the record, as the next check shows, so whoever reads szCode
    // afterwards no longer finds the H- form.
    EXPECT_EQ("701234", tCell("代碼", l, 0).strData);
    EXPECT_STREQ("701234", l.list.vRecords[0].szCode);
    // The count goes into the text as a number, but at 100 it is written as the word for a
    // hundred. The texts for 0 and 9 carry no count.
    EXPECT_EQ("連續37筆外盤成交", AF::sConditionText(6, 37));
    EXPECT_EQ("連續百筆外盤成交", AF::sConditionText(6, 100));
    EXPECT_EQ("連續5筆大單成交", AF::sConditionText(8, 5));
    EXPECT_EQ("Tick Notify", AF::sConditionText(0, 0));
    EXPECT_EQ("破今低", AF::sConditionText(9, 0));
}

}  // namespace
