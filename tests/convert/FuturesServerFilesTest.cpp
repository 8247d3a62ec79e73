// The test quote server's futures institutional and large-trader files of a
// day, converted as the history download converts them: the stores then
// hold the generator's own figures, and the day file of the index future
// the same record that mkhistory writes for it.
#include "convert/FuOpJPDB.h"
#include "convert/TransFutureJP.h"
#include "convert/TransLargeTrade.h"
#include "download/TeleHistory.h"
#include "history/HisKinds.h"
#include "history/TopJPDB.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TeleDownload.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The keys mkhistory gives the index futures 7000-7003: all months, code word, route.
bool bServerFutureKey(const std::string& sCode, uint8_t (&ab)[11]) {
    std::memset(ab, 0, sizeof ab);
    if (sCode.size() != 5 || sCode.compare(0, 3, "700") != 0 || sCode[3] > '3') return false;
    ab[0] = 0xFF;
    ab[1] = static_cast<uint8_t>(sCode[3] - '0');
    ab[3] = N_QuoteServer::kTaifexKind;
    return true;
}

class FuturesServerFiles : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFutureJPKeyResolver(&bServerFutureKey);
    }
    void TearDown() override {
        vSetFutureJPKeyResolver(nullptr);
        C_TempDataRoot::TearDown();
    }
    const N_QuoteServer::C_MarketData m_market{7};
};

TEST_F(FuturesServerFiles, ConvertTheGeneratorsOwnFigures) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, 20450, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const int iDay = maker.vTradingDays().back();
    const std::string sDay = sTeleDayText(iDay);
    const std::string sTl = h.sTlFile(iDay);
    const std::vector<uint8_t> vZip = N_QuoteServer::vZipOneEntry(sDay + ".TL_", sTl);
    vWrite(sDay + ".FOQ", h.sFoqFile(iDay));
    vWrite(sDay + ".TLD", std::string(vZip.begin(), vZip.end()));
    ASSERT_TRUE(vConvertFutureJPDay(iDay, true, ""));
    ASSERT_TRUE(bConvertLargeTradeDay(iDay, "TLD", "TL_", true, ""));
    EXPECT_FALSE(bExists(sDay + ".FOQ"));
    EXPECT_FALSE(bExists(sDay + ".TLD"));

    for (int iTable = 0; iTable < 2; ++iTable) {
        const std::vector<T_FuOpJPRow> v = h.vFuOpRows(iDay, iTable == 1);
        ASSERT_FALSE(v.empty());
        C_FuOpJPDB db;
        db.m_iTable = iTable;
        ASSERT_TRUE(db.bOpen());
        for (const T_FuOpJPRow& r : v) {
            T_FuOpJPRow t;
            t.iDay = r.iDay;
            t.sProduct = r.sProduct;
            t.sIdentity = r.sIdentity;
            ASSERT_TRUE(db.bGetRow(t)) << r.sIdentity;
            EXPECT_EQ(std::vector<int32_t>(t.alValue, t.alValue + 12), std::vector<int32_t>(r.alValue, r.alValue + 12));
        }
    }
    C_TopJPDB top;
    ASSERT_TRUE(top.bOpen());
    const std::vector<T_TopJPRecord> vTop = h.vLargeTraders(iDay);
    ASSERT_FALSE(vTop.empty());
    for (const T_TopJPRecord& r : vTop) {
        T_TopJPRecord t{};
        std::memcpy(static_cast<void*>(&t), &r, 5);
        ASSERT_TRUE(top.bReadDay(t, iDay));
        EXPECT_EQ(std::memcmp(reinterpret_cast<const unsigned char*>(&t) + 15, reinterpret_cast<const unsigned char*>(&r) + 15, 40), 0);
    }
    // The index future's condensed record: foreign, dealers, trusts; traded, then held.
    const std::vector<N_QuoteServer::T_FuturesPositionDay> vPos = h.vFuturesPositions(0);
    ASSERT_FALSE(vPos.empty());
    const N_QuoteServer::T_FuturesPositionDay& d = vPos.back();
    ASSERT_EQ(d.iDay, iDay);
    uint8_t abKey[11];
    ASSERT_TRUE(bServerFutureKey("7000A", abKey));
    KIV::JPFutureHisFile f(true);
    f.m_bExistingOnly = true;
    ASSERT_TRUE(f.bOpen(abKey));
    KIV::CommonInt32Record<short, 6> rec;
    ASSERT_EQ(f.iRead(0, &rec, 1), 1);
    int32_t al[6];
    std::memcpy(al, reinterpret_cast<const unsigned char*>(&rec) + 2, sizeof al);
    EXPECT_EQ(std::vector<int32_t>(al, al + 6), (std::vector<int32_t>{d.alTraded[0], d.alTraded[2], d.alTraded[1],
                                                                      d.alOpen[0], d.alOpen[2], d.alOpen[1]}));
}

}  // namespace
