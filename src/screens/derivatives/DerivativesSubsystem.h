#pragma once
// The option, warrant and spread screens in the program: the option
// quotation screen (431) with the product picker that Alt+L of the quote
// screens runs, the option tick chart (433), the related warrants (155), the
// warrant quote on 144 (codes 159-161), the spread quote list (476) and the
// spread tick chart (477).
void vRegisterDerivativesSubsystem();
