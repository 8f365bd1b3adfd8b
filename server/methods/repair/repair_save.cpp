// Saving a repair order. The client sends an order as many calls: the header (10051), the order's
// own data (10010), three late fields (10207), then one call per deleted and per used line of every
// grid (10011-10016, 10029, 10184), and commits with 10018. Everything before the commit waits in
// the session's stage and is written in the one transaction of 10018, so a refused call or a
// connection that drops halfway leaves the stored order as it was. Also the reversal of an order
// (10024), the walk over the stored orders of a type (10025) and the client's last price of a
// repair item (10202).
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_order.h"
#include "server/posting/Cost.h"
#include "server/posting/Ledger.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace server::repairsave {

// A column of a saving call: its argument position and the column it is stored in, with its type
// (t text, i integer, r real). Positions without a column ("-") are sent but not kept.
struct SaveColumn {
    int pos;
    QString column;
    QChar type;
};

// "Name:type" items from position `first` on; "-" skips a position.
QList<SaveColumn> columnsFrom(int first, const char* spec)
{
    QList<SaveColumn> out;
    int pos = first;
    for (const QString& item : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (item != QLatin1String("-"))
            out.push_back({pos, item.section(QLatin1Char(':'), 0, 0), item.section(QLatin1Char(':'), 1).at(0)});
        ++pos;
    }
    return out;
}

// The bill row's columns of 10051 (positions 0-based; 0 user, 1 company, 4 bill type).
const QList<SaveColumn>& headerColumns()
{
    static const QList<SaveColumn> cols = [] {
        QList<SaveColumn> c = columnsFrom(2, "Date:t Number:t");
        c << columnsFrom(5, "summary:t Memo:t ClientID:t PersonID:t Period:i - VipCardID:i - VipSaveFlag:i - "
                            "InvoiceType:t InvoiceNo:t InvoiceDate:t InvoiceSumTo:r ShopID:t");
        return c;
    }();
    return cols;
}

// The extension row's columns of 10010 (from position 3) and of 10207 (from position 3).
const QList<SaveColumn>& orderColumns()
{
    static const QList<SaveColumn> cols = columnsFrom(
        3, "InDate:t OwnNumber:t BillStep:i CarID:i RepairStep:t ServiceType:t RepairType:t MemberType:t ActionerID:t "
           "PlanOverDate:t CClientID:t IClientID:t InMileage:r OutMileage:r InsureNo:t OilStatus:t GuestMemo:t CertNo:t "
           "OverDate:t RepairPoint:t AssureDate:t RepairBillID:i RepairAccountCode:t WClientID:t ConfirmSumTo:r "
           "EstimateSumTo:r RepairBookSumTo:r SenderName:t SenderSex:t SenderMovePhone:t SenderTelePhone:t "
           "SenderAddress:t IsRecOldPart:i RecOldPart:t PClientID:t WarnNo:t WarnerName:t DriverName:t "
           "DriverMovephone:t InsurePersonID:t InsurePersonMovephone:t InsureAdventDate:t ConfirmerID:t WarnDate:t "
           "InsureAdventAddress:t BreakSite:t ConfirmerName:t InsureReceiverID:t ConfirmDate:t CPayPPer:r "
           "CPayPSumTo:r InsureState:t InsureOddsReason:t MasterCarID:i MasterBillID:i MasterInsureID:t");
    return cols;
}

const QList<SaveColumn>& stateColumns()
{
    static const QList<SaveColumn> cols = columnsFrom(3, "ShouldSumTo:r InsureReceiverDate:t RepairState:t");
    return cols;
}

#define YCB_REPAIR_WORK_IDS "Work1AID:t Work2AID:t Work3AID:t Work4AID:t Work1BID:t Work2BID:t Work3BID:t Work4BID:t " \
    "Work1CID:t Work2CID:t Work3CID:t Work4CID:t "
#define YCB_REPAIR_WORK_QTYS "Work2AQuantity:r Work3AQuantity:r Work4AQuantity:r Work1BQuantity:r Work2BQuantity:r " \
    "Work3BQuantity:r Work4BQuantity:r Work1CQuantity:r Work2CQuantity:r Work3CQuantity:r Work4CQuantity:r "

// A line saver: its method, the grid kind, the argument count and its columns from position 5
// (the line's number on the order, which only repair items keep).
struct RowSaver {
    int disp;
    const char* name;
    int kind;
    int args;
    const char* columns;
};

