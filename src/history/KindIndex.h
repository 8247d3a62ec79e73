#pragma once
// The sector index map: commodity id -> name of its file in the "Index"
// folder of each history kind, read from SKINDIDX.XML. Process-wide, under
// its own lock.
#include <string>
#include <utility>
#include <vector>

namespace KIV {

// Reads the KINDID elements (MARKETS / MARKET / KINDIDS / KINDID, attributes
// O and P) of an XML file in document order.
class I_KindIndexXml {
public:
    virtual ~I_KindIndexXml() = default;
    // False when the file cannot be read or parsed.
    virtual bool bReadKindIds(const std::string& sFile,
                              std::vector<std::pair<std::string, std::string>>& vPairs) = 0;
};

// The reader of the program: SKINDIDX.XML through the XML document class.
class C_KindIndexXml : public I_KindIndexXml {
public:
    bool bReadKindIds(const std::string& sFile,
                      std::vector<std::pair<std::string, std::string>>& vPairs) override;
};

// Replaces the reader (tests); null restores the program's reader. The
// caller keeps it alive.
void vSetKindIndexXml(I_KindIndexXml* pReader);

}  // namespace KIV

void vLoadKindIndexXml();
bool bGetKindIndexName(const std::string& sId, std::string& sName);
// True when the map holds nothing (the kinds then load it).
bool bKindIndexEmpty();
// Empties the map (tests and a restart of the application cycle).
void vClearKindIndex();
