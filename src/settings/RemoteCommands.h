#pragma once
// The server's maintenance commands of a file-transfer session, beside the
// transfer's own DONE, READ and MODE (src/download/TeleTransfer.h): VER,
// COPY, DEL, REVER, SEND, PRINT, CHDIR, REN, DOS and the beep of an unknown
// word.
//
// Every name the server gives stays inside the data root: absolute names,
// drive letters, ':', ".." and links out of it are refused, and a refused
// name fails the session. CHDIR never changes the process's folder: it sets
// a session folder inside the data root that the later COPY, DEL and REN
// names of the session are relative to. DOS is always refused: no shell
// ever sees a text of the server. REN replaces its target in one step.
#include "download/TeleServices.h"

#include <cstdint>
#include <string>

// What the commands reach beyond the files: the answer to the server, the
// beep, the screen's two message areas and the connection-message channel.
class I_RemoteCommandHost {
public:
    virtual ~I_RemoteCommandHost() = default;
    // One packet to the quote server for market 0.
    virtual void vSendToServer(const void* pData, uint16_t wLength) = 0;
    // The beep (1000 Hz, 200 ms), then the pause.
    virtual void vBeepAndWait(uint32_t dwMs) = 0;
    virtual int iFontSize() = 0;
    // The first (status) and the second (commodity-name) message area.
    virtual void vPlaceMessageAreas(int iFirstX, int iFirstY, int iSecondX, int iSecondY) = 0;
    virtual void vShowStatus(const std::string& sText) = 0;
    // The text with its NUL on "連線的訊息顯示".
    virtual void vBroadcastMessage(const std::string& sText) = 0;
};

class C_RemoteCommands : public I_TeleCommands {
public:
    enum : int { GO_ON = 1, LEAVE = 238, FAILED = 239 };
    static constexpr const char* kVersionText = "TARN V6.37";
    // A deferred entry keeps this many characters of its argument.
    static constexpr size_t kEntryTextMax = 38;

    // pHost null: the program's screen, beeper and session.
    explicit C_RemoteCommands(I_RemoteCommandHost* pHost = nullptr);
    ~C_RemoteCommands() override;

    int iRunCommand(const char* pszCommand, int32_t lFirst, int32_t lLast, int iCode) override;
    void vSessionStarts() override;

    // The folder CHDIR set, program form ("" the data root).
    const std::string& sSessionFolder() const { return m_sFolder; }
    // A server name inside the session folder; false (traced) when it would
    // leave the data root.
    bool bResolve(const std::string& sName, std::string& sNative) const;
    // REN's text: the old name and the new one; 1 when renamed, else 0.
    int iRenameFilePair(const std::string& sText);

private:
    int iRename(const std::string& sText, bool& bRefused);
    int iQueue(char cLetter, const char* pszWord, const std::string& sArgument);
    void vPrint(const std::string& sArgument);
    int iChangeFolder(const std::string& sArgument);

    I_RemoteCommandHost& m_rHost;
    std::string m_sFolder;
};
