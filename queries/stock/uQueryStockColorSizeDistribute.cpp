#include "queries/stock/uQueryStockColorSizeDistribute.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
} // namespace

TfrmQueryStockColorSizeDistribute::TfrmQueryStockColorSizeDistribute(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockColorSizeDistribute"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblCaption->setText(QStringLiteral("商品库存分布表II"));
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbMemo", "备忘录", [this] { OpenGoodsMemo(CurrentSelfID()); }},
                         {"tbSerialNo", nullptr, [this] { OpenGoodsSerials(CurrentSelfID(), GetSelectedCompanyID()); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}}});
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    MainGrid->OnClick = [this](QObject*) { ToolItem(QStringLiteral("tbDetail"))->setEnabled(!CurrentSelfID().isEmpty()); };
    OnGridKeys(*MainGrid, [this] { tbDetailClick(); }, {});
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryStockColorSizeDistribute::SetupQueryGrid()
{
    QueryTitle = Kind == QLatin1Char('I') ? QStringLiteral("期初商品库存分布表") : QStringLiteral("商品库存分布表");
    setWindowTitle(QueryTitle);
    QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"),
                         QStringLiteral("型号"), QStringLiteral("产地"), QStringLiteral("条码"), QStringLiteral("零售价"),
                         QStringLiteral("预设售价"), QStringLiteral("最近进价"), QStringLiteral("颜色尺码|颜色"),
                         QStringLiteral("颜色尺码|尺码"), QStringLiteral("仓库合计")},
        names;
    for (const QString& f : StockFields)
        captions << QStringLiteral("各仓库数量|") + f;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    if (TStringExGrid* link = MainGrid->LinkGrid(); link && link->ColCount() < 2)
        link->SetColCount(2);
    for (int c : {int(cRetail), int(cPrep1), int(cInto)})
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    for (int c = cTotal; c < captions.size(); ++c)
        MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    MainGrid->AutoFitColWidths();
}

bool TfrmQueryStockColorSizeDistribute::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const QString company = GetSelectedCompanyID();
    const QString focus = IsBlank(FilterValue) ? QString() : FilterValue;
    const QString owner = StockOwner();
    const QString source = (Kind == QLatin1Char('I') ? QStringLiteral("AAAAANS('") : QStringLiteral("AAAAANR('")) + owner
                           + QStringLiteral("',2)");
    // The rows carry their goods' texts: the goods tree is not read.
    if (SrvStockColorSizeDistribution(owner, company, source, Search, focus, QueryDataSet) < 0) {
        StockReportMessage(QStringLiteral("错误"), QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("stop"));
        return false;
    }
    StockFields.clear();
    for (int i = 1; QueryDataSet.Active() && i < QueryDataSet.FieldCount(); ++i)
        if (QueryDataSet.Fields(i).FieldName().contains(QStringLiteral("数量")))
            StockFields << QueryDataSet.Fields(i).FieldName();
    SetupQueryGrid();
    return true;
}

int TfrmQueryStockColorSizeDistribute::FillGrid()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    int row = 0;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (QueryDataSet.Active()) {
        MainGrid->SetRowCount(qMax(12, QueryDataSet.RecordCount() + 1));
        const char* fields[] = {nullptr, "CodeName", "LongName", "standard", "WareType", "ProducingArea", "BarCode",
                                "PriceRetail", "PrepPrice1", "IntoPrice", "颜色名称", "尺码名称"};
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            MainGrid->SetGridCell(cRowNo, row, QString::number(row));
            for (int c = cCode; c <= cSize; ++c)
                if (const TField* f = QueryDataSet.FindField(QString::fromUtf8(fields[c])))
                    MainGrid->SetGridCell(c, row, f->AsString());
            double total = 0;
            for (int k = 0; k < StockFields.size(); ++k) {
                const double q = QueryDataSet.FieldByName(StockFields[k]).AsFloat();
                total += q;
                MainGrid->SetGridCell(cFirstStock + k, row, RoundByKindText(dkQuantity, q));
            }
            MainGrid->SetGridCell(cTotal, row, RoundByKindText(dkQuantity, total));
            if (link)
                link->SetCells(1, row, QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString());
        }
        QueryDataSet.Close();
    }
    MainGrid->SetRowCount(qMax(12, row + 1));
    if (!CheckRight(kStockCostRight, 1, false))
        ycb::MaskGridColumn(*MainGrid, cInto, 1);
    MainGrid->EndUpdate();
    return row;
}

void TfrmQueryStockColorSizeDistribute::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

QString TfrmQueryStockColorSizeDistribute::CurrentSelfID() const { return CurrentLinkID(*MainGrid); }

void TfrmQueryStockColorSizeDistribute::tbDetailClick()
{
    const QString goods = CurrentSelfID();
    if (goods.isEmpty())
        return;
    QString stock, name;
    if (AskWarehouse(stock, name, GetSelectedCompanyID()))
        OpenGoodsLedger(RightNo, goods, stock, GetSelectedCompanyID());
}

void TfrmQueryStockColorSizeDistribute::tbQueryClick()
{
    if (AskGoodsSearch(Search, false))
        RefreshMessage();
}

TfrmQueryStockColorSizeDistribute* ShowStockColorSizeDistribute(int rightNo, QChar kind, const QString& focusGoodsId)
{
    QPointer<TfrmQueryStockColorSizeDistribute> w = new TfrmQueryStockColorSizeDistribute;
    w->RightNo = rightNo;
    w->Kind = kind == QLatin1Char('I') ? kind : QLatin1Char('P');
    w->FilterValue = focusGoodsId;
    w->FilterField = QStringLiteral("SelfID");
    if (focusGoodsId.trimmed().isEmpty() && !AskGoodsSearch(w->Search, false)) {
        w->close();
        return nullptr;
    }
    if (!w || !w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->FillGrid();
    w->ShowForm();
    return w;
}
