#pragma once
// A gui header that reaches app through its own folder.
#include "gui/Relative.h"
#include "gui/../app/Main.h"
