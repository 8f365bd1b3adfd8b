#pragma once
// TfrmBillInitReplaceBill (期初建账【账外商品】): every opening off-book line of one partner (goods,
// production date, batch, stock type, quantities) in one grid, saved together under one save's
// tag and then bound to the partner. TfrmEditReplaceIniStock (修改期初账外库存) edits one line for
// the opening off-book stock list.
#include "bills/framework/BaseBillForm.h"
#include "forms/BaseForm.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TExEdit;
namespace ycb::bills {
struct ColorSizeMatrix;
}

class TfrmBillInitReplaceBill : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillInitReplaceBill(QWidget* parent = nullptr);
    ~TfrmBillInitReplaceBill() override;

    enum Col : int { cRowNo = 0, cName, cCode, cProduced, cBatch, cType, cReferQty, cQuantity, cCount };
    // One working line (the hidden working grid's row).
    struct Line {
        QString PartnerName, WareName, WareCode, ProduceDate, BlockNumber, TypeName, ReferQuantity, Quantity;
        QString ClientID, WareID, TypeID, Negative;
        std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells; // the colour/size profiles' quantities
    };

    TExEdit* edtClient = nullptr;
    QString CompanyID, ClientID, ClientName;
    bool Saved = false;
    std::function<void()> OnClosed;
    std::vector<Line> Lines;

    // 1505 for the partner; false (after its message) when the window is not to show.
    bool LoadLines();
    void ShowLines();
    // The picker of the current column: goods (1, 2) add a line, the stock type (5) sets the line's.
    void PickForColumn(int col, int row);
    void DeleteLine();
    void LeaveCell(int col, int row);
    // The colour/size profiles: the line's quantity from its colour × size entry.
    void mnOrderNoClick(int row);
    bool CheckLines();
    bool SaveLines();
    void tbSaveClick() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void gridKey(int& key);
    int lineOfRow(int row) const { return row >= 1 && row <= int(Lines.size()) ? row - 1 : -1; }
    bool m_closing = false;
};

TfrmBillInitReplaceBill* OpenInitReplaceBill(const QString& clientName, const QString& clientId, const QString& companyId,
                                             std::function<void()> onClosed);

// The line editor's values: what the line had, and on 确定 the newly chosen IDs (empty when not
// chosen again), the dates and the quantities.
struct TReplaceLineEdit {
    QString ClientID, WareID, StockTypeID, Negative;
    QString ClientName, WareName, StockTypeName, ProduceDate, BlockNumber;
    double Quantity = 0, ReferQuantity = 0;
    QString NewClientID, NewWareID, NewStockTypeID;
    std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells;
};

class TfrmEditReplaceIniStock : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditReplaceIniStock(const TReplaceLineEdit& v, QWidget* parent = nullptr);

    TExEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    TReplaceLineEdit Values;

    void PickPartner();
    void PickGoods();
    void PickStockType();
    void PickQuantity();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

bool EditInitReplaceStockLine(TReplaceLineEdit& v);
// The stock type's "negative" field ("0": no quantity below zero).
QString StockTypeNegativeFlag(const QString& companyId, const QString& typeId);
