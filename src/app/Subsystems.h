#pragma once
// The subsystems whose wiring lives in the program: each installs its
// services and registers its screens in one call, which main() makes in
// start-up order. The subsystems that need nothing of the program register
// themselves (vRegister<Name>Subsystem in their folders).

// The hooks and stores the first reads of the data root need, before the
// process-wide objects: the grid's CONFIG.DAT values and the automatic
// download times (rebuilt by every read of CONFIG.DAT), the server's
// maintenance commands and the new-version download, the recommended-stock
// file's institutional tables, HIS\BASIC\BASIC.DB and HIS\OOW\OIBro.DB.
void vInstallStartupReads();
// The screen loop reaches the boxes, the key reads and the session by name;
// every owner is registered before a screen thread starts. Each screen
// reopens where it was (task files keep still during a layout switch), and
// each screen thread has its navigator and quote-screen settings record.
void vRegisterShellEntries();
// The tracking systems' popup window and pop-up manager, the alarm
// conditions, settings sessions, maintenance and set-up, and the
// price-volume alert board (325, Shift+F6 on 144).
void vInstallAlarmSubsystem();
// The day chart (172, F8) and the chart classes it shows; the boxes of ids
// no library serves say so.
void vInstallChartSubsystem();
// The fundamentals function menu and the five all-stock tables (271,
// 285-289), the home page (283, F11 on a stock), the financial screening
// (272) and the quote kind of H in the fundamentals menu; the three
// institutional investors table's ratios over the share-capital table.
void vInstallFundamentalsSubsystem();
// The first-generation formulas converted into formula sets (what changed
// since the last start), and the formula selector of the indicator editors.
void vInstallFormulaSubsystem();
// The trade reports with the comprehensive trade-report screen's services.
void vInstallTradeReportSubsystem();
