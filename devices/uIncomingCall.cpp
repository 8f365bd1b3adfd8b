#include "devices/uIncomingCall.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "devices/DevicePort.h"
#include "devices/uTelBoxDriver.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <map>

namespace incomingcall {

enum Col { cNo, cTime, cTelephone, cLinkMan, cLine, cIntend, cClient, cRemark, cPerson, cCount };

void say(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

QString sqlText(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QString typeText(int type)
{
    return type == 1 ? QStringLiteral("正式单位") : type == 2 ? QStringLiteral("潜在单位") : QStringLiteral("未知单位");
}

QString nowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

const QStringList& partnerTypeNames()
{
    static const QStringList names = {QStringLiteral("一般单位"), QStringLiteral("客　户"), QStringLiteral("供应商"),
                                      QStringLiteral("自营店"),   QStringLiteral("加盟店"), QStringLiteral("商场专柜")};
    return names;
}

// The client panel: caption and field of each read-only edit.
const std::vector<std::pair<const char*, const char*>>& clientFields()
{
    static const std::vector<std::pair<const char*, const char*>> f = {
        {"单位全名", "LongName"},   {"单位类型", "isClient"}, {"单位电话", "Telephone"},   {"单位简名", "ShortName"},
        {"移动电话", "MovePhone"},  {"传真号", "Faxes"},      {"联系人", "LinkMan"},       {"单位邮编", "Postalcode"},
        {"地区", "AreaName"},       {"单位地址", "Address"},  {"开户账号", "BankACount"},  {"税号", "TAXNUMBER"},
        {"主页", "HTTP"},           {"电子邮件", "EMail"},    {"服务区域", "ServiceID"},   {"备注", "Memo"},
    };
    return f;
}

struct Business {
    const char* name;
    const char* caption;
    int right; // 0: none
};
const Business kBusiness[] = {
    {"ReceivePayBt", "应收应付", 438},   {"SellDetailBt", "销售明细", 478}, {"FareCourseBt", "往来历程", 405},
    {"OutDepositoryBt", "销售出库", 0},  {"CallServiceBt", "投诉记录", 465}, {"GoClientCountBt", "上门次数", 0},
    {"RepairRecordBt", "售后查询", 467}, {"MationBt", "备忘查询", 0},       {"InDepositoryBt", "进货入库", 0},
    {"BillDraftBt", "往来草稿", 401},    {"BuyDetailBt", "进货明细", 477},  {"CheckClientBt", "往来对账", 437},
};

} // namespace incomingcall

std::function<bool(QChar, QString&, QString&)>& IncomingCallPicker()
{
    static std::function<bool(QChar, QString&, QString&)> f;
    return f;
}

std::function<void(const QString&, const QString&)>& IncomingCallBusiness()
{
    static std::function<void(const QString&, const QString&)> f;
    return f;
}

std::function<void(int)>& IncomingCallWait()
{
    static std::function<void(int)> f = [](int ms) { QThread::msleep(ulong(ms)); };
    return f;
}

// ---- pop-up

TfrmClueOnMsg::TfrmClueOnMsg(TfrmIncomingTelegramInfoForm* owner, int channel)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_owner(owner), m_channel(channel)
{
    setObjectName(QStringLiteral("frmClueOnMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("来电提示【线路：%1】").arg(channel + 1));
    auto* form = new QFormLayout(this);
    for (auto [label, caption] : {std::pair{&lblTelephone, "来电："}, std::pair{&lblLinkMan, "姓名："},
                                  std::pair{&lblClientName, "单位："}, std::pair{&lblClientType, "分类："}}) {
        *label = new QLabel(this);
        form->addRow(QString::fromUtf8(caption), *label);
    }
    auto* row = new QHBoxLayout;
    btnAnswer = new QPushButton(QStringLiteral("接听"), this);
    btnRefuse = new QPushButton(QStringLiteral("拒绝"), this);
    btnAnswer->setObjectName(QStringLiteral("btnAnswer"));
    btnRefuse->setObjectName(QStringLiteral("btnRefuse"));
    row->addWidget(btnAnswer);
    row->addWidget(btnRefuse);
    form->addRow(row);
    // The owner hears of the answer after the pop-up is gone, as a posted message.
    auto tell = [this](int wParam) {
        if (m_owner)
            QMetaObject::invokeMethod(
                m_owner.data(), [o = m_owner, wParam, ch = m_channel] { if (o) o->AnswerMessage(wParam, ch); }, Qt::QueuedConnection);
        close();
    };
    connect(btnAnswer, &QPushButton::clicked, this, [tell] { tell(0); });
    connect(btnRefuse, &QPushButton::clicked, this, [tell] { tell(1); });
}

void TfrmClueOnMsg::CloseMessage(int wParam)
{
    if (wParam == 1)
        close();
}

TfrmClueOnMsg* ShowIncomingCallPopup(TfrmIncomingTelegramInfoForm* owner, const QString& telephone, const QString& linkMan,
                                     const QString& clientName, const QString& typeText, int channel)
{
    auto* p = new TfrmClueOnMsg(owner, channel);
    p->lblTelephone->setText(telephone);
    p->lblLinkMan->setText(linkMan);
    p->lblClientName->setText(clientName);
    p->lblClientType->setText(typeText);
    p->show();
    return p;
}

// ---- manager

struct TfrmIncomingTelegramInfoForm::Private {
    std::map<QString, QLineEdit*> clientEdits;
    std::map<QString, QPushButton*> business;
    TClientDataSet lookup;
};

bool& TfrmIncomingTelegramInfoForm::DeviceAvailable()
{
    static bool available = false;
    return available;
}

TfrmIncomingTelegramInfoForm::TfrmIncomingTelegramInfoForm(QWidget* parent) : TfrmBaseQueryForm(parent), d(new Private)
{
    using namespace incomingcall;
    setObjectName(QStringLiteral("frmIncomingTelegramInfoForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    AttachToServer(d->lookup);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    auto edit = [&](QLineEdit*& e, const char* name, const char* caption, int r, int c) {
        e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), r, c);
        grid->addWidget(e, r, c + 1);
    };
    edit(edtTelephone, "edtTelephone", "来电号码", 0, 0);
    edit(edtLinkMan, "edtLinkMan", "姓名", 0, 2);
    edit(edtDateTimes, "edtDateTimes", "时间", 0, 4);
    edtIntend = new QComboBox(panel);
    edtIntend->setObjectName(QStringLiteral("edtIntend"));
    edtIntend->setEditable(true);
    edtIntend->addItems({QStringLiteral("客户询价"), QStringLiteral("客户定货"), QStringLiteral("供商报价"), QStringLiteral("其他")});
    edtIntend->setCurrentText(QString());
    grid->addWidget(new QLabel(QStringLiteral("目的"), panel), 1, 0);
    grid->addWidget(edtIntend, 1, 1);
    edit(edtPerson, "edtPerson", "接听人", 1, 2);
    edit(edtRemark, "edtRemark", "备注", 1, 4);
    edit(edtClientName, "edtClientName", "单位", 2, 0);
    edtClientName->setReadOnly(true);
    btnClient = new QPushButton(QStringLiteral("..."), panel);
    btnPerson = new QPushButton(QStringLiteral("..."), panel);
    grid->addWidget(btnClient, 2, 2);
    grid->addWidget(btnPerson, 1, 6);
    rbFormal = new QRadioButton(QStringLiteral("正式单位"), panel);
    rbPotential = new QRadioButton(QStringLiteral("潜在单位"), panel);
    rbFormal->setObjectName(QStringLiteral("rbFormal"));
    rbPotential->setObjectName(QStringLiteral("rbPotential"));
    rbFormal->setChecked(true);
    grid->addWidget(rbFormal, 2, 3);
    grid->addWidget(rbPotential, 2, 4);
    UpdateBt = new QPushButton(QStringLiteral("保存"), panel);
    DeleteBt = new QPushButton(QStringLiteral("删除"), panel);
    UpdateBt->setObjectName(QStringLiteral("UpdateBt"));
    DeleteBt->setObjectName(QStringLiteral("DeleteBt"));
    grid->addWidget(UpdateBt, 2, 5);
    grid->addWidget(DeleteBt, 2, 6);
    int r = 3, c = 0;
    for (const auto& [caption, field] : clientFields()) {
        auto* e = new QLineEdit(panel);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edtClient_") + QLatin1String(field));
        d->clientEdits[QLatin1String(field)] = e;
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), r, c);
        grid->addWidget(e, r, c + 1);
        c += 2;
        if (c >= 8)
            c = 0, ++r;
    }
    OtherOperate = new QGroupBox(panel);
    OtherOperate->setObjectName(QStringLiteral("OtherOperate"));
    auto* ops = new QGridLayout(OtherOperate);
    int i = 0;
    for (const Business& b : kBusiness) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), OtherOperate);
        button->setObjectName(QLatin1String(b.name));
        d->business[QLatin1String(b.name)] = button;
        ops->addWidget(button, i / 6, i % 6);
        ++i;
        connect(button, &QPushButton::clicked, this, [this, n = QString::fromLatin1(b.name)] { business(n); });
    }
    grid->addWidget(OtherOperate, r + 1, 0, 1, 8);
    if (layout())
        layout()->addWidget(panel);

    connect(UpdateBt, &QPushButton::clicked, this, &TfrmIncomingTelegramInfoForm::UpdateBtClick);
    connect(DeleteBt, &QPushButton::clicked, this, &TfrmIncomingTelegramInfoForm::DeleteBtClick);
    connect(btnClient, &QPushButton::clicked, this, &TfrmIncomingTelegramInfoForm::ChooseClient);
    connect(btnPerson, &QPushButton::clicked, this, &TfrmIncomingTelegramInfoForm::ChoosePerson);
    connect(rbFormal, &QRadioButton::clicked, this, [this] { updateBusinessButtons(); });
    connect(rbPotential, &QRadioButton::clicked, this, [this] { updateBusinessButtons(); });
    connect(edtClientName, &QLineEdit::textChanged, this, [this] { updateBusinessButtons(); });

    TelephoneMenu = new QMenu(this);
    miDialBack = TelephoneMenu->addAction(QStringLiteral("回拨来电"), this, &TfrmIncomingTelegramInfoForm::DialBackClick);
    miStopDial = TelephoneMenu->addAction(QStringLiteral("停止拨号"), this, &TfrmIncomingTelegramInfoForm::StopDialClick);
    miHangUp = TelephoneMenu->addAction(QStringLiteral("挂断电话"), this, &TfrmIncomingTelegramInfoForm::HangUpClick);
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TelephoneMenu->popup(MainGrid->mapToGlobal(at)); });

    if (QAction* q = ToolItem(QStringLiteral("tbQuery"))) {
        q->setVisible(true);
        q->setEnabled(true);
        disconnect(q, &QAction::triggered, this, nullptr);
        connect(q, &QAction::triggered, this, &TfrmIncomingTelegramInfoForm::tbQueryClick);
    }
    QAction* simulate = TBToolbar1->addAction(QStringLiteral("模拟来电"), this, &TfrmIncomingTelegramInfoForm::tbSelectClick);
    simulate->setObjectName(QStringLiteral("tbSelect"));

    GetEventTimer = new QTimer(this);
    GetEventTimer->setInterval(200);
    connect(GetEventTimer, &QTimer::timeout, this, &TfrmIncomingTelegramInfoForm::GetEventTimerTimer);
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    RecordRoot = GetExePath() + QStringLiteral("Sound");
}

