#include "shell/uLogin.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/OfflineLogin.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/IniFile.h"
#include "core/util/TextUtils.h"
#include "shell/Entry.h"
#include "shell/ShellCalls.h"
#include "admin/DataBaseUpdate.h"
#include "shell/uCloudMember.h"
#include "shell/uCreateDataBase.h"
#include "shell/uDeleteDataBase.h"
#include "shell/uDemoSets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTcpSocket>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <signal.h>

namespace {

const QString kLocalComputer = QStringLiteral("本地计算机");
const QString kClientConfig = QStringLiteral("ClientConfig");
const QString kServerLog = QStringLiteral("LoginServerLog");
const QString kPhoneLog = QStringLiteral("LoginTelePhoneLog");
const QString kFirstSetCaption = QStringLiteral("我的账套");
const QString kFirstSetName = QStringLiteral("TovraQX0001");

QString message(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"),
                const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

bool isCloud() { return AppInfo().CloudFlag == QLatin1Char('Y'); }
bool isCashier() { return AppInfo().DeployMode == QLatin1Char('s'); }

// The cloud mode's settings (client ini, section ClientConfig): the demo login, the support
// contact of the guide and its chat page.
QString cloudSetting(const char* key, const QString& def)
{
    return ReadClientIni(QString::fromLatin1(key), def, kClientConfig).trimmed();
}

// The demo number of the edition's trade; empty for a trade without one (the phone is kept).
QString demoPhone()
{
    if (isCashier())
        return cloudSetting("CloudCashierDemoPhone", QStringLiteral("13900000100"));
    static const struct {
        const char* trade;
        const char* phone;
    } kDemoPhones[] = {{"BZ", "13900000101"}, {"CM", "13900000102"}, {"FZ", "13900000103"}, {"CW", "13900000104"},
                       {"QX", "13900000105"}, {"IT", "13900000106"}, {"YY", "13900000107"}, {"YX", "13900000108"}};
    for (const auto& d : kDemoPhones)
        if (AppInfo().IndustryCode == QLatin1String(d.trade))
            return ReadClientIni(QStringLiteral("CloudDemoPhone") + AppInfo().IndustryCode, QString::fromLatin1(d.phone),
                                 kClientConfig)
                .trimmed();
    return {};
}

QString supportContact() { return cloudSetting("CloudSupportQQ", QStringLiteral("800012345")); }

QString supportPage()
{
    return cloudSetting("CloudSupportPage", QStringLiteral("http://wpa.qq.com/msgrd?v=3&uin=%1&site=qq&menu=yes")
                                                .arg(supportContact()));
}

// A history list kept in its own ini section: the count, then every entry by its index.
void writeHistory(const QComboBox& box, const QString& section, const QString& key)
{
    WriteClientIni(key + QStringLiteral("Count"), QString::number(box.count()), section);
    for (int i = 0; i < box.count(); ++i)
        WriteClientIni(key + QStringLiteral("Name%1").arg(i), box.itemText(i), section);
}

void readHistory(QComboBox& box, const QString& section, const QString& key)
{
    const int count = ReadClientIni(key + QStringLiteral("Count"), QStringLiteral("0"), section).toInt();
    for (int i = 0; i < count; ++i) {
        const QString s = ReadClientIni(key + QStringLiteral("Name%1").arg(i), QString(), section);
        if (!s.isEmpty())
            box.addItem(s);
    }
}

// The cloud servers offered for picking (the cashier mode has its own list), kept like a history;
// a missing list is the delivered one.
void readCloudServers(QComboBox& box)
{
    const QString section = isCashier() ? QStringLiteral("CloudCashierServerList") : QStringLiteral("CloudServerList");
    if (ReadClientIni(QStringLiteral("CloudServerCount"), QString(), section).isEmpty())
        box.addItem(isCashier() ? QStringLiteral("syun.tovra.com") : QStringLiteral("yun.tovra.com"));
    else
        readHistory(box, section, QStringLiteral("CloudServer"));
}

void addHistory(QComboBox& box, const QString& text, const QString& section, const QString& key)
{
    if (text.isEmpty() || box.findText(text) >= 0)
        return;
    const QString typed = box.currentText();
    box.addItem(text);
    box.setEditText(typed);
    writeHistory(box, section, key);
}

void clearHistory(QComboBox& box, const QString& question, const QString& section, const QString& key)
{
    if (message(QStringLiteral("提示"), question, QStringLiteral("myyesno")) != QLatin1String("myok"))
        return;
    WriteClientIni(key + QStringLiteral("Count"), QStringLiteral("0"), section);
    for (int i = 0; i < box.count(); ++i)
        WriteClientIni(key + QStringLiteral("Name%1").arg(i), QString(), section);
    const QString text = box.currentText();
    box.clear();
    box.setEditText(text);
}

// The trades whose account sets the finance edition links, in the box's order, with their products.
struct LinkTrade {
    const char* trade;
    const char* product;
};
constexpr LinkTrade kLinkTrades[] = {{"BZ", "拓瓦商业管理"}, {"FZ", "拓瓦服装管理"}, {"YY", "拓瓦医药管理"},
                                     {"CY", "拓瓦餐饮管理"}, {"SP", "拓瓦食品管理"}, {"QP", "拓瓦汽配管理"},
                                     {"QX", "拓瓦汽修管理"}, {"CL", "拓瓦茶楼管理"}, {"IT", "拓瓦数码管理"},
                                     {"YX", "拓瓦医械管理"}};

bool isFinance() { return AppInfo().IndustryCode == QLatin1String("CW"); }

QLabel* pageTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent), m_query(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录向导"));
    m_query->Name = QStringLiteral("QueryDataSet");
    m_query->ProviderName = QStringLiteral("QueryProvider");
    m_query->RemoteServer = &DataModule1->ComConnect;

    Login_Notebook = new QStackedWidget(this);
    Login_Notebook->setObjectName(QStringLiteral("Login_Notebook"));

    // Server page.
    auto* server = new QWidget;
    server->setObjectName(QStringLiteral("连接服务"));
    auto* sl = new QGridLayout(server);
    sl->addWidget(pageTitle(QStringLiteral("连接服务"), server), 0, 0, 1, 4);
    sl->addWidget(new QLabel(QStringLiteral("服务器名称："), server), 1, 0);
    cbxServerName = new QComboBox(server);
    cbxServerName->setObjectName(QStringLiteral("cbxServerName"));
    cbxServerName->setEditable(true);
    cbxServerName->setMinimumWidth(220);
    sl->addWidget(cbxServerName, 1, 1);
    sbClearLoginLog = new QToolButton(server);
    sbClearLoginLog->setObjectName(QStringLiteral("sbClearLoginLog"));
    sbClearLoginLog->setText(QStringLiteral("清除"));
    sl->addWidget(sbClearLoginLog, 1, 2);
    sbLoginOffline = new QToolButton(server);
    sbLoginOffline->setObjectName(QStringLiteral("sbLoginOffline"));
    sbLoginOffline->setText(QStringLiteral("离线"));
    sl->addWidget(sbLoginOffline, 1, 3);
    pnlInfoServer = new QWidget(server);
    pnlInfoServer->setObjectName(QStringLiteral("pnlInfoServer"));
    auto* il = new QVBoxLayout(pnlInfoServer);
    il->addWidget(new QLabel(QStringLiteral("服务器信息"), pnlInfoServer));
    auto* info = new QLabel(QStringLiteral("请您输入要连接的服务器名称或IP地址，\n网络版输入中间层服务端运行的机器名，\n"
                                           "单机版请输入Localhost或127.0.0.1。"),
                            pnlInfoServer);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    il->addWidget(info);
    sl->addWidget(pnlInfoServer, 2, 0, 1, 4);
    // The member account of the cloud mode.
    pnlCloudLogin = new QWidget(server);
    pnlCloudLogin->setObjectName(QStringLiteral("pnlCloudLogin"));
    auto* cl = new QGridLayout(pnlCloudLogin);
    cbxTelePhone = new QComboBox(pnlCloudLogin);
    cbxTelePhone->setObjectName(QStringLiteral("cbxTelePhone"));
    cbxTelePhone->setEditable(true);
    cbxTelePhone->setInsertPolicy(QComboBox::NoInsert);
    edtTelePhone = cbxTelePhone->lineEdit();
    edtTelePhone->setObjectName(QStringLiteral("edtTelePhone"));
    sbClearLoginPhone = new QToolButton(pnlCloudLogin);
    sbClearLoginPhone->setObjectName(QStringLiteral("sbClearLoginPhone"));
    sbClearLoginPhone->setText(QStringLiteral("清除"));
    edtTelePassword = new QLineEdit(pnlCloudLogin);
    edtTelePassword->setObjectName(QStringLiteral("edtTelePassword"));
    edtTelePassword->setEchoMode(QLineEdit::Password);
    edtTelePassword->setMaxLength(25);
    cl->addWidget(new QLabel(QStringLiteral("手机号"), pnlCloudLogin), 0, 0);
    cl->addWidget(cbxTelePhone, 0, 1, 1, 2);
    cl->addWidget(sbClearLoginPhone, 0, 3);
    cl->addWidget(new QLabel(QStringLiteral("登录密码"), pnlCloudLogin), 1, 0);
    cl->addWidget(edtTelePassword, 1, 1, 1, 3);
    const auto link = [&](const char* name, const QString& text, int column) {
        auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), pnlCloudLogin);
        l->setObjectName(QString::fromLatin1(name));
        cl->addWidget(l, 2, column);
        return l;
    };
    lblSignUp = link("lblSignUp", QStringLiteral("新用户注册"), 1);
    lblPasswordPage = link("lblPasswordPage", QStringLiteral("密码管理"), 2);
    lblUserCenter = link("lblUserCenter", QStringLiteral("用户中心"), 3);
    sbDemoUser = new QToolButton(pnlCloudLogin);
    sbDemoUser->setObjectName(QStringLiteral("sbDemoUser"));
    sbDemoUser->setText(QStringLiteral("演示登陆"));
    cl->addWidget(sbDemoUser, 2, 0);
    sl->addWidget(pnlCloudLogin, 3, 0, 1, 4);
    pnlYunServer = new QWidget(server);
    pnlYunServer->setObjectName(QStringLiteral("pnlYunServer"));
    auto* yl = new QVBoxLayout(pnlYunServer);
    yl->addWidget(new QLabel(QStringLiteral("新手导航："), pnlYunServer));
    for (const QString& line : {QStringLiteral("步骤1，注册账户：点击下方'新用户注册';"),
                                QStringLiteral("步骤2，开通账户和使用详情联系QQ:") + supportContact()}) {
        auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(line.toHtmlEscaped()), pnlYunServer);
        connect(l, &QLabel::linkActivated, this, [] { QDesktopServices::openUrl(QUrl(supportPage())); });
        yl->addWidget(l);
    }
    sl->addWidget(pnlYunServer, 2, 0, 1, 4);
    sl->setColumnStretch(1, 1);
    sl->setRowStretch(4, 1);
    Login_Notebook->addWidget(server);

    // Account-set page.
    auto* account = new QWidget;
    account->setObjectName(QStringLiteral("选择账套"));
    auto* al = new QVBoxLayout(account);
    al->addWidget(pageTitle(QStringLiteral("登录成功，选择账套"), account));
    MainGrid = new QTableWidget(7, 3, account);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("账套名称"), QStringLiteral("数据库名称")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MainGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    MainGrid->setColumnWidth(0, 50);
    MainGrid->setColumnWidth(1, 200);
    MainGrid->horizontalHeader()->setStretchLastSection(true);
    al->addWidget(MainGrid, 1);
    auto* ab = new QHBoxLayout;
    btnCreate = new QPushButton(QStringLiteral("创建"), account);
    btnDelete = new QPushButton(QStringLiteral("删除"), account);
    sbCreateDemo = new QPushButton(QStringLiteral("演示账套"), account);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    sbCreateDemo->setObjectName(QStringLiteral("sbCreateDemo"));
    ab->addWidget(btnCreate);
    ab->addWidget(btnDelete);
    ab->addWidget(sbCreateDemo);
    ab->addStretch();
    cbxAccountLink = new QComboBox(account);
    cbxAccountLink->setObjectName(QStringLiteral("cbxAccountLink"));
    cbxAccountLink->addItem(QString());
    for (const LinkTrade& t : kLinkTrades)
        cbxAccountLink->addItem(QString::fromUtf8(t.product) + QStringLiteral("接口"), QString::fromLatin1(t.trade));
    cbxAccountLink->setVisible(isFinance());
    ab->addWidget(cbxAccountLink);
    al->addLayout(ab);
    Login_Notebook->addWidget(account);

    // Password page.
    auto* password = new QWidget;
    password->setObjectName(QStringLiteral("密码验证"));
    auto* pl = new QGridLayout(password);
    pl->addWidget(pageTitle(QStringLiteral("登录信息"), password), 0, 0, 1, 3);
    Label3 = new QLabel(QStringLiteral("账户名称"), password);
    Label3->setObjectName(QStringLiteral("Label3"));
    pl->addWidget(Label3, 1, 0);
    cbxUserList = new QComboBox(password);
    cbxUserList->setObjectName(QStringLiteral("cbxUserList"));
    cbxUserList->setMaxVisibleItems(20);
    edtPersonID = new QLineEdit(password);
    edtPersonID->setObjectName(QStringLiteral("edtPersonID"));
    edtPersonName = new QLineEdit(password);
    edtPersonName->setObjectName(QStringLiteral("edtPersonName"));
    edtPersonName->setReadOnly(true);
    auto* who = new QHBoxLayout;
    who->addWidget(cbxUserList, 1);
    who->addWidget(edtPersonID, 1);
    who->addWidget(edtPersonName, 1);
    pl->addLayout(who, 1, 1);
    sbModeChange = new QToolButton(password);
    sbModeChange->setObjectName(QStringLiteral("sbModeChange"));
    sbModeChange->setText(QStringLiteral("F1"));
    sbModeChange->setToolTip(QStringLiteral("改变登陆模式(F1)"));
    pl->addWidget(sbModeChange, 1, 2);
    lblJobTitle = new QLabel(password);
    lblJobTitle->setObjectName(QStringLiteral("lblJobTitle"));
    pl->addWidget(lblJobTitle, 2, 1);
    pl->addWidget(new QLabel(QStringLiteral("登录密码"), password), 3, 0);
    edtPassword = new QLineEdit(password);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(25);
    pl->addWidget(edtPassword, 3, 1);
    pl->addWidget(new QLabel(QStringLiteral("登录日期"), password), 4, 0);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), password);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    pl->addWidget(DateTimePicker1, 4, 1);
    pnlMedISO = new QWidget(password);
    pnlMedISO->setObjectName(QStringLiteral("pnlMedISO"));
    auto* ml = new QGridLayout(pnlMedISO);
    ml->setContentsMargins(0, 0, 0, 0);
    const auto figure = [&](const char* name, const QString& caption, int row, int column) {
        ml->addWidget(new QLabel(caption, pnlMedISO), row, column);
        auto* l = new QLabel(QStringLiteral("___"), pnlMedISO);
        l->setObjectName(QString::fromLatin1(name));
        ml->addWidget(l, row, column + 1);
        return l;
    };
    lblMedISOCode = figure("lblMedISOCode", QStringLiteral("贯标编号"), 0, 0);
    lblMedISOName = figure("lblMedISOName", QStringLiteral("贯标名称"), 0, 2);
    lblDoctorNumber = figure("lblDoctorNumber", QStringLiteral("药师编号"), 1, 0);
    lblDoctorName = figure("lblDoctorName", QStringLiteral("药师名称"), 1, 2);
    lblIsDoctor = figure("lblIsDoctor", QStringLiteral("是否药师"), 2, 0);
    pnlMedISO->setVisible(AppInfo().IndustryCode == QLatin1String("YY"));
    pl->addWidget(pnlMedISO, 5, 0, 1, 3);
    pl->setRowStretch(6, 1);
    Login_Notebook->addWidget(password);

    lblErrMsg = new QLabel(this);
    lblErrMsg->setObjectName(QStringLiteral("lblErrMsg"));
    lblErrMsg->setStyleSheet(QStringLiteral("color: red"));
    lblErrMsg->hide();
    lblTechnical = new QLabel(Brand().Telephone, this);
    lblTechnical->setObjectName(QStringLiteral("lblTechnical"));
    btnPrior = new QPushButton(QStringLiteral("< 上一步"), this);
    btnNext = new QPushButton(QStringLiteral("下一步(&N) >"), this);
    btnCancel = new QPushButton(QStringLiteral("退　出"), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnNext->setDefault(true);

    auto* top = new QVBoxLayout(this);
    const QString picture = GetExePath() + GetPictureFileName(QStringLiteral("Login"), QStringLiteral(".Jpg"));
    if (QFileInfo::exists(picture)) {
        auto* image = new QLabel(this);
        image->setPixmap(QPixmap(picture));
        top->addWidget(image);
    }
    top->addWidget(Login_Notebook, 1);
    top->addWidget(lblErrMsg);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTechnical, 1);
    bottom->addWidget(btnPrior);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnCancel);
    top->addLayout(bottom);
    resize(520, 360);

    connect(btnNext, &QPushButton::clicked, this, &TfrmLogin::btnNextClick);
    connect(btnPrior, &QPushButton::clicked, this, &TfrmLogin::btnPriorClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmLogin::btnCreateClick);
    connect(sbCreateDemo, &QPushButton::clicked, this, &TfrmLogin::sbCreateDemoClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmLogin::btnDeleteClick);
    connect(sbModeChange, &QToolButton::clicked, this, &TfrmLogin::sbModeChangeClick);
    connect(sbClearLoginLog, &QToolButton::clicked, this, &TfrmLogin::ClearServerHistory);
    connect(sbClearLoginPhone, &QToolButton::clicked, this, &TfrmLogin::ClearPhoneHistory);
    connect(sbLoginOffline, &QToolButton::clicked, this, &TfrmLogin::sbLoginOfflineClick);
    connect(sbDemoUser, &QToolButton::clicked, this, &TfrmLogin::sbDemoUserClick);
    connect(cbxAccountLink, &QComboBox::activated, this, [this] { cbxAccountLinkChange(); });
    connect(cbxUserList, &QComboBox::currentIndexChanged, this, [this](int i) { applyUserSelection(i); });
    connect(edtPersonID, &QLineEdit::editingFinished, this, [this] {
        QWidget* to = QApplication::focusWidget();
        if (!nameMode() && currentPage() == PasswordPage && to != btnPrior && to != btnCancel && edtPersonID->isModified()
            && !FindTypedCode())
            edtPersonID->setFocus();
    });
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] { btnNextClick(); });
    connect(lblSignUp, &QLabel::linkActivated, this, [this] {
        QString phone, password;
        ShowCloudSignUp(phone, password);
        edtTelePhone->setText(phone);
        edtTelePassword->setText(password);
    });
    connect(lblPasswordPage, &QLabel::linkActivated, this,
            [] { QDesktopServices::openUrl(QUrl(cloudmember::PageAddress(QStringLiteral("/mfc_login/pwd.htm")))); });
    connect(lblUserCenter, &QLabel::linkActivated, this,
            [] { QDesktopServices::openUrl(QUrl(cloudmember::PageAddress(QStringLiteral("/mfc_login/loginp.htm")))); });
    connect(lblTechnical, &QLabel::linkActivated, this,
            [] { QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + Brand().WebAddress)); });

    // Opening: the histories and the remembered server.
    DateTimePicker1->setEnabled(AppInfo().DeployMode != 'p');
    const bool cloud = isCloud();
    readHistory(*cbxTelePhone, kPhoneLog, QStringLiteral("LoginTelePhone"));
    if (cloud) {
        // Cloud servers are picked, not typed.
        readCloudServers(*cbxServerName);
        cbxServerName->lineEdit()->setReadOnly(true);
        cbxServerName->setEditText(ReadClientIni(QStringLiteral("YSERVERNAME"), cbxServerName->itemText(0), kClientConfig));
    } else {
        readHistory(*cbxServerName, kServerLog, QStringLiteral("LoginServer"));
        cbxServerName->setEditText(ReadClientIni(QStringLiteral("SERVERNAME"), kLocalComputer, kClientConfig));
    }
    pnlCloudLogin->setVisible(cloud);
    pnlYunServer->setVisible(cloud);
    sbClearLoginLog->setVisible(!cloud);
    sbModeChange->setVisible(!cloud);
    pnlInfoServer->setVisible(!cloud);
    for (QPushButton* b : {btnCreate, btnDelete, sbCreateDemo})
        b->setVisible(!cloud);
    edtTelePhone->setText(ReadClientIni(QStringLiteral("LoginTelePhone"), QString(), kClientConfig));
    showPage(ServerPage);
}

