#pragma once
// What the history download needs of the converters, stores and sessions
// that sit above it: one small interface per service group. Until the real
// service is installed (from src/app, at start) a stand-in answers, which
// converts nothing and never reports success; vTraceTeleStandIns writes one
// "[Download] not attached: ..." line for each group still at its stand-in.
#include <cstdint>
#include <string>

// The server's file transfer of the current download run: one request of
// the files of the days lFirst to lLast with a kind's request code. True when
// the server ended the transfer normally.
class I_TeleTransfer {
public:
    virtual ~I_TeleTransfer() = default;
    virtual bool bRunSession(int32_t lFirst, int32_t lLast, int iCode) = 0;
    // A run's endpoint opens before its connection and closes after its
    // last session.
    virtual void vBeginRun() {}
    virtual void vEndRun() {}
};

// The server's maintenance commands of a transfer session: every command
// word the transfer does not read itself (all but DONE, READ and MODE).
class I_TeleCommands {
public:
    virtual ~I_TeleCommands() = default;
    // pszCommand: the text after ':'; the session's request. 1 go on, 238
    // the server left, 239 the session fails.
    virtual int iRunCommand(const char* pszCommand, int32_t lFirst, int32_t lLast, int iCode) = 0;
    // A session starts: what the commands of the last one set is reset.
    virtual void vSessionStarts() {}
};

// The drop folder "cvstrans" converted by extension (run at the start of
// each conversion).
class I_DropFolderConversion {
public:
    virtual ~I_DropFolderConversion() = default;
    virtual bool bConvertDropFolder() = 0;
};

// The dividend store HIS\MISC\DIV\DIV_FILE rebuilt from "DIV_HIS.DIZ" and
// "DIV_NOW.DIZ" (forced: whatever the archives' check says).
class I_DividendStore {
public:
    virtual ~I_DividendStore() = default;
    virtual bool bRebuildDividendStore(bool bForce) = 0;
};

// The international-index day files ("FFA", "FFI") of a day.
class I_NationalIndexConversion {
public:
    virtual ~I_NationalIndexConversion() = default;
    virtual bool bConvertNationalIndexDay(int32_t lDay, bool bSingleDay) = 0;
    // The days gathered in multi-day mode written into their files.
    virtual bool bWriteNationalIndexDays() = 0;
};

// The raw-materials files ".IMD" and ".IMD2" of a day.
class I_RawMaterialsConversion {
public:
    virtual ~I_RawMaterialsConversion() = default;
    // bSingleDay: written at once; else gathered for bWriteImdDays.
    virtual bool bConvertImdDay(int32_t lDay, bool bSecondForm, bool bSingleDay) = 0;
    virtual bool bWriteImdDays() = 0;
};

// The institutional store HIS\MII\MII.DB, the institutional ring files and
// the futures institutional and large-trader stores. sFolder empty: the
// working folder.
class I_InstitutionalConversion {
public:
    virtual ~I_InstitutionalConversion() = default;
    virtual int iConvertQsdDay(int32_t lDay, const std::string& sFolder) = 0;
    virtual int iConvertQs1Day(int32_t lDay, const std::string& sFolder) = 0;
    // iType 0 ".OTH", 1 ".OTT", 6 ".OTI".
    virtual bool bConvertOtherDay(int32_t lDay, int iType, const std::string& sFolder) = 0;
    virtual bool bConvertFuturesJPDay(int32_t lDay, const std::string& sFolder) = 0;
    virtual int iConvertLargeTradeDay(int32_t lDay, const std::string& sFolder) = 0;
    virtual void vDeleteOldLargeTrade() = 0;
    virtual bool bGetLargeTradeMaxDate(int32_t& lDay) = 0;
    virtual bool bGetFuturesJPMaxDate(int32_t& lDay) = 0;
};

