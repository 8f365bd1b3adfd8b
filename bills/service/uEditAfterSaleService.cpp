// The after-sale service record: the proposed number, the learned machine states and collection
// methods, the repair count of the serial number, the charges' total and the save (1280).
#include "bills/service/uEditAfterSaleService.h"
#include "bills/service/ServiceRefusal.h"

#include "controls/print/PrintMenu.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace ycb::service;

namespace {

// The text form of a date edit used in the save arguments. It has the pattern setDay reads back,
// so the two must change together.
QString dayText(const QDateEdit* d) { return d->date().toString(QStringLiteral("yyyy-MM-dd")); }

// Puts a stored date into a date edit. Only the first ten characters are read, so "2024-03-05
// 00:00:00" gives 2024-03-05 and a time part does no harm. Blank or unreadable text leaves the
// edit's date as it is, which on a freshly built form is the current day.
void setDay(QDateEdit* d, const QString& text)
{
    const QDate day = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        d->setDate(day);
}

// Adds a value to a combo's list unless it is blank or already there. findText compares whole
// texts with case by default, so two spellings that differ only in case become two entries.
void learn(QComboBox* combo, const QString& value)
{
    if (!value.trimmed().isEmpty() && combo->findText(value) < 0)
        combo->addItem(value);
}

} // namespace

