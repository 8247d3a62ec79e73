/*
 * Writes one small binary file per stock from a flat list of dividend events. The events are first
 * gathered under the file name they belong to, because the header states their count ahead of
 * them. Writing stops at the first file that fails, and those already written stay.
 */
#include "quoteserver/ExRightsFiles.h"

#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <map>

namespace N_QuoteServer {

std::string sExRightsFile(const std::string& sCode, const std::vector<T_DividendEvent>& vEvents) {
    // Bytes the code does not fill stay zero, as do 7 and 8 before the count. Two events make a
    // file of 11 + 2 * 18 = 47 bytes.
    std::string s(11, '\0');
    for (size_t i = 0; i < 7 && i < sCode.size(); ++i) s[i] = sCode[i];
    N_LittleEndian::vPut<int16_t>(s.data(), 9, static_cast<int16_t>(vEvents.size()));
    for (const T_DividendEvent& e : vEvents) {
        char ab[18] = {};
        const int iDay = C_HistoryMaker::iDayOf(e.iDate / 10000, e.iDate / 100 % 100, e.iDate % 100);
        // The ex day's first second on the market's clock (the stored counts
        // carry five hours): every bar before the ex day lies before it.
        N_LittleEndian::vPut<int32_t>(ab, 2, iDay * 86400 + 18000);
        N_LittleEndian::vPut<uint32_t>(ab, 6, std::bit_cast<uint32_t>(static_cast<float>(e.dStock)));
        N_LittleEndian::vPut<uint32_t>(ab, 10, std::bit_cast<uint32_t>(static_cast<float>(e.dCash)));
        s.append(ab, sizeof ab);
    }
    return s;
}

bool bWriteExRightsFiles(const std::vector<std::pair<std::string, T_DividendEvent>>& vEvents, std::string& sError) {
    std::map<std::string, std::vector<T_DividendEvent>> mapByFile;
    // Codes that share their first seven characters share a file, with their events in input
    // order.
    for (const auto& [sCode, e] : vEvents) mapByFile[sCode.substr(0, 7)].push_back(e);
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("DIV"), ec);
    for (const auto& [sName, v] : mapByFile) {
        const std::string sPath = "DIV\\" + sName;
        FILE* p = N_Platform::pOpenFile(sPath, "wb");
        const std::string s = sExRightsFile(sName, v);
        const bool bOk = p != nullptr && std::fwrite(s.data(), 1, s.size(), p) == s.size();
        // Buffered bytes may reach the disk only at fclose, so its failure counts as a write
        // error; the null pointer carries that to the test below.
        if (p != nullptr && std::fclose(p) != 0) p = nullptr;
        if (!bOk || p == nullptr) {
            sError = sPath + ": cannot be written";
            return false;
        }
    }
    return true;
}

}  // namespace N_QuoteServer
