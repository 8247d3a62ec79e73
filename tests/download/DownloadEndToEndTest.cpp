// The daily download against the test quote server in-process: the
// technical-analysis kind of the last two trading days connects in download
// mode, is acknowledged, receives the days' files into the data root,
// closes the transfer and returns to real time; the conversion then writes
// the days' bars and raises the kind's stored date in TELEDATE.SET.
#include "broker/BrokerConversion.h"
#include "download/DailyDownload.h"
#include "download/GHRTransManger.h"
#include "download/HlyStore.h"
#include "download/OIBroDB.h"
#include "download/StockDmKind.h"
#include "download/TeleData.h"
#include "download/TeleDialog.h"
#include "gui/DateRange.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "download/TeleTransfer.h"

#include "support/TeleTestSupport.h"

#include "decode/StockNameLookup.h"
#include "feed/ServerEvents.h"
#include "foundation/Channel.h"
#include "foundation/SQLiteDb.h"
#include "decode/StockNameTable.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "chart/datasource/ShareholdingData.h"
#include "history/RingFile.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/Universe.h"

#include "support/LoopbackTestSupport.h"
#include "support/GuiTestScreen.h"

#include <optional>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <future>
#include <thread>

namespace {

// The program's run over the live session, with the boxes and keys of a
// screen that nobody looks at.
class C_LiveSessionEnv : public I_TeleRunEnv {
public:
    explicit C_LiveSessionEnv(const std::string& sServer) : m_sServer(sServer) {}
    bool bSessionUp() override { return m_r.bSessionUp(); }
    void vStopKernels() override { m_r.vStopKernels(); }
    void vStartKernels() override { m_r.vStartKernels(); }
    void vCloseConnection() override { m_r.vCloseConnection(); }
    int iGetState() override { return m_r.iGetState(); }
    void vSetState(int iState) override { m_r.vSetState(iState); }
    void vSetConnectMode(const std::string& s) override {
        vModes.push_back(s);
        m_r.vSetConnectMode(s);
    }
    std::string sServerAddress() override { return m_sServer; }
    bool bAddressValid(const std::string& s) override { return m_r.bAddressValid(s); }
    bool bOpenTransport(const std::string& s) override { return m_r.bOpenTransport(s); }
    bool bLogin() override { return m_r.bLogin(); }
    void vShowDisconnectReason() override {}
    bool bExitRequested() override { return false; }
    void vSendNamedCommand(const std::string& s) override {
        vCommands.push_back(s);
        m_r.vSendNamedCommand(s);
    }
    bool bRealUser() override { return m_r.bRealUser(); }
    bool bSendComplete() override { return m_r.bSendComplete(); }
    void vClearSendComplete() override { m_r.vClearSendComplete(); }
    void vOpenEvents() override { m_r.vOpenEvents(); }
    bool bNextEvent(std::string& s) override { return m_r.bNextEvent(s); }
    void vCloseEvents() override { m_r.vCloseEvents(); }
    // A key only for the report of the failed kinds and the notice: they are
    // read and closed.
    int iPollKey() override {
        N_Platform::vSleep(1);
        return vReport.empty() && !bNoticeShown ? 0 : 13;
    }
    void vSleep(uint32_t) override { N_Platform::vSleep(1); }
    bool bBackFillUserTicks() override { return true; }
    bool bTakeEmergencyMark() override { return g_bEmergencyDocArrived.exchange(false); }
    void vShowEmergencyNotice() override { bNoticeShown = true; }
    void vApplyFileCommands() override {}
    void vClearKernelMarkets(const char*) override {}
    void vShowReport(const std::vector<std::string>& v) override { vReport = v; }
    void vHideReport() override {}
    void vInfoBox(const std::string&, int) override {}
    bool bDownloadNewVersion() override { return false; }
    bool bConversionRunning() override { return m_pData && m_pData->bRunning(); }
    bool bStartConversionThread() override { return m_pData && m_pData->bStart(kTeleThreadLowest); }
    bool bAutoLogin() override { return m_r.bAutoLogin(); }
    bool bLanClient() override { return m_r.bLanClient(); }
    void vCheckNameTables() override { m_r.vCheckNameTables(); }

    std::vector<std::string> vModes, vCommands, vReport;
    // The conversion thread the screen starts (none: the test runs it).
    N_TeleHistory::C_TeleData* m_pData = nullptr;
    bool bNoticeShown = false;

private:
    I_TeleRunEnv& m_r = rProgramTeleRunEnv();
    std::string m_sServer;
};

// The conversion's surroundings that this run does not need.
class C_QuietConvertEnv : public I_TeleConvertEnv {
public:
    void vCleanSubsFolder() override {}
    void vUnpackPkz() override {}
    void vUnpackPlz() override {}
    bool bRunDownloadedProgram(const std::string&) override { return false; }
    void vConvertDropFolder() override {}
    bool bReloadIdTable() override { return false; }
    void vReadIndexLastDay(int&, int32_t&) override {}
    bool bCheckAlarmHistoryUpdate(int, int32_t) override { return false; }
    void vRefreshAlarmSettings(const char*) override {}
    void vAnnounce(const char*) override {}
    void vTeleMessage(const std::string&) override {}
    void vTeleTransType(const std::string& s) override { sTransType = s; }
    void vClearTeleLines() override {}
    void vClearStartMark() override {}
    std::string sTransType;
};

// The server's wall clock: the moment the session test's stepped clock
// starts from, so that the server plays the day the program's clock shows,
// whatever the machine's date.
constexpr time_t kServerNow = 1765900000;

int iServerTradeDay() {
    tm tmNow{};
    localtime_r(&kServerNow, &tmNow);
    return N_QuoteServer::C_HistoryMaker::iDayOf(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday);
}

std::vector<KIV::DayRecord46> vDayRecords(const char* pszId) {
    KIV::DayHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(pszId)) return {};
    std::vector<KIV::DayRecord46> v(f.m_iRecordCount);
    v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
    return v;
}

