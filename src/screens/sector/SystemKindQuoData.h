#pragma once
// The stock grid source of the market's sectors: the member stocks of the
// sector at a category grid position, in the name table's order, with the
// everyday quote columns; sorted by a column title.
#include "screens/sector/ClassQuoData.h"
#include "screens/sector/KindQuoData.h"

#include <cstdint>
#include <string>

namespace N_ClassQuo {

// One record of a sort: the row, its keys and text, the stock's kind and code words.
#pragma pack(push, 1)
struct T_KindSortRecord {
    int32_t row;
    int32_t key;
    int32_t key2;
    char text[30];
    int16_t kind;
    int16_t code;
};
#pragma pack(pop)

class C_SystemKindQuoData : public C_KindQuoData {
public:
    // pMembers null: the global stock name table.
    explicit C_SystemKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers = nullptr);

    // The sector at a category grid position (through its sort index); -1
    // reloads the sector shown and finds its position again; below -1 no sector.
    void vLoadKindRows(int32_t iPosition);
    // Sorts the rows by a column title; a title without a sort key turns the
    // sort off (bSortOn false). "跌幅" is always ascending.
    void vSortByTitle(const std::string& sTitle, uint8_t& bySortOn, uint8_t& byAscending);
    bool bIsShownSector(int32_t iSector) const { return iSector < 0 || iSector == m_iSectorId; }

    int32_t m_iSectorId = -1;
    int32_t m_iSectorPosition = 0;

private:
    // The column's int value for a row, 0 when there is no such column.
    int32_t iColumnInt(const char* pszTitle, T_KindQuoRow& row);

    C_SystemClassQuoData* m_pClass;
    I_ClassMembers* m_pMembers;
};

}  // namespace N_ClassQuo
