#pragma once
// TfrmBillInitLendBorrowBill (录入期初借进借出数据): every opening line of one partner under one
// pseudo partner ID (lent, borrowed, customers' repair goods, goods back at the factory) in one
// grid, saved together: each line under one save's tag, then the tag made the partner's lines.
// The bill frame only holds the grid.
#include "bills/framework/BaseBillForm.h"

#include <functional>
#include <memory>
#include <vector>

class TExEdit;
namespace ycb::bills {
struct ColorSizeMatrix;
}

class TfrmBillInitLendBorrowBill : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillInitLendBorrowBill(QWidget* parent = nullptr);
    ~TfrmBillInitLendBorrowBill() override;

    enum Col : int { cRowNo = 0, cCode, cName, cStandard, cWareType, cQuantity, cReferQty, cPrice, cAmount, cCount };
    // One working line (the hidden working grid of the window).
    struct Line {
        QString ClientID, WareID, ClientName, WareName;
        QString Quantity, ReferQuantity, Standard, WareType, Price, Amount, WareCode;
        int StrictSerial = 0;
        QString SerialText;
        std::shared_ptr<ycb::bills::ColorSizeMatrix> Cells; // the colour/size profiles' quantities
    };

    TExEdit* edtClient = nullptr;
    QAction* mnOrderNo = nullptr;
    QString CompanyID, ClientID, ClientName, PseudoID;
    bool Saved = false;
    std::function<void()> OnClosed;
    std::vector<Line> Lines;

    static QString CaptionOf(const QString& pseudoId);
    // 1132 into the working lines; false (after its message) when the window is not to show.
    bool LoadLines();
    void ShowLines();
    // The goods picker from column 1 or 2 of the current row.
    void AddGoods(int col, const QString& text);
    void DeleteLine();
    // A cell left: absolute quantities and prices, the amount, the line's figures.
    void LeaveCell(int col, int row);
    void EnterQuantity(int row);
    bool SaveLines();
    void tbSaveClick() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void gridKey(int& key);
    int lineOfRow(int row) const;
    bool m_closing = false;
};

TfrmBillInitLendBorrowBill* OpenOpeningLendBorrowBill(const QString& clientName, const QString& clientId, const QString& pseudoId,
                                                      const QString& companyId, std::function<void()> onClosed);
