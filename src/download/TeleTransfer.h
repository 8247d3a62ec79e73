#pragma once
// The file transfer of a download run: the server's short commands on
// "Command to C_ExDB" for one request of days and a kind code. The files
// themselves arrive through the TCP session's file receipt; this side
// answers MODE, takes READ's status, marks the emergency notice, the two
// conversion programs and the packages, and ends on DONE, on an error or
// after 5,000 ms without a message. Only the download's commands are read.
#include "download/TeleServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace N_System::N_Channel {
class C_Channel;
}

class C_TeleTransfer : public I_TeleTransfer {
public:
    static constexpr uint32_t kWindowMs = 5000;
    enum : int { GO_ON = 1, LEAVE = 238, FAILED = 239 };

    // fnSend: a packet to the server (empty: the live session, market 0).
    explicit C_TeleTransfer(std::function<void(const uint8_t*, int)> fnSend = {});
    ~C_TeleTransfer() override;

    // One session; true only when the server ended it with DONE.
    bool bRunSession(int32_t lFirst, int32_t lLast, int iCode) override;
    // The listeners of a run: open from before the connection (the server's
    // first MODE may come at once) to after the closing session.
    void vBeginRun() override;
    void vEndRun() override;
    // The session's loop: true when the server ended it with DONE.
    bool bCommandLoop(int32_t lFirst, int32_t lLast, int iCode);
    int iPollCommand(int32_t lFirst, int32_t lLast, int iCode);
    // One command block: the text, its NUL, and READ's status byte.
    int iProcessCommand(const uint8_t* pData, uint32_t uLength, int32_t lFirst, int32_t lLast, int iCode);

    // The 20-byte answer to MODE.
    static std::string sModeAnswer(int32_t lFirst, int32_t lLast, int iCode);

private:
    void vRestartWindow();
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pCommands;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pMessages;
    std::function<void(const uint8_t*, int)> m_fnSend;
    uint32_t m_dwWindowStart = 0;
};
