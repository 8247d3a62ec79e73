// Any bytes as the fundamentals database HIS\BASIC\BASIC.DB, purged of the
// stocks the name table no longer lists (the shared three-stock market, no
// day history, so every other id may go): every table's ids are read from
// the file, whatever they hold, and deleted by bound value; a database
// error ends the purge as a trace, never a crash. A second purge then finds
// nothing listed to keep that the first removed.
#include "fundamentals/BasicSql.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = [] {
        bSetUp();
        vSetBasEmergingCodeSource([] { return std::set<std::string>{"7777"}; });
        return true;
    }();
    (void)s_bReady;
    if (uSize > 1 << 17) return 0;
    vClearFuzzRoot();
    vPutFuzzFile("HIS/BASIC/BASIC.DB", pData, uSize);
    vFuzzReached();
    if (bDeleteUselessBasHistory()) bDeleteUselessBasHistory();
    return 0;
}
