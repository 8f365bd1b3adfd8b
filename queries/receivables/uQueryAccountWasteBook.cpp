/*
 * Lists the money lines of one direction, chosen by Kind, for a date range and a set of filters.
 * AskQueryCondition stores the period and filter IDs in members, LoadData sends them to the server
 * and fills QueryDataSet, and AfterFillRow colours each filled row. A long list comes in two
 * parts: LoadData takes the first rows and leaves FetchWholeList behind, which gets the complete
 * list and marks the later rows. Kind must be set before DefineColumns runs, because the title and
 * the amount caption depend on it.
 */
#include "queries/receivables/uQueryAccountWasteBook.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvMoneyJournal = 30035;

QString journalTitle(QChar kind) { return kind == QLatin1Char('F') ? QStringLiteral("付款流水报表") : QStringLiteral("收款流水报表"); }
} // namespace

TfrmQueryAccountWasteBook::TfrmQueryAccountWasteBook(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAccountWasteBook"));
    // Closing also deletes the window, so code that can run past a close holds it through a
    // QPointer and tests that first.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbDetail", "查看单据", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* redCaption = new QLabel(QStringLiteral("红冲过滤："), pnlTitle);
    cbRed = new QComboBox(pnlTitle);
    cbRed->setObjectName(QStringLiteral("cbRed"));
    cbRed->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(redCaption);
        row->addWidget(cbRed);
    }
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    LoadCompanySelector(QString());
    // activated fires on a user's choice and not when code changes the index, so filling the
    // selector starts no refresh.
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbRed, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

void TfrmQueryAccountWasteBook::DefineColumns()
{
    QueryTitle = journalTitle(Kind);
    lblCaption->setText(QueryTitle);
    // Pairs of caption and data field. The last caption is blank because it depends on Kind and is
    // set after the loop through index 10, so a column inserted before it must move that index
    // too.
    static const char* const cols[][2] = {{"行号", ""},         {"单据编号", "Number"},    {"单据日期", "Date"},
                                          {"单据类型", "BillTypeName"}, {"往来单位", "ClientName"}, {"仓库", "StockName"},
                                          {"经手人", "PersonName"},  {"部门", "BranchName"},    {"科目编号", "CodeName"},
                                          {"科目名称", "LongName"},  {"", "SumTo"}};
    int n = 0;
    for (const auto& c : cols) {
        TQueryColumn& q = Columns[size_t(n++)];
        q = TQueryColumn{};
        q.ColCaption = QString::fromUtf8(c[0]);
        q.ColField = QLatin1String(c[1]);
    }
    Columns[10].ColCaption = Kind == QLatin1Char('F') ? QStringLiteral("付款金额") : QStringLiteral("收款金额");
    Columns[10].ColControlType = ctCurrency;
    DefColCount = n;
    LinkColCount = 5;
    // Link columns carry hidden values per row. Index 2 gets no field because markRow writes the
    // red flag there; tbDetailClick reads 3 and 4.
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("SelfID");
    LinkField[3] = QStringLiteral("BillID");
    LinkField[4] = QStringLiteral("BillType");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryAccountWasteBook::AskQueryCondition()
{
    QPointer<TfrmQueryAccountWasteBook> self(this);
    // The dialog works on copies, so a cancelled choice leaves the stored period as it was.
    QString from = StartDateText, to = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择要查询的日期段"), from, to, false)) {
        if (self)
            close();
        return false;
    }
    if (!self)
        return false;
    StartDateText = from;
    EndDateText = to;
    setWindowTitle(QueryTitle + QStringLiteral("【日期：") + from + QStringLiteral(" 至 ") + to + QStringLiteral("】"));
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), GoodsID, PartnerID, EmployeeID, DepartmentID, StockID, InStockID, 1)) {
        if (self)
            close();
        return false;
    }
    return bool(self);
}

