#include "repair/workshop/Bill_QP_StockChange.h"

#include "bills/framework/BillOpener.h"
#include "bills/stock/StockChangeBills.h"
#include "core/lookup/BillTypes.h"
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "core/forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/workshop/BillManage_QX.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace partsbill {

struct THeadFieldDef {
    const char* name;
    const char* caption;
};
// Every header field a table may name, with its label.
constexpr THeadFieldDef kHeadFieldDefs[] = {{"Bill", "工单号"},   {"RegNO", "车牌"},   {"VinNO", "识别号"},
                                            {"OwnNO", "自编号"},  {"Person", "业务员"}, {"CarType", "车型"},
                                            {"CarYear", "年款"},  {"ServiceType", "业务类别"}, {"BackType", "退货类型"}};
constexpr int kFieldsPerRow = 4;

QString valueName(const QString& field) { return QStringLiteral("QP_") + field + QStringLiteral("_Value"); }
QString labelName(const QString& field) { return QStringLiteral("QP_") + field + QStringLiteral("_Label"); }

void stop(const QString& text)
{
    QApplication::beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

} // namespace partsbill

using namespace partsbill;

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
    default: return {};
    }
}

QString PartsStockCaption_QP(int billType)
{
    switch (billType) {
    case 141: return QStringLiteral("汽配维修出库单");
    case 142: return QStringLiteral("汽配维修退货单");
    case 144: return QStringLiteral("其他入库单");
    case 145: return QStringLiteral("其他出库单");
    case 146: return QStringLiteral("低值易耗品领用单");
    case 147: return QStringLiteral("低值易耗品退还单");
    case 161: return QStringLiteral("汽配借进单");
    case 164: return QStringLiteral("汽配借出单");
    case 232: return QStringLiteral("汽配工具归还单");
    default: return {};
    }
}

TfrmBill_QP_StockChange::TfrmBill_QP_StockChange(QWidget* parent) : TfrmBillStockChange(parent)
{
    setObjectName(QStringLiteral("frmBill_QP_StockChange"));
    QWidget* top = pnlTopBottom ? static_cast<QWidget*>(pnlTopBottom) : this;
    auto* grid = qobject_cast<QGridLayout*>(top->layout());
    m_baseRows = grid ? grid->rowCount() : 0;
    for (const THeadFieldDef& def : kHeadFieldDefs) {
        const QString name = QString::fromLatin1(def.name);
        auto* label = NewHeaderLabel(top, labelName(name).toLatin1().constData(), QString::fromUtf8(def.caption));
        TExEdit* value = nullptr;
        if (name == QLatin1String("BackType")) {
            auto* combo = new TExComboBox(top);
            combo->setObjectName(valueName(name));
            combo->SetExStyle(ecsList);
            combo->SetItems({QStringLiteral("数量问题"), QStringLiteral("质量问题"), QStringLiteral("其他问题")});
            combo->installEventFilter(this);
            value = combo;
        } else if (name == QLatin1String("Bill") || name == QLatin1String("Person")) {
            value = NewHeaderEdit(top, valueName(name).toLatin1().constData(), 100,
                                  [this](TExEdit* e) { HeaderEditDblClick(e); });
        } else {
            // The order's car is shown, never typed.
            value = NewHeaderEdit(top, valueName(name).toLatin1().constData(), -1, {});
            value->setReadOnly(true);
            value->setStyleSheet(QStringLiteral("background: #e8e8e8;"));
        }
        label->hide();
        value->hide();
    }
}

TExEdit* TfrmBill_QP_StockChange::HeadValue(const QString& name) const { return findChild<TExEdit*>(valueName(name)); }
QLabel* TfrmBill_QP_StockChange::HeadLabel(const QString& name) const { return findChild<QLabel*>(labelName(name)); }

void TfrmBill_QP_StockChange::LoadHeadControl(int billType) { HeadFields = PartsHeadFields_QP(billType); }

