#pragma once
// The opening value dialog of the opening-data windows: mode 'P' one opening stock line
// (quantity, reference quantity, cost and amount kept together, serials or colour/size quantities
// where the goods needs them), mode 'B' a partner's opening receivable, payable and advances.
#include <QtWidgets/QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TExEdit;

namespace ycb::bills {
struct ColorSizeMatrix;
}

struct TOpeningValues {
    double V1 = 0; // 'P' opening quantity, 'B' receivable
    double V2 = 0; // 'P' reference quantity, 'B' payable
    double V3 = 0; // 'B' advance paid
    double V4 = 0; // 'P' stock amount, 'B' advance received
    double V5 = 0; // 'P' cost price
};

class TfrmEditCustomerPriceModify : public QDialog {
    Q_OBJECT
public:
    TfrmEditCustomerPriceModify(QChar mode, const QString& wareId, const QString& stockId, const TOpeningValues& values,
                                bool pickerOnly, const QString& serialText,
                                std::shared_ptr<ycb::bills::ColorSizeMatrix> cells, QWidget* parent = nullptr);

    QGroupBox *pnlStock = nullptr, *pnlBalance = nullptr;
    TExEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
    TExEdit *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr;
    QLabel* lblReferQty = nullptr;
    QPushButton *btnOK = nullptr, *btnExit = nullptr, *bbUnitGrid = nullptr;
    QString SerialText;
    std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells;

    // Leaving the quantity, reference quantity or cost; leaving the amount.
    void QuantityOrCostExit();
    void AmountExit();
    void PickQuantity();
    void bbUnitGridClick();
    void btnOKClick();
    // The values of the edits as handed back after confirmation.
    TOpeningValues Result() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool apparel() const;
    QChar mode_;
    QString wareId_, stockId_;
    bool pickerOnly_;
};

bool EditOpeningBalance(QChar mode, const QString& wareId, const QString& stockId, double& v1, double& v2, double& v3,
                        double& v4, double& v5, bool pickerOnly, QString& serialText,
                        std::shared_ptr<ycb::bills::ColorSizeMatrix>& cells);
