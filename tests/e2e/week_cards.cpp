#include "NewcomerDriver.h"
#include "WeekStages.h"

namespace newcomer {

void WeekCards(NewcomerDriver&) {}

} // namespace newcomer
