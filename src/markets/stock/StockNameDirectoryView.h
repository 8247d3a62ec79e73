#pragma once
// The kernel framework's view of the stock name tables over the loaded
// XNAME table and the emerging-stock list. Installed once at start; it asks
// the global table on every call, so loads and frees need not tell it.
namespace N_ApKernel::N_Kernel {

void vInstallStockNameDirectory();

}  // namespace N_ApKernel::N_Kernel
