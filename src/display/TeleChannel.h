#pragma once
// Progress texts of the history download and conversion workers for the
// download screen: "kind,value" texts sent through the in-process channel
// "電傳畫面訊息" and drawn in the three message lines of the screen.
#include <string>

constexpr const char* kTeleChannelName = "電傳畫面訊息";

// Sends the text with its terminating zero through a broadcaster opened
// under the name for this one send.
bool bPostChannelText(const std::string& sChannel, const std::string& sText);
void vPostTeleMessage(const std::string& sChannel, const std::string& sText);
void vPostTeleMessageClear(const std::string& sChannel);
void vPostTeleTransType(const std::string& sChannel, const std::string& sText);
void vPostTeleTransTypeClear(const std::string& sChannel);
void vPostTeleStockMsg(const std::string& sChannel, const std::string& sText);
void vPostTeleStockMsgClear(const std::string& sChannel);

// The same on "電傳畫面訊息", remembering the current texts for repaints.
// Stock texts go out at most once every 500 ms; their clear always goes.
void vTeleMessage(const std::string& sText);
void vTeleMessageClear();
void vTeleTransType(const std::string& sText);
void vTeleTransTypeClear();
void vTeleStockMsg(const std::string& sText);
void vTeleStockMsgClear();
std::string sCurrentTeleMessage();
std::string sCurrentTeleTransType();
std::string sCurrentTeleStockMsg();
// Back to the state at start (tests).
void vResetTeleState();

// Where the receiving screen draws: the status box, the row above it and
// the commodity area of the message boxes.
class I_TeleLines {
public:
    virtual ~I_TeleLines() = default;
    virtual void vShowMessage(const std::string& s) = 0;
    virtual void vClearMessage() = 0;
    virtual void vShowTransType(const std::string& s) = 0;
    virtual void vClearTransType() = 0;
    virtual void vShowStock(const std::string& s) = 0;
    virtual void vClearStock() = 0;
};
// Null restores the message boxes of the calling screen.
void vSetTeleLines(I_TeleLines* p);

// One received block of the download screen's listener.
void vOnTeleChannelText(const std::string& sText);
