// The complaint feedback and product problem dialogs, and what the service record dialogs
// share: the picker edits, Enter moving on, the checked date pickers and the partner's contact.
#include "bills/service/uEditCallService.h"
#include "bills/service/ServiceRefusal.h"

#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDateTime>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

namespace ycb::service {

TRecordPicker::TRecordPicker(QLineEdit* edit, QChar kind, TPicked picked)
    : QObject(edit), Edit(edit), m_kind(kind), m_picked(std::move(picked))
{
    QAction* a = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    a->setObjectName(edit->objectName() + QStringLiteral("Button"));
    a->setText(QStringLiteral("…"));
    connect(a, &QAction::triggered, this, [this] { Pick(QLatin1Char('0')); });
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this] { Leave(); });
}

void TRecordPicker::Pick(QChar searchMode)
{
    if (!Edit->isEnabled())
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(m_kind, searchMode, Edit->text(), QStringLiteral("00000"), QString(), 0, 1, picks) || picks.isEmpty())
        return;
    const ycb::TBaseRecord& r = picks.first();
    Set(r.SelfID, r.LongName);
    if (m_picked)
        m_picked(r);
}

void TRecordPicker::Leave()
{
    if (Edit->text().trimmed().isEmpty())
        ID.clear();
}

void TRecordPicker::Set(const QString& id, const QString& name)
{
    ID = id;
    Edit->setText(name);
}

bool TRecordPicker::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Edit && e->type() == QEvent::MouseButtonDblClick) {
        Pick(QLatin1Char('0'));
        return true;
    }
    return QObject::eventFilter(watched, e);
}

namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QDialog& dialog, std::function<void(QObject*)> enter) : QObject(&dialog), m_dialog(dialog), m_enter(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (qobject_cast<QPushButton*>(watched))
            return false;
        if (m_enter)
            m_enter(watched);
        if (auto* w = qobject_cast<QWidget*>(watched); w && m_dialog.isVisible()) {
            QWidget* next = w->nextInFocusChain();
            while (next && next != w && !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()))
                next = next->nextInFocusChain();
            if (next)
                next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }

private:
    QDialog& m_dialog;
    std::function<void(QObject*)> m_enter;
};

} // namespace

DoubleClickRuns::DoubleClickRuns(QWidget* widget, std::function<void()> run) : QObject(widget), m_run(std::move(run))
{
    widget->installEventFilter(this);
}

bool DoubleClickRuns::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && watched == parent()) {
        m_run();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

void EnterMovesOn(QDialog& dialog, const std::function<void(QObject*)>& enter)
{
    auto* f = new EnterFilter(dialog, enter);
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(f);
}

QString TCheckedDateTime::Text() const
{
    if (!Check->isChecked())
        return {};
    return Date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + Time->time().toString(QStringLiteral("hh:mm:ss"));
}

void TCheckedDateTime::SetText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        Date->setDate(d);
    const QTime tm = QTime::fromString(t.mid(11, 8), QStringLiteral("hh:mm:ss"));
    if (tm.isValid())
        Time->setTime(tm);
    Check->setChecked(true);
}

QHBoxLayout* DialogButtons(QDialog* dialog, TPrintButton*& print, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    print = new TPrintButton(dialog);
    print->setObjectName(QStringLiteral("PrintButton"));
    print->setText(QStringLiteral("打印"));
    ok = new QPushButton(QStringLiteral("保存(&S)"), dialog);
    ok->setObjectName(QStringLiteral("Ok_Button"));
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("Cancel_Button"));
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

void WarnBox(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
}

bool LoadPartnerContact(const QString& partnerId, TPartnerContact& contact)
{
    TClientDataSet ds;
    const int r = PrepareSQLInto(ds, QStringLiteral("Select * From AAAAAMR(") + QuotedSql(GetUserID()) + QStringLiteral(") where [SelfID]= ")
                                         + QuotedSql(partnerId));
    if (r < 0)
        return false;
    contact = {};
    if (ds.Active() && !ds.IsEmpty()) {
        ds.First();
        contact.Telephone = FieldText(ds, "Telephone");
        contact.LinkMan = FieldText(ds, "LinkMan");
        contact.Address = FieldText(ds, "Address");
    }
    ds.Close();
    return true;
}

} // namespace ycb::service

using namespace ycb::service;

namespace {

// A person, client or goods counts as chosen when its ID is neither blank nor "0".
bool chosen(const QString& id)
{
    const QString t = id.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0, bool enabled = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setEnabled(enabled);
    return e;
}

QPlainTextEdit* memo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(48);
    return m;
}

// The text of a memo, at most 256 characters as the stored field holds.
QString memoText(const QPlainTextEdit* m) { return m->toPlainText().left(256); }