TfrmLogin::~TfrmLogin() = default;

int TfrmLogin::currentPage() const { return Login_Notebook->currentIndex(); }

bool TfrmLogin::nameMode() const { return !cbxUserList->isHidden(); }

void TfrmLogin::showPage(int page)
{
    Login_Notebook->setCurrentIndex(page);
    btnPrior->setVisible(page != ServerPage);
    btnNext->setText(page == PasswordPage ? QStringLiteral("完成(&F)") : QStringLiteral("下一步(&N) >"));
    if (page == ServerPage)
        btnNext->setFocus();
    else if (page == AccountPage)
        MainGrid->setFocus();
}

void TfrmLogin::showError(const QString& text)
{
    lblErrMsg->setText(text);
    lblErrMsg->show();
}

void TfrmLogin::btnPriorClick()
{
    if (currentPage() > ServerPage)
        showPage(currentPage() - 1);
}

void TfrmLogin::btnNextClick()
{
    try {
        if (currentPage() == ServerPage) {
            lblErrMsg->hide();
            const bool cloud = AppInfo().CloudFlag == QLatin1Char('Y');
            if (cloud && !(isCashier()
                               ? cloudmember::CloudCashierLogin(edtTelePhone->text(), edtTelePassword->text(), 7)
                               : cloudmember::CloudPhoneLogin(edtTelePhone->text(), edtTelePassword->text())))
                return;
            const QString serverText = cbxServerName->currentText().trimmed();
            if (!ConnectServer(serverText)) {
                if (!m_upgrading)
                    showError(QStringLiteral("连接失败，请输入正确的服务器名！"));
                return;
            }
            int fixedFlag = 0;
            QString dbName;
            SrvGetFixedAccountSet(fixedFlag, dbName);
            if (fixedFlag == 1 && dbName.isEmpty()) {
                message(QStringLiteral("警告"), QStringLiteral("请先在服务端选择手机版使用帐套！"), QStringLiteral("myok"),
                        QStringLiteral("j"));
                return;
            }
            int phoneFlag = 0;
            QString operatorName, phoneDbName;
            SrvGetPhoneLogin(cloud ? edtTelePhone->text() : QString(), phoneFlag, phoneDbName, operatorName);
            // The number's set, when logins go by number; else the fixed set stays.
            if (phoneFlag == 1)
                dbName = phoneDbName;
            if (phoneFlag == 1 && dbName.isEmpty()) {
                message(QStringLiteral("警告"),
                        cloud ? QStringLiteral("请录入正确的手机号或该手机号不允许登录！")
                              : QStringLiteral("服务器设置为只允许用手机号登录，请使用云版登录！"),
                        QStringLiteral("myok"), QStringLiteral("j"));
                return;
            }
            PostWindowMessage(DataModule1->MessageReceiver(), kMsgOnlineState, 1);
            // The cloud's servers are its list; the history is the network version's.
            if (cloud)
                AddPhoneHistory(edtTelePhone->text());
            else
                AddServerHistory(serverText);
            showPage(AccountPage);
            if (fixedFlag == 1 || phoneFlag == 1) {
                const int opened = OpenAccountSet(dbName, dbName);
                if (opened == -2) {
                    showError(QStringLiteral("打开账套出错，请同管理员联系。"));
                } else if (opened == 0) {
                    if (!LoadOperators(operatorName)) {
                        showError(QStringLiteral("读取用户列表出错，请选择正确的账套。"));
                        return;
                    }
                    showPage(PasswordPage);
                    btnPrior->setEnabled(false);
                }
                return;
            }
            if (!m_hadAccountSets) {
                const QString created = ShowCreateDataBase(1, kFirstSetName, kFirstSetCaption);
                LoadAccountSets(true, QString());
                selectAccountSet(created);
            }
            return;
        }
        if (currentPage() == AccountPage) {
            const int opened = OpenSelectedAccountSet();
            if (opened == -2)
                showError(QStringLiteral("打开账套出错，请同管理员联系。"));
            if (opened != 0)
                return;
            lblErrMsg->hide();
            if (!LoadOperators(QString()))
                showError(QStringLiteral("读取用户列表出错，请选择正确的账套。"));
            showPasswordPage();
            return;
        }
        if (!CheckOperatorPassword(cbxUserList->currentIndex() + 1)) {
            edtPassword->setFocus();
            return;
        }
        if (isCloud())
            LoginContext().LoginPhone = edtTelePhone->text();
        accept();
    } catch (const ServerError& e) {
        showError(QStringLiteral("连接失败，请输入正确的服务器名！"));
        qWarning("login: %s", e.what());
    }
}

