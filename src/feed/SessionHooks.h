#pragma once
// What the quote-server session and its control texts need of the rest of
// the program: the screen of the waiting thread, the status box, the
// station's identity, the reloads that delivered files start, and the
// automatic-reconnect flag of the kernel manager. Each is a function the
// program installs; one left empty answers a neutral default, and
// vTraceMissingSessionHooks names it once at start.
#include <cstdint>
#include <functional>
#include <string>

struct T_CommodityLocator;

namespace N_Feed {

struct T_SessionHooks {
    // The login wait: present the caller's screen, read its key (0 none),
    // sleep. Empty: nothing to present, no key, the platform sleep.
    std::function<void()> fnPresentScreen;
    std::function<int()> fnReadKey;
    std::function<void(uint32_t)> fnSleep;
    std::function<void(const std::string&)> fnShowStatusBox;
    // The login the status box announced has ended, into real time or
    // given up: what it showed is no longer so.
    std::function<void()> fnLoginEnded;

    // The configured server address text (CONFIG.DAT IP_ADDR, or IP_ADDRBK
    // while the backup server is chosen).
    std::function<std::string()> fnConfiguredServer;
    // Host-order addresses a control text may send the client to besides
    // the configured ones (CONFIG.DAT TS_REDIRECT_ALLOW).
    std::function<std::string()> fnRedirectAllowList;
    // The station's login id and word (the id must not be 0).
    std::function<uint16_t()> fnLoginId;
    std::function<uint16_t()> fnLoginWord;
    std::function<bool()> fnLanClient;
    std::function<bool()> fnLanDataServer;
    std::function<bool()> fnRecordPackets;  // CONFIG.DAT IsRecordPacket

    // The kernel manager's automatic reconnection (g_bAutoReconnect).
    std::function<void(bool)> fnSetAutoReconnect;

    // Reloads and notices the control texts and delivered files start.
    std::function<bool()> fnReloadGuessTable;
    std::function<bool()> fnReloadOpenCloseTables;
    std::function<bool()> fnReloadKindFile;
    std::function<void()> fnReloadCurrencyTable;
    std::function<void()> fnLoadIntlDailyData;
    std::function<void()> fnWriteDataFeedInfo;
    std::function<void()> fnSendRegisterRequest;  // LAN client, quiet
    // After a legacy update, in this order.
    std::function<void()> fnCheckNewlyTraded;
    std::function<void()> fnRequestMissingStatus;
    std::function<void()> fnPassUpdatedToAccounts;
    std::function<void()> fnBumpUpdateCounters;
    // The code word a current-status request of a locator asks by (the
    // name tables follow a row that moved); empty: the locator's own.
    std::function<uint16_t(const T_CommodityLocator&)> fnCurStatusCode;
};

// The hooks in use; set them before the session is created.
T_SessionHooks& rSessionHooks();
void vTraceMissingSessionHooks();

// The wrappers every caller uses: each answers the default when its hook
// is empty.
void vHookPresentScreen();
int iHookReadKey();
void vHookSleep(uint32_t dwMs);
void vHookShowStatusBox(const std::string& s);
void vHookLoginEnded();
std::string sHookConfiguredServer();
std::string sHookRedirectAllowList();
uint16_t wHookLoginId();
uint16_t wHookLoginWord();
bool bHookLanClient();
bool bHookLanDataServer();
bool bHookRecordPackets();
void vHookSetAutoReconnect(bool b);
// Named reloads: true when the hook ran (false, and one trace line per
// name, when none is installed).
bool bHookRun(const std::function<bool()>& fn, const char* pszName);
bool bHookRun(const std::function<void()>& fn, const char* pszName);

}  // namespace N_Feed
