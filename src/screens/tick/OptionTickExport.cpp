/*
 * Saves the ticks of an option series as a text table in the data root folder. The file name is
 * built from the product code, the strike and the call or put letter, and the export is refused
 * before any file is opened if no product part can be found. The ticks are then copied into plain
 * records and printed from those, so the formatting does not touch the kernel. The user sees a
 * status box on success and on each failure.
 */
#include "screens/tick/OptionTickExport.h"

#include "decode/SecondsCount.h"
#include "display/MessageBoxes.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "gui/FixedPointText.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickStructInfo.h"
#include "lists/OptionProductCode.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/tick/TickCalculate.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Longest product part of a file name, in characters.
constexpr size_t kStemMax = 16;

bool bAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct T_FileCloser {
    void operator()(FILE* p) const {
        if (p) std::fclose(p);
    }
};

}  // namespace

// Turns a typed product code into the letters and digits of a file name, or an empty string when
// nothing usable is left. More than four characters means the month is part of the code; a shorter
// code gets the navigator's month letter appended, if there is one.
std::string sOptionExportStem(const std::string& sCodeText, char cMonthLetter) {
    const std::string sCode = sCodeText.substr(0, 9);
    char szKey[kOptionKeyTextSize] = {};
    std::string sText;
    if (sCode.size() > 4) {
        // The conversion cuts at the first blank; the cut code's last
        // character is the month the user typed.
        const std::string sCut = sCode.substr(0, sCode.find(' '));
        bParseOptionProduct(sCode.c_str(), szKey, 0, nullptr);
        sText.assign(szKey, strnlen(szKey, sizeof szKey));
        if (!sText.empty()) sText.pop_back();
        // After the last character is dropped, the new last one is replaced by the month as typed:
        // a converted text ABCDE and a typed code ending in X give ABCX.
        if (!sText.empty() && !sCut.empty()) sText.back() = sCut.back();
    } else {
        std::string s = sCode;
        if (cMonthLetter) s += cMonthLetter;
        bParseOptionProduct(s.c_str(), szKey, 0, nullptr);
        sText.assign(szKey, strnlen(szKey, sizeof szKey));
        if (!sText.empty()) sText.pop_back();
    }
    // Blanks go; so does anything that is not an ASCII letter or digit, so
    // the name can never leave the data root.
    std::string sStem;
    for (char c : sText)
        if (bAsciiAlnum(c) && sStem.size() < kStemMax) sStem += c;
    return sStem;
}

// Stem TXO, strike 22850 and letter C give TXO22850C.TXT. With no option key the strike is 0 and
// the letter is left out, giving TXO0.TXT.
std::string sOptionExportName(const std::string& sStem, uint32_t dwStrike, char cLetter) {
    std::string s = sStem + std::to_string(dwStrike);
    if (cLetter == 'C' || cLetter == 'P') s += cLetter;
    return s + ".TXT";
}

// Lines end in an explicit carriage return and line feed, so the file must be opened in binary
// mode, as bExportOptionTicks does; text mode on Windows would add a second carriage return.
void vWriteOptionTicksText(FILE* f, const std::string& sCodeText, const std::string& sNameText, uint32_t dwStrike,
                           char cLetter, int iDecimals, const std::vector<T_OptionTickRecord>& vTicks) {
    if (!f) return;
    // Any letter other than C or P becomes an empty string, so the heading never prints a stray
    // character.
    const char szLetter[2] = {cLetter == 'C' || cLetter == 'P' ? cLetter : '\0', '\0'};
    std::fprintf(f, "%-5s %-6s  選擇權 %u%s\r\n", sCodeText.c_str(), sNameText.c_str(), dwStrike, szLetter);
    std::fprintf(f, "  時  間     買  進     賣  出     成  交    現  量\r\n");
    auto vQuote = [&](int32_t v) {
        // A market-price quote has no number to scale; it prints as M, padded to keep the columns
        // aligned.
        if (v == kOptionMarketPrice) std::fprintf(f, "%9s  ", "M");
        else N_GUI::vPrintScaledValue(f, v, iDecimals);
    };
    for (const T_OptionTickRecord& t : vTicks) {
        T_PacketDate d{};
        T_PacketTime tm{};
        // A time of 0 or less is not converted and prints as 0:00:00.
        if (t.iTime > 0) vUtcTickToTaipei(t.iTime, d, tm);
        std::fprintf(f, "%2d:%02d:%02d  ", tm.byHour, tm.byMinute, tm.bySecond);
        vQuote(t.iBid);
        vQuote(t.iAsk);
        N_GUI::vPrintScaledValue(f, t.iPrice, iDecimals);
        std::fprintf(f, "%8ld  \r\n", static_cast<long>(t.iVolume));
    }
}

