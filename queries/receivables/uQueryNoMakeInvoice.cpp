// TfrmQueryNoMakeInvoice: the lines of a partner (or of all) not yet fully invoiced.
#include "queries/receivables/uQueryComeAndGoClientCollate.h"

#include "queries/receivables/ReceivableLinks.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/QueryCellSource.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

#include <cmath>

namespace noinvoice {
namespace {

// Bill types whose lines get a figure in column 7, the amount still to invoice; for a type not
// listed here LoadNoMakeInvoice leaves that cell unwritten.
const QList<int> kNoInvoiceTypes{112, 113, 115, 116, 121, 122, 171, 172, 177, 178, 180, 224, 225, 226, 227, 228, 229};

// One row of the summary table: first is the prefix when a line's orientation is 1001, second for
// every other orientation. With goods set, a 1001 line names its goods and quantity; without it,
// both sides name the account.
struct Prefix {
    QList<int> types;
    const char* first;
    const char* second;
    bool goods;
};

// Built on the first call and shared afterwards. No bill type stands in two rows, so the order of
// the rows does not matter; a type added twice would take the earlier row.
const QList<Prefix>& prefixes()
{
    static const QList<Prefix> list{
        {{112, 122}, "进货: ", "付款: ", true},       {{113}, "进货退货: ", "收款: ", true},
        {{115, 121}, "销售: ", "收款: ", true},       {{116}, "销售退货: ", "付款: ", true},
        {{131, 144, 147}, "入库: ", "入库: ", true},  {{132, 145, 146}, "出库: ", "出库: ", true},
        {{152}, "委托结算: ", "委托结算: ", true},    {{156}, "受托结算: ", "受托结算: ", true},
        {{163}, "借转进货: ", "付款: ", true},        {{166}, "借转销售: ", "收款: ", true},
        {{224}, "配送入库: ", "付款: ", true},        {{225}, "配送入库退货: ", "收款: ", true},
        {{226}, "配送出库: ", "收款: ", true},        {{227}, "配送出库退货: ", "付款: ", true},
        {{171, 180}, "收款单：", "收款单: ", false},  {{172}, "付款单：", "付款单: ", false},
        {{174}, "费用: ", "付款: ", false},           {{175}, "收入: ", "收款: ", false},
        {{177}, "借款单：", "借款单: ", false},       {{178}, "还款单：", "还款单: ", false},
        {{181}, "凭证：", "凭证: ", false},           {{182}, "购固定资产: ", "付款: ", false},
        {{183}, "卖固定资产: ", "收款: ", false},     {{187, 188, 189, 190}, "调账：", "调账: ", false},
        {{193}, "支付工资: ", "付款: ", false},       {{228}, "配送付款单：", "配送付款单: ", false},
        {{229}, "配送收款单：", "配送收款单: ", false},
    };
    return list;
}

// A number as the summary writes it: rounded to its decimals, without trailing zeros.
QString plainNumber(int kind, double v)
{
    QString t = RoundByKindText(kind, v);
    // Zeros are cut only behind a decimal point, so 100 stays 100, while 12.50 becomes 12.5 and
    // 3.00 loses its zeros and then the bare point, leaving 3.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// The list's cells that are a field as it is, in lower case, or the summary, made when first
// read from the rows as pulled (most are never shown); a field the rows lack reads as empty
// text or 0.
class NoInvoiceCellSource final : public TRowsCellSource {
public:
    // Summary takes no field of its own: it is composed from the six indexes in summary, so its
    // column is registered with a null field.
    enum Kind { Plain, Lower, Summary };
    // The summary's fields: type, orientation, goods name, quantity, price, account name.
    int summary[6] = {-1, -1, -1, -1, -1, -1};
    // Registers a column and returns its position in cols_, which is the number SetColumnSource
    // takes and RecordText later receives as sourceCol. Columns are only appended, so numbers
    // already handed out stay valid.
    int Add(const TField* field, Kind kind)
    {
        cols_.push_back({field ? field->Index() : -1, kind});
        return int(cols_.size()) - 1;
    }

protected:
    QString RecordText(int record, int sourceCol) const override;

private:
    struct Col {
        int field;
        Kind kind;
    };
    std::vector<Col> cols_;
};

} // namespace
} // namespace noinvoice

using namespace noinvoice;

QString BuildNoMakeInvoiceSummary(int billType, int orientation, const QString& goodsName, double quantity, double price,
                                  const QString& accountName)
{
    for (const Prefix& p : prefixes()) {
        if (!p.types.contains(billType))
            continue;
        const QString prefix = QString::fromUtf8(orientation == 1001 ? p.first : p.second);
        if (!p.goods || orientation != 1001)
            return prefix + accountName;
        QString text = prefix + goodsName + QStringLiteral("  ") + plainNumber(1, std::fabs(quantity));
        // Types 131, 132 and 144 to 147 stop after the quantity, as in "入库: A  4" for type 131;
        // the other goods types go on with the price.
        const bool stockOnly = billType == 131 || billType == 132 || (billType >= 144 && billType <= 147);
        if (!stockOnly)
            text += QLatin1Char('*') + plainNumber(2, price);
        return text;
    }
    // A type missing from the table has an empty summary, though its line is still listed.
    return QString();
}

QString noinvoice::NoInvoiceCellSource::RecordText(int record, int sourceCol) const
{
    // A column number beyond those registered reads as empty text instead of running past the end
    // of cols_.
    if (sourceCol >= int(cols_.size()))
        return QString();
    const Col& c = cols_[size_t(sourceCol)];
    if (c.kind == Summary) {
        // The slot numbers follow the order in which LoadNoMakeInvoice fills summary, so the two
        // places must be changed together.
        const auto v = [&](int i) -> const QVariant& { return rows->cell(record, summary[i]); };
        return BuildNoMakeInvoiceSummary(ReceivableValueInt(v(0)), ReceivableValueInt(v(1)), TField::ValueText(v(2)),
                                         ReceivableValueFloat(v(3)), ReceivableValueFloat(v(4)), TField::ValueText(v(5)));
    }
    const QString t = TField::ValueText(rows->cell(record, c.field));
    return c.kind == Lower ? t.toLower() : t;
}


// Builds the window and its empty grid; nothing is fetched here. The partner, company and period
// are set afterwards by ShowNoMakeInvoice, which then calls LoadNoMakeInvoice.
TfrmQueryNoMakeInvoice::TfrmQueryNoMakeInvoice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryNoMakeInvoice"));
    QueryOptions = 0;
    QueryTitle = QStringLiteral("未开票单据");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    Label1 = new QLabel(QStringLiteral("往来单位:"), pnlTitle);
    lblEName = new QLabel(pnlTitle);
    lblEName->setObjectName(QStringLiteral("lblEName"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(Label1);
        row->addWidget(lblEName);
    }
    const QStringList captions{QStringLiteral("行号"),     QStringLiteral("单位名称"), QStringLiteral("日期"),
                               QStringLiteral("编号"),     QStringLiteral("摘要"),     QStringLiteral("应收增加"),
                               QStringLiteral("应收减少"), QStringLiteral("未开票金额"), QStringLiteral("开票金额")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // Columns 5 to 8 hold increase, decrease, amount not invoiced and amount invoiced; they are
    // formatted as money and summed in the footer.
    for (int c = 5; c <= 8; ++c) {
        MainGrid->GridCol(c)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
        MainGrid->GridCol(c)->ColSumFooter = true;
    }
    // The link grid runs beside the main grid row by row and holds what opening a bill needs.
    // LoadNoMakeInvoice binds its columns 0, 1, 2, 4 and 5; column 3 stays unbound.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(6);
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    edit->setText(QStringLiteral("查看凭证"));
    edit->setVisible(true);
    connect(edit, &QAction::triggered, this, [this] { OpenRow(); });
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    // Enter moves on to the next column (from the last to the next row's first), Esc closes.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            close();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            // The move to the next row lands on column 1, past the line number in column 0. In the
            // last cell of the last row Enter is still consumed but moves nothing.
            if (MainGrid->Col() + 1 < MainGrid->ColCount()) {
                MainGrid->SetCol(MainGrid->Col() + 1);
            } else if (MainGrid->Row() + 1 < MainGrid->RowCount()) {
                MainGrid->SetRow(MainGrid->Row() + 1);
                MainGrid->SetCol(1);
            }
        }
    };
}

