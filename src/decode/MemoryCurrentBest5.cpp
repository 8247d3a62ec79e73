/*
 * Keeps one best-five book per stock in a single memory block, ordered by kind and then by stock
 * code, and carries the books between runs in a file. An index built from the name table turns
 * kind and code into a record number, which addresses both the block and a parallel list of held
 * books. A whole book from a packet is only checked and parked as raw bytes; it is unpacked into
 * its record when somebody reads or saves it. bBuild must succeed before books can be stored,
 * decoded or taken. The public calls that touch the books run under one lock.
 */
#include "decode/MemoryCurrentBest5.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {
// The changed bit is set even though the book is all zeros, so a reader going by that bit also
// picks up an emptied book.
T_Best5Record tEmpty(uint16_t wCode) {
    T_Best5Record r{};
    r.wCode = wCode;
    r.tBook.byFlags = kBest5Changed;
    return r;
}
}  // namespace

void T_Best5KindIndex::vBuild(const C_StockNameTable& tTable) {
    aKinds.clear();
    iRecords = 0;
    for (int32_t kind = 0; kind <= 6; ++kind) {
        int32_t first = 0, count = 0;
        // Kinds without stocks get no entry, so a position in aKinds is not a kind number and
        // lookups must compare iKind.
        if (tTable.pGetKindRange(kind, &first, &count) <= 0) continue;
        // Record numbers run on across kinds: with 3 codes in kind 0 and 5 in kind 2, iFirst is 0
        // and 3, and iRecords ends at 8.
        T_Kind k{kind, iRecords, {}};
        for (int32_t r = 0; r < count; ++r)
            if (const T_StockNameRecord* rec = tTable.pGetRecord(first + r)) k.aCodes.push_back(uint16_t{rec->wCode});  // a copy: the packed field cannot bind a reference
        // iRecordOf searches by halving, so the codes must be in ascending order before any
        // lookup.
        std::sort(k.aCodes.begin(), k.aCodes.end());
        iRecords += static_cast<int32_t>(k.aCodes.size());
        aKinds.push_back(std::move(k));
    }
}

int32_t T_Best5KindIndex::iRecordOf(int32_t iKind, uint16_t wCode) const {
    for (const T_Kind& k : aKinds) {
        if (k.iKind != iKind) continue;
        auto it = std::lower_bound(k.aCodes.begin(), k.aCodes.end(), wCode);
        // lower_bound stops at the first code not below the wanted one. With codes 5, 9, 12 and
        // iFirst 3, code 9 gives record 4, while 10 lands on 12 and gives -1.
        if (it == k.aCodes.end() || *it != wCode) return -1;
        return k.iFirst + static_cast<int32_t>(it - k.aCodes.begin());
    }
    return -1;
}

void L_CurrentStatus_Best5::vBuildHeader(const T_Best5KindIndex& tIndex) {
    std::memset(m_abyHeader, 0, sizeof m_abyHeader);
    m_abyHeader[0] = 'W';
    m_abyHeader[1] = 'X';
    N_LittleEndian::vPut32(m_abyHeader + 2, 0, sizeof(T_Best5Record));
    int32_t kinds = std::min<int32_t>(static_cast<int32_t>(tIndex.aKinds.size()), kMaxKinds);
    N_LittleEndian::vPut16(m_abyHeader + 6, 0, static_cast<uint16_t>(kinds));
    for (int32_t i = 0; i < kinds; ++i) {
        const auto& k = tIndex.aKinds[static_cast<size_t>(i)];
        // Each kind takes 8 bytes after the 8-byte head: kind, code count, first record. The third
        // entry thus starts at byte 24. bBuild reads the same offsets back.
        uint8_t* p = m_abyHeader + 8 + 8 * i;
        N_LittleEndian::vPut16(p, 0, static_cast<uint16_t>(k.iKind));
        N_LittleEndian::vPut16(p + 2, 0, static_cast<uint16_t>(k.aCodes.size()));
        N_LittleEndian::vPut32(p + 4, 0, static_cast<uint32_t>(k.iFirst));
    }
}

L_MemoryCurrent_Best5& L_MemoryCurrent_Best5::rInstance() {
    static L_MemoryCurrent_Best5 store;
    return store;
}

