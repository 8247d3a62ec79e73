#pragma once
// The server's control texts after the transport is up: the login answer
// in AP_STATUS_LOGIN, the control texts in AP_STATUS_DUMB, the connection
// notices (files delivered, progress texts) and the step after a legacy
// update.
#include <atomic>
#include <cstdint>

// The flags and numbers the control texts set.
struct T_ConnectFlags {
    bool bNameTableChanged = false;
    // Set by the session's thread, read by the download run's: one word each.
    std::atomic<bool> bRealUser{false};
    std::atomic<bool> bSendComplete{false};
    bool bTransferRequest = false;
    bool bDownloadOnDataServer = false;
    int16_t nRack = -1;
    int16_t nChannel = -1;
    int16_t nStation = -1;
};
extern T_ConnectFlags g_tConnectFlags;
// A fresh process: flags clear, the login windows unused.
void vResetControlTexts();

// The next state for an event of AP_STATUS_LOGIN (null: none waited).
int iHandleLoginAnswer(const uint8_t* pData, int iLength);
// The next state for an unconsumed event of AP_STATUS_DUMB.
int iHandleControlText(const uint8_t* pData, int iLength);

// The endpoints on "連線的訊息顯示" and "與TS連線後異動的檔案"; opened once
// at start, before the session can deliver anything.
void vOpenConnectNotices();
void vCloseConnectNotices();
// One pass: one progress text, one changed file.
void vProcessConnectNotices();
void vAfterLegacyUpdate();