void TfrmBill_QP_StockChange::LayoutHeadFields()
{
    QWidget* top = pnlTopBottom ? static_cast<QWidget*>(pnlTopBottom) : this;
    auto* grid = qobject_cast<QGridLayout*>(top->layout());
    for (const THeadFieldDef& def : kHeadFieldDefs) {
        const QString name = QString::fromLatin1(def.name);
        int at = -1;
        for (int i = 0; i < HeadFields.size(); ++i)
            if (HeadFields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        QLabel* label = HeadLabel(name);
        TExEdit* value = HeadValue(name);
        label->setVisible(at >= 0);
        value->setVisible(at >= 0);
        if (at < 0 || !grid)
            continue;
        const int row = m_baseRows + at / kFieldsPerRow;
        const int col = (at % kFieldsPerRow) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(value, row, col + 1);
    }
    // The header fields come after the form's own edits.
    QWidget* previous = nullptr;
    for (const TQPHeadField& f : HeadFields)
        if (TExEdit* value = HeadValue(f.Name)) {
            if (previous)
                setTabOrder(previous, value);
            previous = value;
        }
}

int TfrmBill_QP_StockChange::headKindOf(QWidget* control) const
{
    if (!control || !control->objectName().startsWith(QLatin1String("QP_"), Qt::CaseInsensitive))
        return -1;
    for (const TQPHeadField& f : HeadFields)
        if (valueName(f.Name).compare(control->objectName(), Qt::CaseInsensitive) == 0)
            return f.Kind;
    return -1;
}

void TfrmBill_QP_StockChange::fillCarFields(int carId, const QString& ownNumber, const QString& serviceType)
{
    TCarInfoRecord car;
    if (!LoadCarInfoRecord(carId, car) || car.IndexID == 0)
        return;
    const auto set = [this](const char* name, const QString& text) {
        if (TExEdit* e = HeadValue(QString::fromLatin1(name)))
            e->setText(text);
    };
    set("OwnNO", ownNumber.isEmpty() ? car.OwnNumber : ownNumber);
    set("RegNO", car.LongName);
    set("VinNO", car.VinNumber);
    set("CarType", car.CarTypeName);
    set("CarYear", car.CarYearName);
    set("ServiceType", serviceType);
}

void TfrmBill_QP_StockChange::FillHeadFieldsFromRepairOrder(int repairOrderId)
{
    TBillMasterRecord order;
    if (HeadFields.isEmpty() || !LoadBillMasterRecord_QX(order, repairOrderId))
        return;
    Record.QXBillID = repairOrderId;
    Record.QX_CarID = order.CarID;
    Record.QX_OwnNumber = order.OwnNumber;
    Record.QX_ServiceTypeName = order.ServiceType;
    if (TExEdit* bill = HeadValue(QStringLiteral("Bill")))
        bill->setText(order.Number);
    RememberedText = order.Number;
    fillCarFields(order.CarID, order.OwnNumber, order.ServiceType);
}

bool TfrmBill_QP_StockChange::CheckHeadFields()
{
    for (const TQPHeadField& f : HeadFields) {
        QString text;
        if (f.Kind == 1 && Record.QXBillID == 0)
            text = QStringLiteral("请选择修车单！");
        else if (f.Kind == 2 && IsBlank(Record.WorkerID))
            text = QStringLiteral("请输入业务员！");
        if (text.isEmpty())
            continue;
        if (TExEdit* value = HeadValue(f.Name); value && value->isEnabled())
            value->setFocus();
        stop(text);
        return true;
    }
    return false;
}

int TfrmBill_QP_StockChange::PickHeadField(TExEdit* value)
{
    const int kind = headKindOf(value);
    if (kind < 1)
        return -1;
    const QString search = value->text() != RememberedText ? value->text() : QString();
    if (kind == 1) {
        TBillFilter filter(search, search);
        TBaseArray_QX picks;
        if (!SelectBasic_QX(QLatin1Char('5'), &filter, 0, picks, QStringLiteral(" AND (BillType = 251 OR BillType = 255) AND BillStep = 2")) ||
            picks.isEmpty())
            return -1;
        FillHeadFieldsFromRepairOrder(picks.first().IndexID);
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
    return 0;
}

void TfrmBill_QP_StockChange::ExitHeadField(TExEdit* value)
{
    switch (headKindOf(value)) {
    case 1:
        if (IsBlank(value->text())) {
            Record.QXBillID = Record.QX_CarID = 0;
            Record.QX_OwnNumber.clear();
            Record.QX_ServiceTypeName.clear();
        } else if (Record.QXBillID != 0) {
            // A number typed without a pick gives way to the order picked.
            value->setText(RememberedText);
        } else {
            value->clear();
        }
        break;
    case 2:
        if (IsBlank(value->text()))
            Record.WorkerID.clear();
        break;
    case 6: Record.BackType = value->text(); break;
    default: break;
    }
}

// ---- the bill framework's hooks ----------------------------------------------------------------

void TfrmBill_QP_StockChange::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBillStockChange::OpenBill(billType, billId, state, mode);
    const QString caption = PartsStockCaption_QP(billType);
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
        if (lblCaption)
            lblCaption->setText(caption);
    }
}

void TfrmBill_QP_StockChange::InitBill(int billType, int billId, QChar state)
{
    setUpdatesEnabled(false);
    Record = TBillMasterRecord_PM();
    RememberedText.clear();
    for (const THeadFieldDef& def : kHeadFieldDefs)
        if (TExEdit* e = HeadValue(QString::fromLatin1(def.name)))
            e->clear();
    setUpdatesEnabled(true);
    TfrmBillStockChange::InitBill(billType, billId, state);
}

