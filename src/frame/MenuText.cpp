/*
 * Turns a menu description in XML into a map from menu name to its rows. The caller parses the
 * text into a T_XmlReaderHolder first, then bParseMenuText reads the root menu from it. vReadItems
 * and bParseMenuItems call each other to descend into sub-menus, all sharing the document's one
 * current position.
 */
#include "frame/MenuText.h"

#include "foundation/XmlDocument.h"

namespace N_PopMenu {

const char* const kRootMenuName = "Menu主選單";

namespace {

struct T_ColorName {
    const char* pszName;
    int iIndex;
};

// Index 14 has no name; rows without a known Color get it as their default.
const T_ColorName kColors[] = {
    {"黑", 0},    {"藍", 1},    {"綠", 2},      {"青綠", 3},  {"紅", 4},    {"洋紅", 5},    {"棕", 6},  {"亮灰", 7},
    {"暗灰", 8},  {"亮藍", 9},  {"亮綠", 10},   {"亮青綠", 11}, {"亮紅", 12}, {"亮洋紅", 13}, {"白", 15},
};

// The rows below the document's current element, into mMap under sName.
void vReadItems(C_XmlDocument& doc, T_XmlReaderHolder& tReader, T_MenuMap& mMap, const std::string& sName) {
    std::vector<T_MenuItem> vItems;
    while (doc.bFindChildElement("Item")) {
        const int e = doc.iChild();
        T_MenuItem item;
        auto vAttributes = [&] {
            item.iBColor = iMenuColorIndex(doc.sGetElementAttribute(e, "BColor"), 0);
            item.iColor = iMenuColorIndex(doc.sGetElementAttribute(e, "Color"), 14);
            item.sReturn = doc.sGetElementAttribute(e, "Return");
            item.sHotKey = doc.sGetElementAttribute(e, "HotKey");
        };
        // A SubMenu attribute takes precedence: Set and the element's own text are then not read.
        const std::string sSub = doc.sGetElementAttribute(e, "SubMenu");
        if (!sSub.empty()) {
            vAttributes();
            item.sText = sSub;
            item.bSubMenu = 1;
        } else {
            const std::string sSet = doc.sGetElementAttribute(e, "Set");
            vAttributes();
            if (sSet == "分隔線") {
                item.sText = sSet;
            } else {
                if (sSet == "標題") item.bTitle = 1;
                item.sText = doc.sGetElementData(e);
            }
        }
        // Colours alone do not make a row; it needs a text, a hot key or a return value.
        if (!item.sText.empty() || !item.sHotKey.empty() || !item.sReturn.empty()) vItems.push_back(item);
        // Moves the document into this child and back out, so the search for the next Item
        // continues behind it.
        if (item.bSubMenu) bParseMenuItems(tReader, mMap, item.sText);
    }
    // Never replaces: the first menu of a name in document order wins.
    if (!vItems.empty()) mMap.emplace(sName, std::move(vItems));
}

}  // namespace

T_XmlReaderHolder::T_XmlReaderHolder() : m_pDocument(std::make_unique<C_XmlDocument>()) {
    m_bHasDocument = m_pDocument != nullptr;
}

T_XmlReaderHolder::~T_XmlReaderHolder() {
    m_pDocument.reset();
    m_bHasDocument = false;
}

bool T_XmlReaderHolder::bParse(const std::string& sText) {
    // A failed parse also clears the flag of an earlier success, which makes bParseMenuText
    // refuse.
    m_bParsed = m_pDocument && m_pDocument->bParseText(sText);
    return m_bParsed;
}

int iMenuColorIndex(const std::string& sName, int iDefault) {
    for (const T_ColorName& c : kColors)
        if (sName == c.pszName) return c.iIndex;
    return iDefault;
}

bool bParseMenuText(T_XmlReaderHolder& tReader, T_MenuMap& mMap) {
    if (!tReader.m_bParsed || !tReader.m_pDocument) return false;
    C_XmlDocument& doc = *tReader.m_pDocument;
    // Starting from the top lets the same document be read more than once.
    doc.vResetPos();
    doc.bFindElement("Menu");  // without one, the first element's items are read
    vReadItems(doc, tReader, mMap, kRootMenuName);
    return true;
}

bool bParseMenuItems(T_XmlReaderHolder& tReader, T_MenuMap& mMap, const std::string& sName) {
    if (!tReader.m_pDocument) return false;
    C_XmlDocument& doc = *tReader.m_pDocument;
    // Reads below the child found last. Each successful step in is matched by bOutOfElement, or
    // the caller's loop would go on at the wrong level.
    if (!doc.bIntoElement()) return false;
    vReadItems(doc, tReader, mMap, sName);
    doc.bOutOfElement();
    return true;
}

std::string sMenuEscape(const std::string& sText) { return C_XmlDocument::sEscapeText(sText, true); }

}  // namespace N_PopMenu
