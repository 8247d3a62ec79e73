#pragma once
// A row accessor of a tick interface: shares the interface and sets its row
// cursor when made, so it reads at that row until the cursor moves again
// (every accessor of one interface shares the one cursor).
#include "foundation/SharePtr.h"
#include "kernel/TickInterface.h"
#include "kernel/TickValueReader.h"

#include <map>
#include <string>

using T_TickPtr = N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick>;

class C_TickSet {
public:
    C_TickSet(const T_TickPtr& pTick, int iRow);
    ~C_TickSet();
    int32_t iGetValue(int iId) const;
    // The "時間" field is above 0.
    bool bHasTick() const;
    bool bSetRow(int iRow);
    std::string sGetTextByName(const std::string& sName) const;

private:
    T_TickPtr m_pTick;
    std::map<int, C_TickValueReader> m_mReaders;
};

// Operations on the shared pointer; an empty pointer answers 0, false or an
// empty accessor.
C_TickSet oGetTickSet(const T_TickPtr& p, int iRow);
// The row count of the longest stream that has a reader (with its opening
// row); without readers the count of the "成交價" stream.
int iRefresh(const T_TickPtr& p);
bool bHasNewTicks(const T_TickPtr& p);
