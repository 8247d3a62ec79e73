/*
 * Probes the broker databases by opening them once, and reports a failure through a trace line and
 * a message box held in a replaceable function.
 */
#include "broker/BrokerStoreCheck.h"

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"

namespace {

bool bStoreOpens(const char* pszPath) {
    C_SQLiteDb db;
    if (db.bOpen(pszPath, true)) return true;
    iBugOut(0, "Open Top Error (%s %d)", "BrokerStoreCheck.cpp", __LINE__);
    rBrokerStoreBox()("無券商資料,請洽客服!");
    return false;
}

}  // namespace

std::function<void(const std::string&)>& rBrokerStoreBox() {
    static std::function<void(const std::string&)> s_fn = [](const std::string& s) { vShowErrorMessage(0, s, 3); };
    return s_fn;
}

bool bCheckBrokerStores() {
    // The first failure returns at once, so TOP.DB and INFO.DB together raise the box at most
    // once.
    if (!bStoreOpens("his\\Broker\\TOP.DB")) return false;
    if (!bStoreOpens("his\\Broker\\INFO.DB")) return false;
    bStoreOpens("his\\MII\\MII.DB");
    return true;
}
