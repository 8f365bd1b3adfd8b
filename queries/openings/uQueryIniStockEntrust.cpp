/*
 * Shows the opening consignment stock of one partner, or of all partners, by goods class and edits
 * single goods lines. The partner, the company and the class chosen in the tree steer LoadData,
 * while the show mode only filters what has been loaded. Hidden link columns tie a grid row to its
 * record, goods ID and class mark. tbEditClick gathers the row's figures, serials and colour/size
 * cells, passes them through the line dialog, saves them and refreshes the list. ClientID is
 * shared by these steps, and the value % in it stands for all partners.
 */
#include "queries/openings/uQueryIniStockEntrust.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uEditStockNumberIni.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/WareLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Positions in the hidden link grid. NodeSum sits in the last of the 20 columns; the positions
// between IndexID and NodeSum carry no field.
enum : int { elRecNo = 0, elSelfID = 1, elIndexID = 2, elNodeSum = 19, elLinkCount = 20 };
constexpr int kEntrustSerialRight = 587;

} // namespace

TfrmQueryIniStockEntrust::TfrmQueryIniStockEntrust(int kind, QWidget* parent) : TfrmBaseQueryForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQueryIniStockEntrust"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* conditions = new QHBoxLayout;
    auto* label = new QLabel(kind == 5 ? QStringLiteral("供应商") : QStringLiteral("客  户"), pnlTitle);
    edtClientInfo = new TExEdit(pnlTitle);
    edtClientInfo->setObjectName(QStringLiteral("edtClientInfo"));
    edtClientInfo->setText(QStringLiteral("所有单位"));
    edtClientInfo->setReadOnly(true);
    cmbShowMode = new QComboBox(pnlTitle);
    cmbShowMode->setObjectName(QStringLiteral("cmbShowMode"));
    cmbShowMode->addItems({QStringLiteral("全部显示"), QStringLiteral("库存<>0"), QStringLiteral("库存 =0")});
    conditions->addWidget(label);
    conditions->addWidget(edtClientInfo);
    conditions->addWidget(cmbShowMode);
    // The conditions go in at position 1 of the title bar, which works only with a horizontal box
    // layout there.
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    // Enter and the edit's button lead to the same picker, as the field is read-only and a partner
    // cannot be typed.
    connect(edtClientInfo, &TExEdit::returnPressed, this, [this] { PickPartner(); });
    edtClientInfo->OnButtonClick = [this](QObject*) { PickPartner(); };
    connect(cmbShowMode, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("修改期初"));
    tbSerialNo = ToolItem(QStringLiteral("tbSerialNo"));
    for (QAction* a : {tbEdit, tbSerialNo, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryIniStockEntrust::tbEditClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryIniStockEntrust::tbSerialNoClick);
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so the initial company does not post a refresh
    // before the query is set up.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryIniStockEntrust::DefineColumns()
{
    QueryOptions = qoAskCondition | qoReloadOnClassMove | qoClassTree;
    // This settles the button for the time of opening; tbEditClick asks again, because the books
    // may be opened while the window is up.
    OpeningPending = IsOpeningPending();
    tbEdit->setEnabled(OpeningPending);
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    QueryTitle = Kind == 5 ? QStringLiteral("受托代销期初库存状况") : QStringLiteral("委托代销期初库存状况");
    lblCaption->setText(QueryTitle);
    DefColCount = eiColCount;
    auto col = [this](int i, const QString& caption, const QString& field, TDataTypePro type = dpString, TControlType control = ctDefault) {
        ycb::openings::SetQueryColumn(Columns[size_t(i)], caption, field, type, control);
    };
    col(eiRowNo, QStringLiteral("行号"), QString());
    col(eiCode, QStringLiteral("商品编号"), QStringLiteral("pCodeName"));
    col(eiName, QStringLiteral("商品名称"), QStringLiteral("pLongName"));
    col(eiStandard, QStringLiteral("规格"), QStringLiteral("Standard"));
    col(eiWareType, QStringLiteral("型号"), QStringLiteral("WareType"));
    col(eiArea, QStringLiteral("产地"), QStringLiteral("ProducingArea"));
    col(eiUnit, QStringLiteral("单位"), QStringLiteral("UnitName"));
    col(eiQuantity, QStringLiteral("库存数量"), QStringLiteral("Quantity"), dpQuantity);
    col(eiReferQty, QStringLiteral("参考库存数量"), QStringLiteral("ReferQuantity"), dpQuantity);
    // The reference quantity column depends on system option 24, the same option that shows the
    // field in the line dialog.
    Columns[eiReferQty].ColSystem = !SysOption(24);
    col(eiAmount, QStringLiteral("金额"), QStringLiteral("TaxAtion"), dpCurrency, ctCurrency);
    col(eiCost, QStringLiteral("成本金额"), QStringLiteral("CostSumTo"), dpCurrency, ctCurrency);
    LinkColCount = elLinkCount;
    // Clears the link fields first, so that positions not named below stay empty.
    for (int i = 0; i < elLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[elRecNo] = QStringLiteral("RecNo");
    LinkField[elSelfID] = QStringLiteral("SelfID");
    LinkField[elIndexID] = QStringLiteral("IndexID");
    LinkField[elNodeSum] = QStringLiteral("NodeSum");
    WareColAnchor = eiUnit;
    TfrmBaseQueryForm::DefineColumns();
}

// The old result is closed before the new one is fetched. A result other than 0 reports the load
// as failed.
bool TfrmQueryIniStockEntrust::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    return ycb::openings::SrvPrepareOpeningConsignment(QueryDataSet, GetSelectedCompanyID(), ClientID, Kind, CurClassID) == 0;
}

// Turns the show mode into a condition on the quantity and leaves its use to the base class.
// Showing everything clears BaseFilter, since the condition of an earlier choice would otherwise
// remain.
void TfrmQueryIniStockEntrust::ApplyGridFilter()
{
    const QString limit = FormatFloat(GetKindPattern(dkAmount), 0.00001);
    switch (cmbShowMode->currentIndex()) {
    case 1: BaseFilter = QStringLiteral("Quantity > ") + limit; break;
    case 2: BaseFilter = QStringLiteral("Quantity <= ") + limit; break;
    default: BaseFilter.clear(); break;
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

// Reads the hidden cell beside the current grid row; without a link grid the result is empty,
// which the callers treat as no row.
QString TfrmQueryIniStockEntrust::linkCell(int col) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

// Besides answering, this moves the dataset to the row's record. A row without a positive record
// number is refused.
bool TfrmQueryIniStockEntrust::CanOpenRow()
{
    const int recNo = ParseInt(linkCell(elRecNo));
    if (recNo <= 0)
        return false;
    QueryDataSet.SetRecNo(recNo);
    return true;
}

void TfrmQueryIniStockEntrust::OpenRowDetail() { tbEditClick(); }

// Cancelling returns false and keeps the current partner. An empty ID or 00000 means all partners
// and becomes %, so the list is then queried across them.
bool TfrmQueryIniStockEntrust::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID())
        || picks.isEmpty())
        return false;
    const QString id = picks[0].SelfID.trimmed();
    ClientID = id.isEmpty() || id == QLatin1String("00000") ? QStringLiteral("%") : id;
    edtClientInfo->setText(ClientID == QLatin1String("%") ? QStringLiteral("所有单位") : picks[0].LongName);
    PostRefresh();
    return true;
}

