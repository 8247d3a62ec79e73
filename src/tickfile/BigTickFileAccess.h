#pragma once
// One tick file: blocks of ticks per commodity and a chained index of block
// entries, all of which is cached in memory. In server mode the object
// creates and writes the file; in client mode it only reads, and every
// changing call refuses. Writes are kept in memory until vFlush (the
// kernels flush on every pass), a read or a close, and then go out as one
// write per run of touched bytes: a block's new ticks and its index entry
// cost one write each however many ticks came. New blocks and index tables
// go to the disk at once, before any entry or header that points at them is
// kept: an append that finds the disk full is cut off again, so the file on
// disk always ends at its last whole block and entry and the next start
// reads it whole.
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/DiskWrite.h"
#include "tickfile/TickFileAccess.h"
#include "tickfile/TickFileIo.h"
#include "tickfile/TickKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace NTick::NKernel {

template <typename Key, typename Tick, typename Rule>
class C_BigTickFileAccess : public C_TickFileAccess<Key, Tick, Rule> {
public:
    using T_Index = T_OneIndex<Key>;
    using T_Block = T_OneIndexTail;
    static constexpr uint32_t kEntrySize = sizeof(T_Index);
    static constexpr uint32_t kTickSize = sizeof(Tick);
    static_assert(sizeof(T_Index) == sizeof(Key) + 20, "index entry is the key plus 20 bytes");
    // One write adds at most this many ticks (the count is 16 bits). A tick
    // number further past what is stored is refused before anything is
    // allocated: it comes from the server.
    static constexpr uint32_t kMaxTicksPerWrite = 65535;
    // A chain longer than this is a corrupt file, not a busy day.
    static constexpr uint32_t kMaxIndexTables = 4096;
    // The room for kept writes that a quiet market's passes keep between flushes.
    static constexpr size_t kKeptPendingBytes = size_t(64) << 10;

    C_BigTickFileAccess() = default;
    ~C_BigTickFileAccess() override { bClose(); }
    C_BigTickFileAccess(const C_BigTickFileAccess&) = delete;
    C_BigTickFileAccess& operator=(const C_BigTickFileAccess&) = delete;

    bool bSetPath(const std::string& sDirectory, bool bServer) override {
        bClose();
        m_sDirectory = sDirectory;
        if (m_sDirectory.empty() || N_Platform::uBig5FindLast(m_sDirectory, '\\') + 1 != m_sDirectory.size())
            m_sDirectory += "\\";
        m_bServer = bServer;
        return bPathExists(m_sDirectory) || bMakeDirectoryTree(m_sDirectory);
    }

    bool bOpen(const Key& key, const T_TickManagerFile& params) override {
        if (m_bOpen) return true;
        m_tParams = params;
        const std::string keyText = sTickKeyText(key);
        std::string folder = m_sDirectory + m_tParams.sFolder;
        if (!bPathExists(folder) && !bMakeDirectoryTree(folder)) {
            iBugOut(0, "C_BigTickFileAccess bMake fail[%d][%s] Path[%s]", 512, keyText.c_str(), folder.c_str());
            return false;
        }
        std::string marker = sMarkerPath();
        if (bTickPathExists(marker)) {
            iBugOut(0, "C_BigTickFileAccess bAccess fail[%d][%s] File[%s]", 529, keyText.c_str(), marker.c_str());
            return false;
        }
        m_sPath = m_sDirectory + m_tParams.sFolder + m_tParams.sName;
        E_TickOpen eOpen;
        if (!bTickPathExists(m_sPath)) return bCreateNew(keyText);
        m_pFile = pOpenTickFile(m_sPath, m_bServer ? "r+b" : "rb", m_bServer, eOpen);
        if (!m_pFile) {
            iBugOut(0, "C_BigTickFile bOpen fail[%d][%s][%s] bisserver [%d]", 587, m_sPath.c_str(), keyText.c_str(),
                    m_bServer ? 1 : 0);
            // Another writer holding the file is no reason to destroy it.
            if (m_bServer && eOpen != E_TickOpen::Locked) bDeleteTickFile(m_sPath);
            return false;
        }
        T_TickFilePreamble pre{};
        if (std::fseek(m_pFile, 0, SEEK_SET) != 0 || std::fread(&pre, sizeof pre, 1, m_pFile) != 1 ||
            pre.wFileType != kTickFileType) {
            if (!m_bDamageTraced) iBugOut(0, "C_BigTickFile bOpen fail [%s]type 有誤", m_sPath.c_str());
            return bOnDamagedFile(keyText);
        }
        m_wFileType = pre.wFileType;
        m_wHeaderSize = pre.wHeaderSize;
        m_llEnd = llTickFileLength(m_pFile);
        if (!bLoadIndex()) return bOnDamagedFile(keyText);
        m_bOpen = true;
        return true;
    }