// Builds the form in code. The order of the put and section calls is the order on screen, and the
// pickers come after them because each picker is tied to an edit that must already exist.
TfrmEditAfterSaleService::TfrmEditAfterSaleService(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmEditAfterSaleService"));
    setWindowTitle(QStringLiteral("售后服务记录单"));
    auto* root = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    root->addWidget(box);
    auto* g = new QGridLayout(box);
    int r = 0, c = 0;
    // Places one label and its field in the next free cell pair, three pairs to a row. With r = 2
    // the pairs take columns 0-1, 2-3 and 4-5; the third sets c back to 0 and moves r to 3.
    const auto put = [&](const char* label, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(label), box);
        l->setBuddy(w);
        g->addWidget(l, r, c * 2);
        g->addWidget(w, r, c * 2 + 1);
        if (++c == 3) {
            c = 0;
            ++r;
        }
    };
    // Starts a titled block on a row of its own, across all six columns. A partly filled row is
    // closed first: the number and the machine state leave r = 0 and c = 2, so the first title
    // goes to row 1 and its fields start on row 2. After a full row put has already moved r on, so
    // no row is skipped.
    const auto section = [&](const char* title) {
        if (c != 0)
            ++r;
        c = 0;
        g->addWidget(new QLabel(QString::fromUtf8(title), box), r++, 0, 1, 6);
    };
    const auto edit = [&](const char* name, int maxLength) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        // The limit holds for text set from a record as well as for typed text; QLineEdit cuts
        // whatever is longer.
        e->setMaxLength(maxLength);
        return e;
    };
    const auto date = [&](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), box);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const auto combo = [&](const char* name, const QStringList& items) {
        auto* b = new QComboBox(box);
        b->setObjectName(QLatin1String(name));
        // Editable, so a state or method outside the list can be typed, shown by LoadRecord and
        // saved through currentText.
        b->setEditable(true);
        b->addItems(items);
        // Filling an empty combo selects its first item. Without this reset a new record would
        // open with the first state and collection method already chosen.
        b->setCurrentIndex(-1);
        b->setEditText(QString());
        return b;
    };
    const auto check = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), box);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    edtNumber = edit("edtNumber", 40);
    cbxMachineStatus = combo("cbxMachineStatus", {QStringLiteral("维修中"), QStringLiteral("已报价"), QStringLiteral("维修完毕"),
                                                  QStringLiteral("已取走"), QStringLiteral("未修退回")});
    put("单据编号", edtNumber);
    put("机器状态", cbxMachineStatus);
    section("●返机记录");
    put("送修单位", edtSender = edit("edtSender", 66));
    put("送修人电话", edtSenderTel = edit("edtSenderTel", 50));
    put("送修日期", dtpSendDate = date("dtpSendDate"));
    put("客户名称", edtClientName = edit("edtClientName", 50));
    put("联系电话", edtClientTel = edit("edtClientTel", 50));
    put("购买日期", dtpBuyDate = date("dtpBuyDate"));
    put("商品名称", edtWare = edit("edtWare", 66));
    put("机器型号", edtWareType = edit("edtWareType", 120));
    put("序列号", edtSerialNo = edit("edtSerialNo", 120));
    cbxServiceType1 = check("cbxServiceType1", "检测");
    cbxServiceType2 = check("cbxServiceType2", "保换");
    cbxServiceType3 = check("cbxServiceType3", "保修");
    cbxServiceType4 = check("cbxServiceType4", "非保");
    // put takes a single widget per cell, so the four service type boxes share one holder. Its
    // margins are zero to line it up with the plain edits.
    auto* types = new QWidget(box);
    auto* th = new QHBoxLayout(types);
    th->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* b : {cbxServiceType1, cbxServiceType2, cbxServiceType3, cbxServiceType4})
        th->addWidget(b);
    put("服务类别", types);
    put("故障描述", edtTroubleDescribe = edit("edtTroubleDescribe", 120));
    put("维修设备", edtReparieDevice = edit("edtReparieDevice", 120));
    put("附件说明", edtAddDescribe = edit("edtAddDescribe", 120));
    put("所属单位", edtOwner = edit("edtOwner", 66));
    put("所属电话", edtOwnerTel = edit("edtOwnerTel", 50));
    put("接待人", edtReceiver = edit("edtReceiver", 66));
    section("●维修记录");
    put("检测结果", edtCheckResult = edit("edtCheckResult", 120));
    put("新序列号", edtNewSerialNo = edit("edtNewSerialNo", 120));
    put("维修记录", edtRepaireList = edit("edtRepaireList", 120));
    put("维修人", edtRepairer = edit("edtRepairer", 66));
    put("更换配件", edtChangeDevice = edit("edtChangeDevice", 120));
    put("维修日期", dtpRepairDate = date("dtpRepairDate"));
    section("●费用记录");
    put("材料费", edtMaterialMoney = edit("edtMaterialMoney", 120));
    put("人工费", edtManuallyMoney = edit("edtManuallyMoney", 120));
    put("合　计", edtSumTo = edit("edtSumTo", 120));
    put("经手人3", edtUser3 = edit("edtUser3", 66));
    put("备　注", edtMemo1 = edit("edtMemo1", 120));
    section("●取用记录");
    put("取机方式", cbxGetMethod = combo("cbxGetMethod", {QStringLiteral("客户自己取走"), QStringLiteral("送货上门")}));
    put("取机日期", dtpGetDate = date("dtpGetDate"));
    put("取机签字", edtGetRemark = edit("edtGetRemark", 120));
    put("经手人4", edtUser4 = edit("edtUser4", 66));
    put("备注　二", edtMemo2 = edit("edtMemo2", 120));
    put("收款金额", edtGetMoney = edit("edtGetMoney", 120));
    lbl_Comment = new QLabel(box);
    lbl_Comment->setObjectName(QStringLiteral("lbl_Comment"));
    lbl_Comment->setStyleSheet(QStringLiteral("color: red"));
    g->addWidget(lbl_Comment, r + 1, 0, 1, 6);

    root->addLayout(ycb::service::DialogButtons(this, PrintButton, Ok_Button, Cancel_Button));

    // Picking a sender also fills in the partner's telephone; if the contact can't be loaded, the
    // telephone already shown stays. LoadRecord writes the stored telephone after setting this
    // picker, so the record's own number is the one that stands.
    SenderPicker = new TRecordPicker(edtSender, QLatin1Char('B'), [this](const ycb::TBaseRecord& p) {
        TPartnerContact contact;
        if (LoadPartnerContact(p.SelfID, contact))
            edtSenderTel->setText(contact.Telephone);
    });
    OwnerPicker = new TRecordPicker(edtOwner, QLatin1Char('B'));
    WarePicker = new TRecordPicker(edtWare, QLatin1Char('P'));
    ReceiverPicker = new TRecordPicker(edtReceiver, QLatin1Char('E'));
    RepairerPicker = new TRecordPicker(edtRepairer, QLatin1Char('E'));
    User3Picker = new TRecordPicker(edtUser3, QLatin1Char('E'));
    User4Picker = new TRecordPicker(edtUser4, QLatin1Char('E'));
    // The handler finds the picker whose edit is the given widget and opens its choice; other
    // widgets match none. A new picker has to be added to this list and to the one in
    // Ok_ButtonClick.
    EnterMovesOn(*this, [this](QObject* w) {
        for (TRecordPicker* p : {SenderPicker, OwnerPicker, WarePicker, ReceiverPicker, RepairerPicker, User3Picker, User4Picker})
            if (w == p->Edit)
                p->Pick(QLatin1Char('2'));
    });
    // Only these two charges recompute the total. The total can also be typed over, and such a
    // value stays until one of the two edits is finished again. Setting text from code does not
    // emit editingFinished, so loading a record shows its stored total unchanged.
    for (QLineEdit* e : {edtMaterialMoney, edtManuallyMoney})
        connect(e, &QLineEdit::editingFinished, this, &TfrmEditAfterSaleService::edtMaterialMoneyExit);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditAfterSaleService::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 560);
    FormCreate();
}

