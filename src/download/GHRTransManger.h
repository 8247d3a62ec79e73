#pragma once
// The shareholding-distribution store "GHR\GHR.db": per stock and reporting
// day one row per holding bracket (holders, shares, ratio). Codes of at most
// five characters live in EQUITY_STRUCTURE, longer ones in
// EQUITY_LongID_STRUCTURE. Each user opens its own object (its own
// connection) for one job; SQLite's busy time-out arbitrates between them.
// Codes always go into SQL as bound parameters, day bounds as integers.
#include "foundation/CppSQLite3DB.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_DataSet;
class C_DataSetTable;
struct T_EquityData;
namespace N_ApKernel {
class I_ChipHoldingStore;
}
class I_EquityStore;
namespace KIV {
class I_HisStores;
}

class GHRTransManger {
public:
    // Opens the store (created when missing) and makes its schema; never
    // throws: a failure leaves bIsOpen false.
    GHRTransManger();
    ~GHRTransManger();
    GHRTransManger(const GHRTransManger&) = delete;
    GHRTransManger& operator=(const GHRTransManger&) = delete;

    bool bIsOpen() const { return m_bOpen; }

    // Imports folder + yyyymmdd + ".GHR" (pszFolder null: the working
    // folder). False only when the file is missing; a damaged file imports
    // nothing and still counts as done.
    bool bConvertGhrDay(int32_t lDay, const char* pszFolder);
    // Every table of the set in name order; the last table's result (true
    // for a set without tables); false at once when the store is not open.
    bool bImportDataSet(C_DataSet& ds);
    bool SQLite_InsertCompanyData(C_DataSetTable& tTable);

    // The code's rows by ascending day; false when the store cannot be read.
    bool bGetData(const std::string& sCode, std::vector<T_EquityData>& v);
    // Both tables' rows with ym in [lFrom, lTo], the short table first.
    bool bGetAllData(std::vector<T_EquityData>& v, int32_t lFrom, int32_t lTo);
    // The same, only rows whose whole code is one of the listed codes.
    bool bGetAllData(std::vector<T_EquityData>& v, const std::vector<std::string>& vCodes, int32_t lFrom,
                     int32_t lTo);
    // The days of stock 2330's "1-999" rows into vDays; the newest and the
    // one before it (both the one when there is one); false for none.
    bool bHasData(int32_t& lPrevYm, int32_t& lLastYm, std::vector<int32_t>& vDays);
    bool bDeleteStock(const std::string& sCode);
    void vVacuum();

    const std::string& sTableOfId(const std::string& sCode) const;

private:
    void iQueryStock(const std::string& sCode, std::vector<T_EquityData>& v);
    void vQueryRange(const std::string& sTable, int32_t lFrom, int32_t lTo, const std::vector<std::string>* pCodes,
                     std::vector<T_EquityData>& v);

    bool m_bOpen = false;
    CppSQLite3DB m_db;
    std::string m_sTable = "EQUITY_STRUCTURE";
    std::string m_sLongIdTable = "EQUITY_LongID_STRUCTURE";
};

// The store's file, relative to the data root.
constexpr const char* kGhrStoreFile = "GHR\\GHR.db";

// The store behind the readers of other parts: the chip analysis's holding
// source, the day chart's distribution loader.
std::unique_ptr<N_ApKernel::I_ChipHoldingStore> pNewGhrChipHoldingStore();
std::unique_ptr<I_EquityStore> pNewGhrEquityStore();
// The clean-up's stores with this store's half: the rows of one code
// deleted, the file compacted; the other stores' calls go to rBase.
std::unique_ptr<KIV::I_HisStores> pNewGhrHisStores(KIV::I_HisStores& rBase);
