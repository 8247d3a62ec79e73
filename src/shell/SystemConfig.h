#pragma once
// The process-wide settings that CONFIG.DAT, its node copy and APSETUP.DAT
// set. Each member starts at its built-in value; the configuration readers
// change them at start-up and on reload, every other part only reads them
// (without a lock, as plain bytes and words).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The per-monitor lists the screen manager builds its screens from. They
// are kept aligned: entry i of every list describes monitor i.
struct T_MonitorLists {
    std::vector<bool> vbShown;
    std::vector<bool> vbSplitAllowed;
    std::vector<bool> vbStandardPartSize;
    std::vector<std::string> vsSplitLayout;
    void vClear();
    void vAppend(bool bShown, bool bSplit, bool bStandard, const std::string& sLayout);
};

// A switch with a count ("Y,6").
struct T_CountSwitch {
    bool bOn = false;
    int32_t iCount = 0;
};

// A switch with a real parameter.
struct T_RealSwitch {
    bool bOn = false;
    double dValue = 0;
};

struct T_SystemConfig {
    // Quote server and connection.
    std::string sIpAddr;        // at most 49 characters
    std::string sIpAddrBk;      // at most 49 characters
    bool bUseBackupServer = false;  // the main menu's backup-server choice
    bool bAuto = false;
    std::string sPhone;         // at most 19 characters

    // LAN relay.
    bool bNotSendOption = false, bNotSendTfeTwi = false, bNotSendSubs = false, bNotSendGf = false,
         bNotSendOtc = false, bNotSendOcs = false, bNotSendStockFu = false;
    bool bNotSend003 = false, bNotSend5F3 = false;
    bool bHaveDosClient = false;
    uint32_t dwServerNet = 0, dwClientNet = 0;
    // Port numbers in network byte order, as the relay sockets take them.
    uint16_t wISocket, wOSocket, wIUdpSocket, wOUdpSocket;
    bool bServerSave = true;
    std::string sSubNet;        // at most 47 characters
    int32_t iDscpPacket = 1;
    int32_t iDscpSecond = 10;
    bool bRecordPacket = false;
    std::string sRecordPacketFile;  // at most 99 characters
    int32_t iReplayTimeCount = 0;
    int32_t iReplayPacketCount = -1;
    bool bServerRecordPacket = false;
    // What the quote server may run on this machine (all off by default):
    // allowed programs (no shell), program starts, file commands in the data root.
    bool bRemoteShell = false;
    bool bRemoteExec = false;
    bool bRemoteFiles = false;
    bool bClientRecordPacket = false;
    // Servers a control text may send the client to besides IP_ADDR and
    // IP_ADDRBK: dotted addresses, comma-separated (none by default).
    std::string sRedirectAllow;

    // History and download.
    int32_t iHisDayMax = 32767;
    int32_t iHisMinMax = 546;
    int32_t iHisTfeMin1Count = 32767;
    int32_t iOiHis = 32767, iTwfHis = 32767, iGhrHis = 32767, iOthHis = 32767;
    int16_t nJpHis = 32767;
    // The two automatic download switches (the setting and its command-line twin).
    bool bAutoTele = false;
    bool bAutoTeleSwitch = false;
    int32_t iAutoShutdownTime = 356400;  // seconds of the day; 99:00 never comes
    bool bTeleSubsMin = false;
    bool bFutureTransOldPath = false;
    bool bTranslatorStockOption = false;
    bool bDivUse = true;

    // Screens and display.
    bool bFullScreen = false;
    bool bScreenFrame = true;
    int32_t iMainDisplayer = 1;
    T_MonitorLists tMonitors;
    std::vector<int> vnMinScreenSize;
    bool bQuoBar = true;
    bool bBlink = true;
    bool bTvWall = false;
    int32_t iTvWallRefreshTime = 30;
    bool bShowPercentMark = true;
    bool bOtherTek = true;
    bool bFillRedKBar = false;
    bool bUpdateExit = false;
    bool bTekGuessBar = true;
    std::string sResolution;

    // Linked screens, lists, news and screening.
    bool bQuoControl = false;
    bool bKindQuoControl = false;
    int32_t iSelfStockNo = 500;
    int32_t iSelfKindNo = 100;
    bool bShowEmergency = true;
    int32_t iShowEmergencyTime = 30;
    bool bConsultantMedia = false;
    bool bRobotSearch = true;
    bool bFsRealTime = false;
    bool bNetCalculate = false;

    // Trade reports.
    bool bUsedDeal = false, bIpxDeal = false, bAutoReadDeal = false;
    std::string sDealSenders;  // DEAL_SENDERS: back-office IPv4 senders, comma-separated
    bool bNonOrder = false, bNonPassword = false, bDealOnly = false;
    // DEAL_PASSKEY: the back office's 8-byte password key (16 hexadecimal
    // characters, never traced); DEAL_PASS_OPEN: a closed store lets every password pass.
    std::array<uint8_t, 8> aDealPassKey{};
    bool bDealPassOpen = false;
    int32_t iDealOnlyTime = 10800;
    bool bInquireDeal = true, bInquireGhr = true, bInquireCash = true;

