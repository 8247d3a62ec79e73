// Any bytes as a day's downloaded fundamentals files: the first byte picks
// the file, the rest is its content. 0 to 3: one statement file (.SQ3,
// .SQL, .SQ2, .SQ4; the others empty) applied by C_BAS_SQL::bImportSqlFiles;
// 4 to 6: one archive (.PSY, .PSZ, .PSX; the other two empty archives) or
// 7 the imploded .PSQ (no .PSZ), unpacked by bCheckBasSqlFiles. No crash, no file
// outside the data root, and the lines' SQL never leaves the table limit.
// BASIC.DB is in memory (FuzzMemDb.h), made anew for every input from its
// schema made once, and the pause after a partial import passes at once.
#include "fundamentals/BasicImport.h"
#include "fundamentals/BasicSql.h"
#include "history/HisFileSys.h"

#include "FuzzMemDb.h"
#include "FuzzSupport.h"
#include "foundation/CppSQLite3Exception.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    KIV::vSetHisSleep([](uint32_t) {});
    static const std::string s_sSchema = C_FuzzMemDbs::sImageOf(C_BAS_SQL::kPath, [](sqlite3*) {
        vFuzzRequire(C_BAS_SQL().bIsOpen(), "BASIC.DB's schema");
    });
    vClearFuzzRoot();
    C_FuzzMemDbs dbs;
    C_FuzzMemDbs::vSetBytes(dbs.pKeep(C_BAS_SQL::kPath), s_sSchema.data(), s_sSchema.size());
    const int iKind = data[0] % 8;
    static const char* const kExt[] = {".SQ3", ".SQL", ".SQ2", ".SQ4", ".PSY", ".PSZ", ".PSX", ".PSQ"};
    try {
        if (iKind < 4) {
            for (int i = 0; i < 4; ++i)
                if (i != iKind) vPutFuzzFile(std::string("20240305") + kExt[i], data, 0);
            vPutFuzzFile(std::string("20240305") + kExt[iKind], data + 1, size - 1);
            vFuzzReached();
            C_BAS_SQL::bImportSqlFiles(19787, "");
        } else {
            // An empty archive: the end record alone.
            static const uint8_t kEmptyZip[22] = {'P', 'K', 5, 6};
            for (int i = 4; i < 7; ++i)
                if (i != iKind) vPutFuzzFile(std::string("20240305") + kExt[i], kEmptyZip, sizeof kEmptyZip);
            vPutFuzzFile(std::string("20240305") + kExt[iKind], data + 1, size - 1);
            vFuzzReached();
            bCheckBasSqlFiles(19787, "");
        }
    } catch (const CppSQLite3Exception&) {
    }
    return 0;
}
