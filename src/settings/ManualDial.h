#pragma once
// The manual dial (system command 113): the user types the quote server's
// address; the program keeps it for the rest of the run and dials it at the
// start of every cycle.
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"

#include <cstdint>
#include <string>

namespace N_Settings {

// The longest address kept (the rest of a longer one is dropped).
constexpr size_t kManualDialMax = 50;

// What the dialog shows first: the dialled address (sDialled, "00" while
// none was dialled) or else the server's.
std::string sManualDialPreset(const std::string& sDialled, const std::string& sServer);

class C_InputAddressDialog : public N_GUI::C_Dialog {
public:
    C_InputAddressDialog();
    ~C_InputAddressDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetAddress(const std::string& s);
    const std::string& sGetAddress() const { return m_sAddress; }
    // True on Enter (the edit box's text taken), false on ESC or closing;
    // the screen under the box is put back either way.
    bool bRun();

    N_GUI::N_Controls::C_Lable m_oLabel;
    N_GUI::N_Controls::C_EditBox m_oEdit;
    std::string m_sTitle = "手動撥號";

private:
    std::string m_sAddress;
};

// An address the dial takes: one the connect step turns into a dotted
// address (four numbers 0-255 joined by points, or a host name resolved).
bool bManualDialAddress(const std::string& s);

// Runs the dialog over the dialled address rDialled ("00" while none was
// dialled) with sServer as the current server address, the preset selected.
// Enter on an address keeps it in rDialled and answers true; Enter on any
// other text says so and opens the dialog again over it, so that nothing
// is closed for a typo; ESC changes nothing.
bool bManualDial(std::string& rDialled, const std::string& sServer);

}  // namespace N_Settings
