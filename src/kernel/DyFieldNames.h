#pragma once
// The names and ids of the fields of dynamic records: a process-wide table
// filled once when first used and only read afterwards.
#include <cstdint>
#include <map>
#include <string>

class C_DyFieldNames {
public:
    C_DyFieldNames();

    void vAdd(const std::string& sName, int32_t iId);
    // 0 when the name is unknown (no field has id 0).
    int32_t iFind(const std::string& sName) const;
    // Empty when the id is unknown.
    std::string sGetName(int32_t iId) const;
    size_t uSize() const { return m_mIdByName.size(); }

private:
    std::map<std::string, int32_t> m_mIdByName;
    std::map<int32_t, std::string> m_mNameById;
};

// Through the process-wide table; 0 and "" once it has gone at exit.
int32_t iDyFieldId(const std::string& sName);
std::string sDyFieldName(int32_t iId);
