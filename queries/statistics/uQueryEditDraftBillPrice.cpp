/*
 * Lets the user retype the unit price of goods on draft sales bills or stored sales orders and
 * sends the prices to the server. Kind decides everything that differs between the two: title,
 * bill type and the operation code from op(). A condition dialog fills the period, partner and
 * goods, LoadData pulls one row per goods and unit, and tbSaveClick sends one call per row. The
 * hidden link grid beside MainGrid carries the goods and unit IDs, so an empty ID there marks a
 * row that holds no goods.
 */
#include "queries/statistics/uQueryEditDraftBillPrice.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/uFilterEditDraftBillPrice.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {

constexpr int kSrvDraftPriceEdit = 30039;
const QColor kInfoBk(255, 255, 225);

// One visible column: its logical index, its caption, the dataset field it reads and its number
// format. amount turns the column into a currency column in DefineColumns.
struct PriceColumn {
    int col;
    const char* caption;
    const char* field;
    TDataTypePro type;
    bool amount;
};
const PriceColumn kPriceColumns[] = {
    {1, "商品编号", "CodeName", dpString, false}, {2, "商品名称", "LongName", dpString, false}, {3, "规格", "Standard", dpString, false},
    {4, "型号", "WareType", dpString, false},     {5, "单位", "UnitName", dpString, false},   {6, "数量", "Quantity", dpQuantity, false},
    {7, "单价", "Price", dpPrice, false},         {8, "金额", "SumTo", dpString, true},
};

} // namespace

