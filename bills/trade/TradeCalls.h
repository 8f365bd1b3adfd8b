#pragma once
// Typed server calls of the sales and purchase bill window, and the few look-ups it makes by
// client-built SQL. Every value typed by the user that goes into SQL text is quoted with its
// quotes doubled.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "core/util/TextUtils.h"

class TClientDataSet;

namespace ycb::bills {

// 1006: the master record (60 values); the stored bill's ID or a negative code.
int SrvSaveBillMaster(const QVariantList& values);

// Every line of one save goes through here, in order, so that the lines can later travel in
// one batch. Each record gets its stored line ID back (position 71). Sending stops at the
// first refused line: its index goes to `failedAt` and its code is returned; 0 when all were
// stored.
int SrvSaveBillLines(QList<QVariantList>& lines, int* failedAt);

// 1033: posts a stored bill; `values` gets the four ids of a refusal (goods, partner, account,
// warehouse).
int SrvPostBill(qint64 billId, int billType, bool redReverseRight, int isMobileBill,
                QStringList& values);
// 1054: removes a draft, or the stored but unposted bill of a refused save.
int SrvDeleteDraft(qint64 billId, int billType);
// 1060: the stored lines of a draft, before it is written again.
int SrvDeleteBillLines(const QString& table, qint64 billId);
// 1092 / 1093 on VchProvider.
int SrvLoadBillMaster(qint64 billId, TClientDataSet& into);
int SrvLoadBillLines(const QString& tableTag, qint64 billId, TClientDataSet& into);
// 1073: the partner's limit and balances on side 'R' (receivable) or 'P' (payable).
int SrvCheckCreditLimit(const QString& partnerId, QChar side, double& limit, double& balance,
                        double& balance2);
// 1083: the cost per base unit an issue of `quantity` would take now; `marker` asks for the
// negative-stock (-1) or abnormal-cost (-2) answers.
int SrvCalcOutCost(const QString& wareId, const QString& stockId, const QString& positionId,
                   double quantity, int wareNumber, const QString& marker, int costingMode,
                   double& value);
// 1112: the last trade prices and discounts of the ware for the partner and unit.
void SrvTrackedPrice(const QString& wareId, const QString& clientId, const QString& unitId,
                     double& buyPrice, double& salePrice, double& buyDiscount,
                     double& saleDiscount);
// 1084: a bill-number operation; 4 after a save or post.
int SrvBillNumber(const QString& prefix, int operation, int billType);

// SrvPrepareSQL of `sql` pulled into `into` over the program's connection.
int PrepareTradeSQL(TClientDataSet& into, const QString& sql);
// A value inside SQL text: the program's one quoting.
using ::QuotedSql;

// The system accounts by key (table AAAAAAF), with the documented defaults for missing keys.
struct SystemAccounts {
    QString cashMoney = QStringLiteral("0000100003");
    QString cashBank = QStringLiteral("0000100004");
    QString preparePayout = QStringLiteral("0000100011");
    QString prepareReceive = QStringLiteral("0000200007");
    QString shouldReceive = QStringLiteral("0000100005");
    QString preferential = QStringLiteral("000040000300006");
    QString conveyCharge = QStringLiteral("000040000300005");
    QString otherIncome = QStringLiteral("0000300003");
    QString stockGoods = QStringLiteral("0000100001");
};
// Read once per session; `reload` reads the table again.
const SystemAccounts& TradeSystemAccounts(bool reload = false);

} // namespace ycb::bills
