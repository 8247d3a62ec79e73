#pragma once
// A foundation header that reaches up into the kernel.
#include "kernel/Row.h"
#include "foundation/Ok.h"
