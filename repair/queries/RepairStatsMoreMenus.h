#pragma once
// The menu targets of the client ranking, settled items, payer-class account windows, workshop
// progress lists, customer follow-up lists, the commission, car-wash and profit reports, the
// assays, the claim queries, the insurance statistics and the parts reports, by the names the
// menus call.
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets();