// Fills the grid for PartnerID, CompanyID and the period, which must be set before, and returns
// the number of lines. When none come, or the pull leaves no active data, it shows a message and
// returns 0.
int TfrmQueryNoMakeInvoice::LoadNoMakeInvoice()
{
    setWindowTitle(QStringLiteral("往来对账【日期:") + PeriodFrom + QStringLiteral("至") + PeriodTo + QStringLiteral("】-未开票单据"));
    // Both "%" and "00000" stand for all partners; the server call below is given "00000" for
    // either.
    const bool all = PartnerID == QLatin1String("%") || PartnerID == QLatin1String("00000");
    lblEName->setText(all ? QStringLiteral("所有单位") : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PartnerID));
    const QString partner = PartnerID == QLatin1String("%") ? QStringLiteral("00000") : PartnerID;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SubDataSet.SetFilter(QString());
    PullPrepared(SubDataSet, QStringLiteral("SubProvider"), [&] {
        return ResultCode(CallServer(1141, {GetUserID(), CompanyID, partner, PeriodFrom, PeriodTo, QStringLiteral("3"), 0}));
    });
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    int n = 0;
    if (SubDataSet.Active()) {
        // The server sends the lines by partner, date and bill.
        g->SetRowCount(qMax(28, SubDataSet.RecordCount() + 1));
        // The fields looked up once; a field the rows lack reads as empty text or 0.
        const auto field = [this](const char* name) { return SubDataSet.FindField(QLatin1String(name)); };
        const TField* const fType = field("BILLTYPE");
        const TField* const fInvoiced = field("InvoiceSumTo");
        const TField* const fRed = field("OldAbolish");
        const TField* const fAccount = field("AccountID");
        const TField* const fTaxSumTo = field("TaxSumTo");
        const TField* const fGoodsName = field("PLongName");
        const TField* const fQuantity = field("Quantity");
        const auto text = [](const TField* f) { return f ? f->AsString() : QString(); };
        const auto real = [](const TField* f) { return f ? f->AsFloat() : 0.0; };
        const QString receive = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        const QString payable = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        const QString income = ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
        auto source = std::make_shared<NoInvoiceCellSource>();
        // The source holds on to the pulled rows and reads them when a cell is asked for, so
        // columns 1 to 4 are not written in the loop below; SetRowRecord tells it which record a
        // grid row shows.
        source->rows = SubDataSet.Rows();
        const TField* const summary[] = {fType, field("Orientation"), fGoodsName, fQuantity, field("PRICE"), field("ALongName")};
        for (int i = 0; i < 6; ++i)
            source->summary[i] = summary[i] ? summary[i]->Index() : -1;
        // Both grids share the one source, so the column numbers from Add run on from the main
        // grid's columns into the link grid's.
        g->SetCellSource(source);
        link->SetCellSource(source);
        const struct {
            TStringExGrid* grid;
            int col;
            const char* field;
            NoInvoiceCellSource::Kind kind;
        } sourced[] = {{g, 1, "bLongName", NoInvoiceCellSource::Plain},     {g, 2, "DATE", NoInvoiceCellSource::Plain},
                       {g, 3, "NUMBER", NoInvoiceCellSource::Plain},        {g, 4, nullptr, NoInvoiceCellSource::Summary},
                       {link, 0, "BillID", NoInvoiceCellSource::Plain},     {link, 1, "BILLTYPE", NoInvoiceCellSource::Plain},
                       {link, 2, "table", NoInvoiceCellSource::Lower},      {link, 4, "BillDetailID", NoInvoiceCellSource::Plain},
                       {link, 5, "OldAbolish", NoInvoiceCellSource::Plain}};
        for (const auto& c : sourced) {
            const TField* f = c.field ? field(c.field) : nullptr;
            // A named field the rows lack gives -1 and registers nothing. The summary has no field
            // name, so it is registered although f is null.
            c.grid->SetColumnSource(c.col, c.field && !f ? -1 : source->Add(f, c.kind));
        }
        // Only the line number and the money columns are written as text here, as they need
        // counting, a sign or arithmetic.
        for (SubDataSet.First(); !SubDataSet.Eof(); SubDataSet.Next()) {
            ++n;
            const int type = fType ? ReceivableValueInt(fType->Value()) : 0;
            g->SetRowRecord(n, SubDataSet.CurrentRow());
            link->SetRowRecord(n, SubDataSet.CurrentRow());
            g->SetCells(0, n, QString::number(n));
            const QString invoiced = text(fInvoiced);
            g->SetCells(8, n, invoiced);
            const QString account = text(fAccount);
            double s = real(fTaxSumTo);
            // A line without goods is a money line and keeps the amount's sign on the receivable
            // account or when the account's first five characters are the income root; on the
            // payable account and on other accounts the sign turns. So 100 on the receivable
            // account is an increase, and 100 on the payable account a decrease.
            if (IsBlank(text(fGoodsName))) {
                if (account == payable || (account != receive && account.left(5) != income))
                    s = -s;
            } else {
                // On a goods line the quantity alone sets the sign: quantity 2 with amount 50
                // gives -50, a decrease; quantity -2 gives +50, an increase. The amount's own sign
                // is dropped.
                s = real(fQuantity) >= 0 ? -std::fabs(s) : std::fabs(s);
            }
            // The texts written, kept for the rest still to invoice (read back as the cells show them).
            QString increase, decrease;
            // Just one of the two columns is written, without a sign; a zero amount goes to the
            // decrease column.
            if (s > 0)
                g->SetCells(5, n, increase = RoundByKindText(3, s));
            else
                g->SetCells(6, n, decrease = RoundByKindText(3, std::fabs(s)));
            g->SetRowFont(n, g->font(), text(fRed) == QLatin1String("T") ? QColor(Qt::red) : QColor(Qt::black));
            // Works from the rounded texts, so the figure agrees with the cells beside it. A
            // decrease of 100 with 30 invoiced leaves 70; with 120 invoiced it shows -20.
            if (kNoInvoiceTypes.contains(type))
                g->SetCells(7, n, RoundByKindText(3, std::fabs(ParseFloat(increase)) + std::fabs(ParseFloat(decrease)) - std::fabs(ParseFloat(invoiced))));
        }
    }
    // Put back before the message below, so the user does not answer it under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (n == 0) {
        QApplication::beep();
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("这段时间无任何未开票单据!"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        return 0;
    }
    // Row 0 is the header, hence n + 1; short lists are padded to 28 rows with blank ones.
    g->SetRowCount(qMax(28, n + 1));
    g->InvalidateTotals();
    return n;
}

