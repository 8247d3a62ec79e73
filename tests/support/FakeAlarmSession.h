/*
 * Stands in for the alarm manager's session with everything held in memory. A load copies
 * m_vStored over m_vGroups, the add and set calls edit m_vGroups, and a save that succeeds copies
 * it back. Calls that change groups or conditions write their log line before they check the
 * indexes, so a refused call shows in the log too. The public flags choose which calls fail or
 * throw, and a test sets them before the call they concern. The log and the progress numbers have
 * a mutex each, because dialog code may use them from a worker thread while the test looks on.
 */
#pragma once
// A recording alarm-manager session for the alarm dialogs' tests: groups of
// {switch, index, type, name, conditions} in memory, every setter call
// logged with its values, and hooks that hold a save or make it fail.
#include "alarm/AlarmSettings.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/DefaultCaculate.h"

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace alarmtest {

// A condition added through iAlarmManAddCondition starts with these defaults, no arguments and no
// stocks, and keeps them until the matching setter is called.
struct T_FakeCondition {
    std::string sDecFile, sCondID, sMode = "只警示一次";
    int32_t iPeriodKind = 1, iPeriodCount = 1;
    std::vector<double> vArgs;
    std::vector<std::string> vStocks;
};

struct T_FakeGroup {
    uint8_t cSwitch = 1;
    std::string sIndex, sType, sName;
    std::vector<T_FakeCondition> vConditions;
};

class C_FakeAlarmSession : public N_TarnAlarm::I_AlarmSettingsSession {
public:
    bool bHasModel() override { return m_bModel; }
    std::string sGetAlarmFolder() override { return m_sAlarmFolder; }
    // The throw and the false return both come before the copy, so a load that fails leaves
    // m_vGroups as it was. One that succeeds drops edits that were not saved.
    bool bAlarmManLoadSettings() override {
        vLog("load");
        if (m_bThrowOnLoad) throw std::runtime_error("load failed");
        if (!m_bLoads) return false;
        m_vGroups = m_vStored;
        return true;
    }
    void vAlarmManResolveAllStocks() override { vLog("resolve"); }
    bool bAlarmManStocksChanged() override { return m_bResolveChanges; }
    // Answers whether the pair differs from the one kept, then keeps the new pair. From the
    // starting {0, 0}, a check of 5,7 returns true and a second check of 5,7 returns false. Both
    // throws come before the pair is stored, so a check that throws does not use up the
    // difference.
    bool bAlarmManCheckHistoryStamp(uint32_t a, uint32_t b) override {
        vLog("stamp " + std::to_string(a) + "," + std::to_string(b));
        if (m_bThrowOnStamp) throw std::runtime_error("stamp unreadable");
        // An int, so a handler for std::exception does not catch it; it takes catch (int) or catch
        // (...).
        if (m_bThrowOther) throw 7;
        const bool bDiff = a != m_dwStamp[0] || b != m_dwStamp[1];
        m_dwStamp[0] = a;
        m_dwStamp[1] = b;
        return bDiff;
    }

    // The read count goes up here and in iAlarmManProgressDone, so one poll of both numbers adds
    // two.
    int32_t iAlarmManProgressTotal() override {
        std::lock_guard<std::mutex> l(m_mModel);
        ++m_iCounterReads;
        return m_iTotal;
    }
    int32_t iAlarmManProgressDone() override {
        std::lock_guard<std::mutex> l(m_mModel);
        ++m_iCounterReads;
        return m_iDone;
    }
    // Both numbers change under one lock. A reader locks once per number, so a change can still
    // fall between its two reads. This call is not logged.
    void vAlarmManSetProgress(int32_t t, int32_t d) override {
        std::lock_guard<std::mutex> l(m_mModel);
        m_iTotal = t;
        m_iDone = d;
    }
    uint8_t cAlarmManRecomputeAll() override { return m_cRecomputeAll; }
    void vAlarmManSetRecomputeAll(uint8_t c) override {
        vLog("recompute-all " + std::to_string(c));
        m_cRecomputeAll = c;
    }
    bool bAlarmManRally(bool bCounting, bool bAll) override {
        vLog(std::string("rally ") + (bCounting ? "count" : "run") + (bAll ? " all" : ""));
        // Only the counting pass touches the progress: the total becomes m_iCount and the done
        // number 0. A run leaves both as they are.
        if (bCounting) vAlarmManSetProgress(m_iCount, 0);
        return true;
    }
    // The hook runs before the groups are copied, so what it changes in them is stored by this
    // same save, and an m_bSaveOk it sets decides this save. No mutex is held meanwhile, so the
    // hook may call the session or block. m_iSaves counts failed saves as well.
    bool bAlarmManSave() override {
        vLog("save");
        if (m_fnDuringSave) m_fnDuringSave(*this);
        if (m_bSaveOk) m_vStored = m_vGroups;
        ++m_iSaves;
        return m_bSaveOk;
    }

    int32_t iAlarmManGroupCount() override { return static_cast<int32_t>(m_vGroups.size()); }
    std::string sAlarmManGroupName(int32_t g) override { return pGroup(g) ? pGroup(g)->sName : std::string(); }
    // Finds the type by comparing the text with the five known names. Both a bad group index and a
    // text that matches none give 6.
    int32_t iAlarmManGroupType(int32_t g) override {
        if (!pGroup(g)) return 6;
        for (int32_t i = 0; i < 5; ++i)
            if (pGroup(g)->sType == N_Alarm::kaszGroupTypes[i]) return i;
        return 6;
    }
    void vAlarmManSetGroupTypeText(int32_t g, const std::string& s) override {
        vLog("type " + std::to_string(g) + " " + s);
        if (pGroup(g)) pGroup(g)->sType = s;
    }
    void vAlarmManSetGroupSwitch(int32_t g, uint8_t c) override {
        vLog("switch " + std::to_string(g) + " " + std::to_string(c));
        if (pGroup(g)) pGroup(g)->cSwitch = c;
    }
    // Refuses an empty name or a type outside 0 to 4 with -1. A name already in use is accepted
    // and makes another group.
    int32_t iAlarmManAddGroup(const std::string& sName, int32_t iType) override {
        vLog("add-group " + sName + " " + std::to_string(iType));
        if (sName.empty() || iType < 0 || iType > 4) return -1;
        T_FakeGroup t;
        t.sName = sName;
        t.sType = N_Alarm::kaszGroupTypes[iType];
        char sz[16];
        // The position in hex, then five zeros: the first group gets 00000000 and the eleventh,
        // added when ten exist, gets 00A00000.
        std::snprintf(sz, sizeof sz, "%03X%05d", static_cast<unsigned>(m_vGroups.size()), 0);
        t.sIndex = sz;
        m_vGroups.push_back(t);
        return static_cast<int32_t>(m_vGroups.size()) - 1;
    }
    // A built-in condition ("" file) is taken only by one of the twenty names.
    int32_t iAlarmManAddCondition(int32_t g, const std::string& sDecFile, const std::string& sCondID) override {
        // The brackets keep an empty file name visible in the log, as in "add-condition 0 []
        // [name]".
        vLog("add-condition " + std::to_string(g) + " [" + sDecFile + "] [" + sCondID + "]");
        if (!pGroup(g) || sCondID.empty()) return -1;
        if (sDecFile.empty() && !N_Alarm::C_DefaultCaculate::bIsDefaultCondition(sCondID)) return -1;
        T_FakeCondition c;
        c.sDecFile = sDecFile;
        c.sCondID = sCondID;
        pGroup(g)->vConditions.push_back(c);
        return static_cast<int32_t>(pGroup(g)->vConditions.size()) - 1;
    }
    void vAlarmManSetPeriod(int32_t g, int32_t c, int32_t iKind, int32_t iCount) override {
        vLog("period " + std::to_string(g) + "." + std::to_string(c) + " " + std::to_string(iKind) + "/" +
             std::to_string(iCount));
        if (auto* p = pCondition(g, c)) {
            p->iPeriodKind = iKind;
            p->iPeriodCount = iCount;
        }
    }
    // The log holds only how many arguments came; their values are to be read from vArgs, which is
    // replaced as a whole.
    void vAlarmManSetConditionArgs(int32_t g, int32_t c, const std::vector<double>& v) override {
        vLog("args " + std::to_string(g) + "." + std::to_string(c) + " n=" + std::to_string(v.size()));
        if (auto* p = pCondition(g, c)) p->vArgs = v;
    }
    void vAlarmManSetAlarmMode(int32_t g, int32_t c, const std::string& s) override {
        vLog("mode " + std::to_string(g) + "." + std::to_string(c) + " " + s);
        if (auto* p = pCondition(g, c)) p->sMode = s;
    }
    // Each stock is logged with a space before it, so an empty list logs just "stocks 0.1" for
    // group 0, condition 1.
    void vAlarmManSetConditionStocks(int32_t g, int32_t c, const std::vector<std::string>& v) override {
        std::string s;
        for (const auto& x : v) s += " " + x;
        vLog("stocks " + std::to_string(g) + "." + std::to_string(c) + s);
        if (auto* p = pCondition(g, c)) p->vStocks = v;
    }

    // The pointer goes into m_vGroups, so adding a group or loading can leave it dangling. Fetch
    // it again after either.
    T_FakeGroup* pGroup(int32_t g) {
        return g >= 0 && g < static_cast<int32_t>(m_vGroups.size()) ? &m_vGroups[static_cast<size_t>(g)] : nullptr;
    }
    T_FakeCondition* pCondition(int32_t g, int32_t c) {
        T_FakeGroup* p = pGroup(g);
        if (!p || c < 0 || c >= static_cast<int32_t>(p->vConditions.size())) return nullptr;
        return &p->vConditions[static_cast<size_t>(c)];
    }
    void vLog(const std::string& s) {
        std::lock_guard<std::mutex> l(m_mLog);
        m_vLog.push_back(s);
    }
    // Returns a copy made under the lock, so a test can go through it while another thread goes on
    // logging.
    std::vector<std::string> vLogCopy() {
        std::lock_guard<std::mutex> l(m_mLog);
        return m_vLog;
    }

    std::string m_sAlarmFolder = ".\\UserAlam\\";
    bool m_bModel = true, m_bLoads = true, m_bSaveOk = true;
    bool m_bResolveChanges = true;  // the lists resolve to other commodities
    bool m_bThrowOnLoad = false, m_bThrowOnStamp = false, m_bThrowOther = false;
    int32_t m_iCount = 0;        // what the counting pass finds
    uint8_t m_cRecomputeAll = 0;
    uint32_t m_dwStamp[2] = {0, 0};
    int m_iSaves = 0, m_iCounterReads = 0;
    std::vector<T_FakeGroup> m_vStored;  // ALARM.SET on disk
    std::vector<T_FakeGroup> m_vGroups;  // the model
    // Runs on the worker inside the save.
    std::function<void(C_FakeAlarmSession&)> m_fnDuringSave;

private:
    // m_mModel covers the progress pair and m_iCounterReads, m_mLog the log. The groups are under
    // neither.
    std::mutex m_mModel, m_mLog;
    int32_t m_iTotal = 0, m_iDone = 0;
    std::vector<std::string> m_vLog;
};

}  // namespace alarmtest
