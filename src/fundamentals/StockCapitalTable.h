#pragma once
// The share-capital table of the fundamentals data: one per process, each
// stock id with its capital figure (in ten thousands, that is in lots), in
// the order of first insertion. Its loader (C_BAS_SQL::iGetBalanceSheetIFRS)
// and the foreign-holdings writers fill it and then mark it ready; every
// lookup before the mark, or of an id without an entry, gives 0.
#include <cstdint>
#include <string>

namespace N_Fundamentals {

struct T_StockCapitalEntry {
    std::string sId;   // up to six characters, stored whole
    int32_t lCapital = 0;
};

void vInitStockCapitalTable();
void vFreeStockCapitalTable();
// 0 while the table is not ready or holds no entry of exactly this id.
int32_t iGetStockCapital(const std::string& sId);
// Clears the ready mark, then adds the id or updates its figure; the caller
// sets the mark when its batch is complete.
void vSetStockCapital(const std::string& sId, int32_t lCapital);
void vSetStockCapitalReady();
// No entry yet (the start-up step of the stock lists shows "股本計算中").
bool bStockCapitalTableEmpty();

}  // namespace N_Fundamentals
