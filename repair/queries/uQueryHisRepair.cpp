/*
 * Lists the repair items from the visits before one order, with the number of visits and the
 * company chosen on the title panel. ShowRepairItemHistory creates the window, gives it the
 * order's ID, builds the columns and makes the first load. After that, a change in the count text
 * or the company runs LoadHistory again. HistoryLoaded holds those handlers back until the grid
 * has its columns.
 */
#include "repair/queries/uQueryHisRepair.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

TfrmQueryHisRepair::TfrmQueryHisRepair(QWidget* parent) : TfrmBaseQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryHisRepair"));
    setWindowTitle(QStringLiteral("项目历史信息查询"));
    pnlTitle->show();
    lblCaption->setText(QStringLiteral("项目历史信息查询"));
    auto* row = new QWidget(pnlTitle);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("查询前"), row));
    Edit_Decimal = new QLineEdit(QStringLiteral("5"), row);
    Edit_Decimal->setObjectName(QStringLiteral("Edit_Decimal"));
    Edit_Decimal->setMaxLength(1);
    UpDown_Decimal = new QSpinBox(row);
    UpDown_Decimal->setObjectName(QStringLiteral("UpDown_Decimal"));
    UpDown_Decimal->setRange(1, 8);
    UpDown_Decimal->setValue(5);
    lay->addWidget(Edit_Decimal);
    lay->addWidget(UpDown_Decimal);
    lay->addWidget(new QLabel(QStringLiteral("次维修项目信息"), row));
    if (pnlTitle->layout())
        pnlTitle->layout()->addWidget(row);
    LoadCompanySelector(QString());
    // The spin box only writes its number into the edit, and the edit's textChanged does the
    // reload. A step from 5 to 6 sets the text to "6" and so runs one query.
    connect(UpDown_Decimal, &QSpinBox::valueChanged, this, [this](int v) {
        Edit_Decimal->setText(QString::number(v));
    });
    connect(Edit_Decimal, &QLineEdit::textChanged, this, [this] {
        if (HistoryLoaded)
            LoadHistory();
    });
    connect(cbxCompany, &QComboBox::activated, this, [this] {
        if (HistoryLoaded)
            LoadHistory();
    });
}

// The count comes from the edit, not from the spin box. Without an active data set the grid stays
// blank and the result is false.
bool TfrmQueryHisRepair::LoadHistory()
{
    bool ok = false;
    int n = Edit_Decimal->text().trimmed().toInt(&ok);
    // Text that is no number, an emptied edit included, counts as one visit.
    if (!ok)
        n = 1;
    CallRepairQuery(10026, {HistoryBillID, n}, QueryDataSet, GetSelectedCompanyID());
    MainGrid->ClearAllRows();
    int k = 0;
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++k;
            // Line k goes into row k, as row 0 takes no data, and one row is kept below it: at k =
            // 27 a grid of 28 rows grows to 29.
            if (MainGrid->RowCount() <= k + 1)
                MainGrid->SetRowCount(k + 2);
            MainGrid->SetGridCell(0, k, QString::number(k));
            int c = 1;
            for (const char* f : {"riLongName", "Date", "InMileage", "Number", "acLongName"})
                MainGrid->SetGridCell(c++, k, QueryDataSet.FieldByName(QLatin1String(f)).AsString());
            MainGrid->SetGridCell(6, k, RoundByKindText(3, QueryDataSet.FieldByName(QStringLiteral("DiscountSumTo")).AsFloat()));
        }
    // Drops the spare row but keeps at least 28 rows: 3 lines leave 28 rows, 40 lines leave 41.
    MainGrid->SetRowCount(qMax(28, k + 1));
    return k > 0;
}

void TfrmQueryHisRepair::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm_QX::keyPressEvent(e);
}

TfrmQueryHisRepair* ShowRepairItemHistory(int rightNo, int billId)
{
    auto* w = new TfrmQueryHisRepair;
    w->RightNo = rightNo;
    w->HistoryBillID = billId;
    w->MainGrid->SetupGridCols(7, {QStringLiteral("No"), QStringLiteral("riLongName"), QStringLiteral("Date"),
                                   QStringLiteral("InMileage"), QStringLiteral("Number"), QStringLiteral("acLongName"),
                                   QStringLiteral("DiscountSumTo")},
                               {QStringLiteral("行号"), QStringLiteral("项目名称"), QStringLiteral("进厂日期"), QStringLiteral("进厂里程"),
                                QStringLiteral("工单号"), QStringLiteral("账类"), QStringLiteral("工时金额")},
                               {}, {}, {}, {}, {});
    w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(6))->SetControlType(ctCurrency);
    w->MainGrid->LoadColCustom(QString());
    w->HistoryLoaded = true;
    // The result is not used, so the window opens even when no line came.
    w->LoadHistory();
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}
