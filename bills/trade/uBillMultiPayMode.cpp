/*
 * Lets the user split a payment over the accounts a bill may use and writes the split into the
 * caller's pay grid. EditBillMultiPay drives the flow: it loads the allowed accounts, merges in
 * the amounts the pay grid already holds, runs the dialog if asked to, and stores the result
 * unless a shown dialog was not accepted. Loading and storing share MainGrid, whose link column 1
 * holds the account id that ties a row to its pay row. Loading must come first, because storing
 * clears the pay grid and rebuilds it from MainGrid.
 */
#include "bills/trade/uBillMultiPayMode.h"

#include "bills/trade/TradeCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using ycb::bills::QuotedSql;
using ycb::bills::TradeSystemAccounts;

namespace {

QStringList accountClasses(int kind)
{
    const ycb::bills::SystemAccounts& a = TradeSystemAccounts();
    switch (kind) {
    case 0: return {a.cashMoney, a.cashBank};
    case 1: return {a.prepareReceive};
    case 2: return {a.preparePayout};
    case 3: return {a.cashMoney, a.cashBank, a.prepareReceive};
    case 4: return {a.cashMoney, a.cashBank, a.preparePayout};
    default: return {};
    }
}

} // namespace

QString GetPayAccountFilter(int accountKind)
{
    const QStringList classes = accountClasses(accountKind);
    // Without this test an unknown kind would yield a lone closing bracket; the empty text is what
    // LoadMultiPayAccounts checks before it asks the server.
    if (classes.isEmpty())
        return QString();
    // Each class becomes a prefix test on SelfID, so accounts below the class match too. With two
    // classes the first pass writes "(" and its test, the second " or " and its test, and the
    // return adds ")". The brackets keep a condition appended with "And" valid for both classes.
    QString filter;
    for (const QString& c : classes) {
        const QString q = QuotedSql(c);
        filter += (filter.isEmpty() ? QStringLiteral("(") : QStringLiteral(" or "))
                  + QStringLiteral("left(SelfID,len(") + q + QStringLiteral("))=") + q;
    }
    return filter + QLatin1Char(')');
}

TfrmBillMultiPayMode::TfrmBillMultiPayMode(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmBillMultiPayMode"));
    setWindowTitle(QStringLiteral("多账户支付方式"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid carries the account ids; loading and storing both use it without a null test.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(4);
    MainGrid->SetRowCount(10);
    MainGrid->SetDrawFooter(true);
    MainGrid->CaptionSumCol = 1;
    const char16_t* captions[] = {u"行号", u"账户编号", u"账户名称", u"支付金额"};
    const int widths[] = {40, 110, 180, 100};
    for (int c = 0; c < 4; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(captions[c]));
        col->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
        col->SetReadOnly(c != 3);
    }
    TGridCol* amount = MainGrid->GridCol(3);
    amount->SetDataTypePro(dpCurrency);
    amount->SetDataDec(2);
    amount->Alignment = taRightJustify;
    v->addWidget(MainGrid, 1);

    auto* h = new QHBoxLayout;
    h->addStretch(1);
    bbYes = new QPushButton(QStringLiteral("确定"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    h->addWidget(bbYes);
    h->addWidget(bbCancel);
    v->addLayout(h);
    connect(bbYes, &QPushButton::clicked, this, [this] {
        // An amount still in the cell editor counts.
        MainGrid->HideEditor();
        accept();
    });
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 360);
    FormCreate();
}

TfrmBillMultiPayMode::~TfrmBillMultiPayMode() = default;

void TfrmBillMultiPayMode::SetEditable(bool editable)
{
    // With 确定 hidden, 取消 is the button left, so viewing a split ends in a reject and the pay grid
    // stays as it was.
    bbYes->setVisible(editable);
    MainGrid->SetReadOnly(!editable);
}

void TfrmBillMultiPayMode::LoadMultiPayAccounts(int accountKind, const TStringExGrid& payGrid)
{
    MainGrid->ClearAllRows();
    m_accounts = 0;
    const QString filter = GetPayAccountFilter(accountKind);
    TClientDataSet ds;
    // A kind without classes asks nothing: its query could only fail.
    const int rc = filter.isEmpty()
                       ? -1
                       : ycb::bills::PrepareTradeSQL(
                             ds, QStringLiteral("Select SelfID, CodeName, LongName FROM AAAACEW(") + QuotedSql(GetUserID())
                                     + QStringLiteral(") WHERE ") + filter
                                     + QStringLiteral(" And NodeSum = 0 and Deleted = 0 Order By SelfID"));
    if (rc >= 0 && ds.Active()) {
        int row = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
            const QString id = ds.FieldByName(QStringLiteral("SelfID")).AsString().trimmed();
            // Grows past the current need to save resizes: reaching row 10 in a grid of 10 rows
            // makes it 12.
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 2);
            MainGrid->SetCells(0, row, QString::number(row));
            MainGrid->SetCells(1, row, ds.FieldByName(QStringLiteral("CodeName")).AsString());
            MainGrid->SetCells(2, row, ds.FieldByName(QStringLiteral("LongName")).AsString());
            MainGrid->LinkGrid()->SetCells(1, row, id);
            // The first pay row with this id supplies the amount. A pay row whose account is not
            // listed is not taken over, so the next store drops it.
            for (int r = 1; r < payGrid.RowCount(); ++r)
                if (payGrid.Cells(1, r) == id) {
                    MainGrid->SetCells(3, row, payGrid.Cells(2, r));
                    break;
                }
        }
        // The loop leaves row one past the last account: three accounts end it at 4 and give 3.
        // After a failed query the count stays 0.
        m_accounts = row - 1;
    }
    // Header, accounts and one blank row, but at least 10 rows: 3 accounts give 10, 12 give 14.
    MainGrid->SetRowCount(qMax(10, m_accounts + 2));
}

