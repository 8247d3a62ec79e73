#include "screens/derivatives/DerivativesSubsystem.h"

#include "screens/derivatives/OptionProductPicker.h"
#include "screens/derivatives/OptionTickChart.h"
#include "screens/derivatives/QuotationManagerOption.h"
#include "screens/derivatives/SUBSMixQuoEntry.h"
#include "screens/derivatives/SUBSQuoScreen.h"
#include "screens/derivatives/SpreadQuoteScreen.h"
#include "screens/derivatives/SpreadTickScreen.h"
#include "screens/quote/QuoteBlockServices.h"

void vRegisterDerivativesSubsystem() {
    vRegisterOptionQuotationScreen();
    N_Quote::vSetOptionSeriesPicker(&bPickOptionProduct);
    // ENTER (or ',' and '.') on a strike of 431.
    vRegisterOptionTickChartScreen();
    // ENTER on "==相關權證==" of the stock information list (Z on 144).
    N_SUBSQuo::vRegisterRelatedWarrantsScreen();
    // Code 162 is traced.
    N_SUBS_MixQuo::vRegisterWarrantMixQuoteScreen();
    // Ctrl+F9 of the quote main screen.
    N_SpreadQuote::vRegisterSpreadQuoteScreen();
    // ENTER on a row of 476.
    vRegisterSpreadTickScreen();
}
