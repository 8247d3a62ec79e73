// Any bytes as a day's per-stock news archive "cvstrans\20260102.BNS" and,
// read directly, as its XML: the conversion unpacks, imports and cleans up
// or refuses, never a crash; nothing is written outside the data root, and
// every store made is HIS\NEWS\<c1>\<c2>\<code> of a valid code.
#include "news/HisNewsStore.h"
#include "news/StockNewsImport.h"

#include "FuzzSupport.h"
#include "history/HisFileSys.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 200000) return 0;
    sFuzzRoot();
    // The conversion's deletes pause between tries (for a file another
    // program holds a moment): none holds one here.
    KIV::vSetHisSleep([](uint32_t) {});
    vClearFuzzRoot();
    vPutFuzzFile("cvstrans/20260102.BNS", pData, uSize);
    vFuzzReached();

    C_StockNewsXml x;
    if (x.bParse(std::string(reinterpret_cast<const char*>(pData), uSize))) {
        for (const auto& [sCode, vIndexes] : x.mStocks())
            for (const int32_t i : vIndexes)
                if (i < 0 || size_t(i) >= x.vItems().size()) std::abort();
    }

    bConvertStockNewsDay(20455, true, "cvstrans\\");
    std::error_code ec;
    if (std::filesystem::exists(sFuzzNative("cvstrans/20260102.BNS"), ec)) std::abort();
    if (std::filesystem::exists(sFuzzNative("cvstrans/20260102.XML"), ec)) std::abort();
    const std::filesystem::path tNews(sFuzzNative("HIS/NEWS"));
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::filesystem::path tRel = std::filesystem::relative(e.path(), sFuzzRoot(), ec);
        const std::string sRel = tRel.string();
        if (sRel.rfind("cvstrans/", 0) == 0) continue;  // other entries of the archive
        const std::string sCode = tRel.filename().string();
        if (sRel.rfind("HIS/NEWS/", 0) != 0 || !bValidHisNewsCode(sCode) ||
            sRel != "HIS/NEWS/" + sCode.substr(0, 1) + "/" + sCode.substr(1, 1) + "/" + sCode)
            std::abort();
    }
    return 0;
}
