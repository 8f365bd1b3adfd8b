#include "admin/rights/UserLimitQuery.h"

#include "admin/rights/RightsCalls.h"
#include "admin/rights/UserMightLimit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "masterdata/select/uSelectBasic.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kAdminId = QStringLiteral("00000");
constexpr int kMinRows = 28;
constexpr int kCopyIdRole = Qt::UserRole;

void tellUser(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

// A server call whose failure on the wire counts as a refusal.
int callOrFail(const std::function<int()>& call)
{
    try {
        return call();
    } catch (const ServerError&) {
        return -1;
    }
}

} // namespace

// ---- the users list ---------------------------------------------------------------------------

TfrmUserLimitQuery::TfrmUserLimitQuery(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmUserLimitQuery"));
    setAttribute(Qt::WA_DeleteOnClose);
    tbChange = new QAction(QStringLiteral("更名"), this);
    tbChange->setObjectName(QStringLiteral("tbChange"));
    tbPassword = new QAction(QStringLiteral("密码"), this);
    tbPassword->setObjectName(QStringLiteral("tbPassword"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbChange);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbPassword);
    struct Item {
        const char* name;
        const char* caption; // null keeps the toolbar's own
        void (TfrmUserLimitQuery::*slot)();
    };
    const Item items[] = {
        {"tbAdd", nullptr, &TfrmUserLimitQuery::tbAddClick},        {"tbEdit", "权限", &TfrmUserLimitQuery::tbEditClick},
        {"tbDel", nullptr, &TfrmUserLimitQuery::tbDelClick},        {"tbCopy", "复制权限", &TfrmUserLimitQuery::tbCopyClick},
        {"tbCommit", "手机号", &TfrmUserLimitQuery::tbCommitClick}, {"tbClient", "会计主管", &TfrmUserLimitQuery::tbClientClick},
        {"tbCompare", "短信通知", &TfrmUserLimitQuery::tbCompareClick},
    };
    for (const Item& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        if (it.caption)
            a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, it.slot);
    }
    connect(tbChange, &QAction::triggered, this, &TfrmUserLimitQuery::tbChangeClick);
    connect(tbPassword, &QAction::triggered, this, &TfrmUserLimitQuery::tbPasswordClick);
    const auto click = MainGrid->OnClick;
    MainGrid->OnClick = [this, click](QObject* sender) {
        if (click)
            click(sender);
        SetButtons();
    };
}

void DefineAdminListColumns(TfrmBaseQueryForm& list, const QString& title,
                            std::initializer_list<std::pair<const char*, const char*>> columns, const QStringList& links)
{
    list.QueryTitle = title;
    if (list.lblCaption)
        list.lblCaption->setText(title);
    list.setWindowTitle(title);
    int n = 0;
    for (const auto& [caption, field] : columns) {
        list.Columns[size_t(n)].ColCaption = QString::fromUtf8(caption);
        list.Columns[size_t(n)].ColField = QString::fromLatin1(field);
        ++n;
    }
    list.DefColCount = n;
    list.LinkColCount = int(links.size());
    for (int i = 0; i < links.size(); ++i)
        list.LinkField[size_t(i)] = links[i];
}

void TfrmUserLimitQuery::DefineColumns()
{
    DefineAdminListColumns(*this, QStringLiteral("权限配置"),
                           {{"行号", ""}, {"用户简名", "ShortName"}, {"用户编号", "CodeName"}, {"用户全名", "LongName"},
                            {"手机号", "MovePhone"}, {"订单短信通知", "IsShortMessage"}},
                           {QStringLiteral("PersonID"), QStringLiteral("PASSWORD"), QStringLiteral("LIMIT")});
    // Only the administrator sees his own row.
    BaseFilter = IsSuperUser() ? QString() : QStringLiteral("PersonID<>'00000'");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmUserLimitQuery::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    return callOrFail([this] {
               return PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"),
                                   [] { return ResultCode(CallServer(1106, {GetUserID(), GetCompanyID(), 0})); });
           })
           >= 0;
}

void TfrmUserLimitQuery::AfterFillGrid()
{
    int used = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString id = MainGrid->LinkGrid()->Cells(linkPersonID, r);
        if (id.isEmpty())
            continue;
        used = r;
        MainGrid->SetGridCell(colShortMessage, r,
                              MainGrid->GetGridCell(colShortMessage, r).trimmed() == QLatin1String("1") ? QStringLiteral("是")
                                                                                                        : QStringLiteral("否"));
    }
    MainGrid->SetRowCount(qMax(kMinRows, used + 1));
    SetButtons();
}

QString TfrmUserLimitQuery::CurrentPersonID() const
{
    const int row = MainGrid->Row();
    return row > 0 ? MainGrid->LinkGrid()->Cells(linkPersonID, row).trimmed() : QString();
}

