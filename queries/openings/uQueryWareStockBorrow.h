#pragma once
// TfrmQueryWareStockBorrow: goods lent to partners, borrowed from them, customers' goods held for
// repair and repair goods back at the factory, per partner and goods, under their pseudo partner
// IDs: the stock now with its detail ledger, or the opening view in which opening lines are
// added through the entry window, changed in the line dialog and deleted while the opening is
// pending. TfrmEditModifyIniStock (修改期初库存) is that line dialog.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class TExEdit;
namespace ycb::bills {
struct ColorSizeMatrix;
}

enum TBorrowCol : int { bcRowNo = 0, bcPartner, bcName, bcStandard, bcWareType, bcCode, bcQuantity, bcReferQty, bcAmount, bcColCount };

class TfrmQueryWareStockBorrow : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryWareStockBorrow(const QString& pseudoId, bool opening, QWidget* parent = nullptr);

    QString PseudoID;
    bool Opening;
    QAction *tbAdd = nullptr, *tbEdit = nullptr, *tbDel = nullptr, *tbDetail = nullptr, *tbSerialNo = nullptr;

    // The title of the pseudo partner ID; empty for any other ID.
    static QString StatusTitle(const QString& pseudoId);

    void DefineColumns() override;
    bool LoadData() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void tbDetailClick();
    void tbSerialNoClick();
    void tbColorSizeClick();

private:
    bool ownCompany(bool administratorToo);
    QString linkCell(int col) const;
};

class TfrmEditModifyIniStock : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditModifyIniStock(QWidget* parent = nullptr);

    TExEdit *Edit1 = nullptr, *Edit2 = nullptr, *edtQuantity = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QString ClientID, WareID, SerialText, OriginalClientID, OriginalWareID;
    std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells;
    double Quantity = 0, ReferQuantity = 0, Amount = 0;

    void PickPartner();
    void PickGoods();
    void PickQuantity();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The line dialog; on 确定 the IDs, figures and serial text go back.
bool EditOpeningLendBorrowLine(QString& clientId, QString& wareId, const QString& clientName, const QString& wareName, double& quantity,
                               double& referQuantity, double& amount, bool strictSerial, QString& serialText,
                               std::shared_ptr<ycb::bills::ColorSizeMatrix>& cells);

// Opens the list (the caller tested the right); null for an unknown pseudo partner ID.
TfrmQueryWareStockBorrow* ShowLendBorrowStock(int rightNo, const QString& pseudoId, bool opening, const QString& focusGoodsId);
