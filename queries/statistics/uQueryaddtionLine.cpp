/*
 * Lists goods of the consignment statistics from rows already held in memory, so a filter change
 * refills the grid without a new query. ShowConsignmentList hands over the rows, mode and class
 * first, then has the columns built, and fills them last, because captions and masking depend on
 * the mode. The check box and the combo share one ActiveFilter, and the control used last decides
 * it.
 */
#include "queries/statistics/uQueryaddtionLine.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// One grid column after the serial number. `value` indexes TConsignRow::Values; when `amount` is
// set the column becomes a currency column and `type` is not looked at.
struct ListColumn {
    const char* caption;
    int value; // -1 a text column
    TDataTypePro type;
    bool amount;
};
// Entry i is grid column i + 1. The captions replaced in SetupColumns and the columns masked in
// FillList are plain numbers that follow this order, so inserting or moving an entry means
// adjusting them. The two text entries have to stay in front, since FillList takes numbers from
// entry 2 on.
const ListColumn kListColumns[] = {
    {"商品编号", -1, dpString, false},
    {"商品名称", -1, dpString, false},
    {"发货数据|发货总量", cvDeliveredQty, dpQuantity, false},
    {"发货数据|发货均价", cvDeliveredPrice, dpPrice, false},
    {"发货数据|发货总金额", cvDeliveredAmount, dpString, true},
    {"退货数据|退货数量", cvReturnedQty, dpQuantity, false},
    {"退货数据|退货金额", cvReturnedAmount, dpString, true},
    {"结算数据|结算数量", cvSettledQty, dpQuantity, false},
    {"结算数据|结算金额", cvSettledAmount, dpString, true},
    {"结算数据|结算均价", cvSettledPrice, dpPrice, false},
    {"结算数据|结余数量", cvHeldQty, dpQuantity, false},
    {"结算数据|未结算金额", cvUnsettledAmount, dpString, true},
    {"结算数据|成本金额", cvCost, dpString, true},
};
} // namespace

// The names must stay in step with TConsignValue, which indexes the same values; an index outside
// 0 to 10 gives an empty text.
const char* ConsignValueField(int i)
{
    static const char* const names[] = {"发货总数量", "发货均价", "发货总金额", "退货数量", "结算数量", "结算均价",
                                        "结算金额",   "结余数量", "未结算金额", "成本金额", "退货金额"};
    return i >= 0 && i < 11 ? names[i] : "";
}

TfrmQueryAddtionLine::TfrmQueryAddtionLine(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAddtionLine"));
    // The window deletes itself when closed, which is why ShowConsignmentList creates it with new
    // and keeps no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbExit", "退出", [this] { close(); }}});
    const auto add = [this](QWidget* w) { AddTitleWidget(*this, w); };
    const auto pair = [&](const char* caption, const char* name) {
        add(new QLabel(QString::fromUtf8(caption), pnlTitle));
        auto* l = new QLabel(pnlTitle);
        l->setObjectName(QLatin1String(name));
        add(l);
        return l;
    };
    lblDateStart = pair("起始时间：", "lblDateStart");
    lblDateEnd = pair("截止时间：", "lblDateEnd");
    lblCName = pair("客户名称：", "lblCName");
    add(new QLabel(QStringLiteral("过滤："), pnlTitle));
    cbFilter = new QComboBox(pnlTitle);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->addItems({QStringLiteral("全部商品"), QStringLiteral("未结算完商品"), QStringLiteral("已结算完商品")});
    add(cbFilter);
    ckbFilterZero = new QCheckBox(QStringLiteral("过滤没有发货的商品"), pnlTitle);
    ckbFilterZero->setObjectName(QStringLiteral("ckbFilterZero"));
    add(ckbFilterZero);
    // activated and clicked fire on user action only. The setChecked in cbFilterChange thus does
    // not run ckbFilterZeroClick, which would overwrite the filter just chosen.
    connect(cbFilter, &QComboBox::activated, this, [this] { cbFilterChange(); });
    connect(ckbFilterZero, &QCheckBox::clicked, this, [this] { ckbFilterZeroClick(); });
}

