/*
 * Lists the parts of a repair order and hands the chosen ones to a bill. LoadData fills a visible
 * grid and a link grid holding the ids that belong to the same rows; ticks are kept as text in
 * column 1. On confirming, tbOpenClick copies the ticked rows from both grids into the target grid
 * in the layout the bill's line import reads, and sets Result to 1. ShowIssuedPartsList_QX runs
 * this with the user, TakeRequiredPartsList_QX without showing the window. Where choosing() is
 * false the list is just for viewing.
 */
#include "repair/workshop/QueryCommBuyAndSals_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace issuedparts {

struct TListColumn {
    const char* caption;
    const char* field; // none: filled by the window
};
// The position in this table is the grid column, and the code below addresses columns by number: 1
// for the tick, 3 for the name, 4 and 5 for the class, 6 for the quantity, 14 and 15 for costing
// method and tax. Inserting an entry shifts these numbers, so they and the copy in tbOpenClick
// must be changed with it.
constexpr TListColumn kColumns[] = {{"行号", nullptr},        {"选中", nullptr},         {"商品编号", "CodeName"},
                                    {"商品名称", "LongName"},  {"账类代码", "acCodeName"}, {"账类名称", "acLongName"},
                                    {"数量", "Quantity"},      {"单位", "UnitName"},       {"折扣率", "Discount"},
                                    {"成本单价", "CostPrice"},
                                    {"单价", "price"},         {"批号", "BlockNumber"},    {"生产日期", "ProduceDate"},
                                    {"含税金额", "TaxSumTo"},  {"成本方式", nullptr},      {"税额", nullptr},
                                    {"备注", "Memo"},          {"货位", "PositionName"}};
// Link columns 1..9 (3 has no field).
constexpr const char* kLinks[] = {nullptr,       "SelfID", "StockID", nullptr, "PositionID", "ReferUnitRate", "ReferQuantity",
                                  "Unit",        "AccountTypeID", "acAccountCode"};
// The tick is both what the user sees and the stored choice; rows are recognised as chosen by
// comparing their cell with this text.
const QString kTick = QStringLiteral("√");

} // namespace issuedparts

using namespace issuedparts;

TfrmQueryCommBuyAndSals_QX::TfrmQueryCommBuyAndSals_QX(int repairOrderId, const QString& kind, TStringExGrid* target,
                                                       const QString& companyId, QWidget* parent)
    : QDialog(parent), m_order(repairOrderId), m_kind(kind.toUpper()), m_target(target), m_company(companyId)
{
    setObjectName(QStringLiteral("frmQueryCommBuyAndSals_QX"));
    setWindowTitle(choosing() ? QStringLiteral("选择出库配件列表") : QStringLiteral("出库配件列表"));
    auto* l = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    l->addWidget(bar);
    tbOpen = bar->addAction(QStringLiteral("确定"));
    tbAll = bar->addAction(QStringLiteral("全选"));
    tbDel = bar->addAction(QStringLiteral("全清"));
    tbExit = bar->addAction(QStringLiteral("退出"));
    cbxIsUniteWare = new QCheckBox(QStringLiteral("合并相同商品"), this);
    l->addWidget(cbxIsUniteWare);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    l->addWidget(MainGrid, 1);
    QStringList captions;
    for (const TListColumn& c : kColumns)
        captions << QString::fromUtf8(c.caption);
    const int count = int(captions.size());
    MainGrid->SetFixedCols(1);
    MainGrid->SetupGridCols(count, QStringList(), captions, {}, std::vector<int>(size_t(count), 1), {}, {}, {});
    MainGrid->SetReadOnly(true);
    MainGrid->SetCreateLinkGrid(true);
    // Ten columns match the entries 0 to 9 of kLinks.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(10);
    if (!choosing()) {
        for (QAction* a : {tbOpen, tbAll, tbDel})
            a->setEnabled(false);
        // The box is cleared before its signal is connected below, so this cannot start a load.
        cbxIsUniteWare->setChecked(false);
        cbxIsUniteWare->setEnabled(false);
    }
    connect(tbOpen, &QAction::triggered, this, &TfrmQueryCommBuyAndSals_QX::tbOpenClick);
    connect(tbAll, &QAction::triggered, this, &TfrmQueryCommBuyAndSals_QX::tbAllClick);
    connect(tbDel, &QAction::triggered, this, &TfrmQueryCommBuyAndSals_QX::tbDelClick);
    connect(tbExit, &QAction::triggered, this, [this] {
        Result = 0;
        reject();
    });
    // Merging reloads the list at once, once a load has succeeded.
    connect(cbxIsUniteWare, &QCheckBox::toggled, this, [this] {
        if (m_loaded)
            LoadData();
    });
    // A double click ticks or unticks the current row, the same as the space key.
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    resize(900, 500);
}

