// The repair orders as their windows read them: the master row of one order (10008) with the car,
// owner and the names of the picked people and partners, and the lines of one detail grid (10009)
// with the names of their items, faults, account classes, goods and warehouses. Both go out on
// VchProvider. A column that the account set does not keep yet reads as its empty value, so an
// older set opens its orders with what it has.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_order.h"
#include "server/store/Db.h"

#include <QStringList>

namespace server {

namespace repairorder {

const QString kVchProvider = QStringLiteral("VchProvider");

// One output column: "Name:type" reads the column of that name from the first source table that
// has it, "Name:type=expression" computes it; type t text, i integer, r real.
struct ColumnSource {
    QString alias;
    QString table;
};

QString emptyOf(QChar type)
{
    return type == QLatin1Char('t') ? QStringLiteral("''") : type == QLatin1Char('r') ? QStringLiteral("0.0")
                                                                                      : QStringLiteral("0");
}

// `alias.column` when the table has it, else the empty value of the type.
QString columnOr(store::Db& db, const QString& alias, const QString& table, const QString& column, QChar type)
{
    return md::hasColumnCached(db, table, column) ? alias + QLatin1Char('.') + md::quoteIdent(column) : emptyOf(type);
}

// Expressions name columns as {alias.Column}; each is checked against the alias's table.
QString resolve(store::Db& db, const QList<ColumnSource>& sources, QString expr, QChar type)
{
    int at = 0;
    while ((at = expr.indexOf(QLatin1Char('{'), at)) >= 0) {
        const int end = expr.indexOf(QLatin1Char('}'), at);
        const QString ref = expr.mid(at + 1, end - at - 1);
        const QString alias = ref.section(QLatin1Char('.'), 0, 0);
        const QString column = ref.section(QLatin1Char('.'), 1);
        QString table;
        for (const ColumnSource& s : sources)
            if (s.alias == alias)
                table = s.table;
        const QString text = columnOr(db, alias, table, column, type);
        expr.replace(at, end - at + 1, text);
        at += text.size();
    }
    return expr;
}

QString selectList(store::Db& db, const QList<ColumnSource>& sources, const QStringList& spec)
{
    QStringList parts;
    for (const QString& item : spec) {
        const int colon = item.indexOf(QLatin1Char(':'));
        const QString name = item.left(colon);
        const QChar type = item.at(colon + 1);
        const int eq = item.indexOf(QLatin1Char('='), colon);
        QString expr;
        if (eq >= 0) {
            expr = resolve(db, sources, item.mid(eq + 1), type);
        } else {
            for (const ColumnSource& s : sources)
                if (md::hasColumnCached(db, s.table, name)) {
                    expr = s.alias + QLatin1Char('.') + md::quoteIdent(name);
                    break;
                }
            if (expr.isEmpty())
                expr = emptyOf(type);
        }
        if (type == QLatin1Char('t'))
            expr = QStringLiteral("IFNULL(%1, '')").arg(expr);
        else
            expr = QStringLiteral("IFNULL(%1, %2)").arg(expr, emptyOf(type));
        parts << expr + QStringLiteral(" AS ") + md::quoteIdent(name);
    }
    return parts.join(QStringLiteral(", "));
}

// Items are separated by blanks; a '~' in an expression stands for a blank.
QStringList splitSpec(const char* text)
{
    QStringList items = QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& item : items)
        item.replace(QLatin1Char('~'), QLatin1Char(' '));
    return items;
}

QStringList withSums()
{
    QStringList out;
    for (const char* kind : {"Repair", "Part", "OutBuy", "Material", "Entrust", "Other"})
        for (const char* payer : {"C", "I", "W", "P"})
            out << QStringLiteral("%1%2SumTo:r").arg(QLatin1String(payer), QLatin1String(kind));
    for (const char* payer : {"C", "I", "W", "P"})
        out << QStringLiteral("%1SumTo:r").arg(QLatin1String(payer));
    return out;
}

// The master view: the bill row B, its extension Y, the car, its owner and the named people.
QStringList masterSpec()
{
    QStringList s = splitSpec(
        "BillID:i=B.BillID BillType:i=B.BillType Date:t=B.Date CarID:i=CAST({Y.CarID}~AS~INTEGER) "
        "VINNumber:t={CAR.VINNumber} VinNumber:t={CAR.VINNumber} cLongName:t={CAR.LongName} mCodeName:t={M.CodeName} "
        "mLongName:t={M.LongName} CarTypeName:t={CAR.CarTypeName} FactoryName:t={CAR.FactoryName} "
        "BrandName:t={CAR.BrandName} CarClassName:t={CAR.CarClassName} CarColorName:t={CAR.CarColorName} "
        "CarYearName:t={CAR.CarYearName} EngineType:t={CAR.EngineType} EngineNo:t={CAR.EngineNo} BillStep:i "
        "MemberType:t PersonID:t=B.PersonID AuditingMan:t=B.AuditingMan ActionerID:t "
        "CChargeID:i CCharge:t IChargeID:i ICharge:t WChargeID:i WCharge:t PChargeID:i PCharge:t InsureNo:t "
        "CheckOverDate:t CheckOverID:t TesterID:t CClientID:t IClientID:t WClientID:t PClientID:t "
        "CInvoiceNo:t IInvoiceNo:t WInvoiceNo:t PInvoiceNo:t InvoiceType:t=B.InvoiceType InvoiceNo:t=B.InvoiceNo "
        "InvoiceDate:t=B.InvoiceDate InvoiceSumTo:r=B.InvoiceSumTo UnCheckOutDate:t CheckOutDate:t CheckOuterID:t "
        "CheckOutFlag:i CheckOutMemo:t");
    s << withSums();
    s << splitSpec(
        "CPayPPer:r CPayPSumTo:r IncSumTo:r ManageSumTo:r DeductionSumTo:r BookSumTo:r CurrencySumTo:r "
        "SumTo:r=B.SumTo CurrencyCode:t CurrencyName:t AccounterID:t AccountDate:t AccountMemo:t CPaySumTo:r "
        "IPaySumTo:r WPaySumTo:r PPaySumTo:r CVipPaySumTo:r CBillPaySumTo:r OuterID:t OutDate:t "
        "Summary:t=B.summary CompanyID:t=B.CompanyID ClientID:t=B.ClientID Period:i=B.Period Number:t=B.Number "
        "OwnNumber:t RepairStep:t ServiceType:t RepairType:t InDate:t PlanOverDate:t InMileage:r OutMileage:r "
        "OilStatus:t GuestMemo:t Memo:t=B.Memo CertNo:t OverDate:t RepairPoint:t AssureDate:t RepairBillID:i "
        "RepairBillNumber:t RepairAccountCode:t ConfirmSumTo:r EstimateSumTo:r RepairBookSumTo:r IsRecOldPart:i "
        "RecOldPart:t SenderName:t SenderSex:t SenderMovePhone:t SenderTelePhone:t SenderAddress:t WarnNo:t "
        "WarnerName:t DriverName:t DriverMovephone:t InsurePersonID:t InsurePersonMovephone:t "
        "InsurePersonMovePhone:t={Y.InsurePersonMovephone} InsureAdventDate:t ConfirmerID:t WarnDate:t "
        "InsureAdventAddress:t BreakSite:t ConfirmerName:t InsureReceiverID:t ConfirmDate:t ApplyPriceMode:i "
        "InsureOddsReason:t InsureState:t MasterCarID:i MasterBillID:i MasterInsureID:t "
        "VipCardID:i=B.VipCardID ShouldSumTo:r InsureReceiverDate:t RepairState:t IsWWWUpload:i WWWNumber:t "
        // The header's own columns: the car's record and the names of the picked ids.
        "LastInDate:t={CAR.LastInDate} ShouldMaintDate:t={CAR.ShouldMaintDate} "
        "ShouldMaintMileage:r={CAR.ShouldMaintMileage} SaleCompany:t={CAR.SaleCompany} SaleDate:t={CAR.SaleDate} "
        "MileageOnSale:r={CAR.MileageOnSale} CarcaseCode:t={CAR.CarcaseCode} UseFor:t={CAR.UseFor} "
        "LinkMan:t={CAR.LinkMan} Telephone:t={CAR.Telephone} Movephone:t={CAR.Movephone} "
        "PreReceiveSumTo:r={CAR.PreReceiveSumTo} ReceiveSumTo:r={CAR.ReceiveSumTo} EconomyMan:t={CAR.EconomyMan} "
        "adLongName:t={AD.LongName} pLongName:t={PC.LongName} PTelephone:t={PC.Telephone} wLongName:t={WC.LongName} "
        "WTelephone:t={WC.Telephone} irLongName:t={IR.LongName} InsurePersonName:t={IP.LongName} "
        "PrintCount:i=B.PrintCount "
        // The member card's columns are the card's own; an order keeps only its card id.
        "CardNo:t={VC.CardNo} MemberTypeID:i={VC.MemberTypeID} MemberTypeName:t={VT.MemberTypeName} AutoDiscount:i "
        "IntegralLastSumTo:r={VC.IntegralLastSumTo} VipDiscount:i BalanceMoney:r={VC.BalanceMoney} "
        "IntegralSumValue:r=(IFNULL({VC.IntegralFirst},0)~+~IFNULL({VC.IntegralIncSumTo},0)~+~IFNULL({VC.IntegralDecSumTo},0)) "
        "LimitOverDrawMoney:r VipDiscFlag:i VipSaveFlag:i SetPerMoney:r SetIntegral:r SetBaseMoney:r "
        // The car record platforms report the plate colour and the fuel.
        "BodyColor:t={CAR.BodyColor} Fuel:t={CAR.Fuel}");
    return s;
}

QList<ColumnSource> masterSources()
{
    return {{QStringLiteral("Y"), QStringLiteral("AAAABYW")},  {QStringLiteral("B"), QStringLiteral("AAAAABG")},
            {QStringLiteral("CAR"), QStringLiteral("AAAABZI")}, {QStringLiteral("M"), QStringLiteral("AAAAABY")},
            {QStringLiteral("AD"), QStringLiteral("AAAAADG")},  {QStringLiteral("PC"), QStringLiteral("AAAAABY")},
            {QStringLiteral("WC"), QStringLiteral("AAAAABY")},  {QStringLiteral("IR"), QStringLiteral("AAAAADG")},
            {QStringLiteral("IP"), QStringLiteral("AAAAABY")},  {QStringLiteral("VC"), QStringLiteral("AAAAACW")},
            {QStringLiteral("VT"), QStringLiteral("AAAAACZ")}};
}

QString masterSql(store::Db& db)
{
    return masterViewSql(db, QStringLiteral("B.BillID = ? AND B.BillType BETWEEN 251 AND 255 AND (? = 0 OR B.BillType = ?)"));
}

} // namespace repairorder

