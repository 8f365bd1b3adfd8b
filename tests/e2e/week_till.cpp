#include "NewcomerDriver.h"
#include "WeekStages.h"

namespace newcomer {

void WeekTill(NewcomerDriver&) {}

} // namespace newcomer
