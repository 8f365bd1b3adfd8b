#pragma once
// A small client of the bill methods for the posting tests and the benchmark: an account set
// with a warehouse, partners and goods, and the master, line and post calls as the bill window
// makes them.
#include "server/core/Server.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QDate>
#include <QVariantList>
#include <tuple>
#include <memory>
#include <utility>

namespace posttest {

inline const QString kSet = QStringLiteral("demo");
inline const QString kAdmin = QStringLiteral("00000");
inline const QString kCompany = QStringLiteral("00001");
inline const QString kStockAccount = QStringLiteral("0000100001");
inline const QString kCash = QStringLiteral("0000100003");
inline const QString kReceive = QStringLiteral("0000100005");
inline const QString kPayable = QStringLiteral("0000200001");

struct MasterData {
    QString warehouse, customer, supplier;
    QStringList goods;
};

// Goods `ware` counted in 个 and in 箱 of `rate` 个, kept as the goods dialog keeps them: the base
// unit's name in UnitName, the 箱 in unit row 1.
inline bool giveCases(store::Db& db, const QString& ware, double rate)
{
    return db.exec(QStringLiteral("UPDATE AAAAAFT SET UnitName = '个', UnitName0 = '' WHERE SelfID = '%1';"
                                  "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', 'X', '箱', 1, %2);")
                       .arg(ware)
                       .arg(rate));
}

// Opens the books and adds one warehouse, a customer, a supplier and `goodsCount` goods.
inline MasterData seedAccountSet(store::Db& db, int goodsCount, const QList<int>& costingModes = {})
{
    MasterData m;
    const QString year = QString::number(QDate::currentDate().year());
    db.exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
                           "UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'FiscalYear';"
                           "UPDATE AAAAAFH SET SubValue = '%1-01-01' WHERE SubName = 'StartDate';")
                .arg(year));
    schema::insertTreeRow(db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("总仓")}}, &m.warehouse);
    schema::insertTreeRow(db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("客户甲")}}, &m.customer);
    schema::insertTreeRow(db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("供应商乙")}}, &m.supplier);
    for (int i = 0; i < goodsCount; ++i) {
        QString id;
        schema::insertTreeRow(db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                              {{QStringLiteral("LongName"), QStringLiteral("商品%1").arg(i + 1)},
                               {QStringLiteral("CostingMode"), i < costingModes.size() ? costingModes[i] : 0}},
                              &id);
        m.goods << id;
    }
    return m;
}

struct GoodsLine {
    QString ware;
    double qty = 0;
    double price = 0;
    double amount = 0; // net of tax
    double tax = 0;
    double costPrice = 0;
    int zeroCostConfirmed = 0;
    qint64 sourceDetailId = 0;
    double unitRate = 1; // base units in one unit of the line's quantity
    int unitNo = 0;      // the goods' unit row the line counts in (0: the base unit)
};

struct PostResult {
    qint64 code = -9999;
    QString goods, partner, account, warehouse;
};

class BillClient {
public:
    explicit BillClient(std::unique_ptr<wire::Channel> ch) : m_ch(std::move(ch)) {}

    wire::Channel& channel() { return *m_ch; }

    // The header department every master call sends (position 26).
    QString department;
    // The second (sending) warehouse every master call sends (position 14).
    QString stock2;
    // The employee who handles every bill the master call sends (position 12).
    QString person;
    // The difference (subject) account every master call sends (position 15).
    QString subject;