// Proposes a number for a new record and extends both combo lists with values from stored records.
// Mode must be set before the call, since only mode 1 runs the numbering query.
void TfrmEditAfterSaleService::Prepare()
{
    TClientDataSet ds;
    if (Mode == 1 && PrepareSQLInto(ds, QStringLiteral("SELECT Count(*) + 1 AS Number From AAAAADL")) >= 0 && ds.Active() && !ds.IsEmpty()) {
        ds.First();
        // Padded with zeros to at least six digits: 41 stored records give 42 and the text
        // WX000042. It is only a proposal in an ordinary edit, and the save sends whatever stands
        // there.
        edtNumber->setText(QStringLiteral("WX") + QStringLiteral("%1").arg(ds.FieldByName(QStringLiteral("Number")).AsInteger(), 6, 10, QLatin1Char('0')));
    }
    ds.Close();
    // On failure the combos simply keep their built-in entries, and the form stays usable.
    if (PrepareSQLInto(ds, QStringLiteral("SELECT Distinct MachineStatus, GetMethod From AAAAADL")) < 0 || !ds.Active())
        return;
    // The query is distinct by pairs, so one state returns once for each collection method it was
    // stored with; learn drops these repeats.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        learn(cbxMachineStatus, FieldText(ds, "MachineStatus"));
        learn(cbxGetMethod, FieldText(ds, "GetMethod"));
    }
}

