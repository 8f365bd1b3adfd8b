#include "shell/uCreateDataBase.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"
#include "shell/ShellCalls.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Width of a text as the database counts it: a Chinese character takes two bytes.
int gbkBytes(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() > 0x7f ? 2 : 1;
    return n;
}

QString cutToBytes(const QString& text, int maxBytes)
{
    QString out;
    int n = 0;
    for (const QChar c : text) {
        const int w = c.unicode() > 0x7f ? 2 : 1;
        if (n + w > maxBytes)
            break;
        n += w;
        out += c;
    }
    return out;
}

QString ask(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
    return answer;
}

} // namespace

TfrmCreateDataBase::TfrmCreateDataBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCreateDataBase"));
    setWindowTitle(QStringLiteral("创建账套"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(box);
    UserName_Edit = new QLineEdit(QStringLiteral("sa"), box);
    Pass_Edit = new QLineEdit(box);
    Pass_Edit->setEchoMode(QLineEdit::Password);
    ztname_Edit = new QLineEdit(box);
    dbname_edit = new QLineEdit(box);
    UserName_Edit->setObjectName(QStringLiteral("UserName_Edit"));
    Pass_Edit->setObjectName(QStringLiteral("Pass_Edit"));
    ztname_Edit->setObjectName(QStringLiteral("ztname_Edit"));
    dbname_edit->setObjectName(QStringLiteral("dbname_edit"));
    form->addRow(QStringLiteral("管理员账号："), UserName_Edit);
    form->addRow(QStringLiteral("管理员密码："), Pass_Edit);
    // The field proves who may create a set; a new user would take it for the new set's password.
    lblPassHint = new QLabel(QStringLiteral("管理员密码是已有账套系统管理员(00000)的登录密码，用于确认创建权限，尚无账套时留空；"
                                            "新账套的系统管理员密码为空。"),
                             box);
    lblPassHint->setObjectName(QStringLiteral("lblPassHint"));
    lblPassHint->setWordWrap(true);
    form->addRow(lblPassHint);
    form->addRow(QStringLiteral("账套名称："), ztname_Edit);
    form->addRow(QStringLiteral("数据库名称："), dbname_edit);
    Label6 = new QLabel(QStringLiteral("注意：数据库名称不能以数字开头，尽量使用汉字！"), box);
    Label6->setObjectName(QStringLiteral("Label6"));
    form->addRow(Label6);

    rgpDemo = new QGroupBox(box);
    rgpDemo->setObjectName(QStringLiteral("rgpDemo"));
    rgpDemoGroup = new QButtonGroup(rgpDemo);
    auto* demoRow = new QHBoxLayout(rgpDemo);
    auto* formal = new QRadioButton(QStringLiteral("正式账套"), rgpDemo);
    auto* templ = new QRadioButton(QStringLiteral("数据模板"), rgpDemo);
    formal->setChecked(true);
    rgpDemoGroup->addButton(formal, 0);
    rgpDemoGroup->addButton(templ, 1);
    demoRow->addWidget(formal);
    demoRow->addWidget(templ);
    form->addRow(rgpDemo);

    bbYes = new QPushButton(QStringLiteral("确定(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(box);
    top->addLayout(buttons);

    // A branded build offers no data templates; the pharmacy profile always does.
    const int brandKind = Brand().BrandKind;
    rgpDemo->setVisible(!(brandKind >= 1 && brandKind <= 4) || AppInfo().IndustryCode == QLatin1String("YY"));
    m_maxBytes = AppInfo().IndustryCode == QLatin1String("CY") ? 30 : 50;

    connect(dbname_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_dbNameOwn = !text.isEmpty();
        if (gbkBytes(text) > m_maxBytes)
            dbname_edit->setText(cutToBytes(text, m_maxBytes));
    });
    connect(ztname_Edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_dbNameOwn)
            dbname_edit->setText(cutToBytes(text, m_maxBytes));
    });
    connect(bbYes, &QPushButton::clicked, this, &TfrmCreateDataBase::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {UserName_Edit, Pass_Edit, ztname_Edit, dbname_edit})
        e->installEventFilter(this);
}

