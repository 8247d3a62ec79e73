/*
 * Groups dividend events by year into fixed-column text and zips one text entry per year into two
 * archives. The ordered year map drives the split: its last key is the newest year.
 */
#include "quoteserver/DivArchives.h"

#include "platform/WinPath.h"

#include <minizip/zip.h>

#include <cstdio>
#include <map>

namespace N_QuoteServer {

std::string sDivFileLine(const std::string& sCode, const T_DividendEvent& e) {
    char sz[96];
    // The precision in %-6.6s cuts a longer code and the width pads a shorter one, which keeps the
    // columns in place. A date of 20240715 gives 0715 after the code and 2024 at the end.
    std::snprintf(sz, sizeof sz, "%-6.6s%02d%02d%10.4f%10.4f%04d\n", sCode.c_str(), e.iDate / 100 % 100, e.iDate % 100,
                  e.dStock, e.dCash, e.iDate / 10000);
    return sz;
}

namespace {

bool bWriteDivZip(const char* pszName, const std::map<int, std::string>& mapYears, std::string& sError) {
    const std::string sNative = N_Platform::sNativePath(pszName);
    std::remove(sNative.c_str());
    zipFile z = zipOpen(sNative.c_str(), APPEND_STATUS_CREATE);
    if (!z) return sError = std::string(pszName) + ": cannot be made", false;
    bool bOk = true;
    for (const auto& [iYear, sText] : mapYears) {
        const std::string sEntry = std::to_string(iYear) + ".DIV";
        zip_fileinfo zi{};
        bOk = bOk && zipOpenNewFileInZip(z, sEntry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
        bOk = bOk && zipWriteInFileInZip(z, sText.data(), static_cast<unsigned>(sText.size())) == ZIP_OK;
        // The close call stands left of && so that it runs even after an earlier failure; the same
        // holds for zipClose, which releases the handle.
        bOk = zipCloseFileInZip(z) == ZIP_OK && bOk;
    }
    bOk = zipClose(z, nullptr) == ZIP_OK && bOk;
    if (!bOk) sError = std::string(pszName) + ": cannot be written";
    return bOk;
}

}  // namespace

bool bWriteDivArchives(const std::vector<std::pair<std::string, T_DividendEvent>>& vEvents, std::string& sError) {
    std::map<int, std::string> mapYears;
    for (const auto& [sCode, e] : vEvents) mapYears[e.iDate / 10000] += sDivFileLine(sCode, e);
    std::map<int, std::string> mapNow, mapHis = mapYears;
    if (!mapYears.empty()) {
        mapNow.insert(*mapYears.rbegin());
        // A single year stays in both archives; with 2022 to 2024, the history keeps 2022 and
        // 2023.
        if (mapHis.size() > 1) mapHis.erase(std::prev(mapHis.end()));
    }
    return bWriteDivZip("DIV_HIS.DIZ", mapHis, sError) && bWriteDivZip("DIV_NOW.DIZ", mapNow, sError);
}

}  // namespace N_QuoteServer
