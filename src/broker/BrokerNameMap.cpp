/*
 * Loads head-office names from the broker table into a map keyed by code text, optionally adds the
 * pseudo-brokers, and answers lookups from memory. Call vLoad before asking for names; numeric
 * codes are turned into text first.
 */
#include "broker/BrokerNameMap.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/SQLiteDb.h"

#include <cstdio>

void C_BrokerNameMap::vLoad(bool bWithPseudoBrokers) {
    C_DataSetTable t;
    {
        C_SQLiteDb db;
        if (db.bOpen("his\\Broker\\INFO.DB", true)) db.iQuery(&t, "select *from brokerinfo");
        else iBugOut(0, "open error");
    }
    // A failed open leaves t empty, so the old names are dropped. With pseudo-brokers the map
    // still counts as loaded.
    m_mNames.clear();
    for (C_DataSetRow row = t.tBegin(); row.bIsValid(); ++row) {
        const std::string sCode = row.tGetCell("BrokerId").sGetString();
        // "1020" is kept and "1021" is not; the length test guards the index.
        if (sCode.size() >= 4 && sCode[3] == '0') m_mNames[sCode] = row.tGetCell("BrokerName").sGetString();
    }
    if (bWithPseudoBrokers) {
        static const char* const kGroups[9] = {"自定一", "自定二", "自定三", "自定四", "自定五",
                                               "自定六", "自定七", "自定八", "自定九"};
        for (int i = 0; i < 9; ++i) m_mNames[std::to_string(990 + i)] = kGroups[i];
        m_mNames["999"] = "自營商";
    }
    m_bLoaded = !m_mNames.empty();
}

std::string C_BrokerNameMap::sNameOfId(const std::string& sCode) const {
    if (m_mNames.empty()) return "";
    const auto it = m_mNames.find(sCode);
    return it == m_mNames.end() ? sCode : it->second;
}

std::string C_BrokerNameMap::sNameOfCode(int iCode) const {
    char sz[16];
    // Pseudo-broker 990 must be passed as 0x990; decimal 990 would print as "3DE".
    std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(iCode));
    return sNameOfId(sz);
}

C_BrokerNameMap C_BrokerNameMap::tOfCodes(const int* piCodes, int iCount) const {
    C_BrokerNameMap t;
    for (int i = 0; piCodes && i < iCount; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(piCodes[i]));
        const auto it = m_mNames.find(sz);
        t.m_mNames[sz] = it == m_mNames.end() ? sz : it->second;
    }
    t.m_bLoaded = !t.m_mNames.empty();
    return t;
}
