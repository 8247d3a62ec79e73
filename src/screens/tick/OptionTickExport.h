#pragma once
// The text export of one option series' ticks (A_T of the option tick list
// and of the option tick chart): "<stem><strike><C|P>.TXT" in the data
// root, a header line with the code, the name and the series, the column
// line, then one line per tick (time, bid, ask, trade, volume), CR LF.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
namespace N_ApKernel {
class C_Tick;
}

// One tick as the option lists keep it: five 32-bit integers; a bid or ask
// of 9 999 999 is a market-price order.
struct T_OptionTickRecord {
    int32_t iTime = 0, iBid = 0, iAsk = 0, iPrice = 0, iVolume = 0;
};
static_assert(sizeof(T_OptionTickRecord) == 20);
constexpr int32_t kOptionMarketPrice = 9999999;

// The file stem from the navigator's code text (at most 9 characters) and
// the option month letter it keeps: a code text of more than 4 characters
// is converted as typed (its product key text without the year digit,
// the month letter being the code text's last character); a shorter one
// gets the month letter first. Only ASCII letters and digits are kept, at
// most 16 of them; "" when the code names no option product.
std::string sOptionExportStem(const std::string& sCodeText, char cMonthLetter);
// "<stem><strike><letter>.TXT"; the letter only for C or P.
std::string sOptionExportName(const std::string& sStem, uint32_t dwStrike, char cLetter);
// The lines of the file. Times are the tick time's time of day (a time
// stamp is taken modulo a day, as the list shows it).
void vWriteOptionTicksText(FILE* pFile, const std::string& sCodeText, const std::string& sNameText,
                           uint32_t dwStrike, char cLetter, int iDecimals, const std::vector<T_OptionTickRecord>& vTicks);
// The ticks of a handle under its lock ("時間", "委買價", "委賣價",
// "成交價", "成交量"); unreadable fields give 0.
std::vector<T_OptionTickRecord> vCollectOptionTicks(N_ApKernel::C_Tick& rTick);
// The export of the option's ticks named by the navigator's code: true
// when the file was written; the status box shows "<name> OK" or
// "無法產生檔案". The file is written only inside the data root and never
// through a link.
bool bExportOptionTicksToText(C_Commodity& rOption, N_ApKernel::C_Tick& rTick, C_SHUTTLE& rNavigator);
// The same with the navigator's code text, name text and month letter.
// A code that names no option product gives way to the series' own code:
// its leading letters are the stem, and it names the header.
bool bExportOptionTicks(const std::string& sCodeText, const std::string& sNameText, char cMonthLetter,
                        C_Commodity& rOption, N_ApKernel::C_Tick& rTick);
