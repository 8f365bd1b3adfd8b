#pragma once
// The menu targets of the client ranking, settled items, payer-class account windows, workshop
// progress lists and customer follow-up lists, by the names the menus call.
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets();
