/*
 * Moves the header of a repair order between the master dataset, a TBillMasterRecord and texts
 * keyed by column name. Three tables, one per value type, pair column names with record members,
 * and reading, setting and showing a field all walk them, so one new entry serves all three. Date,
 * PlanOverDate and the three flags stand outside the tables; the flags are filled only by reading.
 * Loading fills the data module's VchDataSet from the server and hands its first row to
 * ReadBillMasterRecord.
 */
#include "repair/order/RepairMaster_QX.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "repair/SysPublic_QX.h"

namespace repairmaster {

// One table row. T is the type of the member, so one loop can serve a whole table and the compiler
// rejects an entry of another type, for instance a double listed in kIntegers.
template <typename T>
struct FieldOf {
    // Has to match the column's spelling: the lookups by name below are case-sensitive, so "carid"
    // does not find "CarID".
    const char* column;
    // A pointer to member, which needs a record to yield a value. In record.*f.field the plain dot
    // binds tighter, so it reads as record.*(f.field).
    T TBillMasterRecord::*field;
};

// Copied as they come from the dataset. Each name has to be a column of the dataset given to
// ReadBillMasterRecord, since that loop looks up every entry. Date and PlanOverDate are left out
// because they are reformatted on reading.
const FieldOf<QString> kTexts[] = {
        {"VINNumber", &TBillMasterRecord::VINNumber}, {"cLongName", &TBillMasterRecord::cLongName},
        {"mCodeName", &TBillMasterRecord::mCodeName}, {"mLongName", &TBillMasterRecord::mLongName},
        {"CarTypeName", &TBillMasterRecord::CarTypeName}, {"FactoryName", &TBillMasterRecord::FactoryName},
        {"BrandName", &TBillMasterRecord::BrandName}, {"CarClassName", &TBillMasterRecord::CarClassName},
        {"CarColorName", &TBillMasterRecord::CarColorName}, {"CarYearName", &TBillMasterRecord::CarYearName},
        {"EngineType", &TBillMasterRecord::EngineType}, {"EngineNo", &TBillMasterRecord::EngineNo},
        {"MemberType", &TBillMasterRecord::MemberType}, {"PersonID", &TBillMasterRecord::PersonID},
        {"AuditingMan", &TBillMasterRecord::AuditingMan}, {"ActionerID", &TBillMasterRecord::ActionerID},
        {"CCharge", &TBillMasterRecord::CCharge}, {"ICharge", &TBillMasterRecord::ICharge},
        {"WCharge", &TBillMasterRecord::WCharge}, {"PCharge", &TBillMasterRecord::PCharge},
        {"InsureNo", &TBillMasterRecord::InsureNo}, {"CheckOverDate", &TBillMasterRecord::CheckOverDate},
        {"CheckOverID", &TBillMasterRecord::CheckOverID}, {"TesterID", &TBillMasterRecord::TesterID},
        {"CClientID", &TBillMasterRecord::CClientID}, {"IClientID", &TBillMasterRecord::IClientID},
        {"WClientID", &TBillMasterRecord::WClientID}, {"PClientID", &TBillMasterRecord::PClientID},
        {"CInvoiceNo", &TBillMasterRecord::CInvoiceNo}, {"IInvoiceNo", &TBillMasterRecord::IInvoiceNo},
        {"WInvoiceNo", &TBillMasterRecord::WInvoiceNo}, {"PInvoiceNo", &TBillMasterRecord::PInvoiceNo},
        {"InvoiceType", &TBillMasterRecord::InvoiceType}, {"InvoiceNo", &TBillMasterRecord::InvoiceNo},
        {"InvoiceDate", &TBillMasterRecord::InvoiceDate}, {"UnCheckOutDate", &TBillMasterRecord::UnCheckOutDate},
        {"CheckOutDate", &TBillMasterRecord::CheckOutDate}, {"CheckOuterID", &TBillMasterRecord::CheckOuterID},
        {"CheckOutMemo", &TBillMasterRecord::CheckOutMemo}, {"CurrencyCode", &TBillMasterRecord::CurrencyCode},
        {"CurrencyName", &TBillMasterRecord::CurrencyName}, {"AccounterID", &TBillMasterRecord::AccounterID},
        {"AccountDate", &TBillMasterRecord::AccountDate}, {"AccountMemo", &TBillMasterRecord::AccountMemo},
        {"OuterID", &TBillMasterRecord::OuterID}, {"OutDate", &TBillMasterRecord::OutDate},
        {"Summary", &TBillMasterRecord::Summary}, {"CompanyID", &TBillMasterRecord::CompanyID},
        {"ClientID", &TBillMasterRecord::ClientID}, {"Number", &TBillMasterRecord::Number},
        {"OwnNumber", &TBillMasterRecord::OwnNumber}, {"RepairStep", &TBillMasterRecord::RepairStep},
        {"ServiceType", &TBillMasterRecord::ServiceType}, {"RepairType", &TBillMasterRecord::RepairType},
        {"InDate", &TBillMasterRecord::InDate}, {"OilStatus", &TBillMasterRecord::OilStatus},
        {"GuestMemo", &TBillMasterRecord::GuestMemo}, {"Memo", &TBillMasterRecord::Memo},
        {"CertNo", &TBillMasterRecord::CertNo}, {"OverDate", &TBillMasterRecord::OverDate},
        {"RepairPoint", &TBillMasterRecord::RepairPoint}, {"AssureDate", &TBillMasterRecord::AssureDate},
        {"RepairBillNumber", &TBillMasterRecord::RepairBillNumber},
        {"RepairAccountCode", &TBillMasterRecord::RepairAccountCode}, {"RecOldPart", &TBillMasterRecord::RecOldPart},
        {"SenderName", &TBillMasterRecord::SenderName}, {"SenderSex", &TBillMasterRecord::SenderSex},
        {"SenderMovePhone", &TBillMasterRecord::SenderMovePhone},
        {"SenderTelePhone", &TBillMasterRecord::SenderTelePhone},
        {"SenderAddress", &TBillMasterRecord::SenderAddress}, {"WarnNo", &TBillMasterRecord::WarnNo},
        {"WarnerName", &TBillMasterRecord::WarnerName}, {"DriverName", &TBillMasterRecord::DriverName},
        {"DriverMovephone", &TBillMasterRecord::DriverMovephone},
        {"InsurePersonID", &TBillMasterRecord::InsurePersonID},
        {"InsurePersonMovephone", &TBillMasterRecord::InsurePersonMovephone},
        {"InsureAdventDate", &TBillMasterRecord::InsureAdventDate}, {"ConfirmerID", &TBillMasterRecord::ConfirmerID},
        {"WarnDate", &TBillMasterRecord::WarnDate}, {"InsureAdventAddress", &TBillMasterRecord::InsureAdventAddress},
        {"BreakSite", &TBillMasterRecord::BreakSite}, {"ConfirmerName", &TBillMasterRecord::ConfirmerName},
        {"InsureReceiverID", &TBillMasterRecord::InsureReceiverID}, {"ConfirmDate", &TBillMasterRecord::ConfirmDate},
        {"InsureOddsReason", &TBillMasterRecord::InsureOddsReason}, {"InsureState", &TBillMasterRecord::InsureState},
        {"MasterInsureID", &TBillMasterRecord::MasterInsureID}, {"CardNo", &TBillMasterRecord::CardNo},
        {"MemberTypeName", &TBillMasterRecord::MemberTypeName},
        {"InsureReceiverDate", &TBillMasterRecord::InsureReceiverDate},
        {"RepairState", &TBillMasterRecord::RepairState},
};
// A text set by name is cut to a whole number for these. VipDiscFlag and VipSaveFlag also arrive
// as integers but are bool members, so they cannot be listed here and are compared with 1 on
// reading.
const FieldOf<int> kIntegers[] = {
        {"CarID", &TBillMasterRecord::CarID}, {"BillStep", &TBillMasterRecord::BillStep},
        {"CChargeID", &TBillMasterRecord::CChargeID}, {"IChargeID", &TBillMasterRecord::IChargeID},
        {"WChargeID", &TBillMasterRecord::WChargeID}, {"PChargeID", &TBillMasterRecord::PChargeID},
        {"CheckOutFlag", &TBillMasterRecord::CheckOutFlag}, {"Period", &TBillMasterRecord::Period},
        {"RepairBillID", &TBillMasterRecord::RepairBillID}, {"IsRecOldPart", &TBillMasterRecord::IsRecOldPart},
        {"ApplyPriceMode", &TBillMasterRecord::ApplyPriceMode}, {"MasterCarID", &TBillMasterRecord::MasterCarID},
        {"MasterBillID", &TBillMasterRecord::MasterBillID}, {"VipCardID", &TBillMasterRecord::VipCardID},
        {"MemberTypeID", &TBillMasterRecord::MemberTypeID}, {"VipDiscount", &TBillMasterRecord::VipDiscount},
};
// Many names differ only by the payer letter, so check column and member together when adding one:
// a mismatched pair of the same type compiles and moves the value into the wrong field.
const FieldOf<double> kFloats[] = {
        {"InvoiceSumTo", &TBillMasterRecord::InvoiceSumTo}, {"CRepairSumTo", &TBillMasterRecord::CRepairSumTo},
        {"IRepairSumTo", &TBillMasterRecord::IRepairSumTo}, {"WRepairSumTo", &TBillMasterRecord::WRepairSumTo},
        {"PRepairSumTo", &TBillMasterRecord::PRepairSumTo}, {"CPartSumTo", &TBillMasterRecord::CPartSumTo},
        {"IPartSumTo", &TBillMasterRecord::IPartSumTo}, {"WPartSumTo", &TBillMasterRecord::WPartSumTo},
        {"PPartSumTo", &TBillMasterRecord::PPartSumTo}, {"COutBuySumTo", &TBillMasterRecord::COutBuySumTo},
        {"IOutBuySumTo", &TBillMasterRecord::IOutBuySumTo}, {"WOutBuySumTo", &TBillMasterRecord::WOutBuySumTo},
        {"POutBuySumTo", &TBillMasterRecord::POutBuySumTo}, {"CMaterialSumTo", &TBillMasterRecord::CMaterialSumTo},
        {"IMaterialSumTo", &TBillMasterRecord::IMaterialSumTo},
        {"WMaterialSumTo", &TBillMasterRecord::WMaterialSumTo},
        {"PMaterialSumTo", &TBillMasterRecord::PMaterialSumTo}, {"CEntrustSumTo", &TBillMasterRecord::CEntrustSumTo},
        {"IEntrustSumTo", &TBillMasterRecord::IEntrustSumTo}, {"WEntrustSumTo", &TBillMasterRecord::WEntrustSumTo},
        {"PEntrustSumTo", &TBillMasterRecord::PEntrustSumTo}, {"COtherSumTo", &TBillMasterRecord::COtherSumTo},
        {"IOtherSumTo", &TBillMasterRecord::IOtherSumTo}, {"WOtherSumTo", &TBillMasterRecord::WOtherSumTo},
        {"POtherSumTo", &TBillMasterRecord::POtherSumTo}, {"CSumTo", &TBillMasterRecord::CSumTo},
        {"ISumTo", &TBillMasterRecord::ISumTo}, {"WSumTo", &TBillMasterRecord::WSumTo},
        {"PSumTo", &TBillMasterRecord::PSumTo}, {"CPayPPer", &TBillMasterRecord::CPayPPer},
        {"CPayPSumTo", &TBillMasterRecord::CPayPSumTo}, {"IncSumTo", &TBillMasterRecord::IncSumTo},
        {"ManageSumTo", &TBillMasterRecord::ManageSumTo}, {"DeductionSumTo", &TBillMasterRecord::DeductionSumTo},
        {"BookSumTo", &TBillMasterRecord::BookSumTo}, {"CurrencySumTo", &TBillMasterRecord::CurrencySumTo},
        {"SumTo", &TBillMasterRecord::SumTo}, {"CPaySumTo", &TBillMasterRecord::CPaySumTo},
        {"IPaySumTo", &TBillMasterRecord::IPaySumTo}, {"WPaySumTo", &TBillMasterRecord::WPaySumTo},
        {"PPaySumTo", &TBillMasterRecord::PPaySumTo}, {"CVipPaySumTo", &TBillMasterRecord::CVipPaySumTo},
        {"CBillPaySumTo", &TBillMasterRecord::CBillPaySumTo}, {"InMileage", &TBillMasterRecord::InMileage},
        {"OutMileage", &TBillMasterRecord::OutMileage}, {"ConfirmSumTo", &TBillMasterRecord::ConfirmSumTo},
        {"EstimateSumTo", &TBillMasterRecord::EstimateSumTo},
        {"RepairBookSumTo", &TBillMasterRecord::RepairBookSumTo},
        {"IntegralLastSumTo", &TBillMasterRecord::IntegralLastSumTo},
        {"BalanceMoney", &TBillMasterRecord::BalanceMoney},
        {"IntegralSumValue", &TBillMasterRecord::IntegralSumValue},
        {"LimitOverDrawMoney", &TBillMasterRecord::LimitOverDrawMoney},
        {"SetPerMoney", &TBillMasterRecord::SetPerMoney}, {"SetIntegral", &TBillMasterRecord::SetIntegral},
        {"SetBaseMoney", &TBillMasterRecord::SetBaseMoney}, {"ShouldSumTo", &TBillMasterRecord::ShouldSumTo},
};

// The member card code and the modification dialog spell out the same pattern for their dates, so
// a change here has to be made there too.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace repairmaster

// Runs the three tables, then the fields that need a conversion. The record is written field by
// field, so an error from a missing column leaves the earlier fields replaced and the later ones
// old. CarMemo keeps its previous value.
bool ReadBillMasterRecord(TBillMasterRecord& record, const TClientDataSet& dataSet)
{
    using namespace repairmaster;
    const auto field = [&](const char* name) -> TField& { return dataSet.FieldByName(QString::fromLatin1(name)); };
    for (const auto& f : kTexts)
        record.*f.field = field(f.column).AsString();
    for (const auto& f : kIntegers)
        record.*f.field = int(field(f.column).AsInteger());
    for (const auto& f : kFloats)
        record.*f.field = field(f.column).AsFloat();
    // These two are brought to the common pattern; the other date columns, such as InDate or
    // CheckOutDate, keep the dataset's own text.
    record.Date = ReformatDateTimeText(field("Date").AsString(), kDateTimeFormat);
    record.PlanOverDate = ReformatDateTimeText(field("PlanOverDate").AsString(), kDateTimeFormat);
    record.AutoDiscount = field("AutoDiscount").AsBoolean();
    // Only the value 1 sets these flags; 0 gives false, and so would 2 or -1. AutoDiscount differs
    // in being read as a boolean.
    record.VipDiscFlag = field("VipDiscFlag").AsInteger() == 1;
    record.VipSaveFlag = field("VipSaveFlag").AsInteger() == 1;
    return true;
}

// Works on the data module's VchDataSet, not a local one, so a row that a caller had there before
// must not be relied on afterwards. The record changes only once a row has arrived; on each false
// return it keeps its old content.
bool LoadBillMasterRecord_QX(TBillMasterRecord& record, int billId)
{
    if (billId == 0)
        return false;
    TClientDataSet& ds = DataModule1->VchDataSet;
    int code = -1;
    // Only the server round trip is guarded: a std::exception there becomes false, while an error
    // raised by ReadBillMasterRecord for a missing column still reaches the caller.
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), [&] {
            return ResultCode(CallServer(10008, {GetUserID(), GetCompanyID(), billId, 0, 0}));
        });
    } catch (const std::exception&) {
        return false;
    }
    // A code of 0 alone is not enough, because a successful call can still bring no row, and
    // reading the fields needs an open dataset with a current row.
    if (code != 0 || !ds.Active() || ds.IsEmpty())
        return false;
    // ReadBillMasterRecord takes the current row, so the cursor is put on the first one
    // explicitly.
    ds.First();
    return ReadBillMasterRecord(record, ds);
}

