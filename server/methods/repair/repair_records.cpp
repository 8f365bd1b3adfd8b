// The auto-repair records beside the catalogue: insurance agency records (10175) and their
// settlement stamps, return-visit rules (10185), the periodic maintenance plans generated for many
// cars at once (10039) and the transfer of a car to a new owner (10180). Rights are the kinds'.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_common.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>
#include <cmath>

namespace server {

using namespace repairsrv;

namespace {

constexpr int kRightInsure = 817;
constexpr int kRightVisitRule = 821;
constexpr qint64 kNotFound = -102;
constexpr qint64 kWriteFailed = -103;

// A date argument: blank, or a date ("YYYY-MM-DD" or the client's short "YYYY/MM/DD", a time
// after it ignored); kept as "YYYY-MM-DD".
bool dateArg(const QString& text, QVariant* out)
{
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    QDate d;
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d"})
        if (!d.isValid())
            d = QDate::fromString(t, QLatin1String(format));
    if (!d.isValid())
        return false;
    *out = d.toString(Qt::ISODate);
    return true;
}

bool partnerExists(store::Db& db, const QString& table, const QString& selfId)
{
    return !selfId.trimmed().isEmpty()
           && md::value(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SelfID = ? AND SelfID <> '00000' AND "
                                           "IFNULL(NodeSum, 0) = 0")
                                .arg(table),
                        {selfId})
                      .toLongLong()
                  > 0;
}

// ---- 10175 SrvSaveInsureRecord ----------------------------------------------------------------

// SrvSaveInsureRecord (user, company, IndexID, "00000", then the 45 values of the form's grids,
// var result): the insurance type, the car, the insured person, the insurer and the salesman are
// required and must exist; a kept record keeps its car. Dates are blank or "YYYY-MM-DD".
void saveInsureRecord(Call& c)
{
    md::requireExactArgs(c, 50, "SrvSaveInsureRecord");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightInsure, id);
    store::Db& db = md::requireDb(c);
    // Positions as the form numbers them (1-based), less one.
    const ArgSpec spec{
        {4, "RecordNo", Arg::Text, 40},           {5, "PreferentialDiscount", Arg::Real, 0},
        {6, "ClientReturnPer", Arg::Real, 0},     {7, "GatheringSumTo", Arg::Real, 0},
        {8, "ConstInsureNumber", Arg::Text, 60},  {9, "BusinessInsureNumber", Arg::Text, 60},
        {13, "WasteBookNo", Arg::Text, 60},       {14, "WastePerson", Arg::Text, 40},
        {16, "TypeName", Arg::Text, 40},          {17, "InsurePersonID", Arg::Text, 25},
        {18, "DefaultCount", Arg::Int, 0},        {19, "DefaultSum", Arg::Real, 0},
        {20, "BreakInsureSumTo", Arg::Real, 0},   {21, "ThirdInsureSumTo", Arg::Real, 0},
        {22, "ConstInsureSumTo", Arg::Real, 0},   {23, "LoseInsureSumTo", Arg::Real, 0},
        {24, "OtherInsureSumTo", Arg::Real, 0},   {25, "StealInsureSumTo", Arg::Real, 0},
        {26, "DriverInsureSumTo", Arg::Real, 0},  {27, "PasserInsureSumTo", Arg::Real, 0},
        {28, "GlassInsureSumTo", Arg::Real, 0},   {29, "MarkInsureSumTo", Arg::Real, 0},
        {30, "NatureInsureSumTo", Arg::Real, 0},  {31, "AvertInsureSumTo", Arg::Real, 0},
        {32, "EngineInsureSumTo", Arg::Real, 0},  {33, "PlusInsureSumTo", Arg::Real, 0},
        {34, "InsureSumTo", Arg::Real, 0},        {35, "InsureDiscountSumTo", Arg::Real, 0},
        {36, "SendContent", Arg::Text, 200},      {37, "InsureID", Arg::Text, 25},
        {38, "ConstInsureNo", Arg::Text, 60},     {39, "BusinessInsureNo", Arg::Text, 60},
        {43, "GivePSumTo", Arg::Real, 0},         {44, "PorcedurePer", Arg::Real, 0},
        {45, "PorcedureSumTo", Arg::Real, 0},     {46, "ServicerID", Arg::Text, 25},
        {47, "ServicerSumTo", Arg::Real, 0},      {48, "Memo", Arg::Text, 200}};
    QVariantMap values;
    if (!readArgs(c, spec, &values)) {
        c.setResult(kFailed);
        return;
    }
    const struct {
        int pos;
        const char* column;
    } dates[] = {{10, "SignDate"}, {11, "CCheckOutDate"}, {12, "PCheckOutDate"},
                 {40, "ActiveDate"}, {41, "ToDate"}, {42, "FirstDate"}};
    for (const auto& d : dates) {
        QVariant v;
        if (!dateArg(c.text(d.pos), &v)) {
            c.setResult(kFailed);
            return;
        }
        values.insert(QLatin1String(d.column), v);
    }
    bool carOk = false;
    const double car = c.arg(15).toString().trimmed().toDouble(&carOk);
    if (!carOk || car <= 0 || car != std::floor(car) || !rowExists(db, QStringLiteral("AAAABZI"), qint64(car))
        || values.value(QStringLiteral("TypeName")).toString().trimmed().isEmpty()
        || !partnerExists(db, QStringLiteral("AAAAABY"), values.value(QStringLiteral("InsurePersonID")).toString())
        || !partnerExists(db, QStringLiteral("AAAAABY"), values.value(QStringLiteral("InsureID")).toString())
        || !partnerExists(db, QStringLiteral("AAAAADG"), values.value(QStringLiteral("ServicerID")).toString())) {
        c.setResult(kFailed);
        return;
    }
    values.insert(QStringLiteral("CarID"), QString::number(qint64(car)));
    if (id != 0) {
        const QVariant kept = md::value(db, QStringLiteral("SELECT IFNULL(CarID, '') FROM AAAABZM WHERE IndexID = ?"), {id});
        if (!kept.isValid()) {
            c.setResult(kFailed);
            return;
        }
        // A record belongs to its car: another car is another record.
        if (!kept.toString().isEmpty() && kept.toString() != QString::number(qint64(car))) {
            c.setResult(kFailed);
            return;
        }
    }
    values.insert(QStringLiteral("TypeName"), values.value(QStringLiteral("TypeName")).toString().trimmed());
    c.setResult(upsert(db, QStringLiteral("AAAABZM"), id, values) < 0 ? kFailed : 0);
}