TfrmIncomingTelegramInfoForm::~TfrmIncomingTelegramInfoForm()
{
    FormClose();
    delete d;
}

QLineEdit* TfrmIncomingTelegramInfoForm::ClientField(const QString& field) const
{
    const auto it = d->clientEdits.find(field);
    return it == d->clientEdits.end() ? nullptr : it->second;
}

QPushButton* TfrmIncomingTelegramInfoForm::BusinessButton(const QString& name) const
{
    const auto it = d->business.find(name);
    return it == d->business.end() ? nullptr : it->second;
}

void TfrmIncomingTelegramInfoForm::DefineColumns()
{
    QueryTitle = QStringLiteral("来电管理");
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    const char* captions[] = {"行号", "时间", "来电号码", "姓名", "线路", "目的", "单位", "备注", "接听人"};
    for (int i = 0; i < incomingcall::cCount; ++i)
        Columns[size_t(i)].ColCaption = QString::fromUtf8(captions[i]);
    DefColCount = incomingcall::cCount;
    LinkColCount = incomingcall::cCount;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmIncomingTelegramInfoForm::Prepare(int rightNo)
{
    using incomingcall::say;
    bool& device = DeviceAvailable();
    RightNo = rightNo;
    if (device && !LoadTelBoxDriver()) {
        say(QStringLiteral("提示"), QStringLiteral("加载动态连接库失败！"));
        device = false;
        return false;
    }
    ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    hide();
    MainGrid->SetRowCount(2);
    loadIncomingConfig();
    if (device && TelBox()->TV_Initialize() < 1) {
        say(QStringLiteral("提示！"), QStringLiteral("设备初始化失败！"));
        device = false;
        return false;
    }
    loadLineMap();
    if (device)
        for (int i = 0; i < TelBox()->TV_GetChannels(); ++i)
            Popups << QPointer<TfrmClueOnMsg>();
    ShowForm();
    if (device)
        GetEventTimer->start();
    for (QAction* a : {miDialBack, miStopDial, miHangUp})
        a->setEnabled(device);
    edtDateTimes->setText(incomingcall::nowText());
    return true;
}

void TfrmIncomingTelegramInfoForm::FormClose()
{
    if (!GetEventTimer || !GetEventTimer->isActive())
        return;
    GetEventTimer->stop();
    Popups.clear();
    LineSerials.clear();
    LineTelephones.clear();
    if (DeviceAvailable() && TelBox() && TelBox()->TV_Initialize() >= 1)
        TelBox()->TV_Disable();
}

void TfrmIncomingTelegramInfoForm::loadIncomingConfig()
{
    AnswerMode = 1;
    AutoRecord = false;
    BlackListOn = false;
    TClientDataSet row;
    AttachToServer(row);
    const int rc = PullPrepared(row, QStringLiteral("QueryProvider"), [] {
        return ResultCode(CallServer(1352, {GetUserID(), GetCompanyID(), 0}));
    });
    if (rc >= 0 && row.Active() && !row.IsEmpty()) {
        row.First();
        AnswerMode = row.FieldByName(QStringLiteral("IncomingConfigID")).AsString().toInt();
        AutoRecord = row.FieldByName(QStringLiteral("AutoRecord")).AsString().toInt() != 0;
        BlackListOn = row.FieldByName(QStringLiteral("AAAAABR")).AsString().toInt() != 0;
    }
    RecordRoot = GetExePath() + QStringLiteral("Sound");
}

void TfrmIncomingTelegramInfoForm::loadLineMap()
{
    LineSerials.clear();
    LineTelephones.clear();
    for (const TCallerLine& l : ReadCallerLines()) {
        LineSerials << l.serial;
        LineTelephones << l.telephone;
    }
}

QString TfrmIncomingTelegramInfoForm::LineLabel(int channel) const
{
    if (DeviceAvailable() && TelBox()) {
        const int at = LineSerials.indexOf(FormatTelSerial(TelBox()->TV_GetSerial(channel)));
        if (at >= 0)
            return LineTelephones.value(at);
    }
    return QString::number(channel + 1);
}

void TfrmIncomingTelegramInfoForm::GetEventTimerTimer()
{
    TTelBoxDriver* box = TelBox();
    if (!DeviceAvailable() || !box)
        return;
    const int channels = box->TV_GetChannels();
    for (int ch = 0; ch < channels; ++ch) {
        QByteArray record(64, '\0');
        if (box->TV_GetEvent(ch, record) > 0)
            HandleEvent(ParseTelEventRecord(record));
    }
}

void TfrmIncomingTelegramInfoForm::HandleEvent(const TTelEvent& e)
{
    TTelBoxDriver* box = TelBox();
    if (!box)
        return;
    const int ch = e.channel;
    switch (e.type) {
    case 0:
        if (box->TV_IsTalkState(ch)) {
            box->TV_OffHookCtrl(ch);
            closePopup(ch);
            updateChannelRecording(ch, false);
        }
        break;
    case 1:
        if (e.value == 0) {
            if (box->TV_IsTalkState(ch))
                updateChannelRecording(ch, true);
        } else if (e.value == 1) {
            updateChannelRecording(ch, false);
        }
        break;
    case 5:
        box->TV_HangUpCtrl(ch);
        break;
    case 11:
        updateChannelRecording(ch, true);
        break;
    case 12:
    case 14:
    case 19:
        box->TV_HangUpCtrl(ch);
        updateChannelRecording(ch, false);
        break;
    case 30:
    case 32:
        CurrentTelephone = e.text.trimmed();
        SaveIncomingCall(CurrentTelephone, ch);
        break;
    case 31:
        closePopup(ch);
        break;
    default:
        break;
    }
}

void TfrmIncomingTelegramInfoForm::closePopup(int channel)
{
    if (channel >= 0 && channel < Popups.size() && Popups[channel])
        Popups[channel]->CloseMessage(1);
}

void TfrmIncomingTelegramInfoForm::updateChannelRecording(int channel, bool startNew)
{
    TTelBoxDriver* box = TelBox();
    if (!AutoRecord || !box)
        return;
    if (box->TV_Initialize() > 0)
        box->TV_StopRecordFile(channel, -1, 0);
    if (CurrentTelephone.isEmpty() || !startNew)
        return;
    const QString folder = RecordRoot + QLatin1Char('/') + ClientName + QLatin1Char('-') + CurrentTelephone;
    if (!QDir().mkpath(folder))
        return;
    const QString file = folder + QLatin1Char('/') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))
        + QStringLiteral(".wav");
    box->TV_StartRecordFile(channel, ToDeviceText(file), 0, 0);
}

