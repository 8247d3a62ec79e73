/*
 * Fills a quote block with the stocks of one sector and switches it to the warrant layout when the
 * sector holds a warrant. vInitialQuoteData prepares the navigator's active list from the block's
 * screen record, then vLoadListRows turns the entries into row keys and decides m_bWarrant.
 * vBuildFieldItems and vSetDefaultColumns read that flag, so the rows have to be loaded before the
 * columns are built. Without a navigator the block gets an empty row list.
 */
#include "screens/quote/QuoteClassified.h"

#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/ListNameTable.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/QuoteStockSource.h"
#include "screens/quote/QuoteWarrant.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstdio>
#include <cstring>

namespace N_Quote {

C_Quote_Classified::C_Quote_Classified() {
    m_sTitle = "類股";
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bGridFlag = 1;
    m_bQuoteTabsEnabled = 0;
    m_iQuoteTab = -1;
    m_vTableNames.clear();
}

C_Quote_UserClassified::C_Quote_UserClassified() { m_sTitle = "自設類"; }

void C_Quote_Classified::vLoadListRows(const C_StockList& list, bool bShowSpecial, const char* pszClass) {
    I_QuoteStockSource& src = rQuoteStockSource();
    // Cleared on each load, since the same block may go from a warrant sector to one without
    // warrants.
    m_bWarrant = false;
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < list.m_iCount; ++i) {
        const T_CommodityLocator* p = list.pEntry(i);
        if (!p) continue;
        std::string sCode;
        // An entry whose code cannot be found is kept: only a resolved code can be tested for the
        // special category.
        if (!bShowSpecial && src.bStockCode(p->tKey, sCode) && src.bIsCategoryStock(sCode)) continue;
        if (!p->tKey.bIsDynamic() && p->tKey.wKind() == 2) m_bWarrant = true;
        v.push_back(p->tKey);
    }
    // The underline hints come with the listed and OTC columns only.
    if (m_bWarrant) {
        m_oRows.vSetMarkSwitches(false, false);
        m_oRows.vInitial(v);
    } else {
        vLoadRows(*this, v);
    }
    if (m_bWarrant) iBugOut(0, "[%s]有權證商品[%d]", pszClass, m_iBlock);
}

void C_Quote_Classified::vInitialQuoteData() {
    const T_StkScreen* r = pBlockRecord();
    if (!m_pShuttle) {
        vLoadRows(*this, {});
        return;
    }
    C_StockList& list = m_pShuttle->rActive();
    const int32_t iHandle = r ? r->handle : 0;
    if (iHandle == -1) {
        // The whole field is cleared before two bytes are copied, so nothing of an earlier code
        // stays behind them.
        std::memset(list.m_szSectorCode, 0, sizeof list.m_szSectorCode);
        if (r) std::memcpy(list.m_szSectorCode, r->user_kind, 2);
        list.m_iCategory = -1;
        char sz[20] = {};
        if (list.bGetSectorTitle(sz) && sz[0]) m_sTitle.assign(sz, ::strnlen(sz, sizeof sz));
    } else {
        list.m_iCategory = iHandle;
        // A handle outside the category list keeps the title.
        I_ListNameTable& t = rListNameTable();
        if (iHandle >= 0 && iHandle < t.iCategoryCount()) m_sTitle = t.sCategoryName(iHandle);
    }
    // The reload comes after the category and sector code are set, because they select what the
    // list holds.
    list.iReload();
    vLoadListRows(list, r && r->isShowSpecial, "C_Quote_Classified");
}

void C_Quote_UserClassified::vInitialQuoteData() {
    const T_StkScreen* r = pBlockRecord();
    const int32_t n = r ? r->user_kind_item : 0;
    if (!m_pShuttle) {
        vLoadRows(*this, {});
        return;
    }
    C_StockList& list = m_pShuttle->rActive();
    // Cleared first, so that entries of the previous sector do not remain if the file gives none.
    list.vClear();
    char szFile[32];
    std::snprintf(szFile, sizeof szFile, "KINDST%d.DAT", n);
    list.bLoadFile(szFile, false);
    list.m_iCurIndex = 0;
    vLoadListRows(list, r && r->isShowSpecial, "C_Quote_UserClassified");
    N_DialogBoxes::C_UserClassName names;   // reads KINDNAME.DAT
    // Names are "NNN name"; a name too short for its number keeps the title.
    if (n >= 0 && n < static_cast<int32_t>(names.m_vNames.size()) && names.m_vNames[static_cast<size_t>(n)].size() > 4) {
        // Skips three digits and a space: "012 ABC" gives "ABC". The stock default name is not
        // taken as a title.
        const std::string s = names.m_vNames[static_cast<size_t>(n)].substr(4);
        if (s != "自設分類股") m_sTitle = s;
    }
}

void C_Quote_Classified::vBuildFieldItems() {
    if (m_bWarrant) C_Quote_Warrant::vBuildWarrantItems(*this);
    else C_Quote_TSEOTC::vBuildFieldItems();
}

void C_Quote_Classified::vSetDefaultColumns() {
    if (m_bWarrant) C_Quote_Warrant::vSetWarrantColumns(*this);
    else C_Quote_TSEOTC::vSetDefaultColumns();
}

void C_Quote_Classified::vToggleSpecial() {
    // The flag is flipped before the reload, which reads it from the same record. With no record
    // the special stocks stay hidden.
    if (T_StkScreen* p = pBlockRecord()) p->isShowSpecial = p->isShowSpecial ? 0 : 1;
    vInitialQuoteData();
    // The reload puts the rows back in list order, so a sort chosen earlier is applied again; a
    // sort by "名稱" is not repeated.
    if (!m_oRows.m_sSortName.empty() && m_oRows.m_sSortName != "名稱") {
        std::string s = m_oRows.m_sSortName;
        m_oRows.bSortByName(s);
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("游標位置", 0);
    // The navigator keeps the sector list: the rows are not handed to it.
    vDraw();
}

}  // namespace N_Quote
