/*
 * Runs the fundamentals tables as a loop of screens and hands back the code of the next screen. A
 * kind with a table opens it directly, while kind -1 shows the menu and returns to it after a
 * table is left. Inside iRunBasTables a screen's result either switches to another table, leaves,
 * or passes on the screen's own next code.
 */
#include "fundamentals/BasTableEntry.h"

#include "foundation/BugOut.h"
#include "frame/FunctionMenus.h"
#include "fundamentals/BasTableScreen.h"
#include "lists/Shuttle.h"
#include "shell/ScreenEntries.h"

namespace N_TableBAS {

// The 0 for an unknown kind doubles as false in iRunFundamentalsEntry.
int32_t iBasTableCodeOfKind(int32_t iKind) {
    switch (iKind) {
    case 16: return 289;
    case 18: return 285;
    case 19: return 286;
    case 20: return 287;
    case 21: return 288;
    default: return 0;
    }
}

namespace {

// One table, then the tables its letters switch to. 0: back to the menu.
int32_t iRunBasTables(int32_t iCode, bool bFromMenu) {
    while (true) {
        int32_t iResult = C_TableBAS::kLeave, iNext = 101;
        {
            // The inner scope destroys this screen before the next table's is constructed, which
            // is why result and next code are copied out.
            C_TableBAS t(iCode);
            if (!t.bStart()) return 101;
            iResult = t.iRun();
            iNext = t.m_iNextCode;
        }
        if (iResult == C_TableBAS::kLeave) return bFromMenu ? 0 : 101;
        if (iResult >= 98 && iResult <= 102) {
            // Results 98-102 map to codes 285-289 in order; 100 gives 287.
            iCode = 285 + (iResult - 98);
            continue;
        }
        if (iResult == 97) {
            iBugOut(0, "[基本面分析表]公司基本面總覽尚未提供，回到主畫面");
            return 101;
        }
        return iNext;
    }
}

}  // namespace

int32_t iRunFundamentalsEntry(int32_t iKind) {
    if (const int32_t iCode = iBasTableCodeOfKind(iKind)) return iRunBasTables(iCode, false);
    if (iKind != -1) {
        iBugOut(0, "[基本面分析表]種類%d尚未提供，回到主畫面", iKind);
        return 101;
    }
    while (true) {
        const int i = N_Frame::iMenuFundamentals();
        if (i >= 1 && i <= 5) {
            // Menu items 1-5 become codes 285-289. A 0 coming back shows the menu again, any other
            // value ends the visit.
            const int32_t iNext = iRunBasTables(284 + i, true);
            if (iNext != 0) return iNext;
            continue;
        }
        // A negative choice leaves without a trace line.
        if (i >= 0) iBugOut(0, "[基本面分析表]選項%d尚未提供，回到主畫面", i);
        return 101;
    }
}

void vRegisterFundamentalsTables() {
    vRegisterEntry("iFundamentalsTable", [](T_EntryCall& call) {
        const int32_t iKind = call.iArg1;
        return iRunGuardedScreen("iFundamentalsTable", [iKind] {
            if (!bScreenShuttleReady()) rScreenShuttle().bInit();
            return iRunFundamentalsEntry(iKind);
        });
    });
}

}  // namespace N_TableBAS
