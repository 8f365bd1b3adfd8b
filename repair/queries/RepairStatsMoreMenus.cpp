/*
 * Maps further menu names to functions that open the query and statistics windows; nothing opens
 * until an entry is called with its list of argument strings. Small helpers read a number, a
 * letter or an unquoted text from a position in that list, and the entries combine them in the
 * order their window function expects. A missing argument does not stop a call: it becomes 0, a
 * null character, an empty text or, for the claim queries, the letter B.
 */
#include "repair/queries/RepairStatsMoreMenus.h"

#include "repair/queries/uBaseSimpleQueryRepairAssay_QX.h"
#include "repair/queries/uEditVIPCardFreeItem_QX.h"
#include "repair/queries/uQueryAccount_QX.h"
#include "repair/queries/uQueryAllotQuantityStat_QX.h"
#include "repair/queries/uQueryBackVisit_QX.h"
#include "repair/queries/uQueryBalanceItem_QX.h"
#include "repair/queries/uQueryClientData_QX.h"
#include "repair/queries/uQueryDetailPart_QX.h"
#include "repair/queries/uQueryInsureOrClaimCompensation_QX.h"
#include "repair/queries/uQueryInsureStat_QX.h"
#include "repair/queries/uMaintain_QX.h"
#include "repair/queries/uQueryMemberCardFree_QX.h"
#include "repair/queries/uQueryRepairList_QX.h"
#include "repair/queries/uQueryRepairReports_QX.h"
#include "repair/queries/uQueryWorkshopLists_QX.h"

