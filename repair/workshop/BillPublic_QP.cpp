/*
 * Handles the extra header fields that a bill type adds to a bill window, from creating the
 * controls to storing their values. The constructor builds a hidden label and value control for
 * each known field, and Layout then shows and places those listed in HeadFields. So the list must
 * be loaded before Layout runs, or every control stays hidden. Ids and other stored values live in
 * Record while the controls show text. RememberedText holds the text on entering a field or after
 * the last pick, which is how typed text is told from picked text.
 */
#include "repair/workshop/BillPublic_QP.h"

#include "bills/framework/BaseBillForm.h"
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairMaster_QX.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace partsheader {

// The name goes into the controls' object names and is matched against HeadFields; the caption
// holds UTF-8 text, so it is converted with fromUtf8 and not fromLatin1.
struct THeadFieldDef {
    const char* name;
    const char* caption;
};
// Every header field a table may name, with its label.
constexpr THeadFieldDef kHeadFieldDefs[] = {{"Bill", "工单号"},   {"RegNO", "车牌"},   {"VinNO", "识别号"},
                                            {"OwnNO", "自编号"},  {"Person", "业务员"}, {"CarType", "车型"},
                                            {"CarYear", "年款"},  {"ServiceType", "业务类别"}, {"BackType", "退货类型"}};
// A field takes two grid columns, label then value, so a full row spans eight.
constexpr int kFieldsPerRow = 4;

// No pointers to the controls are kept: Value, Label and KindOf find them by these names, such as
// QP_Bill_Value. Renaming a control cuts it off from its field.
QString valueName(const QString& field) { return QStringLiteral("QP_") + field + QStringLiteral("_Value"); }
QString labelName(const QString& field) { return QStringLiteral("QP_") + field + QStringLiteral("_Label"); }

void stop(const QString& text)
{
    QApplication::beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

} // namespace partsheader

using namespace partsheader;

// The order of a list matters twice: Layout turns the index into a grid position, and Check
// reports the first field that blocks. In type 141 Person has index 4, so it opens the second row.
QList<TQPHeadField> PartsHeadFields_QP(int billType)
{
    const auto field = [](int kind, const char* name) { return TQPHeadField{kind, QString::fromLatin1(name)}; };
    switch (billType) {
    case 141:
        return {field(1, "Bill"),   field(0, "RegNO"),   field(0, "VinNO"),   field(0, "OwnNO"),
                field(2, "Person"), field(0, "CarType"), field(0, "CarYear"), field(0, "ServiceType")};
    case 142:
        return {field(1, "Bill"),   field(0, "RegNO"),    field(0, "VinNO"),   field(0, "OwnNO"),
                field(2, "Person"), field(6, "BackType"), field(0, "CarType"), field(0, "ServiceType")};
    case 113:
    case 116: return {field(6, "BackType")};
    default: return {};
    }
}

TPartsHeader_QP::TPartsHeader_QP(TfrmBaseBillForm& form)
    : m_form(form), m_panel(form.pnlTopBottom ? static_cast<QWidget*>(form.pnlTopBottom) : static_cast<QWidget*>(&form))
{
    auto* grid = qobject_cast<QGridLayout*>(m_panel->layout());
    // Counted once, before the fields are placed, so that repeated calls of Layout start from the
    // same row instead of moving down.
    m_baseRows = grid ? grid->rowCount() : 0;
    for (const THeadFieldDef& def : kHeadFieldDefs) {
        const QString name = QString::fromLatin1(def.name);
        auto* label = TfrmBaseBillForm::NewHeaderLabel(m_panel, labelName(name).toLatin1().constData(),
                                                       QString::fromUtf8(def.caption));
        TExEdit* value = nullptr;
        if (name == QLatin1String("BackType")) {
            auto* combo = new TExComboBox(m_panel);
            combo->setObjectName(valueName(name));
            combo->SetExStyle(ecsList);
            combo->SetItems({QStringLiteral("数量问题"), QStringLiteral("质量问题"), QStringLiteral("其他问题")});
            // The combo is not made by NewHeaderEdit, so the form's event filter is installed here
            // by hand.
            combo->installEventFilter(&m_form);
            value = combo;
        } else if (name == QLatin1String("Bill") || name == QLatin1String("Person")) {
            // Only these two fields get a pick handler, and it does nothing while the form's open
            // mode is I.
            value = m_form.NewHeaderEdit(m_panel, valueName(name).toLatin1().constData(), 100, [this](TExEdit* e) {
                if (m_form.OpenMode != QLatin1Char('I'))
                    Pick(e);
            });
        } else {
            // The order's car is shown, never typed.
            value = m_form.NewHeaderEdit(m_panel, valueName(name).toLatin1().constData(), -1, {});
            value->setReadOnly(true);
            value->setStyleSheet(QStringLiteral("background: #e8e8e8;"));
        }
        label->hide();
        value->hide();
    }
}

// Null when the panel has no such control. The return-type combo is found as well, because
// TExComboBox derives from TExEdit.
TExEdit* TPartsHeader_QP::Value(const QString& name) const { return m_panel->findChild<TExEdit*>(valueName(name)); }
QLabel* TPartsHeader_QP::Label(const QString& name) const { return m_panel->findChild<QLabel*>(labelName(name)); }

void TPartsHeader_QP::Layout()
{
    auto* grid = qobject_cast<QGridLayout*>(m_panel->layout());
    for (const THeadFieldDef& def : kHeadFieldDefs) {
        const QString name = QString::fromLatin1(def.name);
        int at = -1;
        for (int i = 0; i < HeadFields.size(); ++i)
            if (HeadFields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        QLabel* label = Label(name);
        TExEdit* value = Value(name);
        label->setVisible(at >= 0);
        value->setVisible(at >= 0);
        // Without a grid layout the fields are still shown or hidden, just not positioned.
        if (at < 0 || !grid)
            continue;
        // With 3 base rows, index 5 gives row 3 + 5 / 4 = 4 and column (5 % 4) * 2 = 2, so the
        // label goes to column 2 and the value to column 3. Adding a widget that is already in the
        // layout moves it.
        const int row = m_baseRows + at / kFieldsPerRow;
        const int col = (at % kFieldsPerRow) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(value, row, col + 1);
    }
    // The header fields come after the form's own edits.
    QWidget* previous = nullptr;
    for (const TQPHeadField& f : HeadFields)
        if (TExEdit* value = Value(f.Name)) {
            // Tab runs through the fields in list order, and EnterKey follows this same focus
            // chain.
            if (previous)
                QWidget::setTabOrder(previous, value);
            previous = value;
        }
}

// Only fields of the current bill type count. A hidden field gives -1 like a foreign control, and
// the form's own handlers then take over.
int TPartsHeader_QP::KindOf(QWidget* control) const
{
    if (!control || !control->objectName().startsWith(QLatin1String("QP_"), Qt::CaseInsensitive))
        return -1;
    for (const TQPHeadField& f : HeadFields)
        if (valueName(f.Name).compare(control->objectName(), Qt::CaseInsensitive) == 0)
            return f.Kind;
    return -1;
}

// Clears the controls of all known fields, not just the shown ones, so nothing stays behind from
// another bill type. HeadFields itself is kept.
void TPartsHeader_QP::Clear()
{
    Record = TBillMasterRecord_PM();
    RememberedText.clear();
    for (const THeadFieldDef& def : kHeadFieldDefs)
        if (TExEdit* e = Value(QString::fromLatin1(def.name)))
            e->clear();
}

void TPartsHeader_QP::fillCarFields(int carId, const QString& ownNumber, const QString& serviceType)
{
    TCarInfoRecord car;
    // An unknown car leaves the controls as they are.
    if (!LoadCarInfoRecord(carId, car) || car.IndexID == 0)
        return;
    // Hidden controls are filled too: type 142 does not list CarYear, yet its control receives the
    // text. The order's own number wins over the one in the car record.
    const auto set = [this](const char* name, const QString& text) {
        if (TExEdit* e = Value(QString::fromLatin1(name)))
            e->setText(text);
    };
    set("OwnNO", ownNumber.isEmpty() ? car.OwnNumber : ownNumber);
    set("RegNO", car.LongName);
    set("VinNO", car.VinNumber);
    set("CarType", car.CarTypeName);
    set("CarYear", car.CarYearName);
    set("ServiceType", serviceType);
}

void TPartsHeader_QP::FillFromRepairOrder(int repairOrderId)
{
    TBillMasterRecord order;
    // A bill type without header fields, or an order that cannot be loaded, leaves Record and the
    // controls unchanged.
    if (HeadFields.isEmpty() || !LoadBillMasterRecord_QX(order, repairOrderId))
        return;
    Record.QXBillID = repairOrderId;
    Record.QX_CarID = order.CarID;
    Record.QX_OwnNumber = order.OwnNumber;
    Record.QX_ServiceTypeName = order.ServiceType;
    if (TExEdit* bill = Value(QStringLiteral("Bill")))
        bill->setText(order.Number);
    // Lets Exit restore this number after stray typing, and keeps Pick from using it as a search
    // text.
    RememberedText = order.Number;
    fillCarFields(order.CarID, order.OwnNumber, order.ServiceType);
}

// Stops at the first field that blocks. If a type 141 bill lacks both order and salesperson, the
// order is reported, as Bill comes first. Display fields and the return type never block.
bool TPartsHeader_QP::Check()
{
    for (const TQPHeadField& f : HeadFields) {
        QString text;
        if (f.Kind == 1 && Record.QXBillID == 0)
            text = QStringLiteral("请选择修车单！");
        else if (f.Kind == 2 && IsBlank(Record.WorkerID))
            text = QStringLiteral("请输入业务员！");
        if (text.isEmpty())
            continue;
        // The focus is set before the message, so the user comes back to the field to be filled.
        if (TExEdit* value = Value(f.Name); value && value->isEnabled())
            value->setFocus();
        stop(text);
        return true;
    }
    return false;
}

int TPartsHeader_QP::Pick(TExEdit* value)
{
    const int kind = KindOf(value);
    // Display fields (0) and foreign controls (-1) have no picker.
    if (kind < 1)
        return -1;
    // Unchanged text is the previous choice, not a search. With A12 remembered, A12 gives an empty
    // search text, while A1 searches for A1.
    const QString search = value->text() != RememberedText ? value->text() : QString();
    if (kind == 1) {
        TBillFilter filter(search, search);
        TBaseArray_QX picks;
        // The extra condition limits the list to bill types 251 and 255 at step 2. Cancelling
        // returns before Record is touched.
        if (!SelectBasic_QX(QLatin1Char('5'), &filter, 0, picks, QStringLiteral(" AND (BillType = 251 OR BillType = 255) AND BillStep = 2")) ||
            picks.isEmpty())
            return -1;
        FillFromRepairOrder(picks.first().IndexID);
        // Fires only on this path; a direct call of FillFromRepairOrder does not trigger it.
        if (OnOrderPicked)
            OnOrderPicked();
        return 0;
    }
    if (kind == 2) {
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), search, QStringLiteral("00000"), QString(), 0, 0, picks) ||
            picks.isEmpty())
            return -1;
        Record.WorkerID = picks.first().SelfID;
        value->setText(picks.first().LongName);
        RememberedText = value->text();
        return 0;
    }
    // The return type ends here: it has no picker window, which counts as success.
    return 0;
}

