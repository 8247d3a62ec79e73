/*
 * Keeps a kernel's records in m_vRecords and finds them through two maps that hold positions in
 * that vector, not pointers. Records are appended and never taken out singly, so a stored position
 * stays right until vLoad empties the vector and both maps together. The table lock is recursive
 * because a method may call another while holding it; sBuild takes none and relies on its
 * caller's. A save packs the alive records into one string, and a load reads the same layout back
 * record by record.
 */
#include "kernel/DyCommodityTable.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "foundation/XmlDocument.h"
#include "kernel/DyFieldNames.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

using Hold = std::lock_guard<std::recursive_mutex>;

C_DyCurStatusPtr C_DyCommodityTable::oFind(const std::string& sKey) const {
    Hold h(m_lock);
    auto it = m_mByKey.find(sKey);
    return it == m_mByKey.end() ? C_DyCurStatusPtr() : m_vRecords[static_cast<size_t>(it->second)];
}

// vLoad is what fills this index, and with nonzero ids alone, so id 0 finds nothing.
C_DyCurStatusPtr C_DyCommodityTable::oFindById(int32_t iNumericId) const {
    Hold h(m_lock);
    auto it = m_mByNumericId.find(iNumericId);
    if (it == m_mByNumericId.end() || it->second >= static_cast<int32_t>(m_vRecords.size())) return {};
    return m_vRecords[static_cast<size_t>(it->second)];
}

// i counts in key order, not insertion order: with "B" added before "A", i = 0 gives the record at
// vector position 1. The map iterator steps to i one by one, so vGetNames is the cheaper way to
// walk a whole table.
C_DyCurStatusPtr C_DyCommodityTable::oGetAt(int32_t i) const {
    Hold h(m_lock);
    if (i < 0 || i >= static_cast<int32_t>(m_mByKey.size())) return {};
    auto it = m_mByKey.begin();
    std::advance(it, i);
    return m_vRecords[static_cast<size_t>(it->second)];
}

// A key already present keeps its record and field values, and handles given out earlier still
// refer to it; its alive flag is overwritten and its numeric id set to 0.
bool C_DyCommodityTable::bAddOrUpdate(const std::string& sKey, int32_t, uint8_t byAlive) {
    Hold h(m_lock);
    auto it = m_mByKey.find(sKey);
    C_DyCurStatusPtr p;
    if (it == m_mByKey.end()) {
        p.vReset(new C_DyCurStatus);
        p->vSetName(sKey);
        m_mByKey[sKey] = static_cast<int32_t>(m_vRecords.size());
        m_vRecords.push_back(p);
    } else {
        p = m_vRecords[static_cast<size_t>(it->second)];
    }
    p->vSetNumericId(0);
    p->vSetAliveFlag(byAlive);
    return true;
}

// The records can still be found by key but drop out of iCountValid, vGetAliveNames and the saved
// file until their flag is set again, by bAddOrUpdate or C_DyCurStatus::vMarkApplied.
bool C_DyCommodityTable::bClearFlags() {
    Hold h(m_lock);
    for (auto& p : m_vRecords) p->vSetAliveFlag(0);
    return true;
}

bool C_DyCommodityTable::bClearValues() {
    Hold h(m_lock);
    for (auto& p : m_vRecords) p->vClearValues();
    return true;
}

// Unlike after bClearValues, the fields stay in place and their bytes are zeroed, apart from the
// leading texts that C_DyCurStatus::vResetValues keeps.
bool C_DyCommodityTable::bResetValues() {
    Hold h(m_lock);
    for (auto& p : m_vRecords) p->vResetValues();
    return true;
}

void C_DyCommodityTable::vGetNames(std::vector<std::string>& vNames) const {
    Hold h(m_lock);
    vNames.clear();
    for (const auto& [k, i] : m_mByKey) vNames.push_back(k);
}

void C_DyCommodityTable::vGetAliveNames(std::vector<std::string>& vNames) const {
    Hold h(m_lock);
    vNames.clear();
    for (const auto& [k, i] : m_mByKey)
        if (m_vRecords[static_cast<size_t>(i)]->bAlive()) vNames.push_back(k);
}

int32_t C_DyCommodityTable::iCountValid() const {
    Hold h(m_lock);
    return static_cast<int32_t>(
        std::count_if(m_vRecords.begin(), m_vRecords.end(), [](const C_DyCurStatusPtr& p) { return p->bAlive(); }));
}

int32_t C_DyCommodityTable::iSize() const {
    Hold h(m_lock);
    return static_cast<int32_t>(m_vRecords.size());
}