void TfrmLogin::showPasswordPage()
{
    showPage(PasswordPage);
    // The mode read from the ini: the button is pressed once from the other mode.
    // The cloud version logs in by name only.
    const bool wantName = isCloud()
        || ReadClientIni(QStringLiteral("LoginUserMode"), QStringLiteral("True"), kClientConfig) == QLatin1String("True");
    cbxUserList->setVisible(!wantName);
    edtPersonID->setVisible(wantName);
    edtPersonName->setVisible(wantName);
    sbModeChangeClick();
}

void TfrmLogin::sbLoginOfflineClick()
{
    lblErrMsg->hide();
    const QString online = ReadClientIni(QStringLiteral("LoginOnlineDB"), QString(), kClientConfig);
    const QString offline = ReadClientIni(QStringLiteral("LoginOfflineDB"), QString(), kClientConfig);
    if (offline.isEmpty()) {
        message(QStringLiteral("提示"), QStringLiteral("请先正常登录一次服务器再使用离线模式！"));
        return;
    }
    if (!OpenOfflineCopy(online, offline)) {
        message(QStringLiteral("提示"), QStringLiteral("第一次使用请先初始化离线数据！"));
        return;
    }
    m_offline = true;
    // 在线 goes later to the server the wizard names.
    DataModule1->ApplyServerText(cbxServerName->currentText().trimmed());
    if (!LoadOperators(QString()))
        showError(QStringLiteral("读取用户列表出错，请选择正确的账套。"));
    showPasswordPage();
    btnPrior->setEnabled(false);
}