    // The day file found damaged was moved aside and this one started empty:
    // the ticks of the day before it are the server's to send again.
    bool bSetAside() const { return m_bSetAside; }

    // The bytes the kept writes have room for (their list's too).
    size_t uHeldPendingBytes() const {
        return m_vPendingBytes.capacity() + m_vPending.capacity() * sizeof(T_Pending);
    }

    bool bClose() override {
        if (m_pFile) bFlushPending();
        if (m_bOpen || m_pFile) vCloseTickFile(m_pFile);
        m_bOpen = false;
        m_bLastTableKnown = false;
        return true;
    }

    bool bClear(const Key& key) override {
        if (!bWritable()) return false;
        iBugOut(0, "[C_TickFileAccess][%s][%s]TickFile清空", sTickKindWord(key).c_str(), sTickKeyText(key).c_str());
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end() || it->second.empty()) return false;
        for (auto& e : it->second) {
            e.wCount = 0;
            bWriteEntry(key, e);
        }
        vFlush();
        return true;
    }

    bool bClearAll() override {
        if (!bWritable()) return false;
        iBugOut(0, "清Tick檔案[%s]", m_tParams.sName.c_str());
        for (auto& [key, entries] : m_mapIndex) {
            for (auto& e : entries) {
                e.wCount = 0;
                bWriteEntry(key, e);
            }
        }
        iBugOut(0, "清Tick檔案[%s]完成!", m_tParams.sName.c_str());
        vFlush();
        return true;
    }

    int iWrite(const Key& key, const Tick& tick, const uint32_t* pdwNumber) override {
        if (!bWritable() || !pdwNumber) return -1;
        const uint32_t n = *pdwNumber;
        const uint32_t B = m_tParams.wBlockSize;
        if (B == 0) return -1;
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end() || it->second.empty()) {
            if (!bTickSpanAllowed(0, n, key)) return -1;
            std::vector<Tick> v(static_cast<size_t>(n) + 1, Tick{});
            v[n] = tick;
            std::vector<T_Index> entries;
            // Nothing of a new key stays unless its entry does.
            const int64_t llMark = m_llEnd;
            bool bKept = false;
            if (iWriteNewBlock(v, static_cast<uint16_t>(n + 1), 0, entries) == 0 || !bAddIndex(key, entries, bKept)) {
                if (!bKept) vCutBack(llMark);
                return -1;
            }
            return 1;
        }
        auto& entries = it->second;
        for (auto& e : entries) {
            if (n < e.dwFirstTick || n > e.dwFirstTick + B - 1) continue;
            if (n < e.dwFirstTick + e.wCount) {
                if (!bWriteAt(e.dwBlockOffset + (n - e.dwFirstTick) * kTickSize, &tick, kTickSize)) {
                    vTraceWriteFail("iWrite iOneStructSize fail[776]");
                    return -1;
                }
                return 1;
            }
            // The ticks between the stored ones and this one stay empty.
            const uint32_t from = e.dwFirstTick + e.wCount;
            if (n > from) vZeroSlots(e, e.wCount, n - e.dwFirstTick);
            if (!bWriteAt(e.dwBlockOffset + (n - e.dwFirstTick) * kTickSize, &tick, kTickSize)) {
                vTraceWriteFail("iWrite vectTemp.size() fail[792]");
                return -1;
            }
            e.wCount = static_cast<uint16_t>(n - e.dwFirstTick + 1);
            if (!bWriteEntry(key, e)) {
                vTraceWriteFail("iWrite  sizeof(T_OneIndex) fail[800]");
                return 0;
            }
            return 1;
        }
        const uint32_t N = entries.back().dwFirstTick + B;
        if (n < N || !bTickSpanAllowed(N, n, key)) return -1;
        std::vector<Tick> v(n - N + 1, Tick{});
        v.back() = tick;
        std::vector<T_Index> added;
        const int64_t llMark = m_llEnd;
        bool bKept = false;
        if (iWriteNewBlock(v, static_cast<uint16_t>(v.size()), N, added) == 0 || !bAddIndex(key, added, bKept)) {
            if (!bKept) vCutBack(llMark);
            return -1;
        }
        return 1;
    }

    int iRead(const Key& key, std::vector<Tick>& vTicks) override {
        if (!m_bOpen) return -1;
        vTicks.clear();
        if (!bFlushPending()) return 0;
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end()) return 0;
        for (const auto& e : it->second) {
            if (e.wCount == 0) continue;
            size_t old = vTicks.size();
            vTicks.resize(old + e.wCount);
            if (std::fseek(m_pFile, static_cast<long>(e.dwBlockOffset), SEEK_SET) != 0 ||
                std::fread(vTicks.data() + old, kTickSize, e.wCount, m_pFile) != e.wCount) {
                vTicks.resize(old);
                return 0;
            }
        }
        return static_cast<int>(vTicks.size());
    }

    int iCount(const Key& key) override {
        if (!m_bOpen) return 0;
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end()) return 0;
        int sum = 0;
        for (const auto& e : it->second) sum += e.wCount;
        return sum;
    }

    int iTruncate(const Key& key, const uint32_t* pdwLast) override {
        if (!bWritable() || !pdwLast) return -1;
        const uint32_t L = *pdwLast;
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end() || it->second.empty()) {
            vFlush();
            return -1;
        }
        for (auto& e : it->second) {
            if (e.dwFirstTick > L) e.wCount = 0;
            else if (e.dwFirstTick == L) e.wCount = 1;
            else if (e.dwFirstTick + e.wCount > L) e.wCount = static_cast<uint16_t>(L - e.dwFirstTick + 1);
            bWriteEntry(key, e);
        }
        vFlush();
        return 1;
    }

    void vFlush() override {
        if (!m_pFile) return;
        bFlushPending();
        std::fflush(m_pFile);
    }

    bool bReset() override {
        if (!m_bServer || m_sPath.empty()) return false;
        std::string marker = sMarkerPath();
        if (bTickPathExists(marker)) return false;
        bClose();
        if (!bCreateMarker(marker)) return false;
        std::string temp = m_sDirectory + "temp";
        for (int i = 0; i < 10 && !m_bOpen; ++i) {
            if (bRenameTickFile(m_sPath, temp)) {
                bDeleteTickFile(marker);
                iBugOut(0, "砍Tick檔案 [%s]", marker.c_str());
                m_mapIndex.clear();
                bOpen(Key{}, m_tParams);
                bDeleteTickFile(temp);
            } else {
                N_Platform::vSleep(100);
            }
        }
        bDeleteTickFile(marker);
        return m_bOpen;
    }

    bool bIsServer() override { return m_bServer; }

    // Inspection for tools and tests.
    bool bIsOpen() const { return m_bOpen; }
    const std::string& sPath() const { return m_sPath; }
    bool bFindIndex(const Key& key, std::vector<T_Index>& vOut) const {
        auto it = m_mapIndex.find(key);
        if (it == m_mapIndex.end()) return false;
        vOut.clear();
        for (const T_Block& b : it->second) vOut.push_back(tEntryOf(key, b));
        return true;
    }
    template <typename F>
    void vForEachKey(F f) const {
        for (const auto& [key, entries] : m_mapIndex) f(key, entries);
    }