class DownloadEndToEndTest : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    DownloadEndToEndTest() : C_LoopbackSessionTest(50000) {}
    void SetUp() override {
        vOpenSession("tq-tele-dl");
        std::filesystem::create_directories(m_root / "SYSTEM" / "01");
        vSetTeleScreen(&m_tBoxes);
        vSetTeleTransfer(&m_tTransfer);
        vSetTeleDiskFree([] { return int64_t(1) << 34; });
        // Below the multi-day figure: day by day, as on a small machine.
        vSetTeleFreeMemory([] { return int32_t(100000); });
        vSetTeleSleep([](uint32_t) { N_Platform::vSleep(1); });
        KIV::vSetHisSleep([](uint32_t) {});
        m_manager = std::thread([this] { vManager(); });
    }
    // The kernel manager's part of the session: events, sends, notices.
    void vManager() {
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            N_Platform::vSleep(1);
        }
    }
    void TearDown() override {
        m_bStop = true;
        m_manager.join();
        KIV::vSetHisSleep(nullptr);
        vSetTeleSleep(nullptr);
        vSetTeleFreeMemory(nullptr);
        vSetTeleDiskFree(nullptr);
        vSetTeleTransfer(nullptr);
        vSetTeleScreen(nullptr);
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        vCloseSession();
    }
    void vInstallServerNames(const N_QuoteServer::C_QuoteServer& rServer) {
        const std::vector<uint8_t> vNames = rServer.rMarket().vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    }
    // The run on a thread of its own while the clock moves: no faster than
    // the machine (the transfer's 5,000 ms window without a message is never
    // reached by a slow turn alone), or by fnStep's milliseconds a turn.
    int iRun(N_TeleHistory::C_AllHisData& tTable, I_TeleRunEnv& rEnv, std::function<uint32_t()> fnStep = {}) {
        auto f = std::async(std::launch::async, [&] { return iDailyDownload(tTable, rEnv); });
        for (int i = 0; i < 600000 && f.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i) {
            m_clock.m_dwTick += fnStep ? fnStep() : 1;
            N_Platform::vSleep(1);
        }
        EXPECT_EQ(std::future_status::ready, f.wait_for(std::chrono::seconds(0)));
        return f.get();
    }
    bool bExists(const std::string& sName) const { return std::filesystem::exists(m_root / sName); }
    // Only the technical-analysis kind chosen, for the days given.
    N_TeleHistory::T_TeleKindItem* pChooseDm(N_TeleHistory::C_AllHisData& tTable, int32_t lFirst, int32_t lLast) {
        for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
        N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind("DM");
        p->pHisData->lInitKind();
        p->bChosen = true;
        p->lStartDay = lFirst;
        p->lEndDay = lLast;
        return p;
    }
    // The server on the injected wall clock.
    N_QuoteServer::C_QuoteServer& rStartTeleServer(N_QuoteServer::T_ServerOptions t) {
        t.fnWallClock = [] { return kServerNow; };
        return rStartServer(t);
    }
    N_QuoteServer::C_QuoteServer& rServerWith(N_QuoteServer::T_ServerOptions t) {
        t.sScenario = "tele-trans";
        N_QuoteServer::C_QuoteServer& r = rStartTeleServer(t);
        m_sServer = r.rOptions().sAddress;
        return r;
    }
    int32_t lLastTradingDay(const N_QuoteServer::C_QuoteServer& r) const {
        return N_QuoteServer::C_HistoryMaker(r.rMarket().rUniverse(), r.rOptions().dwSeed, iServerTradeDay())
            .vTradingDays()
            .back();
    }

    C_TeleBoxRecorder m_tBoxes;
    C_TeleTransfer m_tTransfer;
    std::atomic<bool> m_bStop{false};
    std::thread m_manager;
};

TEST_F(DownloadEndToEndTest, TheLastTwoTradingDaysOfTheTechnicalKindAreDownloadedConvertedAndDated) {
    N_QuoteServer::T_ServerOptions t;
    t.sScenario = "tele-trans";
    N_QuoteServer::C_QuoteServer& rServer = rStartTeleServer(t);
    m_sServer = rServer.rOptions().sAddress;
    vInstallServerNames(rServer);

    const N_QuoteServer::C_HistoryMaker maker(rServer.rMarket().rUniverse(), t.dwSeed, iServerTradeDay());
    const std::vector<int>& vDays = maker.vTradingDays();
    ASSERT_GE(vDays.size(), 2u);
    const int32_t lFirst = vDays[vDays.size() - 2], lLast = vDays.back();

    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    N_TeleHistory::T_TeleKindItem* pDm = tTable.pFindKind("DM");
    ASSERT_NE(nullptr, pDm->pHisData);
    pDm->pHisData->lInitKind();
    pDm->bChosen = true;
    pDm->lStartDay = lFirst;
    pDm->lEndDay = lLast;

    C_LiveSessionEnv env(m_sServer);
    const int iResult = iRun(tTable, env);
    if (iResult != 1)
        for (const std::string& sLine : rServer.vLog()) ADD_FAILURE() << sLine;
    ASSERT_EQ(1, iResult);
    EXPECT_TRUE(pDm->bResult);
    EXPECT_TRUE(env.vReport.empty());
    // Download mode, acknowledged, the days' sessions, the closing one, and
    // back to real time.
    EXPECT_EQ("TeleTrans", env.vModes.front());
    EXPECT_EQ("RealTime", env.vModes.back());
    EXPECT_GE(rServer.iFindLog("-> #TS_ACKNOWLEDGE"), 0);
    for (int32_t d : {lFirst, lLast}) {
        const std::string sDay = sTeleDayText(d);
        EXPECT_GE(rServer.iFindLog("request code 132 days " + std::to_string(d) + "-" + std::to_string(d)), 0) << sDay;
        for (const char* psz : {".DD5", ".5M4", ".IBS", ".HLY"}) {
            EXPECT_GE(rServer.iFindLog("-> :READ " + sDay + psz + " status 1"), 0) << sDay << psz;
            EXPECT_TRUE(bExists(sDay + psz)) << sDay << psz;
        }
    }
    EXPECT_GE(rServer.iFindLog("-> :DONE (the closing session)"), 0);
    EXPECT_NE(env.vCommands.end(), std::find(env.vCommands.begin(), env.vCommands.end(), "NEW_TELE"));
    EXPECT_EQ("RE_LOGIN", env.vCommands.back());
    EXPECT_TRUE(rServer.bWaitLog("NEW_TELE noted"));

    // The conversion thread's run, here on the test's thread.
    tData.vRunOnce();
    EXPECT_EQ(1, tData.m_bDone.load());
    EXPECT_TRUE(pDm->bResult);
    ASSERT_TRUE(pDm->pHisData->bLoadTeleDate());
    EXPECT_EQ(lLast, pDm->pHisData->lGetTeleDate("DM"));
    EXPECT_EQ(lLast, pDm->pHisData->lLastConvertedDay());
    // The files of converted days are gone; 2330's bars of both days are
    // the history's.
    for (int32_t d : {lFirst, lLast})
        for (const char* psz : {".DD5", ".d_5", ".5M4", ".5_4", ".IBS", ".HLY"}) EXPECT_FALSE(bExists(sTeleDayText(d) + psz));
    // The days' long/short lines are in their store, with stocks on both sides.
    T_HLYData tHly;
    ASSERT_TRUE(tHly.bLoad());
    for (int32_t d : {lFirst, lLast}) {
        ASSERT_EQ(1u, tHly.m_amSeries[0].count(d));
        EXPECT_GT(tHly.m_amSeries[0].at(d).alCount[0] + tHly.m_amSeries[1].at(d).alCount[0], 0);
    }
    const auto& vStocks = rServer.rMarket().rUniverse().vStocks();
    const auto it = std::find_if(vStocks.begin(), vStocks.end(), [](const auto& s) { return s.sCode == "2330"; });
    ASSERT_NE(vStocks.end(), it);
    const std::vector<KIV::DayRecord46> vHistory = maker.tStock(static_cast<int>(it - vStocks.begin())).vDays;
    const std::vector<KIV::DayRecord46> vStored = vDayRecords("2330");
    ASSERT_EQ(2u, vStored.size());
    for (size_t k = 0; k < 2; ++k) {
        const KIV::DayRecord46& h = vHistory[vHistory.size() - 2 + k];
        EXPECT_EQ(h.m_Key, vStored[k].m_Key);
        for (int f = 0; f < 5; ++f) EXPECT_EQ(+h.m_aValue[f], +vStored[k].m_aValue[f]) << "day " << k << " F" << f + 1;
    }
}