void TfrmQueryAddtionLine::SetupColumns()
{
    const bool in = Mode == QLatin1String("2");
    QStringList caps{QStringLiteral("序号")}, names{QStringLiteral("C0")};
    for (const ListColumn& c : kListColumns)
        caps << QString::fromUtf8(c.caption);
    // The serial number takes caps[0], so caps[3] to caps[5] are table entries 2 to 4, the
    // delivery columns.
    if (in) {
        caps[3] = QStringLiteral("收货|收货总量");
        caps[4] = QStringLiteral("收货|收货均价");
        caps[5] = QStringLiteral("收货|收货总金额");
    }
    for (int i = 1; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    MainGrid->SetHeaderHeight(36);
    for (int i = 0; i < int(std::size(kListColumns)); ++i) {
        TGridCol* g = MainGrid->GridCol(MainGrid->GetColByColIndex(i + 1));
        if (kListColumns[i].amount)
            g->SetControlType(ctCurrency);
        else
            g->SetDataTypePro(kListColumns[i].type);
    }
    MainGrid->SetDrawFooter(true);
    const QString caption = in ? QStringLiteral("受托代销统计列表") : QStringLiteral("委托代销统计列表");
    setWindowTitle(caption);
    lblCaption->setText(caption);
}

// Works in three passes: choose the rows, write them, then mask columns. The chosen rows are
// pointers into Rows, so Rows must not change in between.
void TfrmQueryAddtionLine::FillList()
{
    MainGrid->ClearAllRows();
    QList<const TConsignRow*> shown;
    int visible = 0;
    for (const TConsignRow& r : Rows) {
        // A class is matched by the start of the ID: prefix "12" keeps "12" and "1203" and drops
        // "13".
        if (!ClassPrefix.isEmpty() && !r.SelfID.startsWith(ClassPrefix))
            continue;
        const double delivered = r.Values[cvDeliveredQty], unsettled = r.Values[cvUnsettledAmount];
        if (ActiveFilter != 0 && !(delivered > 0))
            continue;
        // Filters 2 and 3 split the delivered goods by the unsettled amount: 0.5 is open, while 0
        // and negative amounts count as settled.
        if ((ActiveFilter == 2 && !(unsettled > 0)) || (ActiveFilter == 3 && !(unsettled <= 0)))
            continue;
        ++visible;
        if (r.NodeSum == 0)
            shown << &r;
    }
    // The count includes the header row and the class rows that pass the filters, though only
    // goods are written. With 25 passing rows, 5 of them classes, the grid gets 26 rows and 20 are
    // filled; it never has fewer than 18.
    MainGrid->SetRowCount(qMax(18, visible + 1));
    int n = 0;
    for (const TConsignRow* r : shown) {
        ++n;
        MainGrid->SetGridCell(0, n, QString::number(n));
        MainGrid->SetGridCell(1, n, r->CodeName);
        MainGrid->SetGridCell(2, n, r->LongName);
        // Entries 0 and 1 carry the value -1, which would index outside Values, so the loop starts
        // after them.
        for (int i = 2; i < int(std::size(kListColumns)); ++i) {
            const ListColumn& c = kListColumns[i];
            const int kind = c.amount ? 3 : c.type == dpPrice ? 2 : 1;
            MainGrid->SetGridCell(i + 1, n, RoundByKindText(kind, r->Values[size_t(c.value)]));
        }
    }
    // Without this right the cost column shows dots; in mode 2 the delivery price, delivery amount
    // and unsettled amount do too. Masking has to follow the filling, which would otherwise write
    // the figures over the dots.
    if (!CheckRight(529, 1, false)) {
        QList<int> masked{13};
        if (Mode == QLatin1String("2"))
            masked << 4 << 5 << 12;
        for (int col : masked)
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                MainGrid->SetGridCell(col, r, QStringLiteral("..."));
    }
}

void TfrmQueryAddtionLine::ckbFilterZeroClick()
{
    // The box can be clicked only while the combo stands on its first entry, as the other entries
    // disable it, so no settlement filter is lost here.
    ActiveFilter = ckbFilterZero->isChecked() ? 1 : 0;
    FillList();
}

void TfrmQueryAddtionLine::cbFilterChange()
{
    // A settlement filter counts delivered goods only; 全部商品 leaves the box as it stands and
    // lists everything until the box is clicked.
    const int item = cbFilter->currentIndex();
    if (item == 0) {
        ckbFilterZero->setEnabled(true);
    } else {
        ckbFilterZero->setChecked(true);
        ckbFilterZero->setEnabled(false);
    }
    // Combo entries 1 and 2 become filters 2 and 3, because 1 belongs to the check box.
    ActiveFilter = item == 0 ? 0 : item + 1;
    FillList();
}

void ShowConsignmentList(const QList<TConsignRow>& rows, const QString& startText, const QString& endText, const QString& partnerText,
                         const QString& modeText, const QString& classPrefix)
{
    auto* w = new TfrmQueryAddtionLine;
    w->Rows = rows;
    // Everything but "2" counts as mode "1", so the later comparisons need to test for "2" only.
    w->Mode = modeText.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    w->ClassPrefix = classPrefix;
    w->lblDateStart->setText(startText);
    w->lblDateEnd->setText(endText);
    w->lblCName->setText(partnerText);
    w->SetupColumns();
    w->MainGrid->LoadColCustom(QString());
    w->FillList();
    w->ShowForm();
}
