#include "history/KindIndex.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/XmlDocument.h"

namespace KIV {

// MARKETS / MARKET / KINDIDS / KINDID {O, P}, in document order.
bool C_KindIndexXml::bReadKindIds(const std::string& sFile,
                                  std::vector<std::pair<std::string, std::string>>& vPairs) {
    C_XmlDocument doc;
    if (!doc.bLoad(sFile)) {
        // A missing file is normal before the first download; a broken one is not.
        if (bPathExists(sFile)) iBugOut(0, "[SKINDIDX]讀取失敗[%s][%s]", sFile.c_str(), doc.sGetError().c_str());
        return false;
    }
    doc.vResetPos();
    if (!doc.bFindElement("MARKETS")) return false;
    doc.bIntoElement();
    while (doc.bFindElement("MARKET")) {
        doc.bIntoElement();
        while (doc.bFindElement("KINDIDS")) {
            doc.bIntoElement();
            while (doc.bFindElement("KINDID")) {
                int iElem = doc.iElement();
                vPairs.emplace_back(doc.sGetElementAttribute(iElem, "O"), doc.sGetElementAttribute(iElem, "P"));
            }
            doc.bOutOfElement();
        }
        doc.bOutOfElement();
    }
    return true;
}

}  // namespace KIV
