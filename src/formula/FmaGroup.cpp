/*
 * Holds a group of formulas in memory and reads and writes it as a compressed file; it also
 * supplies the comparisons of nodes, references and names and the parsers of period, date and time
 * words. A group file is a layout table, a deflated block of headers and comments, an index, and
 * one deflated block per formula. bRead takes in everything but the formula blocks;
 * bGetFormulaCode has bLoadFormula inflate a block when it is first asked for, from the file at
 * m_sPath or the kept bytes, so that source must stay as it was read. Headers, index, nodes and
 * references are parallel lists with one element per formula.
 */
#include "formula/FmaGroup.h"

#include <zlib.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "decode/FileLayoutHeader.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

namespace {

constexpr int16_t kGroupLayoutKind = 3;
// The values are the entry ids stored in the layout table, and bRead looks entries up by them;
// renumbering them would change the file format.
enum { kEntGroup, kEntHeader, kEntIndex, kEntNode, kEntRef, kEntComment, kEntCount };

// zlib cannot inflate more than about 1032 bytes from one compressed byte: a
// plain size beyond that is a damaged announcement, refused before allocating.
bool bFmaPlainSizePlausible(uint32_t dwCompressed, uint32_t dwPlain) {
    // Computed in 64 bits so that a large compressed size cannot wrap. Ten compressed bytes, for
    // example, may announce at most 10 * 1040 + 64 = 10464 plain bytes.
    return static_cast<uint64_t>(dwPlain) <= static_cast<uint64_t>(dwCompressed) * 1040u + 64u;
}

bool bFmaInflateExact(const std::string& sPacked, uint32_t dwPlain, std::string& sOut) {
    sOut.assign(dwPlain, '\0');
    uLongf uLen = dwPlain;
    const int rc = uncompress(reinterpret_cast<Bytef*>(sOut.data()), &uLen,
                              reinterpret_cast<const Bytef*>(sPacked.data()), sPacked.size());
    // Data longer than announced makes uncompress fail, shorter data leaves uLen below dwPlain;
    // both are refused, so a caller may index sOut up to dwPlain.
    return rc == Z_OK && uLen == dwPlain;
}

bool bFmaDeflate(const std::string& sPlain, std::string& sOut) {
    // compressBound is the worst case for this input, so the buffer cannot run out; the surplus is
    // cut off after packing.
    uLongf uLen = compressBound(sPlain.size());
    sOut.assign(uLen, '\0');
    if (compress2(reinterpret_cast<Bytef*>(sOut.data()), &uLen,
                  reinterpret_cast<const Bytef*>(sPlain.data()), sPlain.size(), 9) != Z_OK)
        return false;
    sOut.resize(uLen);
    return true;
}

void vFmaDamaged(const std::string& sPath, const char* pszWhy) {
    iBugOut(0, "[FmaGroup] %s: group file damaged (%s)", sPath.empty() ? "(memory)" : sPath.c_str(), pszWhy);
}

bool bFmaReadU32(std::istream& s, uint32_t& dw) {
    unsigned char ab[4];
    if (!s.read(reinterpret_cast<char*>(ab), 4)) return false;
    // Takes the bytes in the machine's own order, matching bWrite, which writes its two sizes
    // straight from memory.
    std::memcpy(&dw, ab, 4);
    return true;
}

void vFmaPutU16(std::string& s, uint16_t w) {
    s.push_back(static_cast<char>(w & 0xFF));
    s.push_back(static_cast<char>(w >> 8));
}

// Leading decimal digits as a number (0 when there are none); false beyond 9 digits.
bool bFmaLeadingNumber(const std::string& s, size_t uFrom, long& lOut, size_t& uEnd) {
    lOut = 0;
    uEnd = uFrom;
    while (uEnd < s.size() && s[uEnd] >= '0' && s[uEnd] <= '9') {
        // Nine digits reach 999999999, which still fits a 32-bit long; a tenth digit ends in false
        // with lOut partly built. No digit at all is a success with uEnd equal to uFrom, so
        // callers that need a number test for that themselves.
        if (uEnd - uFrom >= 9) return false;
        lOut = lOut * 10 + (s[uEnd] - '0');
        ++uEnd;
    }
    return true;
}

bool bStartsNoCase(const std::string& s, const char* pszPrefix) {
    const size_t n = std::strlen(pszPrefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != pszPrefix[i]) return false;
    return true;
}

std::string sFmaMessage(const char* pszFormat, const std::string& sText) {
    char buf[256];
    // The format must take exactly one string. The text is cut to 32 bytes, which keeps a long
    // input from crowding out the rest of the message.
    std::snprintf(buf, sizeof buf, pszFormat, sText.substr(0, 32).c_str());
    return buf;
}

}  // namespace

