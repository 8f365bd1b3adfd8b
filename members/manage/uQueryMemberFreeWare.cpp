/*
 * Runs the two counted-goods queries and the dialog that asks the conditions of the detail one.
 * ShowMemberFreeItemQuery creates the window and RunQuery drives it: the grid is built from one of
 * two column tables, LoadData pulls the rows into QueryDataSet, and ShowQueryData copies them into
 * cells. The view letter picks the column table, the server call and the row layout: 'C' takes the
 * detail path, any other letter the statistics path. The detail path stops for the filter dialog
 * first, so a cancelled dialog ends the load before the server is called.
 */
#include "members/manage/uQueryMemberFreeWare.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QDateTime>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <exception>

namespace ycb::members {

namespace {

// A null field marks a column without a source field; ShowQueryData skips it in the table loop and
// fills it by calculation.
struct FreeColumn {
    const char* caption;
    const char* field;
};
// Columns 1.. of each view; column 0 is 行号.
const FreeColumn kFreeStatColumns[] = {
    {"会员卡号", "CardNO"},   {"卡类型", "MemberTypeName"}, {"卡状态", "CardState"},  {"发卡日期", "HandOutDate"},
    {"有效止期", "ValidDate"}, {"往来单位", "ClientName"},   {"会员姓名", "HolderName"}, {"会员电话", "HolderTel"},
    {"商品编号", "PCodeName"}, {"商品名称", "PLongName"},    {"免费次数", "FreeCount"},  {"增加次数", nullptr},
    {"减少次数", nullptr},     {"剩余次数", "SurplusCount"},
};
// Ten entries against the fourteen of the statistics table, which is why SetupQueryGrid clears by
// the longer one.
const FreeColumn kFreeDetailColumns[] = {
    {"单据编号", "Number"},    {"单据日期", "Date"},        {"会员卡号", "CardNo"},     {"会员名称", "HolderName"},
    {"会员电话", "HolderTel"}, {"卡类型", "MemberTypeName"}, {"客户名称", "ClientName"}, {"商品编号", "PCodeName"},
    {"商品名称", "PLongName"}, {"消费次数", "FreeQuantity"},
};

// Both ends of the period are written in this form, with the time part, by AskFreeItemFilter.
const QString kFreeFilterDateTime = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

// ---------------------------------------------------------------------------------------------
// 查询条件选择

TfrmFilterMemberFreeWare::TfrmFilterMemberFreeWare(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilterMemberFreeWare"));
    setWindowTitle(QStringLiteral("查询条件选择"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    root->addWidget(group);
    const QDateTime now = QDateTime::currentDateTime();
    // Takes the member pointer by reference, so that BeginDate and EndDate themselves are set and
    // can be read after the dialog ends.
    const auto date = [&](QDateEdit*& e, const char* name, const QDate& value) {
        e = new QDateEdit(value, group);
        e->setObjectName(QLatin1String(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    };
    date(BeginDate, "BeginDate", now.date().addDays(-30));
    date(EndDate, "EndDate", now.date());
    form->addRow(QStringLiteral("开始时间"), BeginDate);
    form->addRow(QStringLiteral("结束时间"), EndDate);
    edtCardNo = new QLineEdit(group);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    edtCardNo->setMaxLength(50);
    form->addRow(QStringLiteral("卡号"), edtCardNo);
    cbmCardType = new QComboBox(group);
    cbmCardType->setObjectName(QStringLiteral("cbmCardType"));
    form->addRow(QStringLiteral("会员类型"), cbmCardType);
    TClientDataSet types;
    AttachToServer(types);
    try {
        // Each type adds one entry to the combo and one to CardTypeIDs in the same pass;
        // AskFreeItemFilter relies on equal positions to turn the chosen index into an ID.
        if (PrepareSQLInto(types, QStringLiteral("SELECT * FROM AAAAACZ")) >= 0 && types.Active())
            for (types.First(); !types.Eof(); types.Next()) {
                cbmCardType->addItem(types.FieldByName(QStringLiteral("MemberTypeName")).AsString().trimmed());
                CardTypeIDs << types.FieldByName(QStringLiteral("MemberTypeID")).AsString().trimmed();
            }
    } catch (const std::exception&) {
        // A failure halfway through would leave a partial list, so both lists are emptied
        // together. The dialog still works, just without a type to choose.
        cbmCardType->clear();
        CardTypeIDs.clear();
    }
    // Adding items to an empty combo selects the first one. Without this reset an untouched combo
    // would filter by that type instead of passing 0.
    cbmCardType->setCurrentIndex(-1);
    auto* buttons = new QHBoxLayout;
    OKBt = new QPushButton(QStringLiteral("确定"), this);
    OKBt->setObjectName(QStringLiteral("OKBt"));
    CancleBt = new QPushButton(QStringLiteral("关闭"), this);
    CancleBt->setObjectName(QStringLiteral("CancleBt"));
    buttons->addStretch();
    buttons->addWidget(OKBt);
    buttons->addWidget(CancleBt);
    root->addLayout(buttons);
    connect(OKBt, &QPushButton::clicked, this, &TfrmFilterMemberFreeWare::OKBtClick);
    connect(CancleBt, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : std::initializer_list<QWidget*>{BeginDate, EndDate, edtCardNo, cbmCardType})
        w->installEventFilter(this);
}

// Makes Enter walk through the four input fields, and Shift+Enter walk back. Returning true
// swallows the key; otherwise it could reach the dialog and press its default button while the
// conditions are still being typed.
bool TfrmFilterMemberFreeWare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Equal dates pass and mean a single day. With the dates reversed the dialog stays open and keeps
// what was entered.
void TfrmFilterMemberFreeWare::OKBtClick()
{
    if (BeginDate->date() > EndDate->date()) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("开始时间不能大于结束时间!"), QStringLiteral("myok"), answer);
        return;
    }
    accept();
}

// On cancel the output arguments are left untouched, so the caller must test the result before
// using them.
bool AskFreeItemFilter(QString& cardNo, int& cardTypeId, QString& beginDate, QString& endDate)
{
    TfrmFilterMemberFreeWare dialog;
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    cardNo = dialog.edtCardNo->text().trimmed();
    const int type = dialog.cbmCardType->currentIndex();
    // No selection gives index -1 and so type 0.
    cardTypeId = type >= 0 ? dialog.CardTypeIDs.value(type).toInt() : 0;
    beginDate = QDateTime(dialog.BeginDate->date(), QTime(0, 0)).toString(kFreeFilterDateTime);
    // The end is the midnight after the last day, so that all of that day lies before it.
    // 2024-03-01 to 2024-03-31 becomes "2024-03-01 00:00:00" and "2024-04-01 00:00:00".
    endDate = QDateTime(dialog.EndDate->date().addDays(1), QTime(0, 0)).toString(kFreeFilterDateTime);
    return true;
}

// ---------------------------------------------------------------------------------------------
// 会员免费项目查询

TfrmQueryMemberFreeWare::TfrmQueryMemberFreeWare(int rightNo, QChar view, QWidget* parent) : TfrmBaseQueryForm(parent), View(view)
{
    setObjectName(QStringLiteral("frmQueryMemberFreeWare"));
    // The window deletes itself once closed, so a pointer returned by ShowMemberFreeItemQuery must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = rightNo;
    QueryOptions = 0;
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    // Querying again means asking for new conditions, which just the detail view has.
    query->setVisible(View == QLatin1Char('C'));
    connect(query, &QAction::triggered, this, [this] { RunQuery(); });
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    LoadCompanySelector(QString());
}

void TfrmQueryMemberFreeWare::SetupQueryGrid()
{
    const bool detail = View == QLatin1Char('C');
    const FreeColumn* columns = detail ? kFreeDetailColumns : kFreeStatColumns;
    const int count = detail ? int(std::size(kFreeDetailColumns)) : int(std::size(kFreeStatColumns));
    // Clears columns 0 to 14 in either view, so no definition beyond the shorter detail table is
    // left over.
    for (int i = 0; i <= int(std::size(kFreeStatColumns)); ++i)
        ClearColumnDef(i);
    Columns[0].ColCaption = QStringLiteral("行号");
    for (int i = 0; i < count; ++i) {
        Columns[size_t(i + 1)].ColCaption = QString::fromUtf8(columns[i].caption);
        Columns[size_t(i + 1)].ColDataType = dpString;
    }
    // The extra one is the row number column, which neither table lists.
    DefColCount = count + 1;
    LinkColCount = 0;
    BuildGrid();
    MainGrid->ClearAllRows();
    const QString caption = detail ? QStringLiteral("计次商品消费明细") : QStringLiteral("计次商品消费统计");
    lblCaption->setText(caption);
    setWindowTitle(caption);
}

bool TfrmQueryMemberFreeWare::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QString cardNo, begin, end;
    int type = 0;
    // Asked before the wait cursor is set, so the dialog has a normal pointer, and a cancel has no
    // cursor to restore.
    if (View == QLatin1Char('C') && !AskFreeItemFilter(cardNo, type, begin, end))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = -1;
    try {
        // The server call goes in as a lambda and its code comes back in r. The detail call uses
        // the login's company with the dialog's conditions, the statistics call the company picked
        // in the selector.
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return View == QLatin1Char('C')
                       ? ResultCode(CallServer(3050, {GetUserID(), GetCompanyID(), begin, end, cardNo, type, 0}))
                       : ResultCode(CallServer(3049, {GetUserID(), GetSelectedCompanyID(), QString(), 0}));
        });
    } catch (const std::exception&) {
        // An exception is turned into a plain error code, so the cursor below is still restored
        // and the user gets a message as for a refusal.
        r = -1;
    }
    QApplication::restoreOverrideCursor();
    return ShowResultCodeMessage(r);
}

bool TfrmQueryMemberFreeWare::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    const bool detail = View == QLatin1Char('C');
    const int count = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // Room for the header, the records and one spare row, with 28 as the least: 40 records give 42
    // rows, 10 records give 28.
    MainGrid->SetRowCount(std::max(28, count + 2));
    if (!QueryDataSet.Active())
        return true;
    int row = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++row;
        const auto text = [&](const char* f) {
            const TField* field = QueryDataSet.FindField(QLatin1String(f));
            // A field the result does not carry gives an empty cell rather than an error.
            return field ? field->AsString().trimmed() : QString();
        };
        if (detail) {
            for (int i = 0; i < int(std::size(kFreeDetailColumns)); ++i)
                MainGrid->SetGridCell(i + 1, row, text(kFreeDetailColumns[i].field));
            // The steps below write columns 12 and 13, which belong to the statistics layout; the
            // detail table ends at column 10.
            continue;
        }
        MainGrid->SetCells(0, row, QString::number(row));
        for (int i = 0; i < int(std::size(kFreeStatColumns)); ++i)
            if (kFreeStatColumns[i].field)
                MainGrid->SetGridCell(i + 1, row, text(kFreeStatColumns[i].field));
        // A negative use is a raise of the count, any other a use or a lowering.
        const int used = text("UseCount").toInt();
        // UseCount -3 shows 3 under 增加次数 and leaves 减少次数 blank; 5 shows the reverse, and an empty
        // value counts as 0 under 减少次数. The numbers 12 and 13 are the positions of the two
        // null-field entries in kFreeStatColumns and must move with them.
        MainGrid->SetGridCell(12, row, used < 0 ? QString::number(-used) : QString());
        MainGrid->SetGridCell(13, row, used >= 0 ? QString::number(used) : QString());
    }
    return true;
}

// In the detail view this opens the filter dialog again, since LoadData asks it; a cancel leaves
// the shown rows as they were.
void TfrmQueryMemberFreeWare::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

// The grid has to be built before the saved column layout is loaded and before ShowQueryData
// writes by column number. ShowForm comes last, so a cancelled or refused first query does not
// bring the window up.
bool TfrmQueryMemberFreeWare::RunQuery()
{
    SetupQueryGrid();
    MainGrid->LoadColCustom(QString());
    if (!LoadData())
        return false;
    ShowQueryData();
    ShowForm();
    return true;
}

TfrmQueryMemberFreeWare* ShowMemberFreeItemQuery(int rightNo, QChar view)
{
    auto* w = new TfrmQueryMemberFreeWare(rightNo, view);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!w->RunQuery()) {
        // Closing also frees the window through WA_DeleteOnClose, hence the null result instead of
        // w.
        w->close();
        return nullptr;
    }
    return w;
}

} // namespace ycb::members
