// Any bytes as one stock's fundamentals and its other-data ring: the first
// two bytes (little-endian) the length of OTHER\2330.OTH, that many bytes
// of it, the rest HIS\BASIC\BASIC.DB. The home page's buffer loads 2330
// from the database and every page of its own draws from it (through a
// painter that keeps nothing) on a 1024 x 768 and a 640 x 400 layout:
// figures of any size, dates, counts and periods of any order draw without
// a crash or a read past a record; a file that is no database leaves as
// CppSQLite3Exception.
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePages.h"

#include "FuzzSupport.h"
#include "foundation/CppSQLite3Exception.h"
#include "fundamentals/FieldInfo.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace {

class C_NullHomePainter : public I_HOME_PAINTER {
public:
    void vText(int, int, const std::string& s, int, int) override { m_uBytes += s.size(); }
    void vLine(int, int, int, int, int, int) override {}
    void vBar(int, int, int, int, int) override {}
    void vStatusBox(const std::string&) override {}
    size_t m_uBytes = 0;
};

void vDrawEveryPage(const C_BAS_HOMEPAGE_BUFFER& b) {
    static C_NullHomePainter s_tPainter;
    vSetHomePainter(&s_tPainter);
    for (auto [W, H, F] : {std::tuple{1024, 768, 24}, std::tuple{640, 400, 16}}) {
        T_HomePageView v;
        v.pBuffer = &b;
        v.sCode = "2330";
        v.sName = "台積電";
        v.F = F;
        v.W = W;
        v.H = H;
        v.R = F + 2;
        v.iRows = H / v.R;
        N_HomePages::vDrawOverview(v);
        N_HomePages::vDrawMonthRevenue(v);
        N_HomePages::vDrawQuarterRevenue(v);
        N_HomePages::vDrawDividends(v);
        N_HomePages::vDrawFinRatios(v);
        N_HomePages::vDrawBalanceSheet(v);
        N_HomePages::vDrawCashFlow(v, 1);
        N_HomePages::vDrawCashFlow(v, 0);
    }
    vSetHomePainter(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 262144) return 0;
    static const bool s_bFields = [] {
        sFuzzRoot();
        return bInitFieldInfoTable();
    }();
    vFuzzRequire(s_bFields, "the field-name table");
    const size_t uOther = static_cast<size_t>(data[0] | data[1] << 8);
    if (uOther > size - 2) return 0;
    vClearFuzzRoot();
    if (uOther > 0) vPutFuzzFile("OTHER/2330.OTH", data + 2, uOther);
    vPutFuzzFile("HIS/BASIC/BASIC.DB", data + 2 + uOther, size - 2 - uOther);
    vFuzzReached();
    C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice([](const std::string&) {});
    try {
        C_BAS_HOMEPAGE_BUFFER b;
        if (b.bLoad("2330", true)) vDrawEveryPage(b);
    } catch (const CppSQLite3Exception&) {
    }
    return 0;
}