namespace repairorder {

QString masterViewOf(store::Db& db, const QStringList& spec, const QString& where)
{
    const QList<ColumnSource> src = masterSources();
    const auto on = [&](const char* expr) { return resolve(db, src, QString::fromLatin1(expr), QLatin1Char('t')); };
    return QStringLiteral("SELECT %1 FROM AAAAABG B LEFT JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                          "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(%2 AS INTEGER) "
                          "LEFT JOIN AAAAABY M ON M.SelfID = %3 LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
                          "LEFT JOIN AAAAABY PC ON PC.SelfID = %4 LEFT JOIN AAAAABY WC ON WC.SelfID = %5 "
                          "LEFT JOIN AAAAADG IR ON IR.SelfID = %6 LEFT JOIN AAAAABY IP ON IP.SelfID = %7 "
                          "LEFT JOIN AAAAACW VC ON VC.CardID = B.VipCardID AND B.VipCardID > 0 "
                          "LEFT JOIN AAAAACZ VT ON VT.MemberTypeID = VC.MemberTypeID "
                          "WHERE %8")
        .arg(selectList(db, src, spec), on("{Y.CarID}"), on("{CAR.ClientID}"), on("{Y.PClientID}"),
             on("{Y.WClientID}"), on("{Y.InsureReceiverID}"), on("{Y.InsurePersonID}"), where);
}

} // namespace repairorder

