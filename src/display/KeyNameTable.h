#pragma once
// The one process-wide list that turns key names ("F5", "C_A",
// "HIDE_KEY_LOADLAYOUT3") into key codes and back. Menus carry key names
// in their items; the hidden names give menu commands codes no key makes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class C_KeyNameTable {
public:
    struct T_Entry {
        std::string sName;
        int32_t iCode = 0;
    };

    C_KeyNameTable();  // vBuildKeyNameTable

    void vBuildKeyNameTable();
    // 0 when the name is null or unknown; a one-character name below 128
    // stands for its own byte.
    int iKeyNameToCode(const char* pszName) const;
    int iKeyNameToCode(std::string_view sName) const;
    // Empty when unknown; a code below 128 names itself.
    std::string sKeyCodeToName(int iCode) const;

    const std::vector<T_Entry>& rEntries() const { return m_aEntries; }

private:
    void vAdd(std::string sName, int iCode);
    std::vector<T_Entry> m_aEntries;
};

// Built on first use; throws std::logic_error once destroyed at exit.
C_KeyNameTable* pGetKeyNameTable();
// Exit-safe forms: 0 and "" once the table is gone.
int iKeyNameToCodeSafe(const char* pszName);
std::string sKeyCodeToNameSafe(int iCode);