// The price-volume history files (HIS\PQL). iType 0 stocks, 1 warrants.
class I_PriceVolumeConversion {
public:
    virtual ~I_PriceVolumeConversion() = default;
    virtual bool bUnzipPQFiles(int32_t lDay, int iType, const std::string& sFolder) = 0;
    virtual bool bConvertPQFilesOneDay(int32_t lDay, int iType, const std::string& sFolder) = 0;
    virtual bool bGetPQDateRange(int32_t& lFirst, int32_t& lLast) = 0;
    // The multi-day mode: a day's unpacked files gathered in memory, then
    // written together: 2 all written, 1 nothing to write (or a failed
    // write), 0 failed; the memory store is empty afterwards in every case.
    virtual bool bReadPQFilesToMemory(int32_t lDay, int iType, const std::string& sFolder) = 0;
    virtual int iWritePQFromMemory() = 0;
    virtual void vFreePQMemory() {}
};

// The fundamentals database BASIC.DB.
class I_FundamentalsConversion {
public:
    virtual ~I_FundamentalsConversion() = default;
    virtual bool bCheckBasSqlFiles(int32_t lDay, const std::string& sFolder) = 0;
    virtual int iImportBasSqlFiles(int32_t lDay, const std::string& sFolder) = 0;
    virtual bool bDeleteUselessBasHistory() = 0;
    virtual bool bBuildBasSummary() = 0;
    virtual bool bGetBasMaxDate(int32_t& lDay) = 0;
};

// The broker-branch databases.
class I_BrokerConversion {
public:
    virtual ~I_BrokerConversion() = default;
    virtual void vApplyBrokerMaintainSql() = 0;
    virtual bool bConvertBrokerDay(int32_t lDay) = 0;
    virtual void vMaintainBrokerDB() = 0;
    virtual bool bGetTopDateRange(int32_t& lFirst, int32_t& lLast) = 0;
    // Every "cvstrans\*.BK0" converted; false when there is no service.
    virtual bool bConvertBrokerDropFiles() { return false; }
};

// The alarm history after new day data.
class I_AlarmHistory {
public:
    virtual ~I_AlarmHistory() = default;
    virtual bool bCheckAlarmHistoryUpdate(int iRecordCount, int32_t lLastDay) = 0;
};

// The per-stock history news (".BNS").
class I_NewsConversion {
public:
    virtual ~I_NewsConversion() = default;
    virtual bool bConvertStockNewsDay(int32_t lDay, const std::string& sFolder) = 0;
};

// The new-version download of a run.
class I_NewVersionDownload {
public:
    virtual ~I_NewVersionDownload() = default;
    virtual bool bDownloadNewVersion() = 0;
};

// The installed service, or its stand-in. Null restores the stand-in; the
// caller keeps the service alive.
I_TeleTransfer& rTeleTransfer();
void vSetTeleTransfer(I_TeleTransfer* p);
I_TeleCommands& rTeleCommands();
void vSetTeleCommands(I_TeleCommands* p);
I_DropFolderConversion& rDropFolderConversion();
void vSetDropFolderConversion(I_DropFolderConversion* p);
I_DividendStore& rDividendStore();
void vSetDividendStore(I_DividendStore* p);
I_NationalIndexConversion& rNationalIndexConversion();
void vSetNationalIndexConversion(I_NationalIndexConversion* p);
I_RawMaterialsConversion& rRawMaterialsConversion();
void vSetRawMaterialsConversion(I_RawMaterialsConversion* p);
I_InstitutionalConversion& rInstitutionalConversion();
void vSetInstitutionalConversion(I_InstitutionalConversion* p);
I_PriceVolumeConversion& rPriceVolumeConversion();
void vSetPriceVolumeConversion(I_PriceVolumeConversion* p);
I_FundamentalsConversion& rFundamentalsConversion();
void vSetFundamentalsConversion(I_FundamentalsConversion* p);
I_BrokerConversion& rBrokerConversion();
void vSetBrokerConversion(I_BrokerConversion* p);
I_AlarmHistory& rAlarmHistory();
void vSetAlarmHistory(I_AlarmHistory* p);
I_NewsConversion& rNewsConversion();
void vSetNewsConversion(I_NewsConversion* p);
I_NewVersionDownload& rNewVersionDownload();
void vSetNewVersionDownload(I_NewVersionDownload* p);

// One "[Download] not attached: <what>" line for each group still at its
// stand-in (called once at start).
void vTraceTeleStandIns();
