#pragma once
// The trading-hours table of the futures and options stores: per 4-byte key
// (month, code, market; each may be wild: 0xFF, 0xFFFF, 0xFF) a count byte
// whose bits 0-2 give n and n periods of {u16 open, u16 close} minutes of
// the day. Filled from the open/close file (tag "Fut_OCT.dat") and from
// the server's packets of code 323.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int32_t kOpenCloseRecordMax = 33;  // key, count byte, seven periods

class L_FutOpenCloseTable {
public:
    // Code 323: u16 323, then the record (key, count byte, n × 4 bytes);
    // the length must be n × 4 + 7. n 0 removes the key.
    bool bApply(const uint8_t* pPacket, int32_t iLength);
    // Empties the table and reads the file; false when it cannot be read
    // or gives no record (the table then stays empty).
    bool bLoad(const std::string& sPath);
    // The record of the key, else of the key widened step by step (month,
    // then code, then market made wild); its length, 0 when none.
    int32_t iFind(uint32_t dwKey, uint8_t* pOut) const;
    int32_t iCount() const { return static_cast<int32_t>(m_mRecords.size()); }

private:
    bool bPut(const uint8_t* pRecord, int32_t iLength);
    std::map<uint32_t, std::vector<uint8_t>> m_mRecords;
};
