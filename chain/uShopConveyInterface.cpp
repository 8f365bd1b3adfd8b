/*
 * Moves data between a shop's local database and the head office: kind 1 receives basic data, kind
 * 2 the operators, and any other kind sends the shop's documents. One dialog serves them all, with
 * the constructor hiding what a kind does not use and loading the stored link settings. bbYesClick
 * drives the work: it tests the link unless Connected is set, refuses the current account set,
 * calls receiveBySteps or convey, and writes the settings back. Both take their common arguments
 * from conveyArgs, which reads the dialog's fields, so a data source connection first fills those
 * same fields.
 */
#include "chain/uShopConveyInterface.h"

#include "chain/ChainDialogs.h"

#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/IniFile.h"
#include "core/util/TextUtils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QEventLoop>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kConveySection = QStringLiteral("ClientConfig");
// Marks a masked value. unprotect takes text without it as plain, so values stored under another
// prefix would come back undecoded.
const QString kConveyMasked = QStringLiteral("ycb1:");

void conveySay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// The secrets of the link are kept in the ini file masked with a key of the workstation's
// folder; a value written plain by hand is still read.
QByteArray maskKey()
{
    // The digest is 32 bytes long and depends on the workstation folder: in another folder the key
    // differs and stored values no longer decode to what was entered.
    return QCryptographicHash::hash(GetWorkstationFolder().toUtf8() + "ShopConvey", QCryptographicHash::Sha256);
}

// Combines the UTF-8 bytes with the key, repeated past its end, so byte 32 meets key byte 0 again.
// Base64 then turns the result into plain text for the ini file: two bytes become four characters
// after the prefix. Empty input yields the prefix alone.
QString protect(const QString& plain)
{
    QByteArray b = plain.toUtf8();
    const QByteArray k = maskKey();
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(b[i] ^ k[i % k.size()]);
    return kConveyMasked + QString::fromLatin1(b.toBase64());
}

// XOR with the same key bytes undoes protect. Text without the prefix is returned unchanged, and
// is stored masked the next time it is saved.
QString unprotect(const QString& stored)
{
    if (!stored.startsWith(kConveyMasked))
        return stored;
    QByteArray b = QByteArray::fromBase64(stored.mid(kConveyMasked.size()).toLatin1());
    const QByteArray k = maskKey();
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(b[i] ^ k[i % k.size()]);
    return QString::fromUtf8(b);
}

QString readIni(const char* key, const QString& def = QString()) { return ReadClientIni(QLatin1String(key), def, kConveySection); }
void writeIni(const char* key, const QString& value) { WriteClientIni(QLatin1String(key), value, kConveySection); }

} // namespace

