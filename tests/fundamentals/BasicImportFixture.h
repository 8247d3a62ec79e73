/*
 * Isolates tests that drive the import by swapping process-wide hooks in SetUp and taking them out
 * again in TearDown. The trace and sleep hooks are plain functions, so what they record lands in
 * function-local statics that outlive a single test and are emptied when the next one starts. The
 * root, the clock and the sleep hook must be in place before SetUp builds its C_BAS_SQL object.
 * Tests then write files below m_sRoot, run the import and check traces, pauses and rows, the rows
 * through a separate SQLite connection that sees committed data.
 */
#pragma once
// A temporary data root with HIS\BASIC\BASIC.DB made by the code under
// test, the program clock pinned to 2024-03-05 14:07:09 local time (day
// 19787), the trace lines and the pauses recorded, and helpers that write
// statement files and read back rows with plain SQL.
#include "fundamentals/BasicImport.h"
#include "fundamentals/BasicSql.h"

#include "display/DisplayServices.h"
#include "history/HisFileSys.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "foundation/BugOut.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace N_BasImportTest {

inline std::vector<std::string>& vTraces() {
    static std::vector<std::string> v;
    return v;
}
inline std::mutex& rTraceLock() {
    static std::mutex m;
    return m;
}
// Cuts one trailing NUL and then the first kBugOutPrefix characters, so that tests compare the
// bare message. A text no longer than the prefix is kept whole.
inline void vTraceTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    std::lock_guard<std::mutex> h(rTraceLock());
    vTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}
inline std::vector<uint32_t>& vPauses() {
    static std::vector<uint32_t> v;
    return v;
}
inline void vRecordPause(uint32_t ms) { vPauses().push_back(ms); }

// The status box's texts.
class C_BasStatusTexts : public I_DisplayServices {
public:
    C_BasStatusTexts() { vSetDisplayServices(this); }
    // Clears the registration whichever object is current, so two of these must not overlap in
    // lifetime.
    ~C_BasStatusTexts() override { vSetDisplayServices(nullptr); }
    std::string sVersionText() override { return "TWQ"; }
    bool bLanEdition() override { return false; }
    bool bLanClientNode() override { return false; }
    bool bLanDataServer() override { return false; }
    std::string sNodeId() override { return ""; }
    std::string sSupportPhone() override { return ""; }
    int iBoxPattern() override { return 1; }
    void vReadConnectionFacts(T_ConnectionFacts&) override {}
    int iSessionState() override { return -1; }
    void vSetNameTableRepair(bool) override {}
    void vShowStatusBox(const std::string& s) override { m_v.push_back(s); }
    void vShowErrorBox(int, const std::string&) override {}
    bool bSaveUnifiedFont(int, int) override { return false; }
    std::vector<std::string> m_v;
};

class C_BasImportTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    static constexpr int kDay = 19787;  // 2024-03-05

    void SetUp() override {
        vMakeRoot();
        m_tClock.m_tLocal.iYear = 2024;
        m_tClock.m_tLocal.iMonth = 3;
        m_tClock.m_tLocal.iDay = 5;
        m_tClock.m_tLocal.iHour = 14;
        m_tClock.m_tLocal.iMinute = 7;
        m_tClock.m_tLocal.iSecond = 9;
        // The same moment in UTC: 06:07:09 is 14:07:09 at UTC+8. Change it together with the local
        // fields above.
        m_tClock.m_llUnix = kDay * 86400LL + 6 * 3600 + 7 * 60 + 9;
        N_Platform::vSetClock(&m_tClock);
        KIV::vSetHisSleep(&vRecordPause);
        vPauses().clear();
        { C_BAS_SQL db; }
        // Installed after the database object has come and gone, so traces from creating the
        // database are not recorded.
        N_Platform::vSetTraceTap(&vTraceTap, nullptr);
        std::lock_guard<std::mutex> h(rTraceLock());
        vTraces().clear();
    }
    void TearDown() override {
        // The hooks go first, since the clock pointer refers to a member of this fixture.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        KIV::vSetHisSleep(nullptr);
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    std::string sNative(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    void vWrite(const std::string& sRel, const std::string& sBytes) {
        std::filesystem::create_directories(std::filesystem::path(sNative(sRel)).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the import opens it. Binary mode keeps \r\n as written.
        std::ofstream(sNative(sRel), std::ios::binary) << sBytes;
    }
    // Program paths resolve without case, as the program's own do.
    static std::string sResolved(std::string sRel) {
        for (char& c : sRel)
            if (c == '/') c = '\\';
        return N_Platform::sNativePath(sRel);
    }
    // A missing file reads as an empty string, the same as an empty one; use bExists to tell them
    // apart.
    std::string sRead(const std::string& sRel) const {
        std::ifstream f(sResolved(sRel), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sResolved(sRel)); }
    // The rows of a query as "a|b|c" texts (NULL as "NULL").
    std::vector<std::string> vQuery(const std::string& sSql) const {
        std::vector<std::string> v;
        sqlite3* db = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db));
        sqlite3_stmt* p = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(db);
        // Statements without rows, such as DROP or INSERT, are carried out by the first step and
        // give an empty list.
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            std::string s;
            for (int i = 0; i < sqlite3_column_count(p); ++i) {
                if (i) s += "|";
                const unsigned char* psz = sqlite3_column_text(p, i);
                s += psz ? reinterpret_cast<const char*>(psz) : "NULL";
            }
            v.push_back(s);
        }
        // The statement must go before the connection, because sqlite3_close refuses to close
        // while one is open.
        sqlite3_finalize(p);
        sqlite3_close(db);
        return v;
    }
    std::vector<std::string> vTraceLines() {
        // Returns a copy made under the lock, so the caller can walk it while new traces arrive.
        std::lock_guard<std::mutex> h(rTraceLock());
        return vTraces();
    }
    bool bTraced(const std::string& s) {
        for (const std::string& t : vTraceLines())
            if (t == s) return true;
        return false;
    }

    N_Platform::C_ManualClock m_tClock;
};

}  // namespace N_BasImportTest