// Fills the form from the current row of the given data set, which the caller must have
// positioned. With no open set or no current row it changes nothing. IndexID is kept for the save,
// where it goes to the server along with Mode.
void TfrmEditAfterSaleService::LoadRecord(TClientDataSet& records)
{
    if (!records.Active() || records.RecNo() < 1)
        return;
    const auto text = [&](const char* f) { return FieldText(records, f); };
    IndexID = records.FieldByName(QStringLiteral("IndexID")).AsInteger();
    edtNumber->setText(text("Number"));
    cbxMachineStatus->setEditText(text("MachineStatus"));
    SenderPicker->Set(text("SenderID"), text("SenderName"));
    edtSenderTel->setText(text("SenderTel"));
    setDay(dtpSendDate, text("SendDate"));
    edtClientName->setText(text("ClientName"));
    edtClientTel->setText(text("ClientTel"));
    setDay(dtpBuyDate, text("BuyDate"));
    WarePicker->Set(text("WareID"), text("WareName"));
    edtWareType->setText(text("WareType"));
    edtSerialNo->setText(text("SerialNo"));
    QCheckBox* const flags[] = {cbxServiceType1, cbxServiceType2, cbxServiceType3, cbxServiceType4};
    // The flags are stored in fields ServiceType1 to ServiceType4, hence i + 1. A box is ticked
    // only for the text TRUE in any case, so "True" ticks it while "1" or a blank does not. The
    // temporary Latin-1 name lives until the end of the statement, long enough for FieldText to
    // read it.
    for (int i = 0; i < 4; ++i)
        flags[i]->setChecked(FieldText(records, QStringLiteral("ServiceType%1").arg(i + 1).toLatin1().constData())
                                 .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
    edtTroubleDescribe->setText(text("TroubleDescribe"));
    edtReparieDevice->setText(text("ReparieDevice"));
    edtAddDescribe->setText(text("AddDescribe"));
    OwnerPicker->Set(text("OwnerID"), text("OwnerName"));
    edtOwnerTel->setText(text("OwnerTel"));
    ReceiverPicker->Set(text("ReceiverID"), text("ReceiverName"));
    edtCheckResult->setText(text("CheckResult"));
    edtNewSerialNo->setText(text("NewSerialNo"));
    edtRepaireList->setText(text("RepaireList"));
    RepairerPicker->Set(text("RepairerID"), text("RepairerName"));
    edtChangeDevice->setText(text("ChangeDevice"));
    setDay(dtpRepairDate, text("RepairDate"));
    edtMaterialMoney->setText(text("MaterialMoney"));
    edtManuallyMoney->setText(text("ManuallyMoney"));
    edtSumTo->setText(text("SumTo"));
    User3Picker->Set(text("User3ID"), text("User3Name"));
    edtMemo1->setText(text("Memo1"));
    cbxGetMethod->setEditText(text("GetMethod"));
    setDay(dtpGetDate, text("GetDate"));
    edtGetRemark->setText(text("GetRemark"));
    User4Picker->Set(text("User4ID"), text("User4Name"));
    edtMemo2->setText(text("Memo2"));
    edtGetMoney->setText(text("GetMoney"));
    // How often this machine came in, this time included; bound on the server, as the serial
    // number is the user's text.
    const int count = OrRefused([&] { return ResultCode(CallServer(30700, {GetUserID(), GetCompanyID(), edtSerialNo->text(), 0})); }, -1);
    // A refused count arrives as -1 and is shown as 0, so the record still opens.
    lbl_Comment->setText(QStringLiteral("提示：此机已经维修过") + QString::number(qMax(count, 0)) + QStringLiteral("次！"));
}

// Rewrites both charges in rounded form and sets the total. The total is added from the parsed
// values and then rounded itself, not from the rounded texts: 100 and 50 give 150.
void TfrmEditAfterSaleService::edtMaterialMoneyExit()
{
    const double material = ParseFloat(edtMaterialMoney->text()), labour = ParseFloat(edtManuallyMoney->text());
    edtMaterialMoney->setText(RoundByKindText(3, material));
    edtManuallyMoney->setText(RoundByKindText(3, labour));
    edtSumTo->setText(RoundByKindText(3, material + labour));
}

void TfrmEditAfterSaleService::Ok_ButtonClick()
{
    // Leave runs on every picker before any ID is read, so the arguments below take the IDs as
    // they stand afterwards.
    for (TRecordPicker* p : {SenderPicker, OwnerPicker, WarePicker, ReceiverPicker, RepairerPicker, User3Picker, User4Picker})
        p->Leave();
    // The values carry no names, so their positions alone tell the server call what they are; a
    // field can't be added or moved here on its own. Pickers send their ID rather than the shown
    // name, dates go as text through dayText, and the money texts are parsed to numbers.
    const QVariantList args{GetUserID(),
                            GetCompanyID(),
                            Mode,
                            IndexID,
                            edtNumber->text(),
                            cbxMachineStatus->currentText(),
                            SenderPicker->ID,
                            edtSenderTel->text(),
                            dayText(dtpSendDate),
                            edtClientName->text(),
                            edtClientTel->text(),
                            dayText(dtpBuyDate),
                            WarePicker->ID,
                            edtWareType->text(),
                            edtSerialNo->text(),
                            cbxServiceType1->isChecked(),
                            cbxServiceType2->isChecked(),
                            cbxServiceType3->isChecked(),
                            cbxServiceType4->isChecked(),
                            edtTroubleDescribe->text(),
                            edtReparieDevice->text(),
                            edtAddDescribe->text(),
                            OwnerPicker->ID,
                            edtOwnerTel->text(),
                            ReceiverPicker->ID,
                            edtCheckResult->text(),
                            edtNewSerialNo->text(),
                            edtRepaireList->text(),
                            RepairerPicker->ID,
                            edtChangeDevice->text(),
                            dayText(dtpRepairDate),
                            ParseFloat(edtMaterialMoney->text()),
                            ParseFloat(edtManuallyMoney->text()),
                            ParseFloat(edtSumTo->text()),
                            User3Picker->ID,
                            edtMemo1->text(),
                            cbxGetMethod->currentText(),
                            dayText(dtpGetDate),
                            edtGetRemark->text(),
                            User4Picker->ID,
                            edtMemo2->text(),
                            ParseFloat(edtGetMoney->text()),
                            0};
    const QVariantList done = OrRefused([&] { return CallServer(1280, args); }, RefusedReply());
    // A refused call and a negative answer end here alike: the form stays open with everything
    // typed, and Saved is not set.
    if (ResultCode(done) < 0) {
        WarnBox(QStringLiteral("保存数据出错，请检查是否录入完整！"));
        return;
    }
    Saved = true;
    accept();
}

// Runs the form modally and returns true only after a successful save. Mode 2 edits the current
// row of records; any other value is taken as 1, a new record, and records is then not read.
bool EditAfterSaleRecord(int mode, TClientDataSet& records)
{
    TfrmEditAfterSaleService form;
    form.Mode = mode == 2 ? 2 : 1;
    // Comes after Mode, which decides on the numbering, and before LoadRecord, which puts the
    // record's own texts over the prepared form.
    form.Prepare();
    if (form.Mode == 2)
        form.LoadRecord(records);
    ExecModal(form);
    return form.Saved;
}
