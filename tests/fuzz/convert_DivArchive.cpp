// Any bytes as both dividend archives, and as one yearly ".DIV" file: the
// rebuild either refuses the archives, leaving no store and no check file,
// or writes the store and its 36-byte check file; nothing is written
// outside HIS\MISC\DIV, and every event read has a 1- to 6-character code
// without trailing blanks.
#include "convert/DivTrans.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("DIV_HIS.DIZ", pData, uSize);
    vPutFuzzFile("DIV_NOW.DIZ", pData, uSize);
    vPutFuzzFile("2024.DIV", pData, uSize);
    vFuzzReached();

    std::vector<T_DivRecord> v;
    if (!C_DivTrans::bReadDivFile("2024.DIV", 2024, v)) std::abort();
    if (v.size() > uSize) std::abort();
    for (const T_DivRecord& r : v)
        if (r.ID.empty() || r.ID.size() > 6 || r.ID.back() == ' ') std::abort();

    C_DivTrans t;
    const bool bOk = t.bConvertArchives(true);
    std::error_code ec;
    const bool bStore = std::filesystem::exists(sFuzzNative("HIS/MISC/DIV/DIV_FILE"), ec);
    const bool bLog = std::filesystem::exists(sFuzzNative("HIS/MISC/DIV/Divcheck.LOG"), ec);
    if (bOk != bStore || bOk != bLog) std::abort();
    if (bLog && std::filesystem::file_size(sFuzzNative("HIS/MISC/DIV/Divcheck.LOG"), ec) != 36) std::abort();
    for (const auto& e : std::filesystem::directory_iterator(sFuzzRoot(), ec)) {
        const std::string s = e.path().filename().string();
        if (s != "DIV_HIS.DIZ" && s != "DIV_NOW.DIZ" && s != "2024.DIV" && s != "HIS") std::abort();
    }
    if (std::filesystem::exists(sFuzzNative("HIS/MISC/DIV/DIVTMP"), ec)) std::abort();
    return 0;
}
