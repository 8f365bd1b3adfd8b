// The vehicle record: the basic record with its picture (10169) and the owner, contact, service,
// sale and member groups (10206, 10170, 10171, 10172, 10174), each a call of its own as the
// dialog's six steps are, and SrvSaveCarWhole, which runs the six in one transaction so that a
// failure at any step leaves no part of the vehicle behind.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_common.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

namespace server {

using namespace repairsrv;

namespace {

// A group's columns in argument order; ":r" a number, ":i" an integer, else a text.
ArgSpec carSpec(int first, const char* columns)
{
    // Positions are handed out consecutively from `first`, so the order of names in the string is
    // the calling contract. Inserting or swapping a name shifts each argument after it.
    ArgSpec spec;
    int pos = first;
    for (const QByteArray& part : QByteArray(columns).split(',')) {
        const QByteArray name = part.trimmed();
        Arg type = Arg::Text;
        qsizetype end = name.size();
        // The suffix is two characters, cut off before the name is stored: "ExhaustQty:r" becomes
        // a Real column named ExhaustQty. The test is case-sensitive and allows no space before
        // the comma-free end beyond what trimming removes.
        if (name.endsWith(":r") || name.endsWith(":i")) {
            type = name.endsWith(":r") ? Arg::Real : Arg::Int;
            end -= 2;
        }
        spec.push_back({pos++, QString::fromLatin1(name.left(end)), type, 100});
    }
    return spec;
}

// The 48 listed columns take arguments 4 to 51, ClientID being the last, and the picture follows
// at 52. The list is built on the first call and shared from then on, as with the other specs
// below.
const ArgSpec& carBasicSpec()
{
    static const ArgSpec spec = [] {
        ArgSpec s = carSpec(4, "CodeName, LongName, VINNumber, CarTypeCode, CarTypeName, FactoryCode, FactoryName, "
                               "BrandCode, BrandName, OwnNumber, EngineNo, EngineName, EngineClass, EngineType, "
                               "EngineOrderNo, BoxNo, BoxType, GradeType, CarClassCode, CarClassName, CarKindCode, "
                               "CarKindName, CarYearCode, CarYearName, CarColorCode, CarColorName, ExhaustQty:r, "
                               "RadioCode, Levels, KeyCodeA, keyCodeB, OilPaintNo, AuditingManID, AuditingDate, Setup, "
                               "ProduceYear, ProduceDate, Fuel, PreBridgeCode, PreBridgeName, LastBridgeCode, "
                               "LastBridgeName, EngineInsureNo, VINInsureNo, BodyColor, InnerApparel, CarcaseCode, "
                               "ClientID");
        // The picture is added by hand because carSpec knows only texts, numbers and integers. Its
        // position is written out, so a column added to the list above must move this 52, the 54
        // of the returned id and the count of 56 along with it.
        s.push_back({52, QStringLiteral("CarImage"), Arg::Bytes, 0});
        return s;
    }();
    return spec;
}

// The 31 columns fill arguments 3 to 33; with the result at 34 that makes the 35 arguments
// saveCarOwner demands. A new column has to raise that count too.
const ArgSpec& carOwnerSpec()
{
    static const ArgSpec spec = carSpec(
        3, "MasterManType, MasterManClass, MasterManSex, MasterManMovePhone, MasterManTelePhone, "
           "MasterManHomeTelePhone, MasterManAddress, MasterManAddPostNo, MasterManLive, MasterManLivePostNo, "
           "MasterManCountry, MasterManProvince, MasterManCity, MasterManStreet, MasterManHomePage, MasterManCertNo, "
           "MasterManBirthday, MasterManMarriage, MasterManHomeRec:r, MasterManJob, MasterManJobTel, MasterManFax, "
           "MasterManEMail, MasterManWork, MasterManTrade, MasterManDuty, MasterManNative, MasterManKnow, "
           "MasterManLike, DriverName, DriverMovephone");
    return spec;
}

// The 28 columns fill arguments 3 to 30, which leaves 31 for the result and gives the count of 32
// in saveCarContact.
const ArgSpec& carContactSpec()
{
    static const ArgSpec spec = carSpec(
        3, "LinkMan, LinkManSex, LinkManMovePhone, LinkManTelePhone, LinkManHomeTelePhone, LinkManAddress, "
           "LinkManAddPostNo, LinkManLive, LinkManLivePostNo, LinkManCountry, LinkManProvince, LinkManCity, "
           "LinkManStreet, LinkManHomePage, LinkManCertNo, LinkManBirthday, LinkManMarriage, LinkManHomeRec:r, "
           "LinkManJob, LinkManJobTel, LinkManFax, LinkManEMail, LinkManWork, LinkManTrade, LinkManDuty, "
           "LinkManNative, LinkManKnow, LinkManLike");
    return spec;
}

// The 57 columns fill arguments 3 to 59, matching the count of 61 in saveCarService. InsureID,
// EconomyManID and ReceiveManID are ids that saveCarGroup checks and completes with names before
// storing. The first column also serves there as the mark of this group, so no other group may
// begin with the same name.
const ArgSpec& carServiceSpec()
{
    static const ArgSpec spec = carSpec(
        3, "MileagePerMonth:r, IsWarnClient:i, WarnMessage, RepairDiscount:r, PartDiscount:r, RunEnviron, UseFor, "
           "InsureID, InsureNo, InsureType, InsureBDate, InsureBMileage:r, InsureEDate, InsureEMileage:r, "
           "InsureAwokeDate, InsureAwokeMode, IsAppoint:i, ClientBack, EconomyManID, ReceiveManID, "
           "FirstInDate, LastInDate, LastOutDate, LastBillNumber, LastInMileage:r, HisRepairSumTo:r, HisRepairQty:r, "
           "LastRepairOilSumTo:r, RepairEndMileage:r, RepairBeginDay, RepairEndDay, RepairAwokeDate, RepairAwokeMode, "
           "BirthdayGreetDate, BirthdayGreetMode, BirthdayGreetMessage, BeforChangeMileage:r, ChangeDate, "
           "ShouldReceiveSumTo:r, SaleVisitDate, RepairVisitDate, ShouldMaintDate, ShouldMaintMileage:r, "
           "RequestSolveDate, RequestVisitDate, ReferRestoreDate, YearCheckDate, DrawCertDate, ClientComeFrom, "
           "ClientComeReason, FInsureDate, FInsureReason, FInsureLoseReason, IsLose:i, LoseDate, LoseReason, LoseDir");
    return spec;
}

// The 25 columns fill arguments 3 to 27, matching the count of 29 in saveCarSale.
const ArgSpec& carSaleSpec()
{
    static const ArgSpec spec = carSpec(
        3, "SaleCompany, SaleDate, SaleInvoice, IsSelfSale:i, HandDate, WarrantyNo, MileageOnSale:r, CertDate, "
           "CertNoDate, BringReason, ReasonClass, SaleAdviser, OldCarType, OldCarBuyYear, SaleFeedState, SaleFeedComm, "
           "SaleFeedDate, DecisionName, DecisionSex, DecisionTelephone, DecisionMovephone, DecisionPos, "
           "DecisionAddress, GetManName, GetManCertNo");
    return spec;
}

// The 11 columns fill arguments 3 to 13, matching the count of 15 in saveCarMember.
const ArgSpec& carMemberSpec()
{
    static const ArgSpec spec = carSpec(3, "MemberID, MemberUseDate, MemberCreateDate, MemberInDate, MemberYear:i, "
                                           "MemberMemo, IsSendWashCard:i, IsSendMasterMes:i, MemberIntroName, "
                                           "MemberDiscount:r, MemberCent:r");
    return spec;
}

const QString kCarTable = QStringLiteral("AAAABZI");

// The name of a picked partner or employee, kept beside its id; false when a non-blank id names
// no live record.
bool carPickedName(store::Db& db, const QString& table, const QString& id, QString* name, QString* code = nullptr)
{
    // Both outputs are emptied first, so a blank id returns true with blank names, and a caller
    // that stores them overwrites the names of an earlier pick.
    name->clear();
    if (code)
        code->clear();
    if (id.trimmed().isEmpty())
        return true;
    // The table name is pasted into the statement and must be a constant of the code; only the id
    // is bound. The row '00000' is shut out, so picking it fails like an unknown or deleted
    // record.
    store::Stmt s(db.handle(), QStringLiteral("SELECT LongName, CodeName FROM %1 WHERE SelfID = ? AND SelfID <> '00000' "
                                              "AND IFNULL(deleted, 0) = 0")
                                   .arg(table));
    s.bindAll({id});
    if (!s.step())
        return false;
    *name = s.value(0).toString();
    if (code)
        *code = s.value(1).toString();
    return true;
}

// Stores the basic record and returns the car's id in argument 54, where saveCarWhole picks it up
// for the later groups. Id 0 in argument 2 means a new car, any other id must already exist. All
// checks come before the one write, so a refusal stores nothing.
void saveCarBasic(Call& c)
{
    md::requireExactArgs(c, 56, "SrvSaveCarRecord");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightCar, id);
    store::Db& db = md::requireDb(c);
    // Cleared before the checks, so that a refused save reports id 0 and not whatever the caller
    // had put there.
    c.set(54, 0);
    QVariantMap values;
    if (!readArgs(c, carBasicSpec(), &values)) {
        c.setResult(kFailed);
        return;
    }
    const QString plate = values.value(QStringLiteral("LongName")).toString().trimmed();
    if (plate.isEmpty()) {
        c.setResult(md::refuseCodeOrName(c, QStringLiteral("车牌号码"), plate));
        return;
    }
    // The plate is tested before the code, so when both are taken the refusal names the plate. The
    // car's own id goes along with its key column for the lookup.
    for (const auto& [column, field] : {std::pair{QStringLiteral("LongName"), QStringLiteral("车牌号码")},
                                        std::pair{QStringLiteral("CodeName"), QStringLiteral("编号")}}) {
        const QString text = values.value(column).toString();
        if (const QStringList holder = md::holderOf(db, kCarTable, column, text, id, QStringLiteral("IndexID")); !holder.isEmpty()) {
            c.setResult(md::refuseCodeOrName(c, field, text, holder));
            return;
        }
    }
    QString ownerName, ownerCode, creator;
    const QString owner = values.value(QStringLiteral("ClientID")).toString();
    // An owner is compulsory, hence the separate blank test: carPickedName accepts a blank id,
    // which is what lets AuditingManID stay empty.
    if (owner.trimmed().isEmpty() || !carPickedName(db, QStringLiteral("AAAAABY"), owner, &ownerName, &ownerCode)
        || !carPickedName(db, QStringLiteral("AAAAADG"), values.value(QStringLiteral("AuditingManID")).toString(), &creator)
        || (id != 0 && !rowExists(db, kCarTable, id))) {
        c.setResult(kFailed);
        return;
    }
    // These names and the code are taken from the picked records, not from the caller, so they
    // agree with the ids at the time of saving.
    values.insert(QStringLiteral("cCodeName"), ownerCode);
    values.insert(QStringLiteral("cLongName"), ownerName);
    values.insert(QStringLiteral("pLongName"), creator);
    // The owner's contact data as the repair orders read it with the car.
    store::Stmt p(db.handle(), QStringLiteral("SELECT Address, Postalcode, Telephone, MovePhone, ApplyPriceMode "
                                              "FROM AAAAABY WHERE SelfID = ?"));
    p.bindAll({owner});
    if (p.step()) {
        values.insert(QStringLiteral("Address"), p.value(0).toString());
        values.insert(QStringLiteral("PostalCode"), p.value(1).toString());
        values.insert(QStringLiteral("Telephone"), p.value(2).toString());
        values.insert(QStringLiteral("Movephone"), p.value(3).toString());
        values.insert(QStringLiteral("ApplyPriceMode"), p.value(4).toLongLong());
    }
    // Ends the read on the partner table before the car is written, so that no open cursor runs
    // into the write.
    p.reset();
    qint64 carId = -1;
    // A new car becomes a tree row under the root, which gives it a SelfID besides its numeric id;
    // an existing one is only updated in place.
    if (id == 0) {
        QString selfId, error;
        carId = schema::insertTreeRow(db, kCarTable, md::kRoot, values, &selfId, &error);
    } else {
        carId = upsert(db, kCarTable, id, values);
    }
    if (carId < 0) {
        c.setResult(kFailed);
        return;
    }
    c.set(54, carId);
    c.setResult(0);
}

// One of the five groups saved onto the car of argument 3.
void saveCarGroup(Call& c, const char* method, int count, const ArgSpec& spec)
{
    // The exact count guards the positional specs: with one argument too few or too many, values
    // would land in the wrong columns.
    md::requireExactArgs(c, count, method);
    // Either of the two rights is enough; the second is demanded only when the first is missing.
    if (!md::holdsRight(c, kRightCar, 2))
        md::requireRight(c, kRightCar, 3);
    store::Db& db = md::requireDb(c);
    const qint64 car = c.integer(2);
    QVariantMap values;
    // The car must exist beforehand, so a group can never create one. Called singly, it needs an
    // id that saveCarBasic has already returned.
    if (!rowExists(db, kCarTable, car) || !readArgs(c, spec, &values)) {
        c.setResult(kFailed);
        return;
    }
    // Recognises the service group by its first column, since the function is told only the spec.
    // Both sides read the same list, so reordering its columns does not break the test.
    if (spec.front().column == carServiceSpec().front().column) {
        QString insurer, agent, receiver;
        if (!carPickedName(db, QStringLiteral("AAAAABY"), values.value(QStringLiteral("InsureID")).toString(), &insurer)
            || !carPickedName(db, QStringLiteral("AAAAABY"), values.value(QStringLiteral("EconomyManID")).toString(), &agent)
            || !carPickedName(db, QStringLiteral("AAAAADG"), values.value(QStringLiteral("ReceiveManID")).toString(),
                              &receiver)) {
            c.setResult(kFailed);
            return;
        }
        // The names are added under columns outside the spec, so the caller cannot send them;
        // clearing a pick blanks its name as well.
        values.insert(QStringLiteral("iLongName"), insurer);
        values.insert(QStringLiteral("EconomyMan"), agent);
        values.insert(QStringLiteral("ReceiveManName"), receiver);
    }
    c.setResult(upsert(db, kCarTable, car, values) < 0 ? kFailed : 0);
}

void saveCarOwner(Call& c) { saveCarGroup(c, "SrvSaveCarOwner", 35, carOwnerSpec()); }
void saveCarContact(Call& c) { saveCarGroup(c, "SrvSaveCarContact", 32, carContactSpec()); }
void saveCarService(Call& c) { saveCarGroup(c, "SrvSaveCarService", 61, carServiceSpec()); }
void saveCarSale(Call& c) { saveCarGroup(c, "SrvSaveCarSale", 29, carSaleSpec()); }
void saveCarMember(Call& c) { saveCarGroup(c, "SrvSaveCarMember", 15, carMemberSpec()); }

// SrvSaveCarWhole (user, company, six argument arrays in the order of the dialog's calls,
// var failed step, var car id, var result): the later five get the id the first returned in
// their third place. The first negative code stops the save; the dispatcher then rolls all back.
void saveCarWhole(Call& c)
{
    md::requireExactArgs(c, 11, "SrvSaveCarWhole");
    using Step = void (*)(Call&);
    // The basic record has to stay first, because it alone yields the id the others need. The
    // order also fixes the step numbers reported in argument 8.
    static const Step steps[] = {saveCarBasic, saveCarOwner, saveCarContact, saveCarService, saveCarSale, saveCarMember};
    c.set(8, 0);
    c.set(9, 0);
    qint64 carId = 0;
    for (int i = 0; i < 6; ++i) {
        QVariantList args = c.list(2 + i);
        // Makes the write to args[2] below valid. The full length is left to each step's own count
        // check.
        if (args.size() < 3)
            throw MethodError("SrvSaveCarWhole: each step needs its argument array");
        if (i > 0)
            args[2] = carId;
        // Each step gets a call of its own on the same session, so its argument positions, rights
        // and result work as if it were called alone. Running the functions directly keeps them
        // inside this method's transaction.
        Call step(c.session(), args);
        steps[i](step);
        const qint64 code = step.result();
        if (code < 0) {
            // Steps are reported from 1: a refused contact group, i = 2, gives 3. The car id in
            // argument 9 stays 0 even if the basic record had gone in, as that row is rolled back.
            c.set(8, i + 1);
            c.setResult(code);
            return;
        }
        // Read from the step's own output argument, so it holds the new id for an added car and
        // the existing one for a changed car.
        if (i == 0)
            carId = step.integer(54);
    }
    c.set(9, carId);
    c.setResult(0);
}

} // namespace

void registerRepairVehicleMethods()
{
    // Each save is registered with Tx::Write, the whole save included; its rollback on a negative
    // code depends on that. The whole save carries 0 where the others have their number.
    Registry& r = Registry::instance();
    r.add({10169, QStringLiteral("SrvSaveCarRecord"), Access::Operator, Tx::Write, saveCarBasic});
    r.add({10206, QStringLiteral("SrvSaveCarOwner"), Access::Operator, Tx::Write, saveCarOwner});
    r.add({10170, QStringLiteral("SrvSaveCarContact"), Access::Operator, Tx::Write, saveCarContact});
    r.add({10171, QStringLiteral("SrvSaveCarService"), Access::Operator, Tx::Write, saveCarService});
    r.add({10172, QStringLiteral("SrvSaveCarSale"), Access::Operator, Tx::Write, saveCarSale});
    r.add({10174, QStringLiteral("SrvSaveCarMember"), Access::Operator, Tx::Write, saveCarMember});
    r.add({0, QStringLiteral("SrvSaveCarWhole"), Access::Operator, Tx::Write, saveCarWhole});
}

} // namespace server