bool TfrmLogin::OpenOfflineCopy(const QString& databaseName, const QString& offlineName)
{
    TDataModule1& dm = *DataModule1;
    if (!HasOfflineServer())
        return false;
    SetAccountDBName(databaseName);
    dm.OfflineDBName = offlineName;
    // A login on the server from before is not this one's: 在线 asks for it again.
    dm.LoginTag.clear();
    dm.ComConnect.Close();
    // The operators are read from the copy before anyone logs in there; the login on the copy
    // follows the password (CheckOperatorPassword).
    dm.ComConnect.UseOfflineServer = true;
    ApplyHostText(dm.ComConnect, QStringLiteral("Localhost"));
    try {
        dm.ComConnect.Open();
        QString name = offlineName, tag = dm.OfflineLoginTag;
        if (ConnectDb(dm.ComConnect, dm.TradeCode) == 0 && ChangeDataBase(dm.ComConnect, name, tag) == 0) {
            dm.OfflineLoginTag = tag;
            return true;
        }
    } catch (const std::exception&) {
    }
    dm.ComConnect.Close();
    dm.ComConnect.UseOfflineServer = false;
    return false;
}

void TfrmLogin::sbDemoUserClick()
{
    if (!isCashier())
        cbxServerName->setEditText(cloudSetting("CloudDemoServer", QStringLiteral("demo.tovra.com")));
    const QString phone = demoPhone();
    if (!phone.isEmpty())
        edtTelePhone->setText(phone);
    edtTelePassword->setText(cloudSetting("CloudDemoPassword", QStringLiteral("888888")));
}

