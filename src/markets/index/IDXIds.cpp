/*
 * Expands a compact list of id ranges into one lookup table and searches it in both directions,
 * from id to code word and back. The table is built on the first lookup and stays unchanged
 * afterwards, so later calls just walk it. A code the table lacks can be turned into an input-code
 * text instead, which the index entity looks up among the kinds read from its file.
 */
#include "markets/index/IDXIds.h"

#include <cstdio>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

struct T_IdRange {
    const char* pszPrefix;  // the id up to its last two digits
    int iFirst, iLast;      // the last two digits
    uint16_t wFirstCode;
};

// Within a range the last two digits and the code rise together.
constexpr T_IdRange kRanges[] = {
    {"M_0103", 0, 0, 0x1000},   {"M_0102", 0, 2, 0x5000},   {"M_0103", 1, 42, 0x1001},
    {"M_0203", 0, 0, 0x2000},   {"M_0202", 0, 2, 0x5003},   {"M_0104", 0, 23, 0x1100},
    {"M_0203", 1, 25, 0x2001},  {"M_0204", 0, 3, 0x2100},   {"W_01", 1, 18, 0x0101},
    {"W_01", 20, 20, 0x0114},   {"W_01", 21, 31, 0x0116},   {"W_02", 2, 6, 0x0201},
    {"W_02", 8, 8, 0x0207},     {"W_02", 10, 11, 0x0208},   {"W_02", 13, 18, 0x020A},
    {"W_02", 21, 24, 0x0211},   {"W_02", 25, 30, 0x0219},   {"M_0001", 0, 0, 0xF000},
    {"M_0002", 0, 0, 0xF001},   {"M_0203", 26, 27, 0x201A},
};

struct T_IdCode {
    std::string sID;
    uint16_t wCode;
};

// The lambda runs once, on the first call, and the language makes concurrent first callers wait
// for it. The entry {"W_02", 13, 18, 0x020A} gives W_0213 for 0x020A up to W_0218 for 0x020F.
const std::vector<T_IdCode>& rTable() {
    static const std::vector<T_IdCode> s_v = [] {
        std::vector<T_IdCode> v;
        for (const T_IdRange& r : kRanges)
            for (int i = r.iFirst; i <= r.iLast; ++i) {
                char sz[16];
                std::snprintf(sz, sizeof sz, "%s%02d", r.pszPrefix, i);
                v.push_back({sz, static_cast<uint16_t>(r.wFirstCode + (i - r.iFirst))});
            }
        return v;
    }();
    return s_v;
}

}  // namespace

std::string sIDXCodeToID(uint16_t wCode) {
    for (const T_IdCode& t : rTable())
        if (t.wCode == wCode) return t.sID;
    return {};
}

uint16_t iIDXIDToCode(const std::string& sID) {
    for (const T_IdCode& t : rTable())
        if (t.sID == sID) return t.wCode;
    return 0;
}

std::string sIDXOldCodeText(uint16_t wCode) {
    char sz[16];
    const int n = std::snprintf(sz, sizeof sz, "%d", wCode);
    if (n >= 5) return std::string("M_0") + sz;
    if (n == 1) return std::string(sz) + "000LI";
    return sz;
}

}  // namespace N_ApKernel::N_Kernel