// Returns one shared table of names and functions. The name is the key a menu uses and need not
// match the function behind it: ShowPCount_QX opens ShowInsureCount_QX, ShowPInfo_QX opens
// ShowInsureInfo_QX, ShowBackVisit_QX opens ShowBackVisitList_QX and ShowMaintain_QX opens
// ShowMaintainReminder_QX. Changing a name to match its function would cut off the menus that use
// it.
const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>>& RepairStatsMoreMenuTargets()
{
    // The menu's argument is the window's right number; the forms of several items take their
    // mode letter first, the reminder list its kind after it.
    const auto right = [](const QStringList& a, int i) { return a.value(i).trimmed().toInt(); };
    // Takes the first character of the first argument, so " B1 " gives B. The test for an empty
    // string is needed because at(0) requires at least one character; the window function then
    // receives a null QChar.
    const auto mode = [](const QStringList& a) {
        const QString m = a.value(0).trimmed();
        return m.isEmpty() ? QChar() : m.at(0);
    };
    // Reads the second argument, since the number comes first in these calls: "905" alone gives B,
    // while "905" and "C" give C. The letter keeps its case.
    const auto kind = [](const QStringList& a) {
        const QString k = a.value(1).trimmed();
        return k.isEmpty() ? QLatin1Char('B') : k.at(0);
    };
    // Works on a copy because remove changes the string in place. It drops every double quote, not
    // just the outer pair, and trims afterwards, so blanks that stood inside the quotes go as
    // well.
    const auto unquoted = [](const QStringList& a, int i) { return QString(a.value(i)).remove(QLatin1Char('"')).trimmed(); };
    // Differs from `mode` in taking a position and in ignoring quotes: for an argument written as
    // "A" with its quotes, `mode` would return the quote character and this returns A. An empty or
    // missing argument gives a null QChar.
    const auto letter = [=](const QStringList& a, int i) {
        const QString m = unquoted(a, i);
        return m.isEmpty() ? QChar() : m.at(0);
    };
    // The table outlives this call, so the entries capture the helpers by copy; references to
    // these local lambdas would dangle once the function returns. The order of arguments differs
    // between entries and must follow the menu text. ShowCheckOver_QX reads the letter first, so
    // "A" and "905" give A and 905, while the reverse order would give the character 9 and the
    // number 0. ShowMemberCardFree_QX reads the number first, EditVIPCardFreeItem_QX a text and
    // then a letter, and ShowMaintain_QX ignores its arguments.
    static const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>> targets{
        {"ShowClientData_QX", [](const QStringList& a) { ShowClientData_QX(a.value(0).trimmed().toInt()); }},
        {"ShowBalanceItem_QX", [](const QStringList& a) { ShowBalanceItem_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountClient_QX", [](const QStringList& a) { ShowAccountClient_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountPayFor_QX", [](const QStringList& a) { ShowAccountPayFor_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountInsurance_QX", [](const QStringList& a) { ShowAccountInsurance_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountInner_QX", [](const QStringList& a) { ShowAccountInner_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountReRepair_QX", [](const QStringList& a) { ShowAccountReRepair_QX(a.value(0).trimmed().toInt()); }},
        {"ShowAccountAll_QX", [](const QStringList& a) { ShowAccountAll_QX(a.value(0).trimmed().toInt()); }},
        {"ShowCheckOver_QX", [=](const QStringList& a) { ShowCheckOver_QX(mode(a), right(a, 1)); }},
        {"ShowRepairing_QX", [=](const QStringList& a) { ShowRepairing_QX(mode(a), right(a, 1)); }},
        {"ShowCheckOut_QX", [=](const QStringList& a) { ShowCheckOut_QX(mode(a), right(a, 1)); }},
        {"ShowMaintainItem_QX", [=](const QStringList& a) { ShowMaintainItem_QX(mode(a), right(a, 1)); }},
        {"ShowInFactoryCount_QX", [=](const QStringList& a) { ShowInFactoryCount_QX(right(a, 0)); }},
        {"ShowWeekTaking_QX", [=](const QStringList& a) { ShowWeekTaking_QX(right(a, 0)); }},
        {"ShowAddInsureCar_QX", [=](const QStringList& a) { ShowAddInsureCar_QX(right(a, 0)); }},
        {"ShowNotTrackClient_QX", [=](const QStringList& a) { ShowNotTrackClient_QX(right(a, 0)); }},
        {"ShowBackVisit_QX", [=](const QStringList& a) { ShowBackVisitList_QX(right(a, 0)); }},
        {"ShowMaintain_QX", [](const QStringList&) { ShowMaintainReminder_QX(); }},
        {"ShowMemberCardFree_QX", [=](const QStringList& a) { ShowMemberCardFree_QX(right(a, 0), letter(a, 1)); }},
        {"EditVIPCardFreeItem_QX", [=](const QStringList& a) { EditVIPCardFreeItem_QX(unquoted(a, 0), letter(a, 1)); }},
        {"ShowRepairListNotInFact_QX", [=](const QStringList& a) { ShowRepairListNotInFact_QX(right(a, 0)); }},
        {"ShowRepairListMaintain_QX", [=](const QStringList& a) { ShowRepairListMaintain_QX(right(a, 0), right(a, 1)); }},
        {"ShowAllotQuantityStat_QX", [=](const QStringList& a) { ShowAllotQuantityStat_QX(right(a, 0)); }},
        {"ShowRepairOperation_QX", [=](const QStringList& a) { ShowRepairOperation_QX(right(a, 0)); }},
        {"ShowEachBillGainStat_QX", [=](const QStringList& a) { ShowEachBillGainStat_QX(right(a, 0)); }},
        {"ShowRepairAssayItemSchedule_QX", [=](const QStringList& a) { ShowRepairAssayItemSchedule_QX(right(a, 0)); }},
        {"ShowRepairAssayInOneDay_QX", [=](const QStringList& a) { ShowRepairAssayInOneDay_QX(right(a, 0)); }},
        {"ShowRepairAssayInSchedule_QX", [=](const QStringList& a) { ShowRepairAssayInSchedule_QX(right(a, 0)); }},
        {"ShowRepairAssayOutFront_QX", [=](const QStringList& a) { ShowRepairAssayOutFront_QX(right(a, 0)); }},
        {"ShowRepairAssayOutAfter_QX", [=](const QStringList& a) { ShowRepairAssayOutAfter_QX(right(a, 0)); }},
        {"ShowInsureStat_QX", [=](const QStringList& a) { ShowInsureStat_QX(right(a, 0)); }},
        {"ShowPCount_QX", [=](const QStringList& a) { ShowInsureCount_QX(right(a, 0)); }},
        {"ShowPInfo_QX", [=](const QStringList& a) { ShowInsureInfo_QX(right(a, 0)); }},
        {"ShowInsureConfirmStat_QX", [=](const QStringList& a) { ShowInsureConfirmStat_QX(right(a, 0)); }},
        {"ShowRepairStatRepairCount_QX", [=](const QStringList& a) { ShowRepairStatRepairCount_QX(right(a, 0)); }},
        {"ShowDetailPart_QX", [=](const QStringList& a) { ShowDetailPart_QX(right(a, 0)); }},
        {"ShowNotEnoughPart_QX", [=](const QStringList& a) { ShowNotEnoughPart_QX(right(a, 0)); }},
        {"ShowPartAssayWant_QX", [=](const QStringList& a) { ShowPartAssayWant_QX(right(a, 0)); }},
        {"ShowPartAssaySpilth_QX", [=](const QStringList& a) { ShowPartAssaySpilth_QX(right(a, 0)); }},
        {"ShowPartStatSellDay_QX", [=](const QStringList& a) { ShowPartStatSellDay_QX(right(a, 0)); }},
        {"ShowPartStatInOut_QX", [=](const QStringList& a) { ShowPartStatInOut_QX(right(a, 0)); }},
        {"ShowExpenseAccount_QX", [=](const QStringList& a) { ShowExpenseAccount_QX(right(a, 0)); }},
        {"ShowMaintainStat_QX", [=](const QStringList& a) { ShowMaintainStat_QX(mode(a), right(a, 1)); }},
        {"ShowGBTotal_QX", [=](const QStringList& a) { ShowGBTotal_QX(mode(a), right(a, 1)); }},
        {"ShowGBReport_QX", [=](const QStringList& a) { ShowGBReport_QX(mode(a), right(a, 1)); }},
        {"ShowStatCIW_QX", [=](const QStringList& a) { ShowStatCIW_QX(right(a, 0)); }},
        // The claim queries take the right first and the kind letter after it.
        {"ShowInsureOrClaimQuery_QX", [=](const QStringList& a) { ShowInsureOrClaimQuery_QX(right(a, 0), kind(a)); }},
        {"ShowRepairIsDoInsureOrClaim_QX", [=](const QStringList& a) { ShowRepairIsDoInsureOrClaim_QX(right(a, 0), kind(a)); }},
    };
    // The helpers above are made anew on each call, but the table keeps the copies from the first
    // one, and the reference stays valid until the program ends.
    return targets;
}
