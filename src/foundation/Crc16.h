#pragma once
// CRC-16/ARC (reflected polynomial 0xA001, initial 0, no final XOR) of the LAN
// relay records, the name tables and the emerging-stock kernel.
#include <cstdint>

uint16_t wCrc16Arc(const void* pData, int iLength);
