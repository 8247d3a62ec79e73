// Any bytes as a stock's day, week, month and five-minute history files:
// every period loads without reading past what the files hold, and no bar
// count exceeds the records present plus today's bars.
#include "formula/firstgen/FsHistoryBars.h"
#include "history/HisKinds.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
class C_FuzzBarServices : public I_FSBarServices {
public:
    std::string sCode(const T_CommodityLocator&) override { return "9901"; }
    int iDecimals(const T_CommodityLocator&) override { return 2; }
    int iKindCount(int) override { return 100; }
    int iToday() override { return 20000; }
    bool bAddLiveBar() override { return true; }
    bool bDivUse() override { return false; }
    bool bLiveRecord(const T_CommodityLocator&, T_FSLiveRecord& r) override {
        r = T_FSLiveRecord{10, 10, 11, 9, 5};
        return true;
    }
    std::vector<T_FSTick> aTicks(const T_CommodityLocator&) override {
        return {{32500, 1000, 1}, {600, 1100, 2}, {49000, 900, 3}};
    }
    int iFiveMinuteBars() override { return 54; }
    int iFiveMinuteCount() override { return 54; }
    void vLoadDividends(const std::string&, N_GUI::C_DivTranslate&) override {}
};

// Where the history container keeps the stock's file of a kind.
template <class File, class Open>
std::string sFuzzHisPath(Open fnOpen) {
    File f(false);
    if (!fnOpen(f)) return std::string();
    std::string s = N_Platform::sNativePath(f.sPath());
    f.vClose();
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const std::string s_aPaths[] = {
        sFuzzHisPath<KIV::DayHisFile>([](KIV::DayHisFile& f) { return f.bOpen("9901"); }),
        sFuzzHisPath<KIV::WMHisFile>([](KIV::WMHisFile& f) { return f.bOpen("9901", true); }),
        sFuzzHisPath<KIV::WMHisFile>([](KIV::WMHisFile& f) { return f.bOpen("9901", false); }),
        sFuzzHisPath<KIV::MinHisFile>([](KIV::MinHisFile& f) { return f.bOpen("9901", true); }),
    };
    vClearFuzzRoot();
    for (const std::string& s : s_aPaths) {
        if (s.empty()) continue;
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        if (FILE* f = std::fopen(s.c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    vFuzzReached();
    static C_FuzzBarServices s_tServices;
    // A file's header gives its own record size (an older or newer layout),
    // down to one byte a record; today adds at most a day's 54 five-minute
    // slots.
    const int iRecordsAtMost = static_cast<int>(size) + 1;
    for (int iCode = 0; iCode <= 10; ++iCode) {
        T_FSHistoryContext t(s_tServices);
        t.m_iPeriodCode = iCode;
        vSetCommodityKey(t.m_tLocator.tKey, 0, 9901);
        t.m_tLocator.iRow = 1;
        int n = t.iLoad();
        if (n < 0 || n > iRecordsAtMost + 60) std::abort();
        for (int i = 0; i < t.m_iCount; ++i)
            if (!t.pBar(i)) std::abort();
    }
    return 0;
}
