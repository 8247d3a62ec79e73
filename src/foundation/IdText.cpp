#include "foundation/IdText.h"

#include "platform/Big5.h"

#include <cstdio>

namespace {
constexpr size_t kIdTextMax = 49;
}

std::string T_IdText::sToText() const {
    char id[16];
    std::snprintf(id, sizeof id, "%d,", iId);
    std::string s = id + sText;
    s.resize(N_Platform::uBig5CutPos(s, kIdTextMax));
    return s;
}
