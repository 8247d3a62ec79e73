#pragma once
// The broker-branch stores of HIS\BROKER: INFO.DB (the brokers of the
// newest day), TOP.DB (each broker's trades in each stock per day, with its
// stored date range), TURNOVER.DB (each broker's day totals) and StkVol.DB
// (each stock's day volume). The maintenance scripts the server sends and
// every reader address these tables, columns and indexes by name, and
// sqlite_master keeps the creation texts byte for byte: they stay as they
// are, blanks and line feeds included. Every Date, MaxDate and MinDate is a
// "yyyy-mm-dd" text (history/BrokerDateText.h).
namespace N_BrokerSchema {

constexpr const char* kInfoDb = ".\\HIS\\BROKER\\INFO.DB";
constexpr const char* kTopDb = ".\\HIS\\BROKER\\TOP.DB";
constexpr const char* kTurnoverDb = ".\\HIS\\BROKER\\TURNOVER.DB";
constexpr const char* kStkVolDb = ".\\HIS\\BROKER\\StkVol.DB";

constexpr const char* kCreateBrokerInfo =
    "CREATE TABLE [BrokerInfo] ( \n[Date] DATE  NOT NULL, \n[BrokerId] TEXT  NOT NULL, \n[BrokerName] TEXT  NOT NULL, "
    "\nPRIMARY KEY ([Date],[BrokerId],[BrokerName]) \n)";
constexpr const char* kCreateTop =
    "CREATE TABLE [Top] ( \n[Date] DATE  NOT NULL, \n[StockId] TEXT  NOT NULL, \n[BrokerId] TEXT  NOT NULL, \n[BuyStock] "
    "FLOAT  NOT NULL, \n[SellStock] FLOAT  NOT NULL, \n[BuyMoney] FLOAT  NOT NULL, \n[SellMoney] FLOAT  NOT NULL, "
    "\nPRIMARY KEY ([Date],[StockId],[BrokerId]) \n);";
// The four indexes of Top, in their order of creation.
constexpr const char* kTopIndexNames[4] = {"IndexStockId", "IndexDate", "IndexStkIdBrkId", "IndexStkIdDate"};
constexpr const char* kCreateTopIndexes[4] = {
    "CREATE INDEX [IndexStockId] ON [Top]( [StockId] ASC )", "CREATE INDEX [IndexDate] ON [Top]( [Date] ASC )",
    "CREATE INDEX [IndexStkIdBrkId] ON [Top]( [StockId] ASC,[BrokerId] ASC)",
    "CREATE INDEX [IndexStkIdDate] ON [Top]( [StockId] ASC,[Date] DESC)"};
// TOP.DB's one row: version 1, the newest and the oldest date of Top.
constexpr const char* kCreateTopInfo =
    "CREATE TABLE [DBInfo] ( \n[Version] INT  NOT NULL, \n[MaxDate] DATE  NOT NULL, \n[MinDate] DATE  NOT NULL, "
    "\nPRIMARY KEY ([Version]) \n);";
constexpr const char* kCreateTurnover =
    "CREATE TABLE [Turnover] ( \n[Date] DATE  NOT NULL, \n[BrokerId] TEXT  NOT NULL, \n[BuyMoney] INTEGER  NOT NULL, "
    "\n[SellMoney] INTEGER  NOT NULL, \n[TotalMoney] INTEGER  NOT NULL, \n[BuyQty] FLOAT  NOT NULL, \n[SellQty] FLOAT  "
    "NOT NULL, \nPRIMARY KEY ([Date],[BrokerId]) \n) ";
constexpr const char* kCreateStkVol =
    "CREATE TABLE [StkVol] ( \n[Date] DATE  NOT NULL, \n[StockId] TEXT  NOT NULL, \n[StockVol] Int32  NOT NULL, "
    "\nPRIMARY KEY ([Date],[StockId]) \n)";
constexpr const char* kCreateStkVolIndex = "CREATE INDEX [IndexStockId] ON [StkVol]( [StockId] ASC )";
// StkVol.DB's one row: version 1.
constexpr const char* kCreateStkVolInfo = "CREATE TABLE [DBInfo] ( \n[Version] INT  NOT NULL, \nPRIMARY KEY ([Version]) \n);";

}  // namespace N_BrokerSchema
