#pragma once
// Formula groups: the compiled records a formula is made of (postfix nodes,
// the reference table, the per-formula header), the in-memory group and its
// ".FMA" file, the name comparison and the period, date and time words.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "group files are little-endian");

enum : uint8_t {
    kNodeNumber = 0, kNodeOperator = 1, kNodeCall = 2, kNodeCallArgs = 3,
    kNodeParam = 4, kNodeBarOffset = 5, kNodeBracket = 6
};
enum : uint8_t {
    kOpEq = 13, kOpLe = 14, kOpGe = 15, kOpNe = 16, kOpAnd = 17, kOpOr = 18
};

// One postfix element: byte 0 the kind, bytes 1-8 by kind, unused bytes 0.
struct TNode {
    uint8_t cKind = 0;
    uint8_t ab[8] = {};

    static TNode tNumber(double d);
    static TNode tOperator(uint8_t cCode);
    static TNode tCall(uint8_t cKindCall, uint8_t cTable, uint16_t wIndex);
    static TNode tParam(uint8_t cParamIndex);
    static TNode tBarOffset(int16_t sBars);
    static TNode tBracket();

    double dNumber() const;
    uint8_t cCode() const { return ab[0]; }
    uint8_t cTable() const { return ab[0]; }
    uint16_t wIndex() const { return static_cast<uint16_t>(ab[1] | (ab[2] << 8)); }
    void vSetIndex(uint16_t w) { ab[1] = static_cast<uint8_t>(w); ab[2] = static_cast<uint8_t>(w >> 8); }
    int16_t sBars() const { return static_cast<int16_t>(ab[0] | (ab[1] << 8)); }
    bool bIsEmptySlot() const;

    bool operator==(const TNode& o) const;
    bool operator<(const TNode& o) const;
};
static_assert(sizeof(TNode) == 9);

// One entry of a formula's reference table.
struct TFunctionRef {
    char szNamespace[33] = {};
    char szName[33] = {};
    char szStock[16] = {};
    TNode atArgs[8] = {};
    uint8_t cBinding = 0;
    uint8_t cPeriodKind = 0;
    uint8_t cPeriodCount = 0;
    uint8_t cDay = 0;
    uint8_t cMonth = 0;
    uint8_t abYear[2] = {};
    uint8_t cMinute = 0;
    uint8_t cHour = 0;

    int iYear() const { return static_cast<int16_t>(abYear[0] | (abYear[1] << 8)); }
    void vSetYear(int i) { abYear[0] = static_cast<uint8_t>(i); abYear[1] = static_cast<uint8_t>(i >> 8); }
    uint32_t dwDate() const;
    uint16_t wTime() const { return static_cast<uint16_t>(cMinute | (cHour << 8)); }

    bool operator==(const TFunctionRef& o) const;
    bool operator<(const TFunctionRef& o) const;
};
static_assert(sizeof(TFunctionRef) == 163);

struct TFmaHeader {
    char szName[32] = {};
    uint8_t cZero = 0;
    char szPetName[33] = {};
    uint8_t cBinding = 0;
    uint8_t cPeriodKind = 3;
    uint8_t cPeriodCount = 1;
    uint8_t cPrivate = 0;
    uint8_t cCondition = 0;
    uint8_t cMaxParam = 0;
    double adDefaults[8] = {};
};
static_assert(sizeof(TFmaHeader) == 136);

struct TFmaGroupHeader {
    char szName[33] = {};
    uint8_t abReserved[264] = {};
};
static_assert(sizeof(TFmaGroupHeader) == 297);

struct TFmaBlockIndex {
    uint32_t dwOffset = 0;
    uint32_t dwCompressed = 0;
    uint32_t dwPlain = 0;
    uint16_t wNodes = 0;
    uint16_t wRefs = 0;
};
static_assert(sizeof(TFmaBlockIndex) == 16);

// Formula, namespace and function names: ASCII case ignored unless either
// text has a byte of 0x80 or above within the shorter length.
int iCompareFmaName(const char* a, const char* b);
// Copies a name into a fixed field of uMax characters plus NUL, never
// splitting a double-byte character.
void vCopyFmaName(char* pszDest, size_t uMax, const std::string& s);

// Period, date and time words. On refusal sError holds the message.
bool bParsePeriodWord(const std::string& sWord, uint8_t& cKind, uint8_t& cCount, std::string& sError);
bool bParseFmaDate(const std::string& sText, int& iYear, int& iMonth, int& iDay, std::string& sError);
bool bParseFmaTime(const std::string& sText, int& iHour, int& iMinute, std::string& sError);

// The node list in a template archive: "Expr", a compact count, the nodes.
void vWriteNodeArchive(std::ostream& s, const std::vector<TNode>& nodes);
void vReadNodeArchive(std::istream& s, std::vector<TNode>& nodes);

class CFmaGroup {
public:
    struct TListed {
        TFmaHeader tHeader;
        std::string sComment;
    };

    CFmaGroup();

    bool bLoadFile(const std::string& sPath);
    bool bLoadMemory(const std::string& sBytes);
    bool bSaveFile(const std::string& sPath);
    bool bRead(std::istream& s, uint32_t dwLength);
    bool bWrite(std::iostream& s);
    bool bLoadFormula(size_t i);

    bool bAddFormula(const TFmaHeader& h, const std::vector<TNode>& nodes,
                     const std::vector<TFunctionRef>& refs, const std::string& sComment);
    bool bGetFormulaHeader(const char* pszName, TFmaHeader& h) const;
    bool bGetFormulaCode(const char* pszName, std::vector<TNode>& nodes, std::vector<TFunctionRef>& refs);
    bool bGetHeader(TFmaGroupHeader& h) const;
    bool bListPublicFormulas(std::vector<TListed>& list) const;

    const std::string& sGetComment() const { return m_sGroupComment; }
    std::string sGetFormulaComment(size_t i) const { return i < m_vComments.size() ? m_vComments[i] : std::string(); }
    void vSetGroupName(const std::string& s);
    void vSetGroupComment(const std::string& s) { m_sGroupComment = s; }
    bool bIsLoaded() const { return m_bLoaded; }
    size_t uFormulaCount() const { return m_vHeaders.size(); }
    const std::vector<TFmaHeader>& vHeaders() const { return m_vHeaders; }
    const std::string& sPath() const { return m_sPath; }

private:
    int iFind(const char* pszName) const;
    bool bLoadFormulaFrom(std::istream& s, uint32_t dwLength, size_t i);
    std::string sEncodeComments() const;
    void vDecodeComments(const unsigned char* p, size_t n);

    std::string m_sPath;
    std::string m_sMemory;
    bool m_bFromMemory = false;
    bool m_bLoaded = false;
    TFmaGroupHeader m_tHeader;
    std::vector<TFmaHeader> m_vHeaders;
    std::vector<TFmaBlockIndex> m_vIndex;
    std::vector<std::vector<TNode>> m_vNodes;
    std::vector<std::vector<TFunctionRef>> m_vRefs;
    std::string m_sGroupComment;
    std::vector<std::string> m_vComments;
    // Record sizes of nodes and references announced by the file read.
    uint16_t m_wNodeSize = sizeof(TNode);
    uint16_t m_wRefSize = sizeof(TFunctionRef);
};