// Copies the series into records, and returns an empty list if the tick or its field description
// is not available.
std::vector<T_OptionTickRecord> vCollectOptionTicks(N_ApKernel::C_Tick& rTick) {
    std::vector<T_OptionTickRecord> v;
    if (!rTick.bIsUsable()) return v;
    N_ApKernel::C_TickStructInfo* pInfo = rTick.pGetKernel() ? rTick.pGetKernel()->pGetTickStructInfo() : nullptr;
    if (!pInfo) return v;
    // Field names are looked up once and the rows read by index. A field the kernel does not have
    // gives a negative index, which iRead turns into 0.
    const int aiField[5] = {pInfo->iGetIndexByName("時間"), pInfo->iGetIndexByName("委買價"),
                            pInfo->iGetIndexByName("委賣價"), pInfo->iGetIndexByName("成交價"),
                            pInfo->iGetIndexByName("成交量")};
    auto iRead = [&](const N_ApKernel::C_TickRow& r, int i) { return aiField[i] >= 0 ? r.iGetInt32ByIndex(aiField[i]) : 0; };
    // Built before the count is taken and alive until the return, so the count and all row reads
    // fall within one pass.
    N_ChartGUI::C_TickPass pass(&rTick);
    const int n = rTick.iGetCount();
    v.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const N_ApKernel::C_TickRow r = rTick.oGetRow(i);
        v.push_back({iRead(r, 0), iRead(r, 1), iRead(r, 2), iRead(r, 3), iRead(r, 4)});
    }
    return v;
}

bool bExportOptionTicksToText(C_Commodity& rOption, N_ApKernel::C_Tick& rTick, C_SHUTTLE& rNavigator) {
    return bExportOptionTicks(rNavigator.m_CurStock.sGetCode(), rNavigator.m_CurStock.sGetName(),
                              rNavigator.m_cOptionMonth, rOption, rTick);
}

bool bExportOptionTicks(const std::string& sCodeText, const std::string& sNameText, char cMonthLetter,
                        C_Commodity& rOption, N_ApKernel::C_Tick& rTick) {
    std::string sCode = sCodeText.substr(0, 9);
    std::string sName = sNameText;
    std::string sStem = sOptionExportStem(sCode, cMonthLetter);
    if (sStem.empty()) {
        // The navigator holds no typed product code (the option tick chart
        // leaves the product and month key there): the series' own code
        // names the file by its product letters ("TXO" of "TXO22850L6") and
        // the header by its code and name.
        const std::string sOwn = rOption.sGetCode();
        for (char c : sOwn) {
            // Stops at the first character that is not a letter instead of skipping it, so the
            // month letter after the strike does not get into the stem.
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || sStem.size() >= 16) break;
            sStem += c;
        }
        if (!sStem.empty()) {
            // For the code TXO22850L6 the heading gets the first nine characters, TXO22850L. A
            // name passed in by the caller is kept.
            sCode = sOwn.substr(0, 9);
            if (sName.empty()) sName = rOption.sGetName();
        }
    }
    const T_StockInfoKeys* pKey = rOption.pGetKey();
    // A strike is taken only from a new-form key with a nonzero strike value and C or P in byte 8.
    // Anything else is still exported, with strike 0 and no letter.
    const bool bOption = pKey && pKey->bIsNewForm() && pKey->dwValue4() != 0 &&
                         (pKey->abyKey[8] == 'C' || pKey->abyKey[8] == 'P');
    const uint32_t dwStrike = bOption ? pKey->dwValue4() : 0;
    const char cLetter = bOption ? static_cast<char>(pKey->abyKey[8]) : '\0';
    if (sStem.empty()) {
        // A code that names no option product gives no file name.
        iBugOut(0, "[選擇權分時明細]代碼[%s]無法轉換檔名", sCode.c_str());
        vShowStatusBox("無法產生檔案");
        return false;
    }
    const std::string sFile = sOptionExportName(sStem, dwStrike, cLetter);
    const std::string sNative = N_Platform::sNativePath(sDataRootFolder() + sFile);
    std::error_code ec;
    // Opening for writing would empty the file a link points to, so a link is refused beforehand.
    // The error-code form does not throw.
    if (std::filesystem::is_symlink(sNative, ec)) {
        iBugOut(0, "[選擇權分時明細]%s 是連結,不寫入", sFile.c_str());
        vShowStatusBox("無法產生檔案");
        return false;
    }
    // An earlier export of the same name is overwritten. The smart pointer closes the file on
    // every return path.
    std::unique_ptr<FILE, T_FileCloser> f(N_Platform::pOpenFile(sDataRootFolder() + sFile, "wb"));
    if (!f) {
        vShowStatusBox("無法產生檔案");
        return false;
    }
    const std::vector<T_OptionTickRecord> v = vCollectOptionTicks(rTick);
    int iDecimals = rOption.lGetValue(47);
    // A count of decimals outside 0 to 9 is treated as none.
    if (iDecimals < 0 || iDecimals > 9) iDecimals = 0;
    vWriteOptionTicksText(f.get(), sCode, sName, dwStrike, cLetter, iDecimals, v);
    // Output is buffered, so a full disk may show only when it is flushed. Both the flush and the
    // stream's error flag are checked before success is reported.
    const bool bWritten = std::fflush(f.get()) == 0 && !std::ferror(f.get());
    // Closed before the status box appears, so the file is no longer held open while the message
    // shows.
    f.reset();
    if (!bWritten) {
        vShowStatusBox("無法產生檔案");
        return false;
    }
    iBugOut(0, "[選擇權分時明細]%s 筆數[%zu]", sFile.c_str(), v.size());
    vShowStatusBox(sFile + " OK");
    return true;
}
