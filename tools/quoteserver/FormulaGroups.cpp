#include "quoteserver/FormulaGroups.h"

#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/FolderUtil.h"

namespace {

// Three up bars, each closing above its open and the close before, after a
// bar that did not close up.
const char* const kThreeUpSource =
    "#GroupName=\"三陽線\"\r\n#public:\r\n"
    "[day]\"三陽線翻紅\"=stk.c>stk.o&&[1#]stk.c>[1#]stk.o&&[2#]stk.c>[2#]stk.o"
    "&&stk.c>[1#]stk.c&&[1#]stk.c>[2#]stk.c&&[3#]stk.c<=[3#]stk.o;\r\n";

}  // namespace

bool bWriteFormulaGroups(std::string& sError) {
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