// With 權證資訊 chosen the kind asks for the warrant files too (code 156):
// the day's warrant day and minute files come, and the day counts as
// converted, the warrants' bars of the day the history's.
TEST_F(DownloadEndToEndTest, WithTheWarrantsChosenTheirFilesComeAndTheDayCountsAsConverted) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const int32_t lDay = lLastTradingDay(rServer);
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    N_TeleHistory::T_TeleKindItem* pDm = pChooseDm(tTable, lDay, lDay);
    tTable.pFindKind("SUBS")->bChosen = true;
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    EXPECT_TRUE(pDm->bResult);
    const std::string sDay = sTeleDayText(lDay);
    EXPECT_GE(rServer.iFindLog("request code 156 days " + std::to_string(lDay) + "-" + std::to_string(lDay)), 0);
    for (const char* psz : {".DD6", ".5M5"}) {
        EXPECT_GE(rServer.iFindLog("-> :READ " + sDay + psz + " status 1"), 0) << psz;
        EXPECT_TRUE(bExists(sDay + psz)) << psz;
    }
    tData.vRunOnce();
    EXPECT_TRUE(pDm->bResult);
    ASSERT_TRUE(pDm->pHisData->bLoadTeleDate());
    EXPECT_EQ(lDay, pDm->pHisData->lGetTeleDate("DM"));
    // Converted: the day's files, the warrants' too, are gone.
    for (const char* psz : {".DD5", ".5M4", ".DD6", ".D_6", ".5M5", ".5_5"}) EXPECT_FALSE(bExists(sDay + psz)) << psz;
    const N_QuoteServer::C_Universe& u = rServer.rMarket().rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, rServer.rOptions().dwSeed, iServerTradeDay());
    ASSERT_FALSE(u.vWarrants().empty());
    for (size_t j = 0; j < u.vWarrants().size(); ++j) {
        const N_QuoteServer::T_Warrant& w = u.vWarrants()[j];
        SCOPED_TRACE(w.sCode);
        const KIV::DayRecord46 tWant = maker.tWarrant(int(j), maker.tStock(w.iUnderlying)).vDays.back();
        const std::vector<KIV::DayRecord46> vStored = vDayRecords(w.sCode.c_str());
        ASSERT_EQ(1u, vStored.size());
        EXPECT_EQ(lDay, vStored[0].m_Key);
        for (int f = 0; f < 5; ++f) EXPECT_EQ(+tWant.m_aValue[f], +vStored[0].m_aValue[f]) << "F" << f + 1;
    }
}

