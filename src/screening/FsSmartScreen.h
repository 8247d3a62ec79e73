#pragma once
// Screen 321, the first-generation smart selection of a window: the menu of
// the current screening group, the search and its result screen, and the
// saving of the results as potential stocks.
#include <functional>
#include <vector>

struct T_Shuttle;
struct T_FSResultEntry;
struct T_StockInfoKeys;
struct T_CommodityLocator;

// Takes the screening flag when no other screen holds it (one window at a
// time) and gives it back on every way out.
class C_FSScreeningOpen {
public:
    C_FSScreeningOpen();
    ~C_FSScreeningOpen();
    C_FSScreeningOpen(const C_FSScreeningOpen&) = delete;
    C_FSScreeningOpen& operator=(const C_FSScreeningOpen&) = delete;
    bool bHeld() const { return m_bHeld; }

private:
    bool m_bHeld = false;
};

// What the screen runs besides drawing; tests give their own.
struct T_FSSmartHooks {
    std::function<bool()> fnSearch;                   // bRunSmartSearch
    std::function<void(const char*)> fnRefuse;        // the refusal box
    std::function<bool(const char*)> fnAskYesNo;      // the save question
    std::function<int()> fnChooseGroup;               // the potential-stock group, negative cancels
    std::function<int(int)> fnBatchSize;              // the batch size typed, 0 when cancelled
    // The stock chooser ("/", "?") and the typed-code box (its first key):
    // true with the stock chosen.
    std::function<bool(T_CommodityLocator&)> fnChooseStock;
    std::function<bool(int, T_CommodityLocator&)> fnKeyInCode;
};
// Null fields take the program's.
void vSetFSSmartHooks(const T_FSSmartHooks& t);

// The screen's visit: the next screen code (101, 322 or 326).
int iSmartSelectionScreen(T_Shuttle& nav);
// The result screen of the last search; the number of results.
int iFSResultScreen();
// The result screen over a built list (code order); the number of results.
int iFSResultScreenOf(std::vector<T_FSResultEntry> a);

// The screen a result-screen key opens on the cursor's stock (0 none) and
// the navigator's list type it sets first (0 keeps the list type).
int iFSLinkedScreenOfKey(int iKey, int& iListType);
// Whether the linked-screens loop runs a screen code.
bool bFSLinkedScreenCode(int iCode);
// The navigator's list before a linked screen: the result stocks in list
// order, without index commodities (renumbered) before 144, 145, 146 and 351.
std::vector<T_StockInfoKeys> aFSLinkedList(const std::vector<T_FSResultEntry>& a, int iCode);
// The display-item editor's slot r (0-5), highlighted or plain.
void vDrawFSDispItemSlot(int r, bool bHighlight);
// Registers "iSmartSelection1".
void vRegisterSmartSelectionScreens();
