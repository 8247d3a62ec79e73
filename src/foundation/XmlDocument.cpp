#include "foundation/XmlDocument.h"

#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstdio>

// The structural characters ('<', '>', '&', ';', quotes, '=', '/', '?', '!')
// lie below 0x40 and can never be a Big5 trail byte, so searching for them
// byte by byte is safe. '\', '[' and ']' can be trail bytes: tokens are
// therefore walked by character.

namespace {

constexpr int kErrorMax = 299;
// Deeper nesting than this is a broken file, not a document of ours; it
// fails the parse instead of exhausting the stack.
constexpr int kMaxDepth = 10000;

bool bIsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool bIsDelimiter(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '<': case '>': case '=': case '\\': case '/': case '?': case '!':
        return true;
    default:
        return false;
    }
}

}  // namespace

C_XmlDocument::C_XmlDocument() { bParseText(static_cast<const char*>(nullptr)); }

C_XmlDocument::~C_XmlDocument() = default;

bool C_XmlDocument::bReadToken(int iPos, T_Token& tok) const {
    const int n = static_cast<int>(m_sDoc.size());
    int p = iPos;
    while (p < n && bIsSpace(m_sDoc[p])) ++p;
    if (p >= n) return false;
    char c = m_sDoc[p];
    if (c == '"' || c == '\'') {
        size_t q = m_sDoc.find(c, p + 1);
        int iEnd = q == std::string::npos ? n : static_cast<int>(q);
        tok = {p + 1, iEnd, q == std::string::npos ? n : iEnd + 1, true};
        return true;
    }
    if (bIsDelimiter(c)) {
        tok = {p, p + 1, p + 1, false};
        return true;
    }
    int e = p;
    while (e < n && !bIsDelimiter(m_sDoc[e])) e += static_cast<int>(N_Platform::uBig5CharLen(m_sDoc, e));
    if (e > n) e = n;
    tok = {p, e, e, false};
    return true;
}

bool C_XmlDocument::bTokenMatches(const T_Token& tok, std::string_view sName) const {
    std::string_view sTok = tok.sView(m_sDoc);
    if (sTok.empty() || sName.size() < sTok.size() || sName.compare(0, sTok.size(), sTok) != 0) return false;
    if (sName.size() == sTok.size()) return true;
    char c = sName[sTok.size()];
    return c == ' ' || c == '=' || c == '/' || c == '[';
}

bool C_XmlDocument::bIsEmptyElement(int iElem) const {
    int p = m_vPos[iElem].iEndTagL;
    return p >= 0 && p < static_cast<int>(m_sDoc.size()) && m_sDoc[p] == '/';
}

void C_XmlDocument::vResetPos() {
    m_iParent = m_iElem = m_iChild = 0;
    m_iNodeKind = 0;
}

int C_XmlDocument::iNewRecord() {
    if (m_iNextFree >= static_cast<int>(m_vPos.size())) m_vPos.resize(m_vPos.size() + m_vPos.size() / 2 + 1);
    m_vPos[m_iNextFree] = T_ElemPos();
    return m_iNextFree++;
}

int C_XmlDocument::iFail(const char* pszFormat, std::string_view sTag) {
    std::string s(pszFormat);
    size_t p = s.find("%s");
    if (p != std::string::npos) s.replace(p, 2, sTag);
    s.resize(N_Platform::uBig5CutPos(s, kErrorMax));
    m_sError = s;
    return -1;
}

bool C_XmlDocument::bParseText(const char* pszText) {
    return bParseText(std::string_view(pszText ? pszText : ""));
}

bool C_XmlDocument::bParseText(std::string_view sText) {
    m_sDoc.assign(sText.data(), sText.size());
    m_sError.clear();
    vResetPos();
    m_iNextFree = 1;
    m_vPos.assign(m_sDoc.size() / 64 + 8, T_ElemPos());
    int iScan = 0;
    int iRoot = iParseElement(0, iScan, 0);
    if (iRoot <= 0) {
        m_vPos[0] = T_ElemPos();
        m_iNextFree = 1;
        return false;
    }
    m_vPos[0].iChild = iRoot;
    return true;
}

