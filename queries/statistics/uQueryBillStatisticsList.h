#pragma once
// TfrmQueryBillStatisticsList (单据统计表): the posted bills of one bill type summed per goods
// and goods class over a period; the bill type, fixed for the window's life, chooses title,
// columns, condition page, masking and the detail ledger (BillStatKinds.h).
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
struct TBillStatType;

class TfrmQueryBillStatisticsList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBillStatisticsList(QWidget* parent = nullptr);

    int BillType = 0;
    QChar PartnerKind = QLatin1Char('B');
    int FilterPage = 1;
    QString WareID = QStringLiteral("00000"), ClientID, EmployeeID, DepartmentID, StockID, StockID2;

    QLabel* Label1;
    QComboBox* cbxFilter; // 全部显示 / 数量为0 / 数量不为0
    QLabel *Label_dw, *lab_dw, *Label_zy, *lab_zy, *Label_ck, *lab_ck, *Label_bm, *lab_bm, *Label_rkck, *lab_rkck;

    const TBillStatType* TypeDef() const;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    // 'S' the first filter set, 'D' the in-warehouse or in-position.
    bool ShowFilterNames(QChar which);
    void MainGridDblClick();
    void tbQueryClick();
    void tbDetailClick();
    void tbAnalyseClick();
};

TfrmQueryBillStatisticsList* ShowBillStatistics(int rightNo, int billType, const QString& focusId);
