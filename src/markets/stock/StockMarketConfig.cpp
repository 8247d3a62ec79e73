/*
 * Builds the three fixed records that make one stock kernel class behave as the listed, OTC or
 * warrant market. Each function fills a local static on its first call and returns a reference to
 * that same object afterwards. C_StockKernelEntity stores only the reference, so these records
 * must live as long as the program. Values are matched to the struct's fields by position, and
 * most are plain text pointers, so two swapped strings still compile and a field added mid-struct
 * shifts the rest.
 */
#include "markets/stock/StockMarketConfig.h"

namespace N_ApKernel::N_Kernel {

const T_StockMarketConfig& rListedConfig() {
    // The list stops at bDyLoadTraceNamesFile, so the struct's defaults supply the rest: balance
    // ticks and derived data on, both optional names null. Of the three records, this one alone
    // sets bLegacyPacket.
    static const T_StockMarketConfig k{"上市",
                                       "[StkAKernel]",
                                       "CUR_STK.DAT",
                                       "HNT_STK.DAT",
                                       "DYCUR_STK.DAT",
                                       "0x003ACur",
                                       "StkKrnlAToDIRode",
                                       "StkKrnlAToDIRode(Tick)",
                                       "上市",
                                       0,
                                       "[StkAKernel] Client Login 寫STKA CurrentStatus檔案",
                                       "[上市]全盤別試撮狀態改變[%d]",
                                       "台灣上市",
                                       true,
                                       "上市Tick",
                                       "上市SSBTick",
                                       "[StkAKernel] 上市的key找不到cur",
                                       false};
    return k;
}

const T_StockMarketConfig& rOtcConfig() {
    // The kernel name and the category differ here (上櫃 against 櫃檯), so neither can stand in for
    // the other.
    static const T_StockMarketConfig k{"上櫃",
                                       "[StkBKernel]",
                                       "CUR_OTC.DAT",
                                       "HNT_OTC.DAT",
                                       "DYCUR_OTC.DAT",
                                       "0x003BCur",
                                       "StkKrnlBToDIRode",
                                       "StkKrnlBToDIRode(Tick)",
                                       "櫃檯",
                                       1,
                                       "[StkBKernel] Client Login 寫STKB CurrentStatus檔案",
                                       "[上櫃]全盤別試撮狀態改變[%d]",
                                       "台灣上櫃",
                                       false,
                                       "上櫃Tick",
                                       "上櫃SSBTick",
                                       "[StkBKernel] 上櫃的key找不到cur",
                                       true};
    return k;
}

const T_StockMarketConfig& rWarrantConfig() {
    // All fields are spelled out because the last four depart from the defaults. The null is
    // pszHntFile, which code must test before using it as a path. The trial trace takes two
    // numbers, so its caller must pass both the state and the key count.
    static const T_StockMarketConfig k{"權證",
                                       "[StkCKernel]",
                                       "CUR_SUBS.DAT",
                                       nullptr,
                                       "DYCUR_SUBS.DAT",
                                       "0x003CCur",
                                       "StkKrnlCToDIRode",
                                       "StkKrnlCToDIRode(Tick)",
                                       "權證",
                                       2,
                                       "Client Login 寫STKC CurrentStatus檔案",
                                       "[權證]全盤別試撮狀態改變[%d][%d]",
                                       "台灣權證",
                                       false,
                                       "權證Tick",
                                       "",
                                       "權證的key找不到cur",
                                       true,
                                       false,
                                       false,
                                       "StkCKernel",
                                       "SUBS_DYCUR_FILE"};
    return k;
}

}  // namespace N_ApKernel::N_Kernel