// The server's switches, one run each.
TEST_F(DownloadEndToEndTest, TheIndexFuturesKindBringsTheLastTwoDaysOfTheNearMonth) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const N_QuoteServer::C_Universe& u = rServer.rMarket().rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, rServer.rOptions().dwSeed, iServerTradeDay());
    const std::vector<int>& vDays = maker.vTradingDays();
    const int32_t lFirst = vDays[vDays.size() - 2], lLast = vDays.back();
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind("TFEINDEX");
    ASSERT_NE(nullptr, p->pHisData);
    p->pHisData->lInitKind();
    p->bChosen = true;
    p->lStartDay = lFirst;
    p->lEndDay = lLast;
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    for (int32_t d : {lFirst, lLast})
        for (const char* psz : {".fd4", ".fm4", ".fd6", ".fm6"})
            EXPECT_TRUE(bExists(sTeleDayText(d) + psz)) << sTeleDayText(d) << psz;
    tData.vRunOnce();
    EXPECT_TRUE(p->bResult);
    EXPECT_EQ(lLast, p->pHisData->lLastConvertedDay());
    ASSERT_TRUE(p->pHisData->bLoadTeleDate());
    EXPECT_EQ(lLast, p->pHisData->lGetTeleDate("TFEINDEX"));
    for (int32_t d : {lFirst, lLast}) EXPECT_FALSE(bExists(sTeleDayText(d) + ".df4") || bExists(sTeleDayText(d) + ".mf6"));
    // The TX near month (the product's first contract) and its continuous series.
    const auto itTx = std::find_if(u.vFutures().begin(), u.vFutures().end(), [&](const auto& c) {
        return u.vFuturesProducts()[size_t(c.iProduct)].sCode == "TX";
    });
    ASSERT_NE(u.vFutures().end(), itTx);
    const N_QuoteServer::T_FuturesHistory h = maker.tFutures(static_cast<int>(itTx - u.vFutures().begin()), false);
    // The files hold prices in hundredths, the maker's bars TX's whole points.
    const uint32_t uX = u.vFuturesProducts()[size_t(itTx->iProduct)].iDecimals <= 0 ? 100 : 10;
    for (const uint8_t byMonth : {h.byMonth, uint8_t(0xFF)}) {
        KIV::TFEHisFile f(true);
        ASSERT_TRUE(f.bOpenFutureKey(KIV::T_HisKeyParts{byMonth, h.wIndex, h.byRoute, 0})) << int(byMonth);
        std::vector<KIV::DayRecord46> v(f.m_iRecordCount);
        v.resize(size_t(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        ASSERT_EQ(2u, v.size());
        for (size_t k = 0; k < 2; ++k) {
            const KIV::DayRecord46& d = h.vDays[h.vDays.size() - 2 + k];
            EXPECT_EQ(d.m_Key, v[k].m_Key);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(+d.m_aValue[i] * (i < 4 ? uX : 1), +v[k].m_aValue[i]) << int(byMonth) << " F" << i + 1;
        }
    }
}

TEST_F(DownloadEndToEndTest, AFailedKindIsReportedAndTheRunStillClosesAndReturns) {
    N_QuoteServer::T_ServerOptions t;
    t.iTeleFailCode = 132;
    N_QuoteServer::C_QuoteServer& rServer = rServerWith(t);
    const int32_t lDay = lLastTradingDay(rServer);
    N_TeleHistory::C_AllHisData tTable;
    N_TeleHistory::T_TeleKindItem* pDm = pChooseDm(tTable, lDay, lDay);
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    EXPECT_FALSE(pDm->bResult);
    // Five attempts of the day, each refused with READ status 0.
    EXPECT_EQ(5, rServer.iCountLog("request code 132 fails (switch)"));
    EXPECT_EQ(5, rServer.iCountLog(" status 0"));
    EXPECT_GE(rServer.iFindLog("-> :DONE (the closing session)"), 0);
    ASSERT_EQ(1u, env.vReport.size());
    EXPECT_NE(std::string::npos, env.vReport[0].find("資料傳輸未完成!!"));
    EXPECT_FALSE(bExists(sTeleDayText(lDay) + ".DD5"));
}

TEST_F(DownloadEndToEndTest, ADownloadOnlyAccountWaitsForTheResendThenLogsInAgainAndCloses) {
    N_QuoteServer::T_ServerOptions t;
    t.bTekUser = true;
    N_QuoteServer::C_QuoteServer& rServer = rServerWith(t);
    const int32_t lDay = lLastTradingDay(rServer);
    N_TeleHistory::C_AllHisData tTable;
    N_TeleHistory::T_TeleKindItem* pDm = pChooseDm(tTable, lDay, lDay);
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    EXPECT_TRUE(pDm->bResult);
    EXPECT_GE(rServer.iFindLog("-> #TEK_USER"), 0);
    EXPECT_GE(rServer.iFindLog("-> #TS_SEND_OK"), 0);
    EXPECT_TRUE(g_tConnectFlags.bSendComplete);
    // No "NEW_TELE" for this account: RE_LOGIN, the resend, RE_LOGIN, closed.
    EXPECT_EQ(std::vector<std::string>({"AP_TELE_TRANS", "RE_LOGIN", "RE_LOGIN"}), env.vCommands);
    EXPECT_EQ(kApStatusEscape, iGetTSState());
}

TEST_F(DownloadEndToEndTest, WithoutTheAcknowledgementTheRunDoesNotStart) {
    N_QuoteServer::T_ServerOptions t;
    t.bTeleNoAck = true;
    N_QuoteServer::C_QuoteServer& rServer = rServerWith(t);
    const int32_t lDay = lLastTradingDay(rServer);
    N_TeleHistory::C_AllHisData tTable;
    N_TeleHistory::T_TeleKindItem* pDm = pChooseDm(tTable, lDay, lDay);
    C_LiveSessionEnv env(m_sServer);
    // Once the server has let the request pass, the six waits of 250,000 ms
    // go by quickly.
    EXPECT_EQ(0, iRun(tTable, env, [&] { return rServer.iFindLog("download not acknowledged") >= 0 ? 2000u : 1u; }));
    // The download session's login waits for the acknowledgement itself.
    EXPECT_GE(rServer.iCountLog("download not acknowledged (switch)"), 1);
    EXPECT_EQ(-1, rServer.iFindLog("transfer request"));
    EXPECT_TRUE(pDm->bResult);  // not requested: left as it was
}

TEST_F(DownloadEndToEndTest, AnEmergencyNoticeDeliveredWithTheFilesIsShown) {
    N_QuoteServer::T_ServerOptions t;
    t.bTeleEmergencyDoc = true;
    N_QuoteServer::C_QuoteServer& rServer = rServerWith(t);
    const int32_t lDay = lLastTradingDay(rServer);
    N_TeleHistory::C_AllHisData tTable;
    pChooseDm(tTable, lDay, lDay);
    C_LiveSessionEnv env(m_sServer);
    g_bEmergencyDocArrived = false;
    ASSERT_EQ(1, iRun(tTable, env));
    EXPECT_GE(rServer.iFindLog("-> :READ EMERGY.DOC status 1"), 0);
    EXPECT_TRUE(bExists("EMERGY.DOC"));
    EXPECT_TRUE(env.bNoticeShown);
}

TEST_F(DownloadEndToEndTest, ASilentServerEndsEachSessionAfterItsWindowAndTheRunGoesOn) {
    N_QuoteServer::T_ServerOptions t;
    t.iTeleSilentCode = 132;
    N_QuoteServer::C_QuoteServer& rServer = rServerWith(t);
    const int32_t lDay = lLastTradingDay(rServer);
    N_TeleHistory::C_AllHisData tTable;
    N_TeleHistory::T_TeleKindItem* pDm = pChooseDm(tTable, lDay, lDay);
    C_LiveSessionEnv env(m_sServer);
    C_TraceCapture trace;
    // Once the server is silent, the 5,000 ms windows pass quickly.
    EXPECT_EQ(1, iRun(tTable, env, [&] { return rServer.iFindLog("download silent from") >= 0 ? 20u : 1u; }));
    EXPECT_FALSE(pDm->bResult);
    EXPECT_EQ(1, rServer.iCountLog("transfer request code=132"));
    EXPECT_EQ(-1, rServer.iFindLog("-> :DONE"));
    int iTimeOuts = 0;
    for (const std::string& s : trace.vLines()) iTimeOuts += s.find("C_ExDB TimeOut") != std::string::npos;
    // Five attempts of the day and the closing session.
    EXPECT_EQ(6, iTimeOuts);
    EXPECT_EQ("RE_LOGIN", env.vCommands.back());
}

// The screen's host: no log of flushes, and each pause a real millisecond so
// that the screen's loop leaves the machine to the run and the conversion.
class C_QuietScreenHost : public guitest::C_ScriptedHost {
public:
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override { N_Platform::vSleep(1); }
};

// The clock of the session test at 14:00 of the server's trade day: the
// screen's "today" is the day the server plays.
class C_TradeDayClock : public N_Platform::I_Clock {
public:
    C_TradeDayClock(N_TestLoopback::C_SteppedClock& r, int iDay) : m_r(r) {
        int y = 0, m = 0, d = 0;
        N_DialogBoxes::vCivilFromDay(iDay, y, m, d);
        m_tNow = N_Platform::T_LocalTime{y, m, d, 14, 0, 0, 0, 1};
    }
    uint32_t dwTickCount() override { return m_r.dwTickCount(); }
    N_Platform::T_LocalTime tLocalTime() override { return m_tNow; }
    int64_t llUnixTime() override { return m_r.llUnixTime(); }
    N_TestLoopback::C_SteppedClock& m_r;
    N_Platform::T_LocalTime m_tNow;
};

// Screen 115 on a headless screen against the server started past the close.
class DownloadScreenTest : public DownloadEndToEndTest {
protected:
    void SetUp() override {
        DownloadEndToEndTest::SetUp();
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().vbSplitAllowed = {false};
        T_BackendOptions o;
        o.sMonitors = "1280x1024";
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        ASSERT_TRUE(bCreateScreens());
        for (int q : {16, 20, 24, 32, 40}) vSetBitmapFont(q, guitest::pMakeTestFont(q));
        ASSERT_TRUE(bInitScreenFontSizes());
        vCreateInputQueues(1);
        m_pHost = std::make_unique<C_QuietScreenHost>();
    }
    void TearDown() override {
        m_pHost.reset();
        N_Platform::vSetClock(&m_clock);
        vCreateInputQueues(0);
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vFreeBitmapFonts();
        DownloadEndToEndTest::TearDown();
    }
    bool bBoxShown(const std::string& s) const {
        return m_tBoxes.bHas("status:" + s);
    }
    std::unique_ptr<C_QuietScreenHost> m_pHost;
    // Outlives the session's manager thread, which reads the clock until
    // the fixture's tear-down stops it.
    std::optional<C_TradeDayClock> m_oTradeClock;
};

TEST_F(DownloadScreenTest, EnterOnTheDailyDownloadWithTheTechnicalKindBringsTodaysBarAndTheEndMessage) {
    N_QuoteServer::T_ServerOptions t;
    t.sScenario = "tele-trans";
    // The last minutes of the session played fast, so that the day has its
    // trades; once closed, the server serves today.
    t.dRate = 1;
    t.iStart = 13 * 3600 + 28 * 60;
    t.dSpeed = 60;
    N_QuoteServer::C_QuoteServer& rServer = rStartTeleServer(t);
    m_sServer = rServer.rOptions().sAddress;
    vInstallServerNames(rServer);
    const int32_t lToday = iServerTradeDay();
    m_oTradeClock.emplace(m_clock, lToday);
    N_Platform::vSetClock(&*m_oTradeClock);
    // The program in real time while the session closes.
    vConnect();
    ASSERT_TRUE(bDrive([&] { return rServer.iFindLog("at 13:30 (status") >= 0; }, 2000000));
    // The server's date is the injected clock's, not the machine's.
    {
        tm tmNow{};
        localtime_r(&kServerNow, &tmNow);
        char sz[64];
        std::snprintf(sz, sizeof sz, "-> date packet %04d-%02d-%02d", tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday);
        EXPECT_GE(rServer.iFindLog(sz), 0) << sz;
    }

    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    // Only 技術分析 chosen, as the trader left it in the settings.
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = tTable.rRow(i).sKey == "DM";
    tTable.vSaveChoices();
    N_TeleHistory::T_TeleKindItem* pDm = tTable.pFindKind("DM");
    ASSERT_EQ("技術分析", pDm->sName);

    C_LiveSessionEnv env(m_sServer);
    env.m_pData = &tData;
    g_iTeleStartMark = 0;
    C_TraceCapture trace;
    std::string sDmLine;
    auto f = std::async(std::launch::async, [&] {
        return N_TeleHistory::bHistoryDownloadScreen(false, tData, env, [&](N_TeleHistory::C_TeleDialog& d) {
            for (int i = 0; i < d.m_tKinds.iCount(); ++i)
                if (tTable.rRow(i).sKey == "DM") sDmLine = d.m_tKinds.m_vItems[static_cast<size_t>(i)].sText;
        });
    });
    m_pHost->vPost(13);
    bool bEnded = false;
    for (int i = 0; i < 600000 && !bEnded; ++i) {
        m_clock.m_dwTick += 1;
        N_Platform::vSleep(1);
        bEnded = bBoxShown("電傳轉檔完畢");
        ASSERT_NE(std::future_status::ready, f.wait_for(std::chrono::seconds(0)));
    }
    ASSERT_TRUE(bEnded);
    m_pHost->vPost(27);
    ASSERT_EQ(std::future_status::ready, f.wait_for(std::chrono::seconds(30)));
    EXPECT_FALSE(f.get());
    tData.vStop();
    // The row offered today ... today.
    const std::string sDay = sTeleDayText(lToday, true);
    EXPECT_EQ(std::string("技術分析   ") + sDay + " 至 " + sDay, sDmLine);
    EXPECT_GE(rServer.iFindLog("request code 132 days " + std::to_string(lToday) + "-" + std::to_string(lToday)), 0);
    EXPECT_EQ(1, g_iTeleStartMark.load());
    EXPECT_EQ(0, tData.m_bDone.load());
    ASSERT_TRUE(pDm->pHisData->bLoadTeleDate());
    EXPECT_EQ(lToday, pDm->pHisData->lGetTeleDate("DM"));
    const std::vector<KIV::DayRecord46> vStored = vDayRecords("2330");
    ASSERT_FALSE(vStored.empty());
    EXPECT_EQ(lToday, static_cast<int32_t>(vStored.back().m_Key));
}

// The depository-holdings and block-trade kinds of the newest day of 2330's
// weekly holdings: the server sends the day's .GHX, .GHR and .DD4, and the
// conversion fills the holdings ring, the distribution store and the
// big-volume files with the history's figures.
TEST_F(DownloadEndToEndTest, TheHoldingsAndBlockTradeKindsOfAHoldingsDayFillTheRingTheStoreAndTheFiles) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const auto& vStocks = rServer.rMarket().rUniverse().vStocks();
    const auto it = std::find_if(vStocks.begin(), vStocks.end(), [](const auto& s) { return s.sCode == "2330"; });
    ASSERT_NE(vStocks.end(), it);
    const N_QuoteServer::C_HistoryMaker maker(rServer.rMarket().rUniverse(), rServer.rOptions().dwSeed, iServerTradeDay());
    const std::vector<KIV::DayRecord46> vHistory = maker.tStock(static_cast<int>(it - vStocks.begin())).vDays;
    const std::vector<uint8_t> vGhr = N_QuoteServer::vGhrRecords(rServer.rOptions().dwSeed, *it, vHistory);
    ASSERT_GE(vGhr.size(), sizeof(T_GHRRecord));
    T_GHRRecord tLast;
    std::memcpy(&tLast, vGhr.data() + vGhr.size() - sizeof tLast, sizeof tLast);
    const int32_t lDay = tLast.sDay;

    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    for (const char* pszKey : {"GHR", "BigVol"}) {
        N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind(pszKey);
        ASSERT_NE(nullptr, p->pHisData) << pszKey;
        p->pHisData->lInitKind();
        p->bChosen = true;
        p->lStartDay = lDay;
        p->lEndDay = lDay;
    }
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    const std::string sDay = sTeleDayText(lDay);
    for (const char* psz : {".GHX", ".GHR", ".DD4"}) EXPECT_TRUE(bExists(sDay + psz)) << psz;
    tData.vRunOnce();
    for (const char* psz : {".GHX", ".GHR", ".DD4"}) EXPECT_FALSE(bExists(sDay + psz)) << psz;
    // The ring holds the history's record of the day.
    C_FILE_GHR ring;
    T_GHRRecord a[1];
    ASSERT_EQ(1, ring.iReadFile("2330", 1, a, sizeof a));
    EXPECT_EQ(lDay, a[0].sDay);
    EXPECT_EQ(+tLast.alValue[0], +a[0].alValue[0]);
    EXPECT_EQ(+tLast.alValue[1], +a[0].alValue[1]);
    EXPECT_EQ(lDay, tTable.pFindKind("GHR")->pHisData->lLastConvertedDay());
    // The store's brackets of 2330 add up to its holding, in shares, and
    // the depository's total row last says so too.
    GHRTransManger store;
    std::vector<T_EquityData> vRows;
    ASSERT_TRUE(store.bGetData("2330", vRows));
    ASSERT_FALSE(vRows.empty());
    double dShares = 0;
    for (const T_EquityData& r : vRows) {
        EXPECT_EQ(lDay, +r.ym);
        if (&r != &vRows.back()) dShares += std::strtod(r.Share, nullptr);
    }
    EXPECT_NEAR(double(tLast.alValue[0]) * 1000, dShares, 16.0);
    EXPECT_NEAR(double(tLast.alValue[0]) * 1000, std::strtod(vRows.back().Share, nullptr), 16.0);
    int32_t lPrev = 0, lLastYm = 0;
    std::vector<int32_t> vDays;
    EXPECT_TRUE(store.bHasData(lPrev, lLastYm, vDays));
    EXPECT_EQ(lDay, lLastYm);
    // The block-trade day as mkhistory folds it: volume plus block, the
    // money figure the same, the block alone in the third value.
    KIV::BigVolDayHisFile big(true);
    ASSERT_TRUE(big.bOpen("2330"));
    KIV::CommonFloatRecord<short, 4> r{};
    ASSERT_EQ(1, big.iRead(0, &r, 1));
    const auto itDay = std::find_if(vHistory.begin(), vHistory.end(), [&](const auto& d) { return d.m_Key == lDay; });
    ASSERT_NE(vHistory.end(), itDay);
    const float fBlock = lDay % 5 == 0 ? std::floor(float(itDay->m_aValue[4]) / 10) : 0;
    EXPECT_EQ(lDay, +r.m_Key);
    EXPECT_FLOAT_EQ(float(itDay->m_aValue[4]) + fBlock, +r.m_aValue[0]);
    EXPECT_FLOAT_EQ(+r.m_aValue[0], +r.m_aValue[1]);
    EXPECT_FLOAT_EQ(fBlock, +r.m_aValue[2]);
    EXPECT_EQ(lDay, tTable.pFindKind("BigVol")->pHisData->lLastConvertedDay());
}