bool TfrmIncomingTelegramInfoForm::LookupCaller(const QString& telephone, TCallerInfo& out)
{
    out = {};
    const QString tel = telephone.trimmed();
    if (tel.isEmpty())
        return false;
    const QString q = incomingcall::sqlText(tel);
    auto first = [&](const QString& sql) {
        return PrepareSQLInto(d->lookup, sql) == 0 && d->lookup.Active() && !d->lookup.IsEmpty();
    };
    auto text = [&](const char* field) {
        const TField* f = d->lookup.FindField(QLatin1String(field));
        return f ? f->AsString() : QString();
    };
    const std::pair<const char*, int> tables[] = {{"AAAAABY", 1}, {"AAAAACG", 2}};
    for (const auto& [table, type] : tables) {
        if (first(QStringLiteral("SELECT SelfID, LinkMan, LongName AS ClientName FROM %1 WHERE CharIndex(%2, Telephone) > 0 "
                                 "OR CharIndex(%2, MovePhone) > 0")
                      .arg(QLatin1String(table), q))) {
            d->lookup.First();
            out = {text("SelfID"), text("ClientName"), text("LinkMan"), type};
            return true;
        }
    }
    if (first(QStringLiteral("SELECT A.ClientID, IsNull(A.LinkMan, '') AS LinkMan, A.ClientType, "
                             "CASE A.ClientType WHEN 1 THEN IsNull(B.LongName, '') WHEN 2 THEN IsNull(C.LongName, '') ELSE '' END "
                             "AS ClientName FROM AAAAACO A LEFT JOIN AAAAABY B ON A.ClientID = B.SelfID "
                             "LEFT JOIN AAAAACG C ON A.ClientID = C.SelfID WHERE A.TelePhone = %1 AND IsNull(A.ClientID, '') <> '' "
                             "ORDER BY A.IndexID DESC")
                  .arg(q))) {
        d->lookup.First();
        out = {text("ClientID"), text("ClientName"), text("LinkMan"), text("ClientType").toInt()};
        return true;
    }
    return false;
}

