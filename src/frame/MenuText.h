#pragma once
// Menu-description texts: a root "Menu" element whose "Item" children are
// the rows (SubMenu, Set, Return, HotKey, Color, BColor attributes), sub-menu
// rows nested inside the row that opens them. The parser turns one text into
// a map from menu name to its rows.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_XmlDocument;

namespace N_PopMenu {

struct T_MenuItem {
    std::string sText;
    std::string sHotKey;
    std::string sReturn;
    std::string sArrow = "→";
    uint8_t bSubMenu = 0;
    uint8_t bTitle = 0;
    int32_t iColor = 14;
    int32_t iBColor = 0;
};

using T_MenuMap = std::map<std::string, std::vector<T_MenuItem>>;

// The name the root menu is kept under.
extern const char* const kRootMenuName;

struct T_XmlReaderHolder {
    T_XmlReaderHolder();
    ~T_XmlReaderHolder();
    T_XmlReaderHolder(const T_XmlReaderHolder&) = delete;
    T_XmlReaderHolder& operator=(const T_XmlReaderHolder&) = delete;
    // Parses a text into the document; the result is the text-parsed flag.
    bool bParse(const std::string& sText);

    std::unique_ptr<C_XmlDocument> m_pDocument;
    bool m_bHasDocument = false;
    bool m_bParsed = false;
};

// Fills the map from the parsed document; nothing when no text was parsed.
bool bParseMenuText(T_XmlReaderHolder& tReader, T_MenuMap& mMap);
// The rows nested in the current child element, under the given name.
bool bParseMenuItems(T_XmlReaderHolder& tReader, T_MenuMap& mMap, const std::string& sName);
int iMenuColorIndex(const std::string& sName, int iDefault);

// A user-given text made safe for a menu text's character data or a
// single-quoted attribute value.
std::string sMenuEscape(const std::string& sText);

}  // namespace N_PopMenu