QString repairorder::masterViewSql(store::Db& db, const QString& where)
{
    return masterViewOf(db, masterSpec(), where);
}

QString repairorder::masterViewSql(store::Db& db, const QString& where, const QStringList& columns)
{
    QStringList spec;
    for (const QString& item : masterSpec())
        if (columns.contains(item.left(item.indexOf(QLatin1Char(':'))), Qt::CaseInsensitive))
            spec << item;
    return masterViewOf(db, spec, where);
}

namespace repairorder {

QStringList workSpec()
{
    QStringList s;
    for (const char* group : {"A", "B", "C"})
        for (int n = 1; n <= 4; ++n)
            s << QStringLiteral("Work%1%2ID:t").arg(n).arg(QLatin1String(group))
              << QStringLiteral("Work%1%2NAME:t").arg(n).arg(QLatin1String(group))
              << QStringLiteral("Work%1%2Quantity:r").arg(n).arg(QLatin1String(group));
    return s;
}

// The names of a line's picked records, read from the records themselves.
const char* const kAccountClass = "acCodeName:t={AC.CodeName} acLongName:t={AC.LongName} acAccountCode:t={AC.AccountCode} ";
const char* const kRepairItem = "rCodeName:t={R.CodeName} rLongName:t={R.LongName} ";
const char* const kFault = "tCodeName:t={F.CodeName} tLongName:t={F.LongName} ";
const char* const kGoods = "PartID:t=L.WareID pCodeName:t={G.CodeName} pLongName:t={G.LongName} BarCode:t={G.BarCode} "
                           "Standard:t={G.Standard} WareType:t={G.WareType} ProducingArea:t={G.ProducingArea} "
                           "TrueCode:t={G.TrueCode} StrictSerial:i={G.StrictSerial} "
                           // The line's unit among the goods' units, else the goods' base unit.
                           "uLongName:t=COALESCE(NULLIF({U.UnitName},~''),~NULLIF({G.UnitName},~''),~{G.UnitName0}) ";

QStringList lineSpec(int kind)
{
    QStringList s = splitSpec("BillDetailID:i=L.BillDetailID");
    switch (kind) {
    case kCheckIn:
        s << splitSpec(kAccountClass) << splitSpec(kRepairItem) << splitSpec(kFault)
          << splitSpec("CheckInCode:t CheckInName:t CheckState:t TroubleReason:t Quantity:r Price:r PriceFlag:t "
                       "SumTo:r Discount:r TroubleID:i RepairID:i AccountTypeID:i");
        break;
    case kRepairItems:
        s << splitSpec(kAccountClass) << splitSpec(kRepairItem) << splitSpec(kFault)
          << splitSpec("RepairID:i RepairName:t AccountTypeID:i WorkTypeName:t Quantity:r Price:r SumTo:r "
                       "NoDiscount:t Discount:r DiscountPrice:r DiscountSumTo:r PriceFlag:t RepairStep:t "
                       "DispatcherID:t diLongName:t={DI.LongName} UseQuantity:r PlanQuantity:r StartDate:t "
                       "PlanOverDate:t OverDate:t GroupAName:t GroupBName:t GroupCName:t TroubleID:i TroubleReason:t "
                       "GuestConfirm:t AddWork:t IsReRepair:t ComplaintNo:t Memo:t PlanID:i ItemSequence:i")
          << workSpec();
        break;
    case kRequiredParts:
        s << splitSpec(kAccountClass) << splitSpec(kRepairItem) << splitSpec(kGoods)
          << splitSpec("AccountTypeID:i RequestQuantity:r Price:r SumTo:r Discount:r DiscountPrice:r "
                       "DiscountSumTo:r UnitRequestQuantity:r TakeQuantity:r OrderQuantity:r ReceiveQuantity:r "
                       "ReseQuantity:r BorrowQuantity:r RequestDate:t ActionerID:t oLongName:t={O.LongName} "
                       "AffirmFlag:t BookBillID:i IsOrder:t OrderTime:t JobCode:t oCodeName:t FactoryName:t "
                       "CarTypeName:t PartTypeID:i WareSourceCode:t CurrencyCode:t CurrencyCarType:t Memo:t "
                       "RepairDetailID:i UnitID:t UnitNo:i UnitRate:r "
                       // The warehouse stock of the part, all warehouses together.
                       "StockQuantity:r=(SELECT~SUM(S.Quantity)~FROM~AAAAAEY~S~WHERE~S.WareID~=~L.WareID)");
        break;
    case kIssuedParts:
        s << splitSpec(kAccountClass) << splitSpec(kRepairItem) << splitSpec(kGoods)
          << splitSpec("sLongName:t={K.LongName} psLongName:t={PS.LongName} ProduceDate:t BlockNumber:t Quantity:r "
                       "Price:r SumTo:r Discount:r DiscountPrice:r DiscountSumTo:r UnitQuantity:r "
                       "Number:t={SB.Number} oCodeName:t FactoryName:t CarTypeName:t PartTypeID:i WareSourceCode:t "
                       "CurrencyCode:t CurrencyCarType:t Memo:t RepairDetailID:i AccountTypeID:i STBillID:i "
                       "STBillDETAILID:i StockID:t PositionID:t CostingMode:i WareNumber:i CostPrice:r UnitID:t "
                       "UnitNo:i UnitRate:r "
                       // A part from a stock bill brings its serial numbers from that bill.
                       "SerialText:t=CASE~WHEN~IFNULL({L.STBillID},~0)~=~0~THEN~{L.SerialText}~ELSE~''~END");
        break;
    case kPlusItems:
        s << splitSpec(kAccountClass)
          << splitSpec("pCodeName:t={X.CodeName} pLongName:t={X.LongName} PlusCode:t Quantity:r CostPrice:r "
                       "CostSumTo:r Price:r SumTo:r Discount:r DiscountSumTo:r uLongName:t={UE.LongName} "
                       "WareType:t={X.WareType} Unit:t GroupName:t OriginAdd:t Memo:t PlusID:i UserID:t "
                       "AccountTypeID:i");
        break;
    case kAccessories:
        s << splitSpec("AdjunctCode:t AdjunctName:t IsAdjunct:t Quantity:r Condition:t");
        break;
    case kCompletion:
        s << splitSpec(kRepairItem) << splitSpec(kFault)
          << splitSpec("CheckOverCode:t CheckOverName:t CheckState:t TroubleReason:t AdviseMileage:r AdviseDate:t "
                       "TroubleID:i RepairID:i");
        break;
    case kCarMarks:
        s << splitSpec("ImageLeft:i ImageTop:i ImageType:i");
        break;
    case kFreeItems:
        s << splitSpec(kRepairItem)
          // The kind and counts of the free item come from its record and the card's other
          // orders, as the free-items picker shows them.
          << splitSpec("RepairID:i FreeID:i FreeType:i={FS.FreeType} FreeQuantity:r CardQuantity:r={FS.Quantity} "
                       "AlreadyQuantity:r=(SELECT~SUM(L2.Quantity)~FROM~AAAABXY~L2~JOIN~AAAAABG~B2~ON~B2.BillID~=~"
                       "L2.BillID~WHERE~B2.VipCardID~=~{OB.VipCardID}~AND~L2.RepairID~=~L.RepairID~AND~L2.BillID~<>~"
                       "L.BillID) "
                       "LastDate:t=(SELECT~MAX(B2.Date)~FROM~AAAABXY~L2~JOIN~AAAAABG~B2~ON~B2.BillID~=~L2.BillID~WHERE~"
                       "B2.VipCardID~=~{OB.VipCardID}~AND~L2.RepairID~=~L.RepairID~AND~L2.BillID~<>~L.BillID) "
                       "WorkTypeName:t RepairStep:t DispatcherID:t diLongName:t={DI.LongName} UseQuantity:r "
                       "PlanQuantity:r GroupAName:t GroupBName:t GroupCName:t Quantity:r Price:r SumTo:r")
          << workSpec();
        break;
    default:
        return {};
    }
    // A column named twice (an id both shown and linked) is read once.
    QStringList unique;
    QStringList names;
    for (const QString& item : s) {
        const QString name = item.left(item.indexOf(QLatin1Char(':')));
        if (!names.contains(name)) {
            names << name;
            unique << item;
        }
    }
    return unique;
}

QString lineSql(store::Db& db, int kind)
{
    const QString table = lineTableOfKind(kind);
    const QList<ColumnSource> src{
        {QStringLiteral("L"), table},          {QStringLiteral("AC"), QStringLiteral("AAAABXD")},
        {QStringLiteral("R"), QStringLiteral("AAAACAI")}, {QStringLiteral("F"), QStringLiteral("AAAACAR")},
        {QStringLiteral("G"), QStringLiteral("AAAAAFT")}, {QStringLiteral("U"), QStringLiteral("AAAAADK")},
        {QStringLiteral("K"), QStringLiteral("AAAAAEO")}, {QStringLiteral("PS"), QStringLiteral("AAAAADI")},
        {QStringLiteral("SB"), QStringLiteral("AAAAABG")}, {QStringLiteral("X"), QStringLiteral("AAAACAE")},
        {QStringLiteral("DI"), QStringLiteral("AAAAADG")}, {QStringLiteral("O"), QStringLiteral("AAAAADG")},
        {QStringLiteral("UE"), QStringLiteral("AAAAADG")}, {QStringLiteral("FS"), QStringLiteral("AAAABZS")},
        {QStringLiteral("OB"), QStringLiteral("AAAAABG")}};
    const auto on = [&](const char* expr) { return resolve(db, src, QString::fromLatin1(expr), QLatin1Char('t')); };
    return QStringLiteral("SELECT %1 FROM %2 L "
                          "LEFT JOIN AAAABXD AC ON AC.IndexID = %3 LEFT JOIN AAAACAI R ON R.IndexID = %4 "
                          "LEFT JOIN AAAACAR F ON F.IndexID = %5 LEFT JOIN AAAAAFT G ON G.SelfID = %6 "
                          "LEFT JOIN AAAAADK U ON U.WareID = %6 AND U.UnitID = %7 AND %7 <> '' "
                          "LEFT JOIN AAAAAEO K ON K.SelfID = %8 LEFT JOIN AAAAADI PS ON PS.SelfID = %9 "
                          "LEFT JOIN AAAAABG SB ON SB.BillID = %10 LEFT JOIN AAAACAE X ON X.IndexID = %11 "
                          "LEFT JOIN AAAAADG DI ON DI.SelfID = %12 LEFT JOIN AAAAADG O ON O.SelfID = %13 "
                          "LEFT JOIN AAAAADG UE ON UE.SelfID = %14 LEFT JOIN AAAABZS FS ON FS.IndexID = %15 "
                          "LEFT JOIN AAAAABG OB ON OB.BillID = L.BillID "
                          "WHERE L.BillID = ? ORDER BY L.BillDetailID")
        .arg(selectList(db, src, lineSpec(kind)), table, on("{L.AccountTypeID}"), on("{L.RepairID}"),
             on("{L.TroubleID}"), on("{L.WareID}"), on("{L.UnitID}"), on("{L.StockID}"), on("{L.PositionID}"))
        .arg(on("{L.STBillID}"), on("{L.PlusID}"), on("{L.DispatcherID}"), on("{L.ActionerID}"), on("{L.UserID}"),
             on("{L.FreeID}"));
}

// The other-information row (kind 21): the names of the people of the later steps, the out
// date and mileage, the insurer and the policy.
QString otherInfoSql()
{
    return QStringLiteral(
        "SELECT (SELECT LongName FROM AAAAADG WHERE SelfID = Y.CheckOuterID) AS CheckOuter, "
        "(SELECT LongName FROM AAAAADG WHERE SelfID = Y.AccounterID) AS Accounter, "
        "(SELECT LongName FROM AAAAADG WHERE SelfID = Y.TesterID) AS Tester, Y.CheckOverDate AS CheckOverDate, "
        "(SELECT LongName FROM AAAAADG WHERE SelfID = Y.CheckOverID) AS CheckOver, Y.OutDate AS OutDate, "
        "Y.OutMileage AS OutMileage, (SELECT LongName FROM AAAAADG WHERE SelfID = Y.OuterID) AS OuterName, "
        "(SELECT LongName FROM AAAAABY WHERE SelfID = Y.PClientID) AS PLongName, Y.InsureNo AS InsureNo "
        "FROM AAAABYW Y WHERE Y.STBillID = ?");
}

// The order's type, or 0 when `billId` is no repair order (of `billType`, unless that is 0).
int orderType(store::Db& db, qint64 billId, int billType)
{
    return int(md::value(db,
                         QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ? AND BillType BETWEEN 251 AND "
                                        "255 AND (? = 0 OR BillType = ?)"),
                         {billId, billType, billType})
                   .toLongLong());
}

