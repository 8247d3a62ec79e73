#pragma once
// A recording stand-in for what the alarm result lists ask of the commodity
// layer and the lists, shared by the alarm dialogs' tests.
#include "alarm/AlarmResultDialogs.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace alarmtest {

using N_TarnAlarm::I_AlarmResultServices;
using N_TarnAlarm::T_AlarmHitCommodity;

// Key texts "K<code>" resolve; the kind word is the test's per code.
class C_FakeResultServices : public I_AlarmResultServices {
public:
    bool bResolve(const std::string& sKeyText, T_AlarmHitCommodity& t) override {
        if (sKeyText.size() < 2 || sKeyText[0] != 'K') return false;
        auto it = m_mCommodities.find(sKeyText.substr(1));
        if (it == m_mCommodities.end()) return false;
        t.sCode = it->first;
        t.sName = it->second.first;
        vSetCommodityKey(t.tKey, it->second.second, static_cast<uint16_t>(std::stoi(it->first)));
        t.tListKey = t.tKey;
        return true;
    }
    bool bNameOfCode(const std::string& sCode, std::string& sName) override {
        auto it = m_mCommodities.find(sCode);
        if (it == m_mCommodities.end()) return false;
        sName = it->second.first;
        return true;
    }
    void vAddToUserStockGroup(const T_StockInfoKeys& k) override { m_vLog.push_back("add " + std::to_string(k.wCode())); }
    int32_t iChoosePotentialList() override {
        m_vLog.push_back("choose");
        return m_iList;
    }
    void vRefreshAlarmSettings(const char* psz) override { m_vLog.push_back(std::string("refresh ") + psz); }

    std::map<std::string, std::pair<std::string, uint16_t>> m_mCommodities{
        {"2330", {"台積電", 0}}, {"1101", {"台泥", 0}}, {"6488", {"環球晶", 1}}, {"9999", {"期貨X", 7}}};
    int32_t m_iList = -1;
    std::vector<std::string> m_vLog;
};

}  // namespace alarmtest
