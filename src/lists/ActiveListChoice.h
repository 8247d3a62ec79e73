#pragma once
// What a screen's stock navigator tells of its active list, for the quote
// settings that remember which list a quote block shows. The navigator
// implements it.
#include <cstdint>
#include <string>

struct T_ActiveListChoice {
    std::string sSectorCode;     // 2 characters, classified sectors
    int32_t iSectorHandle = 0;
    int32_t iUserSector = 0;     // user sector number
    int32_t iSelfSelectPage = 0; // self-select list 0-9
};

class I_ActiveListChoice {
public:
    virtual ~I_ActiveListChoice() = default;
    virtual T_ActiveListChoice tGetActiveListChoice() const = 0;
    // The list was saved: its changed mark is cleared.
    virtual void vClearActiveListChanged() = 0;
};