TCheckedDateTime dateTimePair(QWidget* parent, const char* date, const char* time)
{
    TCheckedDateTime p;
    p.Check = new QCheckBox(parent);
    p.Check->setObjectName(QLatin1String(date) + QStringLiteral("Check"));
    p.Date = new QDateEdit(parent);
    p.Date->setObjectName(QLatin1String(date));
    p.Date->setCalendarPopup(true);
    p.Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    p.Date->setDate(GetBusinessDate());
    p.Time = new QTimeEdit(parent);
    p.Time->setObjectName(QLatin1String(time));
    p.Time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    p.Time->setTime(QTime::currentTime());
    return p;
}

QWidget* inRow(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : widgets)
        h->addWidget(c);
    h->addStretch(1);
    return w;
}

} // namespace

TfrmEditCallService::TfrmEditCallService(QWidget* parent, QChar kind) : TfrmBaseEditForm(parent), Kind(kind)
{
    const bool c = Complaint();
    setObjectName(c ? QStringLiteral("frmEditCallService") : QStringLiteral("frmEditTestBug"));
    setWindowTitle(c ? QStringLiteral("投诉反馈记录") : QStringLiteral("产品问题记录"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    int r = 0;
    const auto add = [&](const QString& label, QWidget* w, int col = 0, int span = 1) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        g->addWidget(l, r, col * 2);
        g->addWidget(w, r, col * 2 + 1, 1, span);
    };
    edtBillNumber = lineEdit(this, "edtBillNumber", 40);
    edtServiceBillID = lineEdit(this, "edtServiceBillID");
    edtClientName = lineEdit(this, "edtClientName", 66);
    AddressEdit = lineEdit(this, "AddressEdit", 0, false);
    LinkManEdit = lineEdit(this, "LinkManEdit", 0, false);
    TelEdit = lineEdit(this, "TelEdit", 0, false);
    edtWareName = lineEdit(this, "edtWareName", 66);
    StandardEdit = lineEdit(this, "StandardEdit", 0, false);
    TypeEdit = lineEdit(this, "TypeEdit", 0, false);
    Qty_Edit = lineEdit(this, "Qty_Edit");
    Qty_Edit->setText(QStringLiteral("0"));
    edtWareDate = lineEdit(this, "edtWareDate");
    edtWareSerial = lineEdit(this, "edtWareSerial");
    edtServiceName = lineEdit(this, "edtServiceName", 66);
    memTrouble = memo(this, "memTrouble");
    memResolvent = memo(this, "memResolvent");
    memOpinion = memo(this, "memOpinion");
    memMemo = memo(this, "memMemo");
    cbxApprove = new QComboBox(this);
    cbxApprove->setObjectName(QStringLiteral("cbxApprove"));
    cbxApprove->setEditable(true);
    cbxApprove->addItems({QStringLiteral("满　意"), QStringLiteral("一　般"), QStringLiteral("不满意")});
    cbxApprove->setCurrentText(QStringLiteral("满　意"));
    Answer = dateTimePair(this, "AnswerDate1", "AnswerTime1");
    Over = dateTimePair(this, "OverDate1", "OverTime1");

    if (c) {
        add(QStringLiteral("编号"), edtBillNumber);
        add(QStringLiteral("原上门服务单"), edtServiceBillID, 1);
        ++r;
        add(QStringLiteral("单位全名"), edtClientName, 0, 3);
        ++r;
        add(QStringLiteral("单位地址"), AddressEdit, 0, 3);
        ++r;
        add(QStringLiteral("联 系 人"), LinkManEdit);
        add(QStringLiteral("单位电话"), TelEdit, 1);
        ++r;
        add(QStringLiteral("商品全名"), edtWareName, 0, 3);
        ++r;
        add(QStringLiteral("商品规格"), StandardEdit);
        add(QStringLiteral("商品型号"), TypeEdit, 1);
        ++r;
        add(QStringLiteral("商品数量"), Qty_Edit);
        add(QStringLiteral("购买日期"), edtWareDate, 1);
        ++r;
        add(QStringLiteral("序 列 号"), edtWareSerial, 0, 3);
        ++r;
        add(QStringLiteral("客户问题"), memTrouble, 0, 3);
        ++r;
        add(QStringLiteral("解决方法"), memResolvent, 0, 3);
        ++r;
        add(QStringLiteral("完成情况"), cbxApprove);
        add(QStringLiteral("服务人员"), edtServiceName, 1);
        ++r;
        add(QStringLiteral("客户意见"), memOpinion, 0, 3);
        ++r;
        add(QStringLiteral("备　　注"), memMemo, 0, 3);
        ++r;
        add(QStringLiteral("开始时间"), inRow(this, {Answer.Check, Answer.Date, Answer.Time}));
        add(QStringLiteral("完成时间"), inRow(this, {Over.Check, Over.Date, Over.Time}), 1);
    } else {
        add(QStringLiteral("原上门服务单"), edtServiceBillID, 0, 3);
        ++r;
        add(QStringLiteral("产品名称"), edtWareName, 0, 3);
        ++r;
        add(QStringLiteral("产品问题"), memTrouble, 0, 3);
        ++r;
        add(QStringLiteral("解决方法"), memResolvent, 0, 3);
        ++r;
        add(QStringLiteral("备　　注"), memMemo, 0, 3);
        ++r;
        add(QStringLiteral("负责人员"), edtServiceName);
        lblTestMan = new QLabel(GetUserName(), this);
        lblTestMan->setObjectName(QStringLiteral("lblTestMan"));
        add(QStringLiteral("记录人员"), lblTestMan, 1);
        ++r;
        add(QStringLiteral("记录时间"), inRow(this, {Answer.Check, Answer.Date, Answer.Time}));
        add(QStringLiteral("修改时间"), inRow(this, {Over.Check, Over.Date, Over.Time}), 1);
        for (QWidget* w : std::initializer_list<QWidget*>{edtBillNumber, edtClientName, AddressEdit, LinkManEdit, TelEdit, StandardEdit,
                                                          TypeEdit, Qty_Edit, edtWareDate, edtWareSerial, memOpinion, cbxApprove})
            w->hide();
    }

    root->addLayout(ycb::service::DialogButtons(this, PrintButton, Ok_Button, Cancel_Button));

    StringExGrid1 = new TStringExGrid(this);
    StringExGrid1->setObjectName(QStringLiteral("StringExGrid1"));
    StringExGrid1->SetColCount(2);
    StringExGrid1->hide();

    ServicePicker = new TRecordPicker(edtServiceName, QLatin1Char('E'));
    WarePicker = new TRecordPicker(edtWareName, QLatin1Char('P'), [this](const ycb::TBaseRecord& w) {
        if (Complaint()) {
            StandardEdit->setText(w.Standard);
            TypeEdit->setText(w.WareType);
        }
    });
    if (c)
        ClientPicker = new TRecordPicker(edtClientName, QLatin1Char('B'), [this](const ycb::TBaseRecord& p) { fillContact(p.SelfID); });

    // The service bill's edit is a picker of its own; left empty it names no bill.
    QAction* billButton = edtServiceBillID->addAction(QIcon(), QLineEdit::TrailingPosition);
    billButton->setObjectName(QStringLiteral("edtServiceBillIDButton"));
    billButton->setText(QStringLiteral("…"));
    connect(billButton, &QAction::triggered, this, &TfrmEditCallService::PickServiceBill);
    connect(edtServiceBillID, &QLineEdit::editingFinished, this, [this] {
        if (edtServiceBillID->text().trimmed().isEmpty())
            ServerBillID = 0;
    });
    new DoubleClickRuns(edtServiceBillID, [this] { PickServiceBill(); });

    EnterMovesOn(*this, [this](QObject* w) {
        if (w == edtServiceBillID)
            PickServiceBill();
        for (TRecordPicker* p : {ServicePicker, ClientPicker, WarePicker})
            if (p && w == p->Edit)
                p->Pick(QLatin1Char('2'));
    });
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditCallService::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, c ? 640 : 420);
    FormCreate();
}