// SrvSettleInsureRecords (user, company, stamp, IndexIDs, var count, var result): "C" and "P" set
// today as the client's or the insurer's settlement date of each record, "CF" and "PF" clear it;
// all records or none.
void settleInsureRecords(Call& c)
{
    md::requireExactArgs(c, 6, "SrvSettleInsureRecords");
    md::requireRight(c, kRightInsure, 3);
    store::Db& db = md::requireDb(c);
    const QString stamp = c.text(2);
    const QString column = stamp.startsWith(QLatin1Char('C')) ? QStringLiteral("CCheckOutDate")
                           : stamp.startsWith(QLatin1Char('P')) ? QStringLiteral("PCheckOutDate")
                                                                 : QString();
    if (column.isEmpty() || (stamp.size() == 2 && stamp[1] != QLatin1Char('F')) || stamp.size() > 2) {
        c.setResult(kFailed);
        return;
    }
    const QVariant date = stamp.size() == 1 ? QVariant(QDate::currentDate().toString(Qt::ISODate)) : QVariant(QString());
    int done = 0;
    for (const QVariant& v : c.list(3)) {
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok || !rowExists(db, QStringLiteral("AAAABZM"), id)) {
            c.set(4, 0);
            c.setResult(kNotFound);
            return;
        }
        if (!md::run("repair", db, QStringLiteral("UPDATE AAAABZM SET %1 = ? WHERE IndexID = ?").arg(column), {date, id})) {
            c.set(4, 0);
            c.setResult(kWriteFailed);
            return;
        }
        ++done;
    }
    c.set(4, done);
    c.setResult(0);
}

// ---- 10185 SrvSaveBackVisitRule ----------------------------------------------------------------

