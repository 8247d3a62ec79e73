#pragma once
// The advisor pick sources the news service keeps in the file "TECHPF" of
// the current folder: 24-byte records of a source id, the first and last day
// the list is offered (packed dates) and two 9-byte name texts.
#include <cstdint>
#include <string>
#include <vector>

// Day in bits 0-4, month in bits 5-8, year − 1990 in bits 9-15.
struct T_PackedDate {
    uint16_t w = 0;
    int iDay() const { return w & 0x1F; }
    int iMonth() const { return w >> 5 & 0x0F; }
    int iYear() const { return (w >> 9) + 1990; }
    // yyyymmdd, comparable as a number.
    int32_t iValue() const { return iYear() * 10000 + iMonth() * 100 + iDay(); }
    static T_PackedDate tOf(int iYear, int iMonth, int iDay);
};

struct T_TechPortfolioEntry {
    uint16_t wId = 0;
    T_PackedDate tFirst, tLast;
    // At most 9 bytes each: a field without a terminating zero ends at its width.
    std::string sName1, sName2;
};

constexpr int32_t kTechPortfolioRecord = 24;

// Reads "TECHPF" (a path in program form may be given instead); nothing
// when the file is missing or its length is not a multiple of 24.
void vLoadTechPortfolio(std::vector<T_TechPortfolioEntry>& v, const std::string& sFile = "TECHPF");
// The 24 bytes of a record (names cut to 9 bytes; shorter ones end in zeros).
std::string sTechPortfolioRecord(const T_TechPortfolioEntry& e);
