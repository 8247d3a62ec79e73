#pragma once
// What the broker-branch tests share: a fresh data root, the trace lines,
// a program environment with no name table, no screen and a fixed clock,
// and broker day files built from rows.
#include "broker/BrokerDayFile.h"
#include "broker/BrokerDbConvert.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/SQLiteDb.h"
#include "foundation/StreamAdapter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The broker day files of the tests come from the program's one writer.
using T_WpbRow = T_BrokerDayBranch;
using T_BrkRow = T_BrokerDayTrade;

inline std::string sBk0Bytes(const std::string& sDate, const std::vector<T_WpbRow>& vWpb,
                             const std::vector<T_BrkRow>& vBrk, bool bWithWpb = true) {
    return sBrokerDayFileBytes(sDate, vWpb, vBrk, bWithWpb);
}

class C_BrokerTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_tSaved = rBrokerConvertEnv();
        rBrokerConvertEnv().fnSkipStock = [this](const std::string& s) { return m_setWarrants.count(s) > 0; };
        rBrokerConvertEnv().fnPollScreen = [this] { ++m_iPolls; };
        rBrokerConvertEnv().fnNowSeconds = [this] { return m_llNow; };
    }
    void TearDown() override {
        rBrokerConvertEnv() = m_tSaved;
        vRemoveRoot();
    }
    // The local seconds count of 10:00 on a day.
    static int64_t llAtTen(int32_t lDay) { return static_cast<int64_t>(lDay) * 86400 + 18000 + 5 * 3600; }

    // Every row of a query as "a|b|c" texts, in the query's order.
    static std::vector<std::string> vRows(const char* pszDb, const char* pszSql) {
        C_SQLiteDb db;
        std::vector<std::string> v;
        if (!db.bOpen(pszDb, true)) return v;
        sqlite3_stmt* p = db.pPrepare(pszSql);
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            std::string s;
            for (int c = 0; c < sqlite3_column_count(p); ++c) {
                if (c) s += "|";
                const unsigned char* t = sqlite3_column_text(p, c);
                s += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            v.push_back(s);
        }
        sqlite3_finalize(p);
        return v;
    }
    static void vExec(const char* pszDb, const std::string& sSql) {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(pszDb, false));
        db.iExec(sSql.c_str());
        ASSERT_EQ(db.iLastErrorCode(), 0) << sSql << ": " << db.sLastErrorText();
    }
    bool bTraced(const std::string& s) {
        const auto v = m_tTrace.vLines();
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    int iTracedCount(const std::string& s) {
        const auto v = m_tTrace.vLines();
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }

    C_TraceCapture m_tTrace;
    std::set<std::string> m_setWarrants;
    int m_iPolls = 0;
    int64_t m_llNow = 0;
    T_BrokerConvertEnv m_tSaved;
};
