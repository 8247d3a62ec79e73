// Any bytes as CONFIG.DAT and SYSTEM\AUTOTELE.TIM (split at the first NUL):
// the settings catalogue is built from them, saved without edits and built
// again, and every row reads back as it was shown (kept to one line).
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsRules.h"

#include "FuzzEntry.h"
#include "FuzzSupport.h"

#include "chart/datasource/BrokerData.h"
#include "foundation/IniKeeper.h"
#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class C_FuzzBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return iDays; }
    bool bSetHisDefLength(int i) override {
        iDays = i;
        return true;
    }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int) override { v.clear(); }
    bool bLoadFloatShares() override { return false; }
    bool bFloatSharesLoaded() override { return false; }
    int iGetFloatShares(const std::string&) override { return 0; }
    void vLoadBrokerNames(std::map<std::string, std::string>&) override {}
    bool bEditBrokerFilter(const std::string&, const std::string&) override { return false; }
    int iDays = 365;
};

// A value as the file holds it after a save: one line, no trailing blanks.
std::string sAsSaved(const std::string& s) {
    std::string v = N_SetUpSys::sOneLineValue(s);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 8192) return 0;
    static C_FuzzBrokerStatistics s_tBroker;
    sFuzzRoot();
    vClearFuzzRoot();
    if (C_IniKeeper* k = pIniKeeper()) k->vDropFile("CONFIG.DAT");
    const uint8_t* pNul = uSize ? static_cast<const uint8_t*>(std::memchr(pData, 0, uSize)) : nullptr;
    const size_t uConfig = pNul ? static_cast<size_t>(pNul - pData) : uSize;
    vPutFuzzFile("CONFIG.DAT", pData, uConfig);
    if (pNul) vPutFuzzFile("SYSTEM/AUTOTELE.TIM", pNul + 1, uSize - uConfig - 1);
    else vPutFuzzFile("SYSTEM/AUTOTELE.TIM", pData, 0);
    vSetBrokerStatistics(&s_tBroker);
    s_tBroker.iDays = 365;
    g_tConfig.bAutoTele = false;
    for (int32_t& t : g_aiDownloadTimes) t = kNeverDue;

    vFuzzReached();
    N_SetUpSys::C_SetUpCatalogue tFirst;
    tFirst.vBuildCatalogue("CONFIG.DAT");
    const size_t auSizes[] = {3, 10, 2, 48, 43, 10, 1, 4};
    for (int i = 0; i < N_SetUpSys::kSetUpPageCount; ++i)
        if (tFirst.vPages()[i].size() != auSizes[i]) std::abort();
    if (!tFirst.bSaveConfig("CONFIG.DAT")) return 0;  // a damaged file kept aside may refuse the save

    N_SetUpSys::C_SetUpCatalogue tBack;
    tBack.vBuildCatalogue("CONFIG.DAT");
    for (int i = 0; i < N_SetUpSys::kSetUpPageCount; ++i)
        for (size_t r = 0; r < tFirst.vPages()[i].size(); ++r)
            if (sAsSaved(tFirst.vPages()[i][r].sValue) != tBack.vPages()[i][r].sValue) std::abort();
    vSetBrokerStatistics(nullptr);
    return 0;
}