const RowSaver kRowSavers[] = {
    {10011, "SrvSaveCheckInRow", repairorder::kCheckIn, 20,
     "- CheckInCode:t CheckInName:t CheckState:t TroubleID:i TroubleReason:t RepairID:i AccountTypeID:i - Quantity:r "
     "Price:r SumTo:r Discount:r PriceFlag:t"},
    {10012, "SrvSaveRepairItemRow", repairorder::kRepairItems, 61,
     "ItemSequence:i RepairID:i RepairName:t RepairStep:t AccountTypeID:i WorkTypeName:t TroubleID:i TroubleReason:t DispatcherID:t "
     "ComplaintNo:t UseQuantity:r PlanQuantity:r Quantity:r Price:r SumTo:r Discount:r DiscountPrice:r "
     "DiscountSumTo:r PriceFlag:t GuestConfirm:t NoDiscount:t AddWork:t IsReRepair:t PlanID:i StartDate:t "
     "PlanOverDate:t OverDate:t GroupAName:t GroupBName:t GroupCName:t " YCB_REPAIR_WORK_IDS
     "Work1AQuantity:r Work2AQuantity:r Work3AQuantity:r Work4AQuantity:r Work1BQuantity:r Work2BQuantity:r "
     "Work3BQuantity:r Work4BQuantity:r Work1CQuantity:r Work2CQuantity:r Work3CQuantity:r Work4CQuantity:r Memo:t"},
    {10184, "SrvSaveFreeItemRow", repairorder::kFreeItems, 61,
     "- RepairID:i RepairStep:t - WorkTypeName:t - - DispatcherID:t - UseQuantity:r PlanQuantity:r Quantity:r Price:r "
     "SumTo:r Discount:r DiscountPrice:r DiscountSumTo:r PriceFlag:i - - - FreeID:i FreeQuantity:r - - - - - "
     "GroupAName:t GroupBName:t GroupCName:t " YCB_REPAIR_WORK_IDS "Work1AQuantity:r " YCB_REPAIR_WORK_QTYS},
    {10013, "SrvSaveRequiredPartRow", repairorder::kRequiredParts, 33,
     "- BookBillID:i WareID:t RepairDetailID:i AccountTypeID:i ActionerID:t RequestDate:t RequestQuantity:r "
     "OrderQuantity:r ReceiveQuantity:r ReseQuantity:r BorrowQuantity:r TakeQuantity:r IsOrder:t OrderTime:t "
     "JobCode:t Discount:r DiscountPrice:r Price:r DiscountSumTo:r SumTo:r AffirmFlag:t UnitNo:i UnitID:t "
     "UnitRate:r - Memo:t"},
    {10029, "SrvSaveIssuedPartRow", repairorder::kIssuedParts, 32,
     "- STBillID:i STBillDETAILID:i WareID:t RepairDetailID:i AccountTypeID:i - - Quantity:r Price:r SumTo:r "
     "Discount:r DiscountPrice:r DiscountSumTo:r StockID:t PositionID:t CostingMode:i BlockNumber:t WareNumber:i "
     "ProduceDate:t CostPrice:r UnitNo:i UnitID:t UnitRate:r SerialText:t Memo:t"},
    {10014, "SrvSaveAdditionalItemRow", repairorder::kPlusItems, 21,
     "- PlusID:i AccountTypeID:i Quantity:r CostPrice:r CostSumTo:r Discount:r Price:r SumTo:r UserID:t - Unit:t "
     "GroupName:t OriginAdd:t Memo:t"},
    {10015, "SrvSaveAccessoryRow", repairorder::kAccessories, 12,
     "- AdjunctCode:t AdjunctName:t IsAdjunct:t Quantity:r Condition:t"},
    {10016, "SrvSaveCompletionCheckRow", repairorder::kCompletion, 15,
     "- CheckOverCode:t CheckOverName:t CheckState:t TroubleID:i TroubleReason:t RepairID:i AdviseMileage:r "
     "AdviseDate:t"},
};

#undef YCB_REPAIR_WORK_IDS
#undef YCB_REPAIR_WORK_QTYS

const RowSaver* saverOf(int disp)
{
    for (const RowSaver& s : kRowSavers)
        if (s.disp == disp)
            return &s;
    return nullptr;
}

const QList<SaveColumn>& saverColumns(const RowSaver& s)
{
    static QHash<int, QList<SaveColumn>> cache;
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(s.disp);
    if (it == cache.end())
        it = cache.insert(s.disp, columnsFrom(5, s.columns));
    return *it;
}

// ---- the stage ----------------------------------------------------------------------------------

struct StagedLine {
    int kind = 0;
    qint64 op = 0;       // 0 insert, -1 delete, else update
    qint64 detailId = 0; // the stored line of an update or a deletion
    QVariantMap values;  // column -> value
};

struct Stage {
    QString dbPath;
    qint64 id = 0;
    int billType = 0;
    bool failed = false;
    bool hasOrder = false;
    QVariantMap bill;  // AAAAABG columns
    QVariantMap order; // AAAABYW columns
    QList<StagedLine> lines;
};

struct StageBook {
    std::mutex mutex;
    QHash<const Session*, Stage> stages;
    qint64 lastId = 0;
};

StageBook& stageBook()
{
    static StageBook book;
    return book;
}

void dropStage(Session& s)
{
    StageBook& b = stageBook();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.stages.remove(&s);
}

// A value checked against its column's type; false for a text where a number belongs.
bool typedValue(const QVariant& in, QChar type, QVariant* out)
{
    if (type == QLatin1Char('t')) {
        *out = in.isNull() ? QString() : in.toString();
        return true;
    }
    const QString text = in.toString().trimmed();
    if (text.isEmpty()) {
        *out = type == QLatin1Char('i') ? QVariant(qint64(0)) : QVariant(0.0);
        return true;
    }
    bool ok = false;
    if (type == QLatin1Char('i')) {
        const qint64 v = text.toLongLong(&ok);
        if (!ok) {
            const double d = text.toDouble(&ok);
            if (!ok || d != double(qint64(d)))
                return false;
            *out = qint64(d);
            return true;
        }
        *out = v;
        return true;
    }
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// The columns' values from the call; false (the call refused) for a text where a number belongs
// or a number the books cannot take: every figure of an order is finite, within range and none
// below zero, and is rounded to its decimals. The message names `line` (when > 0) and the column.
// One column's value by that rule, to `out`; the refusal's message when the books cannot take it.
QString columnValue(const QVariant& raw, const SaveColumn& col, const bills::Decimals& dec, int line, QVariant* out)
{
    QVariant v;
    if (!typedValue(raw, col.type, &v))
        return numbers::refusal(line, col.column, QStringLiteral("不是有效的数值"));
    if (col.type == QLatin1Char('r')) {
        const numbers::Kind kind = numbers::kindOf(col.column);
        if (const QString why = numbers::whyRefused(v, kind, numbers::Sign::NotNegative); !why.isEmpty())
            return numbers::refusal(line, col.column, why);
        v = numbers::rounded(v, kind, dec);
    }
    *out = v;
    return {};
}

bool readColumns(Call& c, const QList<SaveColumn>& cols, QVariantMap* into, int line = 0)
{
    const bills::Decimals dec = bills::Decimals::read(c.handle());
    for (const SaveColumn& col : cols) {
        QVariant v;
        if (const QString why = columnValue(c.arg(col.pos), col, dec, line, &v); !why.isEmpty()) {
            c.refuse(-1, why);
            return false;
        }
        into->insert(col.column, v);
    }
    return true;
}

// The caller's open stage of `id`, or null; the book's mutex must be held.
Stage* openStage(Call& c, qint64 id)
{
    StageBook& b = stageBook();
    auto it = b.stages.find(&c.session());
    if (it == b.stages.end() || it->id != id || id <= 0 || !c.db() || it->dbPath != c.db()->path())
        return nullptr;
    return &*it;
}

bool validDateTime(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid() ||
           QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).isValid();
}

