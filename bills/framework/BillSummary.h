#pragma once
// The automatic summary (摘要) of a bill: one sentence from the bill type, the partner, the
// first goods line, the account, the warehouse, the amount and the handler.
#include <QtCore/QString>
#include <functional>

namespace ycb::bills {

struct BillSummaryNames {
    QString account, goods, partner, handler, warehouse;
};

// The sentence for the names; `amountText` is the amount as shown. Empty for a type without one.
QString BillSummaryText(int billType, const BillSummaryNames& names, const QString& amountText);

// Ids to names; the default asks the server (name mode 'N').
using SummaryNameResolver = std::function<void(BillSummaryNames& names, const QString& accountId,
                                               const QString& wareId, const QString& partnerId,
                                               const QString& employeeId, const QString& stockId)>;
void SetSummaryNameResolver(SummaryNameResolver resolver);

void BuildBillSummary(const QString& accountId, const QString& wareId, const QString& partnerId,
                      QString& text, double amount, int billType, const QString& stockId,
                      const QString& employeeId);

} // namespace ycb::bills
