#pragma once
// The stock records of a name table in large fixed blocks, so that a row's
// record is found by one division and never moves while the table lives.
#include "decode/NameTableRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class C_RecordBlocks {
public:
    static constexpr int32_t kPerBlock = 1274;  // 1274 x 51 = 64974 bytes

    C_RecordBlocks() = default;
    ~C_RecordBlocks() = default;
    C_RecordBlocks(const C_RecordBlocks&) = delete;
    C_RecordBlocks& operator=(const C_RecordBlocks&) = delete;

    // Room for iBytes / 51 zeroed records; what was held is freed first.
    bool bAllocate(int64_t iBytes);
    void vClear();
    // The record, or the zeroed scratch record when the row is out of range.
    T_StockNameRecord* pGetRecord(int32_t iRow);
    const T_StockNameRecord* pGetRecord(int32_t iRow) const;
    // The row of a record address inside a block, -1 otherwise.
    int32_t iRowOf(const T_StockNameRecord* pRecord) const;
    int32_t iCount() const { return m_iCount; }

private:
    std::vector<std::unique_ptr<T_StockNameRecord[]>> m_blocks;
    int32_t m_iCount = 0;
    mutable T_StockNameRecord m_scratch{};
};
