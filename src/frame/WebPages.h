#pragma once
// Named web pages: Browser.DAT says where each page lives and how it opens;
// page windows are titled with the page name, and the ones open are kept in
// TASKMSET.Dat so that a layout reload opens them again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataSet.h"

namespace N_Frame {

// The page windows. The program finds them by title, places them over the
// calling screen and hands them an address as Base64 text with the opening
// mode as its data word.
class I_PageWindowHost {
public:
    virtual ~I_PageWindowHost() = default;
    virtual bool bFindWindow(const std::string& sTitle) = 0;
    // Starts the viewer for the title (tick count and title as its
    // arguments); true once its window exists.
    virtual bool bStartViewer(const std::string& sTitle, uint32_t dwTick) = 0;
    virtual void vPlaceWindow(const std::string& sTitle, int iScreen) = 0;
    virtual bool bSendCopyData(const std::string& sTitle, uint32_t dwData, const std::vector<char>& vBytes) = 0;
    // Opens the address in the user's default program.
    virtual bool bShellOpen(const std::string& sAddress) = 0;
    virtual void vCloseWindow(const std::string& sTitle) = 0;
};

// The Linux host: a registry of page titles it opened; addresses go to the
// desktop's URL opener (xdg-open), only http and https; move and size do
// nothing.
class C_XdgPageWindowHost : public I_PageWindowHost {
public:
    bool bFindWindow(const std::string& sTitle) override;
    bool bStartViewer(const std::string& sTitle, uint32_t dwTick) override;
    void vPlaceWindow(const std::string&, int) override {}
    bool bSendCopyData(const std::string& sTitle, uint32_t dwData, const std::vector<char>& vBytes) override;
    bool bShellOpen(const std::string& sAddress) override;
    void vCloseWindow(const std::string& sTitle) override;

private:
    std::vector<std::string> m_vOpen;
};
// Null restores the Linux host.
void vSetPageWindowHost(I_PageWindowHost* p);
I_PageWindowHost& rPageWindowHost();

// Installation settings: the default addresses of pages without a table.
struct T_WebLinkDefaults {
    std::string sAnalysisSite = "https://www.example.com/p/?G=tw1&OCX=3";
    std::string sHomePage = "https://www.example.com/";
    std::string sSocialPage = "https://www.example.com/community";
    std::string sNotesSite = "https://www.example.com/?";
};
void vSetWebLinkDefaults(const T_WebLinkDefaults& t);
T_WebLinkDefaults tWebLinkDefaults();

struct T_WebPageRequest {
    char szName[100] = {};
    char szText[100] = {};
    std::vector<char> vPayload;
    C_DataSet tPages;

    bool bLoadBrowserPages();
    bool bOpenNamedPage();
    bool bSendToBrowser(int iMode, const std::string& sAddress, const std::string& sSecond = "");
    bool bShellOpen(const std::string& sAddress);
    // The page's values from its table; false when the table is absent.
    bool bPageValues(const std::string& sPage, int& iMode, std::string& sAddress, std::string* psAuth = nullptr);
};

constexpr const char* kBrowserFile = "Browser.DAT";
constexpr const char* kBrowserStateTable = "瀏覽器狀態儲存記錄";

void vOpenWebPage(const char* pszName, const char* pszText);
void vReadBrowserPageNames(std::vector<std::string>& vNames, int& iCount);
bool bOpenBrowserWindow(const std::string& sName, const std::string& sId);
bool bRestoreBrowserWindows();
bool bRefreshBrowserWindowState();
// At program end: every window titled with a page name goes.
void vCloseBrowserWindows();

// RFC 4648 Base64, standard alphabet, '=' padding.
void vBase64EncodeTriple(const uint8_t* pIn, int iCount, char* pOut);
void vAppendBase64(std::vector<char>& vOut, const void* pData, size_t uLength);
bool bDecodeBase64(const std::vector<char>& vIn, std::string& sOut);
// Percent-encodes every byte but letters, digits and "-._~".
std::string sUrlEncode(const std::string& s);
// http:// or https:// followed by printable characters without blanks.
bool bWebAddress(const std::string& s);

}  // namespace N_Frame
