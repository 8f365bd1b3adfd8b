// The extras kept with a bill beside its header and lines: the extension memo grid (3079, 3080),
// the five captioned pictures (3058, 3059), the ten custom fields of a line (30041), and the
// hand-over of a draft's extras to the bill saved from it (3089). Reading needs the right to open
// the bill type, writing the right to store or post it.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QtCore/QByteArray>
#include <sqlite3.h>

namespace server {

namespace {

constexpr int kMemoColumns = 10;
constexpr int kMemoTextWidth = 200;

bool memoBillExists(sqlite3* h, qint64 billId, qint64 billType)
{
    for (const char* table : {"AAAAABG", "AAAAABJ", "AAAAABK"})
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


// ---- the writes' common checks -------------------------------------------------------------------

void requireBillStoreRight(Call& c, qint64 billType)
{
    if (!bills::holdsRight(c.userId(), c.rights(), int(billType), 3) && !bills::holdsRight(c.userId(), c.rights(), int(billType), 4))
        throw MethodError(QStringLiteral("refused: right %1 (3 or 4) is needed").arg(billType).toStdString());
}

// A master row of the bill: its type and whether it is a posted bill (no longer a draft or a
// bill sent for posting). Bill IDs come from one sequence over the three master tables.
struct ExtrasBill {
    bool found = false;
    qint64 type = 0;
    bool posted = false;
};

ExtrasBill extrasBill(sqlite3* h, qint64 billId)
{
    ExtrasBill b;
    store::Stmt g(h, QStringLiteral("SELECT BillType, Draft = 2 AND StageID IS NULL FROM AAAAABG WHERE BillID = ?"));
    g.bindAll({billId});
    if (g.step())
        return {true, g.value(0).toLongLong(), g.value(1).toLongLong() != 0};
    for (const char* table : {"AAAAABJ", "AAAAABK"}) {
        store::Stmt o(h, QStringLiteral("SELECT BillType FROM %1 WHERE BillID = ?").arg(QLatin1String(table)));
        o.bindAll({billId});
        if (o.step())
            return {true, o.value(0).toLongLong(), false};
    }
    return b;
}

// ---- pictures (3058, 3059) -----------------------------------------------------------------------

constexpr int kBillPictures = 5;
constexpr int kPictureCaptionWidth = 50;
constexpr int kMaxBillPictureBytes = 16 * 1024 * 1024;

// SrvLoadBillPictures: user, company, bill id, bill type, var result. One row on QueryProvider:
// PicCaption1-5 and BillPicture1-5 (empty for a bill without pictures); -1 and no row for a bill
// that does not exist.
void loadBillPictures(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadBillPictures");
    store::Db& db = md::requireDb(c);
    const qint64 billId = std::abs(c.integer(2));
    const qint64 billType = c.integer(3);
    md::requireBillRight(c, int(billType), 1);
    if (!memoBillExists(db.handle(), billId, billType)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    wire::Packet p;
    for (int i = 1; i <= kBillPictures; ++i)
        p.fields.append({QStringLiteral("PicCaption%1").arg(i), wire::FieldType::Text, kPictureCaptionWidth});
    for (int i = 1; i <= kBillPictures; ++i)
        p.fields.append({QStringLiteral("BillPicture%1").arg(i), wire::FieldType::Blob, 0});
    store::Stmt q(db.handle(), QStringLiteral("SELECT PicCaption1, PicCaption2, PicCaption3, PicCaption4, PicCaption5, BillPicture1, "
                                              "BillPicture2, BillPicture3, BillPicture4, BillPicture5 FROM SRV_BillPictures "
                                              "WHERE BillID = ? AND BillType = ?"));
    q.bindAll({billId, billType});
    QVariantList row;
    const bool stored = q.step();
    for (int i = 0; i < 2 * kBillPictures; ++i) {
        const QVariant v = stored ? q.value(i) : QVariant();
        // A picture kept in the cloud storage goes out as its address's bytes, as a blob field.
        row << (i < kBillPictures ? QVariant(v.toString()) : v.isNull() ? QVariant(QByteArray()) : QVariant(v.toByteArray()));
    }
    p.rows.append(row);
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// SrvSaveBillPictures: user, company, bill id, bill type, captions 1-5, pictures 1-5 (their
// bytes, or the address of a copy in the cloud storage; empty for none), var result. Replaces
// what the bill had. -1 for a bill that does not exist, -3 for a caption or picture too large,
// -5 for a posted bill.
void saveBillPictures(Call& c)
{
    md::requireArgs(c, 15, "SrvSaveBillPictures");
    store::Db& db = md::requireDb(c);
    const qint64 billId = std::abs(c.integer(2));
    const qint64 billType = c.integer(3);
    requireBillStoreRight(c, billType);
    const ExtrasBill bill = extrasBill(db.handle(), billId);
    if (!bill.found || bill.type != billType)
        return c.setResult(-1);
    if (bill.posted)
        return c.setResult(-5);
    QVariantList values{billId, billType};
    for (int i = 0; i < kBillPictures; ++i) {
        const QString caption = c.text(4 + i);
        if (caption.size() > kPictureCaptionWidth)
            return c.setResult(-3);
        values << caption;
    }
    for (int i = 0; i < kBillPictures; ++i) {
        const QVariant v = c.arg(9 + i);
        const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        if (bytes.size() > kMaxBillPictureBytes)
            return c.setResult(-3);
        values << (bytes.isEmpty() ? QVariant() : QVariant(bytes));
    }
    c.setResult(md::runQuiet(db.handle(),
                             QStringLiteral("INSERT OR REPLACE INTO SRV_BillPictures(BillID, BillType, PicCaption1, PicCaption2, "
                                            "PicCaption3, PicCaption4, PicCaption5, BillPicture1, BillPicture2, BillPicture3, "
                                            "BillPicture4, BillPicture5) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values)
                    ? 0
                    : -1);
}

// ---- line custom fields (30041) ------------------------------------------------------------------

constexpr int kLineFields = 10;
constexpr int kLineFieldWidth = 100;

const char* const kFieldLineTables[] = {"AAAAAAR", "AAAAABB", "AAAAAAP", "AAAAAAT", "AAAAAAN", "AAAAAAX", "AAAAAAZ"};

// SrvSaveLineFields: user, company, saved bill id, saved line id, bill type, fields 1-10, var
// result. A stored line (a draft's, an order's) takes them at once; a line of a bill sent for
// posting keeps them until its post writes it. Each is cut to 100 characters. -1 for a line that
// is not the bill's, -5 for a posted bill.
void saveLineFields(Call& c)
{
    md::requireArgs(c, 16, "SrvSaveLineFields");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    const qint64 billId = std::abs(c.integer(2));
    const qint64 lineId = c.integer(3);
    const qint64 billType = c.integer(4);
    requireBillStoreRight(c, billType);
    const ExtrasBill bill = extrasBill(db.handle(), billId);
    if (!bill.found || bill.type != billType || lineId <= 0)
        return c.setResult(-1);
    if (bill.posted)
        return c.setResult(-5);
    QVariantList fields;
    QStringList sets;
    for (int i = 0; i < kLineFields; ++i) {
        fields << c.text(5 + i).left(kLineFieldWidth);
        sets << QStringLiteral("MemoField%1 = ?").arg(i + 1);
    }
    sqlite3* h = db.handle();
    for (const char* table : kFieldLineTables) {
        const QString t = QLatin1String(table);
        if (!store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE BillDetailID = ? AND BillID = ?").arg(t), {lineId, billId}).isValid())
            continue;
        return c.setResult(md::runQuiet(h, QStringLiteral("UPDATE %1 SET %2 WHERE BillDetailID = ? AND BillID = ?").arg(t, sets.join(u',')),
                                        fields + QVariantList{lineId, billId})
                               ? 0
                               : -1);
    }
    bool staged = false;
    bills::stages::with(db.path(), billId, [&](bills::Stage& s) {
        if (s.owner != user)
            return;
        for (const bills::Line& l : s.lines)
            staged = staged || l.detailId == lineId;
    });
    if (!staged)
        return c.setResult(-1);
    c.setResult(md::runQuiet(h,
                             QStringLiteral("INSERT OR REPLACE INTO SRV_BillLineFields(BillDetailID, BillID, MemoField1, MemoField2, "
                                            "MemoField3, MemoField4, MemoField5, MemoField6, MemoField7, MemoField8, MemoField9, "
                                            "MemoField10) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             QVariantList{lineId, billId} + fields)
                    ? 0
                    : -1);
}

// ---- a draft's extras to the bill saved from it (3089) -------------------------------------------

// 3089: the id the bill window was opened with, the saved bill id, var result. The
// pictures and memo rows of the opened bill go with the saved one when the window stored none of
// its own (its picture panel or memo grid hidden); the opened draft keeps its copy until it is
// deleted, and a posted bill opened as a copy keeps its own. 0 when nothing was to be moved.
void handOverBillExtras(Call& c)
{
    md::requireArgs(c, 3, "SrvHandOverBillExtras");
    store::Db& db = md::requireDb(c);
    const qint64 openedId = std::abs(c.integer(0));
    const qint64 savedId = std::abs(c.integer(1));
    if (openedId == 0 || savedId == 0 || openedId == savedId)
        return c.setResult(0);
    sqlite3* h = db.handle();
    const ExtrasBill saved = extrasBill(h, savedId);
    const ExtrasBill opened = extrasBill(h, openedId);
    if (!saved.found || !opened.found)
        return c.setResult(-1);
    requireBillStoreRight(c, saved.type);
    md::requireBillRight(c, int(opened.type), 1);
    if (saved.posted)
        return c.setResult(-5);
    store::Transaction tx(db);
    const QVariantList keys{savedId, saved.type, openedId, opened.type};
    bool ok = md::runQuiet(h,
                           QStringLiteral("INSERT INTO SRV_BillPictures(BillID, BillType, PicCaption1, PicCaption2, PicCaption3, "
                                          "PicCaption4, PicCaption5, BillPicture1, BillPicture2, BillPicture3, BillPicture4, "
                                          "BillPicture5) SELECT ?1, ?2, PicCaption1, PicCaption2, PicCaption3, PicCaption4, PicCaption5, "
                                          "BillPicture1, BillPicture2, BillPicture3, BillPicture4, BillPicture5 FROM SRV_BillPictures "
                                          "WHERE BillID = ?3 AND BillType = ?4 AND NOT EXISTS (SELECT 1 FROM SRV_BillPictures "
                                          "WHERE BillID = ?1 AND BillType = ?2)"),
                           keys);
    ok = ok && md::runQuiet(h,
                            QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1, Col2, Col3, Col4, Col5, Col6, Col7, "
                                           "Col8, Col9, Col10) SELECT ?1, ?2, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, "
                                           "Col10 FROM SRV_BillMemoRows WHERE BillID = ?3 AND BillType = ?4 AND NOT EXISTS "
                                           "(SELECT 1 FROM SRV_BillMemoRows WHERE BillID = ?1 AND BillType = ?2) ORDER BY IndexID"),
                            keys);
    c.setResult(ok && tx.commit() ? 0 : -1);
}

} // namespace

void registerBillMemoMethods()
{
    Registry& r = Registry::instance();
    r.add({3079, QStringLiteral("SrvLoadBillMemoRows"), Access::Operator, Tx::None, loadBillMemoRows});
    r.add({3080, QStringLiteral("SrvSaveBillMemoRows"), Access::Operator, Tx::Write, saveBillMemoRows});
    r.add({3058, QStringLiteral("SrvSaveBillPictures"), Access::Operator, Tx::Write, saveBillPictures});
    r.add({3059, QStringLiteral("SrvLoadBillPictures"), Access::Operator, Tx::None, loadBillPictures});
    r.add({30041, QStringLiteral("SrvSaveLineFields"), Access::Operator, Tx::Write, saveLineFields});
    // Named apart from 30043, which shares its name: a registration by name replaces the other.
    r.add({3089, QStringLiteral("SrvHandOverBillExtras"), Access::Operator, Tx::None, handOverBillExtras});
}

} // namespace server