void TfrmQueryIniStockEntrust::tbEditClick()
{
    // User 00000 may edit any company's opening; other users only that of their login company.
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID())
        return ycb::openings::TellOtherCompany();
    const int row = MainGrid->Row();
    const QString goods = linkCell(elSelfID).trimmed();
    // Class rows, marked by the arrow in the row number or by a positive NodeSum, have no line of
    // their own to edit, and a row without goods has nothing to save.
    if (goods.isEmpty() || MainGrid->GetGridCell(eiRowNo, row).contains(QStringLiteral(" ↓")) || ParseInt(linkCell(elNodeSum)) > 0)
        return;
    const bool pending = IsOpeningPending();
    // A row summed over all partners cannot be written back to one of them. The picker opens at
    // once, but the edit stops here: the choice refreshes the list, and the user starts again from
    // the new figures.
    if (pending && ClientID == QLatin1String("%")) {
        ycb::openings::TellError(QStringLiteral("所有单位时不能修改。请先选择某一单位后再修改！"));
        PickPartner();
        return;
    }
    if (!pending) {
        ycb::openings::TellError(QStringLiteral("系统期初建账已经完成，不能再修改期初了！"));
        tbEdit->setEnabled(false);
        return;
    }
    // The dialog starts from the figures as displayed in the grid, not from the dataset record.
    TConsignmentValues v;
    v.Quantity = ParseFloat(MainGrid->GetGridCell(eiQuantity, row));
    v.ReferQuantity = ParseFloat(MainGrid->GetGridCell(eiReferQty, row));
    v.TaxSumTo = ParseFloat(MainGrid->GetGridCell(eiAmount, row));
    v.CostSumTo = ParseFloat(MainGrid->GetGridCell(eiCost, row));
    const bool strict = ycb::IsStrictSerialWare(goods);
    // The opening serials (the kind's second table) under the kind's pseudo warehouse.
    ycb::LoadStockSerialNos(QStringLiteral("StockEntrust"), 0, Kind == 5 ? QStringLiteral("9999900003") : QStringLiteral("9999900002"), goods,
                            ClientID, Kind, GetSelectedCompanyID(), 0, v.SerialText);
    // The colour/size cells are fetched only in that profile; otherwise the pointer stays empty
    // and the save below skips them.
    if (ycb::openings::ColourSizeProfile())
        ycb::bills::LoadStockColorSizes(QLatin1Char('E'), QString(), ClientID, v.Cells, goods);
    if (!EditOpeningConsignmentLine(goods, ClientID, Kind, strict, v))
        return;
    ycb::openings::TConsignmentLine line;
    line.CompanyID = GetSelectedCompanyID();
    line.WareID = goods;
    line.ClientID = ClientID;
    line.Kind = Kind;
    line.Quantity = v.Quantity, line.ReferQuantity = v.ReferQuantity, line.TaxRate = v.TaxRate, line.TaxSumTo = v.TaxSumTo;
    line.CostSumTo = v.CostSumTo;
    // The amount without tax: 113 at a rate of 13 is stored as 100.
    line.Amount = v.TaxSumTo / (v.TaxRate / 100 + 1);
    line.SerialText = v.SerialText;
    const int r = ycb::openings::SrvSaveOpeningConsignment(line);
    int cells = 0;
    // The result of the line save serves as the key for the cells, so they can be written only
    // after the line has succeeded.
    if (r >= 0 && ycb::openings::ColourSizeProfile() && v.Cells)
        cells = ycb::bills::SaveStockColorSizes(QLatin1Char('E'), r, v.Cells.get());
    if (r >= 0 && cells >= 0)
        return PostRefresh();
    switch (r) {
    case -130: return ycb::openings::TellError(QStringLiteral("此种商品不可以使用参考数量功能！"));
    case -3: return ycb::openings::TellError(QStringLiteral("库存数量不能小于零！"));
    // When the line was saved but its cells were not, r is not negative and the code shown is that
    // of the cells: r 7 with cells -2 reports -2.
    default: return ycb::openings::TellError(QStringLiteral("系统操作数据库失败，错误代码") + QString::number(r < 0 ? r : cells));
    }
}

void TfrmQueryIniStockEntrust::tbSerialNoClick()
{
    // The right is tested before the list opens, with its own message on refusal.
    if (!CheckRight(kEntrustSerialRight, 1, true))
        return;
    QString chosen;
    ShowSerialNoSelect(QStringLiteral("StockEntrust"), 1, linkCell(elSelfID).trimmed(),
                       Kind == 5 ? QStringLiteral("9999900003") : QStringLiteral("9999900002"),
                       ClientID == QLatin1String("%") ? QString() : ClientID, 0, Kind, chosen, GetSelectedCompanyID());
}

// Accepts kind 1 (consigned out) and kind 5 (consigned in) and returns null for other values.
TfrmQueryIniStockEntrust* ShowOpeningConsignmentStock(int rightNo, int kind, const QString& parentClassId)
{
    if (kind != 1 && kind != 5)
        return nullptr;
    // The window deletes itself when closed, which can happen during ShowQuery. The guarded
    // pointer then turns null, so the visibility test is skipped and the caller gets null instead
    // of a dangling pointer.
    QPointer<TfrmQueryIniStockEntrust> w = new TfrmQueryIniStockEntrust(kind);
    w->ShowQuery(rightNo, parentClassId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
