#include "shell/ConfigValue.h"

#include "platform/Big5.h"
#include "shell/SystemConfig.h"

#include <strings.h>

#include <cstdlib>

namespace N_ConfigValue {

namespace {

bool bIsY(char c) { return c == 'Y' || c == 'y'; }
bool bIsN(char c) { return c == 'N' || c == 'n'; }

}  // namespace

void vYFlag(bool& b, const T_ConfigValue& v) { b = bIsY(v.cFirst()); }
void vNotNFlag(bool& b, const T_ConfigValue& v) { b = !bIsN(v.cFirst()); }

void vYesNo(bool& b, const T_ConfigValue& v) {
    if (bIsY(v.cFirst())) b = true;
    else if (bIsN(v.cFirst())) b = false;
}

void vYOnly(bool& b, const T_ConfigValue& v) {
    if (bIsY(v.cFirst())) b = true;
}

void vNOnly(bool& b, const T_ConfigValue& v) {
    if (bIsN(v.cFirst())) b = false;
}

void vExactY(bool& b, const T_ConfigValue& v) { b = ::strcasecmp(v.sText.c_str(), "Y") == 0; }
void vExactNotN(bool& b, const T_ConfigValue& v) { b = ::strcasecmp(v.sText.c_str(), "N") != 0; }

void vExactYesNo(bool& b, const T_ConfigValue& v) {
    if (::strcasecmp(v.sText.c_str(), "Y") == 0) b = true;
    else if (::strcasecmp(v.sText.c_str(), "N") == 0) b = false;
}

int32_t lInteger(const T_ConfigValue& v, int iBase) {
    if (v.sText.empty()) return 0;
    long long l = std::strtoll(v.sText.c_str(), nullptr, iBase);
    if (l > INT32_MAX) return INT32_MAX;
    if (l < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(l);
}

int32_t lDecimal(const char* psz) {
    long long l = std::strtoll(psz, nullptr, 10);
    if (l > INT32_MAX) return INT32_MAX;
    if (l < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(l);
}

double dReal(const char* psz) { return std::strtod(psz, nullptr); }

int32_t lWidth(const T_ConfigValue& v, bool bDecimal, int32_t iEmpty) {
    if (v.sText.empty()) return iEmpty;
    return bDecimal ? lDecimal(v.sText.c_str()) : lInteger(v);
}

std::string sText(const T_ConfigValue& v, size_t uRoom) {
    return v.sText.substr(0, N_Platform::uBig5CutPos(v.sText, uRoom));
}

namespace {

// A switch value not starting with Y is read as Y/N; with Y the switch goes
// on and its number is scanned for (true).
bool bSwitchOn(bool& bOn, const T_ConfigValue& v) {
    if (!bIsY(v.cFirst())) {
        vYesNo(bOn, v);
        return false;
    }
    bOn = true;
    return true;
}

// The number read at each position after the Y in turn; the first that is
// not zero ends the scan (0 when none is).
template <typename T, typename F>
T tFirstNonZero(const std::string& s, F fnRead) {
    T t = 0;
    for (size_t i = 1; i < s.size() && t == 0; ++i) t = fnRead(s.c_str() + i);
    return t;
}

}  // namespace

void vCountedSwitch(T_CountSwitch& t, const T_ConfigValue& v) {
    if (!bSwitchOn(t.bOn, v)) return;
    t.iCount = tFirstNonZero<int32_t>(v.sText, lDecimal);
    if (t.iCount <= 0) t.bOn = false;
}

void vScannedSwitch(T_CountSwitch& t, const T_ConfigValue& v) {
    if (bSwitchOn(t.bOn, v)) t.iCount = tFirstNonZero<int32_t>(v.sText, lDecimal);
}

void vScannedSwitch(T_RealSwitch& t, const T_ConfigValue& v) {
    if (bSwitchOn(t.bOn, v)) t.dValue = tFirstNonZero<double>(v.sText, dReal);
}

void vSelectSwitch(T_CountSwitch& t, const T_ConfigValue& v) {
    bool bWasOn = t.bOn;
    if (!bSwitchOn(t.bOn, v)) return;
    t.bOn = bWasOn;  // only a positive number turns it on
    for (size_t i = 1; i < v.sText.size(); ++i) {
        int32_t n = lDecimal(v.sText.c_str() + i);
        if (n > 0) {
            t.bOn = true;
            t.iCount = n;
            return;
        }
    }
}

bool bListSwitch(bool& bOn, const T_ConfigValue& v, std::vector<std::string>& vItems) {
    vItems.clear();
    if (!bSwitchOn(bOn, v)) return false;
    // Plain ASCII separators: the values are numbers, no Big5 text.
    size_t comma = v.sText.find(',');
    if (comma == std::string::npos) return true;
    size_t from = comma + 1;
    while (true) {
        size_t next = v.sText.find(',', from);
        vItems.push_back(v.sText.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos) break;
        from = next + 1;
    }
    return true;
}

void vListItem(const std::vector<std::string>& vItems, size_t i, int32_t& iParam) {
    if (i < vItems.size() && !vItems[i].empty()) iParam = lDecimal(vItems[i].c_str());
}

void vListItem(const std::vector<std::string>& vItems, size_t i, double& dParam) {
    if (i < vItems.size() && !vItems[i].empty()) dParam = dReal(vItems[i].c_str());
}

}  // namespace N_ConfigValue
