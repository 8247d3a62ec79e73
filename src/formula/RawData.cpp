#include "formula/RawData.h"

#include <mutex>
#include <utility>

namespace N_User_RW_Interface {

namespace {
std::mutex g_mtxRawDataFactory;
T_RawDataFactory g_fnRawDataFactory;
}  // namespace

void vSetRawDataFactory(T_RawDataFactory fn) {
    std::lock_guard<std::mutex> lk(g_mtxRawDataFactory);
    g_fnRawDataFactory = std::move(fn);
}

std::unique_ptr<IRawData> pNewRawData() {
    T_RawDataFactory fn;
    {
        std::lock_guard<std::mutex> lk(g_mtxRawDataFactory);
        fn = g_fnRawDataFactory;
    }
    return fn ? fn() : nullptr;
}

}  // namespace N_User_RW_Interface