// The emerging-stock day kind of the last two trading days: the server
// sends each day's .DD2 from the history, the conversion writes every
// emerging stock's bars as mkhistory's and dates the kind.
TEST_F(DownloadEndToEndTest, TheEmergingKindsLastTwoDaysGiveEachEmergingStockTheHistorysBars) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const N_QuoteServer::C_Universe& u = rServer.rMarket().rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, rServer.rOptions().dwSeed, iServerTradeDay());
    const std::vector<int>& vDays = maker.vTradingDays();
    ASSERT_GE(vDays.size(), 2u);
    const int32_t lFirst = vDays[vDays.size() - 2], lLast = vDays.back();
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind("OCS");
    ASSERT_NE(nullptr, p->pHisData);
    p->pHisData->lInitKind();
    p->bChosen = true;
    p->lStartDay = lFirst;
    p->lEndDay = lLast;
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    for (int32_t d : {lFirst, lLast}) EXPECT_TRUE(bExists(sTeleDayText(d) + ".DD2")) << d;
    tData.vRunOnce();
    for (int32_t d : {lFirst, lLast}) EXPECT_FALSE(bExists(sTeleDayText(d) + ".DD2")) << d;
    EXPECT_EQ(lLast, p->pHisData->lLastConvertedDay());
    int iStocks = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        if (u.vStocks()[i].byMarket != N_QuoteServer::kMarketEmerging) continue;
        ++iStocks;
        const std::vector<KIV::DayRecord46> vHistory = maker.tStock(static_cast<int>(i)).vDays;
        KIV::DayHisFile f(true);
        ASSERT_TRUE(f.bOpen(u.vStocks()[i].sCode.c_str())) << u.vStocks()[i].sCode;
        std::vector<KIV::DayRecord46> vWritten(f.m_iRecordCount);
        vWritten.resize(static_cast<size_t>(std::max(0, f.iReadRecords(vWritten.data(), f.m_iRecordCount))));
        ASSERT_EQ(2u, vWritten.size()) << u.vStocks()[i].sCode;
        for (const KIV::DayRecord46& w : vWritten) {
            const auto it = std::find_if(vHistory.begin(), vHistory.end(), [&](const auto& h) { return h.m_Key == w.m_Key; });
            ASSERT_NE(vHistory.end(), it);
            const auto a = KIV::aValuesOf(w), b = KIV::aValuesOf(*it);
            for (int k = 0; k < 6; ++k) EXPECT_EQ(b[static_cast<size_t>(k)], a[static_cast<size_t>(k)]) << u.vStocks()[i].sCode << " " << k;
        }
    }
    EXPECT_GT(iStocks, 0);
}