// ---- nodes and references ----

TNode TNode::tNumber(double d) {
    TNode t;
    t.cKind = kNodeNumber;
    // The double is copied byte by byte because ab is a plain byte array without the alignment of
    // a double.
    std::memcpy(t.ab, &d, 8);
    return t;
}
TNode TNode::tOperator(uint8_t c) {
    TNode t;
    t.cKind = kNodeOperator;
    t.ab[0] = c;
    return t;
}
TNode TNode::tCall(uint8_t cKindCall, uint8_t cTable, uint16_t wIndex) {
    TNode t;
    t.cKind = cKindCall;
    t.ab[0] = cTable;
    t.vSetIndex(wIndex);
    return t;
}
TNode TNode::tParam(uint8_t c) {
    TNode t;
    t.cKind = kNodeParam;
    t.ab[0] = c;
    return t;
}
TNode TNode::tBarOffset(int16_t s) {
    TNode t;
    t.cKind = kNodeBarOffset;
    // Low byte first: -2 is 0xFFFE and is stored as FE, FF. Going through uint16_t keeps the shift
    // free of sign bits.
    t.ab[0] = static_cast<uint8_t>(s);
    t.ab[1] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
    return t;
}
TNode TNode::tBracket() {
    TNode t;
    t.cKind = kNodeBracket;
    return t;
}
double TNode::dNumber() const {
    double d;
    std::memcpy(&d, ab, 8);
    return d;
}
// Tests the bytes, not the value: a literal 0 looks the same as an unused slot, while -0.0 has its
// sign bit set and counts as filled.
bool TNode::bIsEmptySlot() const {
    if (cKind != kNodeNumber) return false;
    for (uint8_t b : ab)
        if (b) return false;
    return true;
}

bool TNode::operator==(const TNode& o) const {
    if (cKind != o.cKind) return false;
    switch (cKind) {
        case kNodeNumber: return dNumber() == o.dNumber();
        case kNodeCall:
        // A call is identified by its table byte and index; whatever else lies in ab does not take
        // part.
        case kNodeCallArgs: return ab[0] == o.ab[0] && wIndex() == o.wIndex();
        case kNodeBarOffset: return sBars() == o.sBars();
        case kNodeOperator:
        case kNodeParam: return ab[0] == o.ab[0];
        default: return false;
    }
}

bool TNode::operator<(const TNode& o) const {
    if (cKind != o.cKind) return cKind < o.cKind;
    switch (cKind) {
        case kNodeNumber: return dNumber() < o.dNumber();
        case kNodeCall:
        case kNodeCallArgs:
            if (ab[0] != o.ab[0]) return ab[0] < o.ab[0];
            return wIndex() < o.wIndex();
        case kNodeBarOffset: return sBars() < o.sBars();
        case kNodeOperator:
        // The byte is compared as signed, so 0x80 (-128) sorts before 0x01. A table sorted by this
        // order has to be searched by the same order.
        case kNodeParam: return static_cast<int8_t>(ab[0]) < static_cast<int8_t>(o.ab[0]);
        default: return false;
    }
}

// abYear[1] lands in the top byte, then abYear[0], month and day, so with the year's low byte
// first comparing two results as numbers compares the dates.
uint32_t TFunctionRef::dwDate() const {
    return static_cast<uint32_t>(cDay) | (static_cast<uint32_t>(cMonth) << 8) |
           (static_cast<uint32_t>(abYear[0]) << 16) | (static_cast<uint32_t>(abYear[1]) << 24);
}

namespace {
// Fifteen characters are the full width of szStock, whose sixteenth byte bLoadFormulaFrom sets to
// zero.
int iFmaCompareStock(const char* a, const char* b) { return strncasecmp(a, b, 15); }

// Three-way result as with strcmp: the first field that differs decides. The sequence namespace,
// name, stock, arguments, binding, period, date, time is the sort order of references, so moving a
// field reorders tables sorted by it.
int iFmaCompareRefs(const TFunctionRef& a, const TFunctionRef& b) {
    if (int c = iCompareFmaName(a.szNamespace, b.szNamespace)) return c;
    if (int c = iCompareFmaName(a.szName, b.szName)) return c;
    if (int c = iFmaCompareStock(a.szStock, b.szStock)) return c;
    for (int i = 0; i < 8; ++i) {
        // Nodes offer only a less-than here, so it is asked both ways; when neither is less, the
        // next argument decides.
        if (a.atArgs[i] < b.atArgs[i]) return -1;
        if (b.atArgs[i] < a.atArgs[i]) return 1;
    }
    if (a.cBinding != b.cBinding) return a.cBinding < b.cBinding ? -1 : 1;
    if (a.cPeriodKind != b.cPeriodKind) return a.cPeriodKind < b.cPeriodKind ? -1 : 1;
    if (a.cPeriodCount != b.cPeriodCount) return a.cPeriodCount < b.cPeriodCount ? -1 : 1;
    if (a.dwDate() != b.dwDate()) return a.dwDate() < b.dwDate() ? -1 : 1;
    if (a.wTime() != b.wTime()) return a.wTime() < b.wTime() ? -1 : 1;
    return 0;
}
}  // namespace

