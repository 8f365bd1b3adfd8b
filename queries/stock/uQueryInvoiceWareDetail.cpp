/*
 * Shows the off-book ledger of one goods as receipts, issues and a balance running down the rows.
 * ShowOffBookWareDetail creates the window, fills its public filter fields and then calls
 * ShowQuery, so the filters are in place before the columns or the data are asked for.
 * DefineColumns takes its title and labels from Kind. LoadData fetches the rows and writes them
 * into the grid itself, with the bill behind each row kept in the link grid under the same row
 * number. tbEditClick reads that link row to open the bill.
 */
#include "queries/stock/uQueryInvoiceWareDetail.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

namespace {

// Columns of the link grid, which runs row for row beside the shown grid. LoadData writes them and
// tbEditClick reads them back, so both must use the same indexes.
enum : int { ilBillType = 0, ilWareId, ilClientID, ilStockID, ilBillID, ilLinkCount };
// The captions in DefineColumns and the cells in LoadData are listed in this order. Everything
// from icIn on is typed as a quantity, so a new text column belongs before icIn.
enum : int { icRowNo = 0, icCode, icName, icClient, icNumber, icIn, icInRefer, icOut, icOutRefer, icBalance, icBalanceRefer, icColCount };

} // namespace

QString OffBookLedgerTitle(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("委托业务商品明细账");
    case 4: return QStringLiteral("发货业务商品明细账");
    case 5: return QStringLiteral("受托业务商品明细账");
    case 10: return QStringLiteral("低值易耗品明细账");
    // Kind 9, the form's initial value, ends here together with any kind not listed above.
    default: return QStringLiteral("账外库存业务商品明细账");
    }
}

TfrmQueryInvoiceWareDetail::TfrmQueryInvoiceWareDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryInvoiceWareDetail"));
    // The window deletes itself once closed, so a pointer to it must be guarded, as
    // ShowOffBookWareDetail does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* labels = new QHBoxLayout;
    const auto label = [&](const char* name) {
        auto* l = new QLabel(pnlTitle);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    EditWareInfoNum = label("EditWareInfoNum");
    Label2 = new QLabel(QStringLiteral("账外业务类型："), pnlTitle);
    EditType = label("EditType");
    EditLift = label("EditLift");
    LabelLiftRefer = new QLabel(QStringLiteral("此前参考余量："), pnlTitle);
    EditLiftRefer = label("EditLiftRefer");
    labels->addWidget(new QLabel(QStringLiteral("商品名称："), pnlTitle));
    labels->addWidget(EditWareInfoNum);
    labels->addWidget(Label2);
    labels->addWidget(EditType);
    labels->addWidget(new QLabel(QStringLiteral("此前余量："), pnlTitle));
    labels->addWidget(EditLift);
    labels->addWidget(LabelLiftRefer);
    labels->addWidget(EditLiftRefer);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, labels);
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("查看单据"));
    tbEdit->setVisible(true);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryInvoiceWareDetail::tbEditClick);
}

