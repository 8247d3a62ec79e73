/*
 * Converts 24-byte records to entries and back, with each 16-bit number stored low byte first.
 * Loading clears the caller's list, takes in the whole file and checks its length before decoding,
 * so a rejected file leaves the list empty instead of half filled.
 */
#include "frame/TechPortfolio.h"

#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

T_PackedDate T_PackedDate::tOf(int iYear, int iMonth, int iDay) {
    T_PackedDate d;
    // Each part is masked to its field: 2024-03-15 gives 34 << 9 | 3 << 5 | 15 = 17519. Seven year
    // bits reach 2117; 2118 wraps to 1990.
    d.w = static_cast<uint16_t>(((iYear - 1990) & 0x7F) << 9 | (iMonth & 0x0F) << 5 | (iDay & 0x1F));
    return d;
}

void vLoadTechPortfolio(std::vector<T_TechPortfolioEntry>& v, const std::string& sFile) {
    v.clear();
    FILE* f = N_Platform::pOpenFile(sFile, "rb");
    if (!f) return;
    std::string s;
    char ab[4096];
    size_t n = 0;
    // A catalogue of a few hundred sources; anything past 1 MB is no catalogue.
    while ((n = std::fread(ab, 1, sizeof ab, f)) > 0 && s.size() < (1u << 20)) s.append(ab, n);
    std::fclose(f);
    if (s.size() % kTechPortfolioRecord != 0 || s.size() >= (1u << 20)) {
        iBugOut(0, "[vLoadTechPortfolio] %s 長度[%d]不是 24 的倍數", sFile.c_str(), static_cast<int>(s.size()));
        return;
    }
    for (size_t i = 0; i < s.size(); i += kTechPortfolioRecord) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data() + i);
        T_TechPortfolioEntry e;
        e.wId = static_cast<uint16_t>(p[0] | p[1] << 8);
        e.tFirst.w = static_cast<uint16_t>(p[2] | p[3] << 8);
        e.tLast.w = static_cast<uint16_t>(p[4] | p[5] << 8);
        const char* q = reinterpret_cast<const char*>(p);
        // The names fill bytes 6-14 and 15-23. The bound of 9 stops a full-width first name from
        // running into the second.
        e.sName1.assign(q + 6, ::strnlen(q + 6, 9));
        e.sName2.assign(q + 15, ::strnlen(q + 15, 9));
        v.push_back(std::move(e));
    }
}

std::string sTechPortfolioRecord(const T_TechPortfolioEntry& e) {
    std::string s(kTechPortfolioRecord, '\0');
    s[0] = static_cast<char>(e.wId & 0xFF);
    s[1] = static_cast<char>(e.wId >> 8);
    s[2] = static_cast<char>(e.tFirst.w & 0xFF);
    s[3] = static_cast<char>(e.tFirst.w >> 8);
    s[4] = static_cast<char>(e.tLast.w & 0xFF);
    s[5] = static_cast<char>(e.tLast.w >> 8);
    // The record starts zeroed, so copying only the bytes present leaves the padding right.
    std::memcpy(&s[6], e.sName1.data(), std::min<size_t>(9, e.sName1.size()));
    std::memcpy(&s[15], e.sName2.data(), std::min<size_t>(9, e.sName2.size()));
    return s;
}
