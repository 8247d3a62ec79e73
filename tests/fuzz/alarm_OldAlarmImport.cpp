// Any bytes as the old alarm thresholds (ALARM3.DAT): the import writes
// nothing, or an ALARM.SET with the one group "警示股設定" of built-in
// conditions, one per threshold of at most the first 200 rows.
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettingFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A StockID text of digits is a commodity with that code and 2 decimals.
class C_FuzzOldCommodities : public N_Alarm::I_OldAlarmCommodities {
public:
    bool bFind(const std::string& s, std::string& sCode, int32_t& iDecimals) override {
        if (s.empty() || s.size() > 8 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        sCode = s;
        iDecimals = 2;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    std::error_code ec;
    std::filesystem::remove_all(sFuzzNative("UserAlam"), ec);
    C_FuzzOldCommodities tCommodities;
    bool bRan;
    {
        N_Alarm::T_AlarmManagerSession s(nullptr);
        s->vAlarmManSetFolder(".\\UserAlam\\");
        N_Alarm::C_OldAlarmImporter imp(s, tCommodities);
        bRan = imp.bImportOldAlarmBytes(std::string(reinterpret_cast<const char*>(pData), uSize));
    }
    int32_t iTimer = 0;
    N_Alarm::T_AlarmGroupList v;
    const bool bWritten = N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v);
    if (bRan != bWritten) std::abort();
    if (!bRan) return 0;
    if (v.size() != 1 || v[0].Name != "警示股設定" || v[0].Type != "基本群組") std::abort();
    if (v[0].Conditions.size() > 200u * 19u) std::abort();
    for (const N_Alarm::T_AlarmCondition& c : v[0].Conditions)
        if (c.DecFile != N_Alarm::kszDefaultConditionFile || c.Argument.size() != 1 || c.ActionMode != 1) std::abort();
    return 0;
}
