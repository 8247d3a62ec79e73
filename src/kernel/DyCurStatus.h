#pragma once
// One commodity of a dynamic commodity table: its key text, numeric id,
// alive flag, the id of the last dynamic record applied, and its values by
// field id. The record's lock guards the key, the id and the value map;
// each value has its own lock.
#include "foundation/SharePtr.h"
#include "kernel/DyValue.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class C_DyCurStatus {
public:
    C_DyCurStatus() = default;
    C_DyCurStatus(const C_DyCurStatus&) = delete;
    C_DyCurStatus& operator=(const C_DyCurStatus&) = delete;

    std::string sGetName() const;
    void vSetName(const std::string& sName);
    int32_t iGetNumericId() const;
    void vSetNumericId(int32_t iId);
    bool bAlive() const { return m_byAlive.load(std::memory_order_acquire) != 0; }
    // Without the record's lock: the table's bulk operations use it.
    void vSetAliveFlag(uint8_t byAlive) { m_byAlive.store(byAlive, std::memory_order_release); }
    int32_t iGetPacketId() const;
    // A record applied: its packet id and alive flag, under the record's lock.
    void vMarkApplied(int32_t iPacketId);
    // Steps once per status packet applied (8 bits, wrapping).
    void vStepUpdateCounter() { m_byUpdates.fetch_add(1, std::memory_order_acq_rel); }
    uint8_t byUpdateCounter() const { return m_byUpdates.load(std::memory_order_acquire); }

    // Created empty (a holder without a block) on first use.
    C_DyValuePtr oGetValue(int32_t iFieldId);
    // Empty when the field is unknown; nothing is created.
    C_DyValuePtr oGetValueIfKnown(int32_t iFieldId) const;
    bool bHasField(int32_t iFieldId) const;
    void vGetFieldIds(std::vector<int32_t>& vIds) const;
    size_t uFieldCount() const;
    void vClearValues();
    // The manual clear: every value reads 0 except up to three texts right
    // after the first field.
    void vResetValues();

    // The DYCUR record block "cb" ... "ce".
    bool bWrite(FILE* pFile) const;
    void vWrite(std::ostream& s) const;
    void vRead(std::istream& s);

    std::recursive_mutex& rLock() const { return m_lock; }

private:
    std::atomic<uint8_t> m_byAlive{0};
    std::atomic<uint8_t> m_byUpdates{0};
    int32_t m_iPacketId = 0;
    std::string m_sName;
    int32_t m_iNumericId = 0;
    std::map<int32_t, C_DyValuePtr> m_mValues;
    mutable std::recursive_mutex m_lock;
};

using C_DyCurStatusPtr = N_System::N_Memory::C_SharePtr<C_DyCurStatus>;
