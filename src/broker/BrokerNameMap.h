#pragma once
// Broker codes to names from INFO.DB: head offices only (the fourth
// character of the code "0"), ordered by the code's bytes, with the
// pseudo-brokers 990-998 (the user groups "自定一" ... "自定九") and 999
// (the dealers, "自營商") when asked for. Numeric codes elsewhere are the
// code text read as hexadecimal ("1020" is 0x1020).
#include <map>
#include <string>

class C_BrokerNameMap {
public:
    void vLoad(bool bWithPseudoBrokers);
    // The name; the code itself when the map lacks it; "" for an empty map.
    std::string sNameOfId(const std::string& sCode) const;
    std::string sNameOfCode(int iCode) const;
    // A map of only the given numeric codes, each under its code text with
    // its name here (the code text itself when this map lacks it).
    C_BrokerNameMap tOfCodes(const int* piCodes, int iCount) const;
    bool bLoaded() const { return m_bLoaded; }
    const std::map<std::string, std::string>& mNames() const { return m_mNames; }

private:
    std::map<std::string, std::string> m_mNames;
    bool m_bLoaded = false;
};