int C_XmlDocument::iSkipMarkup(int iLt) {
    const size_t lt = static_cast<size_t>(iLt);
    size_t e = std::string::npos;
    if (m_sDoc.compare(lt, 2, "<?") == 0) {
        e = m_sDoc.find("?>", lt + 2);
        return e == std::string::npos ? -1 : static_cast<int>(e + 2);
    }
    if (m_sDoc.compare(lt, 3, "<![") == 0) {
        e = m_sDoc.find("]]>", lt + 3);
        return e == std::string::npos ? -1 : static_cast<int>(e + 3);
    }
    if (m_sDoc.compare(lt, 3, "<!-") == 0) {
        e = m_sDoc.find("-->", lt + 4);
        return e == std::string::npos ? -1 : static_cast<int>(e + 3);
    }
    // Document type: its internal subset may hold '>' inside brackets.
    int iDepth = 0;
    int p = iLt + 2;
    T_Token t;
    while (bReadToken(p, t)) {
        p = t.iNext;
        if (t.bQuoted) continue;
        std::string_view s = t.sView(m_sDoc);
        if (s == ">" && iDepth <= 0) return t.iNext;
        for (size_t i = 0; i < s.size(); i += N_Platform::uBig5CharLen(s, i)) {
            if (s[i] == '[') ++iDepth;
            else if (s[i] == ']') --iDepth;
        }
    }
    return -1;
}

int C_XmlDocument::iParseElement(int iParent, int& iScan, int iDepth) {
    if (iDepth > kMaxDepth) return iFail("Invalid node", "");

    const int iRec = iNewRecord();
    m_vPos[iRec].iParent = iParent;
    T_Token tok;
    int lt = 0;
    for (;;) {
        size_t f = m_sDoc.find('<', static_cast<size_t>(iScan));
        if (f == std::string::npos) return iFail("Element tag not found", "");
        lt = static_cast<int>(f);
        if (!bReadToken(lt + 1, tok)) return iFail("Abrupt end within tag", "");
        if (tok.bQuoted) return iFail("Tag starts with quote", "");
        char c = m_sDoc[tok.iL];
        if (c == '!' || c == '?') {
            int iAfter = iSkipMarkup(lt);
            if (iAfter < 0) return iFail("Invalid node", "");
            iScan = iAfter;
            continue;
        }
        if (c == '/') {
            // The caller's end tag: give the record back.
            iScan = lt;
            --m_iNextFree;
            return 0;
        }
        break;
    }
    const std::string sTag(tok.sView(m_sDoc));
    size_t gt = m_sDoc.find('>', static_cast<size_t>(tok.iR));
    if (gt == std::string::npos) return iFail("End of tag not found", sTag);
    m_vPos[iRec].iStartTagL = lt;
    m_vPos[iRec].iStartTagR = static_cast<int>(gt);
    if (m_sDoc[gt - 1] == '/') {
        m_vPos[iRec].iEndTagL = static_cast<int>(gt) - 1;
        m_vPos[iRec].iEndTagR = static_cast<int>(gt);
        return iRec;
    }

    int iChildScan = static_cast<int>(gt) + 1;
    int iLast = 0;
    for (;;) {
        int iKid = iParseElement(iRec, iChildScan, iDepth + 1);
        if (iKid < 0) return -1;
        if (iKid == 0) break;
        if (iLast) m_vPos[iLast].iNext = iKid;
        else m_vPos[iRec].iChild = iKid;
        iLast = iKid;
        iChildScan = m_vPos[iKid].iEndTagR + 1;
    }

    size_t endLt = m_sDoc.find('<', static_cast<size_t>(iChildScan));
    if (endLt == std::string::npos) return iFail("End tag of %s element not found", sTag);
    int p = static_cast<int>(endLt) + 1;
    int iCount = 0;
    T_Token t;
    while (bReadToken(p, t)) {
        p = t.iNext;
        if (t.bQuoted) continue;
        std::string_view s = t.sView(m_sDoc);
        if (iCount >= 2 && s == ">") {
            m_vPos[iRec].iEndTagL = static_cast<int>(endLt);
            m_vPos[iRec].iEndTagR = t.iL;
            iScan = t.iNext;
            return iRec;
        }
        ++iCount;
        if (iCount == 1 && s != "/") return iFail("Expecting end tag of element %s", sTag);
        if (iCount == 2 && s != sTag) return iFail("End tag does not correspond to %s", sTag);
    }
    return iFail("End tag not completed for element %s", sTag);
}

