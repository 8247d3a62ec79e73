// The converters' wiring: the chip analysis reads PE, PB and yield from the
// other-data rings mkhistory writes, and the download's services are the
// converters, not their stand-ins.
#include "app/ConvertWiring.h"

#include "convert/BarTextExport.h"
#include "convert/TextExportEntry.h"

#include "download/NationIndexConvert.h"
#include "download/TeleServices.h"
#include "history/RingFile.h"
#include "markets/index/ChipSources.h"

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ConvertWiringTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_tSaved = N_ApKernel::tGetChipSources();
    }
    void TearDown() override {
        N_ApKernel::vSetChipSources(m_tSaved);
        vSetNationIndexConverter(nullptr);
        vSetNationalIndexConversion(nullptr);
        vSetRawMaterialsConversion(nullptr);
        vSetPriceVolumeConversion(nullptr);
        N_TextExport::vSetExportStatus(nullptr);
        N_TextExport::vSetTextExportHooks({});
        C_TempDataRoot::TearDown();
    }
    N_ApKernel::T_ChipSources m_tSaved;
};

// A text export of every commodity shows its file, then each commodity's
// name, in the status box as it goes.
TEST_F(ConvertWiringTest, TextExportsShowTheirProgressInTheStatusBox) {
    std::vector<std::string> vShown;
    N_TextExport::T_TextExportHooks t;
    t.fnStatus = [&](const std::string& s) { vShown.push_back(s); };
    N_TextExport::vSetTextExportHooks(t);
    vInstallConvertWiring();
    N_TextExport::T_ExportCommodity a, b;
    a.sCode = "2330";
    a.sName = "TSMC";
    b.sCode = "2317";
    b.sName = "HONHAI";
    const int iDay = 20500;
    ASSERT_TRUE(N_TextExport::bExportDayBarsAll(iDay, 0, {a, b}));
    EXPECT_EQ(vShown, (std::vector<std::string>{N_TextExport::sAllFileName(iDay, 0, false), "日線:TSMC", "日線:HONHAI"}));
}

TEST_F(ConvertWiringTest, ChipAnalysisReadsTheOtherDataRings) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 7, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 7, N_QuoteServer::C_HistoryMaker::iDayOf(2025, 12, 29), 60, 0);
    int iStock = -1;
    for (size_t i = 0; i < u.vStocks().size() && iStock < 0; ++i)
        if (u.vStocks()[i].byMarket == N_QuoteServer::kMarketListed) iStock = static_cast<int>(i);
    ASSERT_GE(iStock, 0);
    const std::string sCode = u.vStocks()[size_t(iStock)].sCode;
    const std::vector<uint8_t> v = maker.vOtherRecords(iStock, maker.tStock(iStock), 40);
    const int n = static_cast<int>(v.size() / C_FILE_OTHER::kRecordSize);
    ASSERT_GT(n, 0);
    ASSERT_EQ(n, C_FILE_OTHER().iWriteFile(sCode.c_str(), n, v.data()));

    vInstallConvertWiring();
    const N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    ASSERT_TRUE(t.fnOtherFiles);
    const auto pFiles = t.fnOtherFiles();
    std::vector<N_ApKernel::T_OtherRecord> vRead;
    ASSERT_TRUE(pFiles->bReadAll(sCode, vRead));
    ASSERT_EQ(static_cast<size_t>(n), vRead.size());
    EXPECT_EQ(0, std::memcmp(vRead.data(), v.data(), v.size()));
    // PE and PB of the newest day are there, not 0.
    const N_ApKernel::T_OtherRecord r = vRead.back();
    EXPECT_GT(+r.lPe, 0);
    EXPECT_GT(+r.lPb, 0);
    EXPECT_FALSE(pFiles->bReadAll("9999", vRead));
}

}  // namespace
