/*
 * Sends the salary area's requests to the server by method number and hands back one integer for
 * each. Plain commands go through call(), which adds the login's identity around the arguments;
 * listings go through pull(), which attaches the caller's dataset and has call() run as the
 * prepare step. Exceptions end in these helpers, so callers test a number instead of catching. The
 * month probe alone uses a direct SQL select.
 */
#include "admin/salary/SalaryCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QDate>
#include <exception>

namespace {

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Wraps the method's own arguments: the user is prepended last and so goes first. call(1293,
// {name}) sends user, company, name, 0. The list is taken by value, so the caller's stays
// unchanged.
int call(int disp, QVariantList args)
{
    try {
        args.prepend(GetCompanyID());
        args.prepend(GetUserID());
        args.append(0);
        return ResultCode(CallServer(disp, args));
    } catch (const std::exception&) {
        return -1;
    }
}

int pull(TClientDataSet& rows, const QString& provider, int disp, const QVariantList& args)
{
    try {
        return PullPrepared(AttachToServer(rows), provider, [&] { return call(disp, args); });
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

int SrvListSalaryItems(int listKind, TClientDataSet& rows)
{
    return pull(rows, QStringLiteral("QueryProvider"), 1287, {listKind});
}

int SrvAddSalaryItem(const QString& name, int kind)
{
    return call(1284, {name, kind, 0, GetUserID(), today(), 1});
}

int SrvUpdateSalaryItem(const QString& oldName, const QString& newName, int kind, int position)
{
    return call(1285, {oldName, newName, kind, today(), position});
}

int SrvDeleteSalaryItem(const QString& name)
{
    return call(1293, {name});
}

int SrvListFormulaItems(const QString& which, TClientDataSet& rows)
{
    return pull(rows, QStringLiteral("QueryProvider"), 1292, {which});
}

int SrvAddFormulaItem(const QString& name)
{
    return call(1288, {name, QString(), 1});
}

int SrvDeleteFormulaItem(const QString& name)
{
    return call(1294, {name});
}

int SrvCheckFormula(const QString& text, const QString& item)
{
    return call(1297, {text, item});
}

int SrvSaveFormula(const QString& item, const QString& text)
{
    return call(1296, {item, text});
}

// Twelve arguments in fixed positions, nine of them empty strings; call() makes them fifteen.
int SrvLoadEmployeeTree(TClientDataSet& rows)
{
    QVariantList args{QStringLiteral("00000"), QStringLiteral("AAAAADG"), 0};
    for (int i = 0; i < 8; ++i)
        args << QString();
    args << QString();
    return pull(rows, QStringLiteral("BasicProvider"), 1127, args);
}

int SrvLoadSalaryData(int year, int month, int endYear, int endMonth, int kind, TClientDataSet& rows)
{
    return pull(rows, QStringLiteral("QueryProvider"), 1290, {year, month, endYear, endMonth, kind, QStringLiteral("All")});
}

int SrvGetItemExpression(const QString& field, TClientDataSet& rows)
{
    return pull(rows, QStringLiteral("QueryProvider2"), 1291, {field});
}

int SrvCopyLastMonthSalary(int year, int month)
{
    return call(1289, {year, month});
}

int SrvSaveSalaryRow(int year, int month, const QString& employee, double gross, double deduct, double net, const QVariantList& slotValues)
{
    QVariantList args{year, month, employee, gross, deduct, net};
    // Always sends 30 slots: value(k) gives an invalid QVariant past the end of a shorter list,
    // and entries after the 30th are ignored.
    for (int k = 0; k < 30; ++k)
        args << slotValues.value(k);
    return call(1242, args);
}

// False also covers a probe that threw, so it doesn't prove that the month is empty.
bool SalaryMonthHasRows(int year, int month)
{
    // Whole numbers of the month dialog, written as integer literals.
    try {
        return SrvPrepareSQL(QStringLiteral("Select EemployeeID From AAAAADQ where rtrim(SalaryYear)=%1 and rtrim(SalaryMonth)=%2").arg(year).arg(month)) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

int SrvSaveBaseSalary(const QString& employee, double amount)
{
    return call(1295, {employee, amount});
}

int SrvStaffByEducation(TClientDataSet& rows)
{
    return pull(rows, QStringLiteral("QueryProvider"), 1286, {});
}
