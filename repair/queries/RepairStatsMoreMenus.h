#pragma once
// The menu targets of the client ranking, settled items and payer-class account windows, by the
// names the menus call.
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets();
