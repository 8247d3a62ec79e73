#pragma once
// Look-ups over the kernel manager's list: input codes to keys, and keys or
// ID-and-name records to value handles on the kernel that holds them.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <string>

namespace N_ApKernel {

class C_ApKernel;
class C_CurStatus;
class C_Tick;

// The manager the look-ups search: the one set here, else the program's.
// Null when neither exists.
C_ApKernel* pGetLookupManager();
// For tools and tests with a kernel list of their own; null: the program's.
void vSetLookupManager(C_ApKernel* pManager);

// A key counts as found when byte 3 is set or the code word is not 0.
bool bIsFoundKey(const T_StockInfoKeys& tKey);
// "code.region": true when the text splits at "." into exactly two
// non-empty parts (empty parts are skipped).
bool bSplitCodeRegion(const char* pszText, std::string& sCode, std::string& sRegion);
T_StockInfoKeys oFindKeyByInputCode(const char* pszText);
T_StockInfoKeys oFindKeyByInputCodeInMarket(const char* pszCode, uint16_t wMarket);
// The key of a key text with its market word; all zero for a null text.
T_StockInfoKeys oParseKeyText(const char* pszText);

// From the named kernel, or without a name from the first kernel that holds
// the commodity; a handle without kernel when there is none.
C_CurStatus oGetCurStatusByKey(const T_StockInfoKeys& tKey, const char* pszKernel = nullptr);
C_Tick oGetTickByKey(const T_StockInfoKeys& tKey, const char* pszKind, const char* pszKernel = nullptr);
// The same for reading fields only: no snapshot table is filled (see
// C_CurStatus::vAttachFields).
C_CurStatus oGetCurStatusFieldsByKey(const T_StockInfoKeys& tKey, const char* pszKernel = nullptr);
C_CurStatus oGetCurStatusByNameID(const T_NameID& tNameID);
// The handle keeps the id and the name.
C_Tick oGetTickByNameID(const T_NameID& tNameID);

}  // namespace N_ApKernel