// Opens the bill behind the current row. A blank date marks a padding row, which is passed over.
void TfrmQueryNoMakeInvoice::OpenRow()
{
    const int row = MainGrid->Row();
    if (row < 1 || IsBlank(MainGrid->Cells(2, row)))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    // OpenBillProc is a hook that may be unset, and then nothing happens. It takes the bill type
    // before the bill id, from link columns 1 and 0; the callback is empty, so this list does not
    // reload when the bill changes.
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), link->Cells(1, row).toInt(), link->Cells(0, row).toInt(),
                                 QChar(QLatin1Char(' ')), QChar(QLatin1Char('I')), 0, ycb::bills::BillChangeCallback{});
}

// Creates the window, asks for the period, loads and shows it; returns null when the user cancels
// the dates or the window is gone.
TfrmQueryNoMakeInvoice* ShowNoMakeInvoice(const QString& partnerId, const QString& companyId)
{
    QPointer<TfrmQueryNoMakeInvoice> w = new TfrmQueryNoMakeInvoice;
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    // processEvents can run a close of the new window; the QPointer then reads null, and the
    // members below must not be touched.
    if (!w)
        return nullptr;
    w->PartnerID = partnerId;
    w->CompanyID = companyId;
    QString from, to;
    if (!SelectDateRange(QStringLiteral("往来对账"), from, to, false)) {
        delete w;
        return nullptr;
    }
    w->PeriodFrom = w->StartDateText = from;
    w->PeriodTo = w->EndDateText = to;
    // The count is not looked at: with no lines the user sees the message and the empty window
    // still opens.
    w->LoadNoMakeInvoice();
    w->ShowForm();
    return w;
}
