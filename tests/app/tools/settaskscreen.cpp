// Sets the screen a window reopens on in a data root's TASKMSET.Dat, for
// the scripted runs that enter a screen by its code through the screen
// loop's restore: each argument SCREEN=CODE[:COMMODITY] changes that
// window's row, COMMODITY a code as typed on the quote screen (2330),
// which the program resolves when it reads the row.
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kTaskFile = "TASKMSET.Dat";
constexpr const char* kTaskTable = "螢幕狀態紀錄";

bool bNumber(const std::string& s) {
    if (s.empty() || s.size() > 5) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: settaskscreen DATA_ROOT SCREEN=CODE ...\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    C_DataSet set;
    if (!C_ScreenSetting::bLoadFirstWindowSetting(set, kTaskFile) || !set.pFindTable(kTaskTable)) {
        std::fprintf(stderr, "settaskscreen: no table of screens in %s\n", kTaskFile);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string sArg = argv[i];
        const size_t uEq = sArg.find('=');
        const size_t uColon = sArg.find(':');
        const std::string sCode = uEq == std::string::npos ? std::string() : sArg.substr(uEq + 1, uColon - uEq - 1);
        const std::string sStock = uColon == std::string::npos ? std::string() : sArg.substr(uColon + 1);
        if (uEq == std::string::npos || !bNumber(sArg.substr(0, uEq)) || !bNumber(sCode) ||
            (uColon != std::string::npos && !bNumber(sStock))) {
            std::fprintf(stderr, "settaskscreen: %s is not SCREEN=CODE[:COMMODITY]\n", argv[i]);
            return 2;
        }
        bool bFound = false;
        for (C_DataSetRow row(set.pFindTable(kTaskTable)); row.bIsValid(); ++row) {
            if (row.tGetCell("MonitorNum").sGetString() != sArg.substr(0, uEq)) continue;
            row.tGetCell("FuncStatus").vSetString(sCode);
            if (!sStock.empty()) row.tGetCell("StockInfoKey").vSetString(sStock);
            bFound = true;
        }
        if (!bFound) {
            std::fprintf(stderr, "settaskscreen: no row of screen %s\n", sArg.substr(0, uEq).c_str());
            return 1;
        }
    }
    if (!C_ScreenSetting::bSaveFirstWindowSetting(set, kTaskFile)) {
        std::fprintf(stderr, "settaskscreen: %s not written\n", kTaskFile);
        return 1;
    }
    return 0;
}
