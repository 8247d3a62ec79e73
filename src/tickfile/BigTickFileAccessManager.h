#pragma once
// One tick store over many trading days: one tick file per day folder under
// one tick directory, opened on demand. Per-key calls go to the file chosen
// by the last bOpen, so bOpen and the call after it run under one lock.
#include "tickfile/BigTickFileAccess.h"

#include <map>
#include <string>
#include <memory>
#include <utility>

namespace NTick::NKernel {

template <typename Key, typename Tick, typename Rule>
class C_BigTickFileAccessManager : public C_TickFileAccess<Key, Tick, Rule> {
public:
    using T_File = C_BigTickFileAccess<Key, Tick, Rule>;

    bool bSetPath(const std::string& sDirectory, bool bServer) override {
        m_sDirectory = sDirectory;
        m_bServer = bServer;
        return true;
    }

    // Days are kept apart by folder and kind word, so keys of one day with
    // different kind words reach their own files whatever the opening order.
    bool bOpen(const Key& key, const T_TickManagerFile& params) override {
        T_TickManagerFile p = params;
        const std::string folder = sTickDayFolder(key);
        const std::string word = sTickKindWord(key);
        // A key without its trade month or day names no trading day: no
        // "0000" folder is made for it.
        if (folder.size() != 4 || folder.compare(0, 2, "00") == 0 || folder.compare(2, 2, "00") == 0) {
            if (!m_bUndatedTraced) iBugOut(0, "[CFileManager][%s]Tick的交易日期[%s]不對，不開Tick檔", word.c_str(), folder.c_str());
            m_bUndatedTraced = true;
            m_pCurrent = nullptr;
            return false;
        }
        p.sFolder = folder + "\\";
        p.sName = word;
        auto id = std::make_pair(folder, word);
        auto it = m_mapDays.find(id);
        if (it != m_mapDays.end()) {
            if (!it->second) {
                m_mapDays.erase(it);
                m_pCurrent = nullptr;
                return false;
            }
            m_pCurrent = it->second.get();
            if (m_bServer) return true;
            return m_pCurrent->bOpen(key, p);
        }
        auto file = std::make_unique<T_File>();
        if (!file->bSetPath(m_sDirectory, m_bServer) || !file->bOpen(key, p)) return false;
        m_pCurrent = file.get();
        m_mapDays.emplace(id, std::move(file));
        return true;
    }

    bool bClose() override {
        for (auto& [id, file] : m_mapDays)
            if (file && !file->bClose()) return false;
        return true;
    }
    bool bClear(const Key& key) override { return m_pCurrent ? m_pCurrent->bClear(key) : false; }
    bool bClearAll() override {
        for (auto& [id, file] : m_mapDays)
            if (file && !file->bClearAll()) return false;
        return true;
    }
    int iWrite(const Key& key, const Tick& tick, const uint32_t* pdwNumber) override {
        return m_pCurrent ? m_pCurrent->iWrite(key, tick, pdwNumber) : 0;
    }
    int iRead(const Key& key, std::vector<Tick>& vTicks) override {
        if (!m_pCurrent) {
            vTicks.clear();
            return 0;
        }
        return m_pCurrent->iRead(key, vTicks);
    }
    int iCount(const Key& key) override { return m_pCurrent ? m_pCurrent->iCount(key) : 0; }
    int iTruncate(const Key& key, const uint32_t* pdwLast) override {
        return m_pCurrent ? m_pCurrent->iTruncate(key, pdwLast) : 0;
    }
    void vFlush() override {
        for (auto& [id, file] : m_mapDays)
            if (file) file->vFlush();
    }
    // The tick file writer's names for the calls above: the ticks stored
    // for the key in the current day file, the cut after tick n (tick n
    // stays), every open day file flushed, and every day file rebuilt
    // after bClearAll emptied it.
    int iGetStoredCount(const Key& key) { return iCount(key); }
    int iCutAfter(const Key& key, uint32_t dwLast) { return iTruncate(key, &dwLast); }
    void vFlushAll() { vFlush(); }
    bool bDeleteCleared() { return bReset(); }
    bool bReset() override {
        for (auto& [id, file] : m_mapDays)
            if (file && !file->bReset()) return false;
        return true;
    }
    bool bIsServer() override { return m_bServer; }

    size_t uDayCount() const { return m_mapDays.size(); }
    // The day file of the last bOpen was found damaged and set aside.
    bool bCurrentSetAside() const { return m_pCurrent && m_pCurrent->bSetAside(); }

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<T_File>> m_mapDays;
    std::string m_sDirectory;
    T_File* m_pCurrent = nullptr;
    bool m_bServer = false;
    bool m_bUndatedTraced = false;
};

// The two file families of the futures kernels.
using C_ComboTickFiles = C_BigTickFileAccessManager<T_OldStockInfoKeysWithNameID, T_ComboTick, C_FutureTickRule>;
using C_FutBuySellTickFiles = C_BigTickFileAccessManager<T_FutBuySellKeyWithIDName, T_FutOrdBuySellTick, C_FutureTickRule>;

// Any element whose byte 13 has bit 7 set (the futures kernel's routine check).
template <typename Map>
bool bAnyMarked(const Map& map) {
    for (const auto& element : map) {
        const auto* p = reinterpret_cast<const unsigned char*>(&element);
        if (sizeof(element) > 13 && (p[13] & 0x80)) return true;
    }
    return false;
}

}  // namespace NTick::NKernel
