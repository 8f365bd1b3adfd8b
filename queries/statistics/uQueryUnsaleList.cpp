/*
 * Lists the goods of one warehouse whose sales, measured against a base quantity, lie on the
 * wanted side of a threshold. ShowUnsaleList fixes the mode, reads the shared settings, builds the
 * columns and asks for the period and the warehouse before the first load. LoadData sends the
 * discount with the request, but the percentage is applied here: ShowQueryData drops the rows that
 * fail it and hands the remaining row numbers to UnsaleCells, which makes texts on demand. Basis
 * decides both the headings and the fields behind them, so a changed basis needs Rebuild and not
 * just LoadData.
 */
#include "queries/statistics/uQueryUnsaleList.h"

#include "controls/grid/CellStore.h"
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

// Names of the system parameters that hold one mode's settings, so that the two modes keep
// separate configurations.
struct UnsaleParams {
    const char *basis, *percent, *discount;
};
// Any mode other than 'F' gets the unsale names. ReadConfig and tbQueryClick both go through here,
// so what one writes the other reads back.
UnsaleParams paramsOf(QChar mode)
{
    return mode == QLatin1Char('F') ? UnsaleParams{"FULLSALENAME", "FULLSALEPERCENT", "FULLSALEDISCOUNTPERCENT"}
                                    : UnsaleParams{"UNSALENAME", "UNSALEPERCENT", "UNSALEDISCOUNTPERCENT"};
}

// The columns after column 10 by basis: caption and field of each.
QList<std::pair<const char*, const char*>> basisCols(QChar basis)
{
    // The order matters: entry k becomes grid column 11 + k in the headings and extra[k] in
    // UnsaleCells. With basis 'B', column 11 shows INSTOCKQUANTITY and column 12
    // INSTOCKREFERQUANTITY. An unknown basis falls into the four-column default, as 'E' does.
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
// The kept goods' cells made when first read: a year of a chain lists thousands of goods.
class UnsaleCells final : public TGridCellSource {
public:
    // Shared ownership keeps the loaded rows alive for as long as the grid still reads cells from
    // them.
    std::shared_ptr<const wire::RowSet> rows;
    std::vector<int> kept; // record i is loaded row kept[i]
    // Field indexes looked up once by ShowQueryData, so making a cell needs no search by name. The
    // -1 values stand until then and must be replaced before the first CellText call.
    int texts[5] = {};
    int out = -1, outRefer = -1, base = -1, baseRefer = -1;
    std::vector<int> extra; // the basis' columns after the share

    // Here col is the design column, not its place on screen; ShowQueryData does that mapping. The
    // record counts kept goods from 0, so record 0 shows row number 1.
    QString CellText(int col, int record) const override
    {
        const qsizetype row = kept[size_t(record)];
        const auto number = [&](int field) { return TField::ValueFloat(rows->cell(row, field)); };
        switch (col) {
        case 0:
            return QString::number(record + 1);
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return TField::ValueText(rows->cell(row, texts[col - 1]));
        case 6:
            // Sold quantities arrive negative, as stock leaving, and are turned round for display:
            // -30 reads as 30.
            return RoundByKindText(dkQuantity, -number(out));
        case 7:
            return RoundByKindText(dkQuantity, -number(outRefer));
        case 8:
            return RoundByKindText(dkQuantity, number(base));
        case 9:
            return RoundByKindText(dkQuantity, number(baseRefer));
        case 10: {
            // Without a base the share has no meaning: the cell stays empty.
            const double b = number(base);
            // With out = -30 and base = 120 the cell shows 30 / 120 * 100 = 25. ShowQueryData
            // compares the same quotient without the factor 100, that is 0.25.
            return b != 0 ? RoundByKindText(dkQuantity, -number(out) / b * 100.0) : QString();
        }
        default:
            // Column 12 reads extra[1]. A column past the basis' own fields gives an empty text
            // instead of reading beyond the vector.
            return col - 11 < int(extra.size()) ? RoundByKindText(dkQuantity, number(extra[size_t(col - 11)])) : QString();
        }
    }
};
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
    // Connected after the selector is filled, so that filling it does not start a refresh before
    // the form has its period and warehouse.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Needs Mode set first, since the mode picks the parameter names. It must also run before
// SetupQueryGrid, which builds its columns from Basis.
void TfrmQueryUnsaleList::ReadConfig()
{
    const UnsaleParams p = paramsOf(Mode);
    const QString basis = FetchSysParam(QLatin1String(p.basis)).toString().trimmed();
    // Just the first letter counts, in upper case; an empty parameter means 'E', the four-column
    // basis.
    Basis = basis.isEmpty() ? QLatin1Char('E') : basis.at(0).toUpper();
    const QString percent = FetchSysParam(QLatin1String(p.percent)).toString();
    // A blank percentage becomes 1.0, which means sales equal to the base, because the value is
    // compared with a plain quotient.
    Percent = IsBlank(percent) ? 1.0 : ParseFloat(percent);
    const QString discount = FetchSysParam(QLatin1String(p.discount)).toString();
    Discount = IsBlank(discount) ? 0.0 : ParseFloat(discount);
}

void TfrmQueryUnsaleList::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const QString caption = Mode == QLatin1Char('F') ? QStringLiteral("畅销商品统计表") : QStringLiteral("滞销商品统计表");
    lblCaption->setText(caption);
    // At the opening the period is not chosen yet, so the title stays bare and ShowUnsaleList adds
    // the dates later. On a rebuild they are already there.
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
    // The names C0, C1 and so on follow the design order, the same numbers UnsaleCells switches
    // on.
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
    // The request parameters are positional. Percent is not among them, as the server's rows are
    // filtered by it in ShowQueryData. The grid was cleared beforehand, so a failed pull leaves no
    // rows of the previous query on show.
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
    // The former source and its column links are removed first, because the new rows have other
    // record numbers and a changed basis has other columns.
    MainGrid->SetCellSource(nullptr);
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, -1);
    int kept = 0;
    if (QueryDataSet.Active()) {
        const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
        auto source = std::make_shared<UnsaleCells>();
        source->rows = QueryDataSet.Rows();
        const char* const texts[5] = {"CodeName", "LongName", "Standard", "WareType", "ProducingArea"};
        for (int i = 0; i < 5; ++i)
            source->texts[i] = field(texts[i])->Index();
        TField* const fOut = field("OUTSTOCKQUANTITY");
        TField* const fBase = field("BASESELLQUANTITY");
        source->out = fOut->Index();
        source->outRefer = field("OUTSTOCKREFERQUANTITY")->Index();
        source->base = fBase->Index();
        source->baseRefer = field("BASESELLREFERQUANTITY")->Index();
        for (const auto& c : basisCols(Basis))
            source->extra.push_back(field(c.second)->Index());
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const double sold = -fOut->AsFloat(), base = fBase->AsFloat();
            // Without a base the sold quantity itself serves as the ratio. Five pieces sold with
            // base 0 give 5, which at a threshold of 1.0 is dropped in the unsale list and kept
            // for 'F'; nothing sold gives 0 and the opposite result.
            const double ratio = base != 0 ? sold / base : sold;
            // A ratio equal to Percent passes in both modes. At 0.5, 30 sold against a base of 120
            // gives 0.25, so 'U' keeps the goods and 'F' skips them.
            if (Mode == QLatin1Char('F') ? ratio < Percent : ratio > Percent)
                continue;
            source->kept.push_back(QueryDataSet.CurrentRow());
        }
        // The count is taken now because source is moved into the grid below and is empty
        // afterwards.
        kept = int(source->kept.size());
        // One heading row, the goods and a blank row, but at least 28 rows: 100 kept goods make
        // 102.
        MainGrid->SetRowCount(std::max(28, kept + 2));
        for (int c = 0; c < 11 + int(source->extra.size()); ++c)
            if (const int pos = MainGrid->GetColByColIndex(c); pos >= 0)
                MainGrid->SetColumnSource(pos, c);
        MainGrid->SetCellSource(std::move(source));
        std::vector<int> records(static_cast<size_t>(kept));
        for (int i = 0; i < kept; ++i)
            records[size_t(i)] = i;
        // Grid row 1, just below the heading, gets record 0, and the others follow in the order
        // they were kept.
        MainGrid->SetRowRecords(1, records);
    } else {
        MainGrid->SetRowCount(28);
    }
    MainGrid->EndUpdate();
    return true;
}

