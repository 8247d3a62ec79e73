// The conversion thread over a spy of what it calls: the order of one run
// with its traces, the kinds' conversions and stored dates, RESERVE, the
// downloaded programs, an exception, and the start on its own thread.
#include "download/DailyDownload.h"
#include "download/TeleData.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "foundation/Packages.h"
#include "platform/TraceSink.h"
#include "shell/ProgramLauncher.h"
#include "shell/ExitCheck.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace N_TeleHistory;

namespace {

// One ordered log of the spy's calls and the trace lines between them.
struct T_SpyLog {
    std::mutex lock;
    std::vector<std::string> v;
    void vAdd(const std::string& s) {
        std::lock_guard<std::mutex> hold(lock);
        v.push_back(s);
    }
};

class C_SpyConvertEnv : public I_TeleConvertEnv {
public:
    explicit C_SpyConvertEnv(T_SpyLog& r) : m_r(r) {}
    void vCleanSubsFolder() override { m_r.vAdd("clean-subs"); }
    void vUnpackPkz() override { m_r.vAdd("unpack-pkz"); }
    void vUnpackPlz() override { m_r.vAdd("unpack-plz"); }
    bool bRunDownloadedProgram(const std::string& s) override {
        m_r.vAdd("program:" + s);
        return true;
    }
    void vConvertDropFolder() override {
        m_r.vAdd(std::string("drop-folder reserve=") + (g_bTeleReserve ? "1" : "0") +
                 " converting=" + (g_bTeleConverting ? "1" : "0"));
        if (m_bThrow) throw std::runtime_error("broken");
    }
    bool bReloadIdTable() override {
        m_r.vAdd("id-table");
        return true;
    }
    void vReadIndexLastDay(int& iCount, int32_t& lDay) override {
        iCount = 240;
        lDay = 19727;
    }
    bool bCheckAlarmHistoryUpdate(int iCount, int32_t lDay) override {
        m_r.vAdd("alarm-check:" + std::to_string(iCount) + ":" + std::to_string(lDay));
        return m_bAlarm;
    }
    void vRefreshAlarmSettings(const char* psz) override { m_r.vAdd(std::string("alarm-refresh:") + psz); }
    void vAnnounce(const char* psz) override { m_r.vAdd(psz); }
    void vTeleMessage(const std::string& s) override { m_r.vAdd("message:" + s); }
    void vTeleTransType(const std::string& s) override { m_r.vAdd("type:" + s); }
    void vClearTeleLines() override { m_r.vAdd("clear-lines"); }
    void vClearStartMark() override { m_r.vAdd("start-mark-cleared"); }
    T_SpyLog& m_r;
    bool m_bThrow = false;
    bool m_bAlarm = true;
};

// A kind whose conversion is logged and which then holds lConverted as its
// last converted day.
class C_SpyKind : public C_StockDmHisData {
public:
    C_SpyKind(T_SpyLog& r, int32_t lConverted) : m_r(r), m_lConverted(lConverted) {}
    bool bConvertDays(int32_t lFirst, int32_t lLast, bool bDelete) override {
        m_r.vAdd("convert:" + std::string(pszKindKey()) + ":" + std::to_string(lFirst) + "-" +
                 std::to_string(lLast) + (bDelete ? ":delete" : ":keep"));
        return true;
    }
    int32_t lLastConvertedDay() override { return m_lConverted; }
    T_SpyLog& m_r;
    int32_t m_lConverted;
};

void vTapIntoLog(void* p, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    static_cast<T_SpyLog*>(p)->vAdd("trace:" + (s.size() > 21 ? s.substr(21) : s));
}

class TeleData : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        N_Platform::vSetTraceSocketPath("/tmp/twquote-teledata-trace-" + std::to_string(::getpid()) + "/BugOut");
        N_Platform::vSetTraceTap(&vTapIntoLog, &m_tLog);
        g_bEmergyExeArrived = false;
        g_bEmergy1ExeArrived = false;
        g_bTeleConverting = false;
        g_bAlarmRefresh = false;
    }
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetTraceSocketPath("");
        C_TeleTest::TearDown();
    }
    // Only the first row chosen, a spy kind converting up to lConverted.
    void vChooseDm(C_TeleData& t, int32_t lStored, int32_t lConverted) {
        for (int i = 0; i < t.m_AllHisData.iCount(); ++i) t.m_AllHisData.rRow(i).bChosen = false;
        T_TeleKindItem& r = t.m_AllHisData.rRow(0);
        auto p = std::make_unique<C_SpyKind>(m_tLog, lConverted);
        p->lInitKind();
        p->bLoadTeleDate();
        p->vSetTeleDate("DM", lStored);
        ASSERT_TRUE(p->bSaveTeleDate());
        r.pHisData = std::move(p);
        r.bChosen = true;
        r.bResult = false;
        r.lStartDay = 19726;
        r.lEndDay = 19727;
    }
    int32_t lStoredDm(C_TeleData& t) {
        C_HisData& h = *t.m_AllHisData.rRow(0).pHisData;
        h.bLoadTeleDate();
        return h.lGetTeleDate("DM");
    }
    std::vector<std::string> vLog() {
        std::lock_guard<std::mutex> hold(m_tLog.lock);
        std::vector<std::string> v;
        for (const std::string& s : m_tLog.v)
            if (s.rfind("trace:[", 0) != 0) v.push_back(s);  // other subsystems' bracketed lines
        return v;
    }
    T_SpyLog m_tLog;
};

