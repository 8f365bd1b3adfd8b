#pragma once
// The related-report menus of a bill: a right click on a goods cell or on the partner, handler,
// warehouse or department of the header lists the reports about that thing. The report windows
// live in the query areas; the application installs their openers by name, and an item whose
// opener is not installed stays hidden.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace ycb::bills {

enum class RelatedMenu { Ware, Client, Employee, Stock, Department };

// The bill-list conditions of the journal and draft items (the opener turns them into its own
// filter record).
struct RelatedReportFilter {
    int BillType = 0;
    QString WareID, ClientID, PersonID, StockID, BranchID;
};

// One opener call: the report's right number, its further arguments as text in table order and,
// for the journal and drafts, the filter and whether the thing was blank.
struct RelatedReportCall {
    QString opener;
    int rightNo = 0;
    QStringList args;
    RelatedReportFilter filter;
    bool blankId = false;
};
using RelatedReportOpener = std::function<void(const RelatedReportCall&)>;

// Installs (or with an empty function removes) the opener of that name.
void SetRelatedReportOpener(const QString& name, RelatedReportOpener opener);
bool HasRelatedReportOpener(const QString& name);

// What the click is about: the bill type and the thing's id; for goods also its name and code
// and the bill's warehouse and partner.
struct RelatedReportTarget {
    int billType = 0;
    QString id, wareName, wareCode, stockId, clientId;
};

// The opener a tag calls on that bill type (empty for an unknown tag).
QString RelatedReportOpenerName(RelatedMenu menu, int tag, int billType);
// Tests the tag's right (with its message) and calls its opener; false when refused, unknown
// or not installed.
bool RunRelatedReport(RelatedMenu menu, int tag, const RelatedReportTarget& target);
// The menu of the base bill form for that kind: the table's captioned items whose opener is
// installed, each carrying its tag as data; the right is tested on the click. `target` is read
// when an item is clicked.
QMenu* BuildRelatedReportMenu(QWidget* parent, RelatedMenu menu, int billType,
                              std::function<RelatedReportTarget()> target);

} // namespace ycb::bills
