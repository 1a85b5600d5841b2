// One registrar per host category group; RegisterAllHostFunctions() calls
// them all. A new category gets its file under tables/ and a line here.
// Registrars name each operation as host_operations.h does.
#pragma once

#include "platform/host/host_operations.h"

namespace platform::host {

class HostFunctionTables;

void RegisterCoreFunctions(HostFunctionTables& tables);       // 0
void RegisterBitmapFunctions(HostFunctionTables& tables);     // 2
void RegisterArrayFunctions(HostFunctionTables& tables);      // 4
void RegisterStreamFunctions(HostFunctionTables& tables);     // 14
void RegisterStringFunctions(HostFunctionTables& tables);     // 17, 18
void RegisterAppFunctions(HostFunctionTables& tables);        // 20
void RegisterSettingsFunctions(HostFunctionTables& tables);   // 20, settings and recent files
void RegisterLanguageFunctions(HostFunctionTables& tables);   // 21
void RegisterProgressFunctions(HostFunctionTables& tables);   // 22
void RegisterToolbarFunctions(HostFunctionTables& tables);    // 23, 24
void RegisterDocumentFunctions(HostFunctionTables& tables);   // 26, 118
void RegisterMenuFunctions(HostFunctionTables& tables);       // 27, 28, 29
void RegisterCursorFunctions(HostFunctionTables& tables);     // 30
void RegisterXmlFunctions(HostFunctionTables& tables);        // 126
void RegisterFrameFunctions(HostFunctionTables& tables);      // 146
void RegisterRibbonFunctions(HostFunctionTables& tables);     // 151-155
void RegisterBackstageFunctions(HostFunctionTables& tables);  // 166-169

}  // namespace platform::host