    // Quote-grid column widths (-1: the column keeps its own).
    int32_t iYoyWidth = -1, iMomWidth = -1, iEpsWidth = -1, iSmRateWidth = -1;
    int32_t iJpSheetWidth = -1, iClassTotalVol = -1, iSicWidth = -1;
    int32_t iOscWidth = -1, iMoneyRemainRateWidth = -1, iSecondaryHighWidth = -1, iSecondaryLowWidth = -1,
            iLimitVolRateWidth = -1, iWeekRateWidth = -1, iMonthRateWidth = -1, iQuarterRateWidth = -1,
            iYearRateWidth = -1, iMoneyWidth = -1, iDayTradeRateWidth = -1, iTurnOverWidth = -1,
            iMarketWidth = -1, iAbsBigInVolWidth = -1, iCapitalWidth = -1, iInstitutionalRateWidth = -1,
            iSmallRateWidth = -1, iEpsYoyWidth = -1, iPeWidth = -1, iGrossProfitMarginWidth = -1,
            iOperatingProfitMarginWidth = -1, iNetIncomeMarginWidth = -1, iNonOperateWidth = -1,
            iVolIncreaseColSize = -1, iInOutVolRate = -1, iGuessRate = -1, iGuessVol = -1,
            iTotalVolWidth = -1, iPreUpDownRateWidth = -1;
    int32_t iLargeHoldVolume = 400;
    int32_t iSmallHoldVolume = 50;

    // Price-volume alert thresholds.
    int32_t iHigherTradeVol = 1, iLowerTradeVol = 1;
    float fHigherUpDownRate = 0, fLowerUpDownRate = 0;
    double dHigherVolIncreaseRate = 0, dLowerVolIncreaseRate = 0;
    bool bHigherHint = false, bLowerHint = false, bHigherAddColumn = false;

    // Grid filters.
    T_CountSwitch tSelectSwitch;
    T_CountSwitch tTradeVolFilter, tGuessVolFilter;
    T_RealSwitch tInOutVolRateFilter, tSmRateFilter, tTotalVolFilter;
    bool bGuessVolRefRateFilter = false;
    double dGuessVolRefRate = 0;
    int32_t iGuessVolRefCount = 100;
    bool bSecondaryHighFilter = false;
    double adSecondaryHigh[7] = {0.1, 1, 3, 5, 1, 1.5, 0.2};
    bool bStockIdLenFilter = false;
    bool bInsStockFilter = false;

    // Derived field set.
    bool bPennaflex = false;
    T_CountSwitch tDayRsv, tMinRsv, tDayJ2, tMinJ2, tDayM1, tDayM2, tDayM3, tDayM4, tDayM5;
    bool bRsvFilter = false;
    int32_t aiRsvFilter[4] = {85, 100, 0, 15};
    int32_t aiRsvParameter[5] = {85, 0, 95, 85, 3};
    bool bDayDifDm = true;
    int32_t aiDayDifDm[3] = {12, 24, 9};
    bool bMinDifDm = true;
    int32_t aiMinDifDm[3] = {12, 24, 9};
    bool bBullIndex = false, bBullIndexSimple = false;
    int32_t iRsvWidth = -1, iDifWidth = -1, iJ2Width = -1, iDmWidth = -1, iRsvRateWidth = -1,
            iUpDownRateWidth = -1, iUpDownRateRateWidth = -1;
    bool bBullIndex5Rank = false;
    int32_t aiBullIndex5Rank[2] = {2, 1};
    bool bBullIndex4Rank = false;
    int32_t aiBullIndex4Rank[2] = {0, 0};
    bool bRsvRateFilter = false;
    int32_t iRsvRate = 0;

    T_SystemConfig();
    // The address the quote-server connection uses now.
    const std::string& sServerAddress() const { return bUseBackupServer ? sIpAddrBk : sIpAddr; }
    // A relay port in host byte order.
    static int iPort(uint16_t wNetOrder);
};

// The LAN settings: cleared and set anew by every full read.
struct T_LanSettings {
    bool bNetware = false;
    bool bDataServer = false;
    bool bIpx = false;
    bool bUdp = false;
    std::string sIpxAdapter;  // at most 19 characters
    std::string sUdpAdapter;  // at most 19 characters
    std::string sLanText;
    // The node id: eight characters, "FFFFFFFF" until the LAN start-up sets it.
    std::string sNodeId = "FFFFFFFF";
};

extern T_SystemConfig g_tConfig;
extern T_LanSettings g_tLan;

// The day charts' estimate of today's volume ("TEKGUESSBAR"): read by every
// screen thread, switched by the volume chart's parameter panel.
bool bTekGuessBarOn();
void vSetTekGuessBar(bool bOn);

bool bIsNetClient();
bool bIsNetServer();
