#pragma once
// The menus of the user's named lists: ten self-selected lists, ten
// potential-stock lists, a hundred user categories and the chart-layout
// groups. The names live as one-column tables in small data-set files; the
// menu picks one by cursor, digit or mouse and renames entries in place.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class C_DataSet;

namespace N_DialogBoxes {

// The reader of the older list-name file "MutiUser.txt" of the list store.
class I_MultiUserNames {
public:
    virtual ~I_MultiUserNames() = default;
    // The i-th list name of the file, -1 when it has none.
    virtual int iReadMutiUserName(std::string& sName, int i) = 0;
};
// Null: no reader (the names fall back to the default; traced once).
void vSetMultiUserNames(I_MultiUserNames* p);

class C_UserPortfolioMeun : public N_GUI::C_Dialog {
public:
    C_UserPortfolioMeun(int iMode, const std::string& sTitle, const std::string& sTableName,
                        const std::string& sDefaultName);
    ~C_UserPortfolioMeun() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // The chosen entry's index, or -1.
    int iDoModal();
    std::string sGetName(int i) const;

    bool bEnsureNameTable();
    void vLoadNames();
    void vSaveNames();

    int m_iMode = 1;
    int m_iFontSize = 16;
    int m_iSelected = -1;
    char m_szFile[50] = {};
    std::string m_sTableName, m_sDefaultName, m_sTitle;
    std::vector<std::string> m_vNames;
    // The new text of the entry last renamed in this run; empty when none was.
    std::string m_sResult;
    N_GUI::C_Application m_oApplication;
    N_GUI::N_Controls::C_Lable m_oEdit;
    N_GUI::N_Controls::C_Lable m_oQuit;
    N_GUI::N_Controls::C_ListBox m_oList;
    N_GUI::N_Controls::C_Lable m_oTitle;
    int32_t m_iListX = 0, m_iListY = 0, m_iListWidth = 0, m_iListHeight = 0;

private:
    // 1: ends the run.
    int iOnMenuKey(int iCode);
    void vRename();
    void vRebuildList();
    // The file the names are kept in (the program's path).
    std::string sFilePath() const;
    bool bLoad(C_DataSet& ds) const;
    bool bSave(const C_DataSet& ds) const;
    bool bPlain() const;
    bool bWindowFile() const;
};

class C_UserClassName : public N_GUI::C_Dialog {
public:
    C_UserClassName();
    ~C_UserClassName() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // Makes sure KINDNAME.DAT has the hundred categories, then reads them.
    bool bLoadNames();

    N_GUI::C_Application m_oApplication;
    N_GUI::N_Controls::C_Lable m_oEdit;
    N_GUI::N_Controls::C_Lable m_oQuit;
    N_GUI::N_Controls::C_ListBox m_oList;
    int32_t m_iListX = 0, m_iListY = 0, m_iListWidth = 0, m_iListHeight = 0;
    int m_iFontSize = 16;
    std::vector<std::string> m_vNames;
    int m_iSelected = -1;
};

}  // namespace N_DialogBoxes
