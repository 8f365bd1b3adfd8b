/*
 * Runs two modal dialogs on an existing repair order: one edits its remarks, the other links it to
 * a main car, that car's order and its insured person. The first builds its fields by bill type
 * and sends them in one server call. The second has to be loaded before it is shown; it keeps ids
 * behind its texts, the pickers set them, leaving a field brings text and id back in line, and
 * saving sends only the ids. A refused save shows a message and leaves the dialog open.
 */
#include "repair/order/RepairModifyDialogs_QX.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillMenus_QX.h"
#include "repair/order/RepairEditDialog_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTextLimit = 2600;
const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Enter moves on; Esc cancels.
class TEditDialog : public TRepairEditDialog {
public:
    // Push buttons in a dialog are auto-default, and QDialog clicks the default button on Enter.
    // Turning that off keeps Enter from saving or cancelling half-filled fields.
    explicit TEditDialog(const QString& caption) : TRepairEditDialog(caption)
    {
        for (QPushButton* b : {ok, cancel})
            b->setAutoDefault(false);
    }
    QLineEdit* edit(const char* name, const QString& label, const QString& text)
    {
        return TRepairEditDialog::edit(name, label, text, true, kTextLimit);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A line edit passes Enter on to its dialog, which moves the focus here instead of
        // accepting. Esc reaches QDialog, which rejects.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace

// Types 251 and 254 have their own sets of fields. True means the server took the data; a
// cancelled dialog gives false. The record passed in stays unchanged, so a caller showing these
// values has to load them again.
bool ShowBillModification(int billId, int billType, const TBillMasterRecord& m)
{
    if (billId == 0)
        return false;
    const bool insurance = billType == 254;
    TEditDialog d(insurance ? QStringLiteral("保险理赔单修改框") : billType == 251 ? QStringLiteral("接车单修改框")
                                                                                 : QStringLiteral("信息修改框"));
    d.setObjectName(QStringLiteral("TfrmBillModification_QX"));
    QDateTimeEdit* plan = nullptr;
    QLineEdit *driver = nullptr, *person = nullptr, *phone = nullptr, *content = nullptr, *memo = nullptr, *reason = nullptr;
    if (billType == 251) {
        plan = new QDateTimeEdit(StrToDateTimeOrNow(m.PlanOverDate), &d);
        plan->setObjectName(QStringLiteral("dateCarPlan"));
        plan->setDisplayFormat(kStamp);
        d.form->addRow(QStringLiteral("预计交车："), plan);
        person = d.edit("edtPerson", QStringLiteral("送修人："), m.SenderName);
        phone = d.edit("edtPersonTelephone", QStringLiteral("送修人手机："), m.SenderMovePhone);
        content = d.edit("edtContent", QStringLiteral("陈述："), m.GuestMemo);
        memo = d.edit("edtMemo", QStringLiteral("备注："), m.Memo);
    } else if (insurance) {
        // For an insurance claim the shared variables hold other things: person is the driver's
        // mobile, phone the accident place, content the damaged part and memo the reason of the
        // difference. The remark is therefore in reason.
        driver = d.edit("edtDriver", QStringLiteral("驾驶员："), m.DriverName);
        person = d.edit("edtPerson", QStringLiteral("驾驶员手机："), m.DriverMovephone);
        phone = d.edit("edtPersonTelephone", QStringLiteral("出险地点："), m.InsureAdventAddress);
        content = d.edit("edtContent", QStringLiteral("受损部位："), m.BreakSite);
        memo = d.edit("edtMemo", QStringLiteral("差额原因："), m.InsureOddsReason);
        reason = d.edit("edtReason", QStringLiteral("备注:"), m.Memo);
    } else {
        // The other types keep only the order's memo here.
        reason = d.edit("edtReason", QStringLiteral("备注:"), m.Memo);
    }
    bool written = false;
    const auto text = [](QLineEdit* e) { return e ? e->text() : QString(); };
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        const QString planText = plan ? plan->dateTime().toString(kStamp) : QString();
        const QString memoText = billType == 251 ? text(memo) : text(reason);
        // Each value has a fixed place in the argument list, and fields the type lacks go as empty
        // texts. With 251 the person text is the fifth argument and the ninth is empty; with 254
        // it is the other way round.
        const QVariantList r = CallServerByName(
            QStringLiteral("SrvSaveRepairRemarks"),
            {GetUserID(), GetCompanyID(), billId, planText, billType == 251 ? text(person) : QString(),
             billType == 251 ? text(phone) : QString(), billType == 251 ? text(content) : QString(), text(driver),
             insurance ? text(person) : QString(), insurance ? text(phone) : QString(), insurance ? text(content) : QString(),
             insurance ? text(memo) : QString(), memoText, 0});
        // The result code is the last element of the reply, and an empty reply counts as -1. A
        // negative code keeps the dialog open, so nothing typed is lost.
        const int code = r.isEmpty() ? -1 : r.last().toInt();
        if (code < 0) {
            ShowBillResultMessageQX(code);
            return;
        }
        written = true;
        d.accept();
    });
    ExecModal(d);
    return written;
}

