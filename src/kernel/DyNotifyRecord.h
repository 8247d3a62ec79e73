#pragma once
// A dynamic record of the notify dialect that the international and
// foreign-exchange kernels read from their notify channels: kind byte, id
// (u16), key text and NUL; kinds 3, 4 and 11 then carry a count field and
// values with field ids of 1 to 3 bytes. Kinds 1 and 2 carry only the key.
#include "kernel/DyValue.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class C_DyNotifyRecord {
public:
    // False when the header does not fit; values stop at the message end.
    bool bParse(const uint8_t* pBytes, int32_t iLength);
    int32_t iGetId() const;
    std::string sGetKey() const;
    int32_t iGetKind() const;  // bit 7 cleared
    // An absent id gets an empty entry, and the pointer is then empty.
    C_DyValuePtr oGetValue(int32_t iFieldId);
    size_t uValueCount() const;

private:
    int32_t m_iId = 0;
    std::string m_sKey;
    int32_t m_iKind = 0;
    std::map<int32_t, C_DyValuePtr> m_mValues;
    mutable std::mutex m_lock;
};