void TfrmUserLimitQuery::SetButtons()
{
    const bool admin = CurrentPersonID() == kAdminId;
    tbChange->setEnabled(admin);
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(!admin);
    ToolItem(QStringLiteral("tbCopy"))->setEnabled(!admin);
}

bool TfrmUserLimitQuery::Reload()
{
    if (!LoadData())
        return false;
    FillGrid();
    return true;
}

void TfrmUserLimitQuery::tbAddClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char(' '), QString(), kAdminId, QString(), 0, quint16(0x0001), picks)
        || picks.isEmpty())
        return;
    const QString id = picks.first().SelfID;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->LinkGrid()->Cells(linkPersonID, r).trimmed() == id) {
            tellUser(QStringLiteral("提示信息"), QStringLiteral("该用户已经存在!"));
            return;
        }
    if (callOrFail([&] { return SrvMaintainUser(muAddOperator, id, QString(), QString()); }) < 0) {
        tellUser(QStringLiteral("提示信息"), QStringLiteral("添加用户失败，请稍后重试！"));
        return;
    }
    Reload();
}

void TfrmUserLimitQuery::tbDelClick()
{
    const QString id = CurrentPersonID();
    if (id == kAdminId) {
        tellUser(QStringLiteral("提示信息"), QStringLiteral("超级用户不能删除！"));
        return;
    }
    if (id.isEmpty())
        return;
    const QString name = MainGrid->GetGridCell(colUserName, MainGrid->Row());
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否删除\"") + name + QStringLiteral("\"这个用户！"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    if (callOrFail([&] { return SrvMaintainUser(muDeleteOperator, id, QString(), QString()); }) < 0) {
        tellUser(QStringLiteral("提示信息"), QStringLiteral("删除失败，请检查网络是否连接正常！"));
        return;
    }
    Reload();
}

void TfrmUserLimitQuery::tbPasswordClick()
{
    const QString id = CurrentPersonID();
    if (id.isEmpty())
        return;
    QString password;
    if (!EditUserPassword(MainGrid->GetGridCell(colUserName, MainGrid->Row()), password))
        return;
    if (callOrFail([&] { return SrvMaintainUser(muSetPassword, id, QString(), password); }) < 0)
        return;
    Reload();
}

void TfrmUserLimitQuery::tbEditClick()
{
    const QString id = CurrentPersonID();
    if (id == kAdminId) {
        tellUser(QStringLiteral("提示信息"), QStringLiteral("超级用户具有全部权限！"));
        return;
    }
    if (id.isEmpty())
        return;
    const int row = MainGrid->Row();
    QString rights;
    if (!EditUserRights(MainGrid->GetGridCell(colUserName, row), MainGrid->LinkGrid()->Cells(linkLimit, row), rights)
        || rights.isEmpty())
        return;
    if (callOrFail([&] { return SrvMaintainUser(muSetRights, id, rights, QString()); }) < 0) {
        tellUser(QStringLiteral("提示信息"), QStringLiteral("权限更新失败,请检查网络是否连接正常！"));
        return;
    }
    Reload();
}

void TfrmUserLimitQuery::OpenRowDetail() { tbEditClick(); }

void TfrmUserLimitQuery::tbCopyClick()
{
    const QString id = CurrentPersonID();
    if (id.isEmpty() || id == kAdminId)
        return;
    ShowUserRightCopy(1, QString(), QString(), id);
    Reload();
}

