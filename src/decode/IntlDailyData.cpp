#include "decode/IntlDailyData.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct T_IntlMaps {
    std::map<std::string, T_IntlDailyRecord> mStocks;
    std::map<std::string, T_IntlDailyRecord> mMaterials;
    std::map<std::string, std::string> mAliases;
};

struct T_CurrencyTable {
    std::map<std::string, T_UnitCurrency> mEntries;
    bool bLoaded = false;
};

std::mutex g_lock;
std::shared_ptr<const T_IntlMaps> g_pIntl = std::make_shared<T_IntlMaps>();
std::shared_ptr<const T_CurrencyTable> g_pCurrency = std::make_shared<T_CurrencyTable>();

std::shared_ptr<const T_IntlMaps> pIntl() {
    std::lock_guard<std::mutex> h(g_lock);
    return g_pIntl;
}
std::shared_ptr<const T_CurrencyTable> pCurrency() {
    std::lock_guard<std::mutex> h(g_lock);
    return g_pCurrency;
}

const std::pair<const char*, const char*> kBuiltInAliases[] = {
    {"1A", "SZT"}, {"1B", "SHT"}, {"1C", "UST"}, {"05", "HKT"}, {"07", "JPT"},
    {"19", "KRT"}, {"2111", "UKT"}, {"0618", "FRT"}, {"0405", "DET"}, {"0920", "ITT"},
};

bool bReadFile(const char* pszName, std::vector<uint8_t>& v) {
    FILE* f = N_Platform::pOpenFile(pszName, "rb");
    if (!f) return false;
    uint8_t ab[65536];
    size_t n;
    while ((n = std::fread(ab, 1, sizeof ab, f)) > 0) v.insert(v.end(), ab, ab + n);
    std::fclose(f);
    return true;
}

void vAddRecords(C_DataSet& ds, const char* pszTable, std::map<std::string, T_IntlDailyRecord>& m) {
    C_DataSetTable* t = ds.pFindTable(pszTable);
    if (!t) return;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        const std::string sID = r.tGetCell("ID").sGetString();
        if (m.count(sID)) continue;  // the first row of an ID stays
        T_IntlDailyRecord x;
        x.sName = r.tGetCell("FULLNAME").sGetString();
        float* const apf[] = {&x.fOpen, &x.fHigh, &x.fLow, &x.fClose, &x.fVolume, &x.fCount, &x.fValue, &x.fPE};
        const char* const apsz[] = {"OPEN", "HIGH", "LOW", "CLOSE", "VOLUME", "COUNT", "VALUE", "PE"};
        for (int i = 0; i < 8; ++i) *apf[i] = static_cast<float>(r.tGetCell(apsz[i]).dGetDouble());
        m.emplace(sID, std::move(x));
    }
}

std::vector<std::string> vSplit(const std::string& s, const char* pszSeparators) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < s.size()) {
        const size_t j = s.find_first_of(pszSeparators, i);
        const size_t e = j == std::string::npos ? s.size() : j;
        if (e > i) v.push_back(s.substr(i, e - i));
        i = e + 1;
    }
    return v;
}

std::shared_ptr<const T_CurrencyTable> pLoadCurrencyTable() {
    auto p = std::make_shared<T_CurrencyTable>();
    FILE* f = N_Platform::pOpenFile("CVS_EINF.DAT", "rb");
    if (!f) return p;  // not loaded: every code answers the default
    p->bLoaded = true;
    char sz[200];
    while (std::fgets(sz, sizeof sz, f)) {
        const std::vector<std::string> v = vSplit(sz, " \r\n");
        if (v.size() != 3 || p->mEntries.count(v[0])) continue;
        p->mEntries.emplace(v[0], T_UnitCurrency{std::atoi(v[1].c_str()), v[2]});
    }
    std::fclose(f);
    return p;
}

}  // namespace

