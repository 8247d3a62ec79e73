/*
 * Holds one commodity's field values by field id, together with its name, numeric id, packet id
 * and alive flag. The lock is taken call by call, so two calls in a row are not one step, and a
 * value handle is used after the record's lock is released. vWrite and vRead carry a record to and
 * from a stream as a block from "cb" to "ce", which C_DyCommodityTable strings together into its
 * file.
 */
#include "kernel/DyCurStatus.h"

#include "foundation/DataSetStream.h"

#include <istream>
#include <ostream>
#include <sstream>

using Hold = std::lock_guard<std::recursive_mutex>;

std::string C_DyCurStatus::sGetName() const {
    Hold h(m_lock);
    return m_sName;
}

void C_DyCurStatus::vSetName(const std::string& sName) {
    Hold h(m_lock);
    m_sName = sName;
}

int32_t C_DyCurStatus::iGetNumericId() const {
    Hold h(m_lock);
    return m_iNumericId;
}

void C_DyCurStatus::vSetNumericId(int32_t iId) {
    Hold h(m_lock);
    m_iNumericId = iId;
}

int32_t C_DyCurStatus::iGetPacketId() const {
    Hold h(m_lock);
    return m_iPacketId;
}

void C_DyCurStatus::vMarkApplied(int32_t iPacketId) {
    Hold h(m_lock);
    m_iPacketId = iPacketId;
    // The release store comes last: a thread that sees the flag through an acquire load also sees
    // the packet id and the writes made before this call.
    m_byAlive.store(1, std::memory_order_release);
}

// Never null: an unknown id gets a new value, which from then on counts in bHasField, vGetFieldIds
// and the written block.
C_DyValuePtr C_DyCurStatus::oGetValue(int32_t iFieldId) {
    Hold h(m_lock);
    C_DyValuePtr& p = m_mValues[iFieldId];
    if (!p) p.vReset(new C_DyValue);
    return p;
}

C_DyValuePtr C_DyCurStatus::oGetValueIfKnown(int32_t iFieldId) const {
    Hold h(m_lock);
    auto it = m_mValues.find(iFieldId);
    return it == m_mValues.end() ? C_DyValuePtr() : it->second;
}

bool C_DyCurStatus::bHasField(int32_t iFieldId) const {
    Hold h(m_lock);
    return m_mValues.count(iFieldId) != 0;
}

void C_DyCurStatus::vGetFieldIds(std::vector<int32_t>& vIds) const {
    Hold h(m_lock);
    vIds.clear();
    for (const auto& [id, p] : m_mValues) vIds.push_back(id);
}

size_t C_DyCurStatus::uFieldCount() const {
    Hold h(m_lock);
    return m_mValues.size();
}

void C_DyCurStatus::vClearValues() {
    Hold h(m_lock);
    m_mValues.clear();
}

namespace {

void vZero(C_DyValue& v) {
    const int32_t n = v.iGetSize();
    if (n <= 0 || !v.pGetData()) return;
    const std::string sZeros(static_cast<size_t>(n), '\0');
    v.bSetData(reinterpret_cast<const uint8_t*>(sZeros.data()), n);
}

}  // namespace

// Goes by position in the map, not by id. With five fields whose second to fourth hold text, the
// first and fifth are zeroed. If the third holds no text the run ends there, and the third to
// fifth are zeroed with the first.
void C_DyCurStatus::vResetValues() {
    Hold h(m_lock);
    auto it = m_mValues.begin();
    if (it == m_mValues.end()) return;
    if (it->second) vZero(*it->second);
    ++it;
    // The texts that follow the first field (name, code, input code) stay.
    for (int i = 0; i < 3 && it != m_mValues.end(); ++i, ++it)
        if (!it->second || !it->second->pGetText()) break;
    for (; it != m_mValues.end(); ++it)
        if (it->second) vZero(*it->second);
}

void C_DyCurStatus::vWrite(std::ostream& s) const {
    Hold h(m_lock);
    vWritePackedString(s, "cb");
    // vRead takes this constant as the alive flag, so a record read back is alive whatever its
    // flag was here.
    WriteCompactUInt(s, 1);
    vWritePackedString(s, m_sName);
    WriteCompactUInt(s, static_cast<uint32_t>(m_iNumericId));
    WriteCompactUInt(s, static_cast<uint32_t>(m_mValues.size()));
    for (const auto& [id, p] : m_mValues) {
        WriteCompactUInt(s, static_cast<uint32_t>(id));
        if (p) {
            p->vWriteBlock(s);
        } else {
            // The count is already written, so an empty slot still needs a block; skipping it
            // would shift what vRead reads next.
            C_DyValue().vWriteBlock(s);
        }
    }
    vWritePackedString(s, "ce");
}

bool C_DyCurStatus::bWrite(FILE* pFile) const {
    if (!pFile) return false;
    std::ostringstream s;
    vWrite(s);
    if (!s.good()) return false;
    const std::string b = s.str();
    return std::fwrite(b.data(), 1, b.size(), pFile) == b.size();
}

// The outcome shows in the stream's state alone. A failure midway leaves the fields read so far in
// the record; C_DyCommodityTable::vLoad drops such a record.
void C_DyCurStatus::vRead(std::istream& s) {
    if (!s.good()) return;
    Hold h(m_lock);
    m_mValues.clear();
    std::string sMark;
    vReadPackedString(s, sMark);
    // With badbit set the reads that follow fail too, so the one test after them covers the mark
    // and the header values.
    if (s.good() && sMark != "cb") s.setstate(std::ios::badbit);
    int32_t iAlive = 0, iId = 0, iCount = 0;
    ReadCompactInt(s, iAlive);
    vReadPackedString(s, m_sName);
    ReadCompactInt(s, iId);
    ReadCompactInt(s, iCount);
    if (!s.good()) return;
    m_byAlive.store(iAlive != 0 ? 1 : 0);
    m_iNumericId = iId;
    if (iCount < 0) {
        s.setstate(std::ios::badbit);
        return;
    }
    for (int32_t i = 0; i < iCount && s.good(); ++i) {
        int32_t iField = 0;
        ReadCompactInt(s, iField);
        C_DyValuePtr p(new C_DyValue);
        p->vReadBlock(s);
        if (!s.good()) return;
        m_mValues[iField] = p;
    }
    vReadPackedString(s, sMark);
    if (s.good() && sMark != "ce") s.setstate(std::ios::badbit);
}
