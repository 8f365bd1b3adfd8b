#pragma once
// One bill line beside its grid row: ids, numbers and hidden values. Texts keep the widths of
// the stored line (checked where the line is saved).
#include <QtCore/QString>
#include <array>
#include <memory>

namespace ycb::bills {

struct ColorSizeMatrix; // colour x size quantities of a line, owned by the colour/size code

// Values of a line that the trading bill keeps beside the stored columns; part of the row
// record so that they move and clear with it.
struct BillRowExtra {
    int ZeroCostConfirmed = 0;
    int PromotionIndex = 0;
    int IsCardFreeWare = 0;
    double ReferencePurchasePrice = 0;
    double DefaultDiscount = 0;
};

struct BillRow {
    int IndexID = 0;
    QString SelfID, ParentID, BarCode, AccountID, ClientID, StockID, PositionID, PositionID2,
        ColorID, SizeID;
    int ColorColumn = 0, SizeColumn = 0, MaxColorCount = 0, MaxSizeCount = 0;
    double WareDiscount = 1.0;
    double Quantity = 0, ReferUnitRate = 0, ReferQuantity = 0, Price = 0, SumTo = 0;
    double Discount = 1.0;
    double DiscountPrice = 0, DiscountSumTo = 0, CostSumTo = 0, CostPrice = 0, TaxPrice = 0,
           TaxAtion = 0, Tax = 0, TaxSumTo = 0;
    QString ProduceDate, OverdueDate, GermNumber, InspectNO, BlockNumber;
    int WareNumber = -9999; // no stock batch chosen
    int CostingMode = 0;
    double IntoPrice = 0;
    int EligibleProve = 0, GiftFlag = 0, GiftFlag2 = 0, CardFreeItemNo = 0, NoDiscountMark = 0,
        StrictSerial = 0, StrictReferQty = 0, SpecialPrice = 0, IsServiceWare = 0,
        WeighedLine = 0, LineMark = 0, UnitNo = 0;
    QString UnitID;
    double UnitRate = 1.0;
    int BillDetailID = 0, SourceBillType = 0, SourceMasterID = 0, SourceDetailID = 0,
        OrderBillType = 0, OrderMasterID = 0, OrderDetailID = 0;
    QString SerialText;
    std::shared_ptr<ColorSizeMatrix> SizeColorCells;
    std::array<QString, 10> LineFields;
    BillRowExtra Extra;

    // Goods lines have a SelfID, money and voucher lines an AccountID.
    bool isUsed() const { return !SelfID.isEmpty() || !AccountID.isEmpty(); }
    void clear() { *this = BillRow(); }
};

} // namespace ycb::bills
