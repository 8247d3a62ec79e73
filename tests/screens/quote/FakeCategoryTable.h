#pragma once
// A loaded name table of three categories and no stock records: enough for
// the sector titles and the keys that need the table loaded.
#include "lists/ListNameTable.h"

namespace quotetest {

class C_CategoryTable : public I_ListNameTable {
public:
    C_CategoryTable() { vSetListNameTable(this); }
    ~C_CategoryTable() override { vSetListNameTable(nullptr); }
    bool bLoaded() override { return true; }
    int32_t iGetKindRange(int32_t, int32_t* p) override {
        if (p) *p = -1;
        return 0;
    }
    bool bGetRecord(int32_t, T_ListNameRecord&) override { return false; }
    bool bGetCutOffTime(int32_t, int64_t&) override { return false; }
    bool bIsCategoryStock(const std::string&) override { return false; }
    void vCollectByCodePrefix(const std::string&, std::vector<int32_t>& v) override { v.clear(); }
    void vCollectByCategory(int32_t, std::vector<int32_t>& v) override { v.clear(); }
    int32_t iFindRecordByCode(const std::string&) override { return -1; }
    int32_t iStockRecordCount() override { return 0; }
    bool bGetRecordByKindRow(int32_t, int32_t, T_ListNameRecord&) override { return false; }
    int32_t iFindCategoryByCode(const std::string&) override { return -1; }
    int32_t iCategoryCount() override { return 3; }
    std::string sCategoryName(int32_t i) override { return i == 0 ? "水泥" : i == 1 ? "食品" : "塑膠"; }
};

}  // namespace quotetest