// (10008) user, company, bill id, bill type (0 any repair type), var result: the master row on
// VchProvider, none and -1 when the order does not exist.
void loadRepairMaster(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadRepairMaster");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(2);
    const int billType = int(c.integer(3));
    const int type = orderType(db, billId, billType);
    md::requireBillRight(c, type ? type : billType ? billType : 251, 1);
    const int n = md::prepareRowsOrThrow(c, kVchProvider, c.handle(), masterSql(db), {billId, billType, billType});
    c.setResult(n > 0 ? 0 : -1);
}

// (10009) user, company, bill id, bill type, grid kind, var result: the lines of that grid on
// VchProvider in the order they were saved; kinds without lines prepare no rows.
void loadRepairGridRows(Call& c)
{
    md::requireArgs(c, 6, "SrvLoadRepairGridRows");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(2);
    const int billType = int(c.integer(3));
    const int kind = int(c.integer(4));
    const int type = orderType(db, billId, billType);
    md::requireBillRight(c, type ? type : billType ? billType : 251, 1);
    if (kind == kOtherInfo) {
        const int n = md::prepareRowsOrThrow(c, kVchProvider, c.handle(), otherInfoSql(), {type ? billId : qint64(0)});
        c.setResult(type ? n : -1);
        return;
    }
    if (lineTableOfKind(kind).isEmpty()) {
        c.clearPrepared(kVchProvider);
        c.setResult(-1);
        return;
    }
    const int n = md::prepareRowsOrThrow(c, kVchProvider, c.handle(), lineSql(db, kind), {type ? billId : qint64(0)});
    c.setResult(type ? n : -1);
}

} // namespace repairorder

QString repairorder::lineTableOfKind(int kind)
{
    switch (kind) {
    case kCheckIn: return QStringLiteral("AAAABXM");
    case kRepairItems: return QStringLiteral("AAAABXQ");
    case kRequiredParts: return QStringLiteral("AAAABXU");
    case kIssuedParts: return QStringLiteral("AAAABYC");
    case kPlusItems: return QStringLiteral("AAAABYG");
    case kAccessories: return QStringLiteral("AAAABYK");
    case kCompletion: return QStringLiteral("AAAABYO");
    case kFreeItems: return QStringLiteral("AAAABXY");
    case kCarMarks: return QStringLiteral("SRV_RepairCarMarks");
    default: return {};
    }
}

void registerRepairOrderMethods()
{
    Registry& r = Registry::instance();
    r.add({10008, QStringLiteral("SrvLoadRepairMaster"), Access::Operator, Tx::None, repairorder::loadRepairMaster});
    r.add({10009, QStringLiteral("SrvLoadRepairGridRows"), Access::Operator, Tx::None,
           repairorder::loadRepairGridRows});
}

} // namespace server
