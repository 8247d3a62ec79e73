#pragma once
// Column titles of the older list screens: per screen kind a table of all
// possible columns and the list of shown column ids, kept as ten user groups
// and a default group in QUOTITLE.INI.
#include <cstdint>
#include <string>

namespace N_Frame {

struct T_TitleItem {
    char sTitle[9] = {};
    int32_t iWidth = 0;  // half-width characters
    int32_t iType = 0;   // 0 text, 1 number, 2 and 3 plain number, 4 signed, 5 percent
    int32_t iAlign = 0;  // 0 left, 1 centre, 2 right
    int32_t iId = 0;
};

constexpr int kDefaultTitleGroup = 20;
constexpr int kMaxShownColumns = 32;

class I_QuoTitle {
public:
    virtual ~I_QuoTitle() = default;
    virtual int iColumnCount() = 0;
    virtual const T_TitleItem* pShownItem(int i) = 0;
    virtual int iInfoColumnId() = 0;
    virtual int iMarkedColumnId() = 0;
    virtual bool bFixedFirstColumn() = 0;
    virtual const T_TitleItem* pItem(int iId) = 0;
    virtual int iGroupCount(int iGroup) = 0;
    virtual int iLoadGroup(int32_t* piIds, int iMax, int iGroup) = 0;
    virtual int iSaveGroup(const int32_t* piIds, int iCount, int iGroup) = 0;
    virtual bool bSelectGroup(int iGroup) = 0;
    virtual int iCurrentGroup() = 0;
    virtual int iColumnGap() = 0;
    virtual int iRowGap() = 0;
};

class C_QuoTitle : public I_QuoTitle {
public:
    C_QuoTitle();
    explicit C_QuoTitle(const char* pszSection);

    int iColumnCount() override { return m_iShown; }
    const T_TitleItem* pShownItem(int i) override;
    const T_TitleItem* pItem(int iId) override;
    // 21 gives the size of the item table.
    int iGroupCount(int iGroup) override;
    int iLoadGroup(int32_t* piIds, int iMax, int iGroup) override;
    int iSaveGroup(const int32_t* piIds, int iCount, int iGroup) override;
    bool bSelectGroup(int iGroup) override;
    int iCurrentGroup() override { return m_iGroup; }
    int iColumnGap() override { return 8; }
    int iRowGap() override { return 3; }
    virtual int iDefaultIds(int32_t* piIds, int iMax) = 0;

    int iLoadUsingItem();

    int32_t m_aiShown[kMaxShownColumns] = {};
    int m_iShown = 0;
    const T_TitleItem* m_pItems = nullptr;
    int m_iItems = 0;
    int m_iGroup = -1;
    std::string m_sIniFile = "QUOTITLE.INI";
    std::string m_sSection = "DEFAULT";
};

// "Item0" ... "Item9" for groups 0-9, "Default" for every other number.
std::string sTitleGroupKey(int iGroup);
// The ids of a group value: the count, then at most iMax and no more than
// the count further numbers (runs of digits; anything else separates).
int iParseTitleGroup(const std::string& sValue, int32_t* piIds, int iMax);

}  // namespace N_Frame
