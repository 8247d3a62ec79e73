#pragma once
// Typed-code entry: a digit or a point typed on a screen opens a small box
// at the bottom right corner; the user types the rest of a commodity code
// (or a special code) and ENTER resolves it, makes it the navigator's
// current commodity and gives the screen code to open (0 or less: none).
#include "frame/TaskState.h"
#include "gui/Control.h"
#include "gui/Lable.h"

#include <cstdint>
#include <string>

namespace N_Frame {

// A commodity built from a typed text in the context of a key.
struct T_TypedCommodity {
    bool bValid = false;
    bool bDynamic = false;       // a new-style key
    bool bFoundById = false;     // found by its identifier rather than its code
    bool bHasNameRow = false;    // it has a row in the stock name table
    bool bContract = false;      // a futures or options contract
    bool bWeightedIndex = false;
    T_CommodityLocator tLocator;
    int32_t iId = 0;             // the identifier of a dynamic commodity
    std::string sIdText;
};

// What the resolver needs of the kernels, the name tables, the mapping
// table and the session. The program installs the real services; the
// stand-in knows no commodity and traces that once.
class I_KeyinServices {
public:
    virtual ~I_KeyinServices() = default;
    virtual T_TypedCommodity tCommodityFromText(const std::string& sText, const T_StockInfoKeys& tContext) = 0;
    // A symbol in a table of Mapping.TBL.
    virtual bool bMappingHasSymbol(const std::string& sTable, const std::string& sSymbol) = 0;
    // The first identifier of a kernel's list whose text equals the text.
    virtual bool bFindIdentifier(const std::string& sKernel, const std::string& sText, int32_t& iId) = 0;
    virtual void vBuildBrokerIndexes() = 0;
    // Stops UDP reception and the TCP session and starts the session again.
    virtual void vRestartSession() = 0;
    virtual bool bNameTablesLoaded() = 0;
    // Category code: the category's index, -1 when the text is none.
    virtual int iFindCategoryByCode(const std::string& sText) = 0;
    // The first stock of a category, or whose code starts with the text.
    virtual bool bFirstStockOfCategory(int iCategory, T_CommodityLocator& tOut) = 0;
    virtual bool bFirstStockByCodePrefix(const std::string& sText, T_CommodityLocator& tOut) = 0;
    // The stored form of a shown code ("1101" stays, ".7123" loses the point ...).
    virtual std::string sStoredCode(const std::string& sText) = 0;
    virtual bool bIsPublicIndexCode(const std::string& sCode) = 0;
    // The locator's own questions (answered by the name tables).
    virtual bool bIsFuture(const T_CommodityLocator& tLocator) = 0;
    virtual std::string sCodeOf(const T_StockInfoKeys& tKey) = 0;
    // The index commodity of a public index code.
    virtual bool bIndexOfCode(const std::string& sCode, T_CommodityLocator& tOut) = 0;
};
void vSetKeyinServices(I_KeyinServices* p);
I_KeyinServices& rKeyinServices();

// What the entry does to a screen's stock navigator beyond the task state.
class I_KeyinNavigator : public I_TaskNavigator {
public:
    virtual int iSetCurStock(int iKind, uint16_t wCode) = 0;
    virtual void vSetLinkId(int32_t iNumber, const std::string& sText) = 0;
    virtual std::string sCurrentListName() const = 0;
    virtual void vSelectNamedList(const std::string& sName) = 0;
    // Category number and market code into the active list; true when the
    // name tables are loaded.
    virtual bool bSetListCategory(int iCategory, const T_CommodityLocator& tLocator) = 0;
    // Only the market code; false for an empty key.
    virtual bool bSetMarketCode(const T_CommodityLocator& tLocator) = 0;
    virtual void vClearHotKeyWord() = 0;
};

// Asks before the hidden codes that stop the session or start a long job.
class I_KeyinConfirm {
public:
    virtual ~I_KeyinConfirm() = default;
    virtual bool bConfirm(const std::string& sQuestion) = 0;
};
// Null restores the yes/no box.
void vSetKeyinConfirm(I_KeyinConfirm* p);

class C_KeyinID : public N_GUI::C_Control {
public:
    C_KeyinID();
    ~C_KeyinID() override;

    void vSetRect(int32_t, int32_t, int32_t, int32_t) override {}
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override { m_oLabel.vOnKey(pEvent); }
    void vDraw() override;

    void vRestoreArea();
    void vShowText(const std::string& sText);
    bool bReadCode(int iFirstKey, std::string& sText);
    int iKeyIn(int iFirstKey, I_KeyinNavigator& rNavigator);
    int iKeyInText(int iFirstKey, I_KeyinNavigator& rNavigator, const T_StockInfoKeys& tKey,
                   const std::string& sScreenName);

    N_GUI::N_Controls::C_Lable m_oLabel;
    std::string m_sText;

private:
    void vPlace();
};

int iResolveTypedCode(const std::string& sText, I_KeyinNavigator& rNavigator, const T_StockInfoKeys& tContext,
                      const std::string& sScreenName);
// The list screens: user-sector numbers 301-400 pass through, category codes first.
int iKeyInCommodity(C_KeyinID& rBox, int iFirstKey, I_KeyinNavigator* pNavigator, T_StockInfoKeys& tKeyOut,
                    int& iLength, const T_StockInfoKeys& tKey);
// The technical-analysis screen: category, index, weighted-index codes, then the resolver.
int iKeyInForChart(C_KeyinID& rBox, int iFirstKey, I_KeyinNavigator& rNavigator, int& iLength);

}  // namespace N_Frame
