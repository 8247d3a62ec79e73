#pragma once
// What tells the listed and OTC stock kernels apart: names, files, channels,
// the name-table category and kind, and their trace texts. Everything else
// they do alike.
#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

struct T_StockMarketConfig {
    const char* pszKernel;        // "上市" / "上櫃"
    const char* pszPrefix;        // "[StkAKernel]" / "[StkBKernel]"
    const char* pszCurFile;       // "CUR_STK.DAT"
    const char* pszHntFile;       // null: the market keeps no special-flag file
    const char* pszDyCurFile;
    const char* pszDyNotices;     // "0x003ACur"
    const char* pszHub;           // "StkKrnlAToDIRode"
    const char* pszHubTicks;      // "StkKrnlAToDIRode(Tick)"
    const char* pszCategory;      // "上市" / "櫃檯"
    uint8_t byKind;               // name-table kind byte and key kind word: 0 / 1
    const char* pszLoginTrace;
    const char* pszTrialTrace;    // "[上市]全盤別試撮狀態改變[%d]" (state, then the number of keys)
    const char* pszReload;        // "台灣上市"
    bool bLegacyPacket;           // the dynamic halt values go to the legacy tables
    const char* pszTickName;      // "上市Tick"
    const char* pszSSBTickName;   // "上市SSBTick"
    const char* pszNoRowTrace;    // "[StkAKernel] 上市的key找不到cur"
    bool bDyLoadTraceNamesFile;   // the OTC texts name the file
    bool bBalanceTicks = true;    // securities-borrowing balance ticks beside the trades
    bool bDerived = true;         // history-derived data, its threads and their update requests
    const char* pszInitName = nullptr;   // the init failure lines' own name ("StkCKernel"), else the prefix
    const char* pszDyCurKind = nullptr;  // the file kind the dynamic file's exception line names, else the source
};

const T_StockMarketConfig& rListedConfig();
const T_StockMarketConfig& rOtcConfig();
// Warrants ("權證", kind 2): one tick kind, no special-flag file, no derived
// data, no legacy forwarding.
const T_StockMarketConfig& rWarrantConfig();

}  // namespace N_ApKernel::N_Kernel