void TPartsHeader_QP::Exit(TExEdit* value)
{
    switch (KindOf(value)) {
    case 1:
        if (IsBlank(value->text())) {
            // Emptying the number unlinks the order, so Check will ask for one again.
            Record.QXBillID = Record.QX_CarID = 0;
            Record.QX_OwnNumber.clear();
            Record.QX_ServiceTypeName.clear();
        } else if (Record.QXBillID != 0) {
            // A number typed without a pick gives way to the order picked.
            value->setText(RememberedText);
        } else {
            // No order is linked, so a number that was merely typed cannot stay.
            value->clear();
        }
        break;
    case 2:
        if (IsBlank(value->text()))
            Record.WorkerID.clear();
        break;
    // Leaving the field copies the combo's text into Record, from where SaveExtras sends it.
    case 6: Record.BackType = value->text(); break;
    default: break;
    }
}

void TPartsHeader_QP::LoadExtras(int billId)
{
    try {
        TClientDataSet ds;
        PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), [&] {
            return ResultCode(CallServer(15001, {GetUserID(), GetCompanyID(), billId, 0}));
        });
        // A bill without an extra row keeps the Record it had, which InitBill cleared beforehand.
        if (!ds.Active() || ds.RecordCount() == 0)
            return;
        ds.First();
        const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
        Record.QXBillID = int(ds.FieldByName(QStringLiteral("QXBillID")).AsInteger());
        Record.QX_CarID = int(ds.FieldByName(QStringLiteral("QX_CarID")).AsInteger());
        Record.QX_OwnNumber = text("QX_OwnNumber");
        Record.QX_ServiceTypeName = text("QX_ServiceTypeName");
        Record.WorkerID = text("WorkerID");
        Record.CurrencyCode = text("CurrencyCode");
        Record.CurrencyName = text("CurrencyName");
        Record.ExtraText = text("ExtraText");
        Record.ExtraValue = ds.FieldByName(QStringLiteral("ExtraValue")).AsFloat();
        Record.BackType = text("BackType");
        Record.BackReason = text("BackReason");
        Record.QP_CarID = int(ds.FieldByName(QStringLiteral("QP_CarID")).AsInteger());
        Record.QP_OwnNumber = text("QP_OwnNumber");
        const auto set = [this](const char* name, const QString& value) {
            if (TExEdit* e = Value(QString::fromLatin1(name)))
                e->setText(value);
        };
        // The car's display fields have no branch of their own: they depend on the order and are
        // filled with it under kind 1.
        for (const TQPHeadField& f : HeadFields) {
            if (f.Kind == 1) {
                set("Bill", text("Number"));
                RememberedText = text("Number");
                set("OwnNO", Record.QX_OwnNumber);
                set("RegNO", text("QX_cLongName"));
                set("VinNO", text("QX_VinNumber"));
                set("CarType", text("QX_CarTypeName"));
                set("ServiceType", Record.QX_ServiceTypeName);
                set("CarYear", text("QX_CarYearName"));
            } else if (f.Kind == 2) {
                set("Person", text("WorkerName"));
            } else if (f.Kind == 6) {
                set("BackType", Record.BackType);
            }
        }
    } catch (const std::exception&) {
        // The bill opens without its extra fields.
    }
}

// Of the linked order only its id is sent, not the car details. Values without a control here,
// such as the currency and the return reason, go back as LoadExtras read them, so saving again
// does not blank them.
void TPartsHeader_QP::SaveExtras(int billId)
{
    try {
        CallServer(15002, {GetUserID(), GetCompanyID(), 1, billId, Record.QXBillID, Record.WorkerID, Record.CurrencyCode,
                           Record.CurrencyName, QString(), Record.ExtraText, Record.ExtraValue, Record.BackType,
                           Record.BackReason, Record.QP_CarID, 0});
    } catch (const std::exception&) {
        // The bill stands as saved; only its extra fields are missing.
    }
}

void TPartsHeader_QP::EnterKey(TExEdit* value)
{
    // With nothing remembered, Enter opens the picker even on an empty field. After a pick the
    // text equals RememberedText, so the next Enter only moves on.
    if (value && (RememberedText.isEmpty() || value->text() != RememberedText) && m_form.OpenMode != QLatin1Char('I'))
        Pick(value);
    // The focus moves on even when the pick was cancelled.
    if (value)
        if (QWidget* next = value->nextInFocusChain())
            next->setFocus(Qt::TabFocusReason);
}
