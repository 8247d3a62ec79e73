#pragma once
// A window in the middle of the whole screen: its corners, and the pixels
// under it, kept when it is made, for vRestore.
#include "display/DrawApi.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct T_CentredWindow {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<uint8_t> vSaved;

    // w × h centred and clipped to the screen; the view port becomes the whole screen.
    T_CentredWindow(int w, int h) {
        const int SW = iGetScreenWidth(), SH = iGetScreenHeight();
        x1 = std::max((SW - w) / 2, 0);
        y1 = std::max((SH - h) / 2, 0);
        x2 = std::min(x1 + w, SW - 1);
        y2 = std::min(y1 + h, SH - 1);
        vSetViewPort(0, 0, SW - 1, SH - 1, 1);
        if (const int32_t l = lImageSize(x1, y1, x2, y2); l > 0) {
            vSaved.assign(static_cast<size_t>(l), 0);
            vGetImage(x1, y1, x2, y2, vSaved.data());
        }
    }
    void vRestore() const {
        if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    }
};