void TfrmLogin::sbModeChangeClick()
{
    const bool toCode = nameMode();
    if (toCode && isCloud())
        return;
    cbxUserList->setVisible(!toCode);
    edtPersonID->setVisible(toCode);
    edtPersonName->setVisible(toCode);
    Label3->setText(toCode ? QStringLiteral("账户编号") : QStringLiteral("账户名称"));
    if (toCode)
        edtPersonID->setFocus();
    else
        edtPassword->setFocus();
}

QString& TfrmLogin::LocalServerProgram()
{
    static QString program = QFileInfo(GetExeFileName()).absolutePath() + QStringLiteral("/nubo-server");
    return program;
}

std::function<void(const TfrmLogin::TUpgradeRequest&)>& TfrmLogin::AutoUpgrader()
{
    static std::function<void(const TUpgradeRequest&)> upgrader;
    return upgrader;
}

namespace {
bool listensLocally(int port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    return probe.waitForConnected(300);
}
} // namespace

void TfrmLogin::StartLocalServer(const QString& serverText, int port)
{
    // "本地计算机" is served by the server this program hosts itself.
    const QString text = serverText.trimmed();
    if (text.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) != 0 && text != QLatin1String("127.0.0.1"))
        return;
    const QString program = LocalServerProgram();
    if (!QFileInfo::exists(program) || listensLocally(port))
        return;
    const QString dataDir = GetWorkstationFolder() + QStringLiteral("data");
    QDir().mkpath(dataDir);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)},
                                 QString(), &pid)) {
        message(QStringLiteral("错误"), QStringLiteral("启动服务端出错，请手动启动服务端。"), QStringLiteral("myok"),
                QStringLiteral("stop"));
        return;
    }
    // A server opening its data folder takes a moment; one that ends at once is not waited for.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && ::kill(pid_t(pid), 0) == 0 && !listensLocally(port))
        QThread::msleep(50);
    QApplication::restoreOverrideCursor();
}