// Tries the two dates, the texts, the integers and the floats, and stops at the first match.
// AutoDiscount, VipDiscFlag and VipSaveFlag are in no table, so their names give false and leave
// the record as it was.
bool SetBillMasterField(TBillMasterRecord& record, const QString& name, const QString& text)
{
    using namespace repairmaster;
    // Stored as given, without the reformatting done on a load, so a caller has to pass yyyy-MM-dd
    // HH:mm:ss to keep the record uniform.
    if (name == QLatin1String("Date") || name == QLatin1String("PlanOverDate")) {
        (name == QLatin1String("Date") ? record.Date : record.PlanOverDate) = text;
        return true;
    }
    for (const auto& f : kTexts)
        if (name == QLatin1String(f.column)) {
            record.*f.field = text;
            return true;
        }
    for (const auto& f : kIntegers)
        if (name == QLatin1String(f.column)) {
            // Parsed as a real number first, then cut toward zero: "12.7" is stored as 12 and
            // "-3.9" as -3.
            record.*f.field = int(ParseFloat(text));
            return true;
        }
    for (const auto& f : kFloats)
        if (name == QLatin1String(f.column)) {
            record.*f.field = ParseFloat(text);
            return true;
        }
    return false;
}

QString BillMasterFieldText(const TBillMasterRecord& record, const QString& name)
{
    using namespace repairmaster;
    if (name == QLatin1String("Date"))
        return record.Date;
    if (name == QLatin1String("PlanOverDate"))
        return record.PlanOverDate;
    for (const auto& f : kTexts)
        if (name == QLatin1String(f.column))
            return record.*f.field;
    for (const auto& f : kIntegers)
        if (name == QLatin1String(f.column))
            return QString::number(record.*f.field);
    for (const auto& f : kFloats)
        if (name == QLatin1String(f.column))
            return QString::number(record.*f.field);
    // An unknown name gives an empty text, just as a known text field that is blank does, so the
    // result cannot tell the two apart.
    return {};
}