void vLoadIntlDailyData() {
    std::vector<uint8_t> v;
    if (!bReadFile("CUR_IMD.DAT", v) && !bReadFile("CUR_OIMD.DAT", v)) return;
    C_DataSet ds;
    if (!bLoadDataSetFromBuffer(v.data(), v.size(), ds))
        iBugOut(0, "[IntlDaily] CUR_IMD.DAT/CUR_OIMD.DAT is not a whole data set: only its complete tables count");
    // A copy of the maps takes the new IDs, then replaces them at once.
    auto pNew = std::make_shared<T_IntlMaps>(*pIntl());
    vAddRecords(ds, "ISTKDLYData", pNew->mStocks);
    if (C_DataSetTable* t = ds.pFindTable("Aliases"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            pNew->mAliases.emplace(r.tGetCell("ID").sGetString(), r.tGetCell("FULLNAME").sGetString());
    vAddRecords(ds, "MTDLYData", pNew->mMaterials);
    std::lock_guard<std::mutex> h(g_lock);
    g_pIntl = std::move(pNew);
}

void vBuildIntlMarketMap(std::map<std::string, std::string>& mOut, bool bStocks) {
    mOut.clear();
    const std::shared_ptr<const T_IntlMaps> p = pIntl();
    if (!bStocks) {
        for (const auto& [sID, r] : p->mMaterials) mOut.emplace(T_IdText{kIntlMaterials, sID}.sToText(), r.sName);
        return;
    }
    std::map<std::string, std::string> mBuiltIn;
    const std::map<std::string, std::string>* pAliases = &p->mAliases;
    if (pAliases->empty()) {
        for (const auto& [pszID, pszTag] : kBuiltInAliases) mBuiltIn.emplace(pszID, pszTag);
        pAliases = &mBuiltIn;
    }
    for (const auto& [sID, r] : p->mStocks) {
        const std::vector<std::string> v = vSplit(sID, ";");
        const std::string sMarket = v.size() == 2 ? v[1] : v.empty() ? std::string() : v[0];
        auto it = pAliases->find(sMarket);
        const std::string sName = it == pAliases->end() ? r.sName : it->second + "-" + r.sName;
        mOut.emplace(T_IdText{kIntlStocks, sID}.sToText(), sName);
    }
}

bool vListIntlCodes(std::vector<T_IdText>& vOut, bool bStocks) {
    vOut.clear();
    const std::shared_ptr<const T_IntlMaps> p = pIntl();
    for (const auto& [sID, r] : bStocks ? p->mStocks : p->mMaterials)
        vOut.push_back(T_IdText{bStocks ? kIntlStocks : kIntlMaterials, sID});
    return true;
}

bool bGetIntlDailyRecord(const T_IdText& tCode, T_IntlDailyRecord& rOut) {
    if (tCode.iId != kIntlStocks && tCode.iId != kIntlMaterials) return false;
    const std::shared_ptr<const T_IntlMaps> p = pIntl();
    const auto& m = tCode.iId == kIntlStocks ? p->mStocks : p->mMaterials;
    auto it = m.find(tCode.sText);
    if (it == m.end()) return false;
    rOut = it->second;
    return true;
}

bool bParseIntlCode(const std::string& sID, T_IdText& tOut) {
    const int iKind = sID.find(';') != std::string::npos ? kIntlStocks : kIntlMaterials;
    T_IntlDailyRecord r;
    if (!bGetIntlDailyRecord(T_IdText{iKind, sID}, r)) return false;
    tOut = T_IdText{iKind, sID};
    return true;
}

int iGetIntlKindOfTable(const std::string& sTable) {
    if (sTable == "ISTKDLYData") return kIntlStocks;
    if (sTable == "MTDLYData") return kIntlMaterials;
    return 0;
}

T_UnitCurrency GetStockUnitCurrency(const std::string& sCode) {
    const std::shared_ptr<const T_CurrencyTable> p = pCurrency();
    auto it = p->mEntries.find(sCode);
    return p->bLoaded && it != p->mEntries.end() ? it->second : T_UnitCurrency{};
}

bool bHasCurrencyEntry(const T_StockInfoKeys& tKey) {
    const std::shared_ptr<const T_CurrencyTable> p = pCurrency();
    if (!p->bLoaded) return false;
    const C_Commodity c(tKey);
    return p->mEntries.count(c.sGetCode()) != 0;
}

bool bCurrencyTableLoaded() { return pCurrency()->bLoaded; }

void vReloadCurrencyTable() {
    std::shared_ptr<const T_CurrencyTable> pNew = pLoadCurrencyTable();
    std::lock_guard<std::mutex> h(g_lock);
    g_pCurrency = std::move(pNew);
}

void vInitCurrencyTable() { vReloadCurrencyTable(); }

void vResetIntlDailyData() {
    std::lock_guard<std::mutex> h(g_lock);
    g_pIntl = std::make_shared<T_IntlMaps>();
    g_pCurrency = std::make_shared<T_CurrencyTable>();
}
