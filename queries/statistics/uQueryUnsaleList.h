#pragma once
// TfrmQueryUnsaleList (滞销 / 畅销商品统计表): the goods of one warehouse whose sales in a period,
// measured against a chosen base, stay at or below ('U') or reach ('F') a percentage; the base,
// the percentage and a discount threshold are system parameters shared by every user.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryUnsaleList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUnsaleList(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('U');
    QChar Basis = QLatin1Char('E');
    double Percent = 1.0;
    double Discount = 0;
    QString StockID;
    QLabel* Ktype_Label;

    // The three parameters of the mode, read live from the server.
    void ReadConfig();
    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    // 查询条件: the configuration, written to the parameters, then the columns and a reload.
    void tbQueryClick();
    // 仓库: another warehouse, then a reload.
    void tbStockClick();
    // The warehouse picker; false when nothing was picked.
    bool PickStock();

private:
    // The columns rebuilt for the basis, in the saved layout (else fitted to the rows), and reloaded.
    void Rebuild();
};

TfrmQueryUnsaleList* ShowUnsaleList(int rightNo, QChar mode, const QString& focusId);