// SrvSaveBackVisitRule (user, company, IndexID, days after the repair, questions 1-15, service
// type, standard answers 1-15, way of contact, var result): texts trimmed; the days are a
// number not below 0 and the service type is required.
void saveBackVisitRule(Call& c)
{
    md::requireExactArgs(c, 37, "SrvSaveBackVisitRule");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightVisitRule, id);
    store::Db& db = md::requireDb(c);
    ArgSpec spec{{3, "RepairOverDays", Arg::Int, 0}};
    for (int i = 1; i <= 15; ++i)
        spec.push_back({3 + i, QStringLiteral("VisitContent%1").arg(i, 2, 10, QLatin1Char('0')), Arg::Text, 200});
    spec.push_back({19, QStringLiteral("ServiceType"), Arg::Text, 40});
    for (int i = 1; i <= 15; ++i)
        spec.push_back({19 + i, QStringLiteral("VisitFeedBack%1").arg(i, 2, 10, QLatin1Char('0')), Arg::Text, 200});
    spec.push_back({35, QStringLiteral("Type"), Arg::Text, 40});
    QVariantMap values;
    if (!readArgs(c, spec, &values) || values.value(QStringLiteral("RepairOverDays")).toLongLong() < 0
        || (id != 0 && !rowExists(db, QStringLiteral("AAAABXG"), id))) {
        c.setResult(kFailed);
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            it.value() = it.value().toString().trimmed();
    if (values.value(QStringLiteral("ServiceType")).toString().isEmpty()) {
        c.setResult(kFailed);
        return;
    }
    c.setResult(upsert(db, QStringLiteral("AAAABXG"), id, values) < 0 ? kFailed : 0);
}

// ---- 10191 SrvSaveBackVisit --------------------------------------------------------------------

