#pragma once
// A gui header that climbs out of its folder into app.
#include "../app/Main.h"
