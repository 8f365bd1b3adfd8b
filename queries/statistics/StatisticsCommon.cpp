/*
 * Gives the statistics windows their common steps: adding title labels, pulling report rows and
 * finding the record behind a grid row. PullStatRows fills a dataset from a numbered server
 * method. StatPositionOnRow goes from the current row of MainGrid through its link grid to a
 * record of QueryDataSet, and StatRowSelfID reads its result from that record.
 */
#include "queries/statistics/StatisticsCommon.h"

#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

void AddStatLabelPair(TfrmBaseQueryForm& form, QLabel*& label, QLabel*& value, const char* labelName, const char* valueName,
                      const char* text, const char* valueText)
{
    auto* title = qobject_cast<QHBoxLayout*>(form.pnlTitle->layout());
    label = new QLabel(QString::fromUtf8(text), form.pnlTitle);
    label->setObjectName(QLatin1String(labelName));
    value = new QLabel(QString::fromUtf8(valueText), form.pnlTitle);
    value->setObjectName(QLatin1String(valueName));
    label->setVisible(false);
    value->setVisible(false);
    if (title) {
        // Inserting before the last item keeps that item at the end: with three items the label
        // takes index 2, the count grows to four and the value follows at index 3.
        title->insertWidget(title->count() - 1, label);
        title->insertWidget(title->count() - 1, value);
    }
}

QString StatPositionWord()
{
    const QString w = GetSysParam(QStringLiteral("PosName"), QString()).trimmed();
    return w.isEmpty() ? QStringLiteral("货位") : w;
}

bool PullStatRows(int dispId, const QVariantList& args, TClientDataSet& dataSet, const QString& provider)
{
    dataSet.Close();
    dataSet.Params.Clear();
    int r = -1;
    try {
        r = PullPrepared(dataSet, provider, [&] { return ResultCode(CallServer(dispId, args)); });
    } catch (const std::exception& e) {
        // A refusal of the server (a right, a malformed request) is told, not thrown at the window.
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        dataSet.Close();
        return false;
    }
    // The code starts at -1 and is replaced only when PullPrepared returns; a refused code closes
    // the dataset, so no rows remain open after a false result.
    if (!ShowResultCodeMessage(r)) {
        dataSet.Close();
        return false;
    }
    return dataSet.Active();
}

bool StatPositionOnRow(TfrmBaseQueryForm& form)
{
    TStringExGrid* link = form.MainGrid->LinkGrid();
    const int row = form.MainGrid->Row();
    // Link column 0 holds a record number counted from 1, so a row linked to 5 opens record 5
    // wherever it stands in the grid. Without a link grid or with a blank column 0 this is 0, and
    // the dataset keeps its position.
    const int rec = link && !form.MainGrid->GetGridCell(0, row).trimmed().isEmpty() ? ParseInt(link->Cells(0, row)) : 0;
    if (rec <= 0 || !form.QueryDataSet.Active())
        return false;
    form.QueryDataSet.SetRecNo(rec);
    return true;
}

QString StatRowSelfID(TfrmBaseQueryForm& form)
{
    return StatPositionOnRow(form) ? form.QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString() : QString();
}
