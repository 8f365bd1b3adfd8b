#pragma once
// Typed server calls of the money bill window: the partner's balances, the month's salary
// total, the open bills of a partner and a bill's stored settlement, and the settlement rows.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::bills::money {

// 1066 for a partner ("Client"): the three amounts.
int SrvAccountBalance(const QString& accountClass, const QString& partnerId, double& a1, double& a2, double& a3);
// 1243: the salary total of the month; 0 when the call fails.
double SrvMonthSalaryTotal(int year, int month);
// 1159: the partner's open bills into `into`.
int SrvLoadOpenBills(const QString& partnerId, const QString& from, const QString& to, int billType, bool prepare, int kind,
                     const QString& letter, TClientDataSet& into);
// 1069: the stored settlement of a bill into `into`.
int SrvLoadBillSettlement(int billId, int kind, const QString& letter, TClientDataSet& into);
// 1019: one settlement row; a reference of 0 clears the bill's rows.
int SrvSaveSettlement(const QString& letter, int kind, const QString& partnerId, int reference, int billId, double settled,
                      double balance, int direction, const QString& memo);

// 30019: the partner's open goods lines (bill id 0) or a bill's stored settlement by goods.
int SrvLoadGoodsSettlement(int billType, const QString& partnerId, int billId, bool prepare, const QString& from, const QString& to,
                           const QString& letter, TClientDataSet& into);
struct GoodsSettleValues {
    int openBillId = 0, openLineId = 0, openBillType = 0;
    QString wareId;
    double quantity = 0, amount = 0, openQuantity = 0, openAmount = 0;
    QString memo;
};
// 30018: one settlement row by goods; an open bill of 0 clears the bill's rows.
int SrvSaveGoodsSettlement(const QString& letter, int kind, const QString& partnerId, int billId, const GoodsSettleValues& v,
                           int direction);

} // namespace ycb::bills::money
