#pragma once
// The day converters of the history download and the readers of what they
// store: the international index, raw-materials and price-volume
// conversions behind the download's services, and the other-data ring files
// for the chip analysis.
void vInstallConvertWiring();
