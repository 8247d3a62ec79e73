// Any bytes as what the formula selector reads out: the first byte chooses.
// 0: the rest is a formula set file whose formulas are described in words
// and laid out as display rows; 1: the rest is a parameter description
// text ("name,default,extra^" entries) read into editor rows, and cut by
// bytes and by width. Rows never hold more than their cells allow.
#include "FuzzEntry.h"

#include <cstdint>
#include <string>
#include <vector>

#include "formula/FmaDictionary.h"
#include "formula/FmaParamEditor.h"
#include "formula/FmaSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1) return 0;
    if (uSize > 1 << 16) uSize = 1 << 16;
    const std::string rest(reinterpret_cast<const char*>(pData) + 1, uSize - 1);
    vFuzzReached();
    if (pData[0] == 0) {
        C_FmaSetFile s;
        if (!s.bReadSetBytes(rest)) return 0;
        C_FmaDictionary dict;
        std::vector<int> v;
        s.iListNumbers(v);
        for (int n : v) {
            const T_ConvertedFormula* p = s.pFormula(n);
            if (!p) continue;
            T_FmaTokenRecords records;
            T_FmaDisplayRow row;
            if (!bTranslateForDisplay(*p, dict, records)) continue;
            for (const T_FmaTokenRecord& r : records) {
                std::string sWords;
                bDescribeCall(r, sWords);
                if (sWords.size() > 32) __builtin_trap();
            }
            if (!bBuildDisplayRow(*p, records, row)) continue;
            for (const T_GroupedListItem& c : row)
                if (c.nLength < 0 || c.nLength > 40) __builtin_trap();
        }
    } else {
        C_FmaParamEditor ed;
        iParseParamText(rest.c_str(), 8, ed);
        if (ed.vRows().size() > 8) __builtin_trap();
        char out[16] = {};
        vAppendByBytes(rest.c_str(), out, sizeof out, 13);
        char wide[129];
        vCopyByWidth(rest.c_str(), wide, 64);
    }
    return 0;
}