void TfrmUserLimitQuery::tbChangeClick()
{
    if (CurrentPersonID() != kAdminId)
        return;
    const int row = MainGrid->Row();
    QString name = MainGrid->GetGridCell(colUserName, row);
    if (!InputTextBox(2, QStringLiteral("超级用户更名"), QStringLiteral("请输入新的名称："), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    MainGrid->SetGridCell(colUserName, row, name);
    if (callOrFail([&] { return SrvSetOperatorInfo(oiRenameAdmin, kAdminId, name); }) < 0)
        tellUser(QStringLiteral("提示"), QStringLiteral("超级用户更名失败！"));
}

void TfrmUserLimitQuery::tbClientClick()
{
    const QString id = CurrentPersonID();
    if (id.isEmpty())
        return;
    if (id == kAdminId) {
        tellUser(QStringLiteral("提示"), QStringLiteral("系统管理员不能被设为会计主管"));
        return;
    }
    callOrFail([&] { return SrvMaintainUser(muMakeSupervisor, id, QString(), QString()); });
    Reload();
}

void TfrmUserLimitQuery::tbCommitClick()
{
    const QString id = CurrentPersonID();
    if (id.isEmpty())
        return;
    const int row = MainGrid->Row();
    QString phone = MainGrid->GetGridCell(colMobile, row);
    if (!InputTextBox(2, QStringLiteral("修改手机号"), QStringLiteral("请输入新的手机号："), phone))
        return;
    MainGrid->SetGridCell(colMobile, row, phone);
    if (callOrFail([&] { return SrvSetOperatorInfo(oiMobilePhone, id, phone); }) < 0)
        tellUser(QStringLiteral("提示"), QStringLiteral("修改手机号失败！"));
}

void TfrmUserLimitQuery::tbCompareClick()
{
    const QString id = CurrentPersonID();
    if (id.isEmpty())
        return;
    const int row = MainGrid->Row();
    const int value = MainGrid->GetGridCell(colShortMessage, row) == QStringLiteral("是") ? 0 : 1;
    if (callOrFail([&] { return SrvSetOperatorInfo(oiShortMessage, id, QString::number(value)); }) >= 0)
        MainGrid->SetGridCell(colShortMessage, row, value ? QStringLiteral("是") : QStringLiteral("否"));
}

TfrmUserLimitQuery* ShowUserRightsList()
{
    QPointer<TfrmUserLimitQuery> w = new TfrmUserLimitQuery;
    w->ShowQuery(574, QString(), QString(), kAdminId);
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}

// ---- the password dialog ----------------------------------------------------------------------

TfrmUserPassWord::TfrmUserPassWord(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserPassWord"));
    setWindowTitle(QStringLiteral("密码输入"));
    auto* grid = new QGridLayout(this);
    edtName = new QLineEdit(this);
    edtName->setReadOnly(true);
    edtName->setEnabled(false);
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("职员："), this), 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 0);
    grid->addWidget(edtPassword, 1, 1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    edtPassword->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmUserPassWord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            btnOK->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            edtName->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditUserPassword(const QString& operatorName, QString& password)
{
    TfrmUserPassWord dialog(QApplication::activeWindow());
    dialog.edtName->setText(operatorName);
    dialog.edtPassword->setText(password);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    password = dialog.edtPassword->text();
    return true;
}

// ---- the rights copy dialog -------------------------------------------------------------------

TfrmSelectUserRightCopy::TfrmSelectUserRightCopy(int mode, const QString& tableName, const QString& tableCaption,
                                                 const QString& targetUserID, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_table(tableName), m_target(targetUserID)
{
    setObjectName(QStringLiteral("frmSelectUserRightCopy"));
    setWindowTitle(mode == 1 ? QStringLiteral("复制所选择用户的权限")
                             : QStringLiteral("复制所选择用户的权限 [") + tableCaption + QLatin1Char(']'));
    auto* layout = new QVBoxLayout(this);
    Grid = new QTableWidget(kMinRows, 3, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("用户编号"), QStringLiteral("用户全名")});
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Grid);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { CopyFrom(Grid->currentRow()); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CopyFrom(row); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The sources: every operator but the target and the administrator.
    TClientDataSet users;
    AttachToServer(users);
    if (callOrFail([&] {
            return PullPrepared(users, QStringLiteral("QueryProvider"),
                                [] { return ResultCode(CallServer(1106, {GetUserID(), GetCompanyID(), 0})); });
        }) < 0)
        return;
    int row = 0;
    for (users.First(); !users.Eof(); users.Next()) {
        const QString id = users.FieldByName(QStringLiteral("PersonID")).AsString().trimmed();
        if (id == m_target || id == kAdminId)
            continue;
        if (row >= Grid->rowCount())
            Grid->setRowCount(row + 1);
        Grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        auto* code = new QTableWidgetItem(users.FieldByName(QStringLiteral("CodeName")).AsString());
        code->setData(kCopyIdRole, id);
        Grid->setItem(row, 1, code);
        Grid->setItem(row, 2, new QTableWidgetItem(users.FieldByName(QStringLiteral("LongName")).AsString()));
        ++row;
    }
}

void TfrmSelectUserRightCopy::CopyFrom(int row)
{
    const QTableWidgetItem* item = row >= 0 ? Grid->item(row, 1) : nullptr;
    const QString source = item ? item->data(kCopyIdRole).toString().trimmed() : QString();
    if (source.isEmpty())
        return;
    if (m_mode == 1) {
        if (callOrFail([&] { return SrvCopyUserRights(source, m_target); }) != 0)
            return;
        tellUser(QStringLiteral("提示"), QStringLiteral("用户权限复制完成！"));
    } else {
        if (callOrFail([&] { return SrvCopyRecordRights(m_table, source, m_target); }) != 0)
            return;
        tellUser(QStringLiteral("提示"), QStringLiteral("基本信息权限复制完成！"));
    }
    accept();
}

void ShowUserRightCopy(int mode, const QString& tableName, const QString& tableCaption, const QString& targetUserID)
{
    TfrmSelectUserRightCopy dialog(mode, tableName, tableCaption, targetUserID, QApplication::activeWindow());
    ExecModal(dialog);
}
