/*
 * Keeps a register of shops and loads their business data at the head office, one shop or all at
 * once. LoadShopList shows the registered shops and stores each SelfID in link column 0, where the
 * delete and load commands find it. Registering, deleting and a successful load end by calling
 * LoadShopList again, so the grid follows the server and not local edits.
 */
#include "chain/uQueryReadShopData.h"

#include "chain/ChainCalls.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockReportCommon.h"

namespace {

void readSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace

TfrmQueryReadShopData::TfrmQueryReadShopData(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryReadShopData"));
    // Qt deletes the window when it closes, so a pointer kept from ShowReadShopData is not valid
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    QueryTitle = QStringLiteral("读取门店业务到总部");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    UseToolItems(*this, {{"tbAdd", "门店登记", [this] { tbAddClick(); }},
                         {"tbDel", "删除门店", [this] { tbDelClick(); }},
                         {"tbCommit", "装入数据", [this] {
                              const TStringExGrid* link = MainGrid->LinkGrid();
                              LoadShopBusinessData(link ? link->Cells(0, MainGrid->Row()) : QString());
                          }},
                         {"tbAll", "装入全部", [this] { LoadShopBusinessData(QStringLiteral("00000")); }},
                         {"tbRefresh", nullptr, {}}});
}

// Sets up the columns and clears the rows before the server is asked, so a failed call leaves an
// empty grid and not the previous shops.
void TfrmQueryReadShopData::LoadShopList()
{
    MainGrid->SetupGridCols(3, {QStringLiteral("RowNo"), QStringLiteral("ShopName"), QStringLiteral("BillCount")},
                            {QStringLiteral("行号"), QStringLiteral("门店名称"), QStringLiteral("单据数量")}, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->ClearAllRows();
    int r = -1;
    try {
        r = ycb::chain::SrvShopRegister(1, QString(), QString(), QString(), &QueryDataSet);
    } catch (const std::exception&) {
        r = -1;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    if (r >= 0 && QueryDataSet.Active() && link) {
        // One row more than the records, for the heading, and never under 28: 40 shops need 41
        // rows, 5 shops still get 28.
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 1));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            link->SetCells(0, row, QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString());
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(1, row, QueryDataSet.FieldByName(QStringLiteral("LongName")).AsString());
            MainGrid->SetGridCell(2, row, QueryDataSet.FieldByName(QStringLiteral("BillCount")).AsString());
        }
    }
    // Sizes the grid by the rows really written, which also gives the 28 empty rows when nothing
    // was read.
    MainGrid->SetRowCount(qMax(28, row + 1));
}

void TfrmQueryReadShopData::RefreshMessage() { LoadShopList(); }

void TfrmQueryReadShopData::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks, 3) || picks.isEmpty())
        return;
    const ycb::TBaseRecord picked = picks.front();
    QString name;
    InputTextBox(1, QStringLiteral("输入名称"), QStringLiteral("请输入与仓库【") + picked.LongName + QStringLiteral("】对应的门店名称"), name);
    // The server's -1 means the warehouse already has a shop. A thrown call is therefore set to
    // -2, so that it does not bring up that warning; it goes on to the reload.
    int r = -1;
    try {
        r = ycb::chain::SrvShopRegister(2, name, picked.SelfID, QStringLiteral("00000"), nullptr);
    } catch (const std::exception&) {
        r = -2;
    }
    if (r == -1) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告"), QStringLiteral("对不起，和仓库【") + picked.LongName + QStringLiteral("】对应的门店已经存在！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    LoadShopList();
}

void TfrmQueryReadShopData::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    const int row = MainGrid->Row();
    // Filled rows carry a number in column 0, so a blank there is a padding row with no shop to
    // delete.
    if (IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("警告"), QStringLiteral("确实要删除分公司【") + MainGrid->GetGridCell(1, row) + QStringLiteral("】吗？"),
                    QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    const TStringExGrid* link = MainGrid->LinkGrid();
    try {
        ycb::chain::SrvShopRegister(3, QString(), link ? link->Cells(0, row) : QString(), QString(), nullptr);
    } catch (const std::exception&) {
    }
    // Runs whether or not the call threw, so the list shows what the server still holds.
    LoadShopList();
}

// Takes a shop's SelfID, or "00000" from the load-all command. A blank ID, as on a padding row,
// returns without a message.
void TfrmQueryReadShopData::LoadShopBusinessData(const QString& selfId)
{
    if (IsBlank(selfId))
        return;
    int r = -1;
    {
        TStockWaitCursor cursor;
        try {
            r = ycb::chain::SrvLoadShopData(selfId);
        } catch (const std::exception&) {
            r = -1;
        }
    }
    if (r == 0) {
        // Reloaded before the message, so the bill counts behind it are already current.
        LoadShopList();
        readSay(QStringLiteral("提示信息"), QStringLiteral("门店数据装入成功，请到草稿或者订单查询中查看！"));
    } else {
        readSay(QStringLiteral("提示信息"), QStringLiteral("门店数据装入失败！"));
    }
}

TfrmQueryReadShopData* ShowReadShopData()
{
    auto* w = new TfrmQueryReadShopData;
    w->LoadShopList();
    // Comes after LoadShopList, which creates the columns that the saved layout applies to.
    w->MainGrid->LoadColCustom(QString());
    w->ShowForm();
    return w;
}
