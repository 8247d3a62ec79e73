/*
 * Runs formula templates stock by stock over a list of keys, and builds such lists from a scope, a
 * category or a stored list file. C_FS2Engine keeps one template for the search condition and one
 * for the display items, each with a map from slot to output. bRun picks its passes by which maps
 * are filled, so formulas have to be added first. The passes all go through bPass, which asks the
 * I_FS2Commodities object about each key. Templates, commodities and callbacks come from
 * process-wide slots that the vSet functions replace.
 */
#include "screening/FS2Engine.h"

#include "alarm/AlarmFlags.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/ExecData.h"
#include "formula/FmaGroup.h"
#include "formula/Template.h"
#include "formula/data/FormulaStockKey.h"
#include "foundation/BugOut.h"
#include "lists/StockListFile.h"
#include "screening/ScreeningFlags.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The formula platform's template and execution state.
class C_FS2PlatformTemplate : public I_FS2Template {
public:
    void vSetSearchPath(const std::string& sFolder) override { m_oTemplate.rResolver().vSetSearchPath(sFolder); }
    void vAddSearchPath(const std::string& sFolder) override { m_oTemplate.rResolver().vAddSearchPath(sFolder); }
    bool bAddFunction(const char* pszGroup, const char* pszName, uint8_t cPeriod, uint8_t cCount,
                      const double adParams[8], T_FS2OutputRef& rRef) override {
        TNode at[8];
        for (int k = 0; k < 8; ++k) at[k] = TNode::tNumber(adParams[k]);
        if (!m_oTemplate.bAddFunction(pszGroup, pszName, cPeriod, cCount, at)) return false;
        // The getters take no argument, so the pair is read right after the add and before another
        // formula goes in.
        rRef = {m_oTemplate.iResultKind(), m_oTemplate.iResultIndex()};
        return true;
    }
    std::string sErrorText() override { return m_oTemplate.szGetErrorText(); }
    bool bAttach() override {
        // Each attach makes a new state, so a pass does not start with the stock or series of the
        // pass before it.
        m_pData = std::make_unique<CData>();
        return m_pData->bAttachTemplate(&m_oTemplate);
    }
    bool bSetStock(const std::string& sStockID) override {
        // On false the state keeps the stock it had. The caller must then not execute, or it would
        // take another stock's series for this key's.
        if (!m_pData || sStockID.empty()) return false;
        m_pData->vSetStockID(sStockID.c_str());
        return true;
    }
    bool bExecute(bool bRealtime) override { return m_pData && m_pData->bExecute(bRealtime); }
    const std::vector<double>& rSeries(const T_FS2OutputRef& r) override {
        // Before bAttach the caller gets the empty m_vNone, which bPass treats like a series
        // without bars.
        return m_pData ? m_pData->pGetSeries(r.first, r.second) : m_vNone;
    }

private:
    // Declared before m_pData and so destroyed after it: the execution state is attached to this
    // object's address.
    CTemplate m_oTemplate;
    std::unique_ptr<CData> m_pData;
    std::vector<double> m_vNone;
};

// Holds no state. tLocate builds a new locator for each question that needs one, so the single
// static instance in rFS2Commodities can serve all keys.
class C_FS2ProgramCommodities : public I_FS2Commodities {
public:
    bool bIsValid(const T_StockInfoKeys& tKey) override { return tLocate(tKey).bIsValid(); }
    bool bSearchRejects(const T_StockInfoKeys& tKey) override {
        const T_CommodityLocator t = tLocate(tKey);
        return bIsCategoryStock(t.sGetCode()) || t.bIsIndexKind();
    }
    std::string sName(const T_StockInfoKeys& tKey) override {
        const T_CommodityLocator t = tLocate(tKey);
        return t.bIsValid() ? t.sGetName() : std::string();
    }
    std::string sCode(const T_StockInfoKeys& tKey) override {
        const T_CommodityLocator t = tLocate(tKey);
        return t.bIsValid() ? t.sGetCode() : std::string();
    }
    std::string sStockID(const T_StockInfoKeys& tKey) override {
        // A new-form key or a code of 0 gives an empty ID. bSetStock refuses that, so the search
        // passes skip the key and the display pass gives it a row of zeros.
        if (tKey.bIsNewForm() || tKey.wCode() == 0) return {};
        N_FormulaData::C_StockIDKey k;
        if (!k.bSetStock(tKey.wKind(), tKey.wCode()) || !k.bValid()) return {};
        return k.pszStockID();
    }

private:
    static T_CommodityLocator tLocate(const T_StockInfoKeys& tKey) {
        T_CommodityLocator t;
        t.vSetKey(tKey);
        return t;
    }
};

