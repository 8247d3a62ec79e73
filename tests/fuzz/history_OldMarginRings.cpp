// Any bytes as the old margin rings that the first conversion turns into
// YLOAN\: the index's (1000, big records) and a stock's (2330), each either
// the XLOAN\ or the LOAN\ layout (the first byte's low bits), the input's
// rest split between them (the next two bytes say where). The conversion's
// header (the old file's count, head and last key) and records then go
// through the ring readers and the chart's stream. No crash, no read past a
// file or buffer, no count past the buffer, and a second conversion does
// nothing.
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/RingFile.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The listed stocks 2330 and 2317 of the name table the conversion reads.
bool bInstallNameTable() {
    C_NameTableWriter w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({C_NameTableWriter::tStock(0, 1, "2330", "A"), C_NameTableWriter::tStock(0, 2, "2317", "B")});
    w.vAddCategories(
        {C_NameTableWriter::tCategory(0, "上市", "K0", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1")});
    const std::vector<uint8_t> a = w.aImage();
    auto* p = new C_StockNameTable;
    if (!p->bLoadImage(a.data(), int64_t(a.size()), 8)) std::abort();
    vInstallStockNameTable(p);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    static const bool s_bTable = bInstallNameTable();
    (void)s_bTable;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byLayout = in.u8();
    const uint16_t wSplit = in.u16();
    const std::string s = in.sRest();
    const size_t uFirst = s.empty() ? 0 : wSplit % (s.size() + 1);
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    vPutFuzzFile(std::string(byLayout & 1 ? "XLOAN" : "LOAN") + "/1000.TOI", p, uFirst);
    if (!(byLayout & 4))
        vPutFuzzFile(std::string(byLayout & 2 ? "XLOAN" : "LOAN") + "/2330.TOI", p + uFirst, s.size() - uFirst);
    vFuzzReached();
    const bool bConverted = C_FILE_OI().bConvertOldFormat();
    std::vector<uint8_t> v(64 * 1024);
    const int iSize = static_cast<int>(v.size());
    for (const char* pszId : {"1000", "2330"}) {
        C_FILE_OI f;
        for (int m : {1, 16, 4000}) {
            if (f.iReadFile(pszId, m, v.data(), iSize) > m) std::abort();
            if (f.iReadNewest(pszId, m, v.data(), iSize) > m) std::abort();
        }
        int iFirst = 0, iLast = 0;
        f.bGetLastKeys(pszId, iFirst, iLast);
        f.iCount(pszId);
        C_ISTREAM_OI st(pszId);
        T_OIChartRecord r{};
        for (int i = 0; i < 100000 && st.bNext(r); ++i) {
        }
        (void)st.lHeaderValue();
    }
    // Converted once: YLOAN\ holds its files now.
    if (bConverted && C_FILE_OI().bConvertOldFormat()) std::abort();
    return 0;
}