void TfrmIncomingTelegramInfoForm::SaveIncomingCall(const QString& telephone, int channel)
{
    using namespace incomingcall;
    const QString tel = telephone.trimmed();
    if (tel.size() < 2)
        return;
    saveEdited(true);
    TCallerInfo who;
    LookupCaller(tel, who);
    ClientID = who.ClientID;
    ClientName = who.ClientName;
    ClientType = who.ClientType;
    const QString when = nowText();
    const QString line = LineLabel(channel);
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->InsertRow(1);
    if (link && link->RowCount() < MainGrid->RowCount())
        link->InsertRow(1);
    MainGrid->SetRow(1);
    const QStringList cells = {QString::number(MainGrid->RowCount() - 2), when, tel, who.LinkMan, line, QString(), who.ClientName,
                               QString(), GetUserName()};
    MainGrid->SetRows(1, cells);
    if (link)
        link->SetRows(1, {QString(), QString::number(who.ClientType), QString(), QString(), QString::number(channel), QString(),
                          who.ClientID, QString(), GetUserID()});
    const int rc = ResultCode(CallServer(1348, {GetUserID(), GetCompanyID(), QStringLiteral("A"), 0, when, tel, line, who.ClientID,
                                                who.LinkMan, QString(), QString(), GetUserID(), who.ClientType, 0}));
    if (rc < 0) {
        say(QStringLiteral("警告！"), QStringLiteral("写入数据信息失败！！"));
        return;
    }
    CurrentRecordId = rc;
    if (link)
        link->SetCells(cNo, 1, QString::number(rc));
    MainGridDblClick(1);
    TTelBoxDriver* box = TelBox();
    if (!box)
        return;
    if (BlackListOn && (who.ClientType == 1 || who.ClientType == 2)
        && SrvPrepareSQL(QStringLiteral("SELECT * FROM AAAAABR WHERE ClientType = %1 AND ClientID = %2")
                             .arg(who.ClientType)
                             .arg(sqlText(who.ClientID)))
               == 0) {
        // A listed caller is picked up and dropped: no pop-up, no recording.
        box->TV_OffHookCtrl(channel);
        IncomingCallWait()(1000);
        box->TV_HangUpCtrl(channel);
        return;
    }
    if (AnswerMode != 1 && box->TV_GetChannels() <= 1) {
        box->TV_OffHookCtrl(channel);
        updateChannelRecording(channel, true);
        return;
    }
    TfrmClueOnMsg* popup = ShowIncomingCallPopup(this, tel, who.LinkMan, who.ClientName, typeText(who.ClientType), channel);
    while (Popups.size() <= channel)
        Popups << QPointer<TfrmClueOnMsg>();
    if (channel >= 0)
        Popups[channel] = popup;
}