// Looks at the same fields as iFmaCompareRefs. A field added to one belongs in the other too, or
// equality and order would disagree about it.
bool TFunctionRef::operator==(const TFunctionRef& o) const {
    if (iCompareFmaName(szNamespace, o.szNamespace) || iCompareFmaName(szName, o.szName) ||
        iFmaCompareStock(szStock, o.szStock))
        return false;
    for (int i = 0; i < 8; ++i)
        if (!(atArgs[i] == o.atArgs[i])) return false;
    return cBinding == o.cBinding && cPeriodKind == o.cPeriodKind && cPeriodCount == o.cPeriodCount &&
           dwDate() == o.dwDate() && wTime() == o.wTime();
}

bool TFunctionRef::operator<(const TFunctionRef& o) const { return iFmaCompareRefs(*this, o) < 0; }

// ---- names and words ----

// A name of ASCII bytes alone compares without regard to case, a name
// holding Big5 bytes exactly: each name by its own rule, so that the order
// is one order. Choosing the rule by the pair (both names' bytes within the
// shorter length) put "B甲" before "_甲" but "_甲" before "a" before "B甲",
// and sorted tables and their look-ups disagreed.
int iCompareFmaName(const char* a, const char* b) {
    auto bAscii = [](const unsigned char* p) {
        for (; *p; ++p)
            if (*p >= 0x80) return false;
        return true;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    const bool bFoldP = bAscii(p), bFoldQ = bAscii(q);
    auto fold = [](unsigned char c, bool bFold) {
        return bFold && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    };
    for (;; ++p, ++q) {
        const unsigned char cp = fold(*p, bFoldP), cq = fold(*q, bFoldQ);
        // Bytes are compared unsigned, so Big5 bytes sort after ASCII ones. When one name ends
        // first, its zero byte is the smaller: "MA" comes before "MA5".
        if (cp != cq) return cp < cq ? -1 : 1;
        if (cp == 0) return 0;
    }
}

void vCopyFmaName(char* pszDest, size_t uMax, const std::string& s) {
    // The cut falls between characters, never inside a two-byte one. pszDest must have room for
    // uMax + 1 bytes; all that follows the text is zeroed, which ends the string and leaves no old
    // bytes in headers that are written to file as they lie in memory.
    const size_t n = N_Platform::uBig5CutPos(s, uMax);
    std::memcpy(pszDest, s.data(), n);
    std::memset(pszDest + n, 0, uMax + 1 - n);
}

bool bParsePeriodWord(const std::string& sWord, uint8_t& cKind, uint8_t& cCount, std::string& sError) {
    long n = 0;
    size_t uEnd = 0;
    int iKind = 0;
    size_t uSkip = 0;
    if (bStartsNoCase(sWord, "min")) iKind = 1, uSkip = 3;
    else if (bStartsNoCase(sWord, "day")) iKind = 3, uSkip = 3;
    else if (bStartsNoCase(sWord, "week")) iKind = 4, uSkip = 4;
    else if (bStartsNoCase(sWord, "month")) iKind = 5, uSkip = 5;
    bool bOk = iKind != 0 && bFmaLeadingNumber(sWord, uSkip, n, uEnd);
    // Minutes divisible by five become kind 2 with the count in fives: "min15" gives kind 2, count
    // 3, while "min7" stays kind 1, count 7. This also brings more minutes within the one-byte
    // count: "min1275" becomes 255 and passes, "min1280" becomes 256 and is refused.
    if (bOk && iKind == 1 && n % 5 == 0) iKind = 2, n /= 5;
    // A word without a number means one period, so "day" equals "day1". As the default comes after
    // the division, "min" alone gives the same pair as "min5".
    if (n == 0) n = 1;
    // The count is one byte in headers and references: larger ones are refused.
    if (!bOk || n > 255) {
        sError = sFmaMessage("[ %s ]這個時間區間不合法", sWord);
        return false;
    }
    // The outputs are set only here; after a refusal they keep what the caller had in them.
    cKind = static_cast<uint8_t>(iKind);
    cCount = static_cast<uint8_t>(n);
    return true;
}

bool bParseFmaDate(const std::string& sText, int& iYear, int& iMonth, int& iDay, std::string& sError) {
    const std::string s = sText.substr(0, 32);
    long y = 0, m = 0, d = 0;
    size_t p = 0, e = 0;
    // e > p demands at least one digit in each part, since bFmaLeadingNumber accepts none.
    bool bOk = bFmaLeadingNumber(s, p, y, e) && e > p && e < s.size() && s[e] == '/';
    if (bOk) p = e + 1, bOk = bFmaLeadingNumber(s, p, m, e) && e > p && e < s.size() && s[e] == '/';
    if (bOk) p = e + 1, bOk = bFmaLeadingNumber(s, p, d, e) && e > p;
    // A year below 1000 is taken as a year of the Republic of China calendar: 113/5/20 becomes
    // 2024/5/20. The shift comes before the range check, which would otherwise refuse every such
    // year.
    if (bOk && y < 1000) y += 1911;
    if (!bOk || y < 1900 || y > 3000 || m < 1 || m > 12 || d < 1 || d > 31) {
        sError = sFmaMessage("[ %s ]這個日期不合法", sText);
        return false;
    }
    iYear = static_cast<int>(y), iMonth = static_cast<int>(m), iDay = static_cast<int>(d);
    return true;
}

bool bParseFmaTime(const std::string& sText, int& iHour, int& iMinute, std::string& sError) {
    const std::string s = sText.substr(0, 32);
    long h = 0, m = 0;
    size_t p = 0, e = 0;
    bool bOk = bFmaLeadingNumber(s, p, h, e) && e > p && e < s.size() && s[e] == ':';
    if (bOk) p = e + 1, bOk = bFmaLeadingNumber(s, p, m, e) && e > p;
    // Upper bounds are enough, because bFmaLeadingNumber reads digits only and cannot return a
    // negative number.
    if (!bOk || h > 23 || m > 59) {
        sError = sFmaMessage("[ %s ]這個時間不合法", sText);
        return false;
    }
    iHour = static_cast<int>(h), iMinute = static_cast<int>(m);
    return true;
}

void vWriteNodeArchive(std::ostream& s, const std::vector<TNode>& nodes) {
    vWritePackedString(s, "Expr");
    WriteCompactInt(s, static_cast<int32_t>(nodes.size()));
    // Nodes go out as they lie in memory, nine bytes each, which relies on TNode having no
    // padding.
    if (!nodes.empty()) s.write(reinterpret_cast<const char*>(nodes.data()), static_cast<std::streamsize>(nodes.size() * 9));
}

void vReadNodeArchive(std::istream& s, std::vector<TNode>& nodes) {
    nodes.clear();
    std::string sTag;
    vReadPackedString(s, sTag);
    if (!s || sTag != "Expr") {
        // There is no return value: a wrong tag or count shows only in the stream's fail state,
        // which the caller has to test.
        s.setstate(std::ios::failbit);
        return;
    }
    int32_t n = 0;
    ReadCompactInt(s, n);
    if (!s || n < 0) {
        s.setstate(std::ios::failbit);
        return;
    }
    // Nodes are appended as they arrive instead of sizing the list by n, so a damaged count cannot
    // demand a huge allocation. A short read ends the loop and leaves the stream failed, with the
    // nodes read so far in the list.
    for (int32_t i = 0; i < n && s; ++i) {
        TNode t;
        if (s.read(reinterpret_cast<char*>(&t), 9)) nodes.push_back(t);
    }
}

// ---- the group ----

CFmaGroup::CFmaGroup() = default;

void CFmaGroup::vSetGroupName(const std::string& s) { vCopyFmaName(m_tHeader.szName, 32, s); }

int CFmaGroup::iFind(const char* pszName) const {
    for (size_t i = 0; i < m_vHeaders.size(); ++i)
        if (iCompareFmaName(m_vHeaders[i].szName, pszName) == 0) return static_cast<int>(i);
    return -1;
}

bool CFmaGroup::bAddFormula(const TFmaHeader& h, const std::vector<TNode>& nodes,
                            const std::vector<TFunctionRef>& refs, const std::string& sComment) {
    TFmaHeader t = h;
    // The name is ended before iFind runs, because the comparison reads up to the zero byte.
    t.szName[31] = 0;
    t.cZero = 0;
    t.szPetName[32] = 0;
    // Names are unique within a group by the rule of iCompareFmaName: "ma" is refused when "MA" is
    // present, and the group stays unchanged.
    if (iFind(t.szName) >= 0) return false;
    m_vHeaders.push_back(t);
    m_vNodes.push_back(nodes);
    m_vRefs.push_back(refs);
    m_vIndex.resize(m_vHeaders.size());
    // A file may have held fewer comments than formulas. Sizing the list to the headers first
    // makes back() the slot of the new formula and not of an older one.
    m_vComments.resize(m_vHeaders.size());
    m_vComments.back() = sComment;
    return true;
}

bool CFmaGroup::bGetFormulaHeader(const char* pszName, TFmaHeader& h) const {
    const int i = iFind(pszName);
    if (i < 0) return false;
    h = m_vHeaders[static_cast<size_t>(i)];
    return true;
}

bool CFmaGroup::bGetFormulaCode(const char* pszName, std::vector<TNode>& nodes, std::vector<TFunctionRef>& refs) {
    if (m_vNodes.size() != m_vHeaders.size() || m_vRefs.size() != m_vHeaders.size()) return false;
    const int i = iFind(pszName);
    if (i < 0) return false;
    const size_t u = static_cast<size_t>(i);
    // An empty node list in a loaded group stands for a block not read yet. A formula that really
    // has no nodes is therefore read again at each request.
    if (m_vNodes[u].empty() && m_bLoaded && !bLoadFormula(u)) return false;
    nodes = m_vNodes[u];
    refs = m_vRefs[u];
    return true;
}

bool CFmaGroup::bGetHeader(TFmaGroupHeader& h) const {
    if (!m_bLoaded) return false;
    h = m_tHeader;
    return true;
}

bool CFmaGroup::bListPublicFormulas(std::vector<TListed>& list) const {
    // Emptied before the check, so the caller is not left with an earlier list when the result is
    // false.
    list.clear();
    if (!m_bLoaded) return false;
    for (size_t i = 0; i < m_vHeaders.size(); ++i)
        if (!m_vHeaders[i].cPrivate) list.push_back({m_vHeaders[i], sGetFormulaComment(i)});
    return true;
}

std::string CFmaGroup::sEncodeComments() const {
    std::string s;
    // The count includes the group's own comment, which comes first: two formulas give a count of
    // 3, then three texts, each behind a two-byte length. vDecodeComments relies on this order.
    vFmaPutU16(s, static_cast<uint16_t>(m_vHeaders.size() + 1));
    auto put = [&s](const std::string& t) {
        // The cut keeps length and text in step. A text that long makes the whole block exceed
        // 65535 bytes, which bWrite refuses.
        const size_t n = t.size() > 0xFFFF ? 0xFFFF : t.size();
        vFmaPutU16(s, static_cast<uint16_t>(n));
        s.append(t, 0, n);
    };
    put(m_sGroupComment);
    for (size_t i = 0; i < m_vHeaders.size(); ++i) put(sGetFormulaComment(i));
    return s;
}

void CFmaGroup::vDecodeComments(const unsigned char* p, size_t n) {
    m_sGroupComment.clear();
    m_vComments.clear();
    if (n < 2) return;
    const unsigned uCount = p[0] | (p[1] << 8);
    size_t pos = 2;
    for (unsigned k = 0; k < uCount; ++k) {
        if (pos + 2 > n) break;
        const size_t len = p[pos] | (p[pos + 1] << 8);
        // Decoding stops at the first text that would run past the block and keeps the ones before
        // it, so m_vComments can end up shorter than m_vHeaders.
        if (pos + 2 + len > n) break;
        std::string t(reinterpret_cast<const char*>(p + pos + 2), len);
        pos += 2 + len;
        if (k == 0) m_sGroupComment = t;
        else m_vComments.push_back(t);
    }
}

bool CFmaGroup::bWrite(std::iostream& s) {
    if (!s || m_vNodes.size() != m_vHeaders.size() || m_vRefs.size() != m_vHeaders.size()) return false;
    // Counts are 16-bit in the layout and the index.
    if (m_vHeaders.size() > 0xFFFF) {
        iBugOut(0, "[FmaGroup] %zu formulas: a group holds at most 65535", m_vHeaders.size());
        return false;
    }
    // Checked before anything is written, because the casts to uint16_t below would silently drop
    // the upper bits.
    for (size_t i = 0; i < m_vHeaders.size(); ++i)
        if (m_vNodes[i].size() > 0xFFFF || m_vRefs[i].size() > 0xFFFF) {
            iBugOut(0, "[FmaGroup] formula %s: more than 65535 nodes or references", m_vHeaders[i].szName);
            return false;
        }
    const std::string sComments = sEncodeComments();
    if (sComments.size() > 0xFFFF) {
        iBugOut(0, "[FmaGroup] the comments of group %s exceed 65535 bytes", m_tHeader.szName);
        return false;
    }
    const uint16_t n = static_cast<uint16_t>(m_vHeaders.size());
    std::vector<TFmaBlockIndex> index(n);

    T_FileLayoutHeader layout(kGroupLayoutKind);
    T_FileLayoutEntry* e = layout.pSetEntryCount(kEntCount);
    const uint16_t awSize[kEntCount] = {sizeof(TFmaGroupHeader), sizeof(TFmaHeader), sizeof(TFmaBlockIndex),
                                        sizeof(TNode), sizeof(TFunctionRef), 1};
    // Nodes and references get a count of 0 here since their numbers differ per formula and stand
    // in the index; only their record sizes matter. Comments are counted in bytes, as records of
    // size 1.
    const uint16_t awCount[kEntCount] = {1, n, n, 0, 0, static_cast<uint16_t>(sComments.size())};
    for (int k = 0; k < kEntCount; ++k) e[k] = {static_cast<uint16_t>(k), awSize[k], awCount[k]};
    if (!layout.bWriteLayout(s)) return false;

    // Group header, formula headers, comments: bRead walks the inflated block in this same
    // sequence.
    std::string sPlain(reinterpret_cast<const char*>(&m_tHeader), sizeof m_tHeader);
    if (n) sPlain.append(reinterpret_cast<const char*>(m_vHeaders.data()), n * sizeof(TFmaHeader));
    sPlain += sComments;
    std::string sPacked;
    if (!bFmaDeflate(sPlain, sPacked)) {
        iBugOut(0, "[FmaGroup] group %s: compression failed", m_tHeader.szName);
        return false;
    }
    const uint32_t adw[2] = {static_cast<uint32_t>(sPacked.size()), static_cast<uint32_t>(sPlain.size())};
    s.write(reinterpret_cast<const char*>(adw), 8);
    s.write(sPacked.data(), static_cast<std::streamsize>(sPacked.size()));
    // Block offsets are known only once the blocks are written, so an empty index is put down
    // first to hold the space and is overwritten at this position afterwards.
    const std::streamoff posIndex = s.tellp();
    if (n) s.write(reinterpret_cast<const char*>(index.data()), n * sizeof(TFmaBlockIndex));
    for (uint16_t i = 0; i < n; ++i) {
        std::string sBlock;
        if (!m_vNodes[i].empty())
            sBlock.append(reinterpret_cast<const char*>(m_vNodes[i].data()), m_vNodes[i].size() * sizeof(TNode));
        if (!m_vRefs[i].empty())
            sBlock.append(reinterpret_cast<const char*>(m_vRefs[i].data()), m_vRefs[i].size() * sizeof(TFunctionRef));
        if (!bFmaDeflate(sBlock, sPacked)) {
            iBugOut(0, "[FmaGroup] formula %s: compression failed", m_vHeaders[i].szName);
            return false;
        }
        // The offset is taken before the block is written and counts from the start of the stream,
        // where bLoadFormulaFrom seeks to it; the stream must therefore hold nothing but this
        // group.
        index[i] = {static_cast<uint32_t>(s.tellp()), static_cast<uint32_t>(sPacked.size()),
                    static_cast<uint32_t>(sBlock.size()), static_cast<uint16_t>(m_vNodes[i].size()),
                    static_cast<uint16_t>(m_vRefs[i].size())};
        s.write(sPacked.data(), static_cast<std::streamsize>(sPacked.size()));
    }
    s.seekp(posIndex);
    if (n) s.write(reinterpret_cast<const char*>(index.data()), n * sizeof(TFmaBlockIndex));
    if (!s || !layout.bWriteLayout(s)) return false;
    m_vIndex = index;
    return true;
}

bool CFmaGroup::bRead(std::istream& s, uint32_t dwLength) {
    if (!s) return false;
    T_FileLayoutHeader layout(kGroupLayoutKind);
    if (!layout.bReadLayout(s, dwLength)) {
        vFmaDamaged(m_sPath, "length or layout kind");
        return false;
    }
    T_FileLayoutEntry ent[kEntCount];
    for (int k = 0; k < kEntCount; ++k) {
        // Entries are found by id, so their sequence in the table does not matter.
        const T_FileLayoutEntry* p = layout.pFindEntry(static_cast<uint16_t>(k));
        if (!p) {
            vFmaDamaged(m_sPath, "layout entry missing");
            return false;
        }
        ent[k] = *p;
    }
    uint32_t dwC = 0, dwP = 0;
    if (!bFmaReadU32(s, dwC) || !bFmaReadU32(s, dwP)) {
        vFmaDamaged(m_sPath, "short header block");
        return false;
    }
    // The first block starts behind the layout and the two four-byte sizes just read.
    const uint64_t uPos = layout.uSize() + 8u;
    const uint64_t uNeed = static_cast<uint64_t>(ent[kEntGroup].wRecordSize) +
                           static_cast<uint64_t>(ent[kEntHeader].wRecordSize) * ent[kEntHeader].wRecordCount +
                           ent[kEntComment].wRecordCount;
    const uint64_t uIndexBytes = static_cast<uint64_t>(ent[kEntIndex].wRecordSize) * ent[kEntIndex].wRecordCount;
    // The sums are 64-bit, so damaged 32-bit sizes cannot wrap and slip through. uNeed within dwP
    // is what keeps the copying of headers and comments below inside sPlain.
    if (uPos + dwC + uIndexBytes > dwLength || !bFmaPlainSizePlausible(dwC, dwP) || uNeed > dwP ||
        ent[kEntIndex].wRecordCount != ent[kEntHeader].wRecordCount) {
        vFmaDamaged(m_sPath, "sizes do not fit");
        return false;
    }
    std::string sPacked(dwC, '\0'), sPlain;
    if (!s.read(sPacked.data(), dwC) || !bFmaInflateExact(sPacked, dwP, sPlain)) {
        vFmaDamaged(m_sPath, "header block does not inflate");
        return false;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sPlain.data());
    TFmaGroupHeader tGroup;
    std::memcpy(&tGroup, p, std::min<size_t>(ent[kEntGroup].wRecordSize, sizeof tGroup));
    tGroup.szName[32] = 0;
    size_t pos = ent[kEntGroup].wRecordSize;
    const size_t n = ent[kEntHeader].wRecordCount;
    std::vector<TFmaHeader> headers(n);
    // Steps by the record size named in the file, not by the size of the struct. A shorter record
    // leaves the end of the header zero; of a longer one the surplus is skipped.
    for (size_t i = 0; i < n; ++i, pos += ent[kEntHeader].wRecordSize) {
        std::memset(static_cast<void*>(&headers[i]), 0, sizeof(TFmaHeader));
        std::memcpy(&headers[i], p + pos, std::min<size_t>(ent[kEntHeader].wRecordSize, sizeof(TFmaHeader)));
        // The file's bytes need not hold a terminator, and the name comparison runs until it meets
        // one.
        headers[i].szName[31] = 0;
        headers[i].szPetName[32] = 0;
    }
    std::vector<TFmaBlockIndex> index(n);
    std::string sIndex(uIndexBytes, '\0');
    if (uIndexBytes && !s.read(sIndex.data(), static_cast<std::streamsize>(uIndexBytes))) {
        vFmaDamaged(m_sPath, "short index");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        std::memcpy(&index[i], sIndex.data() + i * ent[kEntIndex].wRecordSize,
                    std::min<size_t>(ent[kEntIndex].wRecordSize, sizeof(TFmaBlockIndex)));
    // Members change only from here on, when all reading has succeeded: a damaged file leaves the
    // group that was loaded before intact.
    m_tHeader = tGroup;
    m_vHeaders = std::move(headers);
    m_vIndex = std::move(index);
    // pos now stands behind the last header, where the comments begin.
    if (ent[kEntComment].wRecordCount) vDecodeComments(p + pos, ent[kEntComment].wRecordCount);
    else m_sGroupComment.clear(), m_vComments.clear();
    // One empty list per formula marks the code as not yet read; the two record sizes are kept for
    // the moment when a block is inflated.
    m_vNodes.assign(n, {});
    m_vRefs.assign(n, {});
    m_wNodeSize = ent[kEntNode].wRecordSize;
    m_wRefSize = ent[kEntRef].wRecordSize;
    m_bLoaded = true;
    return true;
}

bool CFmaGroup::bLoadFormulaFrom(std::istream& s, uint32_t dwLength, size_t i) {
    T_FileLayoutHeader layout(kGroupLayoutKind);
    if (i >= m_vIndex.size() || !layout.bReadLayout(s, dwLength)) return false;
    const TFmaBlockIndex& x = m_vIndex[i];
    // What the node and reference loops will step over. Being held to dwPlain below, it keeps both
    // loops within the inflated block.
    const uint64_t uNeed = static_cast<uint64_t>(x.wNodes) * m_wNodeSize + static_cast<uint64_t>(x.wRefs) * m_wRefSize;
    if (static_cast<uint64_t>(x.dwOffset) + x.dwCompressed > dwLength || !bFmaPlainSizePlausible(x.dwCompressed, x.dwPlain) ||
        uNeed > x.dwPlain) {
        vFmaDamaged(m_sPath, "formula block does not fit");
        return false;
    }
    s.seekg(x.dwOffset);
    std::string sPacked(x.dwCompressed, '\0'), sPlain;
    if (!s.read(sPacked.data(), x.dwCompressed) || !bFmaInflateExact(sPacked, x.dwPlain, sPlain)) {
        vFmaDamaged(m_sPath, "formula block does not inflate");
        return false;
    }
    std::vector<TNode> nodes(x.wNodes);
    std::vector<TFunctionRef> refs(x.wRefs);
    size_t pos = 0;
    for (auto& t : nodes) {
        std::memset(static_cast<void*>(&t), 0, sizeof t);
        std::memcpy(&t, sPlain.data() + pos, std::min<size_t>(m_wNodeSize, sizeof t));
        // Advances by the file's record size while copying at most the struct's, the same rule as
        // for the headers in bRead.
        pos += m_wNodeSize;
    }
    for (auto& r : refs) {
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        std::memcpy(&r, sPlain.data() + pos, std::min<size_t>(m_wRefSize, sizeof r));
        r.szNamespace[32] = 0;
        r.szName[32] = 0;
        r.szStock[15] = 0;
        pos += m_wRefSize;
    }
    // Stored only after the whole block was good, so a failure cannot leave nodes without their
    // references.
    m_vNodes[i] = std::move(nodes);
    m_vRefs[i] = std::move(refs);
    return true;
}

bool CFmaGroup::bLoadFormula(size_t i) {
    if (i >= m_vHeaders.size() || m_vNodes.size() != m_vHeaders.size()) return false;
    // Cleared first, so after a failed load the formula counts as unread and the next request
    // tries again.
    m_vNodes[i].clear();
    m_vRefs[i].clear();
    // The flag decides, not m_sPath: bLoadMemory leaves the path of an earlier file in place, and
    // reading there would fetch blocks of another group.
    if (m_bFromMemory) {
        std::istringstream s(m_sMemory);
        return bLoadFormulaFrom(s, static_cast<uint32_t>(m_sMemory.size()), i);
    }
    if (m_sPath.empty()) return false;
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(m_sPath), f);
    if (!f) return false;
    f.seekg(0, std::ios::end);
    const std::streamoff len = f.tellg();
    // Lengths and offsets are 32-bit in this format; a larger file is refused instead of having
    // its length cut.
    if (len < 0 || len > 0xFFFFFFFFll) return false;
    return bLoadFormulaFrom(f, static_cast<uint32_t>(len), i);
}

bool CFmaGroup::bLoadFile(const std::string& sPath) {
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(sPath), f);
    if (!f) return false;
    f.seekg(0, std::ios::end);
    const std::streamoff len = f.tellg();
    if (len < 0 || len > 0xFFFFFFFFll) return false;
    const std::string sOld = m_sPath;
    m_sPath = sPath;  // named in the trace of a damaged file
    if (!bRead(f, static_cast<uint32_t>(len))) {
        // After a failure the group still holds its former formulas, and bLoadFormula needs the
        // former path to fetch their code.
        m_sPath = sOld;
        return false;
    }
    m_bFromMemory = false;
    // The kept bytes of a group loaded from memory are dropped only now, since until bRead
    // succeeds that group may still need them.
    m_sMemory.clear();
    return true;
}

bool CFmaGroup::bLoadMemory(const std::string& sBytes) {
    if (sBytes.size() > 0xFFFFFFFFull) return false;
    std::istringstream s(sBytes);
    if (!bRead(s, static_cast<uint32_t>(sBytes.size()))) return false;
    // The whole input is kept because bRead leaves the formula blocks packed, and they are
    // inflated from this copy on request.
    m_sMemory = sBytes;
    m_bFromMemory = true;
    return true;
}

bool CFmaGroup::bSaveFile(const std::string& sPath) {
    // The file is built in memory first: bWrite has to seek back to fill in the index, and when it
    // fails no file has been touched.
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    if (!bWrite(ss)) return false;
    // Replaced as one step: a failed write keeps the old group file.
    return bWriteFileAtomic(sPath, ss.str());
}
