// Any bytes as a broker day file: the conversion ends cleanly, and when it
// succeeds every date it stored in TOP.DB is a ten-character date text.
#include "broker/BrokerDbConvert.h"

#include "foundation/SQLiteDb.h"

#include "FuzzSupport.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 18) return 0;
    vFuzzReached();
    sFuzzRoot();
    vClearFuzzRoot();
    rBrokerConvertEnv().fnPollScreen = nullptr;
    rBrokerConvertEnv().fnSkipStock = nullptr;
    vPutFuzzFile("20240305.BK0", pData, uSize);
    if (bConvertBrokerFile("20240305.BK0")) {
        C_SQLiteDb db;
        if (!db.bOpen("HIS\\BROKER\\TOP.DB", true)) std::abort();
        sqlite3_stmt* p = db.pPrepare("select distinct Date from Top union select MaxDate from DBInfo");
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(p, 0);
            if (!t || std::strlen(reinterpret_cast<const char*>(t)) != 10 || t[4] != '-' || t[7] != '-') std::abort();
        }
        sqlite3_finalize(p);
    }
    return 0;
}
