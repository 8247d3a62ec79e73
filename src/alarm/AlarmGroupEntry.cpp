/*
 * Keeps one group's conditions and their per-commodity strategy data across settings reloads, and
 * finds them again by key or by position. During a load bNeedsRebind notes the key of each
 * condition it is asked about, and vPruneConditions then drops the conditions not noted and makes
 * the noted order the position order. Inside a condition a binary key leads through pKeyCache to a
 * StockID text, and that text leads through mData to the data object, so a lookup succeeds only
 * when both maps hold the commodity.
 */
#include "alarm/AlarmGroupEntry.h"

#include "formula/DecisionRuntime.h"
#include "formula/data/FormulaStockKey.h"

#include <algorithm>

namespace N_Alarm {

std::string sConditionKey(const T_AlarmCondition& c) { return c.DecFile + "," + c.AlarmConditionID; }

bool bAlarmStockKey(const std::string& sStockID, T_StockInfoKeys& tKey, N_FormulaData::I_StockKeySources* pSources) {
    if (sStockID.empty()) return false;
    N_FormulaData::C_StockIDKey oKey(pSources);
    oKey.bParse(sStockID.c_str());
    if (!oKey.bValid()) return false;
    tKey = oKey.rKey();
    return true;
}

T_AlarmConditionEntry::T_AlarmConditionEntry() = default;
T_AlarmConditionEntry::~T_AlarmConditionEntry() = default;

bool T_AlarmConditionEntry::bCacheStockText(const std::string& sStockID, N_FormulaData::I_StockKeySources* pSources) {
    T_StockInfoKeys tKey;
    if (!bAlarmStockKey(sStockID, tKey, pSources)) return false;
    if (!pKeyCache) pKeyCache = std::make_unique<std::map<T_StockInfoKeys, std::string>>();
    pKeyCache->emplace(tKey, sStockID);
    return true;
}

std::string T_AlarmConditionEntry::sCachedStockText(const T_StockInfoKeys& tKey) const {
    if (!pKeyCache) return {};
    auto it = pKeyCache->find(tKey);
    return it == pKeyCache->end() ? std::string() : it->second;
}

C_DecisionRuntime& T_AlarmConditionEntry::rRuntime() {
    if (!m_pRuntime) m_pRuntime = std::make_unique<C_DecisionRuntime>();
    return *m_pRuntime;
}

bool T_AlarmConditionEntry::bBindConditionData(const std::string& sStockID, std::unique_ptr<C_DecisionStockData>& pData,
                                               N_FormulaData::I_StockKeySources* pSources) {
    // The tests run left to right, so a text that parses enters the key cache even when an object
    // is already bound under it. On false pData is not moved from and stays with the caller.
    if (!pData || !bCacheStockText(sStockID, pSources) || mData.count(sStockID)) return false;
    // Attached even when the engine is missing: it then evaluates to 0.
    pData->bAttach(sStockID, &rRuntime());
    mData.emplace(sStockID, std::move(pData));
    return true;
}

C_DecisionStockData* T_AlarmConditionEntry::pDataOfKey(const T_StockInfoKeys& tKey) const {
    if (!pKeyCache) return nullptr;
    auto it = pKeyCache->find(tKey);
    if (it == pKeyCache->end()) return nullptr;
    auto itData = mData.find(it->second);
    return itData == mData.end() ? nullptr : itData->second.get();
}

void T_AlarmConditionEntry::vResetConditionEntry() {
    // The data objects go first because they were attached to the runtime that is reset next. The
    // runtime object itself is kept, so a pointer from pRuntime() still holds afterwards.
    mData.clear();
    if (m_pRuntime) m_pRuntime->vReset();
    if (pKeyCache) pKeyCache->clear();
}

void T_AlarmConditionEntry::vDisposeConditionEntry() {
    mData.clear();
    if (m_pRuntime) m_pRuntime->vReset();
    pKeyCache.reset();
}

T_AlarmGroupEntry::T_AlarmGroupEntry() = default;
T_AlarmGroupEntry::~T_AlarmGroupEntry() = default;

bool T_AlarmGroupEntry::bNeedsRebind(const T_AlarmCondition& c) {
    const std::string sKey = sConditionKey(c);
    // Noted even when nothing changed: vPruneConditions removes a condition whose key is not in
    // this list.
    vLoadList.push_back(sKey);
    auto it = mConditions.find(sKey);
    if (it == mConditions.end()) return true;
    const T_ModifyTime& t = it->second->tCondition.ModifyTime;
    return t.Condition != c.ModifyTime.Condition || t.StockID != c.ModifyTime.StockID;
}

void T_AlarmGroupEntry::vPruneConditions() {
    // Needs the keys of the whole load; with an empty vLoadList every condition is dropped.
    // Positions follow the load, not the map's sorting: keys "b,1" then "a,2" put "b,1" at
    // position 0.
    const std::set<std::string> sKept(vLoadList.begin(), vLoadList.end());
    for (auto it = mConditions.begin(); it != mConditions.end();)
        it = sKept.count(it->first) ? std::next(it) : mConditions.erase(it);
    vOrderList = std::move(vLoadList);
    vLoadList.clear();
}

void T_AlarmGroupEntry::vClearConditions() {
    for (auto& [k, p] : mConditions) p->vDisposeConditionEntry();
    mConditions.clear();
    vOrderList.clear();
}

void T_AlarmGroupEntry::vCollectWatchedKeys(T_WatchedKeys& sOut, N_FormulaData::I_StockKeySources* pSources) const {
    for (const auto& [k, p] : mConditions) {
        // A condition switched off stays in the group with its data but adds no key to the watch.
        if (p->tCondition.Switch != 1) continue;
        for (const std::string& s : p->tCondition.KeyID) {
            T_StockInfoKeys tKey;
            if (bAlarmStockKey(s, tKey, pSources)) sOut.insert(tKey);
        }
    }
}

T_AlarmConditionEntry& T_AlarmGroupEntry::rFindOrAddConditionEntry(const T_AlarmCondition& c) {
    std::unique_ptr<T_AlarmConditionEntry>& p = mConditions[sConditionKey(c)];
    if (!p) p = std::make_unique<T_AlarmConditionEntry>();
    return *p;
}

T_AlarmConditionEntry* T_AlarmGroupEntry::pEntryAt(size_t uPosition) const {
    // Null for a position past the end, and also for a key that was noted by a load but has no
    // stored condition.
    if (uPosition >= vOrderList.size()) return nullptr;
    auto it = mConditions.find(vOrderList[uPosition]);
    return it == mConditions.end() ? nullptr : it->second.get();
}

const T_AlarmCondition* T_AlarmGroupEntry::pStoredCondition(size_t uPosition) const {
    const T_AlarmConditionEntry* p = pEntryAt(uPosition);
    return p ? &p->tCondition : nullptr;
}

C_DecisionRuntime* T_AlarmGroupEntry::pConditionRuntime(size_t uPosition) const {
    const T_AlarmConditionEntry* p = pEntryAt(uPosition);
    return p ? p->pRuntime() : nullptr;
}

C_DecisionStockData* T_AlarmGroupEntry::pConditionData(size_t uPosition, const T_StockInfoKeys& tKey) const {
    const T_AlarmConditionEntry* p = pEntryAt(uPosition);
    return p ? p->pDataOfKey(tKey) : nullptr;
}

}  // namespace N_Alarm
