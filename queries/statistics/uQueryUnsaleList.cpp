#include "queries/statistics/uQueryUnsaleList.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uEditUnSaleConfig.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <vector>

namespace {
constexpr int kSrvUnsaleStat = 1099;

struct UnsaleParams {
    const char *basis, *percent, *discount;
};
UnsaleParams paramsOf(QChar mode)
{
    return mode == QLatin1Char('F') ? UnsaleParams{"FULLSALENAME", "FULLSALEPERCENT", "FULLSALEDISCOUNTPERCENT"}
                                    : UnsaleParams{"UNSALENAME", "UNSALEPERCENT", "UNSALEDISCOUNTPERCENT"};
}

// The columns after column 10 by basis: caption and field of each.
QList<std::pair<const char*, const char*>> basisCols(QChar basis)
{
    switch (basis.toLatin1()) {
    case 'B': return {{"进货", "INSTOCKQUANTITY"}, {"进货（参考）", "INSTOCKREFERQUANTITY"}};
    case 'N': return {{"本期库存", "NOWSTOCKQUANTITY"}, {"本期库存（参考）", "NOWSTOCKREFERQUANTITY"}};
    case 'O': return {{"本期入库", "OTHERSTOCKQUANTITY"}, {"本期入库（参考）", "OTHERSTOCKREFERQUANTITY"}};
    default:
        return {{"进货", "INSTOCKQUANTITY"},
                {"进货（参考）", "INSTOCKREFERQUANTITY"},
                {"上期库存", "NOWSTOCKQUANTITY"},
                {"上期库存（参考）", "NOWSTOCKREFERQUANTITY"}};
    }
}
} // namespace

TfrmQueryUnsaleList::TfrmQueryUnsaleList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUnsaleList"));
    setWindowTitle(QStringLiteral("滞销商品表"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbStock", "仓库", [this] { tbStockClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbRefresh", "刷新", [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    Ktype_Label = AddTitleLabel(*this, "Ktype_Label", "当前仓库：");
    OnGridKeys(*MainGrid, nullptr, [this] { close(); });
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryUnsaleList::ReadConfig()
{
    const UnsaleParams p = paramsOf(Mode);
    const QString basis = FetchSysParam(QLatin1String(p.basis)).toString().trimmed();
    Basis = basis.isEmpty() ? QLatin1Char('E') : basis.at(0).toUpper();
    const QString percent = FetchSysParam(QLatin1String(p.percent)).toString();
    Percent = IsBlank(percent) ? 1.0 : ParseFloat(percent);
    const QString discount = FetchSysParam(QLatin1String(p.discount)).toString();
    Discount = IsBlank(discount) ? 0.0 : ParseFloat(discount);
}

void TfrmQueryUnsaleList::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const QString caption = Mode == QLatin1Char('F') ? QStringLiteral("畅销商品统计表") : QStringLiteral("滞销商品统计表");
    lblCaption->setText(caption);
    setWindowTitle(StartDateText.isEmpty() ? caption
                                           : caption + QStringLiteral("【") + StartDateText + QStringLiteral("-") + EndDateText + QStringLiteral("】"));
    MainGrid->ClearAllRows();
    MainGrid->ResetCols();
    QStringList captions = {QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"),
                            QStringLiteral("型号"), QStringLiteral("产地"), QStringLiteral("销售数据|销售数量"),
                            QStringLiteral("销售数据|销售参考数量"), QStringLiteral("销售数据|销售基数"),
                            QStringLiteral("销售数据|销售参考基数"), QStringLiteral("销售数据|销售（％）")};
    for (const auto& c : basisCols(Basis))
        captions << QString::fromUtf8(c.first);
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c = 6; c < captions.size(); ++c)
        MainGrid->GridCol(c)->SetDataTypePro(c == 10 ? dpPrice : dpQuantity);
    // Reference quantities stay hidden without their option.
    if (!SysOption(24))
        for (int c = int(captions.size()) - 1; c >= 1; --c)
            if (captions[c].contains(QStringLiteral("参考")))
                HideDesignCol(*MainGrid, c);
}

bool TfrmQueryUnsaleList::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    MainGrid->ClearAllRows();
    TStockWaitCursor wait;
    if (!PullStatRows(kSrvUnsaleStat,
                      {GetUserID(), GetSelectedCompanyID(), CSGridMode, StockID, QString(Basis), Discount, StartDateText, EndDateText,
                       QString(Mode), 0},
                      QueryDataSet))
        return false;
    ShowQueryData();
    return true;
}

