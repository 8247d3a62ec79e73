#include "screens/indextick/IndexTickSubsystem.h"

#include "screens/indextick/EmergingTickDetail.h"
#include "screens/indextick/EmergingTickScreen.h"
#include "screens/indextick/IndexTickDetail.h"
#include "screens/indextick/IndexTickScreen.h"
#include "screens/indextick/IntlFinanceTickBoard.h"
#include "screens/indextick/OptionTickList.h"
#include "screens/indextick/TickListScreen.h"

void vRegisterIndexTickSubsystem() {
    // 145 routes kind 95 to 542 and kind 112 to 422.
    vRegisterIndexTickScreens();
    // SPACE on 542 and 492.
    vRegisterIndexTickDetailScreens();
    vRegisterEmergingTickScreen();
    // SPACE or ENTER on 422.
    vRegisterEmergingTickDetailScreen();
    // SPACE on the spread tick chart 477.
    vRegisterSpreadTickListScreen();
    // ENTER/SPACE on the board 473.
    vRegisterIndexTickListScreen();
    // ENTER/SPACE on the option tick chart 433.
    vRegisterOptionTickListScreen();
    // Its way in is the board 471.
    vRegisterIntlFinanceTickBoard();
}
