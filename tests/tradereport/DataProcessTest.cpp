// The rows of the real-time message list: the day log read whole records
// only, sorted by one time key across both kinds, arrivals appended, and
// the texts and colours of the nine columns.
#include "tradereport/DataProcess.h"

#include "display/DisplayTypes.h"
#include "shell/SystemConfig.h"

#include "TdReceiverFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

T_TdReportRecord tStock(const T_StockDeal& d) {
    const auto p = vStockDeal(d);
    return tMakeTdRecord(p.data(), int(p.size()));
}
T_TdReportRecord tFuture(const T_FutureDeal& d) {
    const auto p = vFutureDeal(d);
    return tMakeTdRecord(p.data(), int(p.size()));
}

class TdRows : public TdReceiverTest {
protected:
    void vWriteLog(const std::vector<T_TdReportRecord>& v, size_t uExtraBytes = 0) {
        std::filesystem::create_directories(m_sRoot + "/TDLOG");
        std::ofstream out(sLogFile(), std::ios::binary | std::ios::trunc);
        for (const auto& r : v) out.write(reinterpret_cast<const char*>(r.abyData), kTdRecordSize);
        out << std::string(uExtraBytes, 'x');
    }
    static T_CellInfo tCell(C_DataProcess& d, const char* pszItem, int iRow) {
        T_CellInfo c;
        C_GridView::I_Item* p = d.pFindItem(pszItem);
        EXPECT_NE(nullptr, p) << pszItem;
        if (p) p->vGetCellInfo(d.pGetRow(iRow), &c, false);
        return c;
    }
    static std::string sText(C_DataProcess& d, const char* pszItem, int iRow) { return tCell(d, pszItem, iRow).strData; }
};

TEST_F(TdRows, MissingLogGivesNoRowsAndIsCreated) {
    m_pManager.reset();
    std::filesystem::remove_all(m_sRoot + "/TDLOG");
    C_DataProcess d;
    EXPECT_EQ(0, d.iGetRowCount());
    EXPECT_EQ(nullptr, d.pGetRow(0));
    EXPECT_TRUE(std::filesystem::exists(sLogFile()));
    EXPECT_EQ("20260102.LOG", d.sLogName());
}

TEST_F(TdRows, ALogOf1000BytesGivesSevenRecords) {
    std::vector<T_TdReportRecord> v;
    for (int i = 0; i < 7; ++i) {
        T_StockDeal s;
        s.sTime = "09:00:0" + std::to_string(i);
        v.push_back(tStock(s));
    }
    vWriteLog(v, 1000 - 7 * kTdRecordSize);
    C_DataProcess d;
    ASSERT_EQ(7, d.iGetRowCount());
    EXPECT_EQ("09:00:06", sText(d, "時間", 6));
    EXPECT_EQ(nullptr, d.pGetRow(7));
    EXPECT_EQ(nullptr, d.pGetRow(-1));
}

TEST_F(TdRows, MixedKindsSortByOneTimeKeyAndEqualTimesKeepFileOrder) {
    auto s = [](const char* pszTime, const char* pszAccount) {
        T_StockDeal d;
        d.sTime = pszTime;
        d.sAccount = pszAccount;
        return tStock(d);
    };
    auto f = [](const char* pszTime, const char* pszAccount, char cKind = '3') {
        T_FutureDeal d;
        d.cKind = cKind;
        d.sTime = pszTime;
        d.sAccount = pszAccount;
        return tFuture(d);
    };
    T_TdReportRecord other;
    other.abyData[0] = '0';
    const std::vector<T_TdReportRecord> v = {
        f("103000", "A"), s("10:30:00", "B"), other,         s("09:05:03", "C"), f("090503", "D", '5'),
        s("13:20:00", "E"), f("083000", "F"), s("9:05:03", "G"), s("xx:yy", "H"),  f("10300Z", "I"),
    };
    // A comparator audit over the fixture: irreflexive and transitive.
    for (const auto& a : v) {
        EXPECT_FALSE(bTimeTextLess(a, a));
        for (const auto& b : v)
            for (const auto& c : v)
                if (bTimeTextLess(a, b) && bTimeTextLess(b, c)) EXPECT_TRUE(bTimeTextLess(a, c));
    }
    vWriteLog(v);
    C_DataProcess d;
    std::string sOrder;
    for (int i = 0; i < d.iGetRowCount(); ++i) {
        const std::string sAccount = sText(d, "帳號", i);
        sOrder += sAccount.empty() ? "-" : sAccount;
    }
    EXPECT_EQ("FCDGABE-HI", sOrder) << "unreadable times and other kinds go last, in file order";
}