// This slot and the three below are function-local statics, built at first use, so a setter called
// during another file's static initialisation still finds its slot constructed.
FnFS2TemplateMaker& rFS2Maker() {
    static FnFS2TemplateMaker fn;
    return fn;
}

I_FS2Commodities*& rFS2CommoditiesSlot() {
    static I_FS2Commodities* p = nullptr;
    return p;
}

std::function<void(const std::string&)>& rFS2Progress() {
    static std::function<void(const std::string&)> fn;
    return fn;
}

std::function<int()>& rFS2Key() {
    static std::function<int()> fn;
    return fn;
}

void vFS2CopyError(char* pszError, const std::string& s) {
    if (!pszError) return;
    // Cuts at 259 bytes and a NUL; callers that pass a buffer must give it 260 bytes.
    std::snprintf(pszError, 260, "%s", s.c_str());
}

// A text field of a stored reference, cut at its width when it has no NUL.
std::string sFS2Field(const char (&sz)[33]) { return std::string(sz, strnlen(sz, sizeof sz)); }

}  // namespace

void vSetFS2TemplateMaker(FnFS2TemplateMaker fn) { rFS2Maker() = std::move(fn); }

std::unique_ptr<I_FS2Template> pMakeFS2Template() {
    // Asked at each call, and the engine calls it only in its constructor: a new maker reaches
    // engines built later, not those that exist.
    if (rFS2Maker()) return rFS2Maker()();
    return std::make_unique<C_FS2PlatformTemplate>();
}

// The object is not owned. It has to stay alive until another pointer, or null, is set.
void vSetFS2Commodities(I_FS2Commodities* p) { rFS2CommoditiesSlot() = p; }

I_FS2Commodities& rFS2Commodities() {
    static C_FS2ProgramCommodities tProgram;
    return rFS2CommoditiesSlot() ? *rFS2CommoditiesSlot() : tProgram;
}

// An empty function switches its callback off, as bPass tests both before it calls them.
void vSetFS2Callbacks(std::function<void(const std::string&)> fnProgress, std::function<int()> fnKey) {
    rFS2Progress() = std::move(fnProgress);
    rFS2Key() = std::move(fnKey);
}

C_FS2Engine::C_FS2Engine() : m_pSearch(pMakeFS2Template()), m_pDisplay(pMakeFS2Template()) {}
C_FS2Engine::~C_FS2Engine() = default;

void C_FS2Engine::vSetSearchPath(const std::string& sFolder) {
    m_pSearch->vSetSearchPath(sFolder);
    m_pDisplay->vSetSearchPath(sFolder);
}

void C_FS2Engine::vAddSearchPath(const std::string& sFolder) {
    m_pSearch->vAddSearchPath(sFolder);
    m_pDisplay->vAddSearchPath(sFolder);
}

// Adds one formula to a template and, only on success, stores its output under iKey. A refused
// formula leaves the map entry as it was and its reason in pszError.
bool C_FS2Engine::bAdd(I_FS2Template& t, std::map<int, T_FS2OutputRef>& m, int iKey, const T_FS2FormulaRef& r,
                       char* pszError) {
    double ad[8];
    for (int i = 0; i < 8; ++i) ad[i] = r.dParam(i);
    const std::string sGroup = sFS2Field(r.szGroup), sName = sFS2Field(r.szFormula);
    T_FS2OutputRef tRef{-1, -1};
    // The platform counts bars of a period from 1: a count of 0 (day, week
    // and month references) is one bar; a count past its byte is refused.
    const uint16_t wCount = r.wMinutes == 0 ? 1 : r.wMinutes;
    // The count goes on as a uint8_t, where 256 would wrap to 0. So 0 becomes 1, 5 stays 5, 255 is
    // the largest accepted and 256 fails here.
    if (wCount > 255) {
        if (pszError) std::snprintf(pszError, 260, "設定公式[ %s.%s ]失敗\n", sGroup.c_str(), sName.c_str());
        return false;
    }
    if (!t.bAddFunction(sGroup.c_str(), sName.c_str(), static_cast<uint8_t>(r.wPeriod), static_cast<uint8_t>(wCount),
                        ad, tRef)) {
        vFS2CopyError(pszError, t.sErrorText());
        return false;
    }
    m[iKey] = tRef;
    return true;
}

