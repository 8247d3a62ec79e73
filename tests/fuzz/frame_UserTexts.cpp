// The frame library's readers of the user's own files and texts, from
// arbitrary bytes; the first byte picks the reader:
//   0 a menu text (T_XmlReaderHolder::bParse, bParseMenuText)
//   1 TASKMSET.Dat, the screens' task states (bLoadTaskFile)
//   2 Browser.DAT, the named web pages (T_WebPageRequest::bLoadBrowserPages,
//     then every page's values)
//   3 the page cycle's period: the window's SETTING.DAT, or with the second
//     byte odd the older CYCLIC.TIM (bLoadPageCycleSettings)
//   4 TECHPF, the advisor pick sources (vLoadTechPortfolio)
// No crash, no read past a file, no period outside its range.
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "frame/MenuText.h"
#include "frame/PageCycle.h"
#include "frame/TaskState.h"
#include "frame/TechPortfolio.h"
#include "frame/WebPages.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void vMenuText(const uint8_t* p, size_t n) {
    N_PopMenu::T_XmlReaderHolder holder;
    N_PopMenu::T_MenuMap m;
    vFuzzReached();
    holder.bParse(std::string(reinterpret_cast<const char*>(p), n));
    N_PopMenu::bParseMenuText(holder, m);
}

void vTaskFile(const uint8_t* p, size_t n) {
    vPutProgramFile(sWindowSystemFileOf(N_Frame::kTaskFileName, 0), p, n);
    C_DataSet set;
    vFuzzReached();
    N_Frame::bLoadTaskFile(set);
}

void vBrowserPages(const uint8_t* p, size_t n) {
    vPutProgramFile(N_Frame::kBrowserFile, p, n);
    N_Frame::T_WebPageRequest t;
    vFuzzReached();
    if (!t.bLoadBrowserPages()) return;
    std::vector<std::string> vNames;
    t.tPages.vGetTableNames(vNames);
    for (const std::string& s : vNames) {
        int iMode = 0;
        std::string sAddress, sAuth;
        t.bPageValues(s, iMode, sAddress, &sAuth);
    }
}

void vPageCycle(const uint8_t* p, size_t n) {
    if (n < 1) return;
    if (p[0] & 1)
        vPutProgramFile(sTaskFile("CYCLIC.TIM"), p + 1, n - 1);
    else
        vPutProgramFile(sWindowSystemFile("SETTING.DAT"), p + 1, n - 1);
    T_PageCycle cycle;
    vFuzzReached();
    bLoadPageCycleSettings(cycle);
    if (cycle.m_iPeriod < T_PageCycle::kMinPeriod || cycle.m_iPeriod > T_PageCycle::kMaxPeriod) std::abort();
}

void vTechPortfolio(const uint8_t* p, size_t n) {
    vPutProgramFile("TECHPF", p, n);
    std::vector<T_TechPortfolioEntry> v;
    vFuzzReached();
    vLoadTechPortfolio(v);
    for (const T_TechPortfolioEntry& e : v)
        if (e.sName1.size() > 9 || e.sName2.size() > 9) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 5) {
    case 0: vMenuText(p, n); break;
    case 1: vTaskFile(p, n); break;
    case 2: vBrowserPages(p, n); break;
    case 3: vPageCycle(p, n); break;
    default: vTechPortfolio(p, n); break;
    }
    return 0;
}
