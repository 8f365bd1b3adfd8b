#include "shell/uCloudMember.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/util/FileUtils.h"
#include "core/login/Settings.h"
#include "core/util/TextUtils.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace cloudmember {

namespace {

constexpr int kTimeoutMs = 30000;

void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QString());
}

TReply wait(QNetworkReply* reply)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(kTimeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    TReply out;
    if (reply->error() != QNetworkReply::NoError) {
        out.error = reply->errorString();
    } else {
        out.sent = true;
        out.json = QJsonDocument::fromJson(reply->readAll()).object();
    }
    reply->deleteLater();
    return out;
}

QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The edition key the service files the sign-up under: one per trade, with keys of their own
// for the cloud flag 'T' and the cashier mode.
QString editionKey()
{
    QString key = Brand().BrandPrefix + AppInfo().IndustryCode;
    if (AppInfo().CloudFlag == QLatin1Char('T'))
        key += QStringLiteral("_T");
    else if (AppInfo().DeployMode == QLatin1Char('s'))
        key += QStringLiteral("_S");
    return ReadClientIni(QStringLiteral("MemberEditionKey"), key, QStringLiteral("ClientConfig"));
}

// The common end of both logins: the service's answer, or the failure shown.
bool accepted(const TReply& r)
{
    QString failure = QStringLiteral("访问网页失败");
    bool ok = false;
    if (!r.sent) {
        if (!r.error.isEmpty())
            failure = r.error;
    } else if (r.json.contains(QStringLiteral("result"))) {
        const QString result = r.json.value(QStringLiteral("result")).toString();
        ok = result == QLatin1String("ok");
        if (result == QLatin1String("error"))
            failure = r.json.value(QStringLiteral("message")).toString();
    }
    if (!ok)
        say(QStringLiteral("会员服务器：") + failure);
    return ok;
}

bool filled(const QString& phone, const QString& password)
{
    if (phone.isEmpty()) {
        say(QStringLiteral("会员服务器：登录手机号不能为空"));
        return false;
    }
    if (password.isEmpty()) {
        say(QStringLiteral("会员服务器：登录密码不能为空"));
        return false;
    }
    return true;
}

} // namespace

