// The extension memo grid of bills (3079, 3080): rows of ten text columns kept with the bill.
// Reading needs the right to open the bill type, writing the right to store or post it.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server {

namespace {

constexpr int kMemoColumns = 10;
constexpr int kMemoTextWidth = 200;

bool memoBillExists(sqlite3* h, qint64 billId, qint64 billType)
{
    for (const char* table : {"AAAAABG", "AAAAABJ"})
        if (store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE BillID = ? AND BillType = ?").arg(QLatin1String(table)),
                          {billId, billType})
                .isValid())
            return true;
    return false;
}

// SrvLoadBillMemoRows: user, company, bill id, bill type, var result. The rows in their order.
void loadBillMemoRows(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadBillMemoRows");
    store::Db& db = md::requireDb(c);
    const qint64 billId = std::abs(c.integer(2));
    const qint64 billType = c.integer(3);
    md::requireBillRight(c, int(billType), 1);
    wire::Packet p;
    for (int i = 1; i <= kMemoColumns; ++i)
        p.fields.append({QStringLiteral("Col%1").arg(i), wire::FieldType::Text, kMemoTextWidth});
    store::Stmt q(db.handle(), QStringLiteral("SELECT Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10 FROM SRV_BillMemoRows "
                                              "WHERE BillID = ? AND BillType = ? ORDER BY IndexID"));
    q.bindAll({billId, billType});
    while (q.step()) {
        QVariantList row;
        for (int i = 0; i < kMemoColumns; ++i)
            row << q.text(i);
        p.rows.append(row);
    }
    const int rows = int(p.rows.size());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(rows);
}

// SrvSaveBillMemoRows: user, company, operation ('D' drops the bill's rows, 'I' adds one), bill
// id, bill type, columns 1-10, var result. -1 for a bill that does not exist, -3 for a text
// wider than a column.
void saveBillMemoRows(Call& c)
{
    md::requireArgs(c, 16, "SrvSaveBillMemoRows");
    store::Db& db = md::requireDb(c);
    const QString op = c.text(2).trimmed().toUpper();
    const qint64 billId = std::abs(c.integer(3));
    const qint64 billType = c.integer(4);
    if (!bills::holdsRight(c.userId(), c.rights(), int(billType), 3) && !bills::holdsRight(c.userId(), c.rights(), int(billType), 4))
        throw MethodError(QStringLiteral("refused: right %1 (3 or 4) is needed").arg(billType).toStdString());
    if (op != QLatin1String("D") && op != QLatin1String("I"))
        throw MethodError("SrvSaveBillMemoRows: the operation is D or I");
    if (!memoBillExists(db.handle(), billId, billType))
        return c.setResult(-1);
    if (op == QLatin1String("D"))
        return c.setResult(md::runQuiet(db.handle(), QStringLiteral("DELETE FROM SRV_BillMemoRows WHERE BillID = ? AND BillType = ?"),
                                        {billId, billType})
                               ? 0
                               : -1);
    QVariantList values{billId, billType};
    for (int i = 0; i < kMemoColumns; ++i) {
        const QString text = c.text(5 + i);
        if (text.size() > kMemoTextWidth)
            return c.setResult(-3);
        values << text;
    }
    c.setResult(md::runQuiet(db.handle(),
                             QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1, Col2, Col3, Col4, Col5, Col6, Col7, "
                                            "Col8, Col9, Col10) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values)
                    ? 0
                    : -1);
}

} // namespace

void registerBillMemoMethods()
{
    Registry& r = Registry::instance();
    r.add({3079, QStringLiteral("SrvLoadBillMemoRows"), Access::Operator, Tx::None, loadBillMemoRows});
    r.add({3080, QStringLiteral("SrvSaveBillMemoRows"), Access::Operator, Tx::Write, saveBillMemoRows});
}

} // namespace server
