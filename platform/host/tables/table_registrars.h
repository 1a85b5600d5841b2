// One registrar per host category group; RegisterAllHostFunctions() calls
// them all. A new category gets its file under tables/ and a line here.
#pragma once

namespace platform::host {

class HostFunctionTables;

void RegisterCoreFunctions(HostFunctionTables& tables);      // 0
void RegisterStringFunctions(HostFunctionTables& tables);    // 17, 18
void RegisterAppFunctions(HostFunctionTables& tables);       // 20
void RegisterLanguageFunctions(HostFunctionTables& tables);  // 21
void RegisterCursorFunctions(HostFunctionTables& tables);    // 30
void RegisterXmlFunctions(HostFunctionTables& tables);       // 126

}  // namespace platform::host
