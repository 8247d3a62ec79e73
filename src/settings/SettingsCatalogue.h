#pragma once
// The settings catalogue of the settings screen: eight pages of rows over
// the keys of section SYSTEM of CONFIG.DAT, the download times and the
// broker history length; built from the files when the screen opens, taken
// back from the screen's columns page by page, and saved in one step.
#include <map>
#include <string>
#include <vector>

class C_IniRef;

namespace N_SetUpSys {

// One row of a settings page.
struct T_SetUpItem {
    T_SetUpItem(std::string sCap, std::string sVal, bool bKey)
        : sCaption(std::move(sCap)), sValue(std::move(sVal)), bKeyIn(bKey) {}
    T_SetUpItem(std::string sCap, std::string sVal, std::string sYes, std::string sNo)
        : sCaption(std::move(sCap)), sValue(std::move(sVal)), sYesLabel(std::move(sYes)), sNoLabel(std::move(sNo)) {}
    // Both labels: the value is "Y" or "N" and the screen shows the label.
    bool bHasLabels() const { return !sYesLabel.empty() && !sNoLabel.empty(); }
    // The text of the value column.
    std::string sShown() const;

    std::string sCaption;
    std::string sValue;
    bool bKeyIn = false;
    std::string sYesLabel;
    std::string sNoLabel;
};

using T_SetUpPage = std::vector<T_SetUpItem>;

constexpr int kSetUpPageCount = 8;
// The page list's last entry, the way out; it has no page.
extern const char* const kSetUpDoneEntry;
// The page names by page index.
const char* pszSetUpPageName(int iPage);
// The pages each node of a LAN client holds in its own file.
bool bNodePage(int iPage);

class C_SetUpCatalogue {
public:
    // Builds the pages from the configuration file at sConfigPath, the
    // download times and the broker history length. With automatic download
    // off, the slots the times file supplies are taken into the schedule.
    void vBuildCatalogue(const std::string& sConfigPath);
    // A LAN client: overlays the node's own values from sNodePath and sets
    // the running widths and refresh time from it; nothing when the file is
    // missing.
    void vLoadNodeValues(const std::string& sNodePath);
    // Takes the screen's two columns back into the page; false (and a trace)
    // when the row counts differ. Every changed row is traced.
    bool bCommitPage(int iPage, const std::vector<std::string>& vCaptions, const std::vector<std::string>& vValues);
    // Stand-alone node or data server: every page into the file at
    // sConfigPath, the download times into the schedule and AUTOTELE.TIM,
    // the broker history length through the broker statistics. False, with
    // a trace, when a file or the history length could not be written.
    bool bSaveConfig(const std::string& sConfigPath);
    // LAN client: the keys of the node pages into the node's file.
    bool bSaveNodeConfig(const std::string& sNodePath);

    const std::vector<T_SetUpPage>& vPages() const { return m_vPages; }
    // The key of a caption; empty for the rows saved by caption.
    std::string sKeyOf(const std::string& sCaption) const;
    // The help of a caption: its own, the shared one of the download rows,
    // or "無選項說明".
    std::string sHelpOf(const std::string& sCaption) const;

private:
    void vAddRow(T_SetUpItem tRow, const char* pszKey, const char* pszHelp);
    bool bSetKeys(C_IniRef& rRef, const std::vector<int>& vPages, bool bTrace, bool& bBrokerOk);

    std::vector<T_SetUpPage> m_vPages;
    // The catalogue's own texts (its table's keys and helps), not copies.
    std::map<std::string, const char*> m_mapCaptionToKey;
    std::map<std::string, const char*> m_mapCaptionToHelp;
};

// The value shown for a stored text under the rule of a catalogue key (the
// download rows and the broker row aside); the key's row must exist.
std::string sCatalogueValue(const std::string& sKey, const std::string& sStored);

}  // namespace N_SetUpSys
