#pragma once
// Process-wide object created on first use under a lock and destroyed at
// exit in reverse order of creation. Any use after that destruction throws
// instead of touching freed memory; code that may run during exit tests
// bDestroyed() first.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace N_System::N_Memory {

template <typename T>
class C_Singleton {
public:
    static void vCreate() {
        std::lock_guard<std::mutex> lock(rLock());
        if (s_pInstance.load(std::memory_order_acquire)) return;
        if (s_bDestroyed.load(std::memory_order_acquire))
            throw std::logic_error("C_Singleton<T> is destroyed");
        T* p = new T();
        s_pInstance.store(p, std::memory_order_release);
        std::atexit(&C_Singleton::vDestroy);
    }

    // The instance, created when absent.
    static T& rInstance() {
        T* p = s_pInstance.load(std::memory_order_acquire);
        if (!p) {
            vCreate();
            p = s_pInstance.load(std::memory_order_acquire);
        }
        return *p;
    }
    static T* pInstanceIfAlive() { return s_pInstance.load(std::memory_order_acquire); }
    static bool bDestroyed() { return s_bDestroyed.load(std::memory_order_acquire); }

    // The exit step; public so that owners with an earlier end can run it.
    static void vDestroy() {
        T* p = s_pInstance.exchange(nullptr, std::memory_order_acq_rel);
        s_bDestroyed.store(true, std::memory_order_release);
        delete p;
    }

private:
    // Function static: usable from other objects' constructors before main.
    static std::mutex& rLock() {
        static std::mutex s_lock;
        return s_lock;
    }
    static inline std::atomic<T*> s_pInstance{nullptr};
    static inline std::atomic<bool> s_bDestroyed{false};
};

}  // namespace N_System::N_Memory
