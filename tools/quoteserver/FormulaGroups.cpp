#include "quoteserver/FormulaGroups.h"

#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <cstdio>

namespace {

// Three up bars, each closing above its open and the close before, after a
// bar that did not close up.
const char* const kThreeUpSource =
    "#GroupName=\"三陽線\"\r\n#public:\r\n"
    "[day]\"三陽線翻紅\"=stk.c>stk.o&&[1#]stk.c>[1#]stk.o&&[2#]stk.c>[2#]stk.o"
    "&&stk.c>[1#]stk.c&&[1#]stk.c>[2#]stk.c&&[3#]stk.c<=[3#]stk.o;\r\n";

// The library's default group: the averages the converted first-generation
// formulas call as DEFAULT.MA and DEFAULT.MV, the highest high, and the
// close and open series a strategy's runtime adds beside its conditions.
const char* const kDefaultSource =
    "#GroupName=\"Default\"\r\n#GroupComment=\"常用技術指標\"\r\n#public:\r\n"
    "#Comment=\"收盤價的簡單移動平均\"\r\n#DefaultArgument=\"5\"\r\n"
    "[day,\"均線\"]MA=utl.average(stk.c,$1);\r\n"
    "#DefaultArgument=\"5\"\r\n[day,\"均量\"]MV=utl.average(stk.v,$1);\r\n"
    "#DefaultArgument=\"20\"\r\n[day,\"最高價\"]HIGHEST=utl.max(stk.h,$1);\r\n"
    "[day,\"收盤價\"]Stk_C=stk.c;\r\n[day,\"開盤價\"]Stk_O=stk.o;\r\n";

// First-generation formulas and conditions as the older screening screen
// writes them (a period prefix, then the expression, its tokens apart), and
// their names. The formulas are the display items of a search, values
// each: the distance from the 20-day average in percent, the volume against
// its 5-day average in percent, the day's change and the minute bar's body.
// The conditions are what a search and the robot's items test, 條件1 first.
const char* const kFirstGenFormulas =
    "D 1 ( C - 20MA ) * 100 / 20MA\r\n"
    "D 1 V * 100 / 5MV\r\n"
    "\r\n"
    "D 1 C - 1#C\r\n"
    "M 1 C - O\r\n";
const char* const kFirstGenNames = " 1,乖離率\r\n 2,量比\r\n 4,漲跌\r\n";
const char* const kFirstGenConditions =
    "D 1 C > 20MA & V > 5MV\r\n"
    "D 1 5MA > 10MA\r\n"
    "\r\n"
    "D 1 C > 1#C & 1#C > 2#C\r\n";
const char* const kFirstGenConditionNames = " 1,均線量增\r\n 2,短多\r\n 4,續強\r\n";

bool bFgWrite(const char* pszPath, const char* pszText) {
    FILE* f = N_Platform::pOpenFile(pszPath, "wb");
    if (!f) return false;
    const bool bOk = std::fputs(pszText, f) >= 0;
    return std::fclose(f) == 0 && bOk;
}

}  // namespace

bool bWriteFormulaGroups(std::string& sError) {
    NPlatform::MyCompiler d;
    d.vOpenText(kDefaultSource);
    if (!d.bRun() || !bMakeDirectoryTree(".\\FORMULA") || !d.rBuilder().rGroup().bSaveFile(".\\FORMULA\\Default.FMA")) {
        sError = "FORMULA\\Default.FMA: cannot be compiled or written";
        return false;
    }
    NPlatform::MyCompiler c;
    c.vOpenText(kThreeUpSource);
    if (!c.bRun()) {
        sError = "FORMULA\\三陽線.FMA: the group source does not compile";
        return false;
    }
    if (!bMakeDirectoryTree(".\\FORMULA") || !c.rBuilder().rGroup().bSaveFile(".\\FORMULA\\三陽線.FMA")) {
        sError = "FORMULA\\三陽線.FMA: cannot be written";
        return false;
    }
    return true;
}

bool bWriteFirstGenFormulas(std::string& sError) {
    if (N_Platform::bPathExists("SYSTEM\\FORMULA.TXT")) return true;
    if (!bMakeDirectoryTree(".\\SYSTEM") || !bFgWrite("SYSTEM\\FORMULA.TXT", kFirstGenFormulas) ||
        !bFgWrite("SYSTEM\\formula.map", kFirstGenNames)) {
        sError = "SYSTEM\\FORMULA.TXT: cannot be written";
        return false;
    }
    // The conditions beside them, unless the root has its own.
    if (N_Platform::bPathExists("SYSTEM\\CONDITIO.TXT")) return true;
    if (!bFgWrite("SYSTEM\\CONDITIO.TXT", kFirstGenConditions) ||
        !bFgWrite("SYSTEM\\condit.map", kFirstGenConditionNames)) {
        sError = "SYSTEM\\CONDITIO.TXT: cannot be written";
        return false;
    }
    return true;
}