// Fields and menu items come from parallel arrays whose order other code relies on: fields 0 and 1
// are the car, 2 the order, 3 the insured person; a label's tag is its index plus 1, and
// CaptionMenu picks the actions by position.
TfrmBillMaster_QX::TfrmBillMaster_QX(int billId, int billType, QWidget* parent)
    : QDialog(parent), m_billId(billId), m_billType(billType)
{
    setObjectName(QStringLiteral("TfrmBillMaster_QX"));
    setWindowTitle(QStringLiteral("主车信息"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    box->addLayout(form);
    const char* names[] = {"edtCarRegisterNo", "edtCarVINNumber", "edtBillNumber", "edtInsurePerson"};
    const char* labels[] = {"主车车牌号：", "主车识别号：", "主车维修单号：", "主车被保险人："};
    TExEdit** edits[] = {&edtCarRegisterNo, &edtCarVINNumber, &edtBillNumber, &edtInsurePerson};
    for (int i = 0; i < 4; ++i) {
        auto* e = new TExEdit(this);
        e->setObjectName(QLatin1String(names[i]));
        e->Button().SetVisible(true);
        e->installEventFilter(this);
        e->OnButtonClick = [this, i](QObject*) {
            if (i < 2)
                PickCar();
            else if (i == 2)
                PickOrder();
            else
                PickInsurePerson();
        };
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        label->setObjectName(QStringLiteral("lblMaster%1").arg(i + 1));
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label, i](const QPoint& at) {
            // The four labels share one menu, and popup returns at once, so CaptionMenu sets its
            // items anew before each showing.
            if (QMenu* menu = CaptionMenu(i + 1))
                menu->popup(label->mapToGlobal(at));
        });
        form->addRow(label, e);
        *edits[i] = e;
    }
    m_caption = new QMenu(this);
    m_caption->setObjectName(QStringLiteral("mnCaption"));
    const char* items[] = {"mnCarInfo", "mnCarHistory", "mnInsureInfo", "mnInsureARAP"};
    const char* captions[] = {"车辆信息", "车辆历史查询", "被保险人信息", "被保险人应收应付"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = m_caption->addAction(QString::fromUtf8(captions[i]));
        a->setObjectName(QLatin1String(items[i]));
        a->setData(i + 1);
        connect(a, &QAction::triggered, this, [this, i] {
            switch (i) {
            case 0: OpenBasicInfoFromBill_QX(QLatin1Char('Y'), MasterCarID); break;
            case 1:
                if (RepairOrderQueries().carHistory)
                    RepairOrderQueries().carHistory(MasterCarID);
                break;
            case 2:
                if (CheckRight(304, 1, true))
                    OpenBasicInfoFromBill(this, QLatin1Char('B'), MasterInsureID, 0);
                break;
            default:
                if (CheckRight(438, 1, true) && RepairMenuLinks().receivePay)
                    RepairMenuLinks().receivePay(MasterInsureID);
                break;
            }
        });
    }
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, cancel})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmBillMaster_QX::Load()
{
    // The zeros and empty texts keep places for the values returned, and the reply is read by
    // position: element 4 is the car id, 7 the order id, 9 the insured person's id. A reply of
    // fewer than 12 elements or with a negative last one fails before a field is changed.
    const QVariantList r = CallServerByName(QStringLiteral("SrvRepairMasterLink"),
                                            {GetUserID(), GetCompanyID(), m_billId, 0, 0, QString(), QString(), 0, QString(),
                                             QString(), QString(), 0});
    if (r.size() < 12 || r.last().toInt() < 0)
        return false;
    MasterCarID = r[4].toInt();
    edtCarRegisterNo->setText(r[5].toString());
    edtCarVINNumber->setText(r[6].toString());
    MasterBillID = r[7].toInt();
    edtBillNumber->setText(r[8].toString());
    MasterInsureID = r[9].toString();
    edtInsurePerson->setText(r[10].toString());
    // A 3 in this element makes the dialog read-only, a 2 leaves it open. The flag also stops the
    // pickers, leaveEdit and Save, not just typing.
    ReadOnly = r[3].toInt() > 2;
    for (TExEdit* e : {edtCarRegisterNo, edtCarVINNumber, edtBillNumber, edtInsurePerson})
        e->setReadOnly(ReadOnly);
    btnOK->setEnabled(!ReadOnly);
    return true;
}

void TfrmBillMaster_QX::PickCar()
{
    if (ReadOnly)
        return;
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks) || picks.isEmpty())
        return;
    // Set before the focus moves on, because leaving a car field while the id is 0 makes leaveEdit
    // clear both car texts.
    MasterCarID = int(picks.front().IndexID);
    TCarInfoRecord car;
    if (LoadCarInfoRecord(MasterCarID, car) && car.IndexID != 0) {
        edtCarRegisterNo->setText(car.LongName);
        edtCarVINNumber->setText(car.VinNumber);
    }
    edtBillNumber->setFocus();
}

