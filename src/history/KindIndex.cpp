/*
 * Keeps a lookup table filled through a replaceable XML reader; loading, lookup and clearing take
 * one lock, so a lookup waits while a load reads the file. The reader pointer is atomic and can be
 * swapped without that lock.
 */
#include "history/KindIndex.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

std::recursive_mutex g_lock;
std::map<std::string, std::string> g_map;
KIV::C_KindIndexXml g_programReader;
std::atomic<KIV::I_KindIndexXml*> g_pReader{&g_programReader};

}  // namespace

namespace KIV {
void vSetKindIndexXml(I_KindIndexXml* pReader) { g_pReader.store(pReader ? pReader : &g_programReader); }
}  // namespace KIV

void vLoadKindIndexXml() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    KIV::I_KindIndexXml* pReader = g_pReader.load();
    std::vector<std::pair<std::string, std::string>> vPairs;
    // The old map goes only after a successful read, so a failed load keeps the earlier names.
    if (!pReader->bReadKindIds("SKINDIDX.XML", vPairs)) return;
    g_map.clear();
    for (auto& pr : vPairs) g_map.emplace(pr.first, pr.second);  // the first O wins
}

bool bGetKindIndexName(const std::string& sId, std::string& sName) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    auto it = g_map.find(sId);
    if (it == g_map.end()) return false;
    sName = it->second;
    return true;
}

bool bKindIndexEmpty() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    return g_map.empty();
}

void vClearKindIndex() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    g_map.clear();
}