void TfrmIncomingTelegramInfoForm::AnswerMessage(int wParam, int channel)
{
    TTelBoxDriver* box = TelBox();
    if (!DeviceAvailable() || !box)
        return;
    box->TV_OffHookCtrl(channel);
    if (wParam == 0) {
        updateChannelRecording(channel, true);
    } else {
        IncomingCallWait()(1000);
        box->TV_HangUpCtrl(channel);
    }
}

void TfrmIncomingTelegramInfoForm::MainGridDblClick(int row)
{
    using namespace incomingcall;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || link->Cells(cNo, row).trimmed().isEmpty())
        return;
    CurrentRecordId = link->Cells(cNo, row).toLongLong();
    ClientName = MainGrid->Cells(cClient, row);
    ClientID = link->Cells(cClient, row);
    PersonName = MainGrid->Cells(cPerson, row);
    PersonID = link->Cells(cPerson, row);
    edtTelephone->setText(MainGrid->Cells(cTelephone, row));
    edtLinkMan->setText(MainGrid->Cells(cLinkMan, row));
    edtDateTimes->setText(MainGrid->Cells(cTime, row));
    edtIntend->setCurrentText(MainGrid->Cells(cIntend, row));
    edtPerson->setText(PersonName);
    edtRemark->setText(MainGrid->Cells(cRemark, row));
    edtClientName->setText(ClientName);
    ClientType = link->Cells(cTime, row).toInt();
    if (ClientType == 1 || ClientType == 2) {
        (ClientType == 1 ? rbFormal : rbPotential)->setChecked(true);
        GetClientInfo();
    } else {
        clearClientPanel();
    }
    updateBusinessButtons();
}

