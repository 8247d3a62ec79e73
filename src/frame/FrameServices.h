#pragma once
// What the screen frame and its strips need of the subsystems above them:
// current-status values of commodities by display name, the news marquee,
// the day-volume estimate, the quote-server link and the server clock. The
// program installs the real services as they exist; until then the
// stand-in shows empty strips and says so once in the trace.
#include <cstdint>
#include <memory>
#include <string>

namespace N_Frame {

// The key of international-index and foreign-exchange commodities.
struct T_NameID {
    int32_t iServiceId = 0;
    std::string sSymbol;
};

// One commodity's current-status record, read by display name.
class I_FrameCommodity {
public:
    virtual ~I_FrameCommodity() = default;
    // -1 when the record's layout lacks the field.
    virtual int iFieldIndex(const std::string& sName) = 0;
    virtual bool bHasValue(int iField) = 0;
    virtual int64_t lGetValue(int iField) = 0;
    virtual std::string sGetText(int iField) = 0;
    // Changes whenever iFieldIndex may answer otherwise (another record came);
    // 0 when that is not known: the names are then looked up on every read.
    virtual uint64_t uLayoutSerial() { return 0; }
};

// The news marquee control with its own small run of events.
class I_NewsMarquee {
public:
    virtual ~I_NewsMarquee() = default;
    virtual void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) = 0;
    virtual void vSetFontSize(int iSize) = 0;
    // A colour-14 frame round it, then the marquee itself.
    virtual void vDraw() = 0;
    // Pending events, the timer step and a text refresh when news arrived.
    virtual void vStep() = 0;
};

class I_FrameServices {
public:
    virtual ~I_FrameServices() = default;
    // Null when the commodity cannot be made (no kernel yet).
    virtual std::unique_ptr<I_FrameCommodity> pMakeCommodity(const std::string& sCode) = 0;
    virtual std::unique_ptr<I_FrameCommodity> pMakeCommodity(const T_NameID& tKey) = 0;
    virtual std::unique_ptr<I_NewsMarquee> pNewNewsMarquee() = 0;
    // 0, or the input, when no estimate can be made.
    virtual int64_t lEstimateDayVolume(int64_t lVolume) = 0;
    virtual bool bIsTSConnected() = 0;
    // Packets posted on the server event channel since start.
    virtual int iServerEventCount() = 0;
    // Server clock minus the local clock, in seconds.
    virtual int iServerTimeOffset() = 0;
    // The day's trading minutes; 270 when unset.
    virtual int iTradingMinutes() = 0;
};

// Null restores the stand-in. The caller keeps the services alive.
void vSetFrameServices(I_FrameServices* pServices);
I_FrameServices& rFrameServices();

}  // namespace N_Frame
