// Any bytes as a stock's foreign-holdings and depository ring files, and as
// the bars of every indicator type: every choice and period fills exactly
// the bars asked for, from what the files hold, without reading past them.
#include "history/RingFile.h"
#include "screening/FsChipIndicators.h"
#include "screening/FsSearch.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
class C_FuzzChip : public I_FSChipServices {
public:
    std::string sCode(const T_CommodityLocator&) override { return "9901"; }
    bool bUsableCommodity(const std::string&) override { return false; }
    int iToday() override { return 19786; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    for (const char* psz : {"TWF\\9901.TWF", "GHR\\9901.GHR"}) {
        const std::string s = N_Platform::sNativePath(psz);
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        if (FILE* f = std::fopen(s.c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    vFuzzReached();
    static C_FuzzChip s_tChip;
    vSetFSChipServices(&s_tChip);
    std::vector<T_FSBar> aBars(40, T_FSBar{0, 1, 1, 1, 1, 1});
    T_FSHistoryContext c;
    c.m_pBars = &aBars;
    c.m_iCount = static_cast<int>(aBars.size());
    for (int iType : {29, 30}) {
        for (int iPeriod = 1; iPeriod <= 3; ++iPeriod) {
            for (int p1 = 1; p1 <= 4; ++p1) {
                T_FSRequirement r;
                r.iType = iType;
                r.iPeriodCode = iPeriod;
                r.iParamCount = 1;
                r.aiParam[0] = p1;
                std::unique_ptr<C_FS_TekChart> p = pFSCreateChipIndicator(r, c);
                if (!p) std::abort();
                p->vCompute();
                if (p->aLine(0).size() != aBars.size()) std::abort();
            }
        }
    }
    // The bytes as bars (any floats: NaN, infinities, denormals).
    // At most 400 bars: the windows' re-scans grow with bars x window.
    std::vector<T_FSBar> aOwn(std::min<size_t>(size / sizeof(T_FSBar), 400));
    if (!aOwn.empty()) std::memcpy(aOwn.data(), data, aOwn.size() * sizeof(T_FSBar));
    c.m_pBars = &aOwn;
    c.m_iCount = static_cast<int>(aOwn.size());
    static const int s_aiParams[][4] = {{1, 2, 3, 4}, {5, 10, 20, 60}, {9, 3, 3, 2}, {12, 26, 9, 20}, {0, -1, 99999, 1}};
    for (int iType = 0; iType <= 41; ++iType) {
        if (iType >= 25 && iType <= 32) continue;
        for (const auto& a : s_aiParams) {
            T_FSRequirement r;
            r.iType = iType;
            r.iParamCount = 4;
            for (int k = 0; k < 4; ++k) r.aiParam[k] = a[k];
            std::unique_ptr<C_FS_TekChart> p = pCreateIndicator(r, c);
            if (!p) continue;
            p->vCompute();
            for (int k = 0; k < 5; ++k)
                if (p->aLine(k).size() != aOwn.size()) std::abort();
        }
    }
    vSetFSChipServices(nullptr);
    return 0;
}
