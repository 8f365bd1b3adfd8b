#pragma once
// The small tables a print menu hands to the print framework just before printing: a partner's
// receivables around the bill, the shop's and the carrier's contact data, a partner's licences,
// the accounts of a multi-account payment and the terms of a member card type. Report templates
// refer to the fixed Chinese field names. Each returns a new table owned by the caller; a failed
// server call gives the table with its fields and no row.
#include <QtCore/QString>
#include <memory>

class TPrintTable;
class TStringExGrid;

namespace ycb {

// One row, all float: 本单应收, 本单余额, 此前应收, 总应收款, 前单应收, 前单回款, 前单退货, 预计收款.
std::unique_ptr<TPrintTable> CreateReceivablePrintSet(const QString& clientId, int billType, qint64 billId,
                                                      double billReceivable, double billBalance);
// 账户名称 and 账户金额, one row per payment line with an account and an amount other than 0.
// Design indexes of the payment grid: 1 the account, 2 the amount, 3 the account name.
std::unique_ptr<TPrintTable> CreateAccountPrintSet(const TStringExGrid& paymentGrid);
// The partner as the shop's data ("门店信息"), with its balances.
std::unique_ptr<TPrintTable> CreateClientPrintSet(const QString& clientId);
// The carrier ("运输单位").
std::unique_ptr<TPrintTable> CreateClientContactPrintSet(const QString& carrierId);
// The partner's licence numbers and validity dates ("单位证照").
std::unique_ptr<TPrintTable> CreateClientLicencePrintSet(const QString& clientId);
// A member card type's terms; the auto-repair profiles ("QX", "QP") add the three package names.
std::unique_ptr<TPrintTable> CreateCardTypePrintSet(int cardTypeId);

} // namespace ycb