void TfrmIncomingTelegramInfoForm::clearClientPanel()
{
    for (auto& [field, e] : d->clientEdits)
        e->clear();
}

void TfrmIncomingTelegramInfoForm::GetClientInfo()
{
    const QString id = incomingcall::sqlText(ClientID);
    const QString sql =
        rbFormal->isChecked()
            ? QStringLiteral("SELECT A.*, IsNull(B.LongName, '') AS AreaName, IsNull(C.LongName, '') AS StockName, "
                             "IsNull(D.LongName, '') AS PositionName FROM AAAAABY A LEFT JOIN AAAAAAJ B ON A.AreaID = B.SelfID "
                             "LEFT JOIN AAAAAEO C ON A.StockID = C.SelfID LEFT JOIN AAAAADI D ON A.PositionID = D.SelfID "
                             "WHERE A.SelfID = %1")
                  .arg(id)
            : QStringLiteral("SELECT A.*, IsNull(B.LongName, ' ') AS AreaName, ' ' AS StockName, ' ' AS PositionName "
                             "FROM AAAAACG A LEFT JOIN AAAAAAJ B ON A.AreaID = B.SelfID WHERE A.SelfID = %1")
                  .arg(id);
    if (PrepareSQLInto(d->lookup, sql) != 0 || !d->lookup.Active() || d->lookup.IsEmpty())
        return;
    d->lookup.First();
    for (auto& [field, e] : d->clientEdits) {
        const TField* f = d->lookup.FindField(field);
        QString v = f ? f->AsString() : QString();
        if (field == QLatin1String("isClient")) {
            bool ok = false;
            const int n = v.toInt(&ok);
            v = f && ok ? incomingcall::partnerTypeNames().value(n) : QString();
        } else if (field == QLatin1String("ServiceID")) {
            v = f && !v.isEmpty() ? ycb::GetLongNameByID(QStringLiteral("AAAAADR"), v) : QString();
        }
        e->setText(v);
    }
}

void TfrmIncomingTelegramInfoForm::updateBusinessButtons() { OtherOperate->setEnabled(rbFormal->isChecked()); }