    // The opening calls; the administrator has an empty password.
    bool login(const QString& who = kAdmin, const QString& password = QString())
    {
        return byName(QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}) == 0 &&
               byName(QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0}) == 0 &&
               byName(QStringLiteral("LoginOperator"), {who, password, 0}) == 0;
    }

    qint64 saveMaster(int billType, int state, const QString& partner, const QString& stock, double total,
                      qint64 replaceId = 0, const QString& date = QDate::currentDate().toString(Qt::ISODate))
    {
        return call(1006, masterArgs(billType, state, partner, stock, total, replaceId, date)).last().toLongLong();
    }

    // The 60 values of the master call.
    QVariantList masterArgs(int billType, int state, const QString& partner, const QString& stock, const QVariant& total,
                            qint64 replaceId = 0, const QString& date = QDate::currentDate().toString(Qt::ISODate))
    {
        QVariantList a(60);
        for (int i = 0; i < 60; ++i)
            a[i] = QString();
        a[0] = kAdmin;
        a[1] = kCompany;
        a[2] = replaceId;
        a[3] = date;
        a[5] = 0;
        a[6] = billType;
        a[9] = partner;
        a[10] = partner;
        a[11] = person;
        a[12] = stock;
        a[13] = stock2;
        a[14] = subject;
        a[18] = kAdmin;
        a[19] = state;
        a[20] = QStringLiteral("F");
        a[25] = department;
        a[26] = 0;
        a[27] = false;
        a[28] = false;
        a[35] = total;
        a[59] = 0;
        return a;
    }

    QVariantList goodsLineArgs(qint64 billId, int billType, const QString& partner, const QString& stock, const GoodsLine& g,
                               int state = 3)
    {
        QVariantList a = lineArgs(billId, billType, 1001, kStockAccount, partner, stock, state);
        a[8] = g.ware;
        a[11] = g.qty;
        a[17] = g.costPrice;
        a[16] = g.costPrice * g.qty;
        a[19] = -9999;
        a[20] = g.price;
        a[21] = g.amount;
        a[27] = g.tax;
        a[32] = g.amount + g.tax;
        a[33] = g.amount != 0 ? g.tax / g.amount : 0.0; // the rate the line's tax is of its amount
        a[34] = g.amount;
        a[39] = g.unitNo;
        a[41] = g.unitRate;
        a[47] = g.sourceDetailId;
        a[64] = g.zeroCostConfirmed;
        return a;
    }

    // Returns the result code; the line ID goes to `detailId`.
    qint64 saveGoodsLine(qint64 billId, int billType, const QString& partner, const QString& stock, const GoodsLine& g,
                         qint64* detailId = nullptr, int state = 3)
    {
        const QVariantList r = call(1007, goodsLineArgs(billId, billType, partner, stock, g, state));
        if (detailId)
            *detailId = r.value(70).toLongLong();
        return r.value(71).toLongLong();
    }

    QVariantList moneyLineArgs(qint64 billId, int billType, int orientation, const QString& account, const QString& partner,
                               double amount, int state = 3)
    {
        QVariantList a = lineArgs(billId, billType, orientation, account, partner, QString(), state);
        a[21] = amount;
        a[34] = state == 3 ? amount : 0.0;
        a[41] = 1.0;
        return a;
    }

    qint64 saveMoneyLine(qint64 billId, int billType, int orientation, const QString& account, const QString& partner,
                         double amount, int state = 3)
    {
        return call(1007, moneyLineArgs(billId, billType, orientation, account, partner, amount, state)).value(71).toLongLong();
    }

    PostResult post(qint64 billId, int billType)
    {
        const QVariantList r = call(1033, {kAdmin, kCompany, QStringLiteral("QX"), billId, billType, 1, 0, -9999,
                                           QString(), QString(), QString(), QString()});
        return {r.value(7).toLongLong(), r.value(8).toString(), r.value(9).toString(), r.value(10).toString(),
                r.value(11).toString()};
    }

    PostResult reverse(qint64 billId)
    {
        const QVariantList r = call(1037, {kAdmin, kCompany, billId, QString(), QString(), QString(), QString(), 0});
        return {r.value(7).toLongLong(), r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                r.value(6).toString()};
    }

    qint64 deleteDraft(qint64 billId, int billType)
    {
        return call(1054, {kAdmin, kCompany, QStringLiteral("WS1"), billType, billId, 0}).last().toLongLong();
    }

    // Master, goods lines, an optional payment and the post, as the bill window sends them: the
    // lines go in one batch, and the first refused line removes the staged bill.
    PostResult sendBill(int billType, const QString& partner, const QString& stock, const QList<GoodsLine>& lines,
                        double paid = 0, qint64* billIdOut = nullptr, const QString& payAccount = kCash)
    {
        double total = 0;
        for (const GoodsLine& g : lines)
            total += g.amount + g.tax;
        const qint64 id = saveMaster(billType, 3, partner, stock, total);
        if (billIdOut)
            *billIdOut = id;
        if (id <= 0)
            return {id};
        QList<std::pair<int, QVariantList>> batch;
        for (const GoodsLine& g : lines)
            batch.append({1007, goodsLineArgs(id, billType, partner, stock, g)});
        const bool pays = paid > 0.00001;
        if (pays)
            batch.append({1007, moneyLineArgs(id, billType, 1010, payAccount, partner, paid)});
        const QList<QVariantList> replies = callBatch(batch);
        for (int i = 0; i < lines.size(); ++i) {
            const qint64 r = replies[i].value(71).toLongLong();
            if (r < 0) {
                deleteDraft(id, billType);
                return {r, lines[i].ware};
            }
        }
        if (pays) {
            const qint64 r = replies.last().value(71).toLongLong();
            if (r < 0)
                return {r};
        }
        return post(id, billType);
    }

    // A bill of one goods line of `goods` at `price` made of colour/size cells (colour, size,
    // quantity), posted; the post's result code, the bill ID to `billIdOut`.
    qint64 sendCellBill(int billType, const QString& partner, const QString& stock, const QString& goods, double price,
                        const QList<std::tuple<QString, QString, double>>& cells, qint64* billIdOut = nullptr)
    {
        double qty = 0;
        for (const auto& c : cells)
            qty += std::get<2>(c);
        const qint64 id = saveMaster(billType, 3, partner, stock, qty * price);
        if (billIdOut)
            *billIdOut = id;
        qint64 line = 0;
        if (id <= 0 || saveGoodsLine(id, billType, partner, stock, {goods, qty, price, qty * price}, &line) < 0)
            return -1;
        for (const auto& [colour, size, q] : cells)
            if (call(1504, {kAdmin, kCompany, id, line, colour, size, q, QString(), 0}).last().toLongLong() != 0)
                return -1;
        return post(id, billType).code;
    }

    // The calls in one round trip; the argument arrays after the calls, in order. An error reply
    // throws once every reply has been read.
    QList<QVariantList> callBatch(const QList<std::pair<int, QVariantList>>& calls)
    {
        QList<wire::Request> requests;
        for (const auto& [disp, args] : calls) {
            wire::Request q;
            q.kind = wire::Request::Kind::Call;
            q.disp = disp;
            q.args = args;
            requests.append(q);
        }
        QList<QVariantList> out;
        for (const wire::Reply& r : m_ch->callBatch(requests)) {
            if (!r.error.isEmpty())
                throw wire::Error(r.error.toStdString());
            if (!r.message.isEmpty())
                lastMessage = r.message;
            out.append(r.args);
        }
        return out;
    }

    QVariantList call(int disp, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = disp;
        q.args = args;
        const wire::Reply r = m_ch->call(q);
        if (!r.error.isEmpty())
            throw wire::Error(r.error.toStdString());
        if (!r.message.isEmpty())
            lastMessage = r.message;
        return r.args;
    }

    // Why the latest call that refused a value it was given refused it (the caller clears it).
    QString lastMessage;

private:
    qint64 byName(const QString& name, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        const wire::Reply r = m_ch->call(q);
        return r.error.isEmpty() && !r.args.isEmpty() ? r.args.last().toLongLong() : -999;
    }

    QVariantList lineArgs(qint64 billId, int billType, int orientation, const QString& account, const QString& partner,
                          const QString& stock, int state)
    {
        QVariantList a(72);
        for (int i = 0; i < 70; ++i)
            a[i] = 0;
        for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 18, 22, 23, 24, 25, 28, 35, 40, 55, 56, 57, 58, 66, 68, 69})
            a[i] = QString();
        a[0] = kAdmin;
        a[1] = kCompany;
        a[2] = billId;
        a[3] = account;
        a[4] = partner;
        a[6] = stock;
        a[29] = QDate::currentDate().toString(Qt::ISODate);
        a[30] = orientation;
        a[36] = state;
        a[37] = billType;
        a[70] = 0;
        a[71] = 0;
        return a;
    }

    std::unique_ptr<wire::Channel> m_ch;
};

} // namespace posttest
