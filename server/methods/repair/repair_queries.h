#pragma once

namespace server {

// Lists of the workshop items with this many orders or more are read in parts at once; tests
// set it low to read small lists so.
constexpr int kRepairItemsInPartsFrom = 2000;
void setRepairItemsInPartsFrom(int orders);

} // namespace server
