#pragma once
// The second-generation engine: the search condition and the display items
// compiled into two formula templates and run stock by stock over a
// candidate list; and the candidate lists of a search scope.
#include "screening/ScreeningFiles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class C_StockNameTable;

// Where a template put a formula's output.
using T_FS2OutputRef = std::pair<int32_t, int32_t>;

// One formula template and its execution state, as the engine uses them.
// The program's wraps the formula platform's; tests give canned series.
class I_FS2Template {
public:
    virtual ~I_FS2Template() = default;
    virtual void vSetSearchPath(const std::string& sFolder) = 0;
    virtual void vAddSearchPath(const std::string& sFolder) = 0;
    virtual bool bAddFunction(const char* pszGroup, const char* pszName, uint8_t cPeriod, uint8_t cCount,
                              const double adParams[8], T_FS2OutputRef& rRef) = 0;
    virtual std::string sErrorText() = 0;
    // A fresh execution state bound to the template.
    virtual bool bAttach() = 0;
    // The stock the next execution runs over, by its StockID text.
    virtual bool bSetStock(const std::string& sStockID) = 0;
    virtual bool bExecute(bool bRealtime) = 0;
    virtual const std::vector<double>& rSeries(const T_FS2OutputRef& r) = 0;
};
// Null restores the formula platform's.
using FnFS2TemplateMaker = std::function<std::unique_ptr<I_FS2Template>()>;
void vSetFS2TemplateMaker(FnFS2TemplateMaker fn);
std::unique_ptr<I_FS2Template> pMakeFS2Template();

// What a candidate is, as the passes ask it; the program's reads the kernels
// and the name tables, tests give their own.
class I_FS2Commodities {
public:
    virtual ~I_FS2Commodities() = default;
    virtual bool bIsValid(const T_StockInfoKeys& tKey) = 0;
    // A flagged category stock (bIsCategoryStock) or an index entry.
    virtual bool bSearchRejects(const T_StockInfoKeys& tKey) = 0;
    virtual std::string sName(const T_StockInfoKeys& tKey) = 0;
    virtual std::string sCode(const T_StockInfoKeys& tKey) = 0;
    // The formula data's StockID of the key; empty when it names none.
    virtual std::string sStockID(const T_StockInfoKeys& tKey) = 0;
};
// Null restores the program's.
void vSetFS2Commodities(I_FS2Commodities* p);
I_FS2Commodities& rFS2Commodities();

// The progress callback (the stock's name) and the key callback (a key
// code, 27 ESC); process-wide, installed by the driver.
void vSetFS2Callbacks(std::function<void(const std::string&)> fnProgress, std::function<int()> fnKey);

class C_FS2Engine {
public:
    C_FS2Engine();
    ~C_FS2Engine();
    C_FS2Engine(const C_FS2Engine&) = delete;
    C_FS2Engine& operator=(const C_FS2Engine&) = delete;

    // Both templates' search paths.
    void vSetSearchPath(const std::string& sFolder);
    void vAddSearchPath(const std::string& sFolder);
    // pszError holds 260 bytes.
    bool bAddSearchFormula(const T_FS2FormulaRef& r, char* pszError);
    bool bAddDisplayFormula(int iIndex, const T_FS2FormulaRef& r, char* pszError);
    bool bRun(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults, int& rStop);

    bool bSearchOnly(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults, bool bRealtime);
    bool bSearchPass(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_StockInfoKeys>& vPassing,
                     bool bRealtime);
    bool bDisplayPass(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults, bool bRealtime);
    int iStopFlag() const { return m_iStop; }
    // The real-time argument of every execution ("FS_REALTIME").
    void vSetRealtime(bool b) { m_bRealtimeSet = true; m_bRealtime = b; }

private:
    enum E_Pass { kPassSearchOnly, kPassSearch, kPassDisplay };
    bool bPass(E_Pass ePass, const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_StockInfoKeys>* pPassing,
               std::vector<T_FS2Result>* pResults, bool bRealtime);
    bool bAdd(I_FS2Template& t, std::map<int, T_FS2OutputRef>& m, int iKey, const T_FS2FormulaRef& r,
              char* pszError);

    std::unique_ptr<I_FS2Template> m_pSearch, m_pDisplay;
    std::map<int, T_FS2OutputRef> m_mSearch, m_mDisplay;
    int m_iStop = 0;
    bool m_bRealtimeSet = false, m_bRealtime = false;
};

// The candidate lists of the scopes over the system's stock name table.
class C_FS2StockPool {
public:
    // Null: the system's table.
    explicit C_FS2StockPool(const C_StockNameTable* pTable = nullptr);
    // Codes 0, 3, 4, 5, 6; any other code fails.
    bool bCollectByScope(int iScope, std::vector<T_StockInfoKeys>& vKeys);
    // Market -1 any market.
    bool bCollectCategory(int iCategory, std::vector<T_StockInfoKeys>& vKeys, int iMarket);
    bool bIsExcludedFromPool(const T_StockInfoKeys& tKey);

private:
    int iCategoryByCode(const char* pszCode) const;
    const C_StockNameTable* m_pTable;
};

// "USERST<d>.DAT" and "FS_STK.DAT"/"FS_STK%02d.dat" of the calling window
// (iWindow -1) or of a window, expanded into keys as they are.
std::string sFS2SelfListName(int iList);
std::string sFS2PotentialListName(int iList);
bool bLoadSelfSelectList(int iList, std::vector<T_StockInfoKeys>& vKeys, int iWindow = -1);
bool bLoadPotentialList(int iList, std::vector<T_StockInfoKeys>& vKeys, int iWindow = -1);
// The whole candidate list of a group: the scope's list, a category, or the
// window's self-select or potential list. False with the scope's trace line.
bool bBuildFS2Candidates(const T_FS2SearchSetting& t, std::vector<T_StockInfoKeys>& vKeys, int iWindow = -1);