void TfrmIncomingTelegramInfoForm::business(const QString& name)
{
    if (ClientID.trimmed().isEmpty())
        return;
    for (const incomingcall::Business& b : incomingcall::kBusiness) {
        if (name != QLatin1String(b.name))
            continue;
        if (b.right && !CheckRight(b.right, 1, true))
            return;
        if (IncomingCallBusiness())
            IncomingCallBusiness()(name, ClientID);
    }
}

void TfrmIncomingTelegramInfoForm::ChooseClient()
{
    QString id, name;
    if (!IncomingCallPicker() || !IncomingCallPicker()(rbFormal->isChecked() ? QLatin1Char('B') : QLatin1Char('C'), id, name))
        return;
    ClientID = id;
    ClientName = name;
    edtClientName->setText(name);
    GetClientInfo();
}

void TfrmIncomingTelegramInfoForm::ChoosePerson()
{
    QString id, name;
    if (!IncomingCallPicker() || !IncomingCallPicker()(QLatin1Char('E'), id, name))
        return;
    PersonID = id;
    PersonName = name;
    edtPerson->setText(name);
}

bool TfrmIncomingTelegramInfoForm::saveEdited(bool quiet)
{
    using namespace incomingcall;
    if (CurrentRecordId == 0)
        return false;
    if (edtClientName->text().trimmed().isEmpty()) {
        if (!quiet) {
            say(QStringLiteral("提示！"), QStringLiteral("请选择单位名称！"));
            edtClientName->setFocus();
        }
        return false;
    }
    const int type = rbFormal->isChecked() ? 1 : 2;
    const int row = MainGrid->Row();
    if (TStringExGrid* link = MainGrid->LinkGrid(); link && row > 0) {
        MainGrid->SetCells(cTelephone, row, edtTelephone->text());
        MainGrid->SetCells(cLinkMan, row, edtLinkMan->text());
        MainGrid->SetCells(cIntend, row, edtIntend->currentText());
        MainGrid->SetCells(cClient, row, edtClientName->text());
        link->SetCells(cClient, row, ClientID);
        MainGrid->SetCells(cRemark, row, edtRemark->text());
        MainGrid->SetCells(cPerson, row, PersonName);
        link->SetCells(cPerson, row, PersonID);
        link->SetCells(cTime, row, QString::number(type));
        MainGrid->SetCells(cTime, row, edtDateTimes->text());
    }
    const int rc = ResultCode(CallServer(
        1348, {GetUserID(), GetCompanyID(), QStringLiteral("M"), CurrentRecordId, edtDateTimes->text(), edtTelephone->text().trimmed(),
               QString(), ClientID, edtLinkMan->text().trimmed(), edtIntend->currentText().trimmed(), edtRemark->text().trimmed(),
               PersonID.isEmpty() ? GetUserID() : PersonID, type, 0}));
    if (!quiet) {
        if (rc >= 0)
            say(QStringLiteral("提示！"), QStringLiteral("修改数据信息成功！"));
        else
            say(QStringLiteral("警告！"), QStringLiteral("写入数据信息失败！！"));
    }
    return rc >= 0;
}

void TfrmIncomingTelegramInfoForm::UpdateBtClick() { saveEdited(false); }

void TfrmIncomingTelegramInfoForm::DeleteBtClick()
{
    using incomingcall::say;
    if (CurrentRecordId == 0)
        return;
    const int rc = ResultCode(CallServer(1348, {GetUserID(), GetCompanyID(), QStringLiteral("D"), CurrentRecordId, edtDateTimes->text(),
                                                QString(), QString(), QString(), QString(), QString(), QString(), GetUserID(),
                                                ClientType, 0}));
    if (rc < 0) {
        say(QStringLiteral("警告！"), QStringLiteral("写入数据信息失败！！"));
        return;
    }
    say(QStringLiteral("提示！"), QStringLiteral("删除数据信息成功！"));
    const int row = MainGrid->Row();
    if (row > 0 && row < MainGrid->RowCount() - 1) {
        MainGrid->DeleteRow(row);
        if (TStringExGrid* link = MainGrid->LinkGrid(); link && link->RowCount() > MainGrid->RowCount())
            link->DeleteRow(row);
    }
}

