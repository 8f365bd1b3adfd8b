/*
 * Shows sales figures for a chosen set of bills, whose IDs arrive as comma-separated text.
 * OpenMarkedBillsStat collects the IDs from a list's marked rows, and ShowAppointBillStat stores
 * them in the window before starting the base class's query. DefineColumns lays out the columns
 * and fills the drop-down of bill numbers, while LoadData fetches the figures from the server. The
 * column numbers used for quantities, prices and amounts depend on the order of the column table.
 */
#include "bills/entry/drafts/uQueryAppointBillStat.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace appointstat {

// The list kept to its numbers: it goes into SQL text.
QString numericIdList(const QString& ids)
{
    // Each part is turned into a number and written out again, so "12, x,,7" gives "12,7". A
    // number too large for 64 bits fails to convert and is dropped like text, while zero and
    // negative numbers stay.
    QStringList out;
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            out << QString::number(id);
    }
    return out.join(QLatin1Char(','));
}

} // namespace appointstat

TfrmQueryAppointBillStat::TfrmQueryAppointBillStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAppointBillStat"));
    setWindowTitle(QStringLiteral("采集单据销售统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = qoAskCondition | qoCloseOnLoadFail | qoUnitConvert;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    h->addWidget(new QLabel(QStringLiteral("单据列表"), bar));
    cbx_NumberList = new QComboBox(bar);
    cbx_NumberList->setObjectName(QStringLiteral("cbx_NumberList"));
    cbx_NumberList->setPlaceholderText(QStringLiteral("下拉查看采集单据编号表"));
    h->addWidget(cbx_NumberList);
    h->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addWidget(bar);
    else
        bar->setParent(pnlTitle);
    NumberListGrid = new TStringExGrid(this);
    NumberListGrid->setObjectName(QStringLiteral("NumberListGrid"));
    NumberListGrid->SetColCount(2);
    NumberListGrid->SetRowCount(2);
    NumberListGrid->SetCells(1, 0, QStringLiteral("单据编号"));
    NumberListGrid->hide();
    for (const char* name : {"tbRefresh", "tbExit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
}

void TfrmQueryAppointBillStat::DefineColumns()
{
    QueryTitle = QStringLiteral("指定单据销售统计");
    const struct {
        const char* caption;
        const char* field;
        TDataTypePro type;
        int unitMode;
        bool currency;
    } cols[] = {
        {"仓库", "StockName", dpString, 0, false},
        {"商品编号", "CodeName", dpString, 0, false},
        {"商品名称", "LongName", dpString, 0, false},
        {"商品规格", "STANDARD", dpString, 0, false},
        {"商品型号", "WareType", dpString, 0, false},
        {"商品条码", "BarCode", dpString, 0, false},
        {"商品产地", "ProducingArea", dpString, 0, false},
        {"基本单位", "UnitName", dpString, 0, false},
        {"辅助单位", "UNIT2", dpString, 1, false},
        {"销售数据|销售数量", "Quantity", dpQuantity, 0, false},
        {"销售数据|销售辅助数量", "Quantity", dpString, 2, false},
        {"销售数据|参考销售数量", "ReferQuantity", dpQuantity, 0, false},
        {"销售数据|销售均价", "Price", dpPrice, 0, false},
        {"销售数据|销售金额", "SumTo", dpCurrency, 0, true},
        {"销售数据|税额", "TaxAtion", dpCurrency, 0, false},
        {"销售数据|含税单价", "TaxPrice", dpPrice, 0, false},
        {"销售数据|价税合计", "TaxSumTo", dpCurrency, 0, false},
        {"销售数据|零售价", "PriceRetail", dpPrice, 0, false},
        {"销售数据|零售金额", "RetailSumTo", dpCurrency, 0, false},
    };
    // The row number column plus the 19 entries above. The loop below fills columns 1 to 19.
    DefColCount = 20;
    int i = 1;
    for (const auto& c : cols) {
        TQueryColumn& q = Columns[size_t(i++)];
        // The slot is reset first, so that no setting from an earlier definition of this column
        // survives beside the new ones.
        q = TQueryColumn();
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromLatin1(c.field);
        q.ColDataType = c.type;
        q.ColUnitMode = c.unitMode;
        if (c.currency)
            q.ColControlType = ctCurrency;
    }
    // Column 12 is the ReferQuantity entry, counted from 1 in the table above. Inserting or moving
    // an entry means adjusting this number and the CS numbers below.
    Columns[12].ColSystem = !SysOption(24);
    LinkColCount = 19;
    // All 19 names are emptied first, because the assignments below leave gaps, such as 3 and 5 to
    // 8, that must not keep an old field name.
    for (int k = 0; k < LinkColCount; ++k)
        LinkField[size_t(k)].clear();
    LinkField[0] = QStringLiteral("RecNo");
    LinkField[1] = QStringLiteral("SelfID");
    LinkField[2] = QStringLiteral("IndexID");
    LinkField[4] = QStringLiteral("StockID");
    // The four units take name and rate in pairs: u = 0 fills link columns 9 and 10, u = 3 fills
    // 15 and 16.
    for (int u = 0; u < 4; ++u) {
        LinkField[size_t(9 + 2 * u)] = QStringLiteral("UnitName%1").arg(u);
        LinkField[size_t(10 + 2 * u)] = QStringLiteral("UnitRate%1").arg(u);
    }
    TfrmBaseQueryForm::DefineColumns();
    // Positions in the column table above: 10 is the sales quantity, 13 its average price, 14 the
    // amount, and 16 to 19 the taxed and retail prices and amounts.
    CSQtyCol = 10;
    CSAuxQtyCol = 11;
    CSPriceCol = 13;
    CSAmountCol = 14;
    CSTaxPriceCol = 16;
    CSTaxAmountCol = 17;
    CSRetailPriceCol = 18;
    CSRetailAmountCol = 19;
    // This reads BillIDs, so the list must be in place before the columns are defined.
    FillBillNumbers();
}

// The bill list set by the opener is the whole condition, so nothing is asked and the answer is
// simply yes.
bool TfrmQueryAppointBillStat::AskQueryCondition() { return true; }

bool TfrmQueryAppointBillStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The code starts as a failure and an exception sets it to one again. Catching the exception
    // here lets the wait cursor be taken off on that path too, since each override needs its own
    // restore.
    int code = -1;
    try {
        code = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(30034, {GetUserID(), GetSelectedCompanyID(), CSGridMode, SourceKind, BillIDs, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    QGuiApplication::restoreOverrideCursor();
    return code >= 0;
}

void TfrmQueryAppointBillStat::FillBillNumbers()
{
    cbx_NumberList->clear();
    // The heading and one blank row remain, so that an early return below leaves no numbers of a
    // former list behind.
    NumberListGrid->SetRowCount(2);
    NumberListGrid->SetCells(1, 1, QString());
    const QString ids = appointstat::numericIdList(BillIDs);
    // With no IDs the statement would end in "In ()", which is not valid SQL.
    if (ids.isEmpty())
        return;
    TClientDataSet rows;
    if (PrepareSQLInto(AttachToServer(rows), QStringLiteral("Select Number From AAAAABG where BillID In (") + ids + u')') < 0 ||
        !rows.Active())
        return;
    QStringList numbers;
    for (rows.First(); !rows.Eof(); rows.Next())
        numbers << rows.FieldByName(QStringLiteral("Number")).AsString();
    // One row per number plus the heading, but at least 2: no numbers give 2 rows, three numbers
    // give 4.
    NumberListGrid->SetRowCount(std::max(2, int(numbers.size()) + 1));
    for (int r = 0; r < numbers.size(); ++r)
        NumberListGrid->SetCells(1, r + 1, numbers[r]);
    cbx_NumberList->addItems(numbers);
}

TfrmQueryAppointBillStat* ShowAppointBillStat(int rightNo, const QString& filterValue, const QString& sourceKind,
                                              const QString& billIds)
{
    // The bill list and its kind are set before ShowQuery because the load and the drop-down read
    // them. Should the window close and delete itself during that call, the QPointer gives the
    // caller null.
    QPointer<TfrmQueryAppointBillStat> w = new TfrmQueryAppointBillStat;
    w->SourceKind = sourceKind;
    w->BillIDs = billIds;
    w->ShowQuery(rightNo, filterValue, QStringLiteral("SelfID"), QStringLiteral("00000"));
    return w;
}

void OpenMarkedBillsStat(const TStringExGrid& grid, int billLink, const QString& sourceKind)
{
    QStringList ids;
    bool any = false;
    for (int r : MarkedListRows(grid)) {
        if (grid.Cells(0, r).trimmed().isEmpty())
            continue;
        // A filled row counts as marked even if its link column holds no bill ID. Such an ID is
        // left out of the list below, while the request to mark rows depends on column 0 alone.
        any = true;
        const qint64 id = grid.LinkGrid() ? grid.LinkGrid()->Cells(billLink, r).trimmed().toLongLong() : 0;
        if (id != 0)
            ids << QString::number(id);
    }
    if (!any) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请先选中要统计的单据，按Ctrl或Shift可以多选！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    ShowAppointBillStat(431, QString(), sourceKind, ids.join(QLatin1Char(',')));
}