void TfrmQueryInvoiceWareDetail::DefineColumns()
{
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    QueryTitle = OffBookLedgerTitle(Kind);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    const QString captions[icColCount] = {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("客户名称"),
                                          QStringLiteral("单据号"), QStringLiteral("数量|收入数量"), QStringLiteral("数量|收入参考数量"),
                                          QStringLiteral("数量|支出数量"), QStringLiteral("数量|支出参考数量"), QStringLiteral("数量|结存数量"),
                                          QStringLiteral("数量|结存参考数量")};
    DefColCount = icColCount;
    for (int i = 0; i < icColCount; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = captions[i];
        if (i >= icIn)
            Columns[size_t(i)].ColDataType = dpQuantity;
    }
    // Option 24 governs both the reference columns and the reference opening balance in the title,
    // so the two are switched together.
    for (int i : {icInRefer, icOutRefer, icBalanceRefer})
        Columns[size_t(i)].ColSystem = !SysOption(24);
    LabelLiftRefer->setVisible(SysOption(24));
    EditLiftRefer->setVisible(SysOption(24));
    // The business type is shown for kinds 9 and 10; for the others its caption and value are both
    // hidden.
    const bool typed = Kind == 9 || Kind == 10;
    Label2->setVisible(typed);
    EditType->setVisible(typed);
    LinkColCount = ilLinkCount;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryInvoiceWareDetail::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The name lookup also checks the goods id: an empty name ends the load with a message before
    // the server is asked for the ledger.
    const QString name = ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), WareID);
    if (name.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库打开失败！"), QStringLiteral("myok"), answer);
        return false;
    }
    EditWareInfoNum->setText(name);
    EditType->setText(OffBookTypeName());
    QVariantList out;
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            // The percent sign makes the goods id a prefix pattern, so 00001 is sent as 00001%.
            // The two 0.0 arguments stand at positions 8 and 9, counted from zero, and the opening
            // balances are read from these positions of the reply.
            out = CallServer(1169, {GetUserID(), CompanyID, WareID + QLatin1Char('%'), TypeID, ClientID, StartDateText, EndDateText,
                                    Kind == 10 ? QStringLiteral("EASY_USE") : QStringLiteral("REPLACE"), 0.0, 0.0, 0});
            return ResultCode(out);
        });
    } catch (const std::exception&) {
        // A failed call is turned into the same negative result as a refused one, so the exception
        // does not leave LoadData.
        r = -1;
    }
    if (r <= 0)
        return false;
    // Opening balances before the first date. value() gives an empty variant past the end of the
    // list, so a short reply starts the ledger from zero.
    double balance = out.value(8).toDouble(), referBalance = out.value(9).toDouble();
    EditLift->setText(RoundByKindText(dkQuantity, balance));
    EditLiftRefer->setText(RoundByKindText(dkQuantity, referBalance));
    MainGrid->ClearAllRows();
    // Row 0 holds the headings, hence one row more than the records, and short ledgers are padded
    // to 28: 5 records give 28 rows, 40 give 41.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 1));
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const auto f = [this](const char* n) { return QueryDataSet.FieldByName(QString::fromLatin1(n)); };
        ++row;
        const int type = int(f("BillType").AsInteger());
        const double q = f("Quantity").AsFloat(), rq = f("ReferQuantity").AsFloat();
        // Off-book receipts and tool returns come in; everything else goes out, reported negative.
        const bool receipt = type == 232 || type == 139;
        // Issues change sign so that the grid shows them positive. From an opening balance of 10,
        // a receipt of 5 gives 15; an issue reported as -3 is shown as 3 and leaves 12.
        const double in = receipt ? q : 0, inRefer = receipt ? rq : 0, outQ = receipt ? 0 : -q, outRefer = receipt ? 0 : -rq;
        balance += in - outQ;
        referBalance += inRefer - outRefer;
        const QString cells[icColCount] = {QString::number(row), f("CodeName").AsString(), f("pName").AsString(), f("bName").AsString(),
                                           f("Number").AsString(), RoundByKindText(dkQuantity, in), RoundByKindText(dkQuantity, inRefer),
                                           RoundByKindText(dkQuantity, outQ), RoundByKindText(dkQuantity, outRefer),
                                           RoundByKindText(dkQuantity, balance), RoundByKindText(dkQuantity, referBalance)};
        for (int c = 0; c < icColCount; ++c)
            MainGrid->SetGridCell(c, row, cells[c]);
        if (link) {
            link->SetCells(ilBillType, row, QString::number(type));
            link->SetCells(ilWareId, row, f("WareId").AsString());
            link->SetCells(ilClientID, row, f("ClientID").AsString());
            link->SetCells(ilStockID, row, f("StockID").AsString());
            link->SetCells(ilBillID, row, f("BillID").AsString());
        }
    }
    return true;
}

// The load writes the rows itself, the balances running down them.
int TfrmQueryInvoiceWareDetail::FillGrid() { return QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0; }

// A refresh reloads the rows and leaves the columns as DefineColumns set them.
void TfrmQueryInvoiceWareDetail::RefreshMessage() { LoadData(); }

void TfrmQueryInvoiceWareDetail::OpenRow() { tbEditClick(); }

// Escape and Enter are used up here and do not reach the base class; other keys are passed on.
void TfrmQueryInvoiceWareDetail::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        tbEditClick();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryInvoiceWareDetail::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    // The padding rows have no goods id in the link grid and row 0 is the heading, so neither
    // opens anything. OpenBillProc is a hook that may be unset, which is tested before the call.
    if (!link || r <= 0 || link->Cells(ilWareId, r).trimmed().isEmpty() || !ycb::bills::OpenBillProc)
        return;
    ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), link->Cells(ilBillType, r).toInt(), link->Cells(ilBillID, r).toInt(),
                             QLatin1Char(' '), QLatin1Char('D'), 0, ycb::bills::BillChangeCallback{});
}

bool ShowOffBookWareDetail(const QString& goodsId, const QString& firstDate, const QString& lastDate, const QString& typeId,
                           const QString& clientId, int kind, const QString& companyId)
{
    // ShowQuery may end with the window closed and deleted. The guarded pointer is then null, and
    // the caller gets false instead of a read from a dead object.
    QPointer<TfrmQueryInvoiceWareDetail> w = new TfrmQueryInvoiceWareDetail;
    w->WareID = goodsId;
    w->StartDateText = firstDate;
    w->EndDateText = lastDate;
    w->TypeID = typeId;
    w->ClientID = clientId;
    w->Kind = kind;
    w->CompanyID = companyId;
    w->ShowQuery(448, QString(), QString(), QStringLiteral("00000"));
    return w && w->isVisible();
}