bool C_FS2Engine::bAddSearchFormula(const T_FS2FormulaRef& r, char* pszError) {
    // The condition always takes slot 0, so a second one replaces the first in the map and a stock
    // can pass only once per key.
    return bAdd(*m_pSearch, m_mSearch, 0, r, pszError);
}

bool C_FS2Engine::bAddDisplayFormula(int iIndex, const T_FS2FormulaRef& r, char* pszError) {
    if (iIndex < 0 || iIndex >= 6) {
        if (pszError) std::snprintf(pszError, 260, "!!! Error !!!, iIndex >= %d\n", 6);
        return false;
    }
    // The index is also the value slot of the result row: bPass hands it to vSetValue.
    return bAdd(*m_pDisplay, m_mDisplay, iIndex, r, pszError);
}

// With a condition alone the passing keys become result rows. With both, the display items run
// only over the keys that passed; with display items alone they run over all of vKeys. With
// neither, nothing runs and the result is true.
bool C_FS2Engine::bRun(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults, int& rStop) {
    // A value given through vSetRealtime takes precedence over the configuration.
    const bool bRealtime = m_bRealtimeSet ? m_bRealtime : g_tConfig.bFsRealTime;
    bool bOk = true;
    if (!m_mSearch.empty() && m_mDisplay.empty()) {
        bOk = bSearchOnly(vKeys, vResults, bRealtime);
    } else if (!m_mSearch.empty()) {
        std::vector<T_StockInfoKeys> vPassing;
        // A search pass that fails or is stopped ends the run here: the keys it had collected are
        // dropped and no display row is made.
        bOk = bSearchPass(vKeys, vPassing, bRealtime) && bDisplayPass(vPassing, vResults, bRealtime);
    } else if (!m_mDisplay.empty()) {
        bOk = bDisplayPass(vKeys, vResults, bRealtime);
    }
    rStop = m_iStop;
    return bOk;
}

bool C_FS2Engine::bSearchOnly(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults,
                              bool bRealtime) {
    return bPass(kPassSearchOnly, vKeys, nullptr, &vResults, bRealtime);
}

bool C_FS2Engine::bSearchPass(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_StockInfoKeys>& vPassing,
                              bool bRealtime) {
    return bPass(kPassSearch, vKeys, &vPassing, nullptr, bRealtime);
}

bool C_FS2Engine::bDisplayPass(const std::vector<T_StockInfoKeys>& vKeys, std::vector<T_FS2Result>& vResults,
                               bool bRealtime) {
    return bPass(kPassDisplay, vKeys, nullptr, &vResults, bRealtime);
}