bool C_XmlDocument::bLoad(const std::string& sPath) {
    std::string sText;
    if (eReadWholeFile(sPath, sText) != E_FileRead::kRead) {
        bParseText(std::string_view());
        return false;
    }
    return bParseText(sText);
}

bool C_XmlDocument::bSave(const std::string& sPath) const {
    // A file there that could not be read is never replaced while the program runs.
    if (bUnreadThisRun(N_Platform::sNativePath(sPath))) return false;
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) return false;
    bool bOk = std::fwrite(m_sDoc.data(), 1, m_sDoc.size(), f) == m_sDoc.size();
    bOk = std::fclose(f) == 0 && bOk;
    return bOk;
}

int C_XmlDocument::iFindElement(int iParent, int iAfter, const std::string& sName) const {
    if (iParent < 0 || iParent >= m_iNextFree) return 0;
    int i = bValidElem(iAfter) ? m_vPos[iAfter].iNext : (iAfter == 0 ? m_vPos[iParent].iChild : 0);
    for (; bValidElem(i); i = m_vPos[i].iNext) {
        if (sName.empty()) return i;
        T_Token t;
        if (bReadToken(m_vPos[i].iStartTagL + 1, t) && bTokenMatches(t, sName)) return i;
    }
    return 0;
}

bool C_XmlDocument::bFindElement(const std::string& sName) {
    int i = iFindElement(m_iParent, m_iElem, sName);
    if (!i) return false;
    m_iElem = i;
    m_iChild = 0;
    m_iNodeKind = 1;
    return true;
}

bool C_XmlDocument::bFindChildElement(const std::string& sName) {
    if (!m_iElem && !bFindElement()) return false;
    int i = iFindElement(m_iElem, m_iChild, sName);
    if (!i) return false;
    m_iChild = i;
    return true;
}

bool C_XmlDocument::bIntoElement() {
    if (m_iNodeKind != 1 || !m_iElem) return false;
    m_iParent = m_iElem;
    m_iElem = m_iChild;
    m_iChild = 0;
    m_iNodeKind = m_iElem ? 1 : 0;
    return true;
}

bool C_XmlDocument::bOutOfElement() {
    if (!m_iParent) return false;
    m_iChild = m_iElem;
    m_iElem = m_iParent;
    m_iParent = m_vPos[m_iParent].iParent;
    m_iNodeKind = 1;
    return true;
}

std::string C_XmlDocument::sGetElementTagName(int iElem) const {
    T_Token t;
    if (!bValidElem(iElem) || !bReadToken(m_vPos[iElem].iStartTagL + 1, t)) return "";
    return std::string(t.sView(m_sDoc));
}

std::string C_XmlDocument::sGetElementData(int iElem) const {
    if (!bValidElem(iElem)) return "";
    const T_ElemPos& r = m_vPos[iElem];
    if (r.iChild || bIsEmptyElement(iElem)) return "";
    int iL = r.iStartTagR + 1;
    int p = iL;
    while (p < r.iEndTagL && bIsSpace(m_sDoc[p])) ++p;
    if (p + 12 <= r.iEndTagL && m_sDoc.compare(p, 9, "<![CDATA[") == 0) {
        size_t e = m_sDoc.find("]]>", static_cast<size_t>(p) + 9);
        if (e != std::string::npos && static_cast<int>(e) < r.iEndTagL) return m_sDoc.substr(p + 9, e - (p + 9));
    }
    return sUnescapeText(std::string_view(m_sDoc).substr(iL, r.iEndTagL - iL));
}