// (10051) user, company, Date, Number, bill type, summary, Memo, ClientID, PersonID, Period,
// AuditingMan, VipCardID, VipDiscFlag, VipSaveFlag, VipDiscount, InvoiceType, InvoiceNo,
// InvoiceDate, InvoiceSumTo, shop, var result: opens the session's stage of one order and answers
// its id (-1 for a header that cannot be stored). An earlier stage of the session is dropped.
void saveRepairHeader(Call& c)
{
    md::requireArgs(c, 21, "SrvSaveRepairHeader");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const int billType = int(c.integer(4));
    if (billType < 251 || billType > 255)
        throw MethodError("SrvSaveRepairHeader: bill type 251 to 255 expected");
    md::requireBillRight(c, billType, 1);
    dropStage(c.session());
    Stage st;
    st.dbPath = db.path();
    st.billType = billType;
    if (!readColumns(c, headerColumns(), &st.bill) || !validDateTime(st.bill.value(QStringLiteral("Date")).toString())) {
        c.setResult(-1);
        return;
    }
    // The maker is the session's operator, whatever the client sends.
    st.bill.insert(QStringLiteral("AuditingMan"), c.userId());
    st.bill.insert(QStringLiteral("CompanyID"), c.text(1));
    StageBook& b = stageBook();
    std::lock_guard<std::mutex> lock(b.mutex);
    st.id = ++b.lastId;
    b.stages.insert(&c.session(), st);
    c.setResult(st.id);
}

// Values of the order's extension row added to the caller's stage; -1 when the id is no open stage
// of the caller or a value has the wrong type (the stage is then refused at its commit).
void stageOrderValues(Call& c, int args, const char* name, const QList<SaveColumn>& cols, bool isOrder)
{
    md::requireArgs(c, args, name);
    c.requireOwnUser(0);
    StageBook& b = stageBook();
    std::lock_guard<std::mutex> lock(b.mutex);
    Stage* st = openStage(c, c.integer(2));
    if (!st) {
        c.setResult(-1);
        return;
    }
    QVariantMap values;
    if (!readColumns(c, cols, &values)) {
        st->failed = true;
        c.setResult(-1);
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        st->order.insert(it.key(), it.value());
    st->hasOrder = st->hasOrder || isOrder;
    c.setResult(0);
}

// (10010) user, company, staged id, the order's 56 values, var result.
void saveRepairOrder(Call& c) { stageOrderValues(c, 60, "SrvSaveRepairOrder", orderColumns(), true); }

// (10207) user, company, staged id, ShouldSumTo, InsureReceiverDate, RepairState, var result.
void saveRepairState(Call& c) { stageOrderValues(c, 7, "SrvSaveRepairState", stateColumns(), false); }

// The line savers: user, company, op (0 insert, stored id update, -1 delete), staged id, detail
// id, item sequence, the kind's values, var result. -1 refuses the line and the whole stage.
void saveRepairLine(Call& c, const RowSaver& saver)
{
    md::requireArgs(c, saver.args, saver.name);
    c.requireOwnUser(0);
    StageBook& b = stageBook();
    std::lock_guard<std::mutex> lock(b.mutex);
    Stage* st = openStage(c, c.integer(3));
    if (!st) {
        c.setResult(-1);
        return;
    }
    StagedLine line;
    line.kind = saver.kind;
    line.op = c.integer(2);
    line.detailId = c.integer(4);
    const bool opOk = line.op == 0 ? line.detailId == 0 : line.op == -1 ? line.detailId > 0 : line.op == line.detailId && line.op > 0;
    const int lineNo = 1 + int(std::count_if(st->lines.cbegin(), st->lines.cend(),
                                             [&](const StagedLine& l) { return l.kind == saver.kind && l.op != -1; }));
    if (st->failed || !opOk || (line.op != -1 && !readColumns(c, saverColumns(saver), &line.values, lineNo))) {
        st->failed = true;
        c.setResult(-1);
        return;
    }
    // A part's quantity goes into the stock times its unit's rate: the rate must be that unit's.
    if (line.op != -1 && line.values.contains(QStringLiteral("UnitRate"))) {
        QVariant& rate = line.values[QStringLiteral("UnitRate")];
        if (const QString why = numbers::checkUnitRate(c.handle(), lineNo, line.values.value(QStringLiteral("WareID")).toString().trimmed(),
                                                       line.values.value(QStringLiteral("UnitNo")), rate);
            !why.isEmpty()) {
            st->failed = true;
            c.refuse(-1, why);
            return;
        }
    }
    st->lines.push_back(line);
    c.setResult(0);
}

// (10017) user, company, the mark id when the mark is shown or -1 when it was removed, staged id,
// the mark id, 0, kind (0-4), left, top, var result: a car-body mark staged with the order's
// lines. A removed mark that was never stored needs nothing; a kind out of range or a position
// that is no number refuses the stage like a wrong line.
void saveCarMark(Call& c)
{
    static const RowSaver marks{10017, "SrvSaveCarMark", repairorder::kCarMarks, 10, "- ImageType:i ImageLeft:i ImageTop:i"};
    md::requireArgs(c, marks.args, marks.name);
    const qint64 shown = c.integer(2), mark = c.integer(4);
    if (shown == -1 && mark == 0) {
        c.requireOwnUser(0);
        c.setResult(0);
        return;
    }
    QVariant kind;
    if (!typedValue(c.arg(6), QLatin1Char('i'), &kind) || kind.toLongLong() < 0 || kind.toLongLong() > 4) {
        c.requireOwnUser(0);
        StageBook& b = stageBook();
        std::lock_guard<std::mutex> lock(b.mutex);
        if (Stage* st = openStage(c, c.integer(3)))
            st->failed = true;
        c.setResult(-1);
        return;
    }
    saveRepairLine(c, marks);
}

// ---- the commit ---------------------------------------------------------------------------------

// Inserts `values` (with `keyColumn` = `key` when a key column is given) or updates the row of
// that key; columns the table lacks are left out.
bool writeRow(store::Db& db, const QString& table, const QVariantMap& values, const QString& keyColumn, qint64 key,
              bool insert)
{
    QStringList cols;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!md::hasColumnCached(db, table, it.key()))
            continue;
        cols << md::quoteIdent(it.key());
        binds << it.value();
    }
    QString sql;
    if (insert) {
        if (!keyColumn.isEmpty()) {
            cols << md::quoteIdent(keyColumn);
            binds << key;
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        if (cols.isEmpty())
            return true;
        for (QString& col : cols)
            col += QStringLiteral(" = ?");
        binds << key;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, cols.join(QLatin1Char(',')), md::quoteIdent(keyColumn));
    }
    return md::run("repair save", db, sql, binds);
}

