#pragma once
// Screen 321, the first-generation smart selection of a window: the menu of
// the current screening group, the search and its result screen, and the
// saving of the results as potential stocks.
#include <functional>

struct T_Shuttle;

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
};
// Null fields take the program's.
void vSetFSSmartHooks(const T_FSSmartHooks& t);

// The screen's visit: the next screen code (101, 322 or 326).
int iSmartSelectionScreen(T_Shuttle& nav);
// The result screen of the last search; the number of results.
int iFSResultScreen();
// Registers "iSmartSelection1".
void vRegisterSmartSelectionScreens();
