// Colour/size quantities of a posted bill: the rows staged with its lines go into the colour/size
// table beside the bill's line table once the post has passed its checks.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QHash>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace {

constexpr double kEps = 1e-9;

// The same split as the line tables of the post: the sales side beside AAAAABB.
QString colorSizeTableFor(int billType)
{
    const bool sales = billType == 115 || billType == 116 || billType == 121 || billType == 226 || billType == 227;
    return sales ? QStringLiteral("AAAAABC") : QStringLiteral("AAAAAAQ");
}

} // namespace

int writeStagedColorSizeRows(sqlite3* h, const Stage& stage)
{
    if (stage.colorSizes.empty())
        return 0;
    const Decimals dec = Decimals::read(h);
    // Base quantity of each goods line; the cells of a line must add up to it.
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int quantity = lineColumnIndex(QStringLiteral("Quantity"));
    const int unitRate = lineColumnIndex(QStringLiteral("UnitRate"));
    QHash<qint64, double> base, cells;
    for (const Line& l : stage.lines) {
        if (l.text(ware).isEmpty())
            continue;
        const double rate = std::fabs(l.num(unitRate)) < kEps ? 1.0 : l.num(unitRate);
        base.insert(l.detailId, roundTo(std::fabs(l.num(quantity)) * rate, dec.qty));
    }
    std::vector<QVariantList> rows;
    rows.reserve(stage.colorSizes.size());
    for (const Stage::ColorSizeRow& r : stage.colorSizes) {
        if (!base.contains(r.detailId))
            return -2; // a row of a line that is not part of the bill
        cells[r.detailId] += r.quantity;
        rows.push_back({stage.billId, r.detailId, r.colorId, r.sizeId, roundTo(r.quantity, dec.qty), 0});
    }
    const double tolerance = std::pow(10.0, -dec.qty) / 2;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (std::fabs(std::fabs(it.value()) - base.value(it.key())) > tolerance)
            return -140;
    QString err;
    const QString head = QStringLiteral("INSERT INTO ") + colorSizeTableFor(stage.billType)
                         + QStringLiteral("(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES");
    return insertRows(h, head, 6, rows, 32, &err) ? 0 : -2;
}

} // namespace server::bills
