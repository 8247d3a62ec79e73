#pragma once
// The alarm item record that the alarm dialogs hand each other: the item a
// condition evaluates, its period, alert mode, arguments and the commodity
// selector texts it watches.
#include <cstdint>
#include <string>
#include <vector>

namespace N_TarnAlarm {

inline constexpr const char* kszModeOnce = "只警示一次";
inline constexpr const char* kszModeContinuous = "連續警示";

struct T_ConditionInfo {
    std::string m_sItemName;    // built-in name, strategy condition title or formula description
    std::string m_sDecFile;     // empty for a built-in item
    std::string m_sDecCondID;   // for a built-in item its built-in name
    int32_t m_iPeriodType = 0;  // 2 minutes, 3 day, 4 week, 5 month
    int32_t m_iPeriodCount = 0; // kind 2: 5-minute units (1, 2, 3, 4, 6, 9, 12, 18); else 1
    std::string m_sMode;        // kszModeOnce or kszModeContinuous
    std::vector<double> m_vArguments;
    std::vector<std::string> m_vStockID;  // commodity selector texts

    // The text of argument i ("" out of range), as every alarm view shows it.
    std::string sArgumentText(size_t i) const;

    bool operator==(const T_ConditionInfo&) const = default;
};

// The dialogs see a built-in item as an empty decision file; the alarm
// model marks it with its own file name. These two map across that edge.
std::string sDecFileForDialog(const std::string& sModelFile);
std::string sDecFileForModel(const std::string& sDialogFile);

}  // namespace N_TarnAlarm
