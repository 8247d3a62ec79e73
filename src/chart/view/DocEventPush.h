#pragma once
// A chart document's registration of its commodity for real-time push in the
// quote server's event buffer: the key's first four bytes, added once and
// removed when the document goes.
#include <array>
#include <cstdint>

struct T_StockInfoKeys;

class C_DocEventPush {
public:
    C_DocEventPush() = default;
    C_DocEventPush(const C_DocEventPush&) = delete;
    C_DocEventPush& operator=(const C_DocEventPush&) = delete;
    ~C_DocEventPush() { vRelease(); }

    // Only with a buffer and outside the LAN edition (a LAN node gets its
    // quotes through the data server); a second call keeps the first key.
    void vRegister(const T_StockInfoKeys& tKey);
    void vRelease();
    bool bRegistered() const { return m_bRegistered; }
    const std::array<uint8_t, 4>& rPushId() const { return m_abPushId; }

private:
    std::array<uint8_t, 4> m_abPushId{};
    bool m_bRegistered = false;
};
