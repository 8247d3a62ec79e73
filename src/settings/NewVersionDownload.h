#pragma once
// The new version the quote server delivers: up to three transfer sessions
// of data kind 8 until one ends with DONE, then the deferred commands of
// that session, whose REVER installs the signed package into the data root
// for the next start. The running program is never replaced.
#include "download/TeleServices.h"

#include <cstdint>
#include <string>

// What the download reads and shows on the calling screen.
class I_NewVersionHost {
public:
    virtual ~I_NewVersionHost() = default;
    // Bytes free for the user on the data root's file system.
    virtual int64_t llFreeBytes() = 0;
    // The error box of a kind (2 " 磁碟空間不夠 !!"), not waited for.
    virtual void vErrorBox(int iKind, const std::string& sText) = 0;
    // One key: 0xFC19 when the program is closing, else the screen is
    // presented, 10 ms pass and a key of its queue is taken (0 when none).
    virtual int iPollKey() = 0;
    virtual void vSleep(uint32_t dwMs) = 0;
};

class C_NewVersionDownload : public I_NewVersionDownload {
public:
    static constexpr int64_t kMinFreeBytes = 258000;
    static constexpr int kMaxAttempts = 3;
    static constexpr int kNewVersionKind = 8;

    // Null: the program's screen, and the installed transfer (rTeleTransfer).
    explicit C_NewVersionDownload(I_NewVersionHost* pHost = nullptr, I_TeleTransfer* pTransfer = nullptr);
    ~C_NewVersionDownload() override;

    // True only when a session ended with DONE and every deferred command
    // of it, the installation above all, succeeded.
    bool bDownloadNewVersion() override;
    // The sessions of the last run.
    int iAttempts() const { return m_iAttempts; }

private:
    I_NewVersionHost& m_rHost;
    I_TeleTransfer* m_pTransfer;
    int m_iAttempts = 0;
};
