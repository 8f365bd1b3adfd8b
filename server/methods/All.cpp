#include "server/core/Method.h"

namespace server {

void registerConnectionMethods();
void registerSqlMethods();
void registerAccountSetMethods();
void registerCoreMethods();
void registerShellMethods();
void registerFormsMethods();
void registerMasterDataMethods();
void registerBillMethods();
void registerSelectMethods();

void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
    registerAccountSetMethods();
    registerCoreMethods();
    registerShellMethods();
    registerFormsMethods();
    registerMasterDataMethods();
    registerBillMethods();
    registerSelectMethods();
}

} // namespace server
