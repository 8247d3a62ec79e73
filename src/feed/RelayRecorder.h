#pragma once
// Packet recording of the LAN relay: entries (a 2-byte length, then the
// bytes) queue up and are appended to a file under "RRPacket". The queue is
// written out by the first send or receive after a 10 s timer from the
// start has run out, and by every one after that; closing writes the rest.
#include "foundation/StringFIFO.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// The trace texts of one recording: the file does not open (with its
// name), a write failed.
struct T_RecorderTexts {
    const char* pszOpenFail;
    const char* pszWriteFail;
};

class C_RelayRecorder {
public:
    static constexpr uint32_t kFirstWriteMs = 10000;
    ~C_RelayRecorder() { vClose(); }
    // Creates the missing folders and opens the file (relative to the data
    // root) for appending; false (traced) when it cannot, and nothing is
    // recorded then.
    bool bOpen(const std::string& sWinPath, const T_RecorderTexts& tTexts);
    void vClose();
    bool bOn();
    // One entry: the 16-bit length of the bytes, then the bytes.
    void vQueue(const uint8_t* p, int iLength);
    // Writes the queue when the timer has run out.
    void vWriteIfDue();

private:
    void vWriteAll();  // under the lock
    std::mutex m_lock;
    W_StringFIFO m_fifo;
    FILE* m_pFile = nullptr;
    uint32_t m_dwStart = 0;
    bool m_bDue = false;
    T_RecorderTexts m_tTexts{};
};

// The local date at initialisation, "%04d%02d%02d".
std::string sRecordDate();
