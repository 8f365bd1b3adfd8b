#pragma once
// TfrmQueryPersonnelCharge (职员费用查询) in two kinds: "EMP" (职员费用统计), what each employee
// spent on an expense account in a period, as a tree of employee classes; "FEE" (职员费用明细),
// the expense accounts charged to the chosen employees, as a tree of expense accounts. The
// server prepares one level at a time; a double-click goes down, a right click up.
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QLineEdit;

class TfrmQueryPersonnelCharge : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPersonnelCharge(const QString& kind, QWidget* parent = nullptr);

    const QString Kind;
    QString DisplayMode = QStringLiteral("TREE");
    QString ParentClass = QStringLiteral("00000");
    int Level = 1;
    QStringList History = QStringList(8);
    QString Text1, Text2;
    QString ExpenseAccount, LedgerAccount;
    QCheckBox* cbxType;
    QLineEdit* Account_edit;

    void Setup();
    bool LoadData() override;
    void RefreshMessage() override;
    void OpenRow() override;
    void ClassUp() override;
    void tbStockClick();
    void tbDateClick();
    void tbDetailClick();
    // The employee choice of FEE: false when cancelled.
    bool ChooseEmployees();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

TfrmQueryPersonnelCharge* ShowPersonnelChargeStat(int rightNo, const QString& focusEmployeeId);
TfrmQueryPersonnelCharge* ShowPersonnelChargeDetail(int rightNo, const QString& focusId);