// The loop behind all three passes. pPassing is set for kPassSearch only, pResults for the other
// two. False means a failed attach or execution, or a stop; a stop also sets m_iStop to 1. Rows
// already pushed stay in the caller's vector.
bool C_FS2Engine::bPass(E_Pass ePass, const std::vector<T_StockInfoKeys>& vKeys,
                        std::vector<T_StockInfoKeys>* pPassing, std::vector<T_FS2Result>* pResults, bool bRealtime) {
    const bool bDisplay = ePass == kPassDisplay;
    const std::map<int, T_FS2OutputRef>& m = bDisplay ? m_mDisplay : m_mSearch;
    I_FS2Template& t = bDisplay ? *m_pDisplay : *m_pSearch;
    // No formulas or no keys counts as success, and is settled before an execution state is built.
    if (m.empty() || vKeys.empty()) return true;
    if (!t.bAttach()) return false;
    I_FS2Commodities& rC = rFS2Commodities();
    for (const T_StockInfoKeys& tKey : vKeys) {
        const bool bValid = rC.bIsValid(tKey);
        // A key the search does not take (not a commodity, a flagged
        // category stock, an index) is skipped by both search passes: a
        // self-select or potential list may hold one, and the same list
        // should not fail with display items and pass without them.
        if (!bDisplay && (!bValid || rC.bSearchRejects(tKey))) continue;
        const std::string sName = bValid ? rC.sName(tKey) : std::string();
        const std::string sCode = bValid ? rC.sCode(tKey) : std::string();
        if (rFS2Progress() && !g_bRobotRunning.load()) rFS2Progress()(sName);
        // Asked once per stock, before it is executed, so ESC takes effect between two stocks and
        // not inside a formula.
        if (rFS2Key() && rFS2Key()() == 27) {
            m_iStop = 1;
            return false;
        }
        if (N_Alarm::g_bRobotAbort.load()) {
            m_iStop = 1;
            return false;
        }
        const bool bStock = t.bSetStock(rC.sStockID(tKey));
        // The search-only pass also wants a code; the search pass before display items asks only
        // for a stock ID.
        if (ePass == kPassSearchOnly && (sCode.empty() || !bStock)) continue;
        if (bDisplay) {
            T_FS2Result r;
            r.tKey = tKey;
            // A key that names no commodity keeps its zeros: the execution
            // state would still hold the stock before it.
            if (!bStock) {
                pResults->push_back(r);
                continue;
            }
            if (!t.bExecute(bRealtime)) return false;
            for (const auto& [iIndex, tRef] : m) {
                const std::vector<double>& v = t.rSeries(tRef);
                // Only the last bar counts. An empty series leaves this item at the value the new
                // row started with.
                if (!v.empty()) r.vSetValue(iIndex, v.back());
            }
            pResults->push_back(r);
            continue;
        }
        if (!bStock) continue;
        if (!t.bExecute(bRealtime)) return false;
        for (const auto& kv : m) {
            const std::vector<double>& v = t.rSeries(kv.second);
            // A NaN is not 0: it passes.
            if (v.empty() || v.back() == 0.0) continue;
            // The row of a search-only run carries just its key; its item values stay as
            // constructed.
            if (pPassing) {
                pPassing->push_back(tKey);
            } else {
                T_FS2Result r;
                r.tKey = tKey;
                pResults->push_back(r);
            }
        }
    }
    return true;
}

C_FS2StockPool::C_FS2StockPool(const C_StockNameTable* pTable) : m_pTable(pTable ? pTable : pGetStockNameTable()) {}

// A key is left out when it names no commodity, when its first word is in the listed ranges, or
// when its code is a category stock by either test. For the ranges, 0xFFD2 is excluded while
// 0xFFD3 goes on to the code tests.
bool C_FS2StockPool::bIsExcludedFromPool(const T_StockInfoKeys& tKey) {
    I_FS2Commodities& rC = rFS2Commodities();
    if (!rC.bIsValid(tKey)) return true;
    const uint16_t w = tKey.wWord(0);
    if (w == 0xFFB0 || (w >= 0xFFC0 && w <= 0xFFD2) || (w >= 0xFFE0 && w <= 0xFFFE)) return true;
    const std::string sCode = rC.sCode(tKey);
    return bIsCategoryStock(sCode) || bIsCategory06Stock(sCode, 0);
}

// Appends the category's keys to vKeys. A missing table or a negative category fails, but a
// category without rows is a success that adds nothing.
bool C_FS2StockPool::bCollectCategory(int iCategory, std::vector<T_StockInfoKeys>& vKeys, int iMarket) {
    if (!m_pTable || iCategory < 0) return false;
    std::vector<int32_t> vRows;
    m_pTable->iCollectByCategoryBit(iCategory, vRows);
    for (const int32_t iRow : vRows) {
        const T_StockNameRecord* p = m_pTable->pGetRecord(iRow);
        if (!p) continue;
        T_StockNameRecord tRecord;
        // The fields are read from a local copy, not through the pointer into the table.
        std::memcpy(&tRecord, p, sizeof tRecord);
        if (iMarket >= 0 && tRecord.byKind != iMarket) continue;
        T_StockInfoKeys tKey;
        vSetCommodityKey(tKey, tRecord.byKind, tRecord.wCode);
        if (!bIsExcludedFromPool(tKey)) vKeys.push_back(tKey);
    }
    return true;
}