bool TfrmQueryCommBuyAndSals_QX::LoadData()
{
    TClientDataSet ds;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(10199, {GetUserID(), m_company, m_order, m_kind, cbxIsUniteWare->isChecked() ? 1 : 0, 0}));
        });
    } catch (const std::exception&) {
        // If the call throws, the grid is left as it was. A result code other than 0 instead
        // clears the rows and shows a message. Both return false, and m_loaded keeps its earlier
        // value.
        return false;
    }
    // Column 1 is not filled again below, so rows reloaded after switching the merge box have to
    // be ticked anew.
    MainGrid->ClearAllRows();
    if (code != 0) {
        ShowBillResultMessageQX(code);
        return false;
    }
    m_loaded = true;
    TStringExGrid* link = MainGrid->LinkGrid();
    // At least two rows remain, the heading and one blank row. An empty list therefore has a row 1
    // whose name is empty, which is how TakeRequiredPartsList_QX recognises it.
    MainGrid->SetRowCount(qMax(2, ds.RecordCount() + 1));
    // The link grid needs the same number of rows, since both grids are read with one row index.
    if (link)
        link->SetRowCount(MainGrid->RowCount());
    int row = 0;
    const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++row;
        MainGrid->SetCells(0, row, QString::number(row));
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            if (kColumns[c].field)
                MainGrid->SetCells(c, row, text(kColumns[c].field));
        MainGrid->SetCells(14, row, GetCostingMethodName(int(ds.FieldByName(QStringLiteral("CostingMode")).AsInteger())));
        // Tax comes as a fraction and is shown as a percentage: 0.13 becomes 13 before rounding.
        MainGrid->SetCells(15, row, RoundByKindText(5, ds.FieldByName(QStringLiteral("Tax")).AsFloat() * 100));
        if (link) {
            for (int c = 1; c < int(std::size(kLinks)); ++c)
                if (kLinks[c])
                    link->SetCells(c, row, text(kLinks[c]));
            // The costing method's number beside the name the list shows.
            link->SetCells(3, row, text("CostingMode"));
        }
    }
    return true;
}

void TfrmQueryCommBuyAndSals_QX::MainGridDblClick()
{
    const int row = MainGrid->Row();
    // A row without a goods name is the blank filler row and must not be ticked, or an empty line
    // would be handed over. The select-all and clear-all actions use the same test.
    if (!choosing() || row < 1 || MainGrid->Cells(3, row).isEmpty())
        return;
    MainGrid->SetCells(1, row, MainGrid->Cells(1, row) == kTick ? QString() : kTick);
}

void TfrmQueryCommBuyAndSals_QX::tbAllClick()
{
    if (!choosing())
        return;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(3, r).isEmpty())
            MainGrid->SetCells(1, r, kTick);
}

void TfrmQueryCommBuyAndSals_QX::tbDelClick()
{
    if (!choosing())
        return;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(3, r).isEmpty())
            MainGrid->SetCells(1, r, QString());
}

