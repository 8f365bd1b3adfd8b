#include "NewcomerDriver.h"
#include "WeekStages.h"

namespace newcomer {

void WeekRepair(NewcomerDriver&) {}

} // namespace newcomer
