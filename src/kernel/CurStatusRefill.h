#pragma once
// The kernel side of the current-status refill request: the kernel that
// holds a commodity named by its ID-and-name record builds the request
// through its record layout.
#include "feed/NameID.h"

#include <cstdint>
#include <vector>

namespace N_ApKernel {

// False when no kernel holds the commodity or its layout builds nothing.
bool bBuildCurStatusRefill(const T_NameID& tNameID, std::vector<uint8_t>& vOut);
// Installs the builder for the request door (false: none again).
void vAttachCurStatusRefill(bool bAttach);

}  // namespace N_ApKernel
