/*
 * Fills the host's function tables by passing one HostFunctionTables object to a registrar for
 * each area in turn. The registrars are linked here only by that object, so a new one must be
 * added to this list to take part.
 */
#include "platform/host/function_tables.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {

void RegisterAllHostFunctions(HostFunctionTables& tables) {
  RegisterCoreFunctions(tables);
  RegisterBitmapFunctions(tables);
  RegisterArrayFunctions(tables);
  RegisterStreamFunctions(tables);
  RegisterStringFunctions(tables);
  RegisterAppFunctions(tables);
  RegisterSettingsFunctions(tables);
  RegisterLanguageFunctions(tables);
  RegisterProgressFunctions(tables);
  RegisterToolbarFunctions(tables);
  RegisterDocumentFunctions(tables);
  RegisterMenuFunctions(tables);
  RegisterCursorFunctions(tables);
  RegisterXmlFunctions(tables);
  RegisterFrameFunctions(tables);
  RegisterRibbonFunctions(tables);
  RegisterBackstageFunctions(tables);
}

}  // namespace platform::host
