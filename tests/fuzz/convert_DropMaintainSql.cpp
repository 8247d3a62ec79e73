// Any bytes as a drop folder's maintenance script: it runs only inside the
// data root, and never leaves a database outside it or an attached one.
#include "convert/DropMaintainSql.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 16384) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    vFuzzReached();
    iApplyMaintainSqlText(sText, "fuzz.SMX");
    // Nothing next to the root: its parent holds only what it held.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(sFuzzRoot()).parent_path();
    if (std::filesystem::exists(parent / "outside.db", ec)) std::abort();
    return 0;
}
