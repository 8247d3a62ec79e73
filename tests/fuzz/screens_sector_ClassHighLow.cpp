// Any bytes as SYSCURFILE<n>.DAT, the sector quote screen's saved day highs
// and lows (C_ClassQuoData::vReadHighLow through vReadClassHighLow) over
// three sectors without members: a code without its end matches no row,
// and a row's high is never below its low.
#include "screens/sector/ClassQuoData.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class C_FuzzMembers : public N_ClassQuo::I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {1, 2, 3}; }
    void vCollectMembers(int32_t, std::vector<T_StockInfoKeys>& a) override { a.clear(); }
    std::string sCategoryCode(int32_t c) override { return "C" + std::to_string(c); }
    std::string sCategoryName(int32_t c) override { return "S" + std::to_string(c); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSCURFILE3.DAT", data, size);
    static C_FuzzMembers s_members;
    N_ClassQuo::C_SystemClassQuoData d(3, N_ClassQuo::T_ClassQuoSettings(), sFuzzRoot(), &s_members);
    d.vLoadClassRows();
    d.m_iDataDay = 0;
    vFuzzReached();
    d.vReadClassHighLow();
    d.vResetHighLowIfIdle();
    return 0;
}