bool TfrmLogin::ConnectServer(const QString& serverText)
{
    TDataModule1& dm = *DataModule1;
    dm.ComConnect.Close();
    dm.ComConnect.UseOfflineServer = false;
    m_offline = false;
    m_upgrading = false;
    dm.ApplyServerText(serverText);
    StartLocalServer(serverText, dm.ComConnect.Port);
    ApplyHostText(dm.ComConnect, dm.ServerHost);
    const QString failure = QStringLiteral("服务器连接失败，请确认输入正确的服务器名！");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm.ComConnect.Open();
    } catch (const ServerError&) {
        QApplication::restoreOverrideCursor();
        message(QStringLiteral("错误"), failure, QStringLiteral("myok"), QStringLiteral("stop"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    WriteClientIni(isCloud() ? QStringLiteral("YSERVERNAME") : QStringLiteral("SERVERNAME"), serverText, kClientConfig);
    WriteClientIni(QStringLiteral("LoginTelePhone"), edtTelePhone->text().trimmed(), kClientConfig);
    if (!dm.ComConnect.Connected()) {
        message(QStringLiteral("错误"), failure, QStringLiteral("myok"), QStringLiteral("stop"));
        return false;
    }
    int flag = 0;
    const QDateTime programDate = QFileInfo(GetExeFileName()).lastModified();
    if (SrvCheckClientVersion(dm.ComConnect, AppInfo().IndustryCode, QStringLiteral("9.55"), programDate, flag) == 1) {
        if (flag == 1 && AutoUpgrader()) {
            // The upgrader asks, downloads and restarts on its own; the wizard stays where it is.
            const QString text = serverText.trimmed() == kLocalComputer ? QStringLiteral("Localhost") : serverText.trimmed();
            AutoUpgrader()({QStringLiteral("-%1 -%2 -%3").arg(GetFirstParamValue()).arg(AppInfo().DeployMode).arg(AppInfo().CloudFlag),
                            QStringLiteral("http://%1/AutoUpdate%2/Update%3.inf").arg(text, Brand().BrandPrefix, AppInfo().IndustryCode),
                            programDate.date().toString(Qt::ISODate)});
            m_upgrading = true;
            return false;
        }
        dm.ComConnect.Close();
        message(QStringLiteral("版本错误"), QStringLiteral("你连接的服务器版本不对，请重新升级安装服务器应用程序。"),
                QStringLiteral("myok"), QStringLiteral("stop"));
        return false;
    }
    if (ConnectDb(dm.ComConnect, AppInfo().IndustryCode) < 0) {
        message(QStringLiteral("错误"), QStringLiteral("数据库无法连接，请致电拓瓦软件客服 ") + Brand().Telephone,
                QStringLiteral("myok"), QStringLiteral("stop"));
        return false;
    }
    dm.IsOnline = true;
    m_hadAccountSets = LoadAccountSets(true, QString());
    return true;
}

bool TfrmLogin::LoadAccountSets(bool visible, const QString& shortcut)
{
    QString conditions = visible ? QStringLiteral(" AND isNull(SetHide,0) <> 1 ") : QStringLiteral("AND SetHide = 1 ");
    if (!shortcut.isEmpty())
        conditions += QStringLiteral(" AND  Upper(ShortcutKey)=") + QuotedSql(shortcut.toUpper());
    MainGrid->clearContents();
    MainGrid->setRowCount(7);
    QString sessionId = DataModule1->LoginTag;
    SrvSwitchDatabase(QStringLiteral("Master"), AppInfo().ProgramVersion, sessionId);
    const QString trade = isFinance() ? cbxAccountLink->currentData().toString() : QString();
    const QString table = trade.isEmpty() ? GetAccountSetTable() : Brand().BrandPrefix + QStringLiteral("DataBase") + trade;
    const int code = SrvPrepareQuerySQL(table + QStringLiteral(" Where 1=1 ") + conditions
                                            + QStringLiteral(" Order By [ID]"),
                                        *m_query);
    if (code < 0 || !m_query->Active()) {
        m_query->Close();
        return false;
    }
    fillGrid(*m_query);
    const bool any = m_query->RecordCount() > 0;
    m_query->Close();
    return any;
}

void TfrmLogin::fillGrid(TClientDataSet& rows)
{
    MainGrid->setRowCount(std::max(6, rows.RecordCount()));
    int n = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto* number = new QTableWidgetItem(QString::number(n + 1));
        number->setData(Qt::UserRole, FieldText(rows, "ID"));
        MainGrid->setItem(n, 0, number);
        MainGrid->setItem(n, 1, new QTableWidgetItem(FieldText(rows, "DBCaption")));
        MainGrid->setItem(n, 2, new QTableWidgetItem(FieldText(rows, "DBName")));
        ++n;
    }
    // The set logged into last time is offered again.
    int current = 0;
    const QString last = ReadClientIni(QStringLiteral("LoginOnlineDB"), QString(), kClientConfig);
    for (int r = 0; r < n && !last.isEmpty(); ++r)
        if (MainGrid->item(r, 2)->text() == last)
            current = r;
    if (n > 0)
        MainGrid->setCurrentCell(current, 1);
}

void TfrmLogin::selectAccountSet(const QString& databaseName)
{
    for (int r = 0; r < MainGrid->rowCount() && !databaseName.isEmpty(); ++r)
        if (MainGrid->item(r, 2) && MainGrid->item(r, 2)->text().compare(databaseName, Qt::CaseInsensitive) == 0) {
            MainGrid->setCurrentCell(r, 1);
            return;
        }
}

int TfrmLogin::OpenSelectedAccountSet()
{
    const int row = MainGrid->currentRow();
    QTableWidgetItem* number = row >= 0 ? MainGrid->item(row, 0) : nullptr;
    if (!number || number->text().trimmed().isEmpty())
        return -1;
    const QString name = MainGrid->item(row, 2) ? MainGrid->item(row, 2)->text() : QString();
    const QString caption = MainGrid->item(row, 1) ? MainGrid->item(row, 1)->text() : QString();
    const int opened = OpenAccountSet(name, caption);
    if (opened != 0 || !isFinance() || cbxAccountLink->currentData().toString().isEmpty())
        return opened;
    return linkOpenedSet();
}

void TfrmLogin::cbxAccountLinkChange()
{
    const QString trade = cbxAccountLink->currentData().toString();
    if (!trade.isEmpty()) {
        int installed = -1;
        try {
            installed = SrvFinanceLink(1, trade);
        } catch (const ServerError& e) {
            qWarning("login: finance link: %s", e.what());
        }
        if (installed != 0) {
            message(QStringLiteral("错误"),
                    QStringLiteral("你没有安装") + cbxAccountLink->currentText() + QStringLiteral("产品，不能选择该财务接口！"),
                    QStringLiteral("myok"), QStringLiteral("stop"));
            cbxAccountLink->setCurrentIndex(0);
            return;
        }
    }
    LoadAccountSets(true, QString());
}

int TfrmLogin::linkOpenedSet()
{
    if (message(QStringLiteral("提示"),
                QStringLiteral("你选择的非澄鉴账的账套，必须升级才能使用本澄鉴账，\r请确定你是否想使用财务内部接口来登陆该账套吗？"),
                QStringLiteral("myokcancel"), QStringLiteral("info"))
        != QLatin1String("myok"))
        return 0;
    const QString name = GetAccountDBName();
    // The link speaks to the accounting package with the server's key: the server asks for the
    // set's administrator first, as the wizard's deletion does.
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("提示"));
    ask.setLabelText(QStringLiteral("请输入该账套管理员（00000）的密码："));
    ask.setTextEchoMode(QLineEdit::Password);
    if (ExecModal(ask) != QDialog::Accepted)
        return 0;
    try {
        if (SrvCheckSqlAdmin(QStringLiteral("sa"), ask.textValue()) == -101) {
            message(QStringLiteral("错误"), QStringLiteral("管理员密码不对，不能使用财务接口！"), QStringLiteral("myok"), QStringLiteral("stop"));
            return -1;
        }
        if (SrvFinanceLink(2, name) == 0) {
            const int listed = SrvFinanceLink(3, name);
            if (listed == 1) {
                message(QStringLiteral("错误"), QStringLiteral("该账套已经使用财务接口升级过，请在财务账套中选择相同名称的账套！"),
                        QStringLiteral("myok"), QStringLiteral("stop"));
                return -1;
            }
            if (listed != 0)
                return -2;
        } else if (!ShowDataBaseUpdate(5)) {
            return -2;
        }
        return SrvFinanceLink(4, name) == 0 ? 0 : -2;
    } catch (const ServerError& e) {
        qWarning("login: finance link: %s", e.what());
        return -2;
    }
}