// Accepts the -1 of a failed lookup and returns null for it, so callers test only the pointer. It
// takes no lock; the caller holds m_mx.
T_Best5Record* L_MemoryCurrent_Best5::pRecord(int32_t iNumber) {
    if (iNumber < 0 || iNumber >= m_index.iRecords || !m_memory.pBlock()) return nullptr;
    return reinterpret_cast<T_Best5Record*>(m_memory.pBlock()) + iNumber;
}

// Gives the record with any held book unpacked into it first. A byLength of 0 means nothing is
// held, so the unpacking happens once per held book. The caller holds m_mx.
T_Best5Record* L_MemoryCurrent_Best5::pSettled(int32_t iNumber) {
    T_Best5Record* slot = pRecord(iNumber);
    if (!slot) return nullptr;
    T_HeldBook& held = m_vHeld[static_cast<size_t>(iNumber)];
    if (held.byLength) {
        // Checked when it came, so it decodes; were it refused, the record
        // would keep its book as the store always has.
        if (L_Best5_Packer::bUnpack(slot->tBook, held.abyBook, held.byLength, held.iCommodityDecimals,
                                    held.iPacketDecimals))
            slot->wCode = held.wCode;
        held.byLength = 0;
    }
    return slot;
}

bool L_MemoryCurrent_Best5::bBuild(const std::string& sPath, const C_StockNameTable* pTable) {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    if (!pTable) pTable = pGetStockNameTable();
    // Emptied before the table is checked, so a build without a table leaves an empty store and
    // not the previous one.
    m_index = {};
    m_memory.vFree();
    m_vHeld.clear();
    if (!pTable) return false;
    m_index.vBuild(*pTable);
    if (m_index.aKinds.empty()) return false;
    const int32_t bytes = m_index.iRecords * static_cast<int32_t>(sizeof(T_Best5Record));
    if (!m_memory.bReserve(bytes)) return false;
    m_memory.vSetUsed(bytes);
    m_vHeld.assign(static_cast<size_t>(m_index.iRecords), T_HeldBook{});
    for (const auto& k : m_index.aKinds)
        for (size_t i = 0; i < k.aCodes.size(); ++i) *pRecord(k.iFirst + static_cast<int32_t>(i)) = tEmpty(k.aCodes[i]);
    m_file.vBuildHeader(m_index);

    W_RecordPlus& file = m_file.File();
    // A missing saved file is no failure: the store starts with the empty books set above.
    if (!file.bOpen(sPath, true)) return true;
    const uint8_t* head = file.pHeader();
    if (file.iBlockSize() < 8) {
        file.vClose();
        return true;
    }
    // Each saved record is placed by the layout it was saved with and its
    // own code word, so books follow their stocks when the table changed.
    const int64_t saved = file.iRecordCount();
    // The header's own count is capped by the entries that fit its block: a 40-byte block holds at
    // most (40 - 8) / 8 = 4 kinds.
    const int32_t kinds = std::min<int32_t>(N_LittleEndian::u16(head + 6), std::min(L_CurrentStatus_Best5::kMaxKinds,
                                                                       (file.iBlockSize() - 8) / 8));
    int32_t placed = 0, dropped = 0;
    for (int32_t i = 0; i < kinds; ++i) {
        const uint8_t* p = head + 8 + 8 * i;
        const int32_t kind = N_LittleEndian::u16(p);
        const int64_t count = N_LittleEndian::u16(p + 2);
        const int64_t first = N_LittleEndian::u32(p + 4);
        // The range may reach past the file's end: with first 3, count 5 and 6 saved records, only
        // records 3 to 5 are read.
        for (int64_t n = 0; n < count && first + n < saved; ++n) {
            uint8_t raw[sizeof(T_Best5Record)] = {};
            if (!file.bReadRecord(first + n, raw)) break;
            T_Best5Record r;
            std::memcpy(&r, raw, sizeof r);
            // The lookup uses the saved kind with the saved code, so a stock that has since moved
            // to another kind counts as dropped.
            T_Best5Record* slot = pRecord(m_index.iRecordOf(kind, r.wCode));
            if (!slot) {
                ++dropped;
                continue;
            }
            *slot = r;
            ++placed;
        }
    }
    file.vClose();
    if (dropped) iBugOut(0, "[CUR_BST5] %d books of unknown stocks dropped", dropped);
    (void)placed;
    return true;
}

