#pragma once
// Typed calls of the source-bill picker's server methods; both prepare their rows on
// QueryProvider2 and are pulled into the caller's dataset.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::source {

struct TSourceBillFilter {
    QString kind;       // source kind ("JHD", "STOCK" ...)
    QString companyId;  // empty or "00000": every company
    bool openOnly = true;
    QString clientId, personId, stockId; // the first one given filters
    QString dateFrom, dateTo;            // both or none
    QString wareName;                    // bills with a line of such goods
};

// SrvSourceBillList: 0 with rows, -2 none, -1 a kind the picker does not serve.
int SrvSourceBillList(const TSourceBillFilter& filter, TClientDataSet& into);
// SrvSourceBillLines: the goods lines of the bills (comma-separated IDs), open ones unless
// `showAll`; the open quantity in `Quantity`.
int SrvSourceBillLines(const QString& kind, const QString& companyId, const QString& billIds, bool showAll,
                       TClientDataSet& into);

// SrvOrderBillList: the order bills of one type for the order picker (BillID, BillType, Date,
// Number, ToDate, OrderOver, UserOver, Memo, EName, BName); 0 with rows, -2 none. The partner
// kind narrows distribution plans and shop requests (3 stands for the kinds 4 and 5).
struct TOrderBillFilter {
    int billType = 0;
    QString companyId;
    bool openOnly = true;
    QString clientId;
    int partnerKind = 0;
    QString deliveryFrom, deliveryTo; // both or none
};
int SrvOrderBillList(const TOrderBillFilter& filter, TClientDataSet& into);

// 1085 SrvLoadSourceBill: one stored source bill (goods lines 1001, payment 1010, preferential
// 1011, carriage 1014) pulled from QueryProvider; negative when it is gone.
int SrvLoadSourceBill(qint64 billId, TClientDataSet& into);

} // namespace ycb::source
