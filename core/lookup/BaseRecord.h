#pragma once
// The one record every master-data selection returns: the selection dialog and the goods
// lookups hand it to bills and forms.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb {

// Identifying fields are filled for every kind; the others by the kinds they belong to (partner
// fields for B, goods fields for P and Q, recharge amounts for 7) and stay zero or empty.
// Texts are unbounded here; CutToCapacity cuts them to the stored sizes (GBK bytes) before they
// reach the server or a bill row.
struct TBaseRecord {
    int IndexID = 0;
    QString SelfID;        // 25
    QString ParentID;      // 26: the goods' class SelfID
    QString Barcode;       // 120
    QString CodeName;      // 50
    QString LongName;      // 250
    QString Standard;      // 120
    QString WareType;      // 120
    QString BrandName;     // 60
    QString ProducingArea; // 80
    QString UnitID;        // 25
    QString UnitName;      // 50
    double UnitRate = 0;   // base units per UnitID; the filler puts 1 when the source has none
    int UnitRowNumber = 0;
    int BillType = 0;      // kind I
    int CostingMode = 0;   // 0..3
    double IntoPrice = 0;
    double IntoPrice1 = 0;
    double IntoPrice2 = 0;
    double IntoPrice3 = 0;
    double StandardPrice = 0;
    int ApplyPriceMode = 0; // the partner's price level
    double BillTaxRate = 0;
    double PriceRetail = 0;
    double PrepPrice1 = 0;
    double PrepPrice2 = 0;
    double PrepPrice3 = 0;
    double PrepPrice4 = 0;
    double PrepPrice5 = 0; // recharge scheme (kind 7): BuyTotal, the amount paid
    double PrepPrice6 = 0; // recharge scheme (kind 7): GiveTotal, the amount given
    double ShopPrice = 0;
    double AllotPrice = 0;
    double BuyDiscount = 0;
    double SaleDiscount = 0;
    QString ColorID; // 25
    QString SizeID;  // 25
    int SizeOrder = 0;
    int ColorOrder = 0;
    int StrictSerial = 0; // 1: tracked by serial number
    int StrictReferQty = 0;
    int SpecialPrice = 0;
    int IsServiceWare = 0; // 1: a service, no stock
    double ReferQtyRate = 0;
    double StockQuantity = 0;
    double AvailableQuantity = 0; // stock less what drafts and loans hold
    int UsefulLifeDay = 0;
    double ReceivableBalance = 0; // ReceiveSumTo - PayableSumTo
    double PrepaidBalance = 0;    // PreReceiveSumTo - PrePayableSumTo
    int SelBalanceMode = 0;
    double OutTaxRate = 0;
    double ComeTaxRate = 0;
    QString UdiWareCode; // 50
    QString SerialNo;    // 50
    QString BlockNumber; // 50
    QString ProduceDate; // 20, "YYYY-MM-DD"
    QString OverdueDate; // 20, "YYYY-MM-DD"
    int IsComboLine = 0;
    double ComboQuantity = 0; // times the line multiplier
    double ComboPrice = 0;
    double ComboAmount = 0;
    QString ComboName; // unbounded
    QString FreightID;      // 25
    QString PayeeSetID;     // 25: the settling partner; the partner's own SelfID when empty
    QString DefaultStockID; // 25
    QString PositionID;     // 25
    bool HasUdiCode = false;
    int UDIBarCodeID = 0;
    QString UdiCode;      // 50
    QString CustomField1; // 200, commas turned into line breaks
    QString CustomField2; // 200

    bool operator==(const TBaseRecord&) const = default;
};

// Zero-based; empty when nothing was chosen.
using TBaseArray = QList<TBaseRecord>;

// Cuts every bounded text to its capacity in GBK bytes without splitting a character.
void CutToCapacity(TBaseRecord& record);

} // namespace ycb
