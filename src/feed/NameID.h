#pragma once
// The ID-and-name record that names commodities of the kernels without keys
// (international indexes, foreign exchange): the kernel's market code and
// the symbol text.
#include <cstdint>
#include <string>

struct T_NameID {
    int32_t iID = 0;
    std::string sName;
};
