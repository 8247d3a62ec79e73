#pragma once
// The institutional store HIS\MII\MII.DB as its conversion creates it: the
// shares each group bought and sold per day and stock (the markets as
// "1000" and "4000"), and its date range in DBInfo (one row, Version 1).
namespace N_MiiSchema {

inline constexpr const char* kCreateTable =
    "CREATE TABLE [MII] ( \n[Date] DATE  NOT NULL, \n[StockId] TEXT  NOT NULL, \n[BuyQFII] FLOAT  NOT NULL, "
    "\n[SellQFII] FLOAT  NOT NULL, \n[BuySIT] FLOAT  NOT NULL, \n[SellSIT] FLOAT  NOT NULL, \n[BuyDEALER] FLOAT  NOT "
    "NULL, \n[SellDEALER] FLOAT  NOT NULL, \nPRIMARY KEY ([Date],[StockId]) \n)";
inline constexpr const char* kCreateIndex = "CREATE INDEX [IndexStockId] ON [MII]( [StockId] ASC )";
inline constexpr const char* kCreateInfo =
    "CREATE TABLE [DBInfo] ( \n[Version] INT  NOT NULL, \n[MaxDate] DATE  NOT NULL, \n[MinDate] DATE  NOT NULL, "
    "\nPRIMARY KEY ([Version]) \n);";

}  // namespace N_MiiSchema
