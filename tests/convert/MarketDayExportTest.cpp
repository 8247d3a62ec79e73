// The all-listed day file over the test server's own history: every listed
// stock's line against its history as the server made it.
#include "convert/BarTextExport.h"

#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using N_QuoteServer::C_HistoryMaker;
using N_QuoteServer::C_Universe;
using N_QuoteServer::E_Universe;

std::string sCents(uint32_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7u.%02u  ", v / 100, v % 100);
    return buf;
}

TEST(MarketDayExport, AllListedDayFileOfTheLastTradingDay) {
    std::error_code ec;
    // Both folders go first, so that neither history nor text left by an earlier run can enter the
    // comparison; the error_code form does not throw.
    std::filesystem::remove_all(N_Platform::sNativePath(".\\HIS"), ec);
    std::filesystem::remove_all(N_Platform::sNativePath(".\\TXT"), ec);
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, C_HistoryMaker::iDayOf(2024, 1, 8), 60, 1);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    const int iDay = m.vTradingDays().back();
    ASSERT_EQ(C_HistoryMaker::iDayOf(2024, 1, 5), iDay);

    std::vector<N_TextExport::T_ExportCommodity> vList;
    // The year in the heading counts from 1911, so 2024 is 113; the name of the file read below
    // starts the same way.
    std::string sExpected = "113-0105\r\n 代碼   股            名      收          開          高          低          量\r\n";
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const auto& s = u.vStocks()[i];
        // Skipping here, not filtering beforehand, keeps i the stock's position in the whole
        // universe, which tStock is called with.
        if (s.byMarket != N_QuoteServer::kMarketListed) continue;
        N_TextExport::T_ExportCommodity c;
        c.sCode = s.sCode;
        c.sName = s.sName;
        vList.push_back(c);
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%-6s  %-16s  ", s.sCode.c_str(), s.sName.c_str());
        sExpected += prefix;
        const N_QuoteServer::T_StockHistory h = m.tStock(static_cast<int>(i));  // a value: it is made on each call
        const KIV::DayRecord46& r = h.vDays.back();
        ASSERT_EQ(iDay, +r.m_Key);
        // The first four values are prices in hundredths; the fifth is the volume, written as a
        // whole number.
        for (int f = 0; f < 4; ++f) sExpected += sCents(r.m_aValue[f]);
        char vol[32];
        std::snprintf(vol, sizeof vol, "%10u  ", r.m_aValue[4]);
        sExpected += std::string(vol) + "\r\n";
    }
    // With no listed stock the expected text would be the heading alone.
    ASSERT_FALSE(vList.empty());
    N_TextExport::g_iExportKind = 0;
    ASSERT_TRUE(N_TextExport::bExportDayBarsAll(iDay, 0, vList));
    std::ifstream in(N_Platform::sNativePath(".\\TXT\\DAY\\1130105DD.TXT"), std::ios::binary);
    EXPECT_EQ(sExpected, std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace
