/*
 * Fills the stock grid from the sector chosen in the category grid. A display position passes
 * through the category sort index to a sector id, the member source turns that id into stock keys,
 * and vMakeRows makes the rows, after which the data day is set and the filters are applied.
 * Leader mode replaces the member list by the leading stocks of the sectors. The user variant
 * follows the same path with groups and also reloads the navigator's list from the group's file.
 * Both keep the id last shown, so that position -1 can reload it.
 */
#include "screens/sector/SystemKindQuoData.h"

#include "kernel/DIRodeReader.h"
#include "lists/Shuttle.h"
#include "screens/sector/KindQuoColumns.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <vector>

namespace N_ClassQuo {

namespace {

// The category row shown at a display position (through the category sort
// index when it holds rows), -1 past the rows.
int32_t iShownClassRow(const C_SystemClassQuoData& c, int32_t p) {
    // With sort index {2, 0, 1}, position 0 gives row 2. The result is checked against m_aSectors
    // as well, so an index entry past the sectors gives -1 instead of a read out of range.
    const std::vector<int32_t>& a = c.m_aSortIndex;
    if (!a.empty()) p = p >= 0 && p < static_cast<int32_t>(a.size()) ? a[size_t(p)] : -1;
    return p >= 0 && p < static_cast<int32_t>(c.m_aSectors.size()) ? p : -1;
}

// The first display position that shows the sector, -1 when none.
int32_t iShownPosition(const C_SystemClassQuoData& c, int32_t iSector) {
    for (int32_t p = 0; p < static_cast<int32_t>(c.m_aSectors.size()); ++p) {
        const int32_t r = iShownClassRow(c, p);
        if (r >= 0 && c.m_aSectors[size_t(r)] == iSector) return p;
    }
    return -1;
}

}  // namespace

C_SystemKindQuoData::C_SystemKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers)
    : m_pClass(pClass), m_pMembers(pMembers ? pMembers : &rNameTableClassMembers()) {
    m_pClassSource = pClass;
    vAddStockGridColumns(m_vItems);
}

void C_SystemKindQuoData::vMakeRows(const std::vector<T_StockInfoKeys>& vMembers) {
    m_vRows.clear();
    // The old sort index numbers the rows just dropped, so it goes with them.
    m_vSortIndex.clear();
    m_vRows.resize(vMembers.size());
    for (size_t i = 0; i < vMembers.size(); ++i) m_vRows[i].bSetCommodity(vMembers[i]);
    m_vAllRows = m_vRows;
}

void C_SystemKindQuoData::vLoadKindRows(int32_t iPosition) {
    vStartLoad();
    if (m_byLeaderMode) {
        vLoadLeaderRows();
    } else {
        int32_t iSector = -1;
        if (iPosition >= 0 && m_pClass) {
            const int32_t r = iShownClassRow(*m_pClass, iPosition);
            if (r >= 0) {
                iSector = m_pClass->m_aSectors[size_t(r)];
                m_iSectorId = iSector;
                m_iSectorPosition = iPosition;
            }
        } else if (iPosition == -1 && m_pClass) {
            // A reload goes by the id kept, as the position may have changed with the category
            // sort. A sector no longer displayed still loads its members and keeps the old
            // position.
            iSector = m_iSectorId;
            const int32_t p = iShownPosition(*m_pClass, iSector);
            if (p >= 0) m_iSectorPosition = p;
        }
        if (iSector >= 0 && m_pNavigator) {
            // The navigator steps through the sector shown.
            m_pNavigator->rActive().iListKindCode() = iSector;
            m_pNavigator->iSetListType(6);
        }
        std::vector<T_StockInfoKeys> vMembers;
        if (iSector >= 0) m_pMembers->vCollectMembers(iSector, vMembers);
        // A sector without members, or none: no rows.
        vMakeRows(vMembers);
        // vMakeRows got an empty list and has emptied the grid; the day and the filters are
        // skipped.
        if (iSector < 0) return;
    }
    vSetDataDay();
    vApplyFilters();
}

