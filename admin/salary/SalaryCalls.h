#pragma once
// The salary area's server calls: items and formula items (1284-1297), the month's rows (1289,
// 1290, 1242), the employee tree (1127), base salaries (1295) and the staff by education (1286). Each answers the method's result code; a call that
// fails on the wire answers -1. Rows go into the given dataset.
#include <QtCore/QString>
#include <QtCore/QVariantList>

class TClientDataSet;

int SrvListSalaryItems(int listKind, TClientDataSet& rows);
int SrvAddSalaryItem(const QString& name, int kind);
int SrvUpdateSalaryItem(const QString& oldName, const QString& newName, int kind, int position);
int SrvDeleteSalaryItem(const QString& name);
int SrvListFormulaItems(const QString& which, TClientDataSet& rows);
int SrvAddFormulaItem(const QString& name);
int SrvDeleteFormulaItem(const QString& name);
int SrvCheckFormula(const QString& text, const QString& item);
int SrvSaveFormula(const QString& item, const QString& text);
int SrvLoadEmployeeTree(TClientDataSet& rows);
int SrvLoadSalaryData(int year, int month, int endYear, int endMonth, int kind, TClientDataSet& rows);
int SrvGetItemExpression(const QString& field, TClientDataSet& rows);
int SrvCopyLastMonthSalary(int year, int month);
// The 30 slot values: a number, or an invalid QVariant for a free slot or a blank cell.
int SrvSaveSalaryRow(int year, int month, const QString& employee, double gross, double deduct, double net, const QVariantList& slotValues);
int SrvSaveBaseSalary(const QString& employee, double amount);
int SrvStaffByEducation(TClientDataSet& rows);
// Whether a month has stored rows (the month probe).
bool SalaryMonthHasRows(int year, int month);
