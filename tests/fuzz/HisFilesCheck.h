#pragma once
// The download targets' check of what a conversion wrote: every history
// file under HIS of the data root reads back whole, as its kind (day,
// minute, buy/sell), its records in key order.
#include "history/HisFileSys.h"
#include "history/HisKinds.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace N_HisFilesCheck {

template <class File>
void vCheckFile(const std::string& sPath) {
    File f(true);
    f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
    if (!f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return;
    std::vector<typename File::RecordType> v(static_cast<size_t>(f.m_iRecordCount));
    f.vSeekRecord(0);
    const int n = v.empty() ? 0 : f.iReadRaw(v.data(), f.m_iRecordCount);
    f.vClose();
    if (n != static_cast<int>(v.size())) std::abort();
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i].m_Key < v[i - 1].m_Key) std::abort();
}

}  // namespace N_HisFilesCheck

inline void vCheckWrittenHistory() {
    std::error_code ec;
    const std::filesystem::path root(sFuzzNative("HIS"));
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string sWin = std::filesystem::relative(it->path(), sFuzzRoot(), ec).string();
        if (sWin.find('.') != std::string::npos) continue;  // the files' indexes and set-asides
        for (char& c : sWin)
            if (c == '/') c = '\\';
        using namespace N_HisFilesCheck;
        if (sWin.find("\\BS\\") != std::string::npos) vCheckFile<KIV::BuySellHisFile>(sWin);
        else if (sWin.rfind("HIS\\DAY\\", 0) == 0) vCheckFile<KIV::TFEHisFile>(sWin);
        else vCheckFile<KIV::MinHisFile>(sWin);
    }
}
