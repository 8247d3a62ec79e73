#pragma once
// The stock grid source of the market's sectors: the member stocks of the
// sector at a category grid position, in the name table's order, with the
// everyday quote columns; sorted by a column title; in leader mode the
// leading stock of every sector.
#include "screens/sector/ClassQuoData.h"
#include "screens/sector/KindQuoData.h"

#include <cstdint>
#include <string>

class C_SHUTTLE;

namespace N_ClassQuo {

class C_SystemKindQuoData : public C_KindQuoData {
public:
    // pMembers null: the global stock name table.
    explicit C_SystemKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers = nullptr);

    // The sector at a category grid position (through its sort index); -1
    // reloads the sector shown and finds its position again; below -1 no sector.
    // In leader mode one row per sector of the category grid, its leader.
    void vLoadKindRows(int32_t iPosition) override;
    // One row per sector, in the category grid's order: the sector's leader.
    void vLoadLeaderRows();
    // The member with the highest change rate among those that traded
    // (visited from the last; a leader at rate 0 gives way to the next that
    // traded). False when none traded.
    static bool bFindSectorLeader(const std::vector<T_StockInfoKeys>& vMembers, T_StockInfoKeys& tLeader);

    // The screen's navigator, whose current list becomes the loaded sector
    // (null: none is touched).
    C_SHUTTLE* m_pNavigator = nullptr;

protected:
    // Makes the visible and all rows of the members.
    void vMakeRows(const std::vector<T_StockInfoKeys>& vMembers);

    C_SystemClassQuoData* m_pClass;
    I_ClassMembers* m_pMembers;
};

// The stock grid source of the user's sectors: the members of the group at
// a category position. A group that has become empty leaves the rows shown.
class C_UserKindQuoData : public C_SystemKindQuoData {
public:
    explicit C_UserKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers = nullptr);
    void vLoadKindRows(int32_t iPosition) override;
    int32_t m_iGroup = -1;
};

}  // namespace N_ClassQuo
