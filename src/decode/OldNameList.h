#pragma once
// The kind-112 (emerging stocks) name list, read from the section files
// ONAME2.STK (section 7, 40-byte records) or ONAME.STK (section 4, 19-byte
// records). Rows are positions after sorting by kind x 65536 + code word.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_OldNameItem {
    char szCode[7];
    uint8_t abyUnread[9];
    uint8_t byKind;
    uint16_t wCode;
    char szName[21];
};
static_assert(sizeof(T_OldNameItem) == 40);

// The 19-byte record of ONAME.STK.
struct T_OldNameItem19 {
    char szCode[7];
    char szName[9];
    uint8_t byKind;
    uint16_t wCode;
};
static_assert(sizeof(T_OldNameItem19) == 19);
#pragma pack(pop)

class C_OldNameList {
public:
    static constexpr uint16_t kSection19 = 4;
    static constexpr uint16_t kSection40 = 7;

    explicit C_OldNameList(bool bIndexes = true) : m_bIndexes(bIndexes) {}
    ~C_OldNameList() = default;
    C_OldNameList(const C_OldNameList&) = delete;
    C_OldNameList& operator=(const C_OldNameList&) = delete;

    bool bLoad(const std::string& sPath, uint16_t wSection);
    // False when the list is full (its capacity is the file's record count).
    bool bAdd(const char* pszCode, const char* pszName, uint8_t byKind, uint16_t wCode, int32_t iNameLength);
    void vSort();
    int32_t iFindByCode(const char* pszCode);
    int32_t iFindByCodeWord(uint16_t wCode);
    void vClear();
    // Removes the blanks of every name; a name left with two Big5
    // characters gets two blanks between them.
    void vNormalizeNames();

    bool bReserve(int32_t iCapacity);
    int32_t iCount() const { return static_cast<int32_t>(m_aItems.size()); }
    const T_OldNameItem* pItem(int32_t iRow) const;

private:
    struct T_CodeEntry {
        char szCode[7];
        int32_t iRow;
    };
    struct T_WordEntry {
        uint16_t wCode;
        int32_t iRow;
    };

    bool m_bIndexes;
    std::vector<T_OldNameItem> m_aItems;
    int32_t m_iCapacity = 0;
    std::vector<T_CodeEntry> m_aByCode;
    std::vector<T_WordEntry> m_aByWord;
    bool m_bDirty = false;
};

// A name with its blanks removed; two Big5 characters get two blanks between.
std::string sNormalizeOldName(const char* pszName, size_t uField);

// Folder in program form (".\" at start-up): ONAME2.STK, then ONAME.STK.
bool bLoadOldNameList(const std::string& sFolder = ".\\");
bool bLoadOldNameFile(const std::string& sPath);
int32_t iFindOldNameRowByCodeWord(uint16_t wCode);
int32_t iFindOldNameRowByCode(const char* pszCode);
const T_OldNameItem* pGetOldNameItem(int32_t iRow);
// Destroys the list; the kind-112 count becomes 0.
void vFreeOldNameList();