bool L_MemoryCurrent_Best5::bStore(int32_t iKind, const T_Best5Record& tRecord) {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    const int32_t iNumber = m_index.iRecordOf(iKind, tRecord.wCode);
    T_Best5Record* slot = pRecord(iNumber);
    if (!slot) return false;
    *slot = tRecord;
    // A book held from earlier would otherwise be unpacked over this newer record at the next
    // read.
    m_vHeld[static_cast<size_t>(iNumber)].byLength = 0;
    return true;
}

bool L_MemoryCurrent_Best5::bTake(int32_t iKind, uint16_t wCode, T_Best5Record& tOut, bool bClear) {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    T_Best5Record* slot = pSettled(m_index.iRecordOf(iKind, wCode));
    if (!slot) return false;
    tOut = *slot;
    // Cleared after the copy, so the caller still sees the bit in tOut; the other flags stay.
    if (bClear) slot->tBook.byFlags &= static_cast<uint8_t>(~kBest5Changed);
    return true;
}

void L_MemoryCurrent_Best5::vResetAll() {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    // The code word survives the reset because bBuild places saved records by it.
    for (int32_t i = 0; i < m_index.iRecords; ++i) {
        *pRecord(i) = tEmpty(pRecord(i)->wCode);
        m_vHeld[static_cast<size_t>(i)].byLength = 0;
    }
}

bool L_MemoryCurrent_Best5::bDecode(int32_t iKind, uint16_t wCode, int32_t iCommodityDecimals,
                                    int32_t iPacketDecimals, const uint8_t* pData, int32_t iLength,
                                    int32_t (*paiBest)[4]) {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    const int32_t iNumber = m_index.iRecordOf(iKind, wCode);
    T_Best5Record* slot = pRecord(iNumber);
    if (!slot) return false;
    T_HeldBook& held = m_vHeld[static_cast<size_t>(iNumber)];
    if (pData && iLength >= 2 && iLength <= kBest5HalfSize && (pData[0] & 3) == 3) {
        // A whole book replaces the record's: it is held as it came, with
        // its first levels read now for the caller.
        int32_t aiBest[4];
        // Checked before the held book is touched: a refused packet leaves the earlier book and
        // the caller's paiBest as they were.
        if (!L_Best5_Packer::bCheckWhole(pData, iLength, iCommodityDecimals, iPacketDecimals, aiBest)) return false;
        held.iCommodityDecimals = iCommodityDecimals;
        held.iPacketDecimals = iPacketDecimals;
        held.wCode = wCode;
        held.byLength = static_cast<uint8_t>(iLength);
        std::memcpy(held.abyBook, pData, static_cast<size_t>(iLength));
        if (paiBest) std::memcpy(*paiBest, aiBest, sizeof aiBest);
        return true;
    }
    // Unpacked into a copy, so a failure midway cannot leave a half-changed record in the store.
    T_Best5Record r = *slot;
    if (!m_packer.bUnpackHalves(r, static_cast<uint16_t>(iKind), wCode, iCommodityDecimals, iPacketDecimals, pData,
                                iLength, paiBest))
        return false;
    *slot = r;
    held.byLength = 0;
    return true;
}

bool L_MemoryCurrent_Best5::bSave(const std::string& sPath) {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    if (m_index.aKinds.empty()) return false;
    std::error_code ec;
    std::filesystem::remove(N_Platform::sNativePath(sPath), ec);
    W_RecordPlus& file = m_file.File();
    m_file.vBuildHeader(m_index);
    if (!file.bCreate(sPath, m_file.pHeader())) return false;
    for (int32_t i = 0; i < m_index.iRecords; ++i) {
        uint8_t raw[sizeof(T_Best5Record)];
        // Settling here brings books nobody has read yet into the file.
        std::memcpy(raw, pSettled(i), sizeof raw);
        if (!file.bWriteRecord(i, raw)) {
            file.vClose();
            return false;
        }
    }
    bool ok = file.bWriteHeader(m_file.pHeader());
    file.vClose();
    return ok;
}

void L_MemoryCurrent_Best5::vFree() {
    std::lock_guard<N_System::C_ShortLock> hold(m_mx);
    m_index = {};
    m_memory.vFree();
    m_vHeld.clear();
    // clear alone would keep the vector's capacity allocated.
    m_vHeld.shrink_to_fit();
}
