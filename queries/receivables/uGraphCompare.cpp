/*
 * Shows one account's movement over the months of the fiscal year as a table with a bar chart
 * beside it. ShowGraphCompare() creates the dialog, LoadMonths() fetches the rows from the server
 * into Months and the grid, and the chart draws from that same list. The dialog appears only if
 * the load succeeds.
 */
#include "queries/receivables/uGraphCompare.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace graphcompare {
namespace {

// The bars of the twelve months, scaled to the largest.
class MonthBars : public QWidget {
public:
    // Keeps a pointer to the caller's list, not a copy, so the list must live as long as the bars
    // are painted, and update() is needed after it changes.
    explicit MonthBars(const QList<double>* months, QWidget* parent) : QWidget(parent), m_months(months) { setMinimumSize(360, 180); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        double top = 0;
        for (double v : *m_months)
            top = std::max(top, std::fabs(v));
        // With no months, or all of them zero, the area stays white; this also keeps the division
        // by top below from dividing by zero.
        if (m_months->isEmpty() || top <= 0)
            return;
        const int n = int(m_months->size());
        const double w = double(width()) / n;
        const int base = height() / 2;
        for (int i = 0; i < n; ++i) {
            const double v = m_months->at(i);
            // The largest value fills half the height less 4 pixels. At a height of 180 the base
            // is 90, so the largest bar is 86 high and a value half as large gives 43.
            const int h = int(std::fabs(v) / top * (base - 4));
            // Positive months rise from the middle line and negative ones hang below it. With
            // twelve months on a width of 360 each slot is 30 wide and its bar 26.
            const QRect bar(int(i * w + 2), v >= 0 ? base - h : base, int(w - 4), h);
            p.fillRect(bar, v >= 0 ? QColor(0, 0, 255) : QColor(255, 0, 0));
        }
        p.drawLine(0, base, width(), base);
    }

private:
    const QList<double>* m_months;
};

} // namespace
} // namespace graphcompare

TfrmGraphCompare::TfrmGraphCompare(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmGraphCompare"));
    setWindowTitle(QStringLiteral("图形界面比较框"));
    auto* root = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->SetupGridCols(3, {QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")},
                            {QStringLiteral("行号"), QStringLiteral("月份"), QStringLiteral("本月发生额")}, {}, {}, {}, {}, {});
    MainGrid->GridCol(2)->SetDataTypePro(dpCurrency);
    MainGrid->GridCol(2)->SetControlType(ctCurrency);
    // The heading and twelve months.
    MainGrid->SetRowCount(13);
    Chart = new graphcompare::MonthBars(&Months, this);
    auto* body = new QHBoxLayout;
    body->addWidget(MainGrid, 1);
    body->addWidget(Chart, 1);
    root->addLayout(body);
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    root->addLayout(buttons);
    FormCreate();
}

bool TfrmGraphCompare::LoadMonths(QChar kind, const QString& objectId, const QString& companyId)
{
    // Cleared before the checks, so a refused kind or a failed call leaves no figures of an
    // earlier account.
    Months.clear();
    MainGrid->ClearAllRows();
    if (kind != QLatin1Char('A'))
        return false;
    TClientDataSet rows;
    const int year = GetSysParam(QStringLiteral("FiscalYear"), QString()).toInt();
    const int r = PullPrepared(rows, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvAccountMonths"), {GetUserID(), companyId, objectId, year, 0}));
    });
    // A negative result is a failure; the window title is changed only after this point.
    if (r < 0)
        return false;
    setWindowTitle(QStringLiteral("图形界面比较框") + QStringLiteral("【") + ycb::GetLongNameByID(QStringLiteral("AAAAAAC"), objectId) +
                   QStringLiteral("】"));
    int n = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++n;
        const double v = rows.FieldByName(QStringLiteral("SumTo")).AsFloat();
        Months << v;
        MainGrid->SetCells(0, n, QString::number(n));
        MainGrid->SetCells(1, n, rows.FieldByName(QStringLiteral("MONTHNAME")).AsString());
        MainGrid->SetCells(2, n, RoundByKindText(3, v));
    }
    Chart->update();
    return true;
}

void ShowGraphCompare(QChar kind, const QString& objectId, const QString& companyId)
{
    // The dialog lives on the stack, so ExecModal() must finish before it goes; after a failed
    // load nothing is shown.
    TfrmGraphCompare dlg;
    if (dlg.LoadMonths(kind, objectId, companyId))
        ExecModal(dlg);
}