void TfrmIncomingTelegramInfoForm::tbQueryClick()
{
    QString start, end;
    if (!SelectDateRange(QStringLiteral("请选择统计时间"), start, end, false))
        return;
    DateFrom = start.left(10);
    DateTo = QDate::fromString(end.left(10), QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    if (LoadData())
        ShowQueryData();
}

bool TfrmIncomingTelegramInfoForm::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const int rc = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
        return ResultCode(CallServer(1349, {GetUserID(), GetSelectedCompanyID(), DateFrom, DateTo, 0}));
    });
    if (rc < 0) {
        ShowResultCodeMessage(rc);
        MainGrid->SetRowCount(2);
        return false;
    }
    return true;
}

bool TfrmIncomingTelegramInfoForm::ShowQueryData()
{
    using namespace incomingcall;
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->ClearAllRows();
    const int n = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    MainGrid->SetRowCount(n + 2);
    int row = 1;
    auto f = [&](const char* name) { return QueryDataSet.FieldByName(QLatin1String(name)).AsString(); };
    for (QueryDataSet.First(); QueryDataSet.Active() && !QueryDataSet.Eof(); QueryDataSet.Next(), ++row) {
        MainGrid->SetRows(row, {QString::number(n - row + 1), f("DateTimes"), f("TelePhone"), f("LinkMan"), f("Line"), f("Intend"),
                                f("ClientName"), f("Remark"), f("PersonName")});
        if (link)
            link->SetRows(row, {f("IndexID"), f("ClientType"), QString(), QString(), QString(), QString(), f("ClientID"), QString(),
                                f("PersonID")});
    }
    return true;
}

void TfrmIncomingTelegramInfoForm::tbSelectClick()
{
    CurrentTelephone = edtTelephone->text();
    TCallerInfo who;
    if (!LookupCaller(CurrentTelephone, who)) {
        ClientID.clear();
        ClientName.clear();
        ClientType = 0;
        return;
    }
    ClientID = who.ClientID;
    ClientName = who.ClientName;
    ClientType = who.ClientType;
    if (AnswerMode == 1)
        ShowIncomingCallPopup(this, CurrentTelephone.trimmed(), who.LinkMan, who.ClientName, incomingcall::typeText(who.ClientType), 1);
}

void TfrmIncomingTelegramInfoForm::DialBackClick()
{
    using namespace incomingcall;
    TTelBoxDriver* box = TelBox();
    const int row = MainGrid->Row();
    CurrentTelephone = MainGrid->Cells(cTelephone, row).trimmed();
    if (CurrentTelephone.isEmpty()) {
        say(QStringLiteral("警告！"), QStringLiteral("拨号失败,电话号码不能为空！"));
        return;
    }
    if (!DeviceAvailable() || !box)
        return;
    for (int ch = 0; ch < box->TV_GetChannels(); ++ch) {
        if (box->TV_IsDeviceBusy(ch) != 0)
            continue;
        box->TV_OffHookCtrl(ch);
        IncomingCallWait()(1000);
        if (box->TV_StartDial(ch, ToDeviceText(CurrentTelephone), 1) == 1) {
            if (TStringExGrid* link = MainGrid->LinkGrid())
                link->SetCells(cLine, row, QString::number(ch));
            box->TV_OpenLinePlay(ch);
            updateChannelRecording(ch, true);
            return;
        }
        IncomingCallWait()(1000);
        box->TV_HangUpCtrl(ch);
    }
    say(QStringLiteral("提示！"), QStringLiteral("拨号失败,请检查电话号码是否正确或线路是否畅通！"));
}

void TfrmIncomingTelegramInfoForm::StopDialClick()
{
    TTelBoxDriver* box = TelBox();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!DeviceAvailable() || !box || !link)
        return;
    const int ch = link->Cells(incomingcall::cLine, MainGrid->Row()).toInt();
    box->TV_StopDial(ch);
    box->TV_HangUpCtrl(ch);
}

void TfrmIncomingTelegramInfoForm::HangUpClick()
{
    TTelBoxDriver* box = TelBox();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!DeviceAvailable() || !box || !link)
        return;
    box->TV_HangUpCtrl(link->Cells(incomingcall::cLine, MainGrid->Row()).toInt());
}

TfrmIncomingTelegramInfoForm* ShowIncomingCallManager(int rightNo)
{
    bool& device = TfrmIncomingTelegramInfoForm::DeviceAvailable();
    device = TelBoxDriverExists();
    if (!device) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("加载动态连接库失败！"), QStringLiteral("myok"), answer);
    }
    QPointer<TfrmIncomingTelegramInfoForm> w = new TfrmIncomingTelegramInfoForm;
    if (!w->Prepare(rightNo)) {
        delete w.data();
        return nullptr;
    }
    return w;
}
