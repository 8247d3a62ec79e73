/*
 * Holds records in blocks of 1274 with a shorter last one, and turns a row into its address and
 * back by that block size. No block is resized, so addresses last until the next bAllocate() or
 * vClear(). With 3000 records the blocks hold 1274, 1274 and 452, and row 2600 is slot 52 of block
 * 2.
 */
#include "decode/RecordBlocks.h"

#include <cstring>
#include <new>

bool C_RecordBlocks::bAllocate(int64_t iBytes) {
    vClear();
    if (iBytes < 0) return false;
    int64_t count = iBytes / static_cast<int64_t>(sizeof(T_StockNameRecord));
    if (count > INT32_MAX) return false;
    int64_t remaining = count;
    while (remaining > 0) {
        int64_t n = remaining < kPerBlock ? remaining : kPerBlock;
        std::unique_ptr<T_StockNameRecord[]> block(new (std::nothrow) T_StockNameRecord[static_cast<size_t>(n)]());
        if (!block) {
            vClear();
            return false;
        }
        m_blocks.push_back(std::move(block));
        remaining -= n;
    }
    // Set only once the last block exists, so a failed allocation leaves a count of 0.
    m_iCount = static_cast<int32_t>(count);
    return true;
}

void C_RecordBlocks::vClear() {
    m_blocks.clear();
    m_iCount = 0;
}

T_StockNameRecord* C_RecordBlocks::pGetRecord(int32_t iRow) {
    if (iRow < 0 || iRow >= m_iCount) {
        // Zeroed on each miss, because a caller may have written to the scratch record through an
        // earlier pointer.
        std::memset(&m_scratch, 0, sizeof m_scratch);
        return &m_scratch;
    }
    return &m_blocks[static_cast<size_t>(iRow / kPerBlock)][iRow % kPerBlock];
}

const T_StockNameRecord* C_RecordBlocks::pGetRecord(int32_t iRow) const {
    return const_cast<C_RecordBlocks*>(this)->pGetRecord(iRow);
}

int32_t C_RecordBlocks::iRowOf(const T_StockNameRecord* pRecord) const {
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const T_StockNameRecord* first = m_blocks[b].get();
        int32_t n = b + 1 < m_blocks.size() ? kPerBlock : m_iCount - static_cast<int32_t>(b) * kPerBlock;
        if (pRecord >= first && pRecord < first + n) return static_cast<int32_t>(b) * kPerBlock + static_cast<int32_t>(pRecord - first);
    }
    return -1;
}
