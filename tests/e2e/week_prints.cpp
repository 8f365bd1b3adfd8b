#include "NewcomerDriver.h"
#include "WeekStages.h"

namespace newcomer {

void WeekPrints(NewcomerDriver&) {}

} // namespace newcomer
