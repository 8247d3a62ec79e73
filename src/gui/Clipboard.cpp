/*
 * Hands out the clipboard installed through an atomic pointer, or a mutex-guarded text store
 * inside the process while that pointer is null.
 */
#include "gui/Clipboard.h"

#include <atomic>
#include <mutex>

namespace N_GUI {
namespace {

class C_ProcessClipboard : public I_Clipboard {
public:
    bool bSetText(const std::string& sText) override {
        std::lock_guard<std::mutex> g(m_lock);
        m_sText = sText;
        m_bHasText = true;
        return true;
    }
    bool bGetText(std::string& sText) override {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_bHasText) return false;
        sText = m_sText;
        return true;
    }

private:
    std::mutex m_lock;  // screens on other threads share it
    std::string m_sText;
    // Tells a store that was never filled from one holding an empty text: bGetText fails for the
    // first and succeeds for the second.
    bool m_bHasText = false;
};

C_ProcessClipboard g_processClipboard;
std::atomic<I_Clipboard*> g_pClipboard{nullptr};

}  // namespace

I_Clipboard& rClipboard() {
    I_Clipboard* p = g_pClipboard.load(std::memory_order_acquire);
    return p ? *p : g_processClipboard;
}

void vSetClipboard(I_Clipboard* pClipboard) { g_pClipboard.store(pClipboard, std::memory_order_release); }

}  // namespace N_GUI