void TfrmBillMultiPayMode::StoreMultiPayAccounts(TStringExGrid& payGrid, bool shown) const
{
    payGrid.ClearAllRows();
    if (payGrid.LinkGrid())
        payGrid.LinkGrid()->ClearAllRows();
    int n = 0;
    // The amount of the first listed account is kept apart from the sum of the others, because the
    // two decide how many rows survive.
    double first = 0, further = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString id = MainGrid->LinkGrid()->Cells(1, r);
        // Blank filler rows have no link id; n therefore counts accounts and gives them
        // consecutive pay rows.
        if (id.isEmpty())
            continue;
        ++n;
        if (n >= payGrid.RowCount())
            payGrid.SetRowCount(n + 1);
        const QString amount = MainGrid->Cells(3, r);
        payGrid.SetCells(1, n, id);
        payGrid.SetCells(2, n, amount);
        payGrid.SetCells(3, n, MainGrid->Cells(2, r));
        if (payGrid.LinkGrid())
            payGrid.LinkGrid()->SetCells(1, n, id);
        (n == 1 ? first : further) += ParseFloat(amount);
    }
    // Picks how much of the split to keep. For a shown dialog, amounts 0, 50, 0 keep all three
    // accounts plus a blank row (5 rows), 80, 0, 0 keep the first account (2 rows), and no amounts
    // leave the header row alone. A dialog that was not shown keeps the full list.
    int rows = 1;
    if (!shown || further > 0)
        rows = n + 2;
    else if (first > 0)
        rows = 2;
    payGrid.SetRowCount(rows); // drops the rows past the kept ones
    // A count of 1 took the header row away; a later split needs it back.
    if (rows > 1 && payGrid.FixedRows() == 0)
        payGrid.SetFixedRows(1);
}

bool EditBillMultiPay(int accountKind, bool editable, bool show, TStringExGrid& payGrid)
{
    TfrmBillMultiPayMode dlg(QApplication::activeWindow());
    dlg.SetEditable(editable);
    dlg.LoadMultiPayAccounts(accountKind, payGrid);
    // With show false the dialog is never run, and the pay grid simply gets the account list with
    // the amounts it already had.
    if (show && ExecModal(dlg) != QDialog::Accepted)
        return false;
    dlg.StoreMultiPayAccounts(payGrid, show);
    return true;
}
