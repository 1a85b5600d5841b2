#include "platform/host/function_tables.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {

void RegisterAllHostFunctions(HostFunctionTables& tables) {
  RegisterCoreFunctions(tables);
  RegisterStringFunctions(tables);
  RegisterAppFunctions(tables);
  RegisterLanguageFunctions(tables);
  RegisterCursorFunctions(tables);
  RegisterXmlFunctions(tables);
}

}  // namespace platform::host