// The trade date past its close: the emerging kind brings today's bar of
// every emerging stock as the server played it (the bar an emerging
// stock's day chart then ends on).
TEST_F(DownloadEndToEndTest, TheEmergingKindOfTheTradeDateBringsTodaysBarAsPlayed) {
    N_QuoteServer::T_ServerOptions t;
    t.sScenario = "tele-trans";
    t.dRate = 1;
    t.iStart = 13 * 3600 + 28 * 60;
    t.dSpeed = 60;
    N_QuoteServer::C_QuoteServer& rServer = rStartTeleServer(t);
    m_sServer = rServer.rOptions().sAddress;
    vInstallServerNames(rServer);
    const int32_t lToday = iServerTradeDay();
    vConnect();
    ASSERT_TRUE(bDrive([&] { return rServer.iFindLog("at 13:30 (status") >= 0; }, 2000000));
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind("OCS");
    p->pHisData->lInitKind();
    p->bChosen = true;
    p->lStartDay = lToday;
    p->lEndDay = lToday;
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    tData.vRunOnce();
    EXPECT_EQ(lToday, p->pHisData->lLastConvertedDay());
    const auto& vEmerging = rServer.rMarket().vEmerging();
    ASSERT_FALSE(vEmerging.empty());
    int iTraded = 0;
    for (const auto& e : vEmerging) {
        const std::vector<KIV::DayRecord46> v = vDayRecords(e.sCode.c_str());
        ASSERT_EQ(1u, v.size()) << e.sCode;
        EXPECT_EQ(lToday, +v[0].m_Key);
        const auto a = KIV::aValuesOf(v[0]);
        if (e.iOpen > 0) {
            ++iTraded;
            EXPECT_EQ(std::vector<uint32_t>({uint32_t(e.iLast), uint32_t(e.iOpen), uint32_t(e.iHigh), uint32_t(e.iLow),
                                             uint32_t(e.iTotal), 1u}),
                      std::vector<uint32_t>(a.begin(), a.begin() + 6))
                << e.sCode;
        } else {
            EXPECT_EQ(uint32_t(e.iReference), a[0]) << e.sCode;
        }
    }
    EXPECT_GT(iTraded, 0) << "no emerging stock traded in the minutes played";
}

