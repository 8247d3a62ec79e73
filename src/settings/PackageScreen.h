#pragma once
// The boxes and lines of the package code (downloaded packages, the new
// version) on the calling screen instead of the trace.
class I_PackageUi;

I_PackageUi& rPackageScreenUi();
