#pragma once
// The top: it may include everything below.
#include "gui/Relative.h"
