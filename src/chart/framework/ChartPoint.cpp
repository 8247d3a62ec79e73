#include "chart/framework/ChartPoint.h"

#include <cerrno>
#include <cstdlib>

std::string sChartTimeText(int32_t iTime, int32_t iOvershoot) {
    std::string s = std::to_string(iTime);
    if (iOvershoot != 0) {
        s += '+';
        s += std::to_string(iOvershoot);
    }
    return s;
}

namespace {
// One signed decimal number filling [p, end) as a whole; false otherwise.
bool bParseLong(const char* p, const char* pEnd, long long& ll) {
    if (p == pEnd) return false;
    errno = 0;
    char* q = nullptr;
    ll = std::strtoll(p, &q, 10);
    return errno == 0 && q == pEnd;
}
}  // namespace

void vParseChartTimeText(const std::string& s, int32_t& iTime, int32_t& iOvershoot) {
    // The overshoot follows the first '+' after the first character, which
    // may itself be a sign.
    const size_t uPlus = s.find('+', 1);
    const std::string sTime = uPlus == std::string::npos ? s : s.substr(0, uPlus);
    long long llTime = 0;
    long long llOver = 0;
    if (!bParseLong(sTime.c_str(), sTime.c_str() + sTime.size(), llTime)) throw EXP_BAD_GRID_TIME_STR{};
    if (uPlus != std::string::npos) {
        const std::string sOver = s.substr(uPlus + 1);
        if (!bParseLong(sOver.c_str(), sOver.c_str() + sOver.size(), llOver)) throw EXP_BAD_GRID_TIME_STR{};
    }
    if (llTime == 0 || llTime < INT32_MIN || llTime > INT32_MAX) throw EXP_BAD_GRID_TIME_STR{};
    if (llOver < -kMaxOvershoot || llOver > kMaxOvershoot) throw EXP_BAD_GRID_TIME_STR{};
    iTime = static_cast<int32_t>(llTime);
    iOvershoot = static_cast<int32_t>(llOver);
}
