#pragma once
// The user broker groups of BRKDEF.DAT (SYSTEM\01\, shared by all windows):
// ten rows of "自定券商" ("名稱" the group 0-9, "Data" each broker code as
// "%X " in the group's order, one space for an empty group) and the font
// size of the broker ranking screens ("券商報價畫面", "字型"). Group n is
// asked for through the pseudo-broker code 990 + n.
//
// A file that exists but cannot be read whole is damaged: it reads as ten
// empty groups (traced) and nothing here writes over it until the editor
// saves the user's groups.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// 1 for an empty text (value untouched) or hexadecimal digits of either
// case (value set), 2 for more than 8 characters, 4 for another character.
int iParseHexNumber(const std::string& sText, int32_t& lValue);

// Appends the code texts of group pseudoCode - 990; false (list untouched)
// without the table "自定券商".
bool bLoadUserBrokerGroup(std::vector<std::string>& vOut, int iPseudoCode);
// True when "券商報價畫面" exists; otherwise creates it ("字型" 20), false.
bool bEnsureBrkQuoteScreenTable();
// Stores the ranking screens' font size; false for a size below 1.
bool bSetBrkQuoteFontSize(int iSize);
// The stored font size, 20 without one.
int iGetBrkQuoteFontSize();

using T_BrokerGroups = std::array<std::vector<int32_t>, 10>;
// The groups as the editor holds them: pieces that are not hexadecimal or
// longer than 8 digits are dropped. False when the file is missing or
// damaged (ten empty groups then).
bool bLoadBrokerGroupsForEdit(T_BrokerGroups& aGroups);
// Writes every live row i of "自定券商" from group i (creating the table
// with ten rows when missing); the other tables of the file are kept.
bool bSaveBrokerGroups(const T_BrokerGroups& aGroups);
// The group label " A 自定一 " ... " J 自定十 ".
std::string sBrokerGroupLabel(int iGroup);
