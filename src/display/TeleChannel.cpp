/*
 * Stores each progress text under a lock for repaints, then broadcasts it as "kind,value". On the
 * receiving side, vOnTeleChannelText splits the block and hands the value to one of three lines,
 * drawn by the attached I_TeleLines or else by the message boxes. It does not touch the stored
 * texts, so only the vTele functions and vResetTeleState change what the sCurrent getters return.
 */
#include "display/TeleChannel.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

namespace {

class C_BoxLines : public I_TeleLines {
public:
    void vShowMessage(const std::string& s) override { vShowStatusBox(s); }
    void vClearMessage() override { vClearStatusBoxArea(); }
    void vShowTransType(const std::string& s) override { vShowStatusBoxAbove(s); }
    void vClearTransType() override { vClearStatusBox(); }
    void vShowStock(const std::string& s) override { vShowCommodityText(s.c_str()); }
    void vClearStock() override { vClearCommodityBox(); }
};

C_BoxLines g_tBoxLines;
// Not owned: the object must outlive its time as the target. Null selects g_tBoxLines.
std::atomic<I_TeleLines*> g_pLines{nullptr};

// The current texts are read by the download screen while a worker writes
// them: a lock keeps each text whole.
std::mutex g_tTeleChannelLock;
std::string g_sMessage, g_sTransType, g_sStock;
uint32_t g_dwStockLast = 0, g_dwStockNext = 0;

// Takes the lock itself, and std::mutex is not recursive, so a caller must not hold it already.
// That is why vTeleStockMsg assigns g_sStock directly.
void vSet(std::string& s, const std::string& sText) {
    std::lock_guard<std::mutex> l(g_tTeleChannelLock);
    s = sText;
}
std::string sGet(const std::string& s) {
    std::lock_guard<std::mutex> l(g_tTeleChannelLock);
    return s;
}

// Tokens between commas, empty ones dropped; a comma inside a double-byte
// character is no separator.
std::vector<std::string> vTokens(const std::string& s) {
    std::vector<std::string> v;
    size_t start = 0;
    while (start <= s.size()) {
        size_t pos = N_Platform::uBig5Find(s, ',', start);
        if (pos == std::string::npos) pos = s.size();
        if (pos > start) v.push_back(s.substr(start, pos - start));
        // "Message,Clear" has its comma at 7: "Message" is taken and start becomes 8. No further
        // comma sets pos to 13, "Clear" is taken, and start 14 ends the loop.
        start = pos + 1;
    }
    return v;
}

}  // namespace

bool bPostChannelText(const std::string& sChannel, const std::string& sText) {
    N_System::N_Channel::C_Channel c;
    if (c.iOpenBroadcaster(sChannel) < 0) return false;
    c.iSend(sText.c_str(), static_cast<int>(sText.size()) + 1);
    c.vClose();
    return true;
}

void vPostTeleMessage(const std::string& c, const std::string& s) { bPostChannelText(c, "Message," + s); }
void vPostTeleMessageClear(const std::string& c) { bPostChannelText(c, "Message,Clear"); }
void vPostTeleTransType(const std::string& c, const std::string& s) { bPostChannelText(c, "TransTypeMessage," + s); }
void vPostTeleTransTypeClear(const std::string& c) { bPostChannelText(c, "TransTypeMessage,Clear"); }
void vPostTeleStockMsg(const std::string& c, const std::string& s) { bPostChannelText(c, "StockMsg," + s); }
void vPostTeleStockMsgClear(const std::string& c) { bPostChannelText(c, "StockMsg,Clear"); }

void vTeleMessage(const std::string& s) {
    vSet(g_sMessage, s);
    vPostTeleMessage(kTeleChannelName, s);
}
void vTeleMessageClear() {
    vSet(g_sMessage, "");
    vPostTeleMessageClear(kTeleChannelName);
}
void vTeleTransType(const std::string& s) {
    vSet(g_sTransType, s);
    vPostTeleTransType(kTeleChannelName, s);
}
void vTeleTransTypeClear() {
    vSet(g_sTransType, "");
    vPostTeleTransTypeClear(kTeleChannelName);
}

void vTeleStockMsg(const std::string& s) {
    // After a text sent at tick 1000, those up to and including 1500 are dropped, neither stored
    // nor queued; 1501 passes. If last is 4294967000, next wraps to 204, so a tick of 100 still
    // counts as inside.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    {
        std::lock_guard<std::mutex> l(g_tTeleChannelLock);
        // Inside [last, next], the wrap of next past the top included.
        const bool bInside = g_dwStockLast <= g_dwStockNext
                                 ? (dwNow >= g_dwStockLast && dwNow <= g_dwStockNext)
                                 : (dwNow >= g_dwStockLast || dwNow <= g_dwStockNext);
        // Two zeros mean that nothing has been sent yet; without this test a first text at tick 0
        // would be dropped.
        if (bInside && !(g_dwStockLast == 0 && g_dwStockNext == 0)) return;
        g_dwStockLast = dwNow;
        g_dwStockNext = dwNow + 500;
        g_sStock = s;
    }
    // Sent after the lock is released, so the channel never runs under it.
    vPostTeleStockMsg(kTeleChannelName, s);
}

// Leaves the 500 ms window as it is: a stock text right after a clear can still be dropped.
void vTeleStockMsgClear() {
    vSet(g_sStock, "");
    vPostTeleStockMsgClear(kTeleChannelName);
}

std::string sCurrentTeleMessage() { return sGet(g_sMessage); }
std::string sCurrentTeleTransType() { return sGet(g_sTransType); }
std::string sCurrentTeleStockMsg() { return sGet(g_sStock); }

void vResetTeleState() {
    std::lock_guard<std::mutex> l(g_tTeleChannelLock);
    g_sMessage.clear();
    g_sTransType.clear();
    g_sStock.clear();
    g_dwStockLast = g_dwStockNext = 0;
}

void vSetTeleLines(I_TeleLines* p) { g_pLines = p; }

void vOnTeleChannelText(const std::string& sText) {
    const std::vector<std::string> v = vTokens(sText);
    // "Message," gives one token and "Message,a,b" three; both are ignored without a trace.
    if (v.size() != 2) return;
    I_TeleLines* p = g_pLines.load();
    I_TeleLines& r = p ? *p : g_tBoxLines;
    const std::string& k = v[0];
    // "Clear" is reserved: sent as an ordinary text, it erases the line as well.
    const bool bClear = v[1] == "Clear";
    if (k == "TransTypeMessage") {
        bClear ? r.vClearTransType() : r.vShowTransType(v[1]);
    } else if (k == "StockMsg") {
        bClear ? r.vClearStock() : r.vShowStock(v[1]);
    } else if (k == "Message") {
        bClear ? r.vClearMessage() : r.vShowMessage(v[1]);
    } else {
        iBugOut(0, "Channel收到無定義的訊息[%s]", sText.c_str());
    }
}
