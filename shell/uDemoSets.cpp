#include "shell/uDemoSets.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/server/Calls.h"
#include "shell/ShellCalls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

void demoSay(const QString& caption, const QString& text, const QString& icon = QStringLiteral("info"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

} // namespace

TfrmDemoSets::TfrmDemoSets(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDemoSets"));
    setWindowTitle(QStringLiteral("恢复演示账套"));
    auto* layout = new QVBoxLayout(this);
    MainGrid = new QTableWidget(0, 2, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("演示账套文件"), QStringLiteral("日期")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MainGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(MainGrid, 1);
    auto* form = new QFormLayout;
    edtRestoreZT = new QLineEdit(this);
    edtDataRestoreDB = new QLineEdit(this);
    edtDataRestoreDB->setMaxLength(AppInfo().IndustryCode == QLatin1String("CY") ? 30 : 50);
    UserName_Edit = new QLineEdit(QStringLiteral("sa"), this);
    Pass_Edit = new QLineEdit(this);
    Pass_Edit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("恢复账套名称"), edtRestoreZT);
    form->addRow(QStringLiteral("恢复数据库名称"), edtDataRestoreDB);
    form->addRow(QStringLiteral("管理员账号"), UserName_Edit);
    form->addRow(QStringLiteral("管理员密码"), Pass_Edit);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("恢复"), this);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmDemoSets::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(MainGrid, &QTableWidget::cellClicked, this, [this] { MainGridClick(); });
}

bool TfrmDemoSets::FillList()
{
    MainGrid->setRowCount(0);
    const QVariant list = CallServerByName(QStringLiteral("SrvListDemoSets"), {AppInfo().IndustryCode, QVariant()}).value(1);
    if (list.typeId() != QMetaType::QByteArray && list.toInt() == -201) {
        demoSay(QStringLiteral("提示"), QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再从新启动对应的服务端!"));
        return false;
    }
    const QStringList lines = QString::fromUtf8(list.toByteArray()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int row = MainGrid->rowCount();
        MainGrid->insertRow(row);
        MainGrid->setItem(row, 0, new QTableWidgetItem(line.section(u'|', 0, 0)));
        MainGrid->setItem(row, 1, new QTableWidgetItem(line.section(u'|', 1)));
    }
    if (MainGrid->rowCount() > 0) {
        MainGrid->selectRow(0);
        MainGridClick();
    }
    return true;
}

void TfrmDemoSets::MainGridClick()
{
    const QTableWidgetItem* item = MainGrid->item(MainGrid->currentRow(), 0);
    if (!item)
        return;
    // The file's name without its extension names both the set and its database.
    const QString stem = item->text().section(u'.', 0, 0);
    edtRestoreZT->setText(stem);
    edtDataRestoreDB->setText(stem.left(edtDataRestoreDB->maxLength()));
}

void TfrmDemoSets::bbYesClick()
{
    const QTableWidgetItem* item = MainGrid->item(MainGrid->currentRow(), 0);
    const QString caption = edtRestoreZT->text(), database = edtDataRestoreDB->text();
    if (!item) {
        demoSay(QStringLiteral("提示"), QStringLiteral("请先选择要恢复的演示账套！"));
        return;
    }
    if (caption.trimmed().isEmpty() || database.trimmed().isEmpty()) {
        demoSay(QStringLiteral("提示"), QStringLiteral("恢复账套名称和恢复数据库名称都不能为空！"));
        return;
    }
    if (database.at(0).isDigit() && database.at(0).unicode() < 128) {
        demoSay(QStringLiteral("提示"), QStringLiteral("恢复数据库名称不能使用以数字开头的字符串，请重新输入！"));
        edtDataRestoreDB->setFocus();
        return;
    }
    if (SrvCheckSqlAdmin(UserName_Edit->text(), Pass_Edit->text()) == -101) {
        demoSay(QStringLiteral("错误"), QStringLiteral("SQL管理员密码不对,恢复账套失败!"), QStringLiteral("stop"));
        Pass_Edit->setFocus();
        return;
    }
    const int code = ResultCode(CallServerByName(QStringLiteral("SrvRestoreDemoSet"),
                                                 {AppInfo().IndustryCode, item->text(), database, caption, 0}));
    QString text;
    switch (code) {
    case 0: text = QStringLiteral("数据恢复成功，请确定退出！"); break;
    case -1: text = QStringLiteral("备份文件名(%1)不存在！").arg(item->text()); break;
    case -2: text = QStringLiteral("恢复数据库名已存在，请重新录入！"); break;
    case 3101:
        text = QStringLiteral("    其他用户正在使用该数据库，造成数据恢复失败，请确认全部用户\r都已退出，并且关闭\"企业管理器\"或\"查询分析器\"后重试！");
        break;
    default: text = QStringLiteral("恢复数据时发生未知错误，请与开发商联系解决！"); break;
    }
    demoSay(QStringLiteral("提示信息"), text);
    if (code == 0) {
        m_result = 1;
        accept();
    }
}

int ShowDemoSets()
{
    TfrmDemoSets dialog;
    if (!dialog.FillList())
        return 0;
    ExecModal(dialog);
    return dialog.Result();
}
