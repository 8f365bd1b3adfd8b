/*
 * Searches one column of a grid for a text and moves the current row to the hit.
 * ShowGridFindDialog builds the dialog, fills it from the caller's remembered column, text and
 * direction, and either runs it or, on repeat, calls FindRow at once without showing it. The
 * button leads through bbFindClick to the same FindRow, which reports a miss itself and returns 0.
 * The direction numbers 0, 1 and 2 (whole grid, up, down) are the radio buttons' ids and are
 * shared by all these steps.
 */
#include "controls/grid/GridFind.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmGridFind::TfrmGridFind(TStringExGrid* grid) : QDialog(grid), grid_(grid)
{
    setObjectName(QStringLiteral("frmGridFind"));
    setWindowTitle(QStringLiteral("查找表格"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(285, 128);
    cbxColName = new QComboBox(this);
    cbxColName->setObjectName(QStringLiteral("cbxColName"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    bbFind = new QPushButton(QStringLiteral("查   找"), this);
    bbCancel = new QPushButton(QStringLiteral("取  消"), this);
    bbFind->setDefault(true);
    auto* box = new QGroupBox(QStringLiteral("方向"), this);
    auto* boxLay = new QHBoxLayout(box);
    rgDirection = new QButtonGroup(this);
    const char16_t* const dirs[] = {u"全局", u"向上", u"向下"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf16(dirs[i]), box);
        rgDirection->addButton(rb, i);
        boxLay->addWidget(rb);
    }
    rgDirection->button(0)->setChecked(true);
    auto* lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("指定列名"), this), 0, 0);
    lay->addWidget(cbxColName, 0, 1);
    lay->addWidget(bbFind, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("查找内容"), this), 1, 0);
    lay->addWidget(edtValue, 1, 1);
    lay->addWidget(bbCancel, 1, 2);
    lay->addWidget(box, 2, 0, 1, 3);
    connect(bbFind, &QPushButton::clicked, this, &TfrmGridFind::bbFindClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    int current = 0;
    for (int p = 0; p < grid->ColCount() && p < grid->GridCols().Count(); ++p) {
        if (grid->GetColWidths(p) == -1)
            continue;
        const TGridCol* gc = grid->GridCol(p);
        // The preselection is a position in the combo box, not a grid column: with column 1
        // hidden, current column 3 becomes item 2. If the current column is hidden, the first item
        // stays selected.
        if (p == grid->Col())
            current = cbxColName->count();
        cbxColName->addItem(gc->Caption2(), gc->ColIndex);
    }
    cbxColName->setCurrentIndex(current);
}

// checkedId() is -1 when no button is checked, which counts as the whole grid.
int TfrmGridFind::Direction() const { return qMax(0, rgDirection->checkedId()); }
void TfrmGridFind::SetDirection(int d)
{
    if (QAbstractButton* b = rgDirection->button(qBound(0, d, 2)))
        b->setChecked(true);
}

int TfrmGridFind::FindRow(int r, bool upward)
{
    const QString caption = QStringLiteral("提示");
    const QString text = edtValue->text();
    // Only the emptiness test trims; the search uses the text as typed, with its spaces, and is
    // case-sensitive.
    if (text.trimmed().isEmpty()) {
        GridMessage(caption, QStringLiteral("请输入正确的查找内容！"), TGridMsgKind::Question);
        return 0;
    }
    // The column is found by its design index, so moved or hidden columns are read correctly.
    const int col = cbxColName->currentIndex() < 0 ? -1 : grid_->GetColByColIndex(cbxColName->currentData().toInt());
    if (col >= 0) {
        if (upward) {
            for (int row = r - 1; row >= grid_->FixedRows(); --row)
                if (grid_->CellView(col, row).contains(text))
                    return row;
        } else {
            for (int row = r + 1; row < grid_->RowCount(); ++row)
                if (grid_->CellView(col, row).contains(text))
                    return row;
        }
    }
    GridMessage(caption, QStringLiteral("没有找到符合条件的数据！"), TGridMsgKind::Question);
    return 0;
}

void TfrmGridFind::bbFindClick()
{
    const int d = Direction();
    // FindRow starts beyond the given row, so the whole-grid search passes the row before the
    // first data row: with one fixed row it passes 0 and tests row 1 first.
    const int found = d == 1 ? FindRow(grid_->Row(), true)
                      : d == 2 ? FindRow(grid_->Row(), false)
                               : FindRow(grid_->FixedRows() - 1, false);
    if (found > 0)
        grid_->SetRow(found);
}

void ShowGridFindDialog(TStringExGrid* grid, bool repeat, int& findCol, QString& findText, int& direction)
{
    TfrmGridFind dlg(grid);
    if (repeat || !findText.isEmpty()) {
        // The remembered column is a combo box position; when it no longer fits, the grid's
        // current column stays chosen.
        if (findCol >= 0 && findCol < dlg.cbxColName->count())
            dlg.cbxColName->setCurrentIndex(findCol);
        dlg.SetDirection(direction);
        dlg.edtValue->setText(findText);
    }
    if (repeat) {
        // F3 goes on from the current row; upward only when the last search went upward.
        const int found = dlg.FindRow(grid->Row(), direction == 1);
        if (found > 0)
            grid->SetRow(found);
        return;
    }
    ExecGridDialog(dlg);
    // The choices are kept however the dialog was closed, cancel included.
    findCol = dlg.cbxColName->currentIndex();
    direction = dlg.Direction();
    findText = dlg.edtValue->text();
}