bool TfrmQueryAccountWasteBook::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    TStockWaitCursor wait;
    QueryDataSet.Close();
    // Drops the total and the fetcher of an earlier load, so a short list is not taken for a
    // partly loaded one.
    ListRows = -1;
    FetchWholeList = {};
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), QString(Kind), StartDateText, EndDateText, PartnerID, EmployeeID, StockID,
                            DepartmentID, cbRed->currentIndex() == 1 ? QStringLiteral("nored") : QStringLiteral("All"), 0};
    // A long list comes a screen first and the rest when a row beyond it is first read; a fill
    // that filters the rows is given the whole list.
    const bool parted = LazyCells && !OnFormatCell && IsBlank(BaseFilter) && (IsBlank(FilterField) || IsBlank(FilterValue));
    QVariantList first = args;
    // Both extra values go in before the trailing 0. The 11 arguments become 13: the part size at
    // index 10, a 0 at index 11 and the old last value at index 12.
    if (parted) {
        first.insert(first.size() - 1, JournalFirstRows());
        first.insert(first.size() - 1, 0);
    }
    const QString provider = QStringLiteral("QueryProvider");
    int r = -1, whole = -1;
    try {
        r = PullPrepared(QueryDataSet, provider, [&] {
            const QVariantList out = CallServer(kSrvMoneyJournal, first);
            // The total row count comes back in the slot of the inserted 0, index 11 of 13. An
            // answer of another length gives -1, and the list then counts as complete.
            whole = parted && out.size() == first.size() ? out[first.size() - 2].toInt() : -1;
            return ResultCode(out);
        });
    } catch (const std::exception&) {
        r = -1;
    }
    // Anything but 0 leaves the window empty without a message.
    if (r != 0 || !QueryDataSet.Active())
        return false;
    const int loaded = QueryDataSet.RecordCount();
    // With 1000 rows loaded and a total of 2500, ListRows becomes 2500 and the fetcher is set.
    // With equal numbers neither happens.
    if (whole > loaded) {
        ListRows = whole;
        // The rows after the first part get their red marks when they come.
        QPointer<TfrmQueryAccountWasteBook> self(this);
        // The arguments are captured by value, so the fetch repeats the query of this load even if
        // the filters have changed since. A failure returns null.
        FetchWholeList = [self, args, provider, loaded]() -> std::shared_ptr<const wire::RowSet> {
            std::shared_ptr<const wire::RowSet> rows;
            try {
                // A data set of its own keeps the rows already in QueryDataSet untouched.
                TClientDataSet all;
                if (PullPrepared(all, provider, [&] { return ResultCode(CallServer(kSrvMoneyJournal, args)); }) != 0)
                    return nullptr;
                rows = all.Rows();
                TField* red = all.FindField(QStringLiteral("OldAbolish"));
                if (self && rows && red)
                    self->MarkRedRows(*rows, red->Index(), loaded);
            } catch (const std::exception&) {
                return nullptr;
            }
            return rows;
        };
    }
    return true;
}

// Returns a reference, so a caller can change the size; the next LoadData uses the new value.
int& JournalFirstRows()
{
    static int rows = 1000;
    return rows;
}

void TfrmQueryAccountWasteBook::MarkRedRows(const wire::RowSet& rows, int redField, int from)
{
    // Record indexes start at 0 and grid rows at 1 below the header, so record 1000 is row 1001.
    // The loop ends where the grid has no more rows.
    for (int i = from; i < int(rows.size()); ++i) {
        const int row = i + 1;
        if (row >= MainGrid->RowCount())
            break;
        markRow(row, TField::ValueText(rows.cell(i, redField)).trimmed() == QLatin1String("T"));
    }
    MainGrid->viewport()->update();
}

void TfrmQueryAccountWasteBook::markRow(int row, bool red)
{
    // Black is set explicitly too, so a row that was red in an earlier fill does not stay red.
    MainGrid->SetRowFont(row, MainGrid->font(), red ? QColor(Qt::red) : QColor(Qt::black));
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(2, row, red ? QStringLiteral("是") : QStringLiteral("不是"));
}

void TfrmQueryAccountWasteBook::AfterFillRow(int row, const QString&, double)
{
    // Looked up once per fill: the first row of a fill is row 1.
    if (row <= 1 || !m_redField)
        m_redField = QueryDataSet.FindField(QStringLiteral("OldAbolish"));
    // Without an OldAbolish field the rows count as not red.
    markRow(row, m_redField && m_redField->AsString().trimmed() == QLatin1String("T"));
}

void TfrmQueryAccountWasteBook::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Rows below the data have no bill ID or type in the link grid, so nothing opens for them.
    if (!link || row < 1 || IsBlank(link->Cells(3, row)) || IsBlank(link->Cells(4, row)))
        return;
    ycb::bills::OpenBillProc(this, ParseInt(link->Cells(4, row)), ParseInt(link->Cells(3, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void TfrmQueryAccountWasteBook::tbQueryClick()
{
    QPointer<TfrmQueryAccountWasteBook> self(this);
    // self is tested after the dialogs, since cancelling either one closes the window.
    if (AskQueryCondition() && self)
        PostRefresh();
}

TfrmQueryAccountWasteBook* ShowAccountWasteBook(int rightNo, QChar kind, const QString& focusId)
{
    if (kind != QLatin1Char('S') && kind != QLatin1Char('F'))
        return nullptr;
    QPointer<TfrmQueryAccountWasteBook> w = new TfrmQueryAccountWasteBook;
    w->Kind = kind;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    // A window still hidden after ShowQuery has nothing to show, so it is closed and the caller
    // gets null.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