TEST_F(TdRows, ArrivalsGoLastWhateverTheirTimeAndOtherSizesAreDropped) {
    T_StockDeal late;
    late.sTime = "13:00:00";
    vWriteLog({tStock(late)});
    C_DataProcess d;
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster(kTdReportChannel);
    T_StockDeal early;
    early.sTime = "08:00:00";
    const T_TdReportRecord r = tStock(early);
    c.iSend(r.abyData, kTdRecordSize);
    c.iSend(r.abyData, 100);
    d.vReceiveReports();
    ASSERT_EQ(2, d.iGetRowCount());
    EXPECT_EQ("08:00:00", sText(d, "時間", 1));
}

TEST_F(TdRows, ReaderFlushesTheReceiversLogFirst) {
    // The program's receiver writes the day log; the rows read what it kept.
    const bool bSaved = g_tConfig.bIpxDeal;
    g_tConfig.bIpxDeal = true;
    C_TD_Packet_Manager& r = C_TD_Packet_Manager::rInstance();
    r.vSetSenders("127.0.0.1");
    r.vSetWatchedAccounts({{"00001234", 0}});
    // The process's receiver keeps the log name of the day it was built on
    // (by an earlier test, on another clock) until a clearing: one brings it
    // to this test's day, which is the log the rows read.
    N_System::N_Channel::C_Channel notice;
    notice.iOpenBroadcaster(kTdFileNoticeChannel);
    notice.iSend("清盤", 5);
    r.vCheckClearing();
    notice.vClose();
    ASSERT_EQ(r.sLogName(), "20260102.LOG");
    ASSERT_TRUE(r.bOpenDayLog());
    const auto v = vDatagram(vStockDeal(T_StockDeal{}));
    r.vHandleDatagram(v.data(), int(v.size()), dwAddress("127.0.0.1"));
    {
        C_DataProcess d;
        EXPECT_EQ(1, d.iGetRowCount());
    }
    r.vSetWatchedAccounts({});
    g_tConfig.bIpxDeal = bSaved;
}

struct T_CellCase {
    const char* pszCase;
    T_TdReportRecord tRecord;
    const char* pszItem;
    std::string sText;
    int32_t iColor;
    int32_t iColorKind = COLOR_KIND_INDEX;
};

