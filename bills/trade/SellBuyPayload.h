#pragma once
// The records a sales or purchase bill reaches the server as: one master record of 60 values
// and one line record of 72 values per line. The server reads them by position, so the order
// and the value types here are binding. No widgets: the form gathers the values first.
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace ycb::bills {

struct BillRow;

// Header values of the master record, already read from the form's edits.
struct SellBuyHeader {
    QString userId, companyId;
    int billType = 0;
    int billId = 0;    // the draft the save replaces, or a post comes from
    QChar billState = QLatin1Char('B');
    QString date, number, summary, memo;
    QString clientId, payeeId, personId, stockId, stockId2, ifcheck;
    QString gatheringDate, projectId;
    int vipCardId = 0;
    bool vipDiscFlag = false, vipSaveFlag = false;
    int vipDisCount = 0;
    double vipCardOdd = 0;
    QString invoiceType, invoiceNo, invoiceDate;
    double invoiceSumTo = 0;
    double totalWithTax = 0, incomeTotal = 0;
    QString freightId;
    double serveRate = 0;
    QString serveTerm;
    int serveCount = 0, serveDone = 0;
    int isMobileBill = 0;
    double defDiscount = 0, defTaxRate = 0;
    QString memoOne, memoTwo;
    int isConveyBill = 0;
    QString shopId, billNumberPrefix;
    int methodPay = 0;
    QString netPayNumber, wxCouponNumber;
    double wxCouponTotal = 0;
    int invoiceTypeIndex = -1;
    int gridMode = 0;
};

// 1-based positions of the master record that the save routines read back.
inline constexpr int kMasterValueCount = 60;
inline constexpr int kLineValueCount = 72;

QVariantList BuildMasterValues(const SellBuyHeader& h, bool post);

// What every line of one save shares.
struct LineContext {
    QString userId, companyId;
    qint64 billId = 0;
    QString date;
    int billType = 0;
    QString projectId;
    QString clientId, payeeId, personId, stockId, stockId2;
    int vipCardId = 0;
    bool post = true;
    QString stockGoodsAccount;
};

// Values of a goods line that come from its grid cells or are kept beside the row record.
struct GoodsLineCells {
    QString memo;
    double invoiceSumTo = 0;
    double ticketQuantity = 0, ticketPrice = 0, ticketSumTo = 0;
    double figureLength = 0, figureWidth = 0, figureHeight = 0;
    QString figureColor, figureCustom1, figureCustom2;
    double retailPrice = 0;
    int isCardFreeWare = 0, promotionIndex = 0, zeroCostConfirmed = 0;
    QString wxCouponNumber;
    double wxCouponTotal = 0;
    QString samplingDate, issuingDate;
};

// `position` is the storage position the line goes out of (ChooseRowPosition).
QVariantList BuildGoodsLine(const LineContext& c, const BillRow& row, const GoodsLineCells& cells,
                            const QString& position);

enum LineKind : int {
    lkGoods = 1001,
    lkIncome = 1002,
    lkPayment = 1010,
    lkPreferential = 1011,
    lkSettlement = 1012,
    lkCarriage = 1014,
};

// Payment, preferential, carriage and income lines: an account and an amount.
QVariantList BuildMoneyLine(const LineContext& c, LineKind kind, const QString& account,
                            double amount, const QString& memo = QString());
// The settlement line of the consignment settlements: the settled amount with tax, its cost
// and the tax rate in percent.
QVariantList BuildSettlementLine(const LineContext& c, double settledWithTax, double cost,
                                 int taxPercent);

// Zero-based indexes of the values the server fills in.
inline constexpr int kMasterResultIndex = 59;
inline constexpr int kLineIdIndex = 70;
inline constexpr int kLineResultIndex = 71;

} // namespace ycb::bills
