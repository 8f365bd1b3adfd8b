/*
 * Gives report windows their shared steps: adding controls to the toolbar and title panel, pulling
 * rows from the server and charting a grid column. A window typically builds its controls once,
 * reads the year with SelectedFiscalYear, passes it in the arguments of PullReportRows and charts
 * the filled grid with FillChartFromGrid. The helpers keep no state of their own; results go into
 * the form, data set or chart passed in.
 */
#include "queries/statistics/SalesReportsCommon.h"

#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/uQueryYearChart.h"
#include "queries/stock/StockReportCommon.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

QAction* AddReportToolItem(TfrmBaseQueryForm& form, const char* name, const char* caption, std::function<void()> onClick)
{
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QLatin1String(name));
    // Items added one after another stand in the order of the calls, since each goes directly
    // before 刷新.
    form.TBToolbar1->insertAction(form.ToolItem(QStringLiteral("tbRefresh")), a);
    QObject::connect(a, &QAction::triggered, &form, std::move(onClick));
    return a;
}

QComboBox* AddFiscalYearList(TfrmBaseQueryForm& form, QLabel*& label)
{
    auto* title = qobject_cast<QHBoxLayout*>(form.pnlTitle->layout());
    label = new QLabel(QStringLiteral("年度"), form.pnlTitle);
    label->setObjectName(QStringLiteral("lblFiscalYear"));
    auto* list = new QComboBox(form.pnlTitle);
    list->setObjectName(QStringLiteral("cbxFiscalYear"));
    if (title) {
        // Inserting at count - 1 keeps the layout's last item last. The count grows with the first
        // insertion, so the list lands right after its label.
        title->insertWidget(title->count() - 1, label);
        title->insertWidget(title->count() - 1, list);
    }
    for (const QString& line : ycb::GetFiscalYearList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        list->addItem(line.trimmed());
    // findText gives -1 for a year not in the list, which leaves the box without a selection;
    // SelectedFiscalYear then falls back to the parameter.
    list->setCurrentIndex(list->findText(GetSysParam(QStringLiteral("FiscalYear"), QString()).trimmed()));
    return list;
}

// Accepts a null list and treats it like one with nothing selected.
int SelectedFiscalYear(const QComboBox* list)
{
    const QString chosen = list && list->currentIndex() >= 0 ? list->currentText().trimmed() : QString();
    return ParseInt(chosen.isEmpty() ? GetSysParam(QStringLiteral("FiscalYear"), QString()).trimmed() : chosen);
}

int PullReportRows(int dispId, const QVariantList& args, TClientDataSet& dataSet, const QString& provider, QVariantList* reply)
{
    try {
        return PullPrepared(dataSet, provider, [&] {
            const QVariantList out = CallServer(dispId, args);
            // Stored before the result code is read, so the caller can inspect the reply even when
            // the code is negative. If the call throws, `reply` stays untouched.
            if (reply)
                *reply = out;
            return ResultCode(out);
        });
    } catch (const std::exception& e) {
        // An exception ends here: the user is told, the data set is closed so that no earlier rows
        // remain, and the caller sees only the code.
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        dataSet.Close();
        return -9999;
    }
}

bool FillChartFromGrid(TfrmQueryYearChart& chart, TStringExGrid& grid, int labelCol, int valueCol, bool stopAtBlank, bool skipTotals)
{
    QList<double> values;
    QStringList labels;
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QString cell = grid.GetGridCell(valueCol, r).trimmed();
        if (cell.isEmpty()) {
            // With values 5, blank, 7 the chart gets one bar when `stopAtBlank` is set and two
            // when it is not.
            if (stopAtBlank)
                break;
            continue;
        }
        // The total row is skipped before its number is parsed, so its text cannot make the call
        // fail.
        const QString label = grid.GetGridCell(labelCol, r).trimmed();
        if (skipTotals && label == QStringLiteral("合计"))
            continue;
        bool ok = false;
        // Grid cells may carry thousands separators: "1,234.50" becomes 1234.5.
        const double v = QString(cell).remove(QLatin1Char(',')).toDouble(&ok);
        // Returning before SetBars leaves the chart as it was, with no partial set of bars.
        if (!ok)
            return false;
        values << v;
        labels << label;
    }
    chart.SetBars(values, labels);
    return true;
}

// Any kind other than 'Y' and 'M' counts as a day report, here and in PeriodAxisNote.
QString PeriodReportWord(QChar kind)
{
    return kind == QLatin1Char('Y') ? QStringLiteral("年报") : kind == QLatin1Char('M') ? QStringLiteral("月报") : QStringLiteral("日报");
}

QString PeriodAxisNote(QChar kind)
{
    return kind == QLatin1Char('Y')   ? QStringLiteral("横坐标: 月(会计期间)")
           : kind == QLatin1Char('M') ? QStringLiteral("横坐标: 日期")
                                      : QStringLiteral("横坐标: 单据编号");
}

void AddTitleWidget(TfrmBaseQueryForm& form, QWidget* widget)
{
    if (auto* title = qobject_cast<QHBoxLayout*>(form.pnlTitle->layout()))
        title->insertWidget(title->count() - 1, widget);
}

QLabel* AddTitleLabel(TfrmBaseQueryForm& form, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), form.pnlTitle);
    // A null `name` is allowed and leaves the label without an object name.
    if (name)
        l->setObjectName(QLatin1String(name));
    AddTitleWidget(form, l);
    return l;
}

TLedgerRequest GoodsSalesLedger(const TfrmBaseQueryForm& form, QChar kind, const QString& goodsId)
{
    TLedgerRequest req;
    req.RightNo = form.RightNo;
    req.Kind = kind;
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    req.GoodsID = goodsId;
    req.CompanyID = form.GetSelectedCompanyID();
    return req;
}
