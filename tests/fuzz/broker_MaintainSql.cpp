// Any bytes as a maintenance script in cvstrans: applying it ends cleanly,
// and no store outside HIS\BROKER is made or changed.
#include "broker/MaintainSqlFile.h"

#include "foundation/SQLiteDb.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    vFuzzReached();
    const std::string sRoot = sFuzzRoot();
    vClearFuzzRoot();
    std::filesystem::create_directories(sRoot + "/HIS/BROKER");
    {
        C_SQLiteDb db;
        if (db.bOpen("HIS\\BROKER\\TOP.DB", false)) db.iExec("CREATE TABLE Top (Date); CREATE TABLE DBInfo (Version)");
    }
    vPutFuzzFile("cvstrans/fix.SMX", pData, uSize);
    vApplyBrokerMaintainSql();
    for (const auto& e : std::filesystem::recursive_directory_iterator(sRoot)) {
        const std::string s = e.path().string().substr(sRoot.size());
        if (e.is_regular_file() && s != "/HIS/BROKER/TOP.DB" && s != "/cvstrans/fix.SMX") std::abort();
    }
    return 0;
}
