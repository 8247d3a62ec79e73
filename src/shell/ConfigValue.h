#pragma once
// The value kinds of CONFIG.DAT. Settings are read leniently: flags by their
// first character, integers as C integer literals, and a value out of range
// is replaced or ignored by its key's rule, never refused.
#include <cstdint>
#include <string>
#include <vector>

struct T_CountSwitch;
struct T_RealSwitch;

// One key as the reader sees it: found or not, and its trimmed text (at
// most 99 characters).
struct T_ConfigValue {
    bool bFound = false;
    std::string sText;
    const char* pszKey = "";  // for the trace of a value not taken as written
    bool bEmpty() const { return sText.empty(); }
    char cFirst() const { return sText.empty() ? 0 : sText[0]; }
};

namespace N_ConfigValue {

constexpr size_t kMaxValue = 99;

// Y flag: on when the first character is Y or y, else off.
void vYFlag(bool& b, const T_ConfigValue& v);
// not-N flag: off when the first character is N or n, else on.
void vNotNFlag(bool& b, const T_ConfigValue& v);
// Y/N: Y on, N off, anything else keeps.
void vYesNo(bool& b, const T_ConfigValue& v);
void vYOnly(bool& b, const T_ConfigValue& v);
void vNOnly(bool& b, const T_ConfigValue& v);
// exact Y: on only when the whole value is Y (either case).
void vExactY(bool& b, const T_ConfigValue& v);
// exact not-N: off only when the whole value is N (either case).
void vExactNotN(bool& b, const T_ConfigValue& v);
// exact Y on, exact N off, anything else keeps.
void vExactYesNo(bool& b, const T_ConfigValue& v);

// A C integer literal (decimal, 0x hexadecimal, leading 0 octal); missing
// or empty gives 0. Clamped to 32 bits.
int32_t lInteger(const T_ConfigValue& v, int iBase = 0);
// Optional sign and decimal digits; no digits give 0.
int32_t lDecimal(const char* psz);
// A decimal floating-point number; no number gives 0.
double dReal(const char* psz);
// Width: missing or empty gives iEmpty (-1), otherwise the number.
int32_t lWidth(const T_ConfigValue& v, bool bDecimal, int32_t iEmpty = -1);
// Text cut to its room without splitting a double-byte character.
std::string sText(const T_ConfigValue& v, size_t uRoom);

// Counted switch ("Y,6"): the first non-zero number after the Y is the count
// and must be positive, else the switch goes off again.
void vCountedSwitch(T_CountSwitch& t, const T_ConfigValue& v);
// Scanned switch: as counted, but stays on whatever number is found.
void vScannedSwitch(T_CountSwitch& t, const T_ConfigValue& v);
void vScannedSwitch(T_RealSwitch& t, const T_ConfigValue& v);
// The select switch: the first positive number turns it on; none keeps it.
void vSelectSwitch(T_CountSwitch& t, const T_ConfigValue& v);
// List switch: answers the list items after the first ','; an empty item
// stands for one that is not there. Switches not starting with Y are read as
// Y/N and answer false (no items to apply).
bool bListSwitch(bool& bOn, const T_ConfigValue& v, std::vector<std::string>& vItems);
// Reads item i into the parameter when it is there.
void vListItem(const std::vector<std::string>& vItems, size_t i, int32_t& iParam);
void vListItem(const std::vector<std::string>& vItems, size_t i, double& dParam);

}  // namespace N_ConfigValue
