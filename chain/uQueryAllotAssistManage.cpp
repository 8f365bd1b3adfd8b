/*
 * Lists allotment records and lets the user filter, add, edit and delete them, with every server
 * read or write going through SrvAllotAssist under the codes R, W and D. LoadData fills
 * QueryDataSet, ApplyGridFilter turns the picked IDs into BaseFilter, and ShowQueryData puts names
 * in MainGrid and the matching IDs in its link grid at the same row. Edit and delete find their
 * record through that link grid, so its column order is shared by the list and the dialog. A
 * successful save or delete ends in PostRefresh.
 */
#include "chain/uQueryAllotAssistManage.h"

#include "chain/ChainCalls.h"
#include "chain/ChainDialogs.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/ResultCode.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmQueryAllotAssistManage::TfrmQueryAllotAssistManage(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    QHBoxLayout* row = ycb::chain::SetUpChainWindow(*this, "frmQueryAllotAssistManage", QStringLiteral("商品协配管理"));
    Pickers = new ycb::chain::ChainPickers(this);
    edtClient = Pickers->Add(pnlTitle, "edtClient", QLatin1Char('B'), 2, 280, false);
    edtShop = Pickers->Add(pnlTitle, "edtShop", QLatin1Char('B'), 3, 280, false);
    ExEdit1 = Pickers->Add(pnlTitle, "ExEdit1", QLatin1Char('P'), 0, 280, false);
    const std::pair<const char*, TExEdit*> filters[] = {{"供应商：", edtClient}, {"门店：", edtShop}, {"商品：", ExEdit1}};
    for (const auto& [label, edit] : filters) {
        row->addWidget(new QLabel(QString::fromUtf8(label), pnlTitle));
        row->addWidget(edit);
    }
    // A pick goes to ShowQueryData and not to LoadData, because the whole list is fetched without
    // conditions and narrowed afterwards by BaseFilter.
    Pickers->OnPicked = [this](TExEdit*) { ShowQueryData(); };
    ycb::chain::UseRecordTools(*this, [this](bool adding) { tbEditClick(adding); }, [this] { tbDelClick(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(false); };
    ycb::chain::FollowRecordRows(*this, 4);
}

void TfrmQueryAllotAssistManage::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->SetupGridCols(4, {QStringLiteral("RowNo"), QStringLiteral("CLientName"), QStringLiteral("ShopName"), QStringLiteral("WareName")},
                            {QStringLiteral("行号"), QStringLiteral("供应商名称"), QStringLiteral("门店名称"), QStringLiteral("商品名称")}, {}, {},
                            {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    // Five columns because the IDs sit in 1 to 4; column 0 stays unfilled so that an ID and its
    // name share a column number.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(5);
    MainGrid->SetRowCount(28);
}

bool TfrmQueryAllotAssistManage::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor cursor;
    try {
        ycb::chain::SrvAllotAssist(QStringLiteral("R"), 0, QString(), QString(), QString(), &QueryDataSet);
    } catch (const std::exception&) {
        // Closing the dataset drops what an earlier load left there. The method returns true even
        // so, and RefreshMessage goes on to ShowQueryData.
        QueryDataSet.Close();
    }
    return true;
}

void TfrmQueryAllotAssistManage::ApplyGridFilter()
{
    BaseFilter = ycb::chain::StartsWithFilter(
        {{"ClientID", Pickers->Id(edtClient)}, {"ShopID", Pickers->Id(edtShop)}, {"WareID", Pickers->Id(ExEdit1)}});
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryAllotAssistManage::ShowQueryData()
{
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    // Fills main columns 1 to 3 with names and link columns 1 to 4 with ClientID, ShopID, WareID
    // and IndexID. CurrentIndexID reads link column 4 and ShowAllotAssistEdit reads 1 to 3, so a
    // change of order here must be made there too.
    return ycb::chain::FillRecordRows(*this, [this](int row, TStringExGrid& link, const ycb::chain::RecordField& f) {
        int c = 1;
        for (const char* name : {"CLientName", "ShopName", "WareName"})
            MainGrid->SetGridCell(c++, row, f(name));
        c = 1;
        for (const char* name : {"ClientID", "ShopID", "WareID", "IndexID"})
            link.SetCells(c++, row, f(name));
    });
}

void TfrmQueryAllotAssistManage::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

// Without a link grid the answer is 0, which tbDelClick takes as nothing to delete.
int TfrmQueryAllotAssistManage::CurrentIndexID() const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? ParseInt(link->Cells(4, MainGrid->Row())) : 0;
}

void TfrmQueryAllotAssistManage::tbEditClick(bool adding)
{
    tbWorkLogClick(ToolItem(adding ? QStringLiteral("tbAdd") : QStringLiteral("tbEdit")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    if (ShowAllotAssistEdit(adding ? 0 : CurrentIndexID(), MainGrid))
        PostRefresh();
}

void TfrmQueryAllotAssistManage::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    const int id = CurrentIndexID();
    if (id == 0)
        return;
    // Starts as a failure, so a call that throws leaves the list as it is; just a result of 0
    // posts the refresh.
    int r = -1;
    try {
        r = ycb::chain::SrvAllotAssist(QStringLiteral("D"), id, QString(), QString(), QString(), nullptr);
    } catch (const std::exception&) {
        r = -1;
    }
    if (r == 0)
        PostRefresh();
}

TfrmQueryAllotAssistManage* ShowAllotAssistManage(int rightNo, const QString& parentClass)
{
    auto* w = new TfrmQueryAllotAssistManage;
    return ycb::chain::OpenRecordList(*w, rightNo, parentClass) ? w : nullptr;
}

// ---- the record dialog -----------------------------------------------------------------------

TfrmEditAllotAssist::TfrmEditAllotAssist(QWidget* parent)
    : TChainRecordDialog("frmEditAllotAssist", QStringLiteral("协配编辑"), parent)
{
    edtClient = Pickers->Add(this, "edtClient", QLatin1Char('B'), 2, 280, true);
    edtShop = Pickers->Add(this, "edtShop", QLatin1Char('B'), 3, 280, true);
    edtWare = Pickers->Add(this, "edtWare", QLatin1Char('P'), 0, 280, true);
    const std::pair<const char*, TExEdit*> edits[] = {{"供应商名称：", edtClient}, {"门店名称：", edtShop}, {"商品名称：", edtWare}};
    for (const auto& [label, edit] : edits)
        AddField(new QLabel(QString::fromUtf8(label), this), edit);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditAllotAssist::btnOKClick);
    FormCreate();
}

void TfrmEditAllotAssist::btnOKClick()
{
    const QString supplier = Pickers->Id(edtClient).trimmed(), shop = Pickers->Id(edtShop).trimmed(), ware = Pickers->Id(edtWare).trimmed();
    // One choice of the three is enough: with a shop alone, the supplier and goods go to the
    // server as empty strings. The IDs are tested, not the text in the edits.
    if (supplier.isEmpty() && shop.isEmpty() && ware.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请选择供应商、门店、商品信息中的一项，再试！"), QStringLiteral("myok"), answer);
        return;
    }
    int r = -1;
    try {
        r = ycb::chain::SrvAllotAssist(QStringLiteral("W"), IndexID, supplier, shop, ware, nullptr);
    } catch (const std::exception&) {
        r = -1;
    }
    // A negative result is reported and the dialog stays open with its choices kept, so the user
    // can correct them; Done is reached for 0 and above.
    if (r < 0) {
        ShowResultCodeMessage(r);
        return;
    }
    Done();
}

bool ShowAllotAssistEdit(int indexId, TStringExGrid* grid)
{
    TfrmEditAllotAssist d;
    d.IndexID = indexId;
    if (indexId != 0 && grid) {
        const int row = grid->Row();
        const TStringExGrid* link = grid->LinkGrid();
        // Each column number serves both grids: for column 1 the link grid gives the ClientID and
        // the main grid the supplier name. SetId must accompany setText, since btnOKClick saves
        // the IDs.
        const std::pair<TExEdit*, int> edits[] = {{d.edtClient, 1}, {d.edtShop, 2}, {d.edtWare, 3}};
        for (const auto& [edit, col] : edits) {
            d.Pickers->SetId(edit, link ? link->Cells(col, row) : QString());
            edit->setText(grid->GetGridCell(col, row));
        }
    }
    ExecModal(d);
    return d.Saved;
}