bool C_XmlDocument::bFindAttributeValue(int iElem, std::string_view sName, T_Token& tValue) const {
    const T_ElemPos& r = m_vPos[iElem];
    T_Token t;
    int p = r.iStartTagL + 1;
    bool bFirst = true;
    while (bReadToken(p, t) && t.iL < r.iStartTagR) {
        p = t.iNext;
        std::string_view s = t.sView(m_sDoc);
        if (!t.bQuoted && (s == ">" || s == "/")) break;
        if (bFirst) {  // the tag name
            bFirst = false;
            continue;
        }
        if (t.bQuoted || s == "=" || !bTokenMatches(t, sName)) continue;
        T_Token tEq, tVal;
        // The closing quote must lie inside the start tag: a value running
        // past its '>' is not this tag's.
        if (bReadToken(t.iNext, tEq) && bReadToken(tEq.iNext, tVal) && tVal.bQuoted && tVal.iR < r.iStartTagR) {
            tValue = tVal;
            return true;
        }
    }
    return false;
}

std::string C_XmlDocument::sGetElementAttribute(int iElem, const std::string& sName) const {
    T_Token tVal;
    if (!bValidElem(iElem) || m_iNodeKind != 1 || !bFindAttributeValue(iElem, sName, tVal)) return "";
    return sUnescapeText(tVal.sView(m_sDoc));
}

void C_XmlDocument::vReplaceText(int iPos, int iOldLen, std::string_view sNew) {
    m_sDoc.replace(static_cast<size_t>(iPos), static_cast<size_t>(iOldLen), sNew);
    const int iDelta = static_cast<int>(sNew.size()) - iOldLen;
    const int iFrom = iPos + iOldLen;
    for (int i = 1; i < m_iNextFree; ++i) {
        T_ElemPos& r = m_vPos[i];
        for (int* pField : {&r.iStartTagL, &r.iStartTagR, &r.iEndTagL, &r.iEndTagR})
            if (*pField >= iFrom) *pField += iDelta;
    }
}

bool C_XmlDocument::bAddElement(const std::string& sName) {
    if (sName.empty()) return false;
    const std::string sElem = "<" + sName + "/>";
    const int iNameLen = static_cast<int>(sName.size());
    auto vPlace = [&](int iRec, int iAt) {
        m_vPos[iRec].iStartTagL = iAt;
        m_vPos[iRec].iEndTagL = iAt + 1 + iNameLen;
        m_vPos[iRec].iStartTagR = m_vPos[iRec].iEndTagR = iAt + 2 + iNameLen;
    };

    if (m_iParent == 0) {
        if (bHasRoot()) return false;
        int iAt = static_cast<int>(m_sDoc.size());
        m_sDoc += sElem + "\r\n";
        int iRec = iNewRecord();
        vPlace(iRec, iAt);
        m_vPos[0].iChild = iRec;
        m_iElem = iRec;
    } else if (bIsEmptyElement(m_iParent)) {
        // Open the parent: "/>" becomes ">", the new element, its end tag.
        const int iParent = m_iParent;
        const std::string sTag = sGetElementTagName(iParent);
        const int iSlash = m_vPos[iParent].iEndTagL;
        vReplaceText(iSlash, 2, ">\r\n" + sElem + "\r\n</" + sTag + ">");
        int iRec = iNewRecord();
        vPlace(iRec, iSlash + 3);
        m_vPos[iRec].iParent = iParent;
        T_ElemPos& rp = m_vPos[iParent];
        rp.iStartTagR = iSlash;
        rp.iEndTagL = m_vPos[iRec].iEndTagR + 3;
        rp.iEndTagR = rp.iEndTagL + 2 + static_cast<int>(sTag.size());
        rp.iChild = iRec;
        m_iElem = iRec;
    } else {
        const int iParent = m_iParent;
        int iAt = m_iElem ? m_vPos[m_iElem].iEndTagR + 1 : m_vPos[iParent].iEndTagL;
        int q = iAt;
        const int n = static_cast<int>(m_sDoc.size());
        while (q < n && bIsSpace(m_sDoc[q])) ++q;
        if (q >= n || m_sDoc[q] == '<') iAt = q;
        vReplaceText(iAt, 0, sElem + "\r\n");
        int iRec = iNewRecord();
        vPlace(iRec, iAt);
        m_vPos[iRec].iParent = iParent;
        if (m_iElem) {
            m_vPos[iRec].iNext = m_vPos[m_iElem].iNext;
            m_vPos[m_iElem].iNext = iRec;
        } else if (!m_vPos[iParent].iChild) {
            m_vPos[iParent].iChild = iRec;
        } else {
            int i = m_vPos[iParent].iChild;
            while (m_vPos[i].iNext) i = m_vPos[i].iNext;
            m_vPos[i].iNext = iRec;
        }
        m_iElem = iRec;
    }
    m_iChild = 0;
    m_iNodeKind = 1;
    return true;
}