TfrmShopConveyInterface::TfrmShopConveyInterface(int kind, QWidget* parent) : TfrmBaseForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmShopConveyInterface"));
    auto* root = new QVBoxLayout(this);
    lblInfo1 = new QLabel(this);
    lblInfo2 = new QLabel(this);
    root->addWidget(lblInfo1);
    root->addWidget(lblInfo2);
    auto* modes = new QHBoxLayout;
    rbSqlServer = new QRadioButton(QStringLiteral("SQL服务器"), this);
    rbSqlServer->setObjectName(QStringLiteral("rbSqlServer"));
    rbDataSource = new QRadioButton(QStringLiteral("企业数据源"), this);
    rbDataSource->setObjectName(QStringLiteral("rbDataSource"));
    modes->addWidget(rbSqlServer);
    modes->addWidget(rbDataSource);
    root->addLayout(modes);
    const auto line = [this](const char* name, int max = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (max > 0)
            e->setMaxLength(max);
        return e;
    };
    gbHomeServer = new QGroupBox(QStringLiteral("总部服务器"), this);
    auto* server = new QFormLayout(gbHomeServer);
    edtHomeServer = line("edtHomeServer", 66);
    edtHomeExample = line("edtHomeExample");
    edtHomeExample->setToolTip(QStringLiteral("实例名称"));
    edtHomePort = line("edtHomePort");
    edtHomePort->setToolTip(QStringLiteral("端口名称"));
    edtHomeUser = line("edtHomeUser");
    edtHomePass = line("edtHomePass", 50);
    edtHomePass->setEchoMode(QLineEdit::Password);
    cbxHomeAccount = new QComboBox(this);
    cbxHomeAccount->setObjectName(QStringLiteral("cbxHomeAccount"));
    // Must be editable: the account name is typed or put in with setEditText, and the box gets no
    // list entries here.
    cbxHomeAccount->setEditable(true);
    sbConnectSQLHome = new QPushButton(QStringLiteral("测试连接"), this);
    sbConnectSQLHome->setObjectName(QStringLiteral("sbConnectSQLHome"));
    server->addRow(QStringLiteral("服务器IP"), edtHomeServer);
    server->addRow(QStringLiteral("实例"), edtHomeExample);
    server->addRow(QStringLiteral("端口"), edtHomePort);
    server->addRow(QStringLiteral("登陆用户"), edtHomeUser);
    server->addRow(QStringLiteral("登录密码"), edtHomePass);
    server->addRow(QStringLiteral("录入账套"), cbxHomeAccount);
    server->addRow(sbConnectSQLHome);
    root->addWidget(gbHomeServer);
    gbHomeSource = new QGroupBox(QStringLiteral("总部数据源"), this);
    auto* source = new QFormLayout(gbHomeSource);
    edtHomeCustomerID = line("edtHomeCustomerID");
    edtHomeAuthSecret = line("edtHomeAuthSecret");
    sbConnHomeDataSource = new QPushButton(QStringLiteral("连接"), this);
    sbConnHomeDataSource->setObjectName(QStringLiteral("sbConnHomeDataSource"));
    source->addRow(QStringLiteral("企业ID"), edtHomeCustomerID);
    source->addRow(QStringLiteral("认证密钥"), edtHomeAuthSecret);
    source->addRow(sbConnHomeDataSource);
    root->addWidget(gbHomeSource);
    gpShopBasic = new QGroupBox(this);
    auto* shopBox = new QFormLayout(gpShopBasic);
    edtClientName = line("edtClientName", 200);
    edtAppUUID = line("edtAppUUID", 200);
    shopBox->addRow(QStringLiteral("门店名称(请向总部管理员查询)"), edtClientName);
    shopBox->addRow(QStringLiteral("UUID密匙(请找总部管理员查询)"), edtAppUUID);
    root->addWidget(gpShopBasic);

    cbxAll = new QCheckBox(QStringLiteral("选择要接收的资料库"), this);
    cbxAll->setObjectName(QStringLiteral("cbxAll"));
    root->addWidget(cbxAll);
    gbChoices = new QGroupBox(this);
    auto* grid = new QGridLayout(gbChoices);
    int at = 0;
    // Fills the grid four to a row: the sixth box has at = 5 and goes to row 1, column 1.
    // gbChoices has to be the parent, because cbxAllClick and the kind 2 setup find the boxes
    // through findChildren on it.
    const auto box = [&](const QString& caption, const char* name) {
        auto* b = new QCheckBox(caption, gbChoices);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, at / 4, at % 4);
        ++at;
        return b;
    };
    chkWare = box(QStringLiteral("商品资料"), "chkWare");
    chkPrice = box(QStringLiteral("物价管理"), "chkPrice");
    chkAccount = box(QStringLiteral("会计科目"), "chkAccount");
    chkClient = box(QStringLiteral("往来单位"), "chkClient");
    chkDept = box(QStringLiteral("部门资料"), "chkDept");
    chkEmployee = box(QStringLiteral("公司职员"), "chkEmployee");
    chkArea = box(QStringLiteral("地区资料"), "chkArea");
    chkStock = box(QStringLiteral("仓库资料"), "chkStock");
    chkPosition = box(QStringLiteral("货位资料"), "chkPosition");
    chkOpening = box(QStringLiteral("期初库存"), "chkOpening");
    chkCompany = box(QStringLiteral("公司信息"), "chkCompany");
    chkColor = box(QStringLiteral("颜色资料"), "chkColor");
    chkSize = box(QStringLiteral("尺码资料"), "chkSize");
    chkPromotion = box(QStringLiteral("促销方案"), "chkPromotion");
    chkGeneral = box(QStringLiteral("综合资料"), "chkGeneral");
    chkMember = box(QStringLiteral("会员资料"), "chkMember");
    chkCar = box(QStringLiteral("车辆"), "chkCar");
    chkItem = box(QStringLiteral("项目"), "chkItem");
    chkFault = box(QStringLiteral("故障"), "chkFault");
    chkAccountKind = box(QStringLiteral("账类"), "chkAccountKind");
    chkAnnex = box(QStringLiteral("附件"), "chkAnnex");
    chkInsure = box(QStringLiteral("保险"), "chkInsure");
    chkDispatch = box(QStringLiteral("派工"), "chkDispatch");
    chkDelivery = box(QStringLiteral("配送单据"), "chkDelivery");
    // Ticked and locked. The box has no entry in choices, so it adds no tables to a call; its
    // caption is used to name a failure in AAAAABM.
    chkDelivery->setChecked(true);
    chkDelivery->setEnabled(false);
    root->addWidget(gbChoices);
    lblNote = new QLabel(QStringLiteral("管理员只能接收操作员信息"), this);
    root->addWidget(lblNote);
    gbOptions = new QGroupBox(QStringLiteral("传输选项"), this);
    auto* options = new QVBoxLayout(gbOptions);
    chkOnlyUnsent = new QCheckBox(QStringLiteral("只上传未上传单据"), gbOptions);
    chkOnlyUnsent->setObjectName(QStringLiteral("chkOnlyUnsent"));
    chkOnlyUnsent->setChecked(true);
    options->addWidget(chkOnlyUnsent);
    root->addWidget(gbOptions);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    root->addWidget(ProgressBar1);
    ycb::chain::AddStatusAndButtons(*this, root, lblStatus, bbYes, bbCancel);

    // One signal is enough: both radio buttons share a parent, so Qt makes them exclusive, and a
    // change from one to the other toggles rbSqlServer too.
    connect(rbSqlServer, &QRadioButton::toggled, this, [this] { cbxConnModeClick(); });
    connect(cbxAll, &QCheckBox::toggled, this, [this] { cbxAllClick(); });
    connect(sbConnectSQLHome, &QPushButton::clicked, this, [this] { sbConnectSQLHomeClick(true); });
    connect(sbConnHomeDataSource, &QPushButton::clicked, this, [this] { sbConnHomeDataSourceClick(true); });
    connect(bbYes, &QPushButton::clicked, this, &TfrmShopConveyInterface::bbYesClick);
    FormCreate();
    DateFrom = DateTo = GetBusinessDate().toString(Qt::ISODate);

    (ParseInt(readIni("SHOP_ConnectMode", QStringLiteral("0"))) == 1 ? rbDataSource : rbSqlServer)->setChecked(true);
    // Called by hand because the toggle may stay silent: choosing rbDataSource at the start leaves
    // rbSqlServer unchecked as before, no signal comes, and both groups would stay visible.
    cbxConnModeClick();
    const bool colourSize = AppInfo().IndustryCode == QLatin1String("FZ") || AppInfo().IndustryCode == QLatin1String("MY");
    // The colour and size boxes are shown for industry codes FZ and MY; hidden elsewhere, they are
    // passed over by cbxAllClick and chosenTables.
    chkColor->setVisible(colourSize);
    chkSize->setVisible(colourSize);
    // Member cards come to the shop and franchise modes whose card option is on.
    const QChar mode = AppInfo().DeployMode;
    chkMember->setVisible((mode == QLatin1Char('m') && SysOption(99)) || (mode == QLatin1Char('j') && SysOption(96)));
    switch (kind) {
    case 1:
        setWindowTitle(QStringLiteral("接收总公司基础信息"));
        lblInfo1->setText(QStringLiteral("此功能从总公司数据库接收基本信息和库存数据到本地数据库，"));
        lblInfo2->setText(QStringLiteral("从而使本地数据库中的基本信息和库存数据同总公司数据保持一致。"));
        gpShopBasic->hide();
        lblNote->hide();
        gbOptions->hide();
        break;
    case 2:
        setWindowTitle(QStringLiteral("接收总公司操作员信息"));
        lblInfo1->setText(QStringLiteral("此功能从总公司数据库接收操作员数据到本地数据库，"));
        lblInfo2->setText(QStringLiteral("从而使本地数据库中的操作员数据同总公司数据保持一致。"));
        cbxAll->setEnabled(false);
        // Clears chkDelivery as well. With no box ticked, choices contributes nothing to a kind 2
        // call; gpShopBasic stays visible because bbYesClick demands both of its fields.
        for (QCheckBox* b : gbChoices->findChildren<QCheckBox*>()) {
            b->setChecked(false);
            b->setEnabled(false);
        }
        gbOptions->hide();
        break;
    default:
        setWindowTitle(QStringLiteral("发送门店业务数据到总公司"));
        lblInfo1->setText(QStringLiteral("此功能将门店的业务单据发送到总公司服务器上临时数据库中。"));
        lblInfo2->setText(QStringLiteral("总公司系统装入门店数据之后，在草稿查询中就能看到门店单据了。"));
        cbxAll->hide();
        gbChoices->hide();
        gpShopBasic->hide();
        lblNote->hide();
        break;
    }
    // The server's own defaults, then what the workstation kept.
    QString dServer, dInstance, dPort, dLogin;
    try {
        // The answer carries server, instance, port and login in its first four places. A failed
        // call is no obstacle: the defaults stay empty and the values from the ini file are used.
        const QVariantList r = CallServer(1230, {QString(), QString(), QString(), QString(), QString()});
        dServer = r.value(0).toString();
        dInstance = r.value(1).toString();
        dPort = r.value(2).toString();
        dLogin = r.value(3).toString();
    } catch (const std::exception&) {
    }
    if (dPort.trimmed().isEmpty())
        dPort = QStringLiteral("1433");
    // isHidden asks whether the group was hidden explicitly; isVisible would be false here in
    // either mode, as the window is not shown yet. In data source mode these fields stay empty
    // until the service fills them.
    if (!gbHomeServer->isHidden()) {
        edtHomeServer->setText(readIni("SHOP_HomeServer", dServer));
        edtHomeExample->setText(readIni("SHOP_HomeExample", dInstance));
        edtHomePort->setText(readIni("SHOP_HomePort", dPort));
        edtHomeUser->setText(readIni("SHOP_HomeUser", dLogin));
        edtHomePass->setText(unprotect(readIni("SHOP_HomePass")));
        cbxHomeAccount->setEditText(readIni("SHOP_HomeAccount"));
    }
    edtHomeCustomerID->setText(readIni("SHOP_HomeCustomerID"));
    edtHomeAuthSecret->setText(unprotect(readIni("SHOP_HomeAuthSecret")));
    // Read in both modes, since bbYesClick writes the shop name and UUID back in both and a field
    // left empty would overwrite the stored value.
    edtClientName->setText(readIni("SHOP_CLIENT_NAME"));
    edtAppUUID->setText(unprotect(readIni("SHOP_CLIENT_UUID")));
}