private:
    bool bWritable() const { return m_bOpen && m_bServer && m_pFile; }

    // A new day file in place of none.
    bool bCreateNew(const std::string& keyText) {
        E_TickOpen eOpen;
        m_pFile = pOpenTickFile(m_sPath, m_bServer ? "w+b" : "rb", m_bServer, eOpen);
        if (!m_pFile) {
            iBugOut(0, "C_BigTickFileAccess bOpen fail[%d][%s] File[%s] [%d]", 549, keyText.c_str(), m_sPath.c_str(),
                    iLastError());
            // A reader never deletes: the file is not its own.
            if (m_bServer && eOpen != E_TickOpen::Locked && bTickPathExists(m_sPath)) bDeleteTickFile(m_sPath);
            return false;
        }
        if (!bWriteEmptyFile()) {
            vCloseTickFile(m_pFile);
            bDeleteTickFile(m_sPath);
            return false;
        }
        m_wFileType = kTickFileType;
        m_wHeaderSize = kIndexHeaderSize;
        m_mapIndex.clear();
        m_bOpen = true;
        return true;
    }

    // A file whose type or index cannot be read. The writer moves it aside
    // once (never deletes it: the ticks in it may still be read by hand)
    // and starts a new day file, so the day's ticks are stored; a reader
    // leaves it alone. Either traces it once, not on every pass.
    bool bOnDamagedFile(const std::string& keyText) {
        vCloseTickFile(m_pFile);
        m_mapIndex.clear();
        if (!m_bServer) {
            if (!m_bDamageTraced) iBugOut(0, "Tick檔[%s]損壞，無法讀取", m_sPath.c_str());
            m_bDamageTraced = true;
            return false;
        }
        // A free name: an older damaged file is not replaced either.
        std::string sAside = m_sPath + ".bad";
        for (int i = 1; i < 100 && bTickPathExists(sAside); ++i) sAside = m_sPath + ".bad" + std::to_string(i);
        if (bTickPathExists(sAside) || !bRenameTickFile(m_sPath, sAside)) {
            if (!m_bDamageTraced) iBugOut(0, "Tick檔[%s]損壞，無法移至[%s]", m_sPath.c_str(), sAside.c_str());
            m_bDamageTraced = true;
            return false;
        }
        iBugOut(0, "Tick檔[%s]損壞，已移至[%s]，另開新檔", m_sPath.c_str(), sAside.c_str());
        m_bDamageTraced = true;
        m_bSetAside = true;
        return bCreateNew(keyText);
    }

    std::string sMarkerPath() const { return m_sDirectory + m_tParams.sFolder + sMarkerName(m_tParams.sName); }

    bool bTickSpanAllowed(uint32_t dwFrom, uint32_t dwTo, const Key& key) {
        if (dwTo >= dwFrom && dwTo - dwFrom < kMaxTicksPerWrite) return true;
        iBugOut(0, "iWrite tick number out of range[%d][%s][%u]", 810, sTickKeyText(key).c_str(), dwTo);
        return false;
    }

    bool bWriteEmptyFile() {
        T_TickFilePreamble pre{kTickFileType, kIndexHeaderSize};
        T_IndexTableHeader hdr{m_tParams.wTableCapacity, 0, static_cast<uint16_t>(kEntrySize), 0, kFirstTableOffset, 0};
        std::vector<char> bytes(sizeof pre + sizeof hdr + static_cast<size_t>(m_tParams.wTableCapacity) * kEntrySize, 0);
        std::memcpy(bytes.data(), &pre, sizeof pre);
        std::memcpy(bytes.data() + sizeof pre, &hdr, sizeof hdr);
        std::fflush(m_pFile);
        const bool ok = N_Platform::uWriteFileAt(fileno(m_pFile), 0, bytes.data(), bytes.size()) == bytes.size();
        m_vPending.clear();
        m_vPendingBytes.clear();
        m_llEnd = llTickFileLength(m_pFile);
        m_bLastTableKnown = false;
        return ok;
    }

    bool bReadHeader(uint32_t dwOffset, T_IndexTableHeader& hdr) {
        return bFlushPending() && std::fseek(m_pFile, static_cast<long>(dwOffset), SEEK_SET) == 0 &&
               std::fread(&hdr, sizeof hdr, 1, m_pFile) == 1;
    }

    // Keeps the bytes for the next flush; past kMaxPendingBytes they go out
    // at once. False when the offset cannot be in a tick file.
    bool bWriteAt(uint32_t dwOffset, const void* p, size_t uSize) {
        if (!m_pFile || uSize == 0) return m_pFile != nullptr;
        if (int64_t(dwOffset) + int64_t(uSize) > 0x7FFFFFFFLL) return false;
        m_vPending.push_back(T_Pending{dwOffset, static_cast<uint32_t>(uSize), m_vPendingBytes.size()});
        const auto* pBytes = static_cast<const uint8_t*>(p);
        m_vPendingBytes.insert(m_vPendingBytes.end(), pBytes, pBytes + uSize);
        m_llEnd = std::max<int64_t>(m_llEnd, int64_t(dwOffset) + int64_t(uSize));
        return m_vPendingBytes.size() < kMaxPendingBytes || bFlushPending();
    }

    // The kept writes, merged into runs of adjacent or overlapping bytes
    // (a later write over an earlier one wins), one seek and write per run.
    bool bFlushPending() {
        if (m_vPending.empty()) {
            vLetGoOfBacklog(0);
            return true;
        }
        std::vector<uint32_t> vOrder(m_vPending.size());
        std::iota(vOrder.begin(), vOrder.end(), 0u);
        std::stable_sort(vOrder.begin(), vOrder.end(),
                         [this](uint32_t a, uint32_t b) { return m_vPending[a].dwOffset < m_vPending[b].dwOffset; });
        struct T_Run {
            uint32_t dwBegin, dwEnd;
            size_t uAt;  // in vRunBytes
        };
        std::vector<T_Run> vRuns;
        std::vector<uint32_t> vRunOf(m_vPending.size());
        for (uint32_t i : vOrder) {
            const T_Pending& w = m_vPending[i];
            if (vRuns.empty() || w.dwOffset > vRuns.back().dwEnd) vRuns.push_back(T_Run{w.dwOffset, w.dwOffset, 0});
            vRuns.back().dwEnd = std::max(vRuns.back().dwEnd, w.dwOffset + w.dwSize);
            vRunOf[i] = static_cast<uint32_t>(vRuns.size() - 1);
        }
        size_t uTotal = 0;
        for (T_Run& r : vRuns) {
            r.uAt = uTotal;
            uTotal += r.dwEnd - r.dwBegin;
        }
        std::vector<uint8_t> vRunBytes(uTotal);
        for (size_t i = 0; i < m_vPending.size(); ++i) {
            const T_Pending& w = m_vPending[i];
            const T_Run& r = vRuns[vRunOf[i]];
            std::memcpy(vRunBytes.data() + r.uAt + (w.dwOffset - r.dwBegin), m_vPendingBytes.data() + w.uAt, w.dwSize);
        }
        const size_t uFlushed = m_vPendingBytes.size();
        m_vPending.clear();
        m_vPendingBytes.clear();
        vLetGoOfBacklog(uFlushed);
        bool bOk = true;
        std::fflush(m_pFile);
        for (const T_Run& r : vRuns) {
            const size_t uSize = r.dwEnd - r.dwBegin;
            if (N_Platform::uWriteFileAt(fileno(m_pFile), r.dwBegin, vRunBytes.data() + r.uAt, uSize) != uSize) bOk = false;
        }
        if (!bOk) vTraceWriteFail("");
        return bOk;
    }

    // Bytes at the end of the file go to the disk at once. One that does not
    // go whole is cut off again: the file keeps its length before it.
    bool bAppend(uint32_t dwOffset, const void* p, size_t uSize) {
        if (!m_pFile || int64_t(dwOffset) != m_llEnd || int64_t(dwOffset) + int64_t(uSize) > 0x7FFFFFFFLL) return false;
        std::fflush(m_pFile);
        if (N_Platform::uWriteFileAt(fileno(m_pFile), dwOffset, p, uSize) != uSize) {
            vCutBack(dwOffset);
            return false;
        }
        m_llEnd = int64_t(dwOffset) + int64_t(uSize);
        vWritesWentThrough();
        return true;
    }
    // Back to the length the file had before a write that did not go whole
    // (its blocks and tables had no entry on disk or in the cache yet).
    void vCutBack(int64_t llLength) {
        if (!m_pFile || llLength < 0 || llLength > m_llEnd) return;
        std::fflush(m_pFile);
        // A cut that fails leaves bytes past the end that no entry names; the
        // next append writes over them.
        N_Platform::bTruncateFileTo(fileno(m_pFile), llLength);
        m_llEnd = llLength;
        m_bLastTableKnown = false;
    }

    // A full disk fails every write until room comes back: the trace gets
    // one line a minute per file, with how many writes failed since the
    // line before, and one line when the file grows again (writes inside
    // it still go through on a full disk: they say nothing of the room).
    static constexpr uint32_t kWriteFailTraceMs = 60000;
    void vTraceWriteFail(const char* pszWhat) {
        ++m_iWriteFails;
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (m_bWriteFailTraced && dwNow - m_dwWriteFailTracedAt < kWriteFailTraceMs) return;
        iBugOut(0, "%s%sTick檔[%s]寫入失敗[%d]次", pszWhat, *pszWhat ? " " : "", m_sPath.c_str(), m_iWriteFails);
        m_iWriteFails = 0;
        m_bWriteFailTraced = true;
        m_bWriteFailing = true;
        m_dwWriteFailTracedAt = dwNow;
    }
    void vWritesWentThrough() {
        if (!m_bWriteFailing) return;
        m_bWriteFailing = false;
        iBugOut(0, "Tick檔[%s]恢復寫入，上次記錄後又失敗[%d]次", m_sPath.c_str(), m_iWriteFails);
        m_iWriteFails = 0;
    }
    // A backlog's kept writes (up to kMaxPendingBytes and their list) are let
    // go once a flush needs a quarter of their room or less; kept, they would
    // hold the day's peak to its end.
    void vLetGoOfBacklog(size_t uFlushed) {
        if (m_vPendingBytes.capacity() <= kKeptPendingBytes || uFlushed * 4 > m_vPendingBytes.capacity()) return;
        std::vector<uint8_t>().swap(m_vPendingBytes);
        std::vector<T_Pending>().swap(m_vPending);
    }
    bool bWriteEntry(const Key& key, const T_Block& b) {
        const T_Index e = tEntryOf(key, b);
        return bWriteAt(b.dwOwnOffset, &e, kEntrySize);
    }
    static T_Block tBlockOf(const T_Index& e) {
        T_Block b{};
        b.dwBlockOffset = e.dwBlockOffset;
        b.wCount = e.wCount;
        b.dwFirstTick = e.dwFirstTick;
        b.dwNextEntry = e.dwNextEntry;
        b.dwOwnOffset = e.dwOwnOffset;
        b.wCapacity = e.wCapacity;
        return b;
    }
    static T_Index tEntryOf(const Key& key, const T_Block& b) {
        T_Index e{};
        e.key = key;
        e.dwBlockOffset = b.dwBlockOffset;
        e.wCount = b.wCount;
        e.dwFirstTick = b.dwFirstTick;
        e.dwNextEntry = b.dwNextEntry;
        e.dwOwnOffset = b.dwOwnOffset;
        e.wCapacity = b.wCapacity;
        return e;
    }

    void vTraceIndexFail(int iWhere) {
        if (!m_bDamageTraced) iBugOut(0, "bLoadIndex fail[%d]", iWhere);
    }

    bool bLoadIndex() {
        m_mapIndex.clear();
        m_bLastTableKnown = false;
        const int64_t llLen = llTickFileLength(m_pFile);
        T_IndexTableHeader hdr{};
        uint32_t own = kFirstTableOffset;
        if (m_wHeaderSize != kIndexHeaderSize || !bReadHeader(own, hdr)) {
            vTraceIndexFail(150);
            return false;
        }
        for (uint32_t tables = 1;; ++tables) {
            // A table must describe entries of this key type and lie where it says.
            if (hdr.wEntrySize != kEntrySize || hdr.dwOwnOffset != own) {
                vTraceIndexFail(152);
                return false;
            }
            if (hdr.wUsed == 0) return true;
            if (hdr.wUsed > hdr.wCapacity) {
                vTraceIndexFail(155);
                return false;
            }
            std::vector<T_Index> v(hdr.wUsed);
            if (std::fread(v.data(), kEntrySize, v.size(), m_pFile) != v.size()) {
                vTraceIndexFail(161);
                return false;
            }
            for (const auto& e : v) {
                if (e.wCount > e.wCapacity ||
                    static_cast<int64_t>(e.dwBlockOffset) + static_cast<int64_t>(e.wCapacity) * kTickSize > llLen) {
                    vTraceIndexFail(163);
                    return false;
                }
                m_mapIndex[e.key].push_back(tBlockOf(e));
            }
            if (hdr.dwNextOffset == 0 || hdr.wUsed != hdr.wCapacity) return true;
            // The chain only runs forward and stays inside the file.
            if (hdr.dwNextOffset <= own || hdr.dwNextOffset + kIndexHeaderSize > llLen || tables >= kMaxIndexTables) {
                vTraceIndexFail(167);
                return false;
            }
            own = hdr.dwNextOffset;
            if (!bReadHeader(own, hdr)) {
                vTraceIndexFail(161);
                return false;
            }
        }
    }

    int iWriteNewBlock(const std::vector<Tick>& v, uint16_t wCount, uint32_t dwFirst, std::vector<T_Index>& vOut) {
        if (!m_pFile || v.empty() || wCount == 0) return 0;
        const uint32_t B = m_tParams.wBlockSize;
        const uint32_t whole = wCount / B, rest = wCount % B;
        std::vector<Tick> block(B);
        for (uint32_t i = 0; i < whole + (rest ? 1 : 0); ++i) {
            T_Index e{};
            e.wCapacity = static_cast<uint16_t>(B);
            e.wCount = static_cast<uint16_t>(i < whole ? B : rest);
            e.dwFirstTick = dwFirst + i * B;
            const int64_t pos = m_llEnd;
            e.dwBlockOffset = static_cast<uint32_t>(pos);
            std::fill(block.begin(), block.end(), Tick{});
            std::memcpy(block.data(), v.data() + static_cast<size_t>(i) * B, static_cast<size_t>(e.wCount) * kTickSize);
            if (pos < 0 || pos > 0x7FFFFFFFL || !bAppend(e.dwBlockOffset, block.data(), size_t(B) * kTickSize)) {
                vTraceWriteFail(i < whole ? "iWriteNewBlock fail[223]" : "iWriteNewBlock fail[239]");
                return 0;
            }
            vOut.push_back(e);
        }
        return 1;
    }

    // bKept: the entries are in the cache (a false result after that is a
    // failed header write, and the blocks they name stay).
    bool bAddIndex(const Key& key, std::vector<T_Index>& vNew, bool& bKept) {
        bKept = false;
        if (!m_pFile || vNew.empty()) return false;
        const uint32_t E = kEntrySize;
        const size_t n = vNew.size();
        for (auto& e : vNew) e.key = key;

        T_IndexTableHeader last{};
        uint32_t lastOwn = kFirstTableOffset;
        // The chain's last table as this object last wrote it (nothing else
        // writes a table's header): a new block asks the file again only
        // after the file was opened or a write failed.
        if (m_bLastTableKnown) {
            last = m_tLastTable;
            lastOwn = m_dwLastTableOwn;
            m_bLastTableKnown = false;  // known again once this one went through
        } else {
            if (!bReadHeader(lastOwn, last)) {
                vTraceWriteFail("bAddIndex fail[262]");
                return false;
            }
            for (uint32_t guard = 0; last.dwNextOffset != 0; ++guard) {
                if (last.dwNextOffset <= lastOwn || guard >= kMaxIndexTables) {
                    vTraceWriteFail("bAddIndex fail[262]");
                    return false;
                }
                lastOwn = last.dwNextOffset;
                if (!bReadHeader(lastOwn, last)) {
                    vTraceWriteFail("bAddIndex fail[262]");
                    return false;
                }
            }
        }
        T_IndexTableHeader newLast = last;
        uint32_t newLastOwn = lastOwn;
        const size_t freeSlots = last.wCapacity > last.wUsed ? last.wCapacity - last.wUsed : 0;
        const uint32_t S = lastOwn + kIndexHeaderSize + last.wUsed * E;
        const uint32_t C = m_tParams.wTableCapacity ? m_tParams.wTableCapacity : 1;
        const uint32_t tableBytes = kIndexHeaderSize + C * E;
        const uint32_t fileEnd = static_cast<uint32_t>(m_llEnd);

        for (size_t i = 0; i < n; ++i) {
            if (i < freeSlots) {
                vNew[i].dwOwnOffset = S + static_cast<uint32_t>(i) * E;
            } else {
                size_t k = i - freeSlots;
                vNew[i].dwOwnOffset = fileEnd + static_cast<uint32_t>(k / C) * tableBytes + kIndexHeaderSize +
                                      static_cast<uint32_t>(k % C) * E;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            vNew[i].dwNextEntry = (i + 1 < n) ? vNew[i + 1].dwOwnOffset : 0;
            if (i + 1 < n) vNew[i].wCount = vNew[i].wCapacity;
        }

        const bool bGrow = freeSlots < n;
        if (!bGrow) {
            if (!bWriteAt(S, vNew.data(), n * E)) {
                vTraceWriteFail("bAddIndex fail[300]");
                return false;
            }
            last.wUsed = static_cast<uint16_t>(last.wUsed + n);
        } else {
            // The new tables first: the free slots and the old table's header
            // point at them only once they are on disk.
            const size_t rest = n - freeSlots;
            const size_t tables = (rest + C - 1) / C;
            std::vector<char> buf(tableBytes);
            for (size_t j = 0; j < tables; ++j) {
                const size_t placed = std::min<size_t>(C, rest - j * C);
                const uint32_t tOwn = fileEnd + static_cast<uint32_t>(j) * tableBytes;
                T_IndexTableHeader h{static_cast<uint16_t>(C), static_cast<uint16_t>(placed), static_cast<uint16_t>(E),
                                     j + 1 < tables ? tOwn + tableBytes : 0, tOwn, 0};
                std::fill(buf.begin(), buf.end(), 0);
                std::memcpy(buf.data(), &h, sizeof h);
                newLast = h;
                newLastOwn = tOwn;
                std::memcpy(buf.data() + kIndexHeaderSize, vNew.data() + freeSlots + j * C, placed * E);
                if (!bAppend(tOwn, buf.data(), buf.size())) {
                    vTraceWriteFail(j + 1 < tables ? "bAddIndex fail[377]" : "bAddIndex fail[409]");
                    return false;
                }
            }
            if (freeSlots > 0 && !bWriteAt(S, vNew.data(), freeSlots * E)) {
                vTraceWriteFail("bAddIndex fail[300]");
                return false;
            }
            last.wUsed = last.wCapacity;
            last.dwNextOffset = fileEnd;
        }

        auto it = m_mapIndex.find(key);
        if (it != m_mapIndex.end() && !it->second.empty()) {
            // Earlier blocks are full once a later one exists. A block cut
            // short by a truncate gets its gap zeroed, so that no truncated
            // tick comes back, and the new count goes to disk too.
            for (auto& e : it->second) {
                if (e.wCount != e.wCapacity) {
                    vZeroSlots(e, e.wCount, e.wCapacity);
                    e.wCount = e.wCapacity;
                    if (&e != &it->second.back()) bWriteEntry(key, e);
                }
            }
            it->second.back().dwNextEntry = vNew.front().dwOwnOffset;
            bWriteEntry(key, it->second.back());
            for (const T_Index& e : vNew) it->second.push_back(tBlockOf(e));
        } else {
            std::vector<T_Block>& v = m_mapIndex[key];
            v.clear();
            for (const T_Index& e : vNew) v.push_back(tBlockOf(e));
        }

        bKept = true;
        if (!bWriteAt(lastOwn, &last, sizeof last)) {
            if (!bGrow) return true;
            vTraceWriteFail("bAddIndex fail[441]");
            return false;
        }
        if (!bGrow) newLast = last;
        m_tLastTable = newLast;
        m_dwLastTableOwn = newLastOwn;
        m_bLastTableKnown = true;
        return true;
    }

    void vZeroSlots(const T_Block& e, uint32_t dwFrom, uint32_t dwTo) {
        if (dwTo <= dwFrom) return;
        std::vector<Tick> zeros(dwTo - dwFrom, Tick{});
        bWriteAt(e.dwBlockOffset + dwFrom * kTickSize, zeros.data(), zeros.size() * kTickSize);
    }

    // Past this many kept bytes a write goes out at once.
    static constexpr size_t kMaxPendingBytes = size_t(1) << 20;
    struct T_Pending {
        uint32_t dwOffset;
        uint32_t dwSize;
        size_t uAt;  // in m_vPendingBytes
    };

    FILE* m_pFile = nullptr;
    std::vector<T_Pending> m_vPending;
    std::vector<uint8_t> m_vPendingBytes;
    int64_t m_llEnd = 0;  // the file's length with the kept writes
    // The last index table of the chain and where it lies, while known.
    T_IndexTableHeader m_tLastTable{};
    uint32_t m_dwLastTableOwn = 0;
    bool m_bLastTableKnown = false;
    T_TickManagerFile m_tParams;
    bool m_bOpen = false;
    uint16_t m_wHeaderSize = 0;
    uint16_t m_wFileType = 0;
    std::string m_sDirectory;
    std::string m_sPath;
    // Each key's blocks in file order; the key is the map's, so an entry is
    // kept without it (20 bytes instead of the key's size and 20) and takes
    // it back when it goes to the file.
    std::map<Key, std::vector<T_Block>, T_TickKeyOrder<Key>> m_mapIndex;
    bool m_bServer = false;
    bool m_bDamageTraced = false;  // this file's damage is in the trace already
    bool m_bSetAside = false;      // this file replaced a damaged one moved aside
    // Failed writes since the last line about them, and when that was.
    int m_iWriteFails = 0;
    bool m_bWriteFailTraced = false;
    bool m_bWriteFailing = false;
    uint32_t m_dwWriteFailTracedAt = 0;
};

}  // namespace NTick::NKernel