void TfrmQueryUnsaleList::RefreshMessage()
{
    LoadData();
}

// On cancel or an empty choice StockID and its label stay as they were. When several are returned,
// the first one counts.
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
    // The dialog works on the form's own fields, and a refusal ends the command before any
    // parameter is written.
    if (!EditUnsaleConfig(Mode, Basis, Percent, Discount))
        return;
    const UnsaleParams p = paramsOf(Mode);
    // The writes run in this order and stop at the first one that fails; the grid is rebuilt after
    // all three have succeeded.
    if (!ShowResultCodeMessage(SetSysParam(QLatin1String(p.discount), Discount, QString())) ||
        !ShowResultCodeMessage(SetSysParam(QLatin1String(p.basis), QString(Basis), QString())) ||
        !ShowResultCodeMessage(SetSysParam(QLatin1String(p.percent), Percent, QString())))
        return;
    Rebuild();
}

void TfrmQueryUnsaleList::tbStockClick()
{
    if (!PickStock())
        return;
    Rebuild();
}

void TfrmQueryUnsaleList::Rebuild()
{
    // The order is fixed: the basis sets the columns, the saved layout then arranges them, and
    // LoadData links the cells to the positions that result.
    SetupQueryGrid();
    MainGrid->LoadColCustom(QString());
    LoadData();
    // Without a saved layout the columns fit the rows just loaded, as at the opening's show.
    if (MainGrid->FitsContents())
        MainGrid->KeepColumnsFitted();
}

TfrmQueryUnsaleList* ShowUnsaleList(int rightNo, QChar mode, const QString& focusId)
{
    // The form deletes itself when closed, and it can be closed while processEvents runs. The
    // guarded pointer turns null in that case, which the test after the call relies on.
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
    // The warehouse comes first, since LoadData sends StockID. Callers must expect a null result
    // when the period or the warehouse is not chosen or the load fails.
    if (!w->PickStock() || !w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