bool C_XmlDocument::bSetAttribute(int iElem, const std::string& sName, const std::string& sValue) {
    if (!bValidElem(iElem) || m_iNodeKind != 1 || sName.empty()) return false;
    const std::string sEncoded = sEscapeText(sValue, true);
    T_Token tVal;
    if (bFindAttributeValue(iElem, sName, tVal)) {
        vReplaceText(tVal.iL, tVal.iR - tVal.iL, sEncoded);
        return true;
    }
    int iAt = bIsEmptyElement(iElem) ? m_vPos[iElem].iEndTagL : m_vPos[iElem].iStartTagR;
    vReplaceText(iAt, 0, " " + sName + "=\"" + sEncoded + "\"");
    return true;
}

int C_XmlDocument::iPrevSibling(int iElem) const {
    int i = m_vPos[m_vPos[iElem].iParent].iChild;
    int iPrev = 0;
    while (i && i != iElem) {
        iPrev = i;
        i = m_vPos[i].iNext;
    }
    return iPrev;
}

void C_XmlDocument::vMarkRemoved(int iElem) {
    for (int i = m_vPos[iElem].iChild; bValidElem(i); i = m_vPos[i].iNext) vMarkRemoved(i);
    m_vPos[iElem].iStartTagL = -1;
}

int C_XmlDocument::iRemoveElement(int iElem) {
    if (!bValidElem(iElem)) return 0;
    const int iParent = m_vPos[iElem].iParent;
    const int iPrev = iPrevSibling(iElem);
    if (iPrev) m_vPos[iPrev].iNext = m_vPos[iElem].iNext;
    else m_vPos[iParent].iChild = m_vPos[iElem].iNext;

    const int iL = m_vPos[iElem].iStartTagL;
    int q = m_vPos[iElem].iEndTagR + 1;
    const int n = static_cast<int>(m_sDoc.size());
    while (q < n && bIsSpace(m_sDoc[q])) ++q;
    vMarkRemoved(iElem);
    vReplaceText(iL, q - iL, "");

    if (m_iChild == iElem) m_iChild = iPrev;
    if (m_iElem == iElem) {
        m_iElem = iPrev;
        m_iChild = 0;
        m_iNodeKind = iPrev ? 1 : 0;
    }
    return iPrev;
}

std::string C_XmlDocument::sEscapeText(std::string_view sText, bool bAttribute) {
    std::string s;
    s.reserve(sText.size());
    for (char c : sText) {
        switch (c) {
        case '<': s += "&lt;"; break;
        case '&': s += "&amp;"; break;
        case '>': s += "&gt;"; break;
        case '\'':
            if (bAttribute) s += "&apos;";
            else s += c;
            break;
        case '"':
            if (bAttribute) s += "&quot;";
            else s += c;
            break;
        default: s += c;
        }
    }
    return s;
}

std::string C_XmlDocument::sUnescapeText(std::string_view sText) {
    static const struct {
        std::string_view sEntity;
        char c;
    } kEntities[] = {{"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string s;
    s.reserve(sText.size());
    for (size_t i = 0; i < sText.size();) {
        bool bDone = false;
        if (sText[i] == '&') {
            for (const auto& e : kEntities) {
                if (sText.compare(i, e.sEntity.size(), e.sEntity) == 0) {
                    s += e.c;
                    i += e.sEntity.size();
                    bDone = true;
                    break;
                }
            }
        }
        if (!bDone) s += sText[i++];
    }
    return s;
}