bool TfrmBill_QP_StockChange::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBillStockChange::CheckBillBeforeSave(saveKind))
        return true;
    return CheckHeadFields();
}

void TfrmBill_QP_StockChange::LoadBillExtras(int billId)
{
    TfrmBillStockChange::LoadBillExtras(billId);
    try {
        TClientDataSet ds;
        PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), [&] {
            return ResultCode(CallServer(15001, {GetUserID(), GetCompanyID(), billId, 0}));
        });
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
            if (TExEdit* e = HeadValue(QString::fromLatin1(name)))
                e->setText(value);
        };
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

void TfrmBill_QP_StockChange::SaveBillExtras(int billId)
{
    TfrmBillStockChange::SaveBillExtras(billId);
    try {
        CallServer(15002, {GetUserID(), GetCompanyID(), 1, billId, Record.QXBillID, Record.WorkerID, Record.CurrencyCode,
                           Record.CurrencyName, QString(), Record.ExtraText, Record.ExtraValue, Record.BackType,
                           Record.BackReason, Record.QP_CarID, 0});
    } catch (const std::exception&) {
        // The bill stands as saved; only its extra fields are missing.
    }
}

void TfrmBill_QP_StockChange::ShowBillPostError(int code, const QString& wareId, const QString& partnerId,
                                                const QString& stockId, const QString& fifth)
{
    ShowPostError_QX(code, wareId, partnerId, stockId, fifth);
}

void TfrmBill_QP_StockChange::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    TfrmBillStockChange::GetNextHeaderEdit(control, previous, kind, next);
    if ((BillType == 141 || BillType == 142) && control == stock_edit)
        next = HeadValue(QStringLiteral("Bill"));
}

void TfrmBill_QP_StockChange::HeaderEditEnter(QWidget* edit)
{
    if (headKindOf(edit) < 0) {
        TfrmBillStockChange::HeaderEditEnter(edit);
        return;
    }
    if (auto* e = qobject_cast<TExEdit*>(edit))
        RememberedText = e->text();
}

void TfrmBill_QP_StockChange::HeaderEditExit(QWidget* edit)
{
    if (headKindOf(edit) < 0) {
        TfrmBillStockChange::HeaderEditExit(edit);
        return;
    }
    if (auto* e = qobject_cast<TExEdit*>(edit))
        ExitHeadField(e);
}

void TfrmBill_QP_StockChange::HeaderEditDblClick(QWidget* edit)
{
    if (headKindOf(edit) < 0) {
        TfrmBillStockChange::HeaderEditDblClick(edit);
        return;
    }
    if (OpenMode != QLatin1Char('I'))
        if (auto* e = qobject_cast<TExEdit*>(edit))
            PickHeadField(e);
}

bool TfrmBill_QP_StockChange::HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers modifiers)
{
    if (headKindOf(edit) < 0)
        return TfrmBillStockChange::HeaderEditKeyDown(edit, key, modifiers);
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto* e = qobject_cast<TExEdit*>(edit);
    if (e && (RememberedText.isEmpty() || e->text() != RememberedText))
        HeaderEditDblClick(e);
    focusNextChild();
    return true;
}

TfrmBill_QP_StockChange* OpenStockChangeBill_QP(int billType, int billId, QChar state, QChar action,
                                                const std::function<void()>& onSaved, int repairOrderId)
{
    auto* form = new TfrmBill_QP_StockChange;
    if (onSaved)
        form->FOnBillSaved = [onSaved](TfrmBaseBillForm*, int, int, int) { onSaved(); };
    form->LoadHeadControl(billType);
    form->LayoutHeadFields();
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, state, action);
    if (!form->FKeepOpen)
        return nullptr;
    if (repairOrderId != 0)
        form->FillHeadFieldsFromRepairOrder(repairOrderId);
    form->ShowInMdiArea();
    return form;
}

void InstallPartsBills()
{
    using namespace ycb::bills;
    // The stock family's own opener turns auto-parts items into its standard window; installed
    // first, it runs after the pass-through below, which takes them to the variant.
    InstallStockChangeBills();
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::StockChange)
                return OpenBillByType_QX(client, billType, 0, QLatin1Char('B'), QLatin1Char('E'), 1, {});
            return previous(client, billType, variant);
        };
    }
    RegisterPartsVariantOpener(BillFamily::StockChange, [](const BillOpenRequest& r) {
        OpenStockChangeBill_QP(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                               r.onChange ? std::function<void()>(r.onChange) : std::function<void()>());
    });
    TfrmBillManage_QX::Hooks().openStockBill = [](int billType, int repairOrderId, std::function<void()> onSaved) {
        OpenStockChangeBill_QP(billType, 0, QLatin1Char('B'), QLatin1Char('E'), onSaved, repairOrderId);
    };
}