TfrmEditCallService::~TfrmEditCallService() = default;

void TfrmEditCallService::fillContact(const QString& partnerId)
{
    TPartnerContact contact;
    if (!LoadPartnerContact(partnerId, contact))
        return;
    TelEdit->setText(contact.Telephone);
    LinkManEdit->setText(contact.LinkMan);
    AddressEdit->setText(contact.Address);
}

void TfrmEditCallService::LoadRecord(TClientDataSet& records)
{
    if (!records.Active() || records.RecNo() < 1)
        return;
    const auto text = [&](const char* f) { return FieldText(records, f); };
    IndexID = records.FieldByName(QStringLiteral("IndexID")).AsInteger();
    ServerBillID = ParseInt(text("ServerBillID"));
    edtServiceBillID->setText(text("ServerBillNumber"));
    ServicePicker->Set(text("ServiceRenID"), text("ServiceName"));
    WarePicker->Set(text("WareID"), text("WareName"));
    memTrouble->setPlainText(text("Trouble"));
    memResolvent->setPlainText(text("Resolvent"));
    memMemo->setPlainText(text("Memo"));
    Answer.SetText(text("AnswerTime"));
    Over.SetText(text("OverTime"));
    if (!Complaint())
        return;
    edtBillNumber->setText(text("CodeName"));
    ClientPicker->Set(text("ClientID"), text("ClientName"));
    AddressEdit->setText(text("CAddress"));
    LinkManEdit->setText(text("CLinkMan"));
    TelEdit->setText(text("CTelephone"));
    StandardEdit->setText(text("WStandard"));
    TypeEdit->setText(text("WWareType"));
    Qty_Edit->setText(text("WareQty"));
    edtWareDate->setText(text("WareDate"));
    edtWareSerial->setText(text("WareSerial"));
    memOpinion->setPlainText(text("Opinion"));
    cbxApprove->setCurrentText(text("Approve"));
}

