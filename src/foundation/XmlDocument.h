#pragma once
// A small, non-validating XML document over the system's own Big5 texts
// (menus, alarm settings, sector index, chart definitions). The whole
// document stays one byte string, never converted, so an unedited document
// saves byte for byte as loaded; elements are position records into it.
//
// Navigation is by a current parent, element and child. Edits change the
// text in place and shift every position after the change.
#include <string>
#include <string_view>
#include <vector>

class C_XmlDocument {
public:
    C_XmlDocument();
    virtual ~C_XmlDocument();
    C_XmlDocument(const C_XmlDocument&) = default;
    C_XmlDocument& operator=(const C_XmlDocument&) = default;

    // Null parses the empty text. True when a root element was found.
    bool bParseText(const char* pszText);
    bool bParseText(std::string_view sText);
    // Program paths; binary, byte for byte.
    bool bLoad(const std::string& sPath);
    bool bSave(const std::string& sPath) const;

    // Next sibling after the current element (or the first element under
    // the current parent) whose tag matches; "" takes any. On failure
    // nothing changes.
    bool bFindElement(const std::string& sName = "");
    bool bFindChildElement(const std::string& sName = "");
    // The sibling search: from the element after iAfter (or the parent's
    // first child when iAfter is 0); 0 when none matches.
    int iFindElement(int iParent, int iAfter, const std::string& sName) const;

    // The current element becomes the parent and the child the element.
    bool bIntoElement();
    // The parent becomes the element and the element the child.
    bool bOutOfElement();
    void vResetPos();

    std::string sGetElementData(int iElem) const;
    std::string sGetElementAttribute(int iElem, const std::string& sName) const;
    std::string sGetElementTagName(int iElem) const;

    // Adds "<name/>" as the next sibling of the current element, or the
    // last child of the current parent, or the root of an empty document.
    bool bAddElement(const std::string& sName);
    bool bSetAttribute(int iElem, const std::string& sName, const std::string& sValue);
    // Answers the previous sibling, 0 when the element was the first.
    int iRemoveElement(int iElem);

    static std::string sEscapeText(std::string_view sText, bool bAttribute);
    static std::string sUnescapeText(std::string_view sText);

    bool bHasRoot() const { return m_vPos[0].iChild != 0; }
    int iParent() const { return m_iParent; }
    int iElement() const { return m_iElem; }
    int iChild() const { return m_iChild; }
    int iNodeKind() const { return m_iNodeKind; }
    const std::string& sGetText() const { return m_sDoc; }
    const std::string& sGetError() const { return m_sError; }

private:
    // Offsets into m_sDoc. For an empty element ("/>") the end tag starts at
    // the '/' and ends at the '>'.
    struct T_ElemPos {
        int iStartTagL = 0;
        int iStartTagR = 0;
        int iEndTagL = 0;
        int iEndTagR = 0;
        int iParent = 0;
        int iChild = 0;
        int iNext = 0;
    };
    struct T_Token {
        int iL = 0;   // first byte
        int iR = 0;   // one past the last byte
        int iNext = 0;  // where the next token read starts
        bool bQuoted = false;
        std::string_view sView(const std::string& s) const { return std::string_view(s).substr(iL, iR - iL); }
    };

    bool bReadToken(int iPos, T_Token& tok) const;
    bool bTokenMatches(const T_Token& tok, std::string_view sName) const;
    bool bIsEmptyElement(int iElem) const;
    // Removed elements keep their record, marked by a start of -1.
    bool bValidElem(int iElem) const { return iElem > 0 && iElem < m_iNextFree && m_vPos[iElem].iStartTagL >= 0; }
    bool bFindAttributeValue(int iElem, std::string_view sName, T_Token& tValue) const;
    void vMarkRemoved(int iElem);
    int iNewRecord();
    // Answers the element, 0 at an end tag, -1 after an error (m_sError set).
    int iParseElement(int iParent, int& iScan, int iDepth);
    int iSkipMarkup(int iLt);
    int iFail(const char* pszFormat, std::string_view sTag);
    // Replaces [iPos, iPos + iOldLen) by sNew and shifts the positions after.
    void vReplaceText(int iPos, int iOldLen, std::string_view sNew);
    int iPrevSibling(int iElem) const;

    std::string m_sDoc;
    std::string m_sError;
    std::vector<T_ElemPos> m_vPos;
    int m_iParent = 0;
    int m_iElem = 0;
    int m_iChild = 0;
    int m_iNextFree = 1;
    int m_iNodeKind = 0;
};
