/*
 * Wraps a table body in a handle with value semantics and frames its binary form with markers. The
 * constructors all end in the default one, which creates the body; copying fills that body from
 * the other's. Reading and writing hold the body's lock from first marker to last, so the block
 * describes one state of the table.
 */
#include "foundation/DataSetTable.h"

#include <istream>
#include <ostream>

#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableBody.h"

C_DataSetTable::C_DataSetTable() : m_pBody(std::make_unique<C_DataSetTableBody>()), m_bHasBody(true) {}

C_DataSetTable::C_DataSetTable(const std::string& sName) : C_DataSetTable() { m_pBody->vSetName(sName); }

C_DataSetTable::C_DataSetTable(const C_DataSetTable& other) : C_DataSetTable() {
    if (other.m_pBody) m_pBody->vCopyFrom(*other.m_pBody);
}

C_DataSetTable& C_DataSetTable::operator=(const C_DataSetTable& other) {
    if (&other == this) return *this;
    if (other.m_pBody)
        m_pBody->vCopyFrom(*other.m_pBody);
    else
        m_pBody->vClear();
    return *this;
}

// Defined here because destroying the unique_ptr needs the complete body type, which the header
// only declares.
C_DataSetTable::~C_DataSetTable() {
    if (m_pBody) m_pBody->vClear();
}

void C_DataSetTable::vSetName(const std::string& sName) {
    if (m_pBody) m_pBody->vSetName(sName);
}

std::string C_DataSetTable::sGetName(const std::string& sDefault) const {
    // The default stands in for a missing body, not for an empty name.
    if (!m_pBody) return sDefault;
    std::lock_guard<std::recursive_mutex> l(m_pBody->rLock());
    return m_pBody->sName();
}

// The cursor keeps a pointer to this table and must not outlive it.
C_DataSetRow C_DataSetTable::tBegin() { return C_DataSetRow(this); }

std::ostream& C_DataSetTable::vWrite(std::ostream& s) const {
    if (!s.good()) return s;
    if (!m_pBody) {
        s.setstate(std::ios::badbit);
        return s;
    }
    std::lock_guard<std::recursive_mutex> l(m_pBody->rLock());
    vWritePackedString(s, "tb");
    m_pBody->vWriteBody(s);
    vWritePackedString(s, "te");
    return s;
}

std::istream& C_DataSetTable::vRead(std::istream& s) {
    if (!m_pBody) return s;
    std::lock_guard<std::recursive_mutex> l(m_pBody->rLock());
    // Comes before the stream test, so even a stream that is already bad leaves the table empty.
    m_pBody->vClear();
    if (!s.good()) return s;
    std::string sMarker;
    vReadPackedString(s, sMarker);
    if (!s.good() || sMarker != "tb") {
        s.setstate(std::ios::badbit);
        return s;
    }
    // A failure in here needs no test of its own: the next read does nothing and the check below
    // refuses the stream.
    m_pBody->vReadBody(s);
    vReadPackedString(s, sMarker);
    if (!s.good() || sMarker != "te") s.setstate(std::ios::badbit);
    return s;
}
