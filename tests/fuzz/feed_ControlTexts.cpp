// Any bytes as the server's login answer and as a control text (the "#..."
// events of the session) with no session open: each ends with a state and
// no access outside the event.
#include "feed/ControlTexts.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0;
    vResetControlTexts();
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    vFuzzReached();
    iHandleLoginAnswer(p.get(), static_cast<int>(size));
    iHandleControlText(p.get(), static_cast<int>(size));
    // The control texts come in 21 and 37 bytes: most inputs are made one.
    for (size_t n : {size_t(21), size_t(37)}) {
        std::unique_ptr<uint8_t[]> q(new uint8_t[n]());
        q[0] = '#';
        if (size) std::memcpy(q.get() + 1, data, std::min(size, n - 1));
        iHandleControlText(q.get(), static_cast<int>(n));
    }
    vResetControlTexts();
    return 0;
}
