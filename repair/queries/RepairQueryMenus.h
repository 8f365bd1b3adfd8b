#pragma once
// The menu targets of the repair queries and statistics ("ShowRepairBillQuery(901,251)" and the
// others of the auto-repair menus), and the step list behind the order windows' 打开.
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

using TRepairQueryTarget = std::function<void(const QStringList& args)>;
// The targets by name; the program registers each with its main window.
const std::vector<std::pair<const char*, TRepairQueryTarget>>& RepairQueryMenuTargets();
// Lets the order windows' 打开 choose a stored order in the step list of their type and step, and
// their 维修项目查询 show the car's lines in the workshop.
void InstallRepairQueries();