int TfrmLogin::OpenAccountSet(const QString& databaseName, const QString& caption)
{
    if (databaseName.trimmed().isEmpty())
        return -1;
    try {
        QString sessionId = DataModule1->LoginTag;
        if (SrvSwitchDatabase(databaseName, AppInfo().ProgramVersion, sessionId) < 0)
            return -2;
        DataModule1->LoginTag = sessionId;
    } catch (const ServerError&) {
        return -2;
    }
    SetAccountDBName(databaseName);
    SetAccountDBCaption(caption);
    DataModule1->OfflineDBName = databaseName + QStringLiteral("Offline");
    WriteClientIni(QStringLiteral("LoginOnlineDB"), databaseName, kClientConfig);
    WriteClientIni(QStringLiteral("LoginOfflineDB"), DataModule1->OfflineDBName, kClientConfig);
    return 0;
}

bool TfrmLogin::LoadOperators(const QString& operatorName)
{
    cbxUserList->blockSignals(true);
    cbxUserList->clear();
    cbxUserList->blockSignals(false);
    LoginContext().RightsText.clear();
    try {
        m_query->SetFilter(QString());
        m_query->Close();
        if (SrvLoadOperators(*m_query) < 0 || !m_query->Active())
            return false;
        cbxUserList->blockSignals(true);
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            cbxUserList->addItem(FieldText(*m_query, "eLongName"));
        cbxUserList->blockSignals(false);
        cbxUserList->setEnabled(true);
        int position = -1;
        if (!operatorName.isEmpty()) {
            position = cbxUserList->findText(operatorName);
            cbxUserList->setEnabled(false);
        } else {
            position = ReadClientIni(GetAccountDBCaption() + QStringLiteral("_SelectUser"), QStringLiteral("0"),
                                     QStringLiteral("LoginConfig"))
                           .toInt();
            if (position >= cbxUserList->count())
                position = -1;
        }
        if (position < 0) {
            cbxUserList->setCurrentIndex(-1);
            message(QStringLiteral("警告"), QStringLiteral("操作员名称与服务器不匹配,请联系管理员！"), QStringLiteral("myok"),
                    QStringLiteral("j"));
            return false;
        }
        cbxUserList->setCurrentIndex(position);
        applyUserSelection(position);
        edtPassword->clear();
        setWindowTitle(QStringLiteral("用户密码输入"));
        return true;
    } catch (const std::exception&) {
        message(QStringLiteral("警告"), QStringLiteral("访问账套出错，请检查帐套是否正常！"), QStringLiteral("myok"),
                QStringLiteral("j"));
        return false;
    }
}

void TfrmLogin::applyUserSelection(int position)
{
    if (position < 0 || !m_query->Active() || position >= m_query->RecordCount())
        return;
    m_query->SetRecNo(position + 1);
    lblJobTitle->setText(FieldText(*m_query, "JobTitle"));
    if (AppInfo().IndustryCode == QLatin1String("YY"))
        ShowPharmacyInfo(FieldText(*m_query, "PersonID"));
}

void TfrmLogin::ShowPharmacyInfo(const QString& personId)
{
    // Before login the server answers this panel's figures alone, and a pharmacist's only for an
    // operator of the open set.
    TPharmacyInfo info;
    int code = -1;
    try {
        code = SrvLoadPharmacyInfo(personId, info);
    } catch (const ServerError& e) {
        qWarning("login: pharmacy figures: %s", e.what());
        return;
    }
    lblMedISOCode->setText(info.isoCode);
    lblMedISOName->setText(info.isoName);
    if (code != 0)
        return;
    lblDoctorNumber->setText(info.doctorNumber);
    lblDoctorName->setText(info.name);
    lblIsDoctor->setText(info.doctorNumber.isEmpty() ? QStringLiteral("营业员")
                         : info.impleDoctor          ? QStringLiteral("是药师")
                                                     : QStringLiteral("是医师"));
}

bool TfrmLogin::FindTypedCode()
{
    const QString code = edtPersonID->text().trimmed();
    if (m_query->Active() && !code.isEmpty() && m_query->Locate(QStringLiteral("eCodeName"), code, loCaseInsensitive)) {
        edtPersonName->setText(FieldText(*m_query, "eLongName"));
        lblJobTitle->setText(FieldText(*m_query, "JobTitle"));
        cbxUserList->blockSignals(true);
        cbxUserList->setCurrentIndex(m_query->RecNo() - 1);
        cbxUserList->blockSignals(false);
        return true;
    }
    message(QStringLiteral("警告"), QStringLiteral("没用此编号,请重新输入！"), QStringLiteral("myok"), QStringLiteral("j"));
    edtPersonName->clear();
    edtPersonID->selectAll();
    return false;
}

