#include "repair/queries/RepairStatsMoreMenus.h"

#include "repair/queries/uQueryBalanceItem_QX.h"
#include "repair/queries/uQueryClientData_QX.h"

const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets()
{
    // The menu's argument is the window's right number.
    static const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>> targets{
        {"ShowClientData_QX", [](const QStringList& a) { ShowClientData_QX(a.value(0).trimmed().toInt()); }},
        {"ShowBalanceItem_QX", [](const QStringList& a) { ShowBalanceItem_QX(a.value(0).trimmed().toInt()); }},
    };
    return targets;
}
