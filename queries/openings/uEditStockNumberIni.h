#pragma once
// TfrmEditStockNumberIni (录入期初库存): one goods line of one partner's opening consignment:
// quantity, tax-inclusive price and amount, tax rate and, for goods consigned out, the cost.
#include "forms/BaseForm.h"

#include <QtCore/QHash>

#include <memory>

class QLabel;
class QPushButton;
class TExEdit;
namespace ycb::bills {
struct ColorSizeMatrix;
}

struct TConsignmentValues {
    double Quantity = 0, ReferQuantity = 0, TaxSumTo = 0, CostSumTo = 0, TaxRate = 0;
    QString SerialText;
    std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells;
};

class TfrmEditStockNumberIni : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditStockNumberIni(int kind, const QString& wareId, const QString& clientId, bool strictSerial, const TConsignmentValues& v,
                           QWidget* parent = nullptr);

    QLabel *labQuantity = nullptr, *labReferQuantity = nullptr, *labTaxPrice = nullptr, *labTaxSumTo = nullptr, *labTax = nullptr,
           *labCostPrice = nullptr, *labCostSumTo = nullptr;
    TExEdit *edtQuantity = nullptr, *edtReferQuantity = nullptr, *edtTaxPrice = nullptr, *edtTaxSumTo = nullptr, *edtTax = nullptr,
            *edtCostPrice = nullptr, *edtCostSumTo = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    TConsignmentValues Values;

    // Leaving a field whose value changed recomputes its partners.
    void FieldExit(TExEdit* field);
    // The quantity by its serial numbers (or colour/size quantities in their profiles).
    void PickQuantity();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int kind_;
    QString wareId_, clientId_;
    QHash<TExEdit*, double> entered_;
};

// The dialog; true on 确定 with the values written back (the cost of consigned-in goods is the
// amount without tax).
bool EditOpeningConsignmentLine(const QString& wareId, const QString& clientId, int kind, bool strictSerial,
                                TConsignmentValues& values);
