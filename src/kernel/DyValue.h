#pragma once
// Dynamic values: the self-describing encoding that dynamic records carry
// on the wire and in the DYCUR files, and the locked shared holder that keeps
// one encoded value in memory. Values stay encoded; readers decode.
//
// Encoding: one type byte (bits 6-4 kind, 3-0 parameter) below 0x80, or a
// long-form type byte 0x80-0x85 with an information byte. Kinds: integer,
// negative integer, decimal, negative decimal, text, data-set table. Any
// other type byte is invalid and has size 0.
#include "foundation/SharePtr.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

class C_DataSetTable;

constexpr int32_t kDyNoValue32 = 0x7FFFFFFF;
constexpr int64_t kDyNoValue64 = 0x7FFFFFFFFFFFFFFFLL;

// Total size of the encoded value at pBytes; 0 for an invalid type byte.
int32_t iDyValueSize(const uint8_t* pBytes);
// The signed mantissa (decimals out); kDyNoValue32 when unreadable.
int32_t iDyValueToInt32(const uint8_t* pBytes, int32_t& iDecimals);
int64_t llDyValueToInt64(const uint8_t* pBytes, int32_t& iDecimals);
// A table value into the caller's table; false (table untouched) otherwise.
bool bDyValueToTable(const uint8_t* pBytes, C_DataSetTable& tTable);
// Out buffers take at least 258 (text) and 5 (integer) bytes.
int32_t iEncodeDyText(const char* pszText, uint8_t* pOut);
int32_t iEncodeDyInt32(int32_t iValue, uint8_t* pOut);
// The number as a reader shows it: mantissa over 10^decimals, the 64-bit
// read when the 32-bit one gives no value, 0 for no value.
double dDyValueToDouble(const uint8_t* pBytes);

// One encoded block; its bytes come from the small-block pool.
struct T_DyValueBlock {
    uint8_t* pBytes = nullptr;
    int32_t iSize = 0;

    T_DyValueBlock() = default;
    ~T_DyValueBlock();
    T_DyValueBlock(const T_DyValueBlock&) = delete;
    // Copies the source's bytes into a new pool block.
    T_DyValueBlock& operator=(const T_DyValueBlock& o);
    // False when the pool gave no block (after its shutdown at exit).
    bool bAssign(const uint8_t* p, int32_t iLength);
    void vFree();
};

namespace N_System::N_Memory {

// The value holder: a block shared by reference count among holders, a
// change counter, the decimals of the last 32-bit read and a lock over all
// of it. Blocks are never changed in place; a change installs a new block.
template <>
class C_SharePtr<T_DyValueBlock> {
public:
    C_SharePtr() = default;
    C_SharePtr(const C_SharePtr& o) { *this = o; }
    // Deep copy; the source's block is read without its lock.
    C_SharePtr& operator=(const C_SharePtr& o);
    virtual ~C_SharePtr();

    bool bSetData(const uint8_t* pBytes, int32_t iLength);
    const uint8_t* pGetData() const;
    int32_t iGetSize() const;
    int32_t iGetInt32();
    int64_t llGetInt64() const;
    // Into the current block: valid until the value is replaced.
    const char* pGetText() const;
    std::string sGetText() const;
    double dGetNumber() const;
    void vShareBlock(const C_SharePtr& o);
    // A copy of the encoded bytes, taken under the lock.
    std::string sGetBytes() const;
    bool bHasBlock() const;

    uint8_t byChangeCounter() const;
    // A value that takes over from an older one of its field goes on from
    // that one's counter.
    void vSetChangeCounter(uint8_t by);
    uint8_t byDecimals() const;

    // The DYCUR file's value block "vb" S bytes "ve".
    void vWriteBlock(std::ostream& s) const;
    void vReadBlock(std::istream& s);

private:
    struct T_Shared {
        std::atomic<int> iCount{1};
        T_DyValueBlock tBlock;
    };
    void vRelease();  // lock held
    void vTake(T_Shared* p);  // lock held

    T_Shared* m_pShared = nullptr;
    uint8_t m_byChange = 0;
    uint8_t m_byDecimals = 0;
    mutable std::recursive_mutex m_lock;
};

}  // namespace N_System::N_Memory

// The value of one field of one dynamic record.
class C_DyValue : public N_System::N_Memory::C_SharePtr<T_DyValueBlock> {
public:
    using T_Value = T_DyValueBlock;
    C_DyValue() = default;
    C_DyValue(const C_DyValue& o) : N_System::N_Memory::C_SharePtr<T_DyValueBlock>(o) {}
    C_DyValue& operator=(const C_DyValue& o) {
        N_System::N_Memory::C_SharePtr<T_DyValueBlock>::operator=(o);
        return *this;
    }
};

using C_DyValueHolder = N_System::N_Memory::C_SharePtr<C_DyValue::T_Value>;
using C_DyValuePtr = N_System::N_Memory::C_SharePtr<C_DyValue>;
