#pragma once
// Remote assistance: the support staff's remote-control program "0VNC.EXE"
// is started when the program ends (src/shell/StartUp.cpp, verified against
// PROGRAMS.SHA256, by argument vector) once the user agreed and the support
// server could be reached. The server's address comes from the first line
// of "RemotMsg.DAT" (host:port) when that file exists, else from the
// configured endpoint (port 8680 when it names none). A line that connects
// becomes the program-wide remote-assistance address, as host:port checked
// by bValidEndpoint.
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kRemoteMessageFile = "RemotMsg.DAT";
constexpr const char* kRemoteProgram = "0VNC.EXE";
constexpr int kRemoteDefaultPort = 8680;

// What the check and the questions use of the screen and the network.
class I_RemoteAssistHost {
public:
    virtual ~I_RemoteAssistHost() = default;
    // The error box of a kind (0 the text alone, 4 " 開檔失敗 !!", 5 " 檔案不存在 !!").
    virtual void vMessage(int iKind, const std::string& sText, float fSeconds) = 0;
    virtual void vBeepAndWait(uint32_t dwMs) = 0;
    // A TCP connection to "host:port" (a host name is resolved), closed again.
    virtual bool bConnectText(const std::string& sHostPort) = 0;
    // The same to a dotted address.
    virtual bool bConnectDotted(int iPort, const std::string& sDotted) = 0;
    // "主畫面參數設定"/"客服電話": 1 found, 0 the table has no such row, -1
    // the table could not be loaded.
    virtual int iSupportPhone(std::string& sPhone) = 0;
    // The configured endpoint ("host:port" or a host alone; may be empty).
    virtual std::string sConfiguredEndpoint() = 0;
    virtual int iScreenWidth() = 0;
    virtual int iScreenHeight() = 0;
    // The framed box with its title and lines (colour 14); the screen
    // under it is kept for vCloseBox.
    virtual void vOpenBox(int iLeft, int iTop, int iRight, int iBottom, const std::string& sTitle,
                          const std::vector<std::string>& vLines) = 0;
    virtual void vCloseBox() = 0;
    virtual int iWaitKey() = 0;
    // The file in the text viewer's yes/no mode: true for Y or y.
    virtual bool bViewFileYesNo(const std::string& sFile, const std::string& sTitle, int iLeft, int iTop, int iRight,
                                int iBottom) = 0;
};
// Null restores the program's own. The caller keeps it alive.
void vSetRemoteAssistHost(I_RemoteAssistHost* p);

// The address the check tries without "RemotMsg.DAT": the one a check
// found, else the configured endpoint.
std::string sRemoteAssistAddress();
// The support phone shown in the question: at most 19 characters; empty
// (no built-in number) when the table has none.
std::string sSupportPhone();

// The connection test ("遠端設定網路解析"); true when the support server
// accepted a connection.
bool bCheckRemoteNetwork();
// The question without "RemotMsg.DAT"; the box runs from (50, 50) to the
// given edges. True for Y or y.
bool bAskRemoteAssistance(int iRight, int iBottom);
// Asks, checks and marks the start at exit; true when remote assistance
// will start when the program ends.
bool bStartRemoteAssistance();