int C_FS2StockPool::iCategoryByCode(const char* pszCode) const {
    if (!m_pTable) return -1;
    return m_pTable->iFindCategoryInGroup(m_pTable->iFindGroup00(), pszCode);
}

// Scopes are built from smaller ones: all is listed plus OTC, and each of those is its own
// category ("0" or "1") plus the 50 scope of its market. A 50 scope takes categories "5000" and
// "5001" filtered by market 0 or 1. The first failure ends the chain, with the keys found so far
// left in vKeys.
bool C_FS2StockPool::bCollectByScope(int iScope, std::vector<T_StockInfoKeys>& vKeys) {
    switch (iScope) {
    case kFS2ScopeAll: return bCollectByScope(kFS2ScopeListed, vKeys) && bCollectByScope(kFS2ScopeOtc, vKeys);
    case kFS2ScopeListed50:
    case kFS2ScopeOtc50: {
        const int iMarket = iScope == kFS2ScopeListed50 ? 0 : 1;
        return bCollectCategory(iCategoryByCode("5000"), vKeys, iMarket) &&
               bCollectCategory(iCategoryByCode("5001"), vKeys, iMarket);
    }
    case kFS2ScopeListed:
        return bCollectCategory(iCategoryByCode("0"), vKeys, -1) && bCollectByScope(kFS2ScopeListed50, vKeys);
    case kFS2ScopeOtc:
        return bCollectCategory(iCategoryByCode("1"), vKeys, -1) && bCollectByScope(kFS2ScopeOtc50, vKeys);
    default: return false;
    }
}

std::string sFS2SelfListName(int iList) {
    std::string s = "USERSTK.DAT";
    // Position 6 is the K, so list 3 gives "USERST3.DAT"; a number outside 0 to 9 falls back to
    // list 0.
    s[6] = static_cast<char>('0' + (iList < 0 || iList > 9 ? 0 : iList));
    return s;
}

std::string sFS2PotentialListName(int iList) {
    // List 0 or below has no number in its name; list 3 gives "FS_STK03.dat".
    if (iList <= 0) return "FS_STK.DAT";
    char sz[256];
    std::snprintf(sz, sizeof sz, "%s%02d.dat", "FS_STK", iList);
    return sz;
}

namespace {

bool bFS2LoadList(const std::string& sName, std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    C_StockListFile f;
    if (!f.bLoad(iWindow, sName)) return false;
    std::vector<T_StockInfoKeys> v;
    const bool b = f.bExpandKeys(v);
    // Appended before the result is returned: keys expanded ahead of a failure reach the caller
    // along with the false.
    vKeys.insert(vKeys.end(), v.begin(), v.end());
    return b;
}

}  // namespace

bool bLoadSelfSelectList(int iList, std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    return bFS2LoadList(sFS2SelfListName(iList), vKeys, iWindow);
}

bool bLoadPotentialList(int iList, std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    return bFS2LoadList(sFS2PotentialListName(iList), vKeys, iWindow);
}

// iScope decides which other field of the setting counts: iList for the self-select and potential
// lists, iCategory for a category, neither for the rest. Keys are appended, so the caller passes
// an empty vector for a fresh list.
bool bBuildFS2Candidates(const T_FS2SearchSetting& t, std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    const int32_t iScope = t.iScope;
    bool bOk = false;
    const char* pszTrace = "default";
    C_FS2StockPool tPool;
    switch (iScope) {
    case kFS2ScopeSelf:
        pszTrace = "SEARCH_SELF";
        bOk = bLoadSelfSelectList(t.iList, vKeys, iWindow);
        break;
    case kFS2ScopeCategory:
        pszTrace = "SEARCH_CHOICE_KIND";
        bOk = tPool.bCollectCategory(t.iCategory, vKeys, -1);
        break;
    case kFS2ScopePotential:
        pszTrace = "SEARCH_FS";
        bOk = bLoadPotentialList(t.iList, vKeys, iWindow);
        break;
    default: bOk = tPool.bCollectByScope(iScope, vKeys); break;
    }
    if (!bOk) iBugOut(0, "%s: Xname3's StockID Get false", pszTrace);
    return bOk;
}
