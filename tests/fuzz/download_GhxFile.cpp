// Any bytes as a day's depository-holdings file (".GHX") with a name table
// listing a few codes: the conversion ends cleanly, writes nothing outside
// GHR\, and every ring file it leaves reads back with the day as newest.
#include "download/GhxConvert.h"
#include "download/TeleHistory.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/RingFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
// Builds the name table image in memory, loads it as a real table would be loaded and hands it to
// the lookup, so the conversion has a few codes to find.
void vInstallGhxNames() {
    C_NameTableWriter w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({C_NameTableWriter::tStock(0, 1, "2330", "台積電"), C_NameTableWriter::tStock(2, 2, "03001P", "權證"),
                  C_NameTableWriter::tStock(0, 3, "006208", "")});
    w.vAddCategoryBits({{0}, {2}, {0}}, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    // When the image loads, release() gives up the pointer to the installer. When it does not, the
    // unique_ptr frees the table and nothing is installed.
    if (p->bLoadImage(a.data(), int64_t(a.size()), 8)) vInstallStockNameTable(p.release());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    vFuzzReached();
    // The comma expression makes the root folder first, then installs the names, once per process.
    // Later inputs reuse the table, since clearing the folder does not touch it.
    static const bool s_bNames = (sFuzzRoot(), vInstallGhxNames(), true);
    (void)s_bNames;
    vClearFuzzRoot();
    constexpr int32_t lDay = 19727;
    vPutFuzzFile(sTeleDayText(lDay) + ".GHX", pData, uSize);
    const bool bDone = bConvertGhxDay(lDay, nullptr);
    // Too short an input must not be reported as converted. A longer one may give either result.
    if (uSize < 48 && bDone) std::abort();
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel == sTeleDayText(lDay) + ".GHX") continue;
        if (sRel.rfind("GHR/", 0) != 0 || sRel.find('/', 4) != std::string::npos) std::abort();
        // Drops the four characters of "GHR/" and a four-character extension: a 12-character path
        // leaves the 4 characters from index 4.
        const std::string sId = sRel.substr(4, sRel.size() - 8);
        C_FILE_GHR f;
        int iFirst = 0, iLast = 0;
        if (!f.bGetLastKeys(sId.c_str(), iFirst, iLast) || iLast != lDay) std::abort();
    }
    return 0;
}
