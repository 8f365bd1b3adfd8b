/*
 * Shows a member card's stored-value or points log in a query window, with one letter choosing the
 * column set and going to the server with each request. Opening a log builds the grid, shows the
 * form and then asks for a period; accepting one loads the rows. The date, refresh and filter
 * controls all end in the same load, which fetches again and refills the grid. Beside the visible
 * cells, each row keeps its bill keys in a link grid under the same row number, and the bill
 * button and row opening read them there.
 */
#include "members/manage/uQueryMemberCardLog.h"
#include "controls/grid/GridCol.h"

#include "members/cards/CardMoneyBills.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

namespace ycb::members {

namespace {

enum : int { kSrvMemberCardLog = 1347 };
// Column numbers in the link grid. The highest is 4, so LinkColCount must be at least 5; a new key
// here needs a larger count there.
enum LogLink { lkCardNo = 1, lkBillId = 2, lkBillType = 3, lkCyBillId = 4 };

// One visible column. A null field means the text comes from the record's kind instead of a
// dataset field, and currency selects both the column control and the rounding of the value.
struct LogColumn {
    const char* caption;
    const char* field;
    bool currency;
    bool balance = false; // a card's balance at one moment: the footer adds no balances
};
// Array order is display order, used for captions and for cell filling alike. Grid column 0 holds
// the row number, so entry i lands in column i + 1.
const LogColumn kCommonColumns[] = {{"会员卡号", "CardNo", false}, {"卡类型", "MemberTypeName", false}, {"会员姓名", "HolderName", false},
                                    {"客户", "ClientName", false},  {"操作员", "AuditingMan", false},   {"消费方式", nullptr, false},
                                    {"单号", "Number", false},      {"时间", "DateTimes", false}};
const LogColumn kMoneyColumns[] = {{"充值科目", "AccountName", false}, {"发生额", "SaveSumTo", true},       {"上次余额", "LastSaveSumTo", true, true},
                                   {"发生后余额", "NextSaveSumTo", true, true}, {"赠送金额", "LargessSumTo", true}, {"付款人", "PayerName", false},
                                   {"付款人身份证", "PayerIdentity", false}, {"付款备注", "PayerMemo", false}};
const LogColumn kPointsColumns[] = {{"本期积分", "IntegralSumTo", true}, {"处理方式", "ModalMemo", false}};

QString logField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// The letter 'I' selects the points log; any other letter gets the money columns. The form deletes
// itself on close, so a pointer to it must not be used after that.
TfrmQueryMemberCardLog::TfrmQueryMemberCardLog(int rightNo, QChar letter, const QString& cardNo, QWidget* parent)
    : TfrmBaseQueryForm(parent), LogLetter(letter), CardNoFilter(cardNo.trimmed())
{
    setObjectName(QStringLiteral("frmQueryMemberCardLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = rightNo;
    QueryOptions = 0;
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("消费方式"), pnlTitle));
    cbxCardTypeFilter = new QComboBox(pnlTitle);
    cbxCardTypeFilter->setObjectName(QStringLiteral("cbxCardTypeFilter"));
    // The entries come from CardLogKindText because loading compares a row's kind text with the
    // chosen entry. Index 0 means no filter.
    cbxCardTypeFilter->addItems({QStringLiteral("【全部】"), CardLogKindText(0), CardLogKindText(2), CardLogKindText(3), CardLogKindText(4)});
    bar->addWidget(cbxCardTypeFilter);
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        l->addLayout(bar);
    QAction* bill = ToolItem(QStringLiteral("tbBillMode"));
    bill->setText(QStringLiteral("单据"));
    bill->setVisible(true);
    connect(bill, &QAction::triggered, this, [this] { tbnBillDetailClick(); });
    QAction* date = ToolItem(QStringLiteral("tbDate"));
    date->setVisible(true);
    connect(date, &QAction::triggered, this, [this] { AskPeriod(); });
    QAction* refresh = ToolItem(QStringLiteral("tbRefresh"));
    refresh->setVisible(true);
    // Drops whatever this form already had connected to the action, so that one click runs only
    // the load below.
    disconnect(refresh, &QAction::triggered, this, nullptr);
    connect(refresh, &QAction::triggered, this, [this] { LoadCardLog(); });
    // Connected after the items are added, since filling an empty combo box changes its index and
    // would fire this handler.
    connect(cbxCardTypeFilter, &QComboBox::currentIndexChanged, this, [this] { LoadCardLog(); });
}

// Must run before the first load, which writes cells by the column positions set here. The money
// log has 8 common and 8 own columns, so DefColCount becomes 17; the points log has 8 and 2,
// giving 11.
void TfrmQueryMemberCardLog::SetupQueryGrid()
{
    QueryTitle = LogLetter == QLatin1Char('I') ? QStringLiteral("会员积分日志") : QStringLiteral("储值卡日志");
    const bool money = LogLetter != QLatin1Char('I');
    QList<LogColumn> cols(std::begin(kCommonColumns), std::end(kCommonColumns));
    if (money)
        cols.append(QList<LogColumn>(std::begin(kMoneyColumns), std::end(kMoneyColumns)));
    else
        cols.append(QList<LogColumn>(std::begin(kPointsColumns), std::end(kPointsColumns)));
    // The bound is inclusive because the row number column comes on top of the listed ones.
    for (int i = 0; i <= cols.size(); ++i)
        ClearColumnDef(i);
    Columns[0].ColCaption = QStringLiteral("序号");
    for (int i = 0; i < cols.size(); ++i) {
        Columns[size_t(i + 1)].ColCaption = QString::fromUtf8(cols[i].caption);
        Columns[size_t(i + 1)].ColControlType = cols[i].currency ? ctCurrency : ctDefault;
    }
    DefColCount = int(cols.size()) + 1;
    LinkColCount = 5;
    BuildGrid();
    // Done after BuildGrid because the flag is set on the built grid's column objects.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].balance)
            if (TGridCol* c = MainGrid->GridCol(i + 1))
                c->ColSumFooter = false;
    Columns[0].ColCaption = QStringLiteral("序号");
    MainGrid->LoadColCustom(QString());
}

// Cancelling returns false and leaves the previous period and rows as they were.
bool TfrmQueryMemberCardLog::AskPeriod()
{
    QString start, end;
    if (!SelectDateRange(QStringLiteral("请选择时间段"), start, end, false))
        return false;
    StartDateText = start;
    EndDateText = end;
    LoadCardLog();
    return true;
}

void TfrmQueryMemberCardLog::LoadCardLog()
{
    // No period has been accepted yet, so refresh and filter changes do nothing.
    if (StartDateText.isEmpty())
        return;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [this] {
            // Only the first ten characters of each date are sent: "2024-03-05 00:00:00" goes out
            // as "2024-03-05".
            return ResultCode(CallServer(kSrvMemberCardLog, {GetUserID(), GetCompanyID(), QString(LogLetter), CardNoFilter,
                                                             StartDateText.left(10), EndDateText.left(10), 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    // An exception or a non-zero result ends here, before the grid is cleared, so the rows of the
    // last successful load stay visible.
    if (code != 0)
        return;
    TClientDataSet& ds = QueryDataSet;
    MainGrid->ClearAllRows();
    // One row is added for the header, with a minimum of 19: 5 records give 19 rows, 40 give 41.
    // The count is taken before filtering, so a filtered list leaves empty rows at the end.
    MainGrid->SetRowCount(qMax(19, ds.RecordCount() + 1));
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetRowCount(MainGrid->RowCount());
    const bool money = LogLetter != QLatin1Char('I');
    const QString filter = cbxCardTypeFilter->currentIndex() > 0 ? cbxCardTypeFilter->currentText() : QString();
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString kind = CardLogKindText(logField(ds, "Type").toInt());
        if (!filter.isEmpty() && kind != filter)
            continue;
        // Advances only for rows that pass the filter, which keeps the numbering free of gaps and
        // the link grid in step with the visible row.
        const int r = ++row;
        MainGrid->SetCells(0, r, QString::number(r));
        if (link) {
            link->SetCells(lkCardNo, r, logField(ds, "CardNo"));
            link->SetCells(lkBillId, r, logField(ds, "BillID"));
            link->SetCells(lkBillType, r, logField(ds, "BillType"));
            link->SetCells(lkCyBillId, r, logField(ds, "CyBillID"));
        }
        int col = 1;
        for (const LogColumn& c : kCommonColumns) {
            QString text = c.field ? logField(ds, c.field) : kind;
            if (c.field && QLatin1String(c.field) == QLatin1String("DateTimes")) {
                // Cutting to 19 characters removes fractions of a second: "2024-03-05
                // 08:07:06.123" shows as "2024-03-05 08:07:06". Text that doesn't parse is shown
                // unchanged.
                const QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                if (t.isValid())
                    text = t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            }
            MainGrid->SetGridCell(col++, r, text);
        }
        // Shares col by reference, so it continues at column 9 after the eight common ones. An
        // empty currency field is formatted as 0.
        const auto extra = [&](const LogColumn* begin, const LogColumn* end) {
            for (const LogColumn* c = begin; c != end; ++c)
                MainGrid->SetGridCell(col++, r, c->currency ? RoundByKindText(3, logField(ds, c->field).toDouble()) : logField(ds, c->field));
        };
        if (money)
            extra(std::begin(kMoneyColumns), std::end(kMoneyColumns));
        else
            extra(std::begin(kPointsColumns), std::end(kPointsColumns));
    }
}

void TfrmQueryMemberCardLog::tbnBillDetailClick()
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    bool okType = false, okId = false;
    const int type = link ? link->Cells(lkBillType, row).trimmed().toInt(&okType) : 0;
    const int id = link ? link->Cells(lkBillId, row).trimmed().toInt(&okId) : 0;
    // Covers a missing link grid, a row without data and a bill type of zero or below; empty cells
    // fail toInt, so they end in the message too.
    if (!okType || !okId || type <= 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("可能没有对应的单据,请选择另外一条数据。"), QStringLiteral("myok"), answer,
                        QStringLiteral("Error"));
        return;
    }
    // This bill type returns silently, without the message above and without opening anything.
    if (type == 2001)
        return;
    ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), type, id, QChar(QLatin1Char(' ')), QChar(QLatin1Char('I')), 0,
                             ycb::bills::BillChangeCallback{});
}

void TfrmQueryMemberCardLog::OpenRow()
{
    tbnBillDetailClick();
}

namespace {

TfrmQueryMemberCardLog* openCardLog(int rightNo, QChar letter, const QString& cardNo)
{
    auto* w = new TfrmQueryMemberCardLog(rightNo, letter, cardNo);
    w->SetupQueryGrid();
    w->ShowForm();
    // The result is ignored: after a cancel the window stays open without rows, and the date
    // button can ask again.
    w->AskPeriod();
    return w;
}

} // namespace

TfrmQueryMemberCardLog* ShowStoredValueLog(int rightNo, const QString& cardNo)
{
    return openCardLog(rightNo, QLatin1Char('C'), cardNo);
}

TfrmQueryMemberCardLog* ShowPointsLog(int rightNo, const QString& cardNo)
{
    return openCardLog(rightNo, QLatin1Char('I'), cardNo);
}

} // namespace ycb::members