QString BaseAddress()
{
    QString base = ReadClientIni(QStringLiteral("MemberServer"), QStringLiteral("http://member.tovra.com:8080"),
                                 QStringLiteral("ClientConfig"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString PageAddress(const QString& path) { return BaseAddress() + path; }

TReply Get(QNetworkAccessManager& net, const QString& pathAndQuery)
{
    return wait(net.get(QNetworkRequest(QUrl(PageAddress(pathAndQuery)))));
}

TReply PostForm(QNetworkAccessManager& net, const QString& path, const QList<QPair<QString, QString>>& fields,
                bool formHeaders)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += (encoded(name) + QLatin1Char('=') + encoded(value)).toLatin1();
    }
    QNetworkRequest request(QUrl(PageAddress(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray(formHeaders ? "application/x-www-form-urlencoded; charset=utf-8"
                                             : "application/x-www-form-urlencoded"));
    if (formHeaders)
        request.setRawHeader("Content-Encoding", "utf-8");
    return wait(net.post(request, body));
}

QString PhoneOf(const QString& text) { return text.section(QLatin1Char('@'), 0, 0); }

QList<QPair<QString, QString>> TradeEntries(const QString& e)
{
    using E = QList<QPair<QString, QString>>;
    if (e == QLatin1String("BZ") || e == QLatin1String("CM"))
        return E{{"h000", "社区超市"}, {"h001", "生鲜果蔬"}, {"h002", "熟食卤味"}, {"h003", "烟酒糖茶"}, {"h005", "母婴用品"},
                 {"h006", "办公文具"}, {"h007", "五金建材"}, {"h008", "皮具箱包"}, {"h009", "化妆品"},   {"h010", "礼品饰品"},
                 {"h011", "体育户外"}, {"h012", "汽车用品"}, {"h013", "农资产品"}, {"h014", "农副产品"}, {"h015", "宠物用品"},
                 {"h016", "家具家纺"}, {"h018", "其它行业"}, {"h029", "汽车配件"}};
    if (e == QLatin1String("FZ"))
        return E{{"h024", "服装鞋帽"}, {"h025", "内衣服饰"}};
    if (e == QLatin1String("IT"))
        return E{{"h017", "家电数码"}, {"h021", "手机通讯"}, {"h022", "IT电脑"}};
    if (e == QLatin1String("CW"))
        return E{{"h030", "企业财务"}};
    if (e == QLatin1String("YY"))
        return E{{"h019", "保健医药"}};
    if (e == QLatin1String("YX"))
        return E{{"h020", "医疗器械"}};
    if (e == QLatin1String("QX"))
        return E{{"h026", "汽修厂"}, {"h027", "汽修美容"}, {"h028", "会员洗车"}};
    if (e == QLatin1String("QP"))
        return E{{"h012", "汽车用品"}, {"h029", "汽车配件"}};
    if (e == QLatin1String("SP"))
        return E{{"h023", "安全食品"}, {"h004", "休闲零食"}};
    return {};
}

bool CloudPhoneLogin(const QString& phone, const QString& password)
{
    if (!filled(phone, password))
        return false;
    QNetworkAccessManager net;
    return accepted(PostForm(net, QStringLiteral("/mfc_login/getInfo.htm"),
                             {{QStringLiteral("phone"), PhoneOf(phone)}, {QStringLiteral("password"), password}}, false));
}

bool CloudCashierLogin(const QString& phone, const QString& password, int interfaceId)
{
    if (!filled(phone, password))
        return false;
    QNetworkAccessManager net;
    const QString query = QStringLiteral("/mfc_login/getInfoForTool2.htm?phone=") + encoded(PhoneOf(phone.trimmed()).trimmed())
                          + QStringLiteral("&password=") + encoded(password.trimmed()) + QStringLiteral("&interfaceId=")
                          + QString::number(interfaceId) + QStringLiteral("&machineId=") + encoded(GetWorkstationIdCode());
    return accepted(Get(net, query));
}

} // namespace cloudmember

using namespace cloudmember;

TfrmLoginVerifyRegister::TfrmLoginVerifyRegister(QWidget* parent)
    : QDialog(parent), m_net(std::make_unique<QNetworkAccessManager>())
{
    setObjectName(QStringLiteral("frmLoginVerifyRegister"));
    setWindowTitle(QStringLiteral("拓瓦会员用户注册"));
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtPhone = edit("edtPhone");
    edtCode = edit("edtCode");
    edtPassword = edit("edtPassword");
    edtPassword1 = edit("edtPassword1");
    edtAdminId = edit("edtAdminId");
    edtCompany = edit("edtCompany");
    for (QLineEdit* e : {edtPassword, edtPassword1}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(25);
    }
    edtAdminId->setText(QStringLiteral("64"));
    sbGetCode = new QPushButton(QStringLiteral("获取验证码"), this);
    sbGetCode->setObjectName(QStringLiteral("sbGetCode"));
    cbxSubDivisionName = new QComboBox(this);
    cbxSubDivisionName->setObjectName(QStringLiteral("cbxSubDivisionName"));
    cbxSubDivisionID = new QComboBox(this);
    cbxSubDivisionID->setObjectName(QStringLiteral("cbxSubDivisionID"));
    cbxSubDivisionID->hide();
    for (const auto& [id, name] : TradeEntries(AppInfo().IndustryCode)) {
        cbxSubDivisionID->addItem(id);
        cbxSubDivisionName->addItem(name);
    }
    auto* code = new QHBoxLayout;
    code->addWidget(edtCode, 1);
    code->addWidget(sbGetCode);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("手机号"), edtPhone);
    form->addRow(QStringLiteral("验证码"), code);
    form->addRow(QStringLiteral("输入密码"), edtPassword);
    form->addRow(QStringLiteral("确认密码"), edtPassword1);
    form->addRow(QStringLiteral("推广员编号"), edtAdminId);
    form->addRow(QStringLiteral("公司名称"), edtCompany);
    form->addRow(QStringLiteral("选择行业"), cbxSubDivisionName);
    bbYes = new QPushButton(QStringLiteral("注册(&R)"), this);
    bbCancel = new QPushButton(QStringLiteral("退出(&C)"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setToolTip(QStringLiteral("Esc或Ctrl+C取消退出"));
    bbCancel->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setStyleSheet(QStringLiteral("color: red"));
    StatusBar1->setSizeGripEnabled(false);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->addWidget(StatusBar1);
    connect(sbGetCode, &QPushButton::clicked, this, &TfrmLoginVerifyRegister::sbGetCodeClick);
    connect(bbYes, &QPushButton::clicked, this, &TfrmLoginVerifyRegister::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxSubDivisionName, &QComboBox::currentIndexChanged, cbxSubDivisionID, &QComboBox::setCurrentIndex);
}

TfrmLoginVerifyRegister::~TfrmLoginVerifyRegister() = default;

void TfrmLoginVerifyRegister::sbGetCodeClick()
{
    const TReply r = Get(*m_net, QStringLiteral("/mfc_login/sendMsgForRegister.htm?phone=") + encoded(edtPhone->text()));
    if (!r.sent)
        return;
    if (r.json.value(QStringLiteral("result")).toString() == QLatin1String("ok"))
        say(QStringLiteral("正在获取验证码成功，请查看手机！"));
    else
        say(r.json.value(QStringLiteral("message")).toString());
}

void TfrmLoginVerifyRegister::bbYesClick()
{
    const QString company = edtCompany->text();
    if (company.trimmed().isEmpty())
        return say(QStringLiteral("请输入公司名称！"));
    if (IsBlank(edtCode->text()))
        return say(QStringLiteral("请输入验证码！"));
    if (IsBlank(edtPassword->text()))
        return say(QStringLiteral("请输入密码！"));
    if (!IsValidName(company.trimmed()))
        return say(QStringLiteral("公司名称只能以中文或字母开头！"));
    StatusBar1->showMessage(QStringLiteral("  系统正在创建数据库，大约需要20秒钟，请稍候....."));
    bbYes->setEnabled(false);
    repaint();
    const TReply r = PostForm(
        *m_net, QStringLiteral("/mfc_login/doRegisterAjax.htm"),
        {{QStringLiteral("phone"), edtPhone->text()},
         {QStringLiteral("code"), edtCode->text()},
         {QStringLiteral("password"), edtPassword->text()},
         {QStringLiteral("password1"), edtPassword1->text()},
         {QStringLiteral("adminId"), edtAdminId->text()},
         {QStringLiteral("company"), company},
         {QStringLiteral("softVersion"), AppInfo().ProductTitle.isEmpty() ? AppInfo().ProgramVersion : AppInfo().ProductTitle},
         {QStringLiteral("source"), AppInfo().CloudFlag == QLatin1Char('T') ? QStringLiteral("1") : QStringLiteral("2")},
         {QStringLiteral("erpVersion"), editionKey()},
         {QStringLiteral("tableName"), GetAccountSetTable()},
         {QStringLiteral("subdivision"), cbxSubDivisionID->currentText()},
         {QStringLiteral("interfaceId"), AppInfo().DeployMode == QLatin1Char('s') ? QStringLiteral("7") : QStringLiteral("0")}},
        true);
    StatusBar1->clearMessage();
    bbYes->setEnabled(true);
    if (!r.sent)
        return;
    if (r.json.value(QStringLiteral("result")).toString() == QLatin1String("ok")) {
        say(QStringLiteral("注册成功。请使用该手机号登陆！"));
        accept();
        return;
    }
    say(r.json.value(QStringLiteral("message")).toString());
}

bool ShowCloudSignUp(QString& phone, QString& password)
{
    TfrmLoginVerifyRegister dialog;
    ExecModal(dialog);
    phone = dialog.edtPhone->text();
    password = dialog.edtPassword->text();
    return true;
}
