#include "queries/stock/uQuerySingleWareAnaly.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kAnalyCostRight = 529;
constexpr int kRows = 13;

const char* const kItems[kRows] = {
    "销售数量", "销售金额", "销售利润", "销售毛利率(%)",
    "销售数量占本类商品的百分比(%)", "销售金额占本类商品的百分比(%)", "销售利润占本类商品的百分比(%)",
    "销售数量占全部商品的百分比(%)", "销售金额占全部商品的百分比(%)", "销售利润占全部商品的百分比(%)",
    "当月销售量占全年销售量的百分比(%)", "当月销售额占全年销售额的百分比(%)", "当月销售毛利占全年销售毛利的百分比(%)",
};

double share(double part, double whole) { return whole == 0 ? 0 : RoundByKind(dkAmount, part / whole * 100); }

} // namespace

int SrvWareMonthlySales(const QString& userId, const QString& companyId, int gridMode, const QString& id, int fiscalYear,
                        int period, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1156, {userId, companyId, gridMode, id, fiscalYear, period, 0}));
    });
}

TfrmQuerySingleWareAnaly::TfrmQuerySingleWareAnaly(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySingleWareAnaly"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryTitle = QStringLiteral("单品分析");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    auto* row = new QHBoxLayout;
    lblWare = new QLabel(pnlTitle);
    lblWare->setObjectName(QStringLiteral("lblWare"));
    cbxFiscalYear = new QComboBox(pnlTitle);
    cbxFiscalYear->setObjectName(QStringLiteral("cbxFiscalYear"));
    row->addWidget(lblWare);
    row->addWidget(new QLabel(QStringLiteral("会计年度"), pnlTitle));
    row->addWidget(cbxFiscalYear);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, row);
    const QString current = GetSysParam(QStringLiteral("FiscalYear"), QString());
    for (const QString& y : ycb::GetFiscalYearList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        cbxFiscalYear->addItem(y.trimmed());
    cbxFiscalYear->setCurrentIndex(cbxFiscalYear->findText(current));
    connect(cbxFiscalYear, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });

    QAction* select = ToolItem(QStringLiteral("tbSelect"));
    select->setText(QStringLiteral("选择商品"));
    select->setVisible(true);
    connect(select, &QAction::triggered, this, &TfrmQuerySingleWareAnaly::tbSelectClick);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);

    MainGrid->SetDrawFooter(false);
    MainGrid->SortOptions.CanSort = false;
    QStringList captions{QString(), QStringLiteral("分析项目"), QStringLiteral("全年合计")}, names;
    for (const char* m : {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"})
        captions << QString::fromUtf8(m);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(15, names, captions, {}, {}, {}, {}, {});
    MainGrid->GridCol(0)->SetDataTypePro(dpOrderNo);
    MainGrid->SetRowCount(14);
}

QString TfrmQuerySingleWareAnaly::ClassOf(const QString& wareId)
{
    const QString cls = wareId.left(qMax(0, int(wareId.size()) - 5));
    return cls.size() < 5 ? QStringLiteral("0") : cls;
}

int TfrmQuerySingleWareAnaly::FiscalYear() const
{
    const QString text = cbxFiscalYear->currentIndex() >= 0 ? cbxFiscalYear->currentText()
                                                            : GetSysParam(QStringLiteral("FiscalYear"), QString());
    bool ok = false;
    const int y = text.trimmed().toInt(&ok);
    return ok ? y : 0;
}

void TfrmQuerySingleWareAnaly::fetchScope(const QString& id, TFigures& f)
{
    for (auto& r : f)
        r.fill(0);
    for (int period = 0; period <= 12; ++period) {
        const int col = 2 + period;
        const int r = SrvWareMonthlySales(GetUserID(), CompanyID, CSGridMode, id, FiscalYear(), period, SQLDataSet);
        if (r < 0 || !SQLDataSet.Active() || SQLDataSet.IsEmpty())
            continue;
        SQLDataSet.First();
        const double qty = SQLDataSet.FieldByName(QStringLiteral("Quantity")).AsFloat();
        const double amount = SQLDataSet.FieldByName(QStringLiteral("DiscountSumTo")).AsFloat();
        const double cost = SQLDataSet.FieldByName(QStringLiteral("CostSumTo")).AsFloat();
        const double profit = RoundByKind(dkAmount, amount - cost);
        f[1][size_t(col)] = qty;
        f[2][size_t(col)] = amount;
        f[3][size_t(col)] = profit;
        f[4][size_t(col)] = amount == 0 ? 0 : RoundByKind(dkAmount, profit / amount * 100);
    }
    SQLDataSet.Close();
}

void TfrmQuerySingleWareAnaly::Compute()
{
    TFigures goods{}, all{}, cls{};
    fetchScope(WareID, goods);
    fetchScope(QStringLiteral("0"), all);
    fetchScope(ClassOf(WareID), cls);
    for (size_t col = 2; col <= 14; ++col)
        for (size_t k = 0; k < 3; ++k) {
            goods[11 + k][col] = share(goods[1 + k][col], goods[1 + k][2]);
            goods[8 + k][col] = share(goods[1 + k][col], all[1 + k][col]);
            goods[5 + k][col] = share(goods[1 + k][col], cls[1 + k][col]);
        }
    // Without the cost right the profit rows go once everything is computed.
    QList<int> rows;
    for (int r = 1; r <= kRows; ++r)
        if (CheckRight(kAnalyCostRight, 1, false) || !(r == 3 || r == 4 || r == 7 || r == 10 || r == 13))
            rows << r;
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(28);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        MainGrid->SetCells(0, i + 1, QString::number(i + 1));
        MainGrid->SetCells(1, i + 1, QString::fromUtf8(kItems[r - 1]));
        for (size_t col = 2; col <= 14; ++col)
            MainGrid->SetCells(int(col), i + 1,
                               r <= 2 ? FloatToStr(goods[size_t(r)][col]) : RoundByKindText(dkAmount, goods[size_t(r)][col]));
    }
}

void TfrmQuerySingleWareAnaly::RefreshMessage() { Compute(); }

bool TfrmQuerySingleWareAnaly::SetWareLabel()
{
    QString account, ware = WareID, client, employee, branch, stock;
    ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    lblWare->setText(ware.isEmpty() || ware == QLatin1String("00000") ? QStringLiteral("商品: 所有商品")
                                                                      : QStringLiteral("商品:") + ware);
    return true;
}

void TfrmQuerySingleWareAnaly::tbSelectClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, 0, QString(),
                     QString(), QString(), CompanyID)
        || picks.isEmpty())
        return;
    WareID = picks[0].SelfID;
    SetWareLabel();
    Compute();
}

TfrmQuerySingleWareAnaly* ShowSingleWareAnalyse(int rightNo, const QString& wareId, const QString& companyId)
{
    auto* w = new TfrmQuerySingleWareAnaly;
    w->RightNo = rightNo;
    w->CompanyID = companyId;
    w->WareID = wareId;
    if (wareId.trimmed().isEmpty()) {
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, 0, QString(),
                         QString(), QString(), companyId)
            || picks.isEmpty()) {
            w->close();
            return nullptr;
        }
        w->WareID = picks[0].SelfID;
    }
    if (!w->SetWareLabel()) {
        w->close();
        return nullptr;
    }
    w->Compute();
    w->ShowForm();
    return w;
}