// The names of the picked workers are read from the employees, so that a line shows them again.
void addWorkerNames(store::Db& db, QVariantMap* values)
{
    for (const char* group : {"A", "B", "C"})
        for (int n = 1; n <= 4; ++n) {
            const QString id = values->value(QStringLiteral("Work%1%2ID").arg(n).arg(QLatin1String(group))).toString();
            if (!values->contains(QStringLiteral("Work%1%2ID").arg(n).arg(QLatin1String(group))))
                continue;
            const QString name =
                id.isEmpty() ? QString()
                             : md::value(db, QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = ?"), {id}).toString();
            values->insert(QStringLiteral("Work%1%2NAME").arg(n).arg(QLatin1String(group)), name);
        }
}

// A part's line keeps the part's attributes as they are when it is saved, so that the order
// shows them as it was written.
void addPartAttributes(store::Db& db, QVariantMap* values)
{
    QStringList cols;
    for (const char* col : {"oCodeName", "FactoryName", "CarTypeName", "PartTypeID", "WareSourceCode", "CurrencyCode",
                            "CurrencyCarType"})
        if (md::hasColumnCached(db, QStringLiteral("AAAAAFT"), QString::fromLatin1(col)))
            cols << QString::fromLatin1(col);
    if (cols.isEmpty())
        return;
    QStringList quoted;
    for (const QString& col : cols)
        quoted << md::quoteIdent(col);
    store::Stmt q(db.handle(), QStringLiteral("SELECT %1 FROM AAAAAFT WHERE SelfID = ?").arg(quoted.join(QLatin1Char(','))));
    q.bind(1, values->value(QStringLiteral("WareID")).toString());
    if (!q.step())
        return;
    for (int i = 0; i < cols.size(); ++i)
        values->insert(cols[i], q.value(i));
}

// Applies one staged line to the order `billId`: the line's id, 0 for a deletion, -1 refuses
// the commit.
qint64 applyLine(store::Db& db, const Stage& st, qint64 billId, const StagedLine& line)
{
    const QString table = repairorder::lineTableOfKind(line.kind);
    if (line.op != 0) {
        // Updates and deletions name a line of this very order.
        const qint64 owner = md::value(db, QStringLiteral("SELECT BillID FROM %1 WHERE BillDetailID = ?").arg(table),
                                       {line.detailId})
                                 .toLongLong();
        if (owner != billId)
            return -1;
    }
    if (line.op == -1)
        return md::run("repair save", db, QStringLiteral("DELETE FROM %1 WHERE BillDetailID = ?").arg(table), {line.detailId})
                   ? 0
                   : -1;
    QVariantMap values = line.values;
    addWorkerNames(db, &values);
    if (line.kind == repairorder::kPlusItems) {
        values.insert(QStringLiteral("DiscountSumTo"),
                      bills::roundTo(values.value(QStringLiteral("SumTo")).toDouble() *
                                           values.value(QStringLiteral("Discount")).toDouble(),
                                       bills::Decimals::read(db.handle()).sum));
        values.insert(QStringLiteral("PlusCode"),
                      md::value(db, QStringLiteral("SELECT PlusCode FROM AAAACAE WHERE IndexID = ?"),
                                {values.value(QStringLiteral("PlusID"))})
                          .toString());
    }
    if (line.kind == repairorder::kRequiredParts || line.kind == repairorder::kIssuedParts)
        addPartAttributes(db, &values);
    values.insert(QStringLiteral("BillID"), billId);
    values.insert(QStringLiteral("BillType"), st.billType);
    if (line.op == 0) {
        values.insert(QStringLiteral("Date"), st.bill.value(QStringLiteral("Date")));
        return writeRow(db, table, values, QString(), 0, true) ? db.lastInsertRowId() : -1;
    }
    return writeRow(db, table, values, QStringLiteral("BillDetailID"), line.detailId, false) ? line.detailId : -1;
}

// ---- the stock of the issued parts --------------------------------------------------------------

// Where an issued part's stock sits and how much of it (base units) a line holds.
struct IssuedStock {
    qint64 detailId = 0;
    bills::LotKey key;
    double base = 0;
    double costPrice = 0;
    bool moves = false; // a line of the order's own (no stock bill of its own)
};

IssuedStock issuedOf(const QVariantMap& v, const QString& company)
{
    IssuedStock s;
    s.key.company = company;
    s.key.ware = v.value(QStringLiteral("WareID")).toString();
    s.key.stock = v.value(QStringLiteral("StockID")).toString();
    s.key.position = v.value(QStringLiteral("PositionID")).toString();
    s.key.block = v.value(QStringLiteral("BlockNumber")).toString();
    s.key.wareNumber = v.value(QStringLiteral("WareNumber")).toInt();
    const double rate = std::fabs(v.value(QStringLiteral("UnitRate")).toDouble()) < bills::kEps ? 1.0 : v.value(QStringLiteral("UnitRate")).toDouble();
    s.base = v.value(QStringLiteral("Quantity")).toDouble() * rate;
    s.costPrice = v.value(QStringLiteral("CostPrice")).toDouble() / rate;
    s.moves = v.value(QStringLiteral("STBillID")).toLongLong() == 0 && !s.key.ware.isEmpty();
    return s;
}

// The stored issued-parts line `detailId`.
IssuedStock storedIssued(store::Db& db, qint64 detailId, const QString& company)
{
    store::Stmt q(db.handle(), QStringLiteral("SELECT WareID, StockID, PositionID, BlockNumber, WareNumber, UnitRate, Quantity, "
                                              "CostPrice, STBillID FROM AAAABYC WHERE BillDetailID = ?"));
    q.bind(1, detailId);
    QVariantMap v;
    if (q.step()) {
        int i = 0;
        for (const char* col : {"WareID", "StockID", "PositionID", "BlockNumber", "WareNumber", "UnitRate", "Quantity",
                                "CostPrice", "STBillID"})
            v.insert(QString::fromLatin1(col), q.value(i++));
    }
    IssuedStock s = issuedOf(v, company);
    s.detailId = detailId;
    return s;
}

// Moves the stock by what each line now holds less what it held (`before`, `after` in pairs):
// an issue at its cost (stock -c, sales cost +c), a part given back at the current average of its
// warehouse, else at the line's cost price. With `costLines` each line's CostSumTo follows the
// cost moved for it, so the profit of the order counts its own parts as it counts those of its
// issue bills (a red copy carries its lines' costs negated already). 0; -1 when the stock is
// short (the goods in *ware); -2 on a database failure.
int moveIssuedStock(store::Db& db, qint64 billId, int billType, const QString& date,
                    const std::vector<std::pair<IssuedStock, IssuedStock>>& changes, QString* ware, bool costLines)
{
    sqlite3* h = db.handle();
    const bills::Decimals dec = bills::Decimals::read(h);
    const QString accStock = bills::systemAccount(h, QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    const QString accCost = bills::systemAccount(h, QStringLiteral("ACCOUNT_SELL_COST_ID"));
    const bool allowNegative = bills::option(h, 83);
    bills::StockWriter writer(h, dec);
    bills::Ledger ledger(h, dec);
    std::vector<bills::Ledger::Row> rows;
    const auto journal = [&](qint64 detailId, const bills::LotKey& key, const QString& account, double sum, double qty) {
        bills::Ledger::Row r;
        r.billId = billId;
        r.detailId = detailId;
        r.billType = billType;
        r.date = date;
        r.company = key.company;
        r.account = account;
        r.stock = key.stock;
        r.ware = key.ware;
        r.quantity = qty;
        r.sumTo = sum;
        rows.push_back(r);
    };
    // One signed move per line and lot: the old holding given back, the new one issued.
    struct Move {
        qint64 detailId;
        bills::LotKey key;
        double q;
        double costPrice;
    };
    std::vector<Move> moves;
    for (const auto& [before, after] : changes) {
        const bool sameLot = before.moves && after.moves && before.key.ware == after.key.ware &&
                             before.key.stock == after.key.stock && before.key.position == after.key.position &&
                             before.key.block == after.key.block && before.key.wareNumber == after.key.wareNumber;
        if (sameLot) {
            moves.push_back({after.detailId, after.key, after.base - before.base, after.costPrice});
            continue;
        }
        if (before.moves)
            moves.push_back({before.detailId, before.key, -before.base, before.costPrice});
        if (after.moves)
            moves.push_back({after.detailId, after.key, after.base, after.costPrice});
    }
    QString err;
    std::map<qint64, double> lineCost;
    for (const Move& m : moves) {
        const double q = bills::roundTo(m.q, dec.qty);
        if (std::fabs(q) < bills::kEps)
            continue;
        bills::GoodsInfo g;
        if (!bills::readGoods(h, m.key.ware, &g) || g.deleted || g.nodeSum != 0) {
            *ware = m.key.ware;
            return -1;
        }
        if (q > 0) {
            bills::OutPlan plan;
            if (bills::planOut(h, m.key, g.costingMode, q, allowNegative && g.costingMode == 0, dec, &plan) == -1) {
                *ware = m.key.ware;
                return -1;
            }
            if (plan.noBasis)
                plan.setCostOfNegative(bills::roundTo(q * (g.intoPrice > bills::kEps ? g.intoPrice : m.costPrice), dec.sum));
            if (!writer.apply(billId, m.detailId, billType, date, m.key, plan.takes, -1, &err))
                return -2;
            journal(m.detailId, m.key, accStock, -plan.cost, -q);
            journal(m.detailId, m.key, accCost, plan.cost, 0);
            lineCost[m.detailId] += plan.cost;
        } else {
            const double average = bills::currentAverage(h, m.key);
            const double value = bills::roundTo(-q * (average > bills::kEps ? average : m.costPrice), dec.sum);
            if (!writer.apply(billId, m.detailId, billType, date, m.key, bills::planIn(h, m.key, g.costingMode, -q, value), 1,
                              &err))
                return -2;
            journal(m.detailId, m.key, accStock, value, -q);
            journal(m.detailId, m.key, accCost, -value, 0);
            lineCost[m.detailId] -= value;
        }
    }
    if (costLines)
        for (const auto& [detailId, cost] : lineCost)
            if (!md::run("repair parts cost", db,
                         QStringLiteral("UPDATE AAAABYC SET CostSumTo = ROUND(IFNULL(CostSumTo, 0) + ?, ?) WHERE BillDetailID = ?"),
                         {cost, dec.sum, detailId}))
                return -2;
    return writer.finish(&err) && ledger.writeAll(rows, &err) ? 0 : -2;
}

struct StoredOrder {
    bool found = false;
    int billType = 0;
    bool reversed = false;
    int step = 0;
    QString date;
};

StoredOrder storedOrder(store::Db& db, qint64 billId)
{
    StoredOrder o;
    store::Stmt q(db.handle(), QStringLiteral("SELECT B.BillType, IFNULL(B.OldAbolish, 'F') = 'T' OR IFNULL(B.Abolish, 'F') = 'T', "
                                              "IFNULL(Y.BillStep, 0), B.Date FROM AAAAABG B LEFT JOIN AAAABYW Y ON "
                                              "Y.STBillID = B.BillID WHERE B.BillID = ? AND B.BillType BETWEEN 251 AND 255 "
                                              "AND B.StageID IS NULL"));
    q.bind(1, billId);
    if (q.step()) {
        o.found = true;
        o.billType = int(q.integer(0));
        o.reversed = q.integer(1) != 0;
        o.step = int(q.integer(2));
        o.date = q.text(3);
    }
    return o;
}

// (10018) user, company, staged id, current bill id (0 a new order), right-590 flag, four var
// texts, var result: commits the stage and answers the order's id; -1 for a stage that is not
// open or was refused, -116 for a reversed order, -12 for a date before the current month's start.
// The stage is gone afterwards, whatever the answer.
void saveRepairMaster(Call& c)
{
    md::requireArgs(c, 10, "SrvSaveRepairMaster");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    Stage st;
    {
        StageBook& b = stageBook();
        std::lock_guard<std::mutex> lock(b.mutex);
        Stage* open = openStage(c, c.integer(2));
        if (open)
            st = *open;
        b.stages.remove(&c.session());
        if (!open) {
            c.setResult(-1);
            return;
        }
    }
    const qint64 current = c.integer(3);
    for (int i = 5; i <= 8; ++i)
        c.set(i, QString());
    if (st.failed || !st.hasOrder) {
        c.setResult(-1);
        return;
    }
    const int step = st.order.value(QStringLiteral("BillStep")).toInt();
    if (current == 0) {
        md::requireRight(c, step == 1 ? 1002 : 1001, 1);
    } else {
        md::requireBillRight(c, st.billType, 1);
    }
    const QString date = st.bill.value(QStringLiteral("Date")).toString();
    const QString start = bills::monthStart(db.handle());
    if (!start.isEmpty() && date.left(10) < start) {
        c.setResult(-12);
        return;
    }
    qint64 billId = current;
    QVariantMap bill = st.bill;
    QVariantMap order = st.order;
    bill.insert(QStringLiteral("BillType"), st.billType);
    bill.insert(QStringLiteral("SaveTimes"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (current == 0) {
        if (step != 1 && step != 2)
            order.insert(QStringLiteral("BillStep"), 2);
        bill.insert(QStringLiteral("Draft"), 2);
        if (!writeRow(db, QStringLiteral("AAAAABG"), bill, QString(), 0, true)) {
            c.setResult(-1);
            return;
        }
        billId = db.lastInsertRowId();
        if (!writeRow(db, QStringLiteral("AAAABYW"), order, QStringLiteral("STBillID"), billId, true)) {
            c.setResult(-1);
            return;
        }
    } else {
        const StoredOrder stored = storedOrder(db, current);
        if (!stored.found || stored.billType != st.billType) {
            c.setResult(-1);
            return;
        }
        if (stored.reversed) {
            c.setResult(-116);
            return;
        }
        // The stored step is the server's: only the step methods move it.
        order.remove(QStringLiteral("BillStep"));
        bill.remove(QStringLiteral("BillType"));
        if (!writeRow(db, QStringLiteral("AAAAABG"), bill, QStringLiteral("BillID"), current, false) ||
            !writeRow(db, QStringLiteral("AAAABYW"), order, QStringLiteral("STBillID"), current, false)) {
            c.setResult(-1);
            return;
        }
    }
    std::vector<std::pair<IssuedStock, IssuedStock>> issued;
    for (const StagedLine& line : st.lines) {
        const bool parts = line.kind == repairorder::kIssuedParts;
        const IssuedStock before = parts && line.op != 0 ? storedIssued(db, line.detailId, c.text(1)) : IssuedStock{};
        const qint64 detail = applyLine(db, st, billId, line);
        if (detail < 0) {
            c.setResult(-1);
            return;
        }
        if (!parts)
            continue;
        IssuedStock after = line.op == -1 ? IssuedStock{} : issuedOf(line.values, c.text(1));
        after.detailId = detail ? detail : line.detailId;
        issued.emplace_back(before, after);
    }
    QString ware;
    if (const int moved = moveIssuedStock(db, billId, st.billType, date, issued, &ware, true); moved < 0) {
        c.set(5, ware);
        c.setResult(moved);
        return;
    }
    // The taken quantities are the server's: what the order holds, whoever issued it.
    if (bills::refreshTakenParts(db.handle(), billId) < 0) {
        c.setResult(-1);
        return;
    }
    c.setResult(billId);
}

// ---- reversal and navigation --------------------------------------------------------------------

// (10024) user, company, workstation, bill id, bill type, var goods id, var result: the red
// reversal of an order. The order is marked reversed and a red copy of it (its lines negated) is
// stored beside it; both leave the lists. -116 an order already reversed or a red copy, -114 an
// order dated before the current month's start, -101 an order whose settlement still stands, -1
// no such order.
void repairDelete(Call& c)
{
    md::requireArgs(c, 7, "SrvRepairDelete");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    md::requireRight(c, 1012, 1);
    const qint64 billId = c.integer(3);
    const int billType = int(c.integer(4));
    c.set(5, QString());
    const StoredOrder o = storedOrder(db, billId);
    if (!o.found || o.billType != billType) {
        c.setResult(-1);
        return;
    }
    if (o.reversed) {
        c.setResult(-116);
        return;
    }
    const QString start = bills::monthStart(db.handle());
    if (!start.isEmpty() && o.date.left(10) < start) {
        c.setResult(-114);
        return;
    }
    if (o.step >= 5) {
        c.setResult(-101);
        return;
    }
    const QStringList billCols = md::columnsOf(db, QStringLiteral("AAAAABG"));
    QStringList copy;
    for (const QString& col : billCols)
        if (col.compare(QLatin1String("BillID"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("Abolish"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("OldAbolish"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("RedOfBillID"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("SumTo"), Qt::CaseInsensitive) != 0)
            copy << md::quoteIdent(col);
    const QString cols = copy.join(QLatin1Char(','));
    if (!md::run("repair reverse", db,
                 QStringLiteral("INSERT INTO AAAAABG(%1, Abolish, OldAbolish, RedOfBillID, SumTo) SELECT %1, 'T', 'T', BillID, "
                                "-IFNULL(SumTo, 0) FROM AAAAABG WHERE BillID = ?")
                     .arg(cols),
                 {billId})) {
        c.setResult(-9);
        return;
    }
    const qint64 red = db.lastInsertRowId();
    bool ok = md::run("repair reverse", db, QStringLiteral("UPDATE AAAAABG SET OldAbolish = 'T' WHERE BillID = ?"), {billId});
    QStringList ext;
    for (const QString& col : md::columnsOf(db, QStringLiteral("AAAABYW")))
        if (col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("STBillID"), Qt::CaseInsensitive) != 0)
            ext << md::quoteIdent(col);
    ok = ok && md::run("repair reverse", db,
                       QStringLiteral("INSERT INTO AAAABYW(STBillID, %1) SELECT ?, %1 FROM AAAABYW WHERE STBillID = ?")
                           .arg(ext.join(QLatin1Char(','))),
                       {red, billId});
    static const QStringList negated{QStringLiteral("Quantity"), QStringLiteral("SumTo"), QStringLiteral("DiscountSumTo"),
                                     QStringLiteral("CostSumTo")};
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 11}) {
        const QString table = repairorder::lineTableOfKind(kind);
        QStringList names, values;
        for (const QString& col : md::columnsOf(db, table)) {
            if (col.compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) == 0 ||
                col.compare(QLatin1String("BillID"), Qt::CaseInsensitive) == 0)
                continue;
            names << md::quoteIdent(col);
            values << (negated.contains(col, Qt::CaseInsensitive) ? QStringLiteral("-IFNULL(%1, 0)").arg(md::quoteIdent(col))
                                                                 : md::quoteIdent(col));
        }
        ok = ok && md::run("repair reverse", db,
                           QStringLiteral("INSERT INTO %1(BillID, %2) SELECT ?, %3 FROM %1 WHERE BillID = ? ORDER BY BillDetailID")
                               .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                           {red, billId});
    }
    if (!ok) {
        c.setResult(-9);
        return;
    }
    // The red copy gives back every part the order issued from stock itself.
    std::vector<std::pair<IssuedStock, IssuedStock>> back;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT BillDetailID FROM AAAABYC WHERE BillID = ?"));
        q.bind(1, red);
        QList<qint64> lines;
        while (q.step())
            lines << q.integer(0);
        for (qint64 line : lines) {
            // The red line holds the negated quantity: a part given back.
            back.emplace_back(IssuedStock{}, storedIssued(db, line, c.text(1)));
        }
    }
    QString ware;
    const int moved = moveIssuedStock(db, red, billType, o.date, back, &ware, false);
    c.set(5, ware);
    c.setResult(moved == 0 ? 0 : moved == -1 ? -1 : -9);
}

// (10025) user, company, from bill id, bill type, direction, empty text, var bill id, var result:
// the stored order of the type next to `from` (0 previous, 2 next; 1 first, 3 last), 0 when there
// is none. Reversed orders and red copies are left out.
void repairNavigate(Call& c)
{
    md::requireArgs(c, 8, "SrvRepairNavigate");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 from = c.integer(2);
    const int billType = int(c.integer(3));
    const int direction = int(c.integer(4));
    md::requireBillRight(c, billType, 1);
    QString pick;
    switch (direction) {
    case 0: pick = QStringLiteral("MAX(BillID) FROM AAAAABG WHERE BillID < ?1 AND"); break;
    case 2: pick = QStringLiteral("MIN(BillID) FROM AAAAABG WHERE BillID > ?1 AND"); break;
    case 1: pick = QStringLiteral("MIN(BillID) FROM AAAAABG WHERE ?1 IS NOT NULL AND"); break;
    case 3: pick = QStringLiteral("MAX(BillID) FROM AAAAABG WHERE ?1 IS NOT NULL AND"); break;
    default:
        c.set(6, 0);
        c.setResult(-1);
        return;
    }
    const qint64 id = md::value(db,
                                QStringLiteral("SELECT %1 BillType = ?2 AND StageID IS NULL AND IFNULL(OldAbolish, 'F') <> 'T' "
                                               "AND IFNULL(Abolish, 'F') <> 'T'")
                                    .arg(pick),
                                {from, billType})
                          .toLongLong();
    c.set(6, id);
    c.setResult(0);
}

// (10202) user, company, repair item id, client id, four var reals: the second is the client's
// price of the item on its latest stored order, the fourth the discount there; 0 when none.
void repairItemPriceTrack(Call& c)
{
    md::requireArgs(c, 8, "SrvRepairItemPriceTrack");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    for (int i = 4; i < 8; ++i)
        c.set(i, 0.0);
    const QString client = c.text(3);
    if (client.trimmed().isEmpty())
        return;
    store::Stmt q(db.handle(),
                  QStringLiteral("SELECT L.Price, L.Discount FROM AAAABXQ L JOIN AAAAABG B ON B.BillID = L.BillID "
                                 "LEFT JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE L.RepairID = ? AND B.StageID IS NULL "
                                 "AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.Abolish, 'F') <> 'T' AND (B.ClientID = ?2 OR "
                                 "Y.CClientID = ?2 OR Y.WClientID = ?2 OR Y.PClientID = ?2) "
                                 "ORDER BY B.Date DESC, L.BillDetailID DESC LIMIT 1"));
    q.bind(1, c.integer(2));
    q.bind(2, client);
    if (q.step()) {
        c.set(5, q.real(0));
        c.set(7, q.real(1));
    }
}

// The columns of a whole order's line of `kind` as its saver reads them; null for a kind no saver has.
const QList<SaveColumn>* wholeLineColumns(int kind)
{
    static const RowSaver marks{10017, "SrvSaveCarMark", repairorder::kCarMarks, 10, "- ImageType:i ImageLeft:i ImageTop:i"};
    if (kind == repairorder::kCarMarks)
        return &saverColumns(marks);
    for (const RowSaver& s : kRowSavers)
        if (s.kind == kind)
            return &saverColumns(s);
    return nullptr;
}

// The columns' values by name, checked as the savers' (readColumns); false (the call refused) else.
bool valuesByName(Call& c, const bills::Decimals& dec, const QVariantMap& from, const QList<SaveColumn>& cols, QVariantMap* into,
                  int line = 0)
{
    for (const SaveColumn& col : cols) {
        QVariant v;
        if (const QString why = columnValue(from.value(col.column), col, dec, line, &v); !why.isEmpty()) {
            c.refuse(-1, why);
            return false;
        }
        into->insert(col.column, v);
    }
    return true;
}

qint64 stageWholeOrder(Call& c, int billType, const QVariantMap& bill, const QVariantMap& order,
                       const QList<std::pair<int, QVariantMap>>& lines)
{
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    if (billType < 251 || billType > 255)
        return -1;
    Stage st;
    st.dbPath = db.path();
    st.billType = billType;
    st.hasOrder = true;
    // The account set's decimals, read once for the order and all its lines.
    const bills::Decimals dec = bills::Decimals::read(c.handle());
    if (!valuesByName(c, dec, bill, headerColumns(), &st.bill) || !validDateTime(st.bill.value(QStringLiteral("Date")).toString())
        || !valuesByName(c, dec, order, orderColumns(), &st.order) || !valuesByName(c, dec, order, stateColumns(), &st.order))
        return -1;
    st.bill.insert(QStringLiteral("AuditingMan"), c.userId());
    st.bill.insert(QStringLiteral("CompanyID"), c.text(1));
    int lineNo = 0;
    for (const auto& [kind, values] : lines) {
        const QList<SaveColumn>* cols = wholeLineColumns(kind);
        StagedLine line;
        line.kind = kind;
        if (!cols || !valuesByName(c, dec, values, *cols, &line.values, ++lineNo))
            return -1;
        st.lines.push_back(line);
    }
    StageBook& b = stageBook();
    std::lock_guard<std::mutex> lock(b.mutex);
    st.id = ++b.lastId;
    b.stages.insert(&c.session(), st);
    return st.id;
}

} // namespace server::repairsave

namespace server {

void registerRepairSaveMethods()
{
    static std::once_flag hooks;
    std::call_once(hooks, [] { Session::onLeaveAccountSet(repairsave::dropStage); });
    using namespace repairsave;
    Registry& r = Registry::instance();
    r.add({10051, QStringLiteral("SrvSaveRepairHeader"), Access::Operator, Tx::None, saveRepairHeader});
    r.add({10010, QStringLiteral("SrvSaveRepairOrder"), Access::Operator, Tx::None, saveRepairOrder});
    r.add({10207, QStringLiteral("SrvSaveRepairState"), Access::Operator, Tx::None, saveRepairState});
    for (const RowSaver& s : kRowSavers) {
        const RowSaver* saver = &s;
        r.add({s.disp, QString::fromLatin1(s.name), Access::Operator, Tx::None,
               [saver](Call& c) { saveRepairLine(c, *saver); }});
    }
    r.add({10017, QStringLiteral("SrvSaveCarMark"), Access::Operator, Tx::None, saveCarMark});
    r.add({10018, QStringLiteral("SrvSaveRepairMaster"), Access::Operator, Tx::Write, saveRepairMaster});
    r.add({10024, QStringLiteral("SrvRepairDelete"), Access::Operator, Tx::Write, repairDelete});
    r.add({10025, QStringLiteral("SrvRepairNavigate"), Access::Operator, Tx::None, repairNavigate});
    r.add({10202, QStringLiteral("SrvRepairItemPriceTrack"), Access::Operator, Tx::None, repairItemPriceTrack});
}

} // namespace server
