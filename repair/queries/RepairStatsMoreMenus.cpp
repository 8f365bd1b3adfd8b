#include "repair/queries/RepairStatsMoreMenus.h"

#include "repair/queries/uQueryAccount_QX.h"
#include "repair/queries/uQueryBalanceItem_QX.h"
#include "repair/queries/uQueryClientData_QX.h"

const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets()
{
    // The menu's argument is the window's right number.
    static const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>> targets{
        {"ShowClientData_QX", [](const QStringList& a) { ShowClientData_QX(a.value(0).trimmed().toInt()); }},
        {"ShowBalanceItem_QX", [](const QStringList& a) { ShowBalanceItem_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountClient_QX", [](const QStringList& a) { ShowAccountClient_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountPayFor_QX", [](const QStringList& a) { ShowAccountPayFor_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountInsurance_QX", [](const QStringList& a) { ShowAccountInsurance_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountInner_QX", [](const QStringList& a) { ShowAccountInner_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountReRepair_QX", [](const QStringList& a) { ShowAccountReRepair_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountAll_QX", [](const QStringList& a) { ShowAccountAll_QX(a.value(0).trimmed().toInt()); }},
    };
    return targets;
}