// The five chip kinds of the last trading day: each is asked for with its
// code; the institutional and foreign-investor files come; the
// foreign-investor kind converts them into 2330's ring and its date, while
// the institutional kind, still at its stand-in here, keeps its files and
// its date; the others find no files and convert nothing.
TEST_F(DownloadEndToEndTest, TheChipKindsOfADayAskWithTheirCodesAndConvertWhatCame) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const int32_t lDay = lLastTradingDay(rServer);
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    std::map<std::string, int32_t> mapBefore;
    for (const char* pszKey : {"PQ", "TWF", "JP", "BAS", "TOP"}) {
        N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind(pszKey);
        ASSERT_NE(nullptr, p->pHisData) << pszKey;
        mapBefore[pszKey] = p->pHisData->lInitKind();
        p->bChosen = true;
        p->lStartDay = lDay;
        p->lEndDay = lDay;
    }
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    for (int iCode : {135, 131, 137, 141, 133})
        EXPECT_GE(rServer.iFindLog("request code " + std::to_string(iCode) + " days " + std::to_string(lDay) + "-" +
                                   std::to_string(lDay)),
                  0)
            << iCode;
    const std::string sDay = sTeleDayText(lDay);
    for (const char* psz : {".QSD", ".QS1", ".TWF", ".TWO"}) EXPECT_TRUE(bExists(sDay + psz)) << psz;
    C_TraceCapture trace;
    tData.vRunOnce();
    EXPECT_EQ(1, tData.m_bDone.load());
    for (const char* psz : {".TWF", ".TWO"}) EXPECT_FALSE(bExists(sDay + psz)) << psz;
    for (const char* psz : {".QSD", ".QS1"}) EXPECT_TRUE(bExists(sDay + psz)) << psz;
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: institutional conversion"));
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: price-volume conversion"));
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: broker-branch conversion"));
    N_TeleHistory::C_HisData& rTwf = *tTable.pFindKind("TWF")->pHisData;
    EXPECT_EQ(lDay, rTwf.lLastConvertedDay());
    ASSERT_TRUE(rTwf.bLoadTeleDate());
    EXPECT_EQ(std::max(lDay, mapBefore["TWF"]), rTwf.lGetTeleDate("TWF"));
    for (const char* pszKey : {"PQ", "JP", "TOP"}) EXPECT_EQ(mapBefore[pszKey], rTwf.lGetTeleDate(pszKey)) << pszKey;
}

