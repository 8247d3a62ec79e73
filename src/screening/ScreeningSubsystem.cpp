/*
 * Hooks the screening into the rest of the program: a single call gives the quote side an adapter
 * over the robot's updated list, then registers the screens and the robot's entries.
 */
#include "screening/ScreeningSubsystem.h"

#include "screening/FS2Screen.h"
#include "screening/FsSmartScreen.h"
#include "screening/RobotKernel.h"
#include "screening/RobotScreen.h"
#include "screens/quote/QuotePortfolio.h"

namespace {

class C_RobotResultPairs : public N_Quote::I_RobotResultPairs {
public:
    bool bHasPair(int32_t iScreen, int32_t iGroup) override {
        return N_FastSrchRobot::bRobotUpdatedListHas(iScreen, iGroup);
    }
};

}  // namespace

void vRegisterScreeningSubsystem() {
    // Static because its address is handed over and has to outlive this call.
    static C_RobotResultPairs s_tRobotPairs;
    N_Quote::vSetRobotResultPairs(&s_tRobotPairs);
    N_Quote::vTraceMissingRobotPairs();
    vRegisterSmartSelectionScreens();
    N_FastSrchRobot::vRegisterRobotEntries();
    vRegisterSmartSelection2Screen();
    vRegisterRobotScreen();
}