void TfrmQueryCommBuyAndSals_QX::tbOpenClick()
{
    if (!choosing() || !m_target)
        return;
    QList<int> ticked;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->Cells(1, r) == kTick)
            ticked << r;
    // Checked before the target is cleared, so confirming without a tick leaves the target as it
    // was and the window open.
    if (ticked.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请你选择一条或多条商品！"), QStringLiteral("myok"), answer);
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    const auto linkCell = [&](int col, int row) { return link ? link->Cells(col, row) : QString(); };
    // The rows go in the bill framework's hand-over layout of imported lines; the account class
    // follows after it.
    m_target->ClearAllRows();
    m_target->SetColCount(kHandOverColumns);
    // One row more than was ticked, because row 0 is the heading. Rows 2 and 5 ticked in the list
    // become rows 1 and 2 of the target.
    m_target->SetRowCount(int(ticked.size()) + 1);
    int to = 0;
    for (int r : ticked) {
        ++to;
        // The first number is the column in the target. The unit price from column 10 goes to 6, 7
        // and 8, and the unit rate from link column 5 to both 22 and 35. The four cells from
        // kHandOverAccount carry class code, name, id and letter; ImportSourceRow of the stock
        // bill reads them in this order.
        const std::pair<int, QString> cells[] = {
            {1, linkCell(1, r)},          {2, linkCell(2, r)},          {3, MainGrid->Cells(6, r)},
            {4, MainGrid->Cells(8, r)},   {5, MainGrid->Cells(9, r)},   {6, MainGrid->Cells(10, r)},
            {7, MainGrid->Cells(10, r)},  {8, MainGrid->Cells(10, r)},  {9, MainGrid->Cells(11, r)},
            {10, MainGrid->Cells(12, r)}, {17, MainGrid->Cells(16, r)}, {21, linkCell(4, r)},
            {22, linkCell(5, r)},         {23, linkCell(6, r)},         {24, linkCell(3, r)},
            {33, linkCell(7, r)},         {35, linkCell(5, r)},         {kHandOverAccount, MainGrid->Cells(4, r)},
            {kHandOverAccount + 1, MainGrid->Cells(5, r)}, {kHandOverAccount + 2, linkCell(8, r)},
            {kHandOverAccount + 3, linkCell(9, r)}};
        for (const auto& [col, text] : cells)
            m_target->SetCells(col, to, text);
    }
    // Set before accept closes the window, as the callers judge by Result and not by the dialog's
    // return code.
    Result = 1;
    accept();
}

void TfrmQueryCommBuyAndSals_QX::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        Result = 0;
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (choosing())
            tbOpenClick();
        // The key ends here also in a list that is just for viewing, so Enter does not reach
        // QDialog's own handling.
        return;
    case Qt::Key_Space:
        MainGridDblClick();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

int ShowIssuedPartsList_QX(int repairOrderId, const QString& kind, TStringExGrid* target, const QString& companyId)
{
    TfrmQueryCommBuyAndSals_QX list(repairOrderId, kind, target, companyId);
    list.LoadData();
    // The window is shown whatever LoadData returned. It lives on the stack, so Result is read
    // before it is destroyed, while the chosen rows survive in the caller's target grid.
    ExecModal(list);
    return list.Result;
}

bool TakeRequiredPartsList_QX(int repairOrderId, TStringExGrid* target, const QString& companyId)
{
    TfrmQueryCommBuyAndSals_QX list(repairOrderId, QStringLiteral("XQPJ"), target, companyId);
    // The name in row 1 tells whether there is anything to take. Leaving here when it is empty
    // also avoids the prompt to select goods, which tbOpenClick would show with no row ticked.
    if (!list.LoadData() || list.MainGrid->Cells(3, 1).isEmpty())
        return false;
    // The two toolbar handlers are called directly, without the window being shown. Both return at
    // once unless choosing() is true, so the list kind used here has to be one for which it is.
    list.tbAllClick();
    list.tbOpenClick();
    return list.Result == 1;
}