// The file is parsed into vKinds before the lock is taken, so other threads do not wait for the
// disk. Sorting first makes the insertion order of the new records follow the key order.
void C_DyCommodityTable::vLoadKindIds(const std::string& sFile) {
    C_XmlDocument doc;
    if (!doc.bLoad(sFile)) {
        iBugOut(0, "[C_DyCommodityTable][vLoadKindIds]讀取失敗[%s]", sFile.c_str());
        return;
    }
    std::vector<std::string> vKinds;
    doc.vResetPos();
    if (doc.bFindElement("MARKETS")) {
        doc.bIntoElement();
        while (doc.bFindElement("MARKET")) {
            doc.bIntoElement();
            // MARKETNAME's ETYPE names the market; the kinds do not need it.
            while (doc.bFindElement("KINDIDS")) {
                doc.bIntoElement();
                while (doc.bFindElement("KINDID")) {
                    const int iElem = doc.iElement();
                    const std::string sO = doc.sGetElementAttribute(iElem, "O");
                    // Odd-lot and other derived kinds have no records of their own.
                    if (sO == "1000G" || sO == "1000LI" || sO == "4000LI") continue;
                    vKinds.push_back(doc.sGetElementAttribute(iElem, "P"));
                }
                doc.bOutOfElement();
            }
            doc.bOutOfElement();
        }
    }
    std::sort(vKinds.begin(), vKinds.end());
    Hold h(m_lock);
    m_mByKey.clear();
    for (const std::string& s : vKinds) {
        if (m_mByKey.count(s)) continue;  // one record per key text
        C_DyCurStatusPtr p(new C_DyCurStatus);
        p->vSetName(s);
        p->vSetAliveFlag(1);
        m_mByKey[s] = static_cast<int32_t>(m_vRecords.size());
        m_vRecords.push_back(p);
    }
}

namespace {

void vShowTime(const std::string& sName, const char* pszWhat, int64_t llSeconds) {
    const N_Platform::T_LocalTime t = N_Platform::tToLocalTime(llSeconds);
    iBugOut(0, "   Field[%s]%s[%ld][%d-%d-%d %02d:%02d:%02d]", sName.c_str(), pszWhat, static_cast<long>(llSeconds),
            t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute, t.iSecond);
}

// Decodes the value's bytes as a data set table and logs a line for each time found in a valid
// row. A missing column is passed over, so a table with just one of the two still shows.
void vShowSessions(const std::string& sName, const uint8_t* pBytes) {
    C_DataSetTable table;
    if (!bDyValueToTable(pBytes, table) || !table.pBody()) return;
    C_DataSetTableBody& b = *table.pBody();
    const int iOpen = b.iFindColumn("開盤時間");
    const int iClose = b.iFindColumn("收盤時間");
    for (int r = b.iFirstRow(); r >= 0; r = b.iNextRow(r)) {
        if (!b.bIsRowValid(r)) continue;
        for (auto [iColumn, pszWhat] : {std::pair{iOpen, "開盤"}, std::pair{iClose, "收盤"}}) {
            if (iColumn < 0) continue;
            const uint8_t* p = b.pFixedValue(iColumn, r);
            if (!p) continue;
            int32_t i = 0;
            std::memcpy(&i, p, 4);
            vShowTime(sName, pszWhat, i);
        }
    }
}

}  // namespace

// Holds the table lock for the whole dump; iCountValid takes it again. The field id chooses the
// form: 1 to 3 and 227 to 233 print as text, 51 as a session table, the rest as a number, so 230
// prints text and 234 a number.
void C_DyCommodityTable::vShowAll() const {
    iBugOut(0, "====>C_DyCommodityTable Show All DyCurStatus Start");
    Hold h(m_lock);
    iBugOut(0, "AllSymbolSize[%d] AllAliveSymbolSize[%d]", static_cast<int>(m_vRecords.size()), iCountValid());
    int i = 0;
    for (const auto& [sKey, iAt] : m_mByKey) {
        const C_DyCurStatus& r = *m_vRecords[static_cast<size_t>(iAt)];
        std::vector<int32_t> vIds;
        r.vGetFieldIds(vIds);
        const int iAlive = r.bAlive() ? 1 : 0;
        iBugOut(0, "==>[%d]ID[%s]Alive[%d]Field[%d]", i, sKey.c_str(), iAlive, static_cast<int>(vIds.size()));
        for (int32_t id : vIds) {
            C_DyValuePtr p = r.oGetValueIfKnown(id);
            // The record's own lock is free between listing the ids and this lookup, so a field
            // may be gone by now. oGetValue would create it again instead.
            if (!p) continue;
            const std::string sName = sDyFieldName(id);
            if ((id >= 1 && id <= 3) || (id >= 227 && id <= 233)) {
                iBugOut(0, "   Field[%s]Value[%s]", sName.c_str(), p->sGetText().c_str());
            } else if (id == 51) {
                const std::string sBytes = p->sGetBytes();
                if (!sBytes.empty()) vShowSessions(sName, reinterpret_cast<const uint8_t*>(sBytes.data()));
            } else {
                iBugOut(0, "   Field[%s]Value[%f]", sName.c_str(), p->dGetNumber());
            }
        }
        iBugOut(0, "<==[%d]ID[%s]Alive[%d]Field[%d]", i, sKey.c_str(), iAlive, static_cast<int>(vIds.size()));
        ++i;
    }
    iBugOut(0, "<====C_DyCommodityTable Show All DyCurStatus End");
}

