#pragma once
// Socket functions over a TCP socket handle, and the host resolver that
// cycles through the addresses of a name. A handle is -1 when closed; the
// functions close it themselves when they find the connection lost.
#include <netinet/in.h>

#include <cstdint>
#include <string>

class W_TCP_IO {
public:
    static constexpr uint16_t kDefaultPort = 80;

    W_TCP_IO() = default;
    virtual ~W_TCP_IO() = default;

    // "host[:port]" (port 80 when absent); a dotted address is taken as it
    // is, a name is resolved and successive calls cycle through its
    // addresses, repeating the last once before starting over. A text with a
    // comma is refused.
    bool bResolve(const std::string& sText, sockaddr_in& tAddress);

    // At most iSize bytes (0: the receive-buffer size). 0 when the peer
    // closed (the socket is closed) or on a handled error; -1 otherwise.
    int iReceive(int& iSocket, void* pBuffer, int iSize);
    int iSend(int& iSocket, const void* pData, int iLength);
    // Peeks for a closed peer; closes the socket then. True when closed.
    bool bIsClosed(int& iSocket);
    int iPending(int& iSocket);
    // Sets a socket-level option and returns the value read back (-1 on failure).
    int iSetOption(int iSocket, int iOption, int iValue);
    int iGetOption(int iSocket, int iOption);
    int iSendBufferSize(int iSocket);

    // The error rule: abort and reset close the socket, an invalid socket
    // only marks it closed; these and would-block are handled (true).
    static bool bHandleError(int& iSocket, int iWsaError);
    static void vCloseSocket(int& iSocket, bool bLinger);

private:
    uint8_t m_byCycle = 0;
};