bool TfrmQueryUnsaleList::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    int n = 1;
    if (QueryDataSet.Active()) {
        const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
        TField* const texts[5] = {field("CodeName"), field("LongName"), field("Standard"), field("WareType"), field("ProducingArea")};
        TField* const fOut = field("OUTSTOCKQUANTITY");
        TField* const fOutRefer = field("OUTSTOCKREFERQUANTITY");
        TField* const fBase = field("BASESELLQUANTITY");
        TField* const fBaseRefer = field("BASESELLREFERQUANTITY");
        std::vector<TField*> extra;
        for (const auto& c : basisCols(Basis))
            extra.push_back(field(c.second));
        const auto put = [this](int col, int row, const QString& text) { MainGrid->SetCells(MainGrid->GetColByColIndex(col), row, text); };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const double sold = -fOut->AsFloat(), base = fBase->AsFloat();
            const double ratio = base != 0 ? sold / base : sold;
            if (Mode == QLatin1Char('F') ? ratio < Percent : ratio > Percent)
                continue;
            if (MainGrid->RowCount() <= n + 1)
                MainGrid->SetRowCount(n + 2);
            put(0, n, QString::number(n));
            for (int i = 0; i < 5; ++i)
                put(i + 1, n, texts[i]->AsString());
            put(6, n, RoundByKindText(dkQuantity, sold));
            put(7, n, RoundByKindText(dkQuantity, -fOutRefer->AsFloat()));
            put(8, n, RoundByKindText(dkQuantity, base));
            put(9, n, RoundByKindText(dkQuantity, fBaseRefer->AsFloat()));
            // Without a base the share has no meaning: the cell stays empty.
            if (base != 0)
                put(10, n, RoundByKindText(dkQuantity, sold / base * 100.0));
            for (size_t i = 0; i < extra.size(); ++i)
                put(11 + int(i), n, RoundByKindText(dkQuantity, extra[i]->AsFloat()));
            ++n;
        }
    }
    MainGrid->SetRowCount(std::max(28, n + 1));
    MainGrid->EndUpdate();
    return true;
}

void TfrmQueryUnsaleList::RefreshMessage()
{
    LoadData();
}

bool TfrmQueryUnsaleList::PickStock()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 24, picks) || picks.isEmpty())
        return false;
    StockID = picks.first().SelfID;
    Ktype_Label->setText(QStringLiteral("当前仓库：") + picks.first().LongName);
    return true;
}

void TfrmQueryUnsaleList::tbQueryClick()
{
    if (!EditUnsaleConfig(Mode, Basis, Percent, Discount))
        return;
    const UnsaleParams p = paramsOf(Mode);
    if (!ShowResultCodeMessage(SetSysParam(QLatin1String(p.discount), Discount, QString())) ||
        !ShowResultCodeMessage(SetSysParam(QLatin1String(p.basis), QString(Basis), QString())) ||
        !ShowResultCodeMessage(SetSysParam(QLatin1String(p.percent), Percent, QString())))
        return;
    SetupQueryGrid();
    LoadData();
}

void TfrmQueryUnsaleList::tbStockClick()
{
    if (!PickStock())
        return;
    SetupQueryGrid();
    LoadData();
}

TfrmQueryUnsaleList* ShowUnsaleList(int rightNo, QChar mode, const QString& focusId)
{
    QPointer<TfrmQueryUnsaleList> w = new TfrmQueryUnsaleList;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->Mode = mode == QLatin1Char('F') ? QLatin1Char('F') : QLatin1Char('U');
    w->ReadConfig();
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents();
    if (!w)
        return nullptr;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), w->StartDateText, w->EndDateText, false)) {
        w->close();
        return nullptr;
    }
    w->setWindowTitle(w->lblCaption->text() + QStringLiteral("【") + w->StartDateText + QStringLiteral("-") + w->EndDateText +
                      QStringLiteral("】"));
    if (!w->PickStock() || !w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
