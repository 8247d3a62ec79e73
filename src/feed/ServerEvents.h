#pragma once
// The server event road: the kernel manager's pump takes the packets of
// "TsEvent" through the session and processes each one (routing, legacy
// handler, news kernel, LAN dispatch and relay). The application routine
// drives the periodic steps of several modules.
#include <cstdint>

class C_PacketDistributer;
struct T_DistributeSettings;

// Opens the packet channels and the distributor for the process (at start,
// before any kernel exists); closing releases them in reverse order.
void vOpenPacketDistribution(const T_DistributeSettings& tSettings);
void vClosePacketDistribution();
// The distributor in use: the one installed in the links, else the
// process-wide one (opened with default settings, and traced, when the
// start-up did not open it).
C_PacketDistributer& rPacketDistributer();

// Processes one event; false when an exception ended the processing.
bool bPorcessOneEvent(const uint8_t* pData, uint16_t wSize);
// One pass of the manager pump: true when it stopped at its 333 ms budget,
// false when no event was left or the session is absent or not connected.
bool bPumpTsEvents();
// One pass of the application routine.
void vApplicationRoutine();

// The relay channel of a LAN data server.
constexpr const char* kServerSendPacketChannel = "TS ServerSendPacket Channel";
constexpr uint32_t kManagerPumpBudgetMs = 333;
