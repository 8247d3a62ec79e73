#pragma once
// The tick utilities of the cycle: the quote rows' view of the screens' tick
// lists (made with the status tables over the stock tick manager), which
// switches the calling screen's list to each row's commodity, and the
// lists' day: the market's trade date.
namespace N_Quote {
class I_ScreenTickLists;
}

// Installs the lists' services and hands the lists to the quote rows.
void vSetupScreenTickLists();
// The quote rows see no list until the next setup.
void vFreeScreenTickLists();
// The quote rows' view (the one installed by the setup).
N_Quote::I_ScreenTickLists& rScreenTickLists();
