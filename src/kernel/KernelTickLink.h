#pragma once
// The tick side of the kernel link as the tick readers see it: the kernel's
// tick manager (handing out tick watches as tick stores of a selection),
// the tick-stream record of a commodity and the counters of the futures and
// options kernels.
#include "foundation/TickSelection.h"

#include <cstdint>
#include <memory>

#pragma pack(push, 1)
// The tick-stream record the kernel link takes: a key, then bytes left zero.
struct T_ContractKey {
    uint8_t abyKey[11] = {};
    uint8_t abyRest[34] = {};
};
static_assert(sizeof(T_ContractKey) == 45);
#pragma pack(pop)

// A kernel's tick manager: each watch pins one commodity's entry of the
// manager's tick cache while attached and gives it back when detached.
class I_KernelTickTable {
public:
    virtual ~I_KernelTickTable() = default;
    virtual std::unique_ptr<I_TickListStore> pNewWatch() = 0;
};

// Traces once that no kernel hands out tick managers yet.
void vTraceNoTickTable();
