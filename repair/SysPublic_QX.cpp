/*
 * Fetches repair data from the server and turns type numbers, steps and dates into display text
 * for the forms. A record or list lookup makes a server call inside a pull on the basic provider,
 * and the rows land in the data module's one basic dataset, from which the fields are read. Every
 * such lookup shares that dataset, so a caller has to finish with its rows before starting
 * another. Bill operations fetch no rows and pass on only a result code. The name tables and date
 * helpers work without the server, and the drop-down adapter reads whatever dataset it is given.
 */
#include "repair/SysPublic_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairResult_QX.h"

#include <QMetaObject>

namespace syspublicqx {

const QString kBasicProvider = QStringLiteral("BasicProvider");

// Hands out the data module's own dataset, not a copy, so DataModule1 must exist before any lookup
// here runs.
TClientDataSet& basicDataSet()
{
    return DataModule1->BasicDataSet;
}

// Pulls what the call prepared on the basic provider into the data module's basic dataset.
int pullBasic(const std::function<int()>& call)
{
    return PullPrepared(AttachToServer(basicDataSet()), kBasicProvider, call);
}

// A missing column and a null value both give an empty string, so callers can ask for columns that
// a result may not carry.
QString fieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Zero stands for a missing column and for null as well as for a real 0; the caller can't tell
// them apart.
double fieldFloat(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

} // namespace syspublicqx

using namespace syspublicqx;

QString& DefaultCarMasterID()
{
    // Created empty on the first call and kept for the whole run. The reference lets the same
    // function both read and assign the ID.
    static QString id;
    return id;
}

int SrvRepairRecords(QChar kind, qint64 anchor, int mode, const QString& filter)
{
    // The call itself returns only a code; the callers here run it inside pullBasic to get the
    // rows. The kind travels as a one-character string.
    return ResultCode(CallServer(10000, {GetUserID(), GetCompanyID(), QString(kind), anchor, mode, filter, 0}));
}

int SrvRepairLookupLists(QChar kind, const QString& listName)
{
    return ResultCode(CallServer(10004, {GetUserID(), GetCompanyID(), QString(kind), listName, 0}));
}

int SrvRepairStep(int billId, int op)
{
    return ResultCode(CallServer(10020, {GetUserID(), GetCompanyID(), billId, op, 0}));
}

bool ExecBillOperation_QX(int billId, int op)
{
    // The step's code goes straight to the message routine, whose answer is the result.
    return ShowBillResultMessageQX(SrvRepairStep(billId, op));
}

QString GetBillStepName_QX(int billType, int step)
{
    // For 253 and 254, step 9 is confirmed and steps 0, 1, 2, 3, 5 and 7 are unconfirmed. Steps 4,
    // 6, 8 and anything outside 0 to 9 have no name.
    if (billType == 253 || billType == 254) {
        if (step == 9)
            return QStringLiteral("已确认");
        return step >= 0 && step <= 7 && step != 4 && step != 6 ? QStringLiteral("未确认") : QString();
    }
    // 252 ends here too, so it has no step names although IsRepairBillType_QX accepts it.
    if (billType != 251 && billType != 255)
        return {};
    switch (step) {
    case 1:
        return QStringLiteral("报价");
    case 2:
        return QStringLiteral("接车");
    case 3:
        // The two types part from here on: 255 keeps the name of step 2 through steps 3, 5 and 7,
        // and its step 9 bears the name that 251 uses for step 5.
        return billType == 251 ? QStringLiteral("完工") : QStringLiteral("接车");
    case 5:
        return billType == 251 ? QStringLiteral("已结算") : QStringLiteral("接车");
    case 7:
        return billType == 251 ? QStringLiteral("已收银") : QStringLiteral("接车");
    case 9:
        return billType == 251 ? QStringLiteral("已出厂") : QStringLiteral("已结算");
    default:
        return {};
    }
}

void FillBillStepCombo_QX(TExComboBox& combo, int billType)
{
    combo.SetExStyle(ecsGrid);
    // These two names must match the field names given to the columns below: the text comes from
    // the drop grid, the value from its link grid.
    combo.ColText = QStringLiteral("BillStepName");
    combo.ColValue = QStringLiteral("BillStepID");
    // Has to come before LinkGrid() is used below, as that grid holds the step ids.
    combo.SetCreateLinkGrid(true);
    TStringExGrid* grid = combo.GetDropGrid();
    grid->SetColCount(1);
    grid->GridCol(0)->SetFieldName(QStringLiteral("BillStepName"));
    grid->GridCol(0)->SetCaption(QStringLiteral("工单状态"));
    TStringExGrid* link = grid->LinkGrid();
    link->SetColCount(1);
    link->GridCol(0)->SetFieldName(QStringLiteral("BillStepID"));
    link->GridCol(0)->SetCaption(QStringLiteral("BillStepID"));
    // For 255, steps 2, 3, 5 and 7 all show the same name, so only the id in the link grid tells
    // the rows apart. Another bill type leaves the combo with its columns set up but no steps
    // filled in.
    QList<int> steps;
    if (billType == 251 || billType == 255)
        steps = {1, 2, 3, 5, 7, 9};
    else if (billType == 253 || billType == 254)
        steps = {2, 9};
    else
        return;
    // Row 0 is the header, so six steps need seven rows, and step i goes to row i + 1 in both
    // grids. The two must stay in line row by row.
    grid->SetRowCount(int(steps.size()) + 1);
    link->SetRowCount(int(steps.size()) + 1);
    for (int i = 0; i < steps.size(); ++i) {
        grid->SetCells(0, i + 1, GetBillStepName_QX(billType, steps[i]));
        link->SetCells(0, i + 1, QString::number(steps[i]));
    }
}

QString GetBillAccountCode_QX(int billType)
{
    // 251, 252 and 255 share one code; a type outside 251 to 255 gives an empty string.
    switch (billType) {
    case 251:
    case 252:
    case 255:
        return QStringLiteral("C");
    case 253:
        return QStringLiteral("W");
    case 254:
        return QStringLiteral("P");
    default:
        return {};
    }
}

bool GetAccountTypeByCode_QX(const QString& code, int& indexId, QString& codeName, QString& name)
{
    TClientDataSet& ds = basicDataSet();
    try {
        // Doubling the quotes keeps the code inside its quoted literal: A'1 enters the filter as
        // A''1.
        QString quoted = code;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        const int r = pullBasic([&] {
            return SrvRepairRecords(QLatin1Char('V'), 0, 1, QStringLiteral(" AND AccountCode = '") + quoted + QLatin1Char('\''));
        });
        // A non-zero code returns before the output arguments are touched.
        if (r != 0)
            return false;
        ds.First();
        indexId = int(ds.FieldByName(QStringLiteral("IndexID")).AsInteger());
        codeName = fieldText(ds, "CodeName");
        name = fieldText(ds, "LongName");
    } catch (const std::exception&) {
        // What was read before the failure stands.
    }
    return true;
}

bool LoadCarInfoRecord(int carId, TCarInfoRecord& car)
{
    TClientDataSet& ds = basicDataSet();
    try {
        int code = 0;
        // The server's own code is kept in a captured variable, because the message below is
        // chosen by it and not by what the pull returns.
        pullBasic([&] {
            code = SrvRepairRecords(QLatin1Char('Y'), 0, 1,
                                    QStringLiteral(" AND A.IndexID = %1 ").arg(carId));
            return code;
        });
        if (!ShowBillResultMessageQX(code))
            return false;
        // With no open dataset the record keeps the values it came with.
        if (!ds.Active())
            return true;
        ds.First();
        car.IndexID = int(ds.FieldByName(QStringLiteral("IndexID")).AsInteger());
        // Pairs each column with the member it fills, so a new text field needs just one more line
        // here. A column absent from the result empties its member.
        const struct {
            const char* name;
            QString TCarInfoRecord::*field;
        } texts[] = {
            {"VinNumber", &TCarInfoRecord::VinNumber}, {"LongName", &TCarInfoRecord::LongName},
            {"OwnNumber", &TCarInfoRecord::OwnNumber}, {"ClientID", &TCarInfoRecord::ClientID},
            {"cCodeName", &TCarInfoRecord::cCodeName}, {"cLongName", &TCarInfoRecord::cLongName},
            {"LinkMan", &TCarInfoRecord::LinkMan}, {"LinkManSex", &TCarInfoRecord::LinkManSex},
            {"LinkManTelephone", &TCarInfoRecord::LinkManTelephone},
            {"LinkManMovephone", &TCarInfoRecord::LinkManMovephone},
            {"LinkManAddress", &TCarInfoRecord::LinkManAddress}, {"Address", &TCarInfoRecord::Address},
            {"PostalCode", &TCarInfoRecord::PostalCode}, {"Telephone", &TCarInfoRecord::Telephone},
            {"Movephone", &TCarInfoRecord::Movephone}, {"CarTypeName", &TCarInfoRecord::CarTypeName},
            {"FactoryName", &TCarInfoRecord::FactoryName}, {"BrandName", &TCarInfoRecord::BrandName},
            {"CarClassName", &TCarInfoRecord::CarClassName}, {"CarColorName", &TCarInfoRecord::CarColorName},
            {"CarYearName", &TCarInfoRecord::CarYearName}, {"EngineType", &TCarInfoRecord::EngineType},
            {"EngineNo", &TCarInfoRecord::EngineNo}, {"CarcaseCode", &TCarInfoRecord::CarcaseCode},
            {"SaleDate", &TCarInfoRecord::SaleDate}, {"BoxNo", &TCarInfoRecord::BoxNo},
            {"LastInDate", &TCarInfoRecord::LastInDate}, {"ShouldMaintDate", &TCarInfoRecord::ShouldMaintDate},
            {"SaleCompany", &TCarInfoRecord::SaleCompany}, {"InsureID", &TCarInfoRecord::InsureID},
            {"iLongName", &TCarInfoRecord::iLongName}, {"InsureNo", &TCarInfoRecord::InsureNo},
            {"LinkManCertNo", &TCarInfoRecord::LinkManCertNo}, {"EconomyManID", &TCarInfoRecord::EconomyManID},
            {"EconomyMan", &TCarInfoRecord::EconomyMan}, {"ReceiveManID", &TCarInfoRecord::ReceiveManID},
            {"ReceiveManName", &TCarInfoRecord::ReceiveManName}, {"DriverName", &TCarInfoRecord::DriverName},
            {"DriverMovephone", &TCarInfoRecord::DriverMovephone},
            {"InsurePersonID", &TCarInfoRecord::InsurePersonID},
            {"InsurePersonName", &TCarInfoRecord::InsurePersonName},
            {"InsurePersonphone", &TCarInfoRecord::InsurePersonphone},
        };
        for (const auto& t : texts)
            car.*t.field = fieldText(ds, t.name);
        const TField* mode = ds.FindField(QStringLiteral("ApplyPriceMode"));
        car.ApplyPriceMode = mode && !mode->IsNull() ? int(mode->AsInteger()) : 0;
        car.PreReceiveSumTo = fieldFloat(ds, "PreReceiveSumTo");
        car.ReceiveSumTo = fieldFloat(ds, "ReceiveSumTo");
        car.MileageOnSale = fieldFloat(ds, "MileageOnSale");
        car.LastInMileage = fieldFloat(ds, "LastInMileage");
        car.ShouldMaintMileage = fieldFloat(ds, "ShouldMaintMileage");
    } catch (const std::exception&) {
        // What was read before the failure stands.
    }
    return true;
}

TClientDataSet* LoadBasicInfo_QX(const QString& listName, QChar kind)
{
    int code = 0;
    pullBasic([&] {
        // The raw code stays in the variable while the pull sees 0 for -109, so an empty list is
        // fetched like any other and also skips the message below.
        code = SrvRepairLookupLists(kind, listName);
        // -109 is an empty list: the dataset opens on no rows.
        return code == -109 ? 0 : code;
    });
    if (code != -109 && !ShowBillResultMessageQX(code))
        return nullptr;
    // Points at the shared dataset: the caller doesn't own it, and the next lookup changes its
    // rows.
    return &basicDataSet();
}

QString GetBasicTableName_QX(QChar kind)
{
    // Kinds are matched by exact character, so a lowercase letter or an unlisted kind gives an
    // empty string.
    switch (kind.unicode()) {
    case '3':
        return QStringLiteral("AAAABZO");
    case '4':
        return QStringLiteral("AAAABZW");
    case 'J':
        return QStringLiteral("AAAACAI");
    case 'N':
        return QStringLiteral("AAAABZQ");
    case 'Q':
        return QStringLiteral("AAAACAR");
    case 'V':
        return QStringLiteral("AAAABXD");
    case 'W':
        return QStringLiteral("AAAAAFT");
    case 'X':
        return QStringLiteral("AAAACAE");
    case 'Y':
        return QStringLiteral("AAAABZI");
    default:
        return {};
    }
}

QString GetMaintainPlanTypeName(int type)
{
    // The type number is the position in this list, so the order must not change. Type 2 gives the
    // third name; -1 and 5 give an empty string.
    static const QStringList names{QStringLiteral("保养"), QStringLiteral("保修"), QStringLiteral("首保"),
                                   QStringLiteral("年审"), QStringLiteral("其它")};
    return type >= 0 && type < names.size() ? names[type] : QString();
}

QString GetFreeCountTypeName_QX(int type)
{
    // Indexed by type as well: 0 to 2 have names, anything else is empty.
    static const QStringList names{QStringLiteral("有限次"), QStringLiteral("无限次"), QStringLiteral("每月次")};
    return type >= 0 && type < names.size() ? names[type] : QString();
}

bool IsRepairBillType_QX(int billType)
{
    return billType >= 251 && billType <= 255;
}

double HoursBetween_QX(const QDateTime& later, const QDateTime& earlier)
{
    // Fractions are kept: 90 minutes is 5400000 ms, which gives 1.5. The result is negative when
    // the first argument is the earlier time.
    return double(earlier.msecsTo(later)) / 3600000.0;
}

namespace syspublicqx {

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // The first pattern that fits the whole text wins. "2024-3-5" fails those wanting two-digit
    // months or a time and is taken by "yyyy-M-d", at midnight.
    static const char* formats[] = {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd", "yyyy-M-d H:m:s",
                                    "yyyy-M-d H:m", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // The last resort is ISO form; if that fails too, the result is invalid and callers must test
    // it.
    return QDateTime::fromString(t, Qt::ISODate);
}

// The program's Delphi-style pattern (YYYY-MM-DD hh:nn:ss) as a Qt pattern.
QString qtPattern(const QString& format)
{
    QString f = format;
    f.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"), Qt::CaseInsensitive);
    f.replace(QStringLiteral("YY"), QStringLiteral("yy"), Qt::CaseInsensitive);
    f.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    // In Qt, mm is minutes and MM is months, so nn must become mm while MM is left alone.
    f.replace(QStringLiteral("nn"), QStringLiteral("mm"));
    return f;
}

} // namespace syspublicqx

QDateTime StrToDateTimeOrNow(const QString& text)
{
    if (IsBlank(text))
        return QDateTime::currentDateTime();
    const QDateTime dt = parseDateTime(text);
    // Text that can't be read counts as now, just like blank text, so the result is always a valid
    // time.
    return dt.isValid() ? dt : QDateTime::currentDateTime();
}

QString FormatDateTimeStr(const QString& format, const QDateTime& value)
{
    return value.toString(qtPattern(format));
}

QString ReformatDateTimeText(const QString& text, const QString& format)
{
    // Blank text becomes the current time, but unreadable text gives an empty string, unlike
    // StrToDateTimeOrNow.
    const QDateTime dt = IsBlank(text) ? QDateTime::currentDateTime() : parseDateTime(text);
    return dt.isValid() ? FormatDateTimeStr(format, dt) : QString();
}

std::unique_ptr<TClientDataSet> CopyGridToDataSet_QX(const TStringExGrid& grid)
{
    wire::Packet packet;
    QList<int> designs;
    for (int c = 1; c < grid.ColCount(); ++c) {
        // The caption is found by the column's current position, the cells by its design index. If
        // design column 3 stands at position 1, the caption comes from GridCol(1) and the values
        // from GetGridCell(3, r).
        const int pos = grid.GetColByColIndex(c);
        if (pos < 0)
            continue;
        packet.fields.push_back({grid.GridCol(pos)->Caption(), wire::FieldType::Text, 50});
        // Grows in step with the packet's fields, so each row built from it has its values in
        // field order; skipped columns are missing from both.
        designs << c;
    }
    const TStringExGrid* link = grid.LinkGrid();
    for (int r = 1; r < grid.RowCount(); ++r) {
        // Stops at the first blank id, so filled rows after a gap are left out. Without a link
        // grid the dataset gets its fields but no rows.
        if (!link || IsBlank(link->GetGridCell(0, r)))
            break;
        QVariantList row;
        for (int c : designs)
            row << grid.GetGridCell(c, r);
        packet.rows.push_back(row);
    }
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(packet);
    return ds;
}

bool TRepairDropDataSet::Active() const { return m_data && m_data->Active(); }
int TRepairDropDataSet::FieldIndex(const QString& fieldName) const
{
    // Gives -1 for an unknown name and also when no dataset is set.
    const TField* f = m_data ? m_data->FindField(fieldName) : nullptr;
    return f ? f->Index() : -1;
}
// Moving and reading go straight to the dataset, so one must be set before these are called;
// Active() tells whether it is.
void TRepairDropDataSet::First() { m_data->First(); }
bool TRepairDropDataSet::Eof() const { return m_data->Eof(); }
void TRepairDropDataSet::Next() { m_data->Next(); }
QVariant TRepairDropDataSet::FieldValue(int field) const { return m_data->Fields(field).Value(); }
int TRepairDropDataSet::RecordCount() const { return m_data ? m_data->RecordCount() : 0; }
// Going through Active() covers both a null and a closed dataset, so a loop over the fields then
// runs zero times.
int TRepairDropDataSet::FieldCount() const { return Active() ? m_data->FieldCount() : 0; }
QString TRepairDropDataSet::FieldName(int field) const { return m_data->Fields(field).FieldName(); }
bool TRepairDropDataSet::FieldVisible(int field) const
{
    // Case is ignored, and "_VALUE" hides a column wherever it occurs in the name, as in
    // Price_Value. Hidden columns can still be read through FieldIndex and FieldValue.
    const QString n = FieldName(field);
    return n.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0
           && n.compare(QLatin1String("SysRow"), Qt::CaseInsensitive) != 0
           && !n.contains(QLatin1String("_VALUE"), Qt::CaseInsensitive);
}
