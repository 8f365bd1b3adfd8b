#pragma once
// The server methods of the retail back office: the list of retail bills of a period, their
// settlement into sales bills and the retail statistics.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::retailsettle {

// 1138 into `into` (QueryProvider): the retail bills of the range, company and operator filter.
int SrvListRetailBills(const QString& companyId, const QString& start, const QString& end, const QString& operatorFilter,
                       bool withSettled, TClientDataSet& into);

struct SettleOptions {
    int dateMode = 0, stockMode = 0, transMode = 0, mergeMode = 0, saveMode = 0;
    QString setDate; // "YYYY-MM-DD"
};
struct SettleOutcome {
    int code = 0;
    QString goods, partner, account, warehouse;
};
// 1042 with the session's user; a refusal of the server's rights reads as -1.
SettleOutcome SrvRetailSettlement(const QString& companyId, const QString& start, const QString& end, const SettleOptions& o,
                                  bool right590);

} // namespace ycb::retailsettle