void TfrmEditCallService::PickServiceBill()
{
    TSourceBillPick pick;
    pick.kind = QStringLiteral("SMFW");
    pick.rightNumber = 405;
    pick.mode = 2;
    pick.companyId = GetCompanyID();
    pick.handOver = StringExGrid1;
    if (!SelectSourceBills(pick))
        return;
    const QString billId = pick.billIds.split(QLatin1Char(',')).value(0).trimmed();
    if (billId.isEmpty())
        return;
    if (Complaint())
        ClientPicker->Set(pick.clientId, pick.clientName);
    ServicePicker->Set(pick.personId, pick.personName);
    ServerBillID = ParseInt(billId);
    QString number;
    if (ycb::GetBillNumber(ServerBillID, number))
        edtServiceBillID->setText(number);
    // The picker hands the service texts over in its header values.
    memTrouble->setPlainText(pick.stockId);
    memResolvent->setPlainText(pick.stockName);
    memMemo->setPlainText(pick.summary);
    if (Complaint()) {
        memOpinion->setPlainText(pick.additionalNote);
        fillContact(pick.clientId);
    }
}

void TfrmEditCallService::Ok_ButtonClick()
{
    const auto refuse = [](const QString& text, QWidget* focus) {
        WarnBox(text);
        if (focus)
            focus->setFocus();
    };
    ServicePicker->Leave();
    WarePicker->Leave();
    if (ClientPicker)
        ClientPicker->Leave();
    if (!chosen(ServicePicker->ID))
        return refuse(QStringLiteral("必须选择服务人员！"), edtServiceName);
    if (Complaint() && !chosen(ClientPicker->ID))
        return refuse(QStringLiteral("必须选择客户名称！"), edtClientName);
    if (!chosen(WarePicker->ID))
        return refuse(QStringLiteral("必须选择产品名称！"), edtWareName);
    if (!Complaint() && !Answer.Check->isChecked())
        return refuse(QStringLiteral("必须选择记录时间！"), Answer.Date);
    if (edtServiceBillID->text().trimmed().isEmpty())
        ServerBillID = 0;
    const bool c = Complaint();
    const QDateTime now = QDateTime::currentDateTime();
    const QVariantList args{GetUserID(),
                            GetCompanyID(),
                            Mode,
                            ServerBillID,
                            IndexID,
                            c ? edtBillNumber->text() : QString(),
                            now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                            Answer.Text(),
                            Over.Text(),
                            c ? ClientPicker->ID : QString(),
                            WarePicker->ID,
                            c ? QVariant(ParseFloat(Qty_Edit->text())) : QVariant(0),
                            c ? edtWareDate->text() : QString(),
                            c ? edtWareSerial->text() : QString(),
                            memoText(memTrouble),
                            memoText(memResolvent),
                            c ? memoText(memOpinion) : QString(),
                            c ? cbxApprove->currentText() : QString(),
                            memoText(memMemo),
                            ServicePicker->ID,
                            GetUserID(),
                            QString(Kind),
                            0};
    const QVariantList done = OrRefused([&] { return CallServer(1283, args); }, RefusedReply());
    if (ResultCode(done) < 0) {
        WarnBox(QStringLiteral("保存数据出错，请检查是否录入完整！"));
        return;
    }
    Saved = true;
    accept();
}

namespace {

bool editRecord(TfrmEditCallService& form, int mode, TClientDataSet& records)
{
    form.Mode = mode == 2 ? 2 : 1;
    if (form.Mode == 2)
        form.LoadRecord(records);
    ExecModal(form);
    return form.Saved;
}

} // namespace

bool EditComplaintRecord(int mode, TClientDataSet& records)
{
    TfrmEditCallService form;
    return editRecord(form, mode, records);
}

bool EditProductProblemRecord(int mode, TClientDataSet& records)
{
    TfrmEditTestBug form;
    return editRecord(form, mode, records);
}
