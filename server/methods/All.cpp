#include "server/core/Method.h"

namespace server {

void registerConnectionMethods();
void registerSqlMethods();
void registerAccountSetMethods();
void registerCoreMethods();
void registerShellMethods();
void registerMasterDataMethods();
void registerBillMethods();

void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
    registerAccountSetMethods();
    registerCoreMethods();
    registerShellMethods();
    registerMasterDataMethods();
    registerBillMethods();
}

} // namespace server
