#pragma once
// Today's ticks of one commodity as a fixed-width text file (CR LF): time,
// bid, ask, trade price and trade volume, read from the tick series by the
// field names of its layout.
#include <cstdint>
#include <string>

class C_Commodity;
namespace N_ApKernel {
class C_Tick;
}

namespace N_TextExport {

// Stocks and warrants: TXT\TICK\<code>_T.TXT. The series stays locked for
// the whole write. False for an unusable code or a file that cannot be written.
bool bWriteStockTicks(const std::string& sCode, const std::string& sName, N_ApKernel::C_Tick& tick);
// Index futures: <code>_T.TXT in the working folder; times are local clock
// times of epoch seconds, prices scaled by iDecimals; the lock is taken
// around each tick's reads.
bool bWriteFutureTicks(const std::string& sCode, const std::string& sName, int iDecimals, N_ApKernel::C_Tick& tick);
// A bid or ask column of the futures file: "M" for a value of 1 to 100
// (a market order), else the value scaled by iDecimals.
void vAppendFutureQuote(std::string& sOut, int32_t v, int iDecimals);
// The same over the commodity's ordinary tick series.
bool bExportStockTicks(C_Commodity& rCommodity);
bool bExportFutureTicks(C_Commodity& rCommodity, int iDecimals);

}  // namespace N_TextExport