bool TfrmLogin::CheckOperatorPassword(int position)
{
    const QString wrong = QStringLiteral("密码输入错误,请重新输入！");
    if (!nameMode()) {
        if (!FindTypedCode())
            return false;
    } else if (position < 1 || !m_query->Active() || position > m_query->RecordCount()) {
        message(QStringLiteral("警告"), wrong, QStringLiteral("myok"), QStringLiteral("j"));
        return false;
    } else {
        m_query->SetRecNo(position);
    }
    // The server holds the password; it answers the same for an unknown operator and a wrong
    // password, and binds the operator to this session when it accepts.
    const QString personId = FieldText(*m_query, "PersonID");
    const QString password = edtPassword->text();
    // On the offline copy the workstation checks the password itself; the copy then takes the
    // login of its own key.
    if (m_offline ? !CheckOfflinePassword(DataModule1->OfflineDBName, personId, password)
                  : LoginOperator(personId, password) != 0) {
        message(QStringLiteral("警告"), wrong, QStringLiteral("myok"), QStringLiteral("j"));
        edtPassword->selectAll();
        edtPassword->setFocus();
        return false;
    }
    SetLoginOperatorFromRow(*m_query);
    if (m_offline && !DataModule1->Reconnect(true)) {
        ClearLoginOperator();
        message(QStringLiteral("提示"), QStringLiteral("第一次使用请先初始化离线数据！"));
        return false;
    }
    if (!m_offline)
        RememberOfflinePassword(DataModule1->OfflineDBName, personId, password);
    WriteClientIni(GetAccountDBCaption() + QStringLiteral("_SelectUser"), QString::number(m_query->RecNo() - 1),
                   QStringLiteral("LoginConfig"));

    // The option is read once the operator is logged in: the server serves SQL to logged-in
    // sessions only. With server dating the working day is the server's.
    QDate day = DateTimePicker1->date();
    WorkLogState().ServerDating = ReadServerDatingOption();
    if (WorkLogState().ServerDating) {
        day = GetServerTime().date();
        DateTimePicker1->setDate(day);
        DateTimePicker1->setEnabled(false);
    }
    SetLoginDate(day);
    return true;
}

bool TfrmLogin::ReadServerDatingOption()
{
    TClientDataSet ds;
    ds.RemoteServer = &DataModule1->ComConnect;
    const int code = PrepareSQLInto(ds, QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE ([Order] = 141)"));
    return code >= 0 && ds.Active() && !ds.IsEmpty() && ds.FieldByName(QStringLiteral("STATS")).AsInteger() == 1;
}

void TfrmLogin::AddServerHistory(const QString& server)
{
    addHistory(*cbxServerName, server, kServerLog, QStringLiteral("LoginServer"));
}

void TfrmLogin::ClearServerHistory()
{
    clearHistory(*cbxServerName, QStringLiteral("你确定要清除所有登陆服务器名称记录吗？"), kServerLog,
                 QStringLiteral("LoginServer"));
}

void TfrmLogin::AddPhoneHistory(const QString& phone)
{
    addHistory(*cbxTelePhone, phone, kPhoneLog, QStringLiteral("LoginTelePhone"));
}

void TfrmLogin::ClearPhoneHistory()
{
    clearHistory(*cbxTelePhone, QStringLiteral("你确定要清除所有登陆用户记录吗？"), kPhoneLog,
                 QStringLiteral("LoginTelePhone"));
}

void TfrmLogin::btnCreateClick()
{
    try {
        const QString created = ShowCreateDataBase(0, QString(), QString());
        LoadAccountSets(true, QString());
        // The set just made is the one to log into next.
        selectAccountSet(created);
        lblErrMsg->hide();
    } catch (const ServerError&) {
        showError(QStringLiteral("创建账套出错，请同管理员联系。"));
    }
}

void TfrmLogin::btnDeleteClick()
{
    lblErrMsg->hide();
    const int row = MainGrid->currentRow();
    const QTableWidgetItem* number = row >= 0 ? MainGrid->item(row, 0) : nullptr;
    if (!number || number->text().trimmed().isEmpty())
        return;
    try {
        ShowDeleteDataBase(number->data(Qt::UserRole).toInt(), MainGrid->item(row, 2) ? MainGrid->item(row, 2)->text() : QString());
        LoadAccountSets(true, QString());
    } catch (const ServerError&) {
        showError(QStringLiteral("删除账套出错，请同管理员联系。"));
    }
}

void TfrmLogin::sbCreateDemoClick()
{
    try {
        ShowDemoSets();
        LoadAccountSets(true, QString());
        lblErrMsg->hide();
    } catch (const ServerError&) {
        showError(QStringLiteral("创建演示账套出错，请同管理员联系。"));
    }
}

void TfrmLogin::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_F1 && currentPage() == PasswordPage) {
        sbModeChangeClick();
        return;
    }
    if (currentPage() == AccountPage) {
        if (event->key() == Qt::Key_F2 && mods == Qt::AltModifier) {
            LoadAccountSets(true, QString());
            return;
        }
        const bool ctrl = mods == Qt::ControlModifier, alt = mods == Qt::AltModifier;
        if ((ctrl || alt) && !event->text().isEmpty() && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt) {
            const QChar k = event->key() < 0x80 ? QChar(event->key()) : event->text().at(0);
            LoadAccountSets(m_hiddenToggle, (ctrl ? QStringLiteral("Ctrl+") : QStringLiteral("Alt+")) + k);
            m_hiddenToggle = !m_hiddenToggle;
            return;
        }
        if (mods == Qt::NoModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9) {
            const int row = event->key() - Qt::Key_1;
            if (row < MainGrid->rowCount())
                MainGrid->setCurrentCell(row, 1);
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentPage() == PasswordPage && (edtPersonID->hasFocus() || cbxUserList->hasFocus())) {
            edtPassword->setFocus();
            return;
        }
        btnNextClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmLogin::done(int result)
{
    if (!m_wroteMode) {
        WriteClientIni(QStringLiteral("LoginUserMode"), nameMode() ? QStringLiteral("True") : QStringLiteral("False"),
                       kClientConfig);
        m_wroteMode = true;
    }
    QDialog::done(result);
}

void TfrmLogin::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

bool ShowLoginWizard()
{
    TfrmLogin wizard;
    return ExecModal(wizard) == QDialog::Accepted;
}