bool C_SystemKindQuoData::bFindSectorLeader(const std::vector<T_StockInfoKeys>& vMembers, T_StockInfoKeys& tLeader) {
    I_DIRodeReader& hub = rDIRodeReader();
    bool bFound = false;
    double dBest = 0;
    for (size_t i = vMembers.size(); i-- > 0;) {
        const T_StockInfoKeys& key = vMembers[i];
        const int32_t iBoard = hub.eGetRegistMode(key);
        std::map<int32_t, int32_t> m{{6, 0}, {12, 0}, {22, 0}};
        // A member without a current-status record cannot lead.
        if (iBoard < 0 || !hub.bGetCurInt32(iBoard, key, m)) continue;
        const double P = m[6], R = m[12];
        // A price of 110 against a reference of 100 gives 0.1. A price of zero or less counts as
        // rate 0, and the outer test keeps a zero reference out of the division.
        const double r = R != 0 ? ((P > 0 && R > 0) ? P - R : 0) / R : 0;
        // dBest == 0 lets the first traded member in even when its rate is negative. The strict
        // comparison leaves a tie at a nonzero rate with the member visited first, the later one
        // in the list.
        if (m[22] > 0 && (r > dBest || dBest == 0)) {
            dBest = r;
            tLeader = key;
            bFound = true;
        }
    }
    return bFound;
}

void C_SystemKindQuoData::vLoadLeaderRows() {
    std::vector<T_StockInfoKeys> vLeaders;
    if (m_pClass) {
        for (int32_t p = 0; p < static_cast<int32_t>(m_pClass->m_aSectors.size()); ++p) {
            const int32_t r = iShownClassRow(*m_pClass, p);
            if (r < 0) continue;
            std::vector<T_StockInfoKeys> vMembers;
            m_pMembers->vCollectMembers(m_pClass->m_aSectors[size_t(r)], vMembers);
            T_StockInfoKeys k;
            // A sector where nothing traded adds no row, so a row number here need not equal the
            // category position.
            if (bFindSectorLeader(vMembers, k)) vLeaders.push_back(k);
        }
    }
    vMakeRows(vLeaders);
}

C_UserKindQuoData::C_UserKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers)
    : C_SystemKindQuoData(pClass, pMembers ? pMembers : &rUserSectorMembers()) {}

void C_UserKindQuoData::vLoadKindRows(int32_t iPosition) {
    // This return comes before vStartLoad, so the grid stays as it was.
    if (iPosition < -1 || !m_pClass || m_pClass->iGetRowCount() == 0) return;
    vStartLoad();
    if (iPosition >= 0) {
        // The group of the row shown (its code is 301 + the group number).
        const int32_t r = iShownClassRow(*m_pClass, iPosition);
        if (r < 0) return;
        m_iGroup = m_pClass->m_aSectors[size_t(r)];
    } else {
        const int32_t p = iShownPosition(*m_pClass, m_iGroup);
        if (p >= 0) m_iSectorPosition = p;
    }
    m_iSectorId = m_iGroup;
    std::vector<T_StockInfoKeys> vMembers;
    if (m_iGroup >= 0) m_pMembers->vCollectMembers(m_iGroup, vMembers);
    if (m_iGroup >= 0 && m_pNavigator) {
        // The navigator steps through the group shown.
        C_StockList& l = m_pNavigator->rActive();
        l.vClear();
        // Group 5 loads KINDST5.DAT. The list's cursor goes back to 0, since the old index
        // belonged to the list just cleared.
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", static_cast<int>(m_iGroup));
        l.bLoadFile(sz, true);
        l.m_iCurIndex = 0;
    }
    // An emptied group leaves the rows shown.
    if (vMembers.empty()) return;
    vMakeRows(vMembers);
    vSetDataDay();
    vApplyFilters();
}

}  // namespace N_ClassQuo
