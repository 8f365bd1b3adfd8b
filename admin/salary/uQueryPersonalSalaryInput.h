#pragma once
// 工资数据录入: a month's salary sheet over the employee class tree, with the month dialog
// (选择月份), the copy of the month before and the per-employee dialog (编辑工资). The sheet works
// on a hidden pool of every record of the tree, which is what it saves; formula items are
// evaluated by the server.
#include "forms/BaseEditForm.h"
#include "admin/salary/SalaryTree.h"

#include <QtCore/QHash>
#include <array>
#include <vector>

class QLabel;
struct TExpressionParts;
struct TSalaryRowPass;
class QPushButton;
class QSpinBox;

class TfrmFilterMonthGet : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmFilterMonthGet(int kind, QWidget* parent = nullptr);
    QSpinBox* SpinEditYear;
    QSpinBox* SpinEditMonth;
    QLabel* lblTo;
    QSpinBox* SpinEditYear2;
    QSpinBox* SpinEditMonth2;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

// The modal result (1 OK) and the month chosen: year as typed, month as two digits, and the
// range end alike (shown for kinds 2 and 3 only).
int SelectSalaryMonth(int kind, QString& year, QString& month, QString& endYear, QString& endMonth);
QString FormatMonthText(const QString& text);
// False only when a copy of the month before was asked for and failed.
bool OfferCopyLastMonth(const QString& year, const QString& month);

struct TSalaryColumn {
    QString field;      // ColumnFieldName
    bool add = false;   // counts into gross pay
    bool deduct = false;
    bool formula = false;
    bool readOnly = true;
};

struct TSalarySlot {
    QString name;
    int column = 0; // 0: a free slot
};

class TfrmQueryPersonalSalaryInput : public TfrmSalaryTreeQuery {
    Q_OBJECT
public:
    explicit TfrmQueryPersonalSalaryInput(QWidget* parent = nullptr);
    ~TfrmQueryPersonalSalaryInput() override;

    QAction* tbCompute;
    QString Year, Month, EndYear, EndMonth;
    std::vector<TSalaryColumn> SheetColumns;
    std::array<TSalarySlot, 30> ItemSlot;
    int GrossCol = -1, DeductCol = -1, NetCol = -1;

    void DefineSalaryColumns();
    void LoadSalarySheet();
    void ComputeSalaryRow(int row);
    // Several rows computed at once, their formulas in as few requests as fit.
    void ComputeRows(const QList<int>& rows);
    // 计算工资 and 清空 over the rows shown.
    void ComputeAllRows();
    void ClearItemValues();
    bool SaveSalarySheet(bool pressed = true);

    // Leaves the current cell as a move to (col, row) would: its text goes into the pool, and
    // the row is computed when the move leaves it.
    void LeaveCell(int col, int row);

protected:
    void FillShownRow(int row, int poolRow) override;
    void SaveOnClose() override { SaveSalarySheet(false); }

private:
    bool beginRow(int row, TSalaryRowPass& pass);
    void endRow(TSalaryRowPass& pass, const QVariantList* values);
    void writeValue(int row, int col, const QString& text);
    QString substitute(const TSalaryRowPass& pass, const QString& expression, const QHash<int, QString>& inlined);
    QString expressionOf(const QString& field);
    QHash<QString, QString> m_expressions;
    QHash<QString, TExpressionParts> m_parts;
    QHash<QString, int> m_fieldColumns;
    bool m_expressionsCached = false;
};

// Opens the sheet after the month dialog and the offer to copy the month before.
bool ShowSalaryInput(int rightNo);

class TfrmEditSalarySetup : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditSalarySetup(TfrmQueryPersonalSalaryInput& sheet, QWidget* parent = nullptr);
    TStringExGrid* ModifyGrid;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnPrior;
    QPushButton* btnNext;

    void LoadEmployee();
    void WriteBack();
    void Step(int direction);

private:
    TfrmQueryPersonalSalaryInput& m_sheet;
    std::vector<int> m_columns; // the sheet column of each dialog row
};

int ShowSalaryRowEdit(TfrmQueryPersonalSalaryInput& sheet);