// The broker-branch kind with the broker stores installed: the day's
// ".BK0" is asked for with the kind's code, converted into TOP.DB,
// TURNOVER.DB and INFO.DB and deleted, and TOP.DB's stored range ends on it.
TEST_F(DownloadEndToEndTest, TheBrokerKindConvertsTheServedDayIntoTheBrokerStores) {
    N_QuoteServer::C_QuoteServer& rServer = rServerWith({});
    vInstallServerNames(rServer);
    const int32_t lDay = lLastTradingDay(rServer);
    vSetBrokerConversion(&rProgramBrokerConversion());
    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind("TOP");
    p->pHisData->lInitKind();
    p->bChosen = true;
    p->lStartDay = lDay;
    p->lEndDay = lDay;
    C_LiveSessionEnv env(m_sServer);
    ASSERT_EQ(1, iRun(tTable, env));
    EXPECT_GE(rServer.iFindLog("request code 133 days " + std::to_string(lDay) + "-" + std::to_string(lDay)), 0);
    const std::string sDay = sTeleDayText(lDay);
    ASSERT_TRUE(bExists(sDay + ".BK0"));
    tData.vRunOnce();
    EXPECT_EQ(1, tData.m_bDone.load());
    EXPECT_FALSE(bExists(sDay + ".BK0"));
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen("HIS\\BROKER\\TOP.DB", true));
    const std::string sDate = sDay.substr(0, 4) + "-" + sDay.substr(4, 2) + "-" + sDay.substr(6, 2);
    EXPECT_GT(db.iQueryInt(("select count(*) from Top where Date='" + sDate + "'").c_str()), 0);
    EXPECT_EQ(lDay, p->pHisData->lLastConvertedDay());
    C_SQLiteDb turnover;
    ASSERT_TRUE(turnover.bOpen("HIS\\BROKER\\TURNOVER.DB", true));
    EXPECT_GT(turnover.iQueryInt("select count(*) from Turnover"), 0);
    vSetBrokerConversion(nullptr);
}

// The margin and lending kind into a data root prepared as mkhistory
// prepares it: the trade date downloaded and converted continues 2330's
// margin ring and brings its lending and day-trade rows into the store.
TEST_F(DownloadScreenTest, EnterOnTheDailyDownloadWithTheMarginKindBringsTodaysMarginAndLending) {
    N_QuoteServer::T_ServerOptions t;
    t.sScenario = "tele-trans";
    t.dRate = 1;
    t.iStart = 13 * 3600 + 28 * 60;
    t.dSpeed = 60;
    N_QuoteServer::C_QuoteServer& rServer = rStartServer(t);
    m_sServer = rServer.rOptions().sAddress;
    vInstallServerNames(rServer);
    const int32_t lToday = iServerTradeDay();
    const N_QuoteServer::C_Universe& u = rServer.rMarket().rUniverse();
    const std::vector<int> vDays = N_QuoteServer::C_HistoryMaker(u, t.dwSeed, lToday).vTradingDays();
    {
        const N_QuoteServer::C_MarginHistory h(u, t.dwSeed, vDays);
        int n = 0;
        ASSERT_TRUE(h.bWriteAll(n, nullptr));
        ASSERT_TRUE(h.bWriteMarketStatistics(n, nullptr));
    }
    const int32_t lHistoryEnd = vDays.back();
    m_oTradeClock.emplace(m_clock, lToday);
    N_Platform::vSetClock(&*m_oTradeClock);
    vConnect();
    ASSERT_TRUE(bDrive([&] { return rServer.iFindLog("at 13:30 (status") >= 0; }, 2000000));

    C_QuietConvertEnv tConvertEnv;
    N_TeleHistory::C_TeleData tData(&tConvertEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = tTable.rRow(i).sKey == "OI";
    tTable.vSaveChoices();
    N_TeleHistory::T_TeleKindItem* pOi = tTable.pFindKind("OI");
    ASSERT_EQ("融資融券", pOi->sName);
    EXPECT_EQ(lHistoryEnd, pOi->pHisData->lLastConvertedDay()) << "the newest day of the listed margin ring";

    C_LiveSessionEnv env(m_sServer);
    env.m_pData = &tData;
    N_System::N_Channel::C_Channel tNotices;
    tNotices.iOpenListener("HisDataUpdate");
    auto f = std::async(std::launch::async, [&] { return N_TeleHistory::bHistoryDownloadScreen(false, tData, env, {}); });
    m_pHost->vPost(13);
    bool bEnded = false;
    for (int i = 0; i < 600000 && !bEnded; ++i) {
        m_clock.m_dwTick += 1;
        N_Platform::vSleep(1);
        bEnded = bBoxShown("電傳轉檔完畢");
        ASSERT_NE(std::future_status::ready, f.wait_for(std::chrono::seconds(0)));
    }
    ASSERT_TRUE(bEnded);
    m_pHost->vPost(27);
    ASSERT_EQ(std::future_status::ready, f.wait_for(std::chrono::seconds(30)));
    EXPECT_FALSE(f.get());
    tData.vStop();
    EXPECT_GE(rServer.iFindLog("request code 134 days " + std::to_string(lToday) + "-" + std::to_string(lToday)), 0);
    EXPECT_EQ(lToday, pOi->pHisData->lLastConvertedDay());
    for (const char* psz : {".OOY", ".OOT", ".OOW"}) EXPECT_FALSE(bExists(sTeleDayText(lToday) + psz)) << psz;
    // 2330's margin ring ends on today; the store holds today's rows.
    C_FILE_OI ring;
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(ring.bGetLastKeys("2330", iFirst, iLast));
    EXPECT_EQ(lToday, iLast);
    EXPECT_EQ(static_cast<int>(std::min<size_t>(vDays.size(), 60)) + 1, ring.iCount("2330"));
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_BorrowSum> mBorrow;
    std::map<std::string, T_DayTradeSum> mTrade;
    db.iReadBorrowRange(lToday, lToday, mBorrow);
    db.iReadDayTradeRange(lToday, lToday, mTrade);
    db.vCommitAndClose();
    ASSERT_EQ(1u, mBorrow.count("2330"));
    EXPECT_GT(mBorrow["2330"].dLimit, 0);
    ASSERT_EQ(1u, mTrade.count("2330"));
    EXPECT_GT(mTrade["2330"].lVolume, 0);
    bool bNotice = false;
    const unsigned char* p = nullptr;
    int iLength = 0;
    while (tNotices.bFront(p, iLength)) {
        bNotice = bNotice || (iLength == 10 && std::string(reinterpret_cast<const char*>(p)) == "updateOI");
        tNotices.vPopFront();
    }
    EXPECT_TRUE(bNotice);
}

}  // namespace