TEST_F(TeleData, OneRunInOrder) {
    C_SpyConvertEnv env(m_tLog);
    C_TeleData t(&env);
    vChooseDm(t, 19700, 19727);
    g_bEmergyExeArrived = true;
    g_bEmergy1ExeArrived = true;
    m_tLog.v.clear();
    t.vRunOnce();
    EXPECT_EQ(vLog(), (std::vector<std::string>{
                          "trace:轉檔thread開始",
                          "DS_TELE_START",
                          "clean-subs",
                          "unpack-pkz",
                          "message:檔案處理中請稍後",
                          "program:EMERGY.EXE",
                          "message:檔案處理完成",
                          "drop-folder reserve=0 converting=1",
                          "id-table",
                          "clear-lines",
                          "convert:DM:19726-19727:delete",
                          "alarm-check:240:19727",
                          "unpack-plz",
                          "message:檔案處理中請稍後",
                          "program:EMERGY1.EXE",
                          "message:檔案處理完成",
                          "alarm-refresh:即時警示重整中...",
                          "DS_TELE_END",
                          "type:電傳轉檔完畢",
                          "trace:轉檔thread結束",
                          "start-mark-cleared",
                      }));
    EXPECT_EQ(t.m_bDone.load(), 1);
    EXPECT_FALSE(g_bTeleConverting);
    EXPECT_FALSE(g_bAlarmRefresh);
    EXPECT_FALSE(g_bEmergyExeArrived);
    EXPECT_TRUE(t.m_AllHisData.rRow(0).bResult);
    EXPECT_EQ(lStoredDm(t), 19727);
}

TEST_F(TeleData, ReserveKeepsTheFilesAndTheStoredDateNeverFalls) {
    C_SpyConvertEnv env(m_tLog);
    env.m_bAlarm = false;
    C_TeleData t(&env);
    vChooseDm(t, 19730, 19727);
    t.m_AllHisData.pFindKind("RESERVE")->bChosen = true;
    t.vRunOnce();
    const std::vector<std::string> v = vLog();
    EXPECT_NE(std::find(v.begin(), v.end(), "convert:DM:19726-19727:keep"), v.end());
    EXPECT_EQ(std::find(v.begin(), v.end(), "program:EMERGY.EXE"), v.end());
    EXPECT_EQ(std::find(v.begin(), v.end(), "alarm-refresh:即時警示重整中..."), v.end());
    EXPECT_EQ(lStoredDm(t), 19730);
}

TEST_F(TeleData, AnExceptionLeavesTheRunUndoneAndTheStartMarkCleared) {
    C_SpyConvertEnv env(m_tLog);
    env.m_bThrow = true;
    C_TeleData t(&env);
    vChooseDm(t, 19700, 19727);
    t.vRunOnce();
    const std::vector<std::string> v = vLog();
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[v.size() - 3], "trace:◢█◣轉檔thread有問題");
    EXPECT_EQ(v[v.size() - 2], "trace:轉檔thread結束");
    EXPECT_EQ(v.back(), "start-mark-cleared");
    EXPECT_EQ(t.m_bDone.load(), 0);
    EXPECT_FALSE(g_bTeleConverting);
    EXPECT_EQ(lStoredDm(t), 19700);
}