TfrmQueryEditDraftBillPrice::TfrmQueryEditDraftBillPrice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryEditDraftBillPrice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("批量草稿单价编辑"));
    QueryOptions = qoAskCondition;
    LazyCells = false;
    UseToolItems(*this, {{"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbSave", "保存", [this] { tbSaveClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    if (QAction* f = ToolItem(QStringLiteral("tbFiltrate")))
        f->setVisible(false);
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    Label_Client = label("Label_Client", "单位：");
    edt_ClientName = label("edt_ClientName", "");
    lbl_BillType = label("lbl_BillType", "单据类型：");
    edt_BillType = label("edt_BillType", "");
    // Leaving a row brings its amount up to the typed price.
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        // Row() still answers the row being left here. Moves within one row are ignored, because
        // the price there may still be half typed.
        if (row != MainGrid->Row())
            UpdateRowAmount(MainGrid->Row());
    };
}

// Two letters tell the server what to do: R reads and U updates, D means draft bills and O means
// orders. Reading orders therefore sends "RO", updating drafts "UD".
QString TfrmQueryEditDraftBillPrice::op(bool read) const
{
    return QString(read ? QLatin1Char('R') : QLatin1Char('U')) + (Kind == 2 ? QLatin1Char('O') : QLatin1Char('D'));
}

void TfrmQueryEditDraftBillPrice::DefineColumns()
{
    QueryTitle = Kind == 2 ? QStringLiteral("批量订单单价编辑") : QStringLiteral("批量草稿单价编辑");
    Columns[0] = TQueryColumn{};
    Columns[0].ColCaption = QStringLiteral("序号");
    for (const PriceColumn& c : kPriceColumns) {
        TQueryColumn& q = Columns[size_t(c.col)];
        q = TQueryColumn{};
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromLatin1(c.field);
        q.ColDataType = c.type;
        if (c.amount)
            q.ColControlType = ctCurrency;
    }
    // Nine visible columns are the row number, index 0, plus the eight of kPriceColumns.
    DefColCount = 9;
    LinkColCount = 19;
    for (QString& f : LinkField)
        f.clear();
    // Link columns 1 and 3 are read back when saving, as goods and unit. Changing these positions
    // means changing UpdateRowAmount and tbSaveClick as well.
    LinkField[1] = QStringLiteral("SelfID");
    LinkField[2] = QStringLiteral("IndexID");
    LinkField[3] = QStringLiteral("UnitID");
    TfrmBaseQueryForm::DefineColumns();
    MainGrid->DrawZebra = false;
}

// Sets the bill type from Kind before asking, since the dialog takes it as a preset. Cancelling
// closes the window, which may already have been destroyed while the dialog ran; hence the guarded
// pointer.
bool TfrmQueryEditDraftBillPrice::AskQueryCondition()
{
    BillType = Kind == 2 ? 114 : 115;
    QString typeName = Kind == 2 ? QStringLiteral("销售订货单") : QStringLiteral("销售出库单");
    QString partnerName;
    QPointer<TfrmQueryEditDraftBillPrice> self(this);
    if (!AskDraftPriceCondition(BeginDate, EndDate, ClientID, typeName, partnerName, BillType, WareID, WareName)) {
        if (self)
            close();
        return false;
    }
    edt_ClientName->setText(partnerName);
    edt_BillType->setText(typeName);
    return true;
}

bool TfrmQueryEditDraftBillPrice::LoadData()
{
    // Cells can only be edited one at a time with row selection off. Column 7, the price, is the
    // one left writable, and its white background sets it apart from the tinted read-only columns.
    MainGrid->SetOptions(MainGrid->Options() - goRowSelect + goEditing + goAlwaysShowEditor);
    for (int c = 1; c <= 8; ++c) {
        const int p = MainGrid->GetColByColIndex(c);
        if (p < 0)
            continue;
        MainGrid->GridCol(p)->SetReadOnly(c != 7);
        MainGrid->SetColColor(p, c == 7 ? QColor(Qt::white) : kInfoBk);
    }
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    QueryDataSet.SetFilter(QString());
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            // Reading passes the chosen goods with an empty unit and price 0; saving uses the same
            // argument order with the row's own goods, unit and price.
            return ResultCode(CallServer(kSrvDraftPriceEdit, {GetUserID(), GetSelectedCompanyID(), op(true), BeginDate, EndDate, ClientID,
                                                              WareID, QString(), BillType, 0.0, 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    return r >= 0 && QueryDataSet.Active();
}

// Multiplies the quantity by the price as displayed, so 12 at 3.5 gives 42. The header and rows
// without a goods ID are left untouched.
void TfrmQueryEditDraftBillPrice::UpdateRowAmount(int row)
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (row < 1 || !link || link->Cells(1, row).trimmed().isEmpty())
        return;
    MainGrid->SetGridCell(8, row, RoundByKindText(3, ParseFloat(MainGrid->GetGridCell(6, row)) * ParseFloat(MainGrid->GetGridCell(7, row))));
}

void TfrmQueryEditDraftBillPrice::tbQueryClick()
{
    QString typeName = edt_BillType->text(), partnerName = edt_ClientName->text();
    if (!AskDraftPriceCondition(BeginDate, EndDate, ClientID, typeName, partnerName, BillType, WareID, WareName))
        return;
    edt_ClientName->setText(partnerName);
    edt_BillType->setText(typeName);
    if (LoadData())
        FillGrid();
}

int TfrmQueryEditDraftBillPrice::tbSaveClick()
{
    // The editor's text reaches the grid before it is read.
    MainGrid->setFocus();
    MainGrid->HideEditor();
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return 0;
    int written = 0;
    QStringList left;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString ware = link->Cells(1, r).trimmed();
        if (ware.isEmpty())
            continue;
        UpdateRowAmount(r);
        bool ok = false;
        const double price = MainGrid->GetGridCell(7, r).trimmed().toDouble(&ok);
        int code = -1;
        if (ok && std::isfinite(price) && price >= 0) {
            try {
                // Every row is a call of its own, so an exception on one row does not stop the
                // rows after it, and prices already written stay written.
                code = ResultCode(CallServer(kSrvDraftPriceEdit, {GetUserID(), GetSelectedCompanyID(), op(false), BeginDate, EndDate, ClientID,
                                                                  ware, link->Cells(3, r).trimmed(), BillType, price, 0}));
            } catch (const std::exception&) {
                code = -1;
            }
        }
        if (code < 0)
            left << MainGrid->GetGridCell(2, r);
        else
            ++written;
    }
    QString answer;
    if (left.isEmpty())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("更新所有显示商品草稿单价成功！"), QStringLiteral("myok"), answer, QStringLiteral("warning"));
    else
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("以下商品的单价不是有效的数字，未更新：\r\n") + left.join(QStringLiteral("、")),
                        QStringLiteral("myok"), answer, QStringLiteral("warning"));
    return written;
}

// Any kind other than 2 opens the draft mode. Kind must be set before ShowQuery, because the
// columns and the condition depend on it. The window deletes itself on close, so the guarded
// pointer turns null and the caller gets nullptr.
TfrmQueryEditDraftBillPrice* ShowDraftPriceEdit(int rightNo, int kind, const QString& focusId)
{
    QPointer<TfrmQueryEditDraftBillPrice> w = new TfrmQueryEditDraftBillPrice;
    w->Kind = kind == 2 ? 2 : 1;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