// SrvSaveBackVisit (user, company, mode 'I' or 'U', repair order IndexID, account, measures,
// visitor, mileage, date, remark, questions 1-15, answers 1-15, var result): one visit per
// released order. -2 an insert refused (no such order, a bad value), -3 an update refused (no
// visit yet, a bad value), -1 a database failure. An insert for an order that another desk has
// visited meanwhile updates that visit, so an order keeps one record.
void saveBackVisit(Call& c)
{
    md::requireExactArgs(c, 41, "SrvSaveBackVisit");
    c.requireOwnUser(0);
    md::requireRight(c, 971, 1);
    store::Db& db = md::requireDb(c);
    const QString mode = c.text(2).trimmed().toUpper();
    if (mode != QLatin1String("I") && mode != QLatin1String("U")) {
        c.setResult(kFailed);
        return;
    }
    const qint64 refused = mode == QLatin1String("I") ? -2 : -3;
    const qint64 order = c.integer(3);
    ArgSpec spec{{4, "DetailContent", Arg::Text, 1000}, {5, "DealMeasure", Arg::Text, 1000}, {6, "PersonID", Arg::Text, 25},
                 {7, "Mileage", Arg::Real, 0},           {8, "Date", Arg::Text, 10},         {9, "Memo", Arg::Text, 1000}};
    for (int i = 1; i <= 15; ++i)
        spec.push_back({9 + i, QStringLiteral("VisitContent%1").arg(i, 2, 10, QLatin1Char('0')), Arg::Text, 200});
    for (int i = 1; i <= 15; ++i)
        spec.push_back({24 + i, QStringLiteral("VisitFeedBack%1").arg(i, 2, 10, QLatin1Char('0')), Arg::Text, 200});
    QVariantMap values;
    const QString person = c.text(6).trimmed();
    const double mileage = c.real(7);
    if (!readArgs(c, spec, &values) || order <= 0 || !std::isfinite(mileage) || mileage < 0 || mileage > 1e8
        || !QDate::fromString(c.text(8), QStringLiteral("yyyy-MM-dd")).isValid() || person.isEmpty()
        || !md::value(db, QStringLiteral("SELECT 1 FROM AAAAADG WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {person}).isValid()
        || !md::value(db, QStringLiteral("SELECT 1 FROM AAAABYW WHERE IndexID = ?"), {order}).isValid()) {
        c.setResult(refused);
        return;
    }
    values.insert(QStringLiteral("PersonID"), person);
    values.insert(QStringLiteral("BillID"), order);
    const QVariant visit = md::value(db, QStringLiteral("SELECT IndexID FROM AAAABXF WHERE BillID = ? ORDER BY IndexID LIMIT 1"), {order});
    if (mode == QLatin1String("U") && !visit.isValid()) {
        c.setResult(refused);
        return;
    }
    c.setResult(upsert(db, QStringLiteral("AAAABXF"), visit.isValid() ? visit.toLongLong() : 0, values) < 0 ? kFailed : 0);
}

// ---- 10039 SrvBatchMaintainPlan ----------------------------------------------------------------

// The point a car's plans count from: its last visit, else its sale, else today; and the
// mileage then.
struct CarBase {
    qint64 id = 0;
    QDate date;
    double mileage = 0;
    double perMonth = 0;
};

// The car's average mileage a month: the estimate kept with it, else what it ran between its
// sale and its last visit.
double monthMileage(double kept, const QDate& sale, double onSale, const QDate& lastIn, double lastMileage)
{
    if (kept > 0)
        return kept;
    if (!sale.isValid() || !lastIn.isValid() || lastMileage <= onSale)
        return 0;
    const double months = sale.daysTo(lastIn) / 30.0;
    return months >= 1 ? (lastMileage - onSale) / months : 0;
}

QList<CarBase> planCars(store::Db& db, qint64 car)
{
    QList<CarBase> cars;
    store::Where where;
    where.add(QStringLiteral("SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"));
    if (car != 0)
        where.add(QStringLiteral("IndexID = ?"), car);
    const store::Sql sql = store::Sql(QStringLiteral("SELECT IndexID, IFNULL(MonthMileage, 0), SaleDate, IFNULL(MileageOnSale, 0), "
                                                     "LastInDate, IFNULL(LastInMileage, 0) FROM AAAABZI WHERE "),
                                      QVariantList{}) +
                           where + QStringLiteral(" ORDER BY IndexID");
    store::Stmt q(db.handle(), sql.text());
    q.bindAll(sql.values());
    const auto day = [](const QVariant& v) { return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")); };
    while (q.step()) {
        CarBase b;
        b.id = q.value(0).toLongLong();
        const QDate sale = day(q.value(2)), lastIn = day(q.value(4));
        b.perMonth = monthMileage(q.value(1).toDouble(), sale, q.value(3).toDouble(), lastIn, q.value(5).toDouble());
        b.date = lastIn.isValid() ? lastIn : sale.isValid() ? sale : QDate::currentDate();
        b.mileage = lastIn.isValid() ? q.value(5).toDouble() : q.value(3).toDouble();
        cars << b;
    }
    return cars;
}

// SrvBatchMaintainPlan (user, company, car IndexID or 0 for every car, number of plans, the
// maintenance standard's IndexID or 0, plan type 0 保养 1 保修 2 首保 3 年审 5 全部, var result):
// for each car with an average monthly mileage, the next plans of the standard: every
// BreakMileage kilometres (when it runs that far a month, a date follows from it) or every
// BreakTime days, whichever the standard's ExeStandard takes (0 mileage, 1 time, 2 the first);
// 年审 plans fall yearly. A plan already open for the car, item, type and date is not added
// again. "全部" plans count as 保养.
void batchMaintainPlan(Call& c)
{
    md::requireExactArgs(c, 7, "SrvBatchMaintainPlan");
    md::requireRight(c, kRightPlan, 2);
    store::Db& db = md::requireDb(c);
    const qint64 car = c.integer(2), times = c.integer(3), standard = c.integer(4), type = c.integer(5);
    if (times <= 0 || times > 100 || ((type < 0 || type > 3) && type != 5) || (type != 3 && standard == 0)) {
        c.setResult(kFailed);
        return;
    }
    if (car != 0 && !rowExists(db, QStringLiteral("AAAABZI"), car)) {
        c.setResult(kNotFound);
        return;
    }
    qint64 repair = 0;
    double breakMileage = 0, sumTo = 0, quantity = 0;
    qint64 breakDays = 0, exe = 0;
    if (standard != 0) {
        store::Stmt s(db.handle(), QStringLiteral("SELECT IFNULL(RepairID, 0), IFNULL(BreakMileage, 0), "
                                                  "CAST(IFNULL(NULLIF(BreakTime, ''), 0) AS INTEGER), "
                                                  "CAST(IFNULL(NULLIF(ExeStandard, ''), 0) AS INTEGER), "
                                                  "IFNULL(SumTo, 0), IFNULL(Quantity, 0) FROM AAAABZO WHERE IndexID = ?"));
        s.bindAll({standard});
        if (!s.step()) {
            c.setResult(kNotFound);
            return;
        }
        repair = s.value(0).toLongLong();
        breakMileage = s.value(1).toDouble();
        breakDays = s.value(2).toLongLong();
        exe = s.value(3).toLongLong();
        sumTo = s.value(4).toDouble();
        quantity = s.value(5).toDouble();
    }
    const qint64 stored = type == 5 ? 0 : type;
    const QString insert = QStringLiteral(
        "INSERT INTO AAAABZQ(CarID, RepairID, PlanDate, PlanMileage, StandMileage, IsAppoint, ApplyBillID, SumTo, "
        "Quantity, Memo, PlanType, VinNumber, pLongName, cLongName, CarTypeName, Telephone, MovePhone, rCodeName, "
        "rLongName) SELECT CAST(CAR.IndexID AS TEXT), ?1, ?2, ?3, ?4, 0, 0, ?5, ?6, '', ?7, IFNULL(CAR.VINNumber, ''), "
        "IFNULL(CAR.LongName, ''), IFNULL(CAR.cLongName, ''), IFNULL(CAR.CarTypeName, ''), IFNULL(CAR.Telephone, ''), "
        "IFNULL(CAR.Movephone, ''), IFNULL(R.CodeName, ''), IFNULL(R.LongName, '') FROM AAAABZI CAR "
        "LEFT JOIN AAAACAI R ON R.IndexID = ?1 WHERE CAR.IndexID = ?8 AND NOT EXISTS (SELECT 1 FROM AAAABZQ P "
        "WHERE P.CarID = CAST(CAR.IndexID AS TEXT) AND P.RepairID = ?1 AND P.PlanType = ?7 AND "
        "SUBSTR(P.PlanDate, 1, 10) = ?2 AND IFNULL(P.ApplyBillID, 0) = 0 AND IFNULL(P.deleted, 0) = 0)");
    for (const CarBase& b : planCars(db, car)) {
        if (b.perMonth <= 0)
            continue;
        for (qint64 k = 1; k <= times; ++k) {
            QDate date;
            double mileage = 0;
            if (type == 3) {
                date = b.date.addYears(int(k));
                mileage = b.mileage + b.perMonth * 12 * double(k);
            } else {
                mileage = b.mileage + breakMileage * double(k);
                const QDate byMileage = breakMileage > 0 ? b.date.addDays(qint64(std::ceil(breakMileage * double(k) / b.perMonth * 30 - 1e-6)))
                                                         : QDate();
                const QDate byTime = breakDays > 0 ? b.date.addDays(breakDays * k) : QDate();
                date = exe == 1 ? byTime : exe == 0 ? byMileage : (!byMileage.isValid() ? byTime : !byTime.isValid() ? byMileage : qMin(byMileage, byTime));
                if (!date.isValid())
                    date = byMileage.isValid() ? byMileage : byTime;
                if (!date.isValid())
                    continue;
                if (exe == 1)
                    mileage = b.mileage + b.perMonth * b.date.daysTo(date) / 30.0;
            }
            if (!md::run("repair", db, insert,
                         {repair, date.toString(Qt::ISODate), std::round(mileage), breakMileage, sumTo, quantity, stored, b.id})) {
                c.setResult(kWriteFailed);
                return;
            }
        }
    }
    c.setResult(0);
}

// ---- 10038 SrvCalcPlanMileage --------------------------------------------------------------------

// SrvCalcPlanMileage (user, company, car IndexID or 0 for every car, number of earlier work
// orders, monthly mileage for a car seen once (-1: none), overwrite flag, var result): each car's
// monthly mileage from the in-mileages of its last orders (the number given, counted back from
// the newest), else the one it keeps, else the monthly mileage given; a mileage the car keeps is
// replaced only with the overwrite flag. Its open plans then get the mileage it will have run by
// their day, counted on from its newest order. 0 when done (the callers accept only 0).
void calcPlanMileage(Call& c)
{
    md::requireExactArgs(c, 7, "SrvCalcPlanMileage");
    // The maintenance reminder's right (903) opens the computation, as the plan list's does.
    if (!md::holdsRight(c, 903, 1))
        md::requireRight(c, kRightPlan, 3);
    store::Db& db = md::requireDb(c);
    const qint64 car = c.integer(2), orders = c.integer(3), overwrite = c.integer(5);
    bool number = false;
    const double given = c.arg(4).toDouble(&number);
    if (!number || orders < 1 || orders > 100 || !std::isfinite(given) || (given < 0 && given != -1) || given > 100000
        || (overwrite != 0 && overwrite != 1) || car < 0) {
        c.setResult(kWriteFailed);
        return;
    }
    if (car != 0 && !rowExists(db, QStringLiteral("AAAABZI"), car)) {
        c.setResult(kNotFound);
        return;
    }
    const auto day = [](const QVariant& v) { return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")); };
    for (const CarBase& base : planCars(db, car)) {
        // The in-days and in-mileages of the car's live orders, newest first: the newest and
        // `orders` before it.
        store::Stmt q(db.handle(), QStringLiteral("SELECT substr(COALESCE(NULLIF(Y.InDate, ''), B.Date), 1, 10), IFNULL(Y.InMileage, 0) "
                                                  "FROM AAAABYW Y JOIN AAAAABG B ON B.BillID = Y.STBillID WHERE CAST(Y.CarID AS INTEGER) = ? "
                                                  "AND B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
                                                  "AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(Y.InMileage, 0) > 0 "
                                                  "ORDER BY 1 DESC, B.BillID DESC LIMIT ?"));
        q.bindAll({base.id, orders + 1});
        QList<std::pair<QDate, double>> visits;
        while (q.step())
            if (const QDate d = day(q.value(0)); d.isValid())
                visits << std::pair{d, q.value(1).toDouble()};
        const double kept = md::value(db, QStringLiteral("SELECT IFNULL(MonthMileage, 0) FROM AAAABZI WHERE IndexID = ?"), {base.id}).toDouble();
        double perMonth = 0;
        if (visits.size() >= 2) {
            const double months = visits.last().first.daysTo(visits.first().first) / 30.0;
            if (months > 0 && visits.first().second > visits.last().second)
                perMonth = (visits.first().second - visits.last().second) / months;
        }
        if (perMonth <= 0)
            perMonth = kept > 0 ? kept : given > 0 ? given : 0;
        if (kept != 0 && overwrite == 0)
            perMonth = kept;
        if (perMonth <= 0)
            continue;
        if (perMonth != kept
            && !md::run("repair", db, QStringLiteral("UPDATE AAAABZI SET MonthMileage = ? WHERE IndexID = ?"), {perMonth, base.id})) {
            c.setResult(kWriteFailed);
            return;
        }
        const QDate from = visits.isEmpty() ? base.date : visits.first().first;
        const double mileage = visits.isEmpty() ? base.mileage : visits.first().second;
        store::Stmt plans(db.handle(), QStringLiteral("SELECT IndexID, PlanDate FROM AAAABZQ WHERE CAST(CarID AS INTEGER) = ? "
                                                      "AND IFNULL(ApplyBillID, 0) = 0 AND IFNULL(deleted, 0) = 0"));
        plans.bindAll({base.id});
        QList<std::pair<qint64, double>> updates;
        while (plans.step()) {
            const QDate planDay = day(plans.value(1));
            if (!planDay.isValid())
                continue;
            const double months = std::max<qint64>(0, from.daysTo(planDay)) / 30.0;
            updates << std::pair{plans.value(0).toLongLong(), std::round(mileage + perMonth * months)};
        }
        for (const auto& [plan, value] : updates) {
            if (!md::run("repair", db, QStringLiteral("UPDATE AAAABZQ SET PlanMileage = ? WHERE IndexID = ?"), {value, plan})) {
                c.setResult(kWriteFailed);
                return;
            }
        }
    }
    c.setResult(0);
}

// ---- 10180 SrvCarOwnerChange -------------------------------------------------------------------

// SrvCarOwnerChange (user, company, car IndexID, new owner's SelfID, telephone, address, plate,
// date, var result): the car passes to the new owner under the plate given; the owner before
// becomes its latest transfer, the earlier two move down and the oldest of three is dropped.
void carOwnerChange(Call& c)
{
    md::requireExactArgs(c, 9, "SrvCarOwnerChange");
    md::requireRight(c, kRightCar, 3);
    store::Db& db = md::requireDb(c);
    const qint64 car = c.integer(2);
    const QString owner = c.text(3), phone = c.text(4).trimmed(), address = c.text(5).trimmed(),
                  plate = c.text(6).trimmed();
    QVariant date;
    if (!dateArg(c.text(7), &date) || date.isNull() || plate.isEmpty() || plate.size() > 40 || phone.size() > 60
        || address.size() > 200) {
        c.setResult(kFailed);
        return;
    }
    if (!rowExists(db, QStringLiteral("AAAABZI"), car) || !partnerExists(db, QStringLiteral("AAAAABY"), owner)) {
        c.setResult(kNotFound);
        return;
    }
    // A plate is one car's.
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAABZI WHERE LongName = ? AND IndexID <> ? AND "
                                     "IFNULL(deleted, 0) = 0"),
                  {plate, car})
            .toLongLong()
        > 0) {
        c.setResult(-106);
        return;
    }
    const bool ok =
        md::run("repair", db,
                QStringLiteral("UPDATE AAAABZI SET TSaleMasterName = SSaleMasterName, TSaleMasterTelephone = "
                               "SSaleMasterTelephone, TSaleMasterAddress = SSaleMasterAddress, TSaleMasterCert = "
                               "SSaleMasterCert, TSaleDate = SSaleDate, SSaleMasterName = FSaleMasterName, "
                               "SSaleMasterTelephone = FSaleMasterTelephone, SSaleMasterAddress = FSaleMasterAddress, "
                               "SSaleMasterCert = FSaleMasterCert, SSaleDate = FSaleDate, FSaleMasterName = "
                               "IFNULL((SELECT LongName FROM AAAAABY WHERE SelfID = AAAABZI.ClientID), cLongName), "
                               "FSaleMasterTelephone = Telephone, FSaleMasterAddress = Address, FSaleMasterCert = "
                               "LongName, FSaleDate = ? WHERE IndexID = ?"),
                {date, car})
        && md::run("repair", db,
                   QStringLiteral("UPDATE AAAABZI SET ClientID = ?1, cCodeName = (SELECT CodeName FROM AAAAABY WHERE "
                                  "SelfID = ?1), cLongName = (SELECT LongName FROM AAAAABY WHERE SelfID = ?1), "
                                  "Telephone = ?2, Address = ?3, LongName = ?4 WHERE IndexID = ?5"),
                   {owner, phone, address, plate, car});
    if (!ok) {
        c.setResult(kWriteFailed);
        return;
    }
    c.setResult(0);
}

} // namespace

void registerRepairRecordMethods()
{
    Registry& r = Registry::instance();
    r.add({10175, QStringLiteral("SrvSaveInsureRecord"), Access::Operator, Tx::Write, saveInsureRecord});
    r.add({0, QStringLiteral("SrvSettleInsureRecords"), Access::Operator, Tx::Write, settleInsureRecords});
    r.add({10185, QStringLiteral("SrvSaveBackVisitRule"), Access::Operator, Tx::Write, saveBackVisitRule});
    r.add({10191, QStringLiteral("SrvSaveBackVisit"), Access::Operator, Tx::Write, saveBackVisit});
    r.add({10039, QStringLiteral("SrvBatchMaintainPlan"), Access::Operator, Tx::Write, batchMaintainPlan});
    r.add({10038, QStringLiteral("SrvCalcPlanMileage"), Access::Operator, Tx::Write, calcPlanMileage});
    r.add({10180, QStringLiteral("SrvCarOwnerChange"), Access::Operator, Tx::Write, carOwnerChange});
}

} // namespace server