void TfrmBillMaster_QX::PickOrder()
{
    if (ReadOnly)
        return;
    // Taken before the picker opens, since losing the focus can make leaveEdit clear a typed text
    // that has no id yet.
    QString typed = edtBillNumber->text();
    typed.replace(QLatin1Char('\''), QLatin1String("''"));
    // The typed text lands between two literal percent signs: A12 gives LIKE '%A12%', and a blank
    // field gives '%%', which does not narrow the numbers. Only types 251 and 255 from step 5 on
    // are offered.
    const QString extra = QStringLiteral(" AND (A.BillType = 251 OR A.BillType = 255) AND A.BillStep >= 5 AND A.Number LIKE '%%1%'")
                              .arg(typed);
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('5'), nullptr, 1, picks, extra) || picks.isEmpty())
        return;
    MasterBillID = int(picks.front().IndexID);
    edtBillNumber->setText(picks.front().LongName);
    edtInsurePerson->setFocus();
}

void TfrmBillMaster_QX::PickInsurePerson()
{
    if (ReadOnly)
        return;
    const QString text = edtInsurePerson->text();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), text.isEmpty() ? QChar(48) : QChar(50), text, QStringLiteral("00000"), QString(), 0, 0,
                     picks, 0, QString(), QString(), QString(), GetCompanyID()) ||
        picks.isEmpty())
        return;
    MasterInsureID = picks.front().SelfID;
    edtInsurePerson->setText(picks.front().LongName);
    btnOK->setFocus();
}

// Keeps text and id in step: an emptied field drops its id, and a text without an id is wiped, as
// typing alone links nothing. The car fields share one id, so with MasterCarID 7 and only the
// plate erased it stays 7.
void TfrmBillMaster_QX::leaveEdit(TExEdit* e)
{
    if (ReadOnly)
        return;
    if (e == edtCarRegisterNo || e == edtCarVINNumber) {
        if (edtCarRegisterNo->text().isEmpty() && edtCarVINNumber->text().isEmpty())
            MasterCarID = 0;
        if (MasterCarID == 0) {
            edtCarRegisterNo->clear();
            edtCarVINNumber->clear();
        }
    } else if (e == edtBillNumber) {
        if (e->text().isEmpty())
            MasterBillID = 0;
        if (MasterBillID == 0)
            e->clear();
    } else if (e == edtInsurePerson) {
        if (e->text().isEmpty())
            MasterInsureID.clear();
        if (MasterInsureID.isEmpty())
            e->clear();
    }
}

// Double-click and Enter run the field's picker and are consumed, so that Enter goes no further.
// FocusOut is only observed and passed on, because the edit itself has to process it. A read-only
// dialog gets neither.
bool TfrmBillMaster_QX::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<TExEdit*>(watched);
    if (e && !ReadOnly) {
        const bool pick = event->type() == QEvent::MouseButtonDblClick ||
                          (event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        if (pick) {
            e->OnButtonClick(e);
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            leaveEdit(e);
    }
    return QDialog::eventFilter(watched, event);
}

// Hides every item first, because the last showing may have left some visible, then shows those
// whose id is known. Label 3 has no items; null tells the caller to open no menu, as for labels 1
// and 2 with MasterCarID 0.
QMenu* TfrmBillMaster_QX::CaptionMenu(int labelTag)
{
    const auto actions = m_caption->actions();
    for (QAction* a : actions)
        a->setVisible(false);
    if ((labelTag == 1 || labelTag == 2) && MasterCarID != 0) {
        actions[0]->setVisible(true);
        actions[1]->setVisible(true);
    }
    if (labelTag == 4 && !MasterInsureID.isEmpty()) {
        actions[2]->setVisible(true);
        actions[3]->setVisible(true);
    }
    for (QAction* a : actions)
        if (a->isVisible())
            return m_caption;
    return nullptr;
}

bool TfrmBillMaster_QX::Save()
{
    if (ReadOnly)
        return false;
    // Repeated here so that the ids sent agree with the texts even without a focus change before
    // the save. One car field is enough, as leaveEdit treats both together.
    for (TExEdit* e : {edtCarRegisterNo, edtBillNumber, edtInsurePerson})
        leaveEdit(e);
    const QVariantList r = CallServerByName(QStringLiteral("SrvSaveRepairMasterLink"),
                                            {GetUserID(), GetCompanyID(), m_billId, MasterCarID, MasterBillID, MasterInsureID, 0});
    const int code = r.isEmpty() ? -1 : r.last().toInt();
    if (code < 0) {
        ShowBillResultMessageQX(code);
        return false;
    }
    Saved = true;
    return true;
}

// The result is Saved, not the dialog's exit code, so it is true only after the server accepted
// the links. When Load fails the dialog is not shown and no message comes from here.
bool ShowBillMaster(int billId, int billType, const TBillMasterRecord&)
{
    TfrmBillMaster_QX d(billId, billType);
    if (!d.Load())
        return false;
    ExecModal(d);
    return d.Saved;
}
