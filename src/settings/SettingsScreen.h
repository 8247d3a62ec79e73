#pragma once
// The settings screen: the page list, the caption and value columns of the
// page shown, the help box, and the two small dialogs that change one
// setting; on leaving it asks whether to save and saves through the
// catalogue.
#include "gui/Application.h"
#include "gui/EditBox.h"
#include "gui/KeyInDialog.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "settings/SettingsCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_SetUpSys {

// The two-choice dialog: "設定參數:", two choices, confirm and cancel.
class C_YesNoDialog : public N_GUI::C_Dialog {
public:
    C_YesNoDialog();
    ~C_YesNoDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    // True for confirm (ENTER or a click), false for cancel, ESC and closing.
    bool bDoModal() override;
    void vSetChoices(const std::string& sFirst, const std::string& sSecond);
    // The first choice for exactly "Y", else the second.
    void vSelectByValue(const std::string& sValue);
    void vSelect(int iChoice);

    N_GUI::N_Controls::C_Lable m_oPrompt;
    N_GUI::N_Controls::C_Lable m_oFirst;
    N_GUI::N_Controls::C_Lable m_oSecond;
    N_GUI::N_Controls::C_Lable m_oOk;
    N_GUI::N_Controls::C_Lable m_oCancel;
    int m_iChoice = 2;         // 1 the first, 2 the second
    int m_iClickedButton = 0;  // 0 none, 1 confirm, 2 cancel
};

// The key-in dialog, sized by its edit box's font (24 without a text engine).
class C_KeyInDialog : public N_DialogBoxes::C_KeyInDialog {
protected:
    int32_t iDialogUnit() override;
};

// The path of this node's own CONFIG.DAT; empty (with a trace) when the
// node id is not eight hexadecimal digits, so that it never names a file.
std::string sNodeConfigPath();
bool bValidNodeId(const std::string& sNodeId);

class C_SetUpSysApplication : public N_GUI::C_Application {
public:
    // The running program's configuration, LAN role and node file.
    C_SetUpSysApplication();
    // For a given configuration file; a LAN client reads and writes sNodePath.
    C_SetUpSysApplication(const std::string& sConfigPath, bool bLanClient, const std::string& sNodePath);
    ~C_SetUpSysApplication() override;

    // 1 when the user saved, 0 otherwise.
    int iRun();

    void vLoadPage(int iPage);
    void vSyncPage(bool bBeforeSave);
    void vEditSetting();
    void vShowHelp();
    void vLayout();
    void vDrawScreen();
    // Moves the focus from the value column to the caption column; false
    // when neither column has it.
    bool bTakeSettingFocus();
    void vOnPageListKey(N_GUI::T_GuiEvent* pEvent);
    void vOnSettingListKey(N_GUI::T_GuiEvent* pEvent);
    void vOnHelpKey(N_GUI::T_GuiEvent* pEvent);
    void vFocusPageList();
    void vFocusSettingList();
    void vFocusHelp();

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_GUI::N_Controls::C_ListBox m_oPageList;
    N_GUI::N_Controls::C_ListBox m_oCaptions;
    N_GUI::N_Controls::C_ListBox m_oValues;
    N_GUI::N_Controls::C_TextBox m_oHelp;
    C_SetUpCatalogue m_tCatalogue;
    std::vector<bool> m_vbKeyIn;
    int m_iPage = 0;
    char m_cFocusArea = 'L';
    bool m_bLanClient = false;
    std::string m_sConfigPath;
    std::string m_sNodePath;
    struct T_Box {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    T_Box m_tScreen, m_tTitle, m_tBody, m_tPageArea, m_tSettingArea;

private:
    void vConstruct();
    void vBuildPageList();
    void vInitSettingLists();
    void vLayoutPageList();
    void vLayoutSettingLists();
    void vCommitPage(int iPage);
    bool bSave();
    void vEnterSettings();
    void vColumnCursors(bool bShow, int32_t iBar);
    void vColumnsToFirstRow();
    void vDrawHelp();
    void vAddRow(N_GUI::N_Controls::C_ListBox& rList, const std::string& sText);
    int iPageOfEntry(const std::string& sEntry) const;
    std::string sEntryAtCursor() const;

    static void vOnPageListFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnPageListPress(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnPageListDouble(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnColumnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnCaptionPress(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnValuePress(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnColumnDouble(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnHelpFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnTitleFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// Runs the screen once; 1 when the user saved.
int iRunSystemSettings();

}  // namespace N_SetUpSys
