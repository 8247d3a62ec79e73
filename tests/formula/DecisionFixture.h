/*
 * SetUp makes the root and then installs the clock and a trace tap, both process-wide hooks;
 * TearDown takes the hooks out before the root goes. Trace lines pass through the tap into one
 * shared list under a mutex, and bTraced searches that list. Raw files are made by filling a data
 * set directly and writing it through a zlib stream, without going through C_Decision.
 */
#pragma once
// A temporary data root, a fixed clock and the trace lines of one test of
// the decision code; and a writer of raw decision files for damaged cases.
#include "formula/Decision.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace decision_test {

// 01:02:03 UTC of day 20000: the seconds of the day are 3723.
class C_DecisionClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return 0; }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::T_LocalTime(); }
    int64_t llUnixTime() override { return m_llUnix; }
    // 1 * 3600 + 2 * 60 + 3 = 3723. Expected IDs that contain the second of the day, such as
    // C0003723, rest on this value.
    int64_t m_llUnix = 20000LL * 86400 + 3723;
};

inline std::mutex& rDecisionTraceLock() {
    static std::mutex m;
    return m;
}
// Hold rDecisionTraceLock while using the list: the function hands out a bare reference and takes
// no lock itself.
inline std::vector<std::string>& vDecisionTraces() {
    static std::vector<std::string> v;
    return v;
}
inline void vDecisionTraceTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::lock_guard<std::mutex> h(rDecisionTraceLock());
    vDecisionTraces().push_back(msg.sData);
}

class C_DecisionTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        N_Platform::vSetClock(&m_tClock);
        N_Platform::vSetTraceTap(&vDecisionTraceTap, nullptr);
        std::lock_guard<std::mutex> h(rDecisionTraceLock());
        vDecisionTraces().clear();
    }
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        // The clock pointer refers to a member of this fixture, so it must be withdrawn before the
        // fixture is destroyed.
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }

    bool bTraced(const std::string& sPart) const {
        // std::mutex is not recursive, so a caller must not already hold the lock.
        std::lock_guard<std::mutex> h(rDecisionTraceLock());
        for (const std::string& s : vDecisionTraces())
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }

    // A decision file of the given XML text and code tables (name, cells).
    void vWriteRaw(const std::string& sPath, const std::string& sXml,
                   const std::vector<std::pair<std::string, std::vector<std::string>>>& vTables = {}) {
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable("Decision_XML_Table");
        {
            C_DataSetTableRef ref(t);
            ref.bAddStringColumn("XML_Data", "");
        }
        C_DataSetRow row = t->tBegin();
        row.vAppendRow();
        row.tGetCell("XML_Data").vSetString(sXml);
        for (const auto& [sName, vCells] : vTables) {
            C_DataSetTable* ct = ds.pTable(sName);
            C_DataSetTableRef ref(ct);
            ref.bAddBinaryColumn("BinaryData");
            C_DataSetRow r = ct->tBegin();
            for (const std::string& c : vCells) {
                // Each cell gets a row of its own, and its length is passed along because the
                // bytes may include zeros.
                r.vAppendRow();
                r.tGetCell("BinaryData").vSetBinary(c.data(), static_cast<int>(c.size()));
            }
        }
        std::ofstream out(N_Platform::sNativePath(sPath), std::ios::binary | std::ios::trunc);
        // Declared after the file stream, so it is destroyed first, while the buffer it writes to
        // still exists.
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        ds.vWrite(z);
        z.flush();
    }

    static std::string sCell(const T_DecisionCode& c) { return std::string(reinterpret_cast<const char*>(&c), 9); }

    C_DecisionClock m_tClock;
};

namespace codes {
// The code lists are postfix, operands before their operator: 2 * 3 - 1 is written tNum(2),
// tNum(3), tOp('*'), tNum(1), tOp('-').
inline T_DecisionCode tOp(uint8_t c) { return T_DecisionCode::tOperator(c); }
inline T_DecisionCode tNum(double d) { return T_DecisionCode::tNumber(d); }
inline T_DecisionCode tVar(uint16_t w) { return T_DecisionCode::tVariable(w); }
inline T_DecisionCode tFn(uint16_t w) { return T_DecisionCode::tFunction(w); }
inline T_DecisionCode tSep() { return T_DecisionCode::tSeparator(); }
}  // namespace codes

}  // namespace decision_test
