// Barcode scales: the shop's scales (AAAACGU) and the goods each sells (AAAACGV), the goods' own
// PLU numbers, and the goods lists of the barcode printing and scale download window. The
// windows send what the user typed; every value is bound here and checked first.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <cmath>

namespace server::scales {

namespace {

constexpr int kRightBarcodeWindow = 308; // 商品条码打印 / 电子称商品下发
constexpr int kMaxText = 250;
constexpr int kMaxPlu = 4;
constexpr int kMaxCode = 5;

const QStringList& scaleTypeNames()
{
    static const QStringList names{QStringLiteral("TMBZ_5位单价条码秤"), QStringLiteral("TMBZ_6位单价条码秤"),
                                   QStringLiteral("TMA_07年新版条码秤")};
    return names;
}

bool threeDots(const QString& ip) { return ip.count(QLatin1Char('.')) == 3; }

// 30621: user, company, scale type 1-3, PLU mode 0-2, IP, memo, var result (the new IndexID;
// -1 bad type or mode, -2 not an address, -3 an address already listed, -4 a text too long).
void addScale(Call& c)
{
    md::requireArgs(c, 7, "SrvAddScale");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const qint64 type = c.integer(2), mode = c.integer(3);
    const QString ip = c.text(4).trimmed(), memo = c.text(5);
    if (type < 1 || type > 3 || mode < 0 || mode > 2)
        return c.refuse(-1, QStringLiteral("scale type or PLU mode out of range"));
    if (!threeDots(ip))
        return c.refuse(-2, QStringLiteral("not an IP address"));
    if (ip.size() > 60 || memo.size() > kMaxText)
        return c.refuse(-4, QStringLiteral("text too long"));
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAACGU WHERE TRIM(ScaleIP) = ?"), {ip}).toLongLong() > 0)
        return c.refuse(-3, QStringLiteral("IP address already listed"));
    if (!md::run("scales", db, QStringLiteral("INSERT INTO AAAACGU(ScaleType, ScalePluMode, ScaleName, ScaleIP, ScaleMemo) VALUES(?, ?, ?, ?, ?)"),
                 {type, mode, scaleTypeNames().at(int(type - 1)), ip, memo}))
        return c.setResult(-5);
    c.setResult(md::value(db, QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
}

// 30622: user, company, scale IndexID, var result. The scale's goods stay.
void deleteScale(Call& c)
{
    md::requireArgs(c, 4, "SrvDeleteScale");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!md::run("scales", db, QStringLiteral("DELETE FROM AAAACGU WHERE IndexID = ?"), {c.integer(2)}))
        return c.setResult(-1);
    c.setResult(db.changes() > 0 ? 0 : -2);
}

// 30623: user, company, scale IndexID, rows, var result. Each row: WareID, Choose, PLU_ID,
// CodeName, LongName, Standard, UnitName, PriceRetail, WeighMode, UsefulLifeDay, NetworkID,
// TareWeight, BarCode, Memo. The scale's goods are replaced as a whole; -1 no such scale, -2 a
// row the scale cannot take (the message names it).
void saveScaleGoods(Call& c)
{
    md::requireArgs(c, 5, "SrvSaveScaleGoods");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const qint64 scale = c.integer(2);
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAACGU WHERE IndexID = ?"), {scale}).toLongLong() == 0)
        return c.refuse(-1, QStringLiteral("no such scale"));
    const QVariantList rows = c.list(3);
    QList<QVariantList> checked;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList r = rows[i].toList();
        const auto bad = [&](const QString& what) { c.refuse(-2, QStringLiteral("row %1: %2").arg(i + 1).arg(what)); };
        if (r.size() != 14)
            return bad(QStringLiteral("14 values expected"));
        for (const QVariant& v : r)
            if (v.toString().size() > kMaxText)
                return bad(QStringLiteral("text too long"));
        const QString plu = r[2].toString().trimmed(), code = r[3].toString().trimmed();
        if (plu.size() > kMaxPlu || code.size() > kMaxCode)
            return bad(QStringLiteral("PLU or code too long"));
        bool ok = false;
        const double price = r[7].toString().trimmed().isEmpty() ? 0 : r[7].toString().toDouble(&ok);
        if ((!ok && !r[7].toString().trimmed().isEmpty()) || !std::isfinite(price) || price < 0 || price > 1e8)
            return bad(QStringLiteral("price out of range"));
        const QString ware = r[0].toString().trimmed();
        if (ware.isEmpty()
            || md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND NodeSum = 0"), {ware}).toLongLong() == 0)
            return bad(QStringLiteral("no such goods"));
        QVariantList values{scale, ware, r[1].toString().trimmed().toInt() == 1 ? 1 : 0};
        for (int k = 2; k < 14; ++k)
            values << (k == 7 ? QVariant(price) : QVariant(r[k].toString()));
        checked << values;
    }
    if (!md::run("scales", db, QStringLiteral("DELETE FROM AAAACGV WHERE ScaleID = ?"), {scale}))
        return c.setResult(-3);
    for (const QVariantList& v : checked)
        if (!md::run("scales", db,
                     QStringLiteral("INSERT INTO AAAACGV(ScaleID, WareID, Choose, PLU_ID, CodeName, LongName, Standard, UnitName, "
                                    "PriceRetail, WeighMode, UsefulLifeDay, NetworkID, TareWeight, BarCode, Memo) "
                                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     v))
            return c.setResult(-3);
    c.setResult(0);
}

// 30624: user, company, goods SelfID, PLU number, var result: the goods' own PLU number
// (right 308); -1 no such goods, -2 longer than a scale takes, -3 used by another goods.
void setWarePlu(Call& c)
{
    md::requireArgs(c, 5, "SrvSetWarePlu");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightBarcodeWindow, 1);
    const QString ware = c.text(2).trimmed(), plu = c.text(3).trimmed();
    if (plu.size() > kMaxPlu)
        return c.refuse(-2, QStringLiteral("PLU number too long"));
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND NodeSum = 0"), {ware}).toLongLong() == 0)
        return c.refuse(-1, QStringLiteral("no such goods"));
    if (!plu.isEmpty()
        && md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE TRIM(WeighPluID) = ? AND SelfID <> ?"), {plu, ware}).toLongLong() > 0)
        return c.refuse(-3, QStringLiteral("PLU number used by another goods"));
    if (!md::run("scales", db, QStringLiteral("UPDATE AAAAAFT SET WeighPluID = ? WHERE SelfID = ?"), {plu, ware}))
        return c.setResult(-4);
    c.setResult(0);
}

// 30014: user, selected company, colour/size grid mode 1-4, mode letter ('P' printing, any
// other the scale download), chosen goods or class ID, var result: the goods under that ID
// prepared on QueryProvider2 (right 308). The download ticks the weighed goods.
void wareBarcodeList(Call& c)
{
    md::requireArgs(c, 6, "SrvWareBarcodeList");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!md::holdsRight(c, kRightBarcodeWindow, 1))
        return c.setResult(-1);
    const QString chosen = c.text(4).trimmed();
    const QString under = chosen.isEmpty() || chosen == md::kRoot ? QString() : chosen;
    const QString where = QStringLiteral(" WHERE g.NodeSum = 0 AND g.SelfID <> '00000' AND IFNULL(g.deleted, 0) = 0 AND (?1 = '' OR g.SelfID LIKE ?1 || '%')");
    const bool printing = c.text(3).trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    QString sql;
    QVariantList binds{under};
    if (printing) {
        const QString goods = QStringLiteral("SELECT g.CodeName, g.LongName, g.Standard, g.WareType, g.ProducingArea, g.CostingMode, g.BarCodeMode, "
                                             "g.prepPrice1 AS PrepPrice1, g.prepPrice2 AS PrepPrice2, g.prepPrice3 AS PrepPrice3, g.PriceRetail, ");
        // Grid modes 2-4 print one label per colour and size of a goods that has both, with the
        // colour/size barcode the till reads back (the goods' barcode and the two codes in the
        // goods' barcode order); mode 1 and goods without colours or sizes print the goods' own.
        const bool colourSize = c.integer(2) >= 2 && c.integer(2) <= 4;
        sql = goods + QStringLiteral("'' AS ColorName, '' AS SizeName, g.BarCode AS CSBarcode, g.SelfID, g.CodeName AS k, 0 AS o1, 0 AS o2 FROM AAAAAFT g")
            + where;
        if (colourSize) {
            sql += QStringLiteral(" AND NOT (EXISTS (SELECT 1 FROM AAAACIA WHERE WareID = g.SelfID) AND EXISTS (SELECT 1 FROM AAAACHZ WHERE WareID = g.SelfID))"
                                  " UNION ALL ")
                + goods
                + QStringLiteral("cc.LongName, zz.LongName, CASE IFNULL(g.BarCodeMode, 0) WHEN 0 THEN g.BarCode || cc.CodeName || zz.CodeName "
                                 "WHEN 1 THEN g.BarCode || zz.CodeName || cc.CodeName ELSE g.BarCode END, g.SelfID, g.CodeName, c.ColOrder, z.ColOrder "
                                 "FROM AAAAAFT g JOIN AAAACIA c ON c.WareID = g.SelfID JOIN AAAAACC cc ON cc.SelfID = c.ColorID "
                                 "JOIN AAAACHZ z ON z.WareID = g.SelfID JOIN AAAAAEC zz ON zz.SelfID = z.SizeID")
                + where;
        }
        sql = QStringLiteral("SELECT CodeName, LongName, Standard, WareType, ProducingArea, CostingMode, BarCodeMode, PrepPrice1, PrepPrice2, "
                             "PrepPrice3, PriceRetail, ColorName, SizeName, CSBarcode, SelfID FROM (")
            + sql + QStringLiteral(") ORDER BY k, o1, o2");
    } else {
        // The goods record keeps no tare: it is set per scale in the scale's own goods list, so
        // the download starts without one. 称重方式 follows the goods' weighed mark.
        sql = QStringLiteral("SELECT CASE WHEN g.IsWeighWare = 1 THEN '1' ELSE '0' END AS Choose, g.IndexID, g.CodeName, g.Standard, "
                             "IFNULL(g.WeighPluID, '') AS WeighPluID, g.LongName, g.WareType, g.UnitName0, g.PriceRetail, "
                             "CASE WHEN g.IsWeighWare = 1 THEN '称重' ELSE '计件' END AS WeighMode, g.UsefulLifeDay, ?2 AS NetworkID, "
                             "'' AS TareWeight, g.BarCode, IFNULL(g.Memo, '') AS Memo, g.SelfID FROM AAAAAFT g")
            + where + QStringLiteral(" ORDER BY g.CodeName");
        binds << md::value(db, QStringLiteral("SELECT IFNULL(SubValue, '') FROM AAAAAFH WHERE SubName = 'NetworkID' COLLATE NOCASE")).toString();
    }
    c.setResult(md::prepareRows(c, md::kQueryProvider2, db.handle(), sql, binds, "SrvWareBarcodeList") < 0 ? -1 : 0);
}

} // namespace

} // namespace server::scales

namespace server {

void registerScaleMethods()
{
    Registry& r = Registry::instance();
    r.add({30014, QStringLiteral("SrvWareBarcodeList"), Access::Operator, Tx::None, scales::wareBarcodeList});
    r.add({30621, QStringLiteral("SrvAddScale"), Access::Operator, Tx::Write, scales::addScale});
    r.add({30622, QStringLiteral("SrvDeleteScale"), Access::Operator, Tx::Write, scales::deleteScale});
    r.add({30623, QStringLiteral("SrvSaveScaleGoods"), Access::Operator, Tx::Write, scales::saveScaleGoods});
    r.add({30624, QStringLiteral("SrvSetWarePlu"), Access::Operator, Tx::Write, scales::setWarePlu});
}

} // namespace server
