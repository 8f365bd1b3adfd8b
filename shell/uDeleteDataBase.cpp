#include "shell/uDeleteDataBase.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"
#include "shell/ShellCalls.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString delSay(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// No virtual directory is deployed, so the folder is "Backup", as the backup window's.
const QString kDelBackupFolder = QStringLiteral("Backup");

} // namespace

TfrmDeleteDataBase::TfrmDeleteDataBase(int id, const QString& databaseName, QWidget* parent)
    : QDialog(parent), m_id(id), m_databaseName(databaseName)
{
    setObjectName(QStringLiteral("frmDeleteDataBase"));
    setWindowTitle(QStringLiteral("删除账套"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("账套被删除之后不能恢复，您确定要删除吗？\n"
                                       "您必须具有SQLServer管理员的权限才能删除。\n"
                                       "请输入管理员账号和密码："));
    Memo1->installEventFilter(this);
    UserName_Edit = new QLineEdit(QStringLiteral("sa"), this);
    UserName_Edit->setObjectName(QStringLiteral("UserName_Edit"));
    Pass_Edit = new QLineEdit(this);
    Pass_Edit->setObjectName(QStringLiteral("Pass_Edit"));
    Pass_Edit->setEchoMode(QLineEdit::Password);
    UserName_Edit->installEventFilter(this);
    Pass_Edit->installEventFilter(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("管理员账号："), UserName_Edit);
    form->addRow(QStringLiteral("管理员密码："), Pass_Edit);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Memo1);
    top->addLayout(form);
    top->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmDeleteDataBase::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmDeleteDataBase::BackupName(const QString& databaseName, const QDate& day)
{
    return QStringLiteral("DEL_") + databaseName + QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd"));
}

void TfrmDeleteDataBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Pass_Edit->setFocus();
}

bool TfrmDeleteDataBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusIn) {
        UserName_Edit->setFocus();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == UserName_Edit) {
                Pass_Edit->setFocus();
                return true;
            }
            if (watched == Pass_Edit) {
                BitBtn1->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDeleteDataBase::BitBtn1Click()
{
    if (IsBlank(UserName_Edit->text())) {
        delSay(QStringLiteral("提示信息"), QStringLiteral("管理员账号不能为空！"), QStringLiteral("myok"), QString());
        return;
    }
    try {
        // The administrator is proven before the backup: the server copies an account set for
        // nobody else, and a wrong password then leaves neither a backup nor a deletion.
        if (SrvCheckSqlAdmin(UserName_Edit->text(), Pass_Edit->text()) == -101) {
            delSay(QStringLiteral("错误"), QStringLiteral("SQL管理员密码不对,删除账套失败!"), QStringLiteral("myok"), QStringLiteral("stop"));
            Pass_Edit->setFocus();
            return;
        }
        const int backup = ResultCode(CallServer(1216, {AppInfo().IndustryCode, m_databaseName,
                                                        BackupName(m_databaseName, QDate::currentDate()), kDelBackupFolder,
                                                        DataModule1->LoginTag, 0}));
        if (backup == -1
            && delSay(QStringLiteral("提示"), QStringLiteral("服务器上存在同名的备份文件，是否忽略备份强制删除！"),
                   QStringLiteral("myyesno"), QStringLiteral("stop"))
                   != QLatin1String("myok"))
            return;
        const int code = ResultCode(CallServer(1055, {AppInfo().IndustryCode, m_id, DataModule1->LoginTag, 0}));
        if (code == 0) {
            delSay(QStringLiteral("提示"), QStringLiteral("删除账套成功!"), QStringLiteral("myok"), QStringLiteral("info"));
            accept();
            return;
        }
    } catch (const ServerError&) {
    }
    delSay(QStringLiteral("提示"), QStringLiteral("删除账套失败!"), QStringLiteral("myok"), QStringLiteral("info"));
}

void ShowDeleteDataBase(int id, const QString& databaseName)
{
    TfrmDeleteDataBase dialog(id, databaseName);
    ExecModal(dialog);
}
