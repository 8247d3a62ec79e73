#pragma once
// Non-intrusive counted pointer: the count lives on the heap and changes
// atomically, so copies held by different threads can be taken and dropped
// at once. One pointer object is not guarded: a holder that reassigns it from
// several threads keeps a lock beside it.
#include <atomic>
#include <new>

namespace N_System::N_Memory {

void vTraceBadAlloc(const char* pszFile, int iLine);

template <typename T>
class C_SharePtr {
public:
    C_SharePtr() = default;
    explicit C_SharePtr(T* p) { vAttach(p); }
    C_SharePtr(const C_SharePtr& o) : m_pCount(o.m_pCount), m_pObject(o.m_pObject) { vAddRef(); }
    C_SharePtr& operator=(const C_SharePtr& o) {
        if (m_pObject == o.m_pObject && m_pCount == o.m_pCount) return *this;
        vRelease();
        m_pCount = o.m_pCount;
        m_pObject = o.m_pObject;
        vAddRef();
        return *this;
    }
    virtual ~C_SharePtr() { vRelease(); }

    // Takes over p; no effect when p is the object already held.
    void vReset(T* p) {
        if (p == m_pObject && p != nullptr) return;
        vRelease();
        vAttach(p);
    }

    void vRelease() {
        if (m_pCount) {
            int left = m_pCount->fetch_sub(1, std::memory_order_acq_rel) - 1;
            if (left <= 0 && m_pCount->load(std::memory_order_acquire) <= 0) {
                delete m_pCount;
                delete m_pObject;
            }
        }
        m_pCount = nullptr;
        m_pObject = nullptr;
    }

    T* pGet() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool bEmpty() const { return m_pObject == nullptr; }
    int iUseCount() const { return m_pCount ? m_pCount->load() : 0; }

private:
    void vAttach(T* p) {
        if (!p) return;
        m_pCount = new (std::nothrow) std::atomic<int>(1);
        if (!m_pCount) {
            // Without a count nobody would ever own the object: drop it.
            vTraceBadAlloc(__FILE__, __LINE__);
            delete p;
            return;
        }
        m_pObject = p;
    }
    void vAddRef() {
        if (m_pCount) m_pCount->fetch_add(1, std::memory_order_relaxed);
    }

    std::atomic<int>* m_pCount = nullptr;
    T* m_pObject = nullptr;
};

}  // namespace N_System::N_Memory
