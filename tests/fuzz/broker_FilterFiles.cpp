// Any bytes as the filter condition files: with the first byte's low two
// bits 0 SYSTEM\FILTER.GRP (at most eleven whole records, the rest left),
// 1 SYSTEM\FILTER.CFG (its first six bytes, else the defaults written anew),
// else the window's FILTERF8.DAT (its first four bytes, else missing).
#include "broker/BrkFilter.h"
#include "foundation/AppFolders.h"
#include "foundation/LittleEndian.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
std::string sFuzzFilterRel(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const int iWhich = data[0] & 3;
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    vFuzzReached();
    if (iWhich == 0) {
        const std::string sPath = sSystemFile("FILTER.GRP");
        vPutFuzzFile(sFuzzFilterRel(sPath), p, n);
        const auto v = N_BRKFILTER::vLoadFilterList(sPath);
        const size_t uWant = std::min<size_t>(n / 6, 11);
        if (v.size() != uWant) std::abort();
        if (N_BRKFILTER::sFilterListBytes(v) != std::string(reinterpret_cast<const char*>(p), uWant * 6)) std::abort();
        for (const T_BrkFilterEntry& e : v) N_BRKFILTER::sFilterValueText(e.nKind, std::to_string(e.nValue));
    } else if (iWhich == 1) {
        const std::string sPath = sSystemFile("FILTER.CFG");
        vPutFuzzFile(sFuzzFilterRel(sPath), p, n);
        const N_BRKFILTER::T_FilterDefaults a = N_BRKFILTER::tLoadFilterDefaults(sPath);
        if (n >= 6) {
            for (size_t i = 0; i < 3; ++i)
                if (a[i] != N_LittleEndian::i16(p, static_cast<std::ptrdiff_t>(2 * i))) std::abort();
        } else if (a != N_BRKFILTER::T_FilterDefaults{200, 200, 100}) {
            std::abort();
        }
        for (size_t i = 0; i < 3; ++i) N_BRKFILTER::sFilterValueText(static_cast<int>(i), std::to_string(a[i]));
    } else {
        const std::string sPath = sTaskFile("FILTERF8.DAT");
        vPutFuzzFile(sFuzzFilterRel(sPath), p, n);
        T_BrokerFilter t{};
        if (N_BRKFILTER::bReadBrkFilter(sPath, t) != (n >= 4)) std::abort();
    }
    return 0;
}
