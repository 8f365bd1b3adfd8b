#include "server/core/Method.h"

namespace server {

void registerConnectionMethods();
void registerSqlMethods();
void registerAccountSetMethods();

void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
    registerAccountSetMethods();
}

} // namespace server