TEST_F(TeleData, TheRunGoesOnItsOwnThread) {
    C_SpyConvertEnv env(m_tLog);
    C_TeleData t(&env);
    vChooseDm(t, 19700, 19727);
    ASSERT_TRUE(t.bStart(kTeleThreadLowest));
    for (int i = 0; i < 20000 && t.bRunning(); ++i) N_Platform::vSleep(1);
    t.vStop();
    EXPECT_EQ(t.m_bDone.load(), 1);
    EXPECT_EQ(lStoredDm(t), 19727);
}

}  // namespace

// The helpers the server sends are run by the program's own environment and
// awaited: a helper that mends a file a moment after its start has done so
// before the conversions read it, at both places the thread runs one.
class C_RealProgramEnv : public C_SpyConvertEnv {
public:
    C_RealProgramEnv(T_SpyLog& r, std::string sMended) : C_SpyConvertEnv(r), m_sMended(std::move(sMended)) {}
    bool bRunDownloadedProgram(const std::string& s) override {
        const bool b = rProgramTeleConvertEnv().bRunDownloadedProgram(s);
        m_r.vAdd("program:" + s + (b ? " ok" : " failed"));
        return b;
    }
    void vConvertDropFolder() override { vSeen("drop-folder"); }
    void vUnpackPlz() override { vSeen("unpack-plz"); }
    void vRefreshAlarmSettings(const char*) override { vSeen("alarm-refresh"); }
    void vSeen(const char* pszStep) {
        std::error_code ec;
        m_r.vAdd(std::string(pszStep) + (std::filesystem::exists(m_sMended, ec) ? " sees the mend" : " sees nothing"));
        std::filesystem::remove(m_sMended, ec);
    }
    std::string m_sMended;
};

TEST_F(TeleData, DownloadedHelpersEndBeforeTheNextStep) {
    unsigned char abyPublic[crypto_sign_PUBLICKEYBYTES], abySecret[crypto_sign_SECRETKEYBYTES];
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(abyPublic, abySecret);
    char szHex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(szHex, sizeof szHex, abyPublic, sizeof abyPublic);
    vSetPackagePublicKey(szHex);
    const std::string sMended = sAt("MENDED.TXT");
    std::string sManifest;
    for (const char* pszName : {"EMERGY.EXE", "EMERGY1.EXE"}) {
        // It writes its mark only after a moment: a thread that does not
        // wait goes on before it.
        const std::string sScript = "#!/bin/sh\nsleep 0.3\necho mended > '" + sMended + "'\n";
        vWrite(pszName, sScript);
        ::chmod(sAt(pszName).c_str(), 0755);
        unsigned char abySig[crypto_sign_BYTES];
        crypto_sign_detached(abySig, nullptr, reinterpret_cast<const unsigned char*>(sScript.data()), sScript.size(),
                             abySecret);
        vWrite(std::string(pszName) + ".SIG", std::string(reinterpret_cast<const char*>(abySig), sizeof abySig));
        sManifest += sFileSha256(sAt(pszName)) + "  " + pszName + "\n";
    }
    vWrite(kProgramManifest, sManifest);
    C_RealProgramEnv env(m_tLog, sMended);
    C_TeleData t(&env);
    vChooseDm(t, 19700, 19727);
    g_bEmergyExeArrived = true;
    g_bEmergy1ExeArrived = true;
    g_bAlarmRefresh = true;
    m_tLog.v.clear();
    t.vRunOnce();
    vSetPackagePublicKey("");
    std::vector<std::string> vSteps;
    for (const std::string& s : vLog())
        if (s.rfind("program:", 0) == 0 || s.find(" sees ") != std::string::npos) vSteps.push_back(s);
    EXPECT_EQ(vSteps, (std::vector<std::string>{"program:EMERGY.EXE ok", "drop-folder sees the mend",
                                                "unpack-plz sees nothing", "program:EMERGY1.EXE ok",
                                                "alarm-refresh sees the mend"}));
}
