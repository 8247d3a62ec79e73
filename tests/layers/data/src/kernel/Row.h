#pragma once
// Below the kernel: allowed.
#include "foundation/Upward.h"
