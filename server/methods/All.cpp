#include "server/core/Method.h"

namespace server {

void registerConnectionMethods();
void registerSqlMethods();

void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
}

} // namespace server
