#pragma once
// TfrmQuerySellWasteBook (销售流水报表 / 进货流水报表 / 订货流水报表): the posted sales or purchase
// lines, or the stored order lines, of a period one per row, reversed bills in red, a line's bill
// opened read-only.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>

class QCheckBox;
class QComboBox;
class QLabel;

class TfrmQuerySellWasteBook : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySellWasteBook(QWidget* parent = nullptr);

    int Kind = 0; // 1 sales, 2 purchases, 3 orders; 0 while the window is made
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2;
    QList<int> BillTypes; // parallel to CB_BillType

    QLabel* Label2;
    QComboBox* CB_BillType;
    QLabel* Label4;
    QComboBox* cbRed;
    QLabel* FareType_Label;
    QComboBox* CmbFareType;
    QCheckBox* cbxShowMemoField;
    QCheckBox* cbxManyUnits;
    QLabel* Label_dw;
    QLabel* lab_dw;
    QLabel* Label_ck;
    QLabel* lab_ck;

    // The kind letter the server reads: 'S', 'B' or 'O'.
    QChar KindLetter() const;
    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    void AfterFetchWholeList(const wire::RowSet& rows, int from) override;
    void AfterFillGrid() override;
    void markRow(int row, bool red);
    void tbDetailClick();
    void tbQueryClick();
    // The custom columns or the multi-unit switch changed: new columns, a new load.
    void Rebuild(bool clearColumns);
    // The quantity column shows each line in its own unit (多单位模式 outside the colour/size modes).
    bool LinesInTheirUnits() const;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Opens the journal of kind 1, 2 or 3; null when a condition was refused or the server gave nothing.
TfrmQuerySellWasteBook* ShowSellWasteBook(int rightNo, int kind, const QString& focusId);
