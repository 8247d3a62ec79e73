/*
 * Splits the values out of INSERT and DELETE statement text into fixed slots that the table
 * writers then read. A parse first empties the slots and the count and raises the count only at
 * its end, so a refused statement reads as having no values. Both parsers need the slots from
 * bAllocate and answer 0 without them.
 */
#include "fundamentals/BasicSqlComponents.h"

#include "display/DisplayServices.h"

#include <cstring>

namespace {
// sValue returns a reference, so the empty answer must be an object that outlives the call.
const std::string kNoValue;
constexpr size_t kMaxStatement = 1000;
}  // namespace

bool C_BAS_SQL_BASE_COMPONENT::bAllocate() {
    m_vSlots.assign(kSlots, std::string());
    m_iCount = 0;
    return true;
}

void C_BAS_SQL_BASE_COMPONENT::vClear() {
    m_vSlots.clear();
    m_iCount = 0;
}

const std::string& C_BAS_SQL_BASE_COMPONENT::sValue(int i) const {
    if (i < 0 || i >= m_iCount || static_cast<size_t>(i) >= m_vSlots.size()) return kNoValue;
    return m_vSlots[static_cast<size_t>(i)];
}

void C_BAS_SQL_BASE_COMPONENT::vSetValue(int i, const std::string& s) {
    if (i < 0 || i >= m_iCount || static_cast<size_t>(i) >= m_vSlots.size()) return;
    // Text beyond the slot limit is cut here, whereas the INSERT parser refuses the whole
    // statement.
    m_vSlots[static_cast<size_t>(i)] = s.substr(0, kSlotText);
}

int C_BAS_SQL_INSERT_INTO::iParse(const char* pszText) {
    if (!pszText || m_vSlots.size() != kSlots) return 0;
    const size_t uLen = std::strlen(pszText);
    if (uLen > kMaxStatement) return 0;
    for (std::string& s : m_vSlots) s.clear();
    m_iCount = 0;
    const char* pszKey = std::strstr(pszText, "VALUES");
    if (!pszKey) pszKey = std::strstr(pszText, "values");
    if (!pszKey) return 0;
    const char* pOpen = std::strchr(pszKey + 6, '(');
    if (!pOpen) {
        rDisplayServices().vShowStatusBox("SQL無開頭");
        return 0;
    }
    const char* pLastClose = std::strrchr(pszText, ')');
    if (!pLastClose || pLastClose < pOpen) return 0;
    int n = 0;
    bool bQuoted = false;
    for (const char* p = pOpen + 1; p < pLastClose; ++p) {
        if (*p == '\'') {
            // A doubled quote flips the state twice, so both quotes vanish and the commas after it
            // are judged as before.
            bQuoted = !bQuoted;
        } else if (*p == ',' && !bQuoted) {
            if (++n >= kSlots) return 0;
        } else {
            std::string& s = m_vSlots[static_cast<size_t>(n)];
            if (s.size() >= kSlotText) return 0;
            s += *p;
        }
    }
    m_iCount = static_cast<int16_t>(n + 1);
    return m_iCount;
}

int C_BAS_SQL_DELETE_FROM::iParse(const char* pszText) {
    if (!pszText || m_vSlots.size() != kSlots) return 0;
    if (std::strlen(pszText) > kMaxStatement) return 0;
    for (std::string& s : m_vSlots) s.clear();
    m_iCount = 0;
    int nEquals = 0;
    for (const char* p = pszText; *p; ++p)
        if (*p == '=') ++nEquals;
    // Checked before any slot is written, since the loop below takes one slot per "=" without a
    // bound of its own.
    if (nEquals < 1 || nEquals > kSlots) return 0;
    int n = 0;
    for (const char* pEq = std::strchr(pszText, '='); pEq; pEq = std::strchr(pEq + 1, '=')) {
        const char* p = pEq + 1;
        while (*p == ' ') ++p;
        std::string& s = m_vSlots[static_cast<size_t>(n++)];
        for (; *p && *p != ' ' && *p != '\r' && *p != '\n'; ++p)
            if (*p != '\'' && s.size() < kSlotText) s += *p;
    }
    m_iCount = static_cast<int16_t>(n);
    return m_iCount;
}
