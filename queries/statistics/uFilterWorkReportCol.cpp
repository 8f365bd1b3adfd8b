/*
 * Lets the user choose one grid column by its caption, for use in a chart. SelectChartColumn fills
 * the combo box from the grid, runs the dialog and turns the chosen entry back into a design
 * column. That last step relies on the entries following the design columns from 2 upward without
 * a gap.
 */
#include "queries/statistics/uFilterWorkReportCol.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TfrmFilterWorkReportCol::TfrmFilterWorkReportCol(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterWorkReportCol"));
    setWindowTitle(QStringLiteral("列选取"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("请选择图形比较列"), this));
    cbColName = new QComboBox(this);
    cbColName->setObjectName(QStringLiteral("cbColName"));
    root->addWidget(cbColName);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    root->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool SelectChartColumn(TStringExGrid& grid, QString& caption, int& column)
{
    TfrmFilterWorkReportCol dlg;
    for (int c = 2; c < grid.ColCount(); ++c) {
        // The design index is translated to the column's present position. The loop stops at the
        // first missing column instead of skipping it, since a skipped one would shift the later
        // entries against their column numbers.
        const int pos = grid.GetColByColIndex(c);
        if (pos < 0)
            break;
        const QString cap = grid.GridCol(pos)->Caption();
        // Keeps the part after the last '|': "销售数据|税额" becomes "税额", and a caption without '|'
        // stays whole.
        dlg.cbColName->addItem(cap.section(QLatin1Char('|'), -1));
    }
    dlg.cbColName->setCurrentIndex(dlg.cbColName->count() > 0 ? 0 : -1);
    // With an empty list the index is -1, so even an accepted dialog returns false.
    if (ExecModal(dlg) != QDialog::Accepted || dlg.cbColName->currentIndex() < 0)
        return false;
    caption = dlg.cbColName->currentText();
    // Undoes the loop's start at 2: entry 0 is design column 2, entry 3 is column 5.
    column = dlg.cbColName->currentIndex() + 2;
    return true;
}