std::vector<T_CellCase> vCellCases() {
    auto fut = [](auto fn) {
        T_FutureDeal d;
        fn(d);
        return tFuture(d);
    };
    auto stk = [](auto fn) {
        T_StockDeal d;
        fn(d);
        return tStock(d);
    };
    auto name = [](const char* psz) { return [psz](T_FutureDeal& d) { d.sName = psz; }; };
    auto price = [](const char* pszPrice) {
        return [pszPrice](T_FutureDeal& d) {
            d.sName = "電子期";
            d.sPrice = pszPrice;
        };
    };
    return {
        {"futures price 12345", fut(price("12345")), "成交價格", "123.45", 15},
        {"futures price 123456", fut(price("123456")), "成交價格", "1234.6", 15},
        {"futures price 1234", fut(price("1234")), "成交價格", "12.340", 15},
        {"futures price 2345600", fut(price("2345600")), "成交價格", "23456", 15},
        {"台指 price", fut([](T_FutureDeal& d) { d.sPrice = "12345"; d.sName = "小台指"; }), "成交價格", "123", 15},
        {"empty futures price", fut(price("")), "成交價格", " ", 15},
        {"stock price as stored", stk([](T_StockDeal& d) { d.sPrice = "61.50"; }), "成交價格", "61.50", 15},
        {"stock amount cut at the point", stk([](T_StockDeal& d) { d.sAmount = "1234567.89"; }), "成交金額", "1234567", 15},
        {"futures amount negative", fut([](T_FutureDeal& d) { d.sAmount = "-000120"; }), "成交金額", "-120", 11},
        {"stock amount positive", stk([](T_StockDeal& d) { d.sAmount = "+500.5"; }), "成交金額", "+500", 12},
        {"futures quantity", fut([](T_FutureDeal& d) { d.sQuantity = "00030"; }), "成交股數", "30", 15},
        {"futures time", fut([](T_FutureDeal& d) { d.sTime = "093015"; }), "時間", "09:30:15", 14},
        {"stock time", stk([](T_StockDeal&) {}), "時間", "09:30:05", 14},
        {"empty account stays empty", stk([](T_StockDeal& d) { d.sAccount = ""; }), "帳號", "", 15},
        {"OTC code", stk([](T_StockDeal& d) { d.sMarket = "店頭"; }), "代碼", "2330", 2},
        {"OTC name", stk([](T_StockDeal& d) { d.sMarket = "店頭"; }), "商品名稱", "台積電;2330", 10},
        {"listed code", stk([](T_StockDeal&) {}), "代碼", "2330", 14},
        {"listed name", stk([](T_StockDeal&) {}), "商品名稱", "台積電;2330", 14},
        {"empty stock name", stk([](T_StockDeal& d) { d.sName = ""; }), "商品名稱", " ", 14},
        {"futures name", fut(name("台指期")), "商品名稱", "台指期", 14},
        {"buy", stk([](T_StockDeal& d) { d.sBuySell = "買進"; }), "買賣", "買進", 12},
        {"sell", fut([](T_FutureDeal& d) { d.sBuySell = "賣"; }), "買賣", "賣", 11},
        {"neither", stk([](T_StockDeal& d) { d.sBuySell = "X"; }), "買賣", "X", 15},
        {"市價", fut([](T_FutureDeal& d) { d.sKindText = "市價"; }), "資券", "市價", 1},
        {"資", stk([](T_StockDeal& d) { d.sKindText = "融資"; }), "資券", "融資", 1},
        {"沖銷", fut([](T_FutureDeal& d) { d.sKindText = "沖銷"; }), "資券", "沖銷", 4},
        {"券", stk([](T_StockDeal& d) { d.sKindText = "融券"; }), "資券", "融券", 4},
        {"other kind text", stk([](T_StockDeal& d) { d.sKindText = "現股"; }), "資券", "現股", 0x00A9A9A9,
         COLOR_KIND_COLORREF},
    };
}

TEST_F(TdRows, ColumnsTextsAndColours) {
    const auto vCases = vCellCases();
    std::vector<T_TdReportRecord> v;
    for (const auto& c : vCases) v.push_back(c.tRecord);
    vWriteLog(v);
    C_DataProcess d;
    ASSERT_EQ(int(vCases.size()), d.iGetRowCount());
    // The rows are sorted by time: find each case's record by its bytes.
    for (const auto& c : vCases) {
        int iRow = -1;
        for (int i = 0; i < d.iGetRowCount() && iRow < 0; ++i)
            if (std::memcmp(d.pGetRow(i), c.tRecord.abyData, kTdRecordSize) == 0) iRow = i;
        ASSERT_GE(iRow, 0) << c.pszCase;
        const T_CellInfo t = tCell(d, c.pszItem, iRow);
        EXPECT_EQ(c.sText, t.strData) << c.pszCase;
        EXPECT_EQ(c.iColor, t.iTextColor) << c.pszCase;
        EXPECT_EQ(c.iColorKind, t.iTextColorKind) << c.pszCase;
        EXPECT_EQ(0, t.iBackColor) << c.pszCase;
    }
}

TEST(TdFutureTime, WithoutARecord) { EXPECT_EQ("--:--:--", szFormatFutureTime(nullptr)); }

}  // namespace