// Blocks follow insertion order. With no alive record the result is still "tb", 0, "te", so an
// empty string means a failed stream. The raw pointers in vAlive hold because the caller's lock
// keeps m_vRecords unchanged.
std::string C_DyCommodityTable::sBuild() const {
    std::ostringstream s;
    vWritePackedString(s, "tb");
    // Each flag is read once: the count and the blocks written must agree.
    std::vector<const C_DyCurStatus*> vAlive;
    for (const auto& p : m_vRecords)
        if (p->bAlive()) vAlive.push_back(p.pGet());
    WriteCompactUInt(s, static_cast<uint32_t>(vAlive.size()));
    for (const C_DyCurStatus* p : vAlive) p->vWrite(s);
    vWritePackedString(s, "te");
    return s.good() ? s.str() : std::string();
}

bool C_DyCommodityTable::bSave(FILE* pFile) const {
    if (!pFile) return false;
    Hold h(m_lock);
    const std::string b = sBuild();
    if (b.empty()) return false;
    return std::fwrite(b.data(), 1, b.size(), pFile) == b.size();
}

// The table is emptied before the first mark is checked, so a wrong start mark leaves it empty; a
// stream already bad on entry changes nothing.
void C_DyCommodityTable::vLoad(std::istream& s) {
    if (!s.good()) return;
    Hold h(m_lock);
    m_vRecords.clear();
    m_mByKey.clear();
    m_mByNumericId.clear();
    std::string sMark;
    vReadPackedString(s, sMark);
    if (!s.good()) return;
    if (sMark != "tb") {
        s.setstate(std::ios::badbit);
        return;
    }
    int32_t n = 0;
    ReadCompactInt(s, n);
    if (!s.good()) return;
    if (n < 0) {
        s.setstate(std::ios::badbit);
        return;
    }
    // No space is reserved for n, so an inflated count in a damaged file ends at the first record
    // that fails to read. A record joins the table once its block is whole.
    for (int32_t i = 0; i < n; ++i) {
        C_DyCurStatusPtr p(new C_DyCurStatus);
        p->vRead(s);
        if (!s.good()) return;
        const std::string sKey = p->sGetName();
        const int32_t iAt = static_cast<int32_t>(m_vRecords.size());
        m_vRecords.push_back(p);
        m_mByKey[sKey] = iAt;
        if (p->iGetNumericId() != 0) m_mByNumericId[p->iGetNumericId()] = iAt;
    }
    vReadPackedString(s, sMark);
    if (s.good() && sMark != "te") s.setstate(std::ios::badbit);
}

bool C_DyCommodityTable::bSaveFile(const std::string& sFile) const {
    std::string b;
    {
        // The lock covers the packing and is released before the disk write, so a slow disk does
        // not hold up readers; bSave keeps it through fwrite.
        Hold h(m_lock);
        b = sBuild();
    }
    if (b.empty() || !bWriteFileAtomic(sFile, b)) {
        iBugOut(0, "[C_DyCommodityTable][bSaveFile]寫入失敗[%s]", sFile.c_str());
        return false;
    }
    return true;
}

// A missing or empty file returns before vLoad, so the table keeps its records; a damaged one has
// by then replaced them with the part that could be read.
bool C_DyCommodityTable::bLoadFile(const std::string& sFile) {
    std::string b;
    if (eReadWholeFile(sFile, b) != E_FileRead::kRead || b.empty()) return false;
    std::istringstream s(b);
    vLoad(s);
    if (!s.good()) {
        iBugOut(0, "[C_DyCommodityTable][bLoadFile]檔案損毀[%s]保留[%d]筆", sFile.c_str(), iSize());
        return false;
    }
    return true;
}
