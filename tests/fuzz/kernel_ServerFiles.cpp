// The kernel library's readers of files the server sends, from arbitrary
// bytes; the first byte picks the reader:
//   0 HIS\MISC\DIV\DIV_FILE, the dividend store (C_DivDB::iReadDividends)
//   1 ExRule.DAT, the trading-session exception rules
//   2 a data set whose tables are read as open/close-time tables
//     (C_TradingSessions), then sessions looked up across the day
//   3 Mapping.TBL, the hub fields' thresholds (C_BKCurStatusField)
// No crash, no read past a file, no session outside its table.
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "kernel/BKCurStatusField.h"
#include "kernel/DivTranslate.h"
#include "kernel/TradingSessions.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void vDividends(const uint8_t* p, size_t n) {
    vPutFuzzFile("HIS/MISC/DIV/DIV_FILE", p, n);
    N_GUI::C_DivDB db;
    vFuzzReached();
    if (!db.bOpen(0)) return;
    std::vector<N_GUI::T_DivEvent> v;
    db.iReadDividends(v, "2330");
    db.vClose();
}

void vExceptionRules(const uint8_t* p, size_t n) {
    vPutFuzzFile("ExRule.DAT", p, n);
    vFuzzReached();
    vLoadExceptionRules();
    const uint8_t abKey[4] = {3, 1, 0, 0x94};
    N_TradeUtility::T_RulePtr oRule;
    bFindExceptionRule(abKey, oRule);
    vFreeExceptionRules();
}

void vSessions(const uint8_t* p, size_t n) {
    C_DataSet ds;
    vFuzzReached();
    if (!bLoadDataSetFromBuffer(p, n, ds)) return;
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    for (const std::string& s : vNames) {
        C_TradingSessions t;
        t.vLoadTradingSessions(ds.pFindTable(s));
        t.vNormalizeTradingSessions();
        for (int i = -1; i <= t.iCount(); ++i) t.oGetTradingSession(i);
        for (int64_t ll : {int64_t{0}, int64_t{32400}, int64_t{86399}, int64_t{1700000000}}) {
            int iIndex = -1;
            t.pFindSessionIndex(ll, &iIndex);
            if (iIndex >= t.iCount()) std::abort();
            t.iSessionOpen(ll);
            t.iTradingDayStart(ll);
        }
    }
}

void vThresholds(const uint8_t* p, size_t n) {
    vPutFuzzFile("Mapping.TBL", p, n);
    C_BKCurStatusField f;
    vFuzzReached();
    f.vInitial();
    if (f.iRunThreshold() < 0 || f.iBigOrderThreshold() < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 4) {
    case 0: vDividends(p, n); break;
    case 1: vExceptionRules(p, n); break;
    case 2: vSessions(p, n); break;
    default: vThresholds(p, n); break;
    }
    return 0;
}
