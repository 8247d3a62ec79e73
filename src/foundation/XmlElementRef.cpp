/*
 * Passes each call on to one document object and supplies the position argument itself: the plain
 * getters use the document's current element, the Child getters its current child. The position is
 * kept in the document, so the finding and stepping calls decide what the next getter or edit
 * works on. Every call tests m_bOwned before it touches the pointer.
 */
#include "foundation/XmlElementRef.h"

#include "foundation/XmlDocument.h"

#include <new>

// The nothrow form turns a failed allocation of the object into a null pointer, which m_bOwned
// then records. This relies on m_pDoc being declared before m_bOwned in the class.
C_XmlElementRef::C_XmlElementRef() : m_pDoc(new (std::nothrow) C_XmlDocument), m_bOwned(m_pDoc != nullptr) {}

// Defined here because deleting through the unique_ptr needs the complete C_XmlDocument, which the
// header only declares.
C_XmlElementRef::~C_XmlElementRef() = default;

bool C_XmlElementRef::bLoad(const std::string& sPath) { return m_bOwned && m_pDoc->bLoad(sPath); }
bool C_XmlElementRef::bSave(const std::string& sPath) const { return m_bOwned && m_pDoc->bSave(sPath); }
bool C_XmlElementRef::bParseText(const std::string& sText) { return m_bOwned && m_pDoc->bParseText(sText); }
bool C_XmlElementRef::bIsWellFormed() const { return m_bOwned && m_pDoc->bHasRoot(); }

bool C_XmlElementRef::bFindElement(const std::string& sName) { return m_bOwned && m_pDoc->bFindElement(sName); }
bool C_XmlElementRef::bFindChildElement(const std::string& sName) {
    return m_bOwned && m_pDoc->bFindChildElement(sName);
}
bool C_XmlElementRef::bIntoElement() { return m_bOwned && m_pDoc->bIntoElement(); }
bool C_XmlElementRef::bOutOfElement() { return m_bOwned && m_pDoc->bOutOfElement(); }
void C_XmlElementRef::vResetPos() {
    if (m_bOwned) m_pDoc->vResetPos();
}

std::string C_XmlElementRef::sGetData() const { return m_bOwned ? m_pDoc->sGetElementData(m_pDoc->iElement()) : ""; }
std::string C_XmlElementRef::sGetChildData() const {
    return m_bOwned ? m_pDoc->sGetElementData(m_pDoc->iChild()) : "";
}
std::string C_XmlElementRef::sGetAttribute(const std::string& sName) const {
    return m_bOwned ? m_pDoc->sGetElementAttribute(m_pDoc->iElement(), sName) : "";
}
std::string C_XmlElementRef::sGetChildAttribute(const std::string& sName) const {
    return m_bOwned ? m_pDoc->sGetElementAttribute(m_pDoc->iChild(), sName) : "";
}
std::string C_XmlElementRef::sGetTagName() const {
    return m_bOwned ? m_pDoc->sGetElementTagName(m_pDoc->iElement()) : "";
}
std::string C_XmlElementRef::sGetChildTagName() const {
    return m_bOwned ? m_pDoc->sGetElementTagName(m_pDoc->iChild()) : "";
}

bool C_XmlElementRef::bAddElement(const std::string& sName) { return m_bOwned && m_pDoc->bAddElement(sName); }
bool C_XmlElementRef::bSetAttribute(const std::string& sName, const std::string& sValue) {
    return m_bOwned && m_pDoc->bSetAttribute(m_pDoc->iElement(), sName, sValue);
}

bool C_XmlElementRef::bRemoveElement() {
    // An element position of 0 means there is no current element, and nothing is removed then. The
    // ownership test comes first, as iElement() goes through the pointer.
    if (!m_bOwned || !m_pDoc->iElement()) return false;
    // The document moves its current element to the previous sibling.
    m_pDoc->iRemoveElement(m_pDoc->iElement());
    return true;
}

std::string C_XmlElementRef::sGetText() const { return m_bOwned ? m_pDoc->sGetText() : ""; }
