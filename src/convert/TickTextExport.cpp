/*
 * Writes the day's ticks of one commodity as a text table, with separate writers for stocks and
 * futures. Each exporter fetches the ticks from the commodity and hands them to its writer, which
 * builds the whole text in memory and then writes one file. The tick object is read only between
 * vLock and vUnlock, and no file is written while the lock is held. The two writers differ in time
 * base, price scaling and how long they hold the lock.
 */
#include "convert/TickTextExport.h"

#include "convert/BarTextExport.h"
#include "convert/TextExportFormat.h"
#include "decode/SecondsCount.h"
#include "foundation/AppFolders.h"
#include "gui/FixedPointText.h"
#include "kernel/Commodity.h"
#include "kernel/Tick.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace N_TextExport {

namespace {

const char* const kTickHeading = "  時  間     買  進     賣  出     成  交    現  量\n";

// Cut at the first trailing blank or control character.
std::string sTickStem(const std::string& sCode) {
    std::string s = sCode;
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
    return sCodeStem(s);
}

void vAppendCents(std::string& s, int32_t v) {
    // The value is split without its sign, which goes back in front of the whole part: -5 gives
    // "-0.05" and 12345 gives "123.45". Whole part, point, cents and blanks fill 11 bytes.
    const long a = std::labs(static_cast<long>(v));
    char whole[24];
    std::snprintf(whole, sizeof whole, "%s%ld", v < 0 ? "-" : "", a / 100);
    vAppendF(s, "%6s.%02ld  ", whole, a % 100);
}

// The futures price columns, by the shared printer of scaled values.
void vAppendScaled(std::string& s, int32_t v, int iDecimals) {
    char* p = nullptr;
    size_t n = 0;
    FILE* f = ::open_memstream(&p, &n);
    if (!f) return;
    N_GUI::vPrintScaledValue(f, v, iDecimals);
    // The stream sets p and n reliably only once it is flushed or closed, so the close must come
    // before the append. The buffer then belongs to this function and is freed here.
    std::fclose(f);
    s.append(p, n);
    std::free(p);
}

}  // namespace

// Raw values 1 to 100 print as "M", tested before any decimals are applied; 0 and negative values
// print as numbers. Only bid and ask go through here, while the trade price is always printed as a
// number.
void vAppendFutureQuote(std::string& s, int32_t v, int iDecimals) {
    if (v >= 1 && v <= 100)
        vAppendF(s, "%9s  ", "M");
    else
        vAppendScaled(s, v, iDecimals);
}

bool bWriteStockTicks(const std::string& sCode, const std::string& sName, N_ApKernel::C_Tick& tick) {
    const std::string sStem = sTickStem(sCode);
    // Without a usable stem there is no file name, so nothing is fetched or written.
    if (sStem.empty()) return false;
    const std::string sFile = sStem + "_T.TXT";
    vShowExportStatus(sFile);
    std::string s;
    vAppendF(s, "%-5s %-6s\n", sStem.c_str(), sName.c_str());
    s += kTickHeading;
    // Held over the count and all rows, so the table is one consistent state of the ticks;
    // released before the file is written.
    tick.vLock();
    const int n = tick.iGetCount();
    for (int i = 0; i < n; ++i) {
        const N_ApKernel::C_TickRow r = tick.oGetRow(i);
        const long t = r.iGetInt32ByName("時間");
        // The time is in seconds since midnight: 34215 prints as " 9:30:15".
        vAppendF(s, "%2ld:%02ld:%02ld  ", t / 3600, (t / 60) % 60, t % 60);
        vAppendCents(s, r.iGetInt32ByName("委買價"));
        vAppendCents(s, r.iGetInt32ByName("委賣價"));
        vAppendCents(s, r.iGetInt32ByName("成交價"));
        vAppendF(s, "%8ld  \n", static_cast<long>(r.iGetInt32ByName("成交量")));
    }
    tick.vUnlock();
    vShowExportStatus("即時:" + sName);
    return bWriteCrLfFile(sTxtFilePath("TICK", sFile), s);
}

bool bWriteFutureTicks(const std::string& sCode, const std::string& sName, int iDecimals, N_ApKernel::C_Tick& tick) {
    const std::string sStem = sTickStem(sCode);
    if (sStem.empty()) return false;
    const std::string sFile = sStem + "_T.TXT";
    vShowExportStatus(sFile);
    std::string s;
    vAppendF(s, "%-6s %-8s\n", sStem.c_str(), sName.c_str());
    s += kTickHeading;
    tick.vLock();
    // The count is taken once, so ticks that arrive during the loop are not written. The lock is
    // released between rows, which lets other users of the ticks in while the text is built.
    const int n = tick.iGetCount();
    tick.vUnlock();
    for (int i = 0; i < n; ++i) {
        tick.vLock();
        const N_ApKernel::C_TickRow r = tick.oGetRow(i);
        const int64_t llTime = r.iGetInt32ByName("時間");
        // The values are copied to locals while the lock is held; the row is not touched after the
        // unlock.
        const int32_t aPrice[2] = {r.iGetInt32ByName("委買價"), r.iGetInt32ByName("委賣價")};
        const int32_t lTrade = r.iGetInt32ByName("成交價");
        const int32_t lVolume = r.iGetInt32ByName("成交量");
        tick.vUnlock();
        // The futures kernel's tick times are UTC seconds: the market's local
        // time is Taipei's, whatever zone the machine runs in.
        s += sTaipeiTickTime(llTime) + "  ";
        for (int32_t v : aPrice) vAppendFutureQuote(s, v, iDecimals);
        vAppendScaled(s, lTrade, iDecimals);
        vAppendF(s, "%8ld  \n", static_cast<long>(lVolume));
    }
    // Written directly under ".\", while the stock file takes its path from sTxtFilePath with
    // "TICK".
    return bWriteCrLfFile(".\\" + sFile, s);
}

bool bExportStockTicks(C_Commodity& rCommodity) {
    N_ApKernel::C_Tick tick;
    // The ticks are fetched into a local object, so the writer must finish with them before this
    // function returns.
    rCommodity.oGetTick(tick, nullptr);
    return bWriteStockTicks(rCommodity.sGetCode(), rCommodity.sGetName(), tick);
}

// iDecimals scales the price columns; iRunTextExport passes it already limited to 0 to 3.
bool bExportFutureTicks(C_Commodity& rCommodity, int iDecimals) {
    N_ApKernel::C_Tick tick;
    rCommodity.oGetTick(tick, nullptr);
    return bWriteFutureTicks(rCommodity.sGetCode(), rCommodity.sGetName(), iDecimals, tick);
}

}  // namespace N_TextExport