void TfrmCreateDataBase::SetFirstUse(bool firstUse)
{
    if (firstUse)
        Label6->setText(QStringLiteral("首次使用请先创建账套，默认密码为空!"));
}

void TfrmCreateDataBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bbYes->setFocus();
}

bool TfrmCreateDataBase::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a database name that only follows the display name selects it, so that what the
    // user types replaces it instead of joining it (after the click that placed the cursor).
    if (watched == dbname_edit && !m_dbNameOwn) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, dbname_edit, &QLineEdit::selectAll);
        else if (event->type() == QEvent::MouseButtonRelease)
            dbname_edit->selectAll();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = watched == UserName_Edit ? static_cast<QWidget*>(Pass_Edit)
                            : watched == Pass_Edit   ? static_cast<QWidget*>(ztname_Edit)
                            : watched == ztname_Edit ? static_cast<QWidget*>(dbname_edit)
                                                     : static_cast<QWidget*>(bbYes);
            next->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCreateDataBase::bbYesClick()
{
    if (dbname_edit->text().isEmpty())
        dbname_edit->setText(ztname_Edit->text());
    if (IsBlank(UserName_Edit->text()) || IsBlank(ztname_Edit->text()) || IsBlank(dbname_edit->text())) {
        ask(QStringLiteral("提示"), QStringLiteral("管理员账号、账套名称和数据库名称都不能为空！"), QString());
        return;
    }
    const QChar first = dbname_edit->text().at(0);
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) {
        ask(QStringLiteral("提示"), QStringLiteral("数据库名称不能使用以数字开头的字符串，请重新输入！"), QString());
        dbname_edit->setFocus();
        return;
    }
    CreateAccountSet();
}

void TfrmCreateDataBase::CreateAccountSet()
{
    try {
        if (SrvCheckSqlAdmin(UserName_Edit->text(), Pass_Edit->text()) == -101) {
            ask(QStringLiteral("错误"), QStringLiteral("SQL管理员密码不正确,创建账套失败!"), QStringLiteral("stop"));
            Pass_Edit->setFocus();
            return;
        }
        const QString name = dbname_edit->text();
        const int code = SrvCreateAccountSet(AppInfo().IndustryCode, name, ztname_Edit->text(), DataModule1->LoginTag);
        if (code == -2) {
            ask(QStringLiteral("错误"),
                QStringLiteral("数据库中可能已经存在名为[") + name + QStringLiteral("]的账套,请重新命名后再试一次!"),
                QStringLiteral("stop"));
            dbname_edit->setFocus();
            return;
        }
        if (code == -201) {
            ask(QStringLiteral("提示"),
                QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再从新启动对应的服务端!"),
                QStringLiteral("info"));
            return;
        }
        if (code != 0) {
            ask(QStringLiteral("提示"), QStringLiteral("创建账套失败!"), QStringLiteral("info"));
            return;
        }
        // Templates are offered only where the choice is shown; this server keeps none, so
        // "数据模板" creates the same empty account set.
        ask(QStringLiteral("提示"), QStringLiteral("创建账套成功!"), QStringLiteral("info"));
        accept();
    } catch (const ServerError&) {
        ask(QStringLiteral("提示"), QStringLiteral("创建账套失败!"), QStringLiteral("info"));
    }
}

QString ShowCreateDataBase(int firstUse, const QString& databaseName, const QString& caption)
{
    TfrmCreateDataBase dialog;
    dialog.SetFirstUse(firstUse == 1);
    dialog.dbname_edit->setText(databaseName);
    dialog.ztname_Edit->setText(caption);
    return ExecModal(dialog) == QDialog::Accepted ? dialog.dbname_edit->text() : QString();
}
