#pragma once
// The handle through which most of the system reads and edits an XML
// document. It owns a new empty document; when that could not be made,
// every operation answers false or the empty text.
#include <memory>
#include <string>

class C_XmlDocument;

class C_XmlElementRef {
public:
    C_XmlElementRef();
    C_XmlElementRef(const C_XmlElementRef&) = delete;
    C_XmlElementRef& operator=(const C_XmlElementRef&) = delete;
    virtual ~C_XmlElementRef();

    C_XmlDocument* pDocument() const { return m_bOwned ? m_pDoc.get() : nullptr; }

    bool bLoad(const std::string& sPath);
    bool bSave(const std::string& sPath) const;
    bool bParseText(const std::string& sText);
    bool bIsWellFormed() const;

    bool bFindElement(const std::string& sName = "");
    bool bFindChildElement(const std::string& sName = "");
    bool bIntoElement();
    bool bOutOfElement();
    void vResetPos();

    std::string sGetData() const;
    std::string sGetChildData() const;
    std::string sGetAttribute(const std::string& sName) const;
    std::string sGetChildAttribute(const std::string& sName) const;
    std::string sGetTagName() const;
    std::string sGetChildTagName() const;

    bool bAddElement(const std::string& sName);
    bool bSetAttribute(const std::string& sName, const std::string& sValue);
    // The previous sibling becomes current (none when it was the first).
    bool bRemoveElement();
    std::string sGetText() const;

private:
    std::unique_ptr<C_XmlDocument> m_pDoc;
    bool m_bOwned = false;
};