void TfrmShopConveyInterface::closeEvent(QCloseEvent* event)
{
    writeIni("SHOP_ConnectMode", rbDataSource->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    TfrmBaseForm::closeEvent(event);
}

void TfrmShopConveyInterface::cbxConnModeClick()
{
    // Visibility has a second use: bbYesClick saves the server fields when gbHomeServer is not
    // hidden, so this also decides what is written to the ini file.
    gbHomeServer->setVisible(rbSqlServer->isChecked());
    gbHomeSource->setVisible(rbDataSource->isChecked());
}

void TfrmShopConveyInterface::cbxAllClick()
{
    // Follows cbxAll in both directions, but leaves the locked chkDelivery, disabled boxes and the
    // boxes hidden for this industry or mode as they are.
    for (QCheckBox* b : gbChoices->findChildren<QCheckBox*>())
        if (b != chkDelivery && b->isEnabled() && !b->isHidden())
            b->setChecked(cbxAll->isChecked());
}

QString TfrmShopConveyInterface::BuildHomeServerName() const
{
    QString name = edtHomeServer->text();
    if (!edtHomeExample->text().trimmed().isEmpty())
        name += QLatin1Char('\\') + edtHomeExample->text();
    const QString port = edtHomePort->text().trimmed();
    if (!port.isEmpty() && port != QLatin1String("0") && port != QLatin1String("1433"))
        name += QLatin1Char(',') + port;
    return name;
}

// Looks up the ClientID of the logged-in user's row and keeps it for conveyArgs. A failed query, a
// missing row and a blank id all end in the same message and false, which keeps ShowShopConvey
// from opening the dialog. Clearing the member first stops an earlier id from surviving a failure.
bool TfrmShopConveyInterface::LoadShopPartnerID()
{
    ShopPartnerID.clear();
    TClientDataSet ds;
    try {
        if (PrepareSQLInto(ds, QStringLiteral("SELECT ClientID FROM AAAAADG WHERE SelfID = ") + QuotedSql(GetUserID())) == 0 && ds.Active()
            && ds.RecordCount() > 0)
            ShopPartnerID = ds.FieldByName(QStringLiteral("ClientID")).AsString().trimmed();
    } catch (const std::exception&) {
    }
    if (ShopPartnerID.isEmpty()) {
        conveySay(QStringLiteral("提示"), QStringLiteral("请使用门店职员登录，再操作！"));
        return false;
    }
    return true;
}

// byClick separates the button from the test bbYesClick runs by itself: success is announced for
// the button alone, while a failure is shown in either case.
bool TfrmShopConveyInterface::sbConnectSQLHomeClick(bool byClick)
{
    QVariantList r;
    try {
        // The last two arguments are places for the answer: index 7 returns the message, index 8
        // the code, with 0 for success.
        r = CallServerByName(QStringLiteral("SrvTestHeadOffice"),
                             {GetUserID(), GetCompanyID(), cbxHomeAccount->currentText().trimmed(), edtHomeUser->text().trimmed(),
                              edtHomePass->text(), edtHomeServer->text().trimmed(), edtHomePort->text().trimmed(), QString(), 0});
    } catch (const std::exception& e) {
        // An exception is shaped like a server answer, text at 7 and a nonzero code at 8, so the
        // code below handles both kinds of failure alike.
        r = {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString::fromUtf8(e.what()), -2};
    }
    if (r.value(8).toInt() == 0) {
        Connected = true;
        if (byClick) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("恭喜您，连接总部服务器成功！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        }
        return true;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("不能连接SQLServer服务器，请录入正确的服务器名称和账套名称！\r") + r.value(7).toString(),
                    QStringLiteral("myok"), answer, QStringLiteral("warning"));
    return false;
}

// Asks the service for the head office's server data, copies it into the SQL server fields and
// then runs the ordinary connection test. After that, conveyArgs reads the same fields in both
// modes.
bool TfrmShopConveyInterface::sbConnHomeDataSourceClick(bool byClick)
{
    // The cloud service names the head office's set and login for the enterprise.
    const QString base = readIni("SHOP_HomeDataSourceURL").trimmed();
    QString failure = QStringLiteral("未设置企业数据源地址");
    QJsonObject reply;
    if (!base.isEmpty()) {
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(base + QStringLiteral("/admin/customerDb/getCustomerDbByAuthSecretAndCustomerId")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
        request.setRawHeader("Content-Encoding", "utf-8");
        const QJsonObject body{{QStringLiteral("customerId"), edtHomeCustomerID->text().trimmed()},
                               {QStringLiteral("authSecret"), edtHomeAuthSecret->text().trimmed()}};
        QNetworkReply* r = net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // A local loop waits for the reply, which keeps the method synchronous for bbYesClick.
        // Whichever comes first ends it, the finished signal or ten seconds; after a timeout
        // isFinished is false and the reply object stays empty.
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (r->isFinished() && r->error() == QNetworkReply::NoError)
            reply = QJsonDocument::fromJson(r->readAll()).object();
        else
            failure = r->errorString();
        r->deleteLater();
    }
    // Code 10000 means success. An empty object gives 0, so a missing address, a network error and
    // unreadable JSON all fail here; a reply with content supplies its own message.
    if (reply.value(QStringLiteral("code")).toInt() != 10000) {
        if (!reply.isEmpty())
            failure = reply.value(QStringLiteral("message")).toString();
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("连接服务器失败，错误消息:") + failure, QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return false;
    }
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    cbxHomeAccount->setEditText(data.value(QStringLiteral("dbName")).toString());
    edtHomeExample->clear();
    edtHomePort->setText(data.value(QStringLiteral("dbPort")).toString());
    edtHomeUser->setText(data.value(QStringLiteral("dbUsername")).toString());
    edtHomePass->setText(data.value(QStringLiteral("dbPwd")).toString());
    edtHomeServer->setText(data.value(QStringLiteral("dbIp")).toString());
    gbHomeServer->setEnabled(false);
    const bool ok = sbConnectSQLHomeClick(byClick);
    // Stored whether or not the SQL test succeeded: the service has accepted this id and key by
    // now.
    writeIni("SHOP_HomeCustomerID", edtHomeCustomerID->text());
    writeIni("SHOP_HomeAuthSecret", protect(edtHomeAuthSecret->text()));
    return ok;
}

QList<TfrmShopConveyInterface::Choice> TfrmShopConveyInterface::choices() const
{
    const auto list = [](std::initializer_list<const char*> tables) {
        QStringList out;
        for (const char* t : tables)
            out << QLatin1String(t);
        return out;
    };
    // One source for two uses: chosenTables sends the tables of the ticked boxes, and bbYesClick
    // searches the same lists to turn a failed table into a caption. A table added to a group has
    // to be entered here to get both.
    return {{chkWare, list({"AAAAAFT", "AAAAAFN", "AAAAAFX", "AAAAAFV", "AAAAAFZ"})},
            {chkPrice, list({"AAAAAGB"})},
            {chkAccount, list({"AAAAAAC", "AAAAAAA"})},
            {chkClient, list({"AAAAABY", "AAAAABW"})},
            {chkDept, list({"AAAAABS"})},
            {chkEmployee, list({"AAAAADG", "AAAAAAM"})},
            {chkArea, list({"AAAAAAJ"})},
            {chkStock, list({"AAAAAEO"})},
            {chkPosition, list({"AAAAADI"})},
            {chkOpening, list({"AAAAAFB", "AAAAAEX"})},
            {chkCompany, list({"AAAAACD"})},
            {chkColor, list({"AAAAACC", "AAAAACB", "AAAACIA"})},
            {chkSize, list({"AAAAAEC", "AAAAAEB", "AAAACHZ"})},
            {chkPromotion, list({"AAAAAFM", "AAAAAFL"})},
            {chkGeneral, list({"AAAAADX", "AAAAADW", "AAAAADZ"})},
            {chkMember, list({"AAAAACW", "AAAAACY", "AAAAACZ", "AAAACAT", "AAAABZU", "AAAABZS", "AAAAACS", "AAAAACR", "AAAAACQ"})},
            {chkCar, list({"AAAABZI"})},
            {chkItem, list({"AAAACAI", "AAAACAN", "AAAACAK"})},
            {chkFault, list({"AAAACAR"})},
            {chkAccountKind, list({"AAAABXD"})},
            {chkAnnex, list({"AAAACAE"})},
            {chkInsure, list({"AAAABZM"})},
            {chkDispatch, list({"AAAACAG"})}};
}

QStringList TfrmShopConveyInterface::chosenTables() const
{
    QStringList out;
    // With chkWare and chkPrice ticked, the result is the five tables of the first and then
    // AAAAAGB. isHidden looks at the box itself, so hiding the whole group would not exclude a
    // ticked box.
    for (const Choice& c : choices())
        if (c.box->isChecked() && !c.box->isHidden())
            out << c.tables;
    // The drug-trade profiles always take the head office's GSP reports.
    if (AppInfo().IndustryCode == QLatin1String("YY") || AppInfo().IndustryCode == QLatin1String("YX"))
        out << QStringList{QStringLiteral("AAAACCC"), QStringLiteral("AAAACCD"), QStringLiteral("AAAACDA"), QStringLiteral("AAAACCF"),
                           QStringLiteral("AAAACCG"), QStringLiteral("AAAACCH"), QStringLiteral("AAAACDL"), QStringLiteral("AAAACCI"),
                           QStringLiteral("AAAACCK")};
    return out;
}

QVariantList TfrmShopConveyInterface::conveyArgs(int kind) const
{
    // Fifteen values, index 0 to 14, in a fixed order: convey and receiveBySteps append their
    // answer places behind them and read those by number, so a value added here shifts those
    // indexes. The password is sent untrimmed, as blanks may belong to it.
    return {GetUserID(), GetCompanyID(), kind, cbxHomeAccount->currentText().trimmed(), edtHomeUser->text().trimmed(), edtHomePass->text(),
            chosenTables(), DateFrom, DateTo, chkOnlyUnsent->isChecked() ? 1 : 0, ShopPartnerID, edtClientName->text().trimmed(),
            edtAppUUID->text().trimmed(), edtHomeServer->text().trimmed(), edtHomePort->text().trimmed()};
}

// Runs a whole transfer in one server call; indexes 15 and 16 are the appended table name and
// result. An exception becomes -9 and leaves failed as it was.
int TfrmShopConveyInterface::convey(int kind, QString* failed)
{
    QVariantList r;
    try {
        r = CallServerByName(QStringLiteral("SrvShopConvey"), conveyArgs(kind) + QVariantList{QString(), 0});
    } catch (const std::exception&) {
        return -9;
    }
    *failed = r.value(15).toString();
    return r.value(16).toInt();
}

namespace {

// The status text of each table's step.
QString stepText(const QString& table)
{
    // Built on the first call and kept, being static. A table without an entry, such as AAAAACB,
    // gives an empty text, and receiveBySteps then leaves the previous status standing.
    static const QHash<QString, QString> texts{
        {QStringLiteral("AAAAAFT"), QStringLiteral("正在下载商品表...")},       {QStringLiteral("AAAAAFN"), QStringLiteral("正在下载双单位表...")},
        {QStringLiteral("AAAAAFX"), QStringLiteral("正在下载多单位表...")},     {QStringLiteral("AAAAAFV"), QStringLiteral("正在下载商品编码表...")},
        {QStringLiteral("AAAAAFZ"), QStringLiteral("正在下载商品周期表...")},   {QStringLiteral("AAAAAGB"), QStringLiteral("正在下载商品物价表...")},
        {QStringLiteral("AAAAAAC"), QStringLiteral("正在下载科目表...")},       {QStringLiteral("AAAAAAA"), QStringLiteral("正在下载科目细节表...")},
        {QStringLiteral("AAAAABY"), QStringLiteral("正在下载单位表...")},       {QStringLiteral("AAAAABW"), QStringLiteral("正在下载单位细节表...")},
        {QStringLiteral("AAAAABS"), QStringLiteral("正在下载部门表...")},       {QStringLiteral("AAAAADG"), QStringLiteral("正在下载职员表...")},
        {QStringLiteral("AAAAAAM"), QStringLiteral("正在下载基本信息权限表...")}, {QStringLiteral("AAAAAAJ"), QStringLiteral("正在下载地区表...")},
        {QStringLiteral("AAAAAEO"), QStringLiteral("正在下载仓库表...")},       {QStringLiteral("AAAAAFB"), QStringLiteral("正在下载库存表...")},
        {QStringLiteral("AAAAAEX"), QStringLiteral("正在下载库存序列号表...")}, {QStringLiteral("AAAAACD"), QStringLiteral("正在下载公司表...")},
        {QStringLiteral("AAAAACC"), QStringLiteral("正在下载颜色表...")},       {QStringLiteral("AAAAAEC"), QStringLiteral("正在下载尺码表...")},
        {QStringLiteral("AAAAAFM"), QStringLiteral("正在下载促销表...")},       {QStringLiteral("AAAAADX"), QStringLiteral("正在下载综合资料表...")},
        {QStringLiteral("AAAAACW"), QStringLiteral("正在下载会员卡表...")},     {QStringLiteral("AAAACAT"), QStringLiteral("正在下载汽修会员卡表...")},
        {QStringLiteral("AAAABZI"), QStringLiteral("正在下载汽修车辆表...")},   {QStringLiteral("AAAACAI"), QStringLiteral("正在下载汽修项目表...")},
        {QStringLiteral("AAAACAR"), QStringLiteral("正在下载故障表...")},       {QStringLiteral("AAAABXD"), QStringLiteral("正在下载账类表...")},
        {QStringLiteral("AAAACAE"), QStringLiteral("正在下载附件表...")},       {QStringLiteral("AAAABZM"), QStringLiteral("正在下载保险表...")},
        {QStringLiteral("AAAACAG"), QStringLiteral("正在下载派工表...")},       {QStringLiteral("AAAACCC"), QStringLiteral("正在下载医药GSP报表...")},
        {QStringLiteral("AAAAAFQ"), QStringLiteral("正在下载系统设置表...")},   {QStringLiteral("AAAAABM"), QStringLiteral("正在下载门店单据主表...")},
        {QStringLiteral("AAAAABF"), QStringLiteral("正在下载门店单据:销售类单据子表...")},
        {QStringLiteral("AAAACCZ"), QStringLiteral("正在下载门店单据:销售类单据颜色尺码表...")},
        {QStringLiteral("AAAACFS"), QStringLiteral("正在下载门店单据:销售类单据序列号表...")},
    };
    return texts.value(table);
}

} // namespace

// Receives in three stages: Begin prepares and returns the list of steps, Step is called once per
// entry, and End finishes. Begin stops the run on any nonzero code, a step on a negative one, and
// End is then not called. bbYesClick takes 0 as success and uses failed to name the table reported
// by the server.
int TfrmShopConveyInterface::receiveBySteps(QString* failed)
{
    try {
        lblStatus->setText(QStringLiteral("正在下载前准备..."));
        const QVariantList begun = CallServerByName(QStringLiteral("SrvShopReceiveBegin"), conveyArgs(1) + QVariantList{QVariant(), QString(), 0});
        *failed = begun.value(16).toString();
        if (begun.value(17).toInt() != 0)
            return begun.value(17).toInt();
        // Fifteen common arguments come first, so the step list is at 15, the failed table at 16
        // and the code at 17, one place further than in convey.
        const QStringList steps = begun.value(15).toStringList();
        // The preparation, each table and the last step share the bar.
        const int parts = int(steps.size()) + 2;
        // With 8 steps there are 10 parts: the bar stands at 10 after the preparation, at 20 after
        // the first table and at 90 after the last. bbYesClick sets the final 100.
        ProgressBar1->setValue(100 / parts);
        for (int i = 0; i < steps.size(); ++i) {
            if (const QString text = stepText(steps[i]); !text.isEmpty())
                lblStatus->setText(text);
            // repaint draws at once; an ordinary update would wait for the event loop, to which
            // this loop does not return between the calls.
            lblStatus->repaint();
            // The call carries no table name, so the order is the server's; steps serves here for
            // the count and the status text.
            const QVariantList r = CallServerByName(QStringLiteral("SrvShopReceiveStep"), {GetUserID(), GetCompanyID(), QString(), 0});
            if (r.value(3).toInt() < 0) {
                *failed = r.value(2).toString();
                return -1;
            }
            ProgressBar1->setValue((i + 2) * 100 / parts);
            ProgressBar1->repaint();
        }
        lblStatus->setText(QStringLiteral("正在最后的处理..."));
        const QVariantList r = CallServerByName(QStringLiteral("SrvShopReceiveEnd"), {GetUserID(), GetCompanyID(), QString(), 0});
        *failed = r.value(2).toString();
        return r.value(3).toInt();
    } catch (const std::exception&) {
        return -9;
    }
}

void TfrmShopConveyInterface::bbYesClick()
{
    // Without an earlier successful test the link is tested now, by the method of the chosen mode;
    // that method shows its own error, so nothing more is said here.
    if (!Connected && !(rbSqlServer->isChecked() ? sbConnectSQLHomeClick(false) : sbConnHomeDataSourceClick(false)))
        return;
    const QString account = cbxHomeAccount->currentText().trimmed();
    // A set of the same name on another server is another set.
    const QString server = edtHomeServer->text().trimmed();
    const bool here = server.isEmpty() || server == QStringLiteral("本地计算机");
    // Refuses the set the user is logged in to, which would be both source and target. Logged in
    // to ShopA with the server blank, shopa is refused too, as case is ignored.
    if (here && !account.isEmpty() && account.compare(GetAccountDBName(), Qt::CaseInsensitive) == 0) {
        conveySay(QStringLiteral("提示"), QStringLiteral("提示，账套名称不能选择当前登陆账套！"));
        return;
    }
    const bool blank = edtHomeServer->text().trimmed().isEmpty() || edtHomeUser->text().trimmed().isEmpty();
    QString failed;
    if (Kind == 1 || Kind == 2) {
        if (blank) {
            conveySay(QStringLiteral("提示"), QStringLiteral("读取SQL服务器信息出错，请确认总公司财务进销存的服务端正确配置运行！"));
        } else if (Kind == 2 && (edtClientName->text().trimmed().isEmpty() || edtAppUUID->text().trimmed().isEmpty())) {
            conveySay(QStringLiteral("错误"), QStringLiteral("门店名称和门店UUID必须录入，该ID为总部分配给门店的唯一码！"), QStringLiteral("stop"));
        } else {
            lblStatus->setText(Kind == 1 ? QStringLiteral("接收总部的数据") : QStringLiteral("接收总部的操作员"));
            ProgressBar1->setValue(0);
            // Kind 1 goes table by table and moves the bar; the operators come in one call, so the
            // bar jumps from 0 to 100.
            const int r = Kind == 1 ? receiveBySteps(&failed) : convey(Kind, &failed);
            if (r == 0) {
                ProgressBar1->setValue(100);
                lblStatus->setText(QStringLiteral("导出完毕，请点退出"));
                LoadSysParams();
                conveySay(QStringLiteral("提示"), QStringLiteral("恭喜你，") + (Kind == 1 ? QStringLiteral("接收总部的数据") : QStringLiteral("接收总部的操作员"))
                                                + QStringLiteral("成功！"));
            } else if (Kind == 2 && r == -4) {
                conveySay(QStringLiteral("提示信息"), QStringLiteral("总部没有设置总部单位，请设置后再试！"));
            } else if (Kind == 2 && r == -6) {
                conveySay(QStringLiteral("错误信息"), QStringLiteral("没有接收到职员信息。请检查总部是否正确设置和UUID是否正确！"));
            } else {
                // The receive was undone as a whole; the step it stopped at is named.
                QString step;
                // An empty failed, as after an exception in convey, matches no table, and the
                // message goes out without a step name. AAAAAFN, for example, leads to chkWare and
                // its caption.
                for (const Choice& c : choices())
                    if (c.tables.contains(failed))
                        step = c.box->text();
                // A table outside the choices: AAAAABM gets the delivery caption, any other is
                // shown by its raw name.
                if (step.isEmpty() && !failed.isEmpty())
                    step = failed == QLatin1String("AAAAABM") ? chkDelivery->text() : failed;
                conveySay(QStringLiteral("错误"),
                          (Kind == 1 ? QStringLiteral("接收基本信息错误，请检查版本是否一致，服务器是否工作正常！")
                                     : QStringLiteral("接收职员权限错误，请检查版本是否一致，服务器是否工作正常！"))
                              + (step.isEmpty() ? QString() : QStringLiteral("\r") + step),
                          QStringLiteral("stop"));
            }
        }
    } else if (blank) {
        conveySay(QStringLiteral("提示"), QStringLiteral("读取SQL服务器信息出错，请确认总公司财务进销存的服务端正确配置运行！"));
    } else if (SelectDateRange(QStringLiteral("请选择要发送的业务单据时间段！"), DateFrom, DateTo, false)) {
        if (convey(3, &failed) == 0)
            conveySay(QStringLiteral("提示"), QStringLiteral("恭喜你，发送门店数据到总公司成功！"));
        else
            conveySay(QStringLiteral("错误"), QStringLiteral("发送单据信息错误，请检查版本是否一致，服务器是否工作正常！"), QStringLiteral("stop"));
        // A send closes the dialog whatever its result, while receiving leaves it open. The lines
        // below still run, since accept does not end this method.
        accept();
    }
    // Reached after a failed transfer too, but not after the early returns above. In data source
    // mode the group is hidden, so the values the service supplied are not written.
    if (!gbHomeServer->isHidden()) {
        writeIni("SHOP_HomeServer", edtHomeServer->text());
        writeIni("SHOP_HomePort", edtHomePort->text());
        writeIni("SHOP_HomeUser", edtHomeUser->text());
        writeIni("SHOP_HomePass", protect(edtHomePass->text()));
        writeIni("SHOP_HomeAccount", cbxHomeAccount->currentText());
    }
    // Written for each kind; where the group is hidden the fields still hold what the constructor
    // read, so nothing is lost.
    writeIni("SHOP_CLIENT_NAME", edtClientName->text());
    writeIni("SHOP_CLIENT_UUID", protect(edtAppUUID->text()));
}

void ShowShopConvey(int kind)
{
    // An iniover of 0 blocks kind 3 before the dialog is built; the default passed here is 1,
    // which lets it through.
    if (kind == 3 && GetSysParam(QStringLiteral("iniover"), QStringLiteral("1")).trimmed() == QLatin1String("0")) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请先开账，然后再装入总公司数据!"), QStringLiteral("myok"), answer);
        return;
    }
    TfrmShopConveyInterface d(kind);
    // Kinds 1 and 3 need the shop's partner id before the dialog opens; kind 2 runs without it and
    // sends it empty.
    if ((kind == 1 || kind == 3) && !d.LoadShopPartnerID())
        return;
    ExecModal(d);
}
