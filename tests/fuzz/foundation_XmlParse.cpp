// Any bytes parsed as an XML document, every element walked and read, then
// a few edits: nothing may read or write outside the text.
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/XmlDocument.h"

namespace {

void vWalk(C_XmlDocument& doc, int iDepth) {
    while (doc.bFindElement()) {
        doc.sGetElementData(doc.iElement());
        doc.sGetElementAttribute(doc.iElement(), "v");
        doc.sGetElementTagName(doc.iElement());
        if (iDepth < 64 && doc.bIntoElement()) {
            vWalk(doc, iDepth + 1);
            doc.bOutOfElement();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    C_XmlDocument doc;
    vFuzzReached();
    std::string sText(reinterpret_cast<const char*>(pData), uSize);
    bool bParsed = doc.bParseText(sText);
    if (!bParsed && doc.bFindElement()) std::abort();
    vWalk(doc, 0);
    doc.vResetPos();
    if (doc.bFindElement() && doc.bIntoElement()) {
        doc.bFindElement();
        doc.bSetAttribute(doc.iElement(), "v", "a\"<b>&'");
        doc.bAddElement("n");
        doc.bSetAttribute(doc.iElement(), "v", "1");
        doc.bOutOfElement();
        doc.bIntoElement();
        doc.iRemoveElement(doc.iElement());
        vWalk(doc, 0);
    }
    return 0;
}
