/*
 * Formats arguments for display and exchanges the model's file name for built-in items with the
 * empty name the dialogs use, in both directions.
 */
#include "alarm/ConditionInfo.h"

#include "alarm/AlarmSettings.h"

namespace N_TarnAlarm {

std::string T_ConditionInfo::sArgumentText(size_t i) const {
    return i < m_vArguments.size() ? N_Alarm::sFormatArgument(m_vArguments[i]) : std::string();
}

std::string sDecFileForDialog(const std::string& sModelFile) {
    return sModelFile == N_Alarm::kszDefaultConditionFile ? std::string() : sModelFile;
}

std::string sDecFileForModel(const std::string& sDialogFile) {
    return sDialogFile.empty() ? std::string(N_Alarm::kszDefaultConditionFile) : sDialogFile;
}

}  // namespace N_TarnAlarm
