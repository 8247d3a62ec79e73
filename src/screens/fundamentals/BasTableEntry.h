#pragma once
// The entry "iFundamentalsTable" of the screen codes 271, 272 and 284-289:
// kind -1 (code 271) shows the fundamentals function menu, 17 (284) goes to
// the home page of a chosen stock, 18-21 and 16 (285-289) to their table,
// 22 (272) to the financial screening ranking. The home page and the
// screening are reached by their entry names ("iShowStockDocPage",
// "iFinSelfScreenMain"), so that the tables never link their screens.
#include <cstdint>
#include <functional>

struct T_CommodityLocator;

namespace N_TableBAS {

// The screen code of a table kind (16, 18-21), else 0.
int32_t iBasTableCodeOfKind(int32_t iKind);
// The function menu's index of a kind (-1 the menu itself), -2 for a kind
// that leaves.
int32_t iBasIndexOfKind(int32_t iKind);
// The next screen code after one visit of the fundamentals screens.
int32_t iTableBASMain(int32_t iKind);
void vRegisterFundamentalsTables();

// The stock choice of the home-page path (1 chosen); tests install their
// own, null restores the chooser.
using FnBasChooseStock = std::function<int32_t(T_CommodityLocator&)>;
void vSetBasStockChooser(FnBasChooseStock fn);

}  // namespace N_TableBAS
