/*
 * Lets the user rename, show and hide the columns of a grid, working on a copy: each row of
 * CustomGrid describes one column of grid_. The buttons and the layout box change only these rows;
 * sbSaveClick alone writes them back to grid_, stores the layout and closes the dialog. A row
 * finds its column through the ColIndex in a hidden cell, since positions in grid_ can change.
 * Code that rewrites cells while the editor may be open ends with syncEditor. Reverting erases the
 * stored layout, resets the rows and then takes the same path as saving.
 */
#include "controls/grid/GridCustom.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/IniFile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGridCustom::TfrmGridCustom(TStringExGrid* grid) : QDialog(grid), grid_(grid)
{
    setObjectName(QStringLiteral("frmGridCustom"));
    setWindowTitle(QStringLiteral("自定义表格列"));
    resize(400, 307);
    CustomGrid = new TStringExGrid(this);
    CustomGrid->setObjectName(QStringLiteral("CustomGrid"));
    CustomGrid->CanHeaderMenu = false;
    CustomGrid->SortOptions.CanSort = false;
    CustomGrid->DrawZebra = false;
    // The columns must exist before the loop, as GridCol raises EListError for a position outside
    // the collection.
    CustomGrid->SetColCount(6);
    CustomGrid->SetFixedCols(1);
    const char16_t* const captions[] = {u"序列", u"默认名称", u"用户名称", u"显示", u"列名", u"固定列"};
    const int widths[] = {29, 104, 105, 30, 41, 43};
    for (int c = 0; c < 6; ++c) {
        TGridCol* gc = CustomGrid->GridCol(c);
        gc->SetCaption(QString::fromUtf16(captions[c]));
        gc->ColIndex = c;
        CustomGrid->SetColWidths(c, widths[c]);
    }
    CustomGrid->GridCol(colNo)->SetReadOnly(true);
    CustomGrid->GridCol(colDefault)->SetReadOnly(true);
    CustomGrid->SetColColor(colDefault, palette().color(QPalette::Button));
    CustomGrid->GridCol(colVisible)->SetControlType(ctCheck);
    CustomGrid->GridCol(colIndex)->SetDataTypePro(dpInteger);
    // A fixed-visible column cannot be hidden in the first three layouts.
    CustomGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        // Read-only belongs to a whole column, not to a cell, so it is set afresh for the row
        // whenever a cell of the visible column is selected. A row with fixed "1" is locked in
        // entries 0 to 2 of the layout box and free in 3 and 4.
        if (col != CustomGrid->GetColByColIndex(colVisible))
            return;
        const bool fixed = CustomGrid->GetGridCell(colFixed, row) == QLatin1String("1");
        CustomGrid->GridCol(col)->SetReadOnly(cbxColSetup->currentIndex() < 3 && fixed);
    };

    auto button = [this](const QString& text, const char* name, const QString& hint = QString()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        return b;
    };
    sbRevert = button(QStringLiteral("恢复配置"), "sbRevert", QStringLiteral("恢复到默认"));
    sbAllName = button(QStringLiteral("默认名称"), "sbAllName");
    sbAllVisible = button(QStringLiteral("全部显示"), "sbAllVisible");
    sbAllNoVisible = button(QStringLiteral("最少显示"), "sbAllNoVisible", QStringLiteral("最少显示列"));
    sbSave = button(QStringLiteral("保　存(&S)"), "sbSave");
    sbClose = button(QStringLiteral("取　消(&C)"), "sbClose");
    cbxColSetup = new QComboBox(this);
    cbxColSetup->setObjectName(QStringLiteral("cbxColSetup"));
    cbxColSetup->addItems({QStringLiteral("样式 一"), QStringLiteral("样式 二"), QStringLiteral("样式 三"),
                           QStringLiteral("样式 四"), QStringLiteral("样式 五")});
    auto* right = new QVBoxLayout;
    // The casts give the braced list one element type, which the loop needs; its order is the
    // order from top to bottom.
    for (QWidget* w : {static_cast<QWidget*>(sbRevert), static_cast<QWidget*>(sbAllName),
                       static_cast<QWidget*>(sbAllVisible), static_cast<QWidget*>(sbAllNoVisible),
                       static_cast<QWidget*>(cbxColSetup), static_cast<QWidget*>(sbSave),
                       static_cast<QWidget*>(sbClose)}) {
        w->setFixedWidth(75);
        right->addWidget(w);
    }
    right->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(CustomGrid, 1);
    lay->addLayout(right);
    connect(sbRevert, &QPushButton::clicked, this, &TfrmGridCustom::sbRevertClick);
    connect(sbAllName, &QPushButton::clicked, this, &TfrmGridCustom::sbAllNameClick);
    connect(sbAllVisible, &QPushButton::clicked, this, &TfrmGridCustom::sbAllVisibleClick);
    connect(sbAllNoVisible, &QPushButton::clicked, this, &TfrmGridCustom::sbAllNoVisibleClick);
    connect(sbSave, &QPushButton::clicked, this, &TfrmGridCustom::sbSaveClick);
    // Rejecting needs no undo, because nothing has reached grid_ before a save.
    connect(sbClose, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the layout box, which it sets and which the OnSelectCell handler reads when the
    // current cell moves.
    FillRows();
    // Editing comes on once the rows are in, so that no editor holds a text of before.
    CustomGrid->SetOptions(CustomGrid->Options() + goEditing + goAlwaysShowEditor + goColSizing);
    // The activated signal comes only from a choice by the user, so setCurrentIndex in FillRows
    // does not load a layout over the rows.
    connect(cbxColSetup, &QComboBox::activated, this, &TfrmGridCustom::LayoutChosen);
}

void TfrmGridCustom::FillRows()
{
    Reverted = false;
    CustomGrid->HideCol(CustomGrid->GetColByColIndex(colIndex));
    CustomGrid->HideCol(CustomGrid->GetColByColIndex(colFixed));
    cbxColSetup->setCurrentIndex(qBound(0, grid_->LayoutNo, 4));
    std::vector<const TGridCol*> cols;
    // Goes by design index rather than position, so columns the user has moved are still listed in
    // design order. Indexes without a column and system columns get no row.
    for (int di = grid_->PrintFixCols; di < grid_->ColCount(); ++di) {
        const int p = grid_->GetColByColIndex(di);
        if (p >= 0 && !grid_->GridCol(p)->IsSystemID)
            cols.push_back(grid_->GridCol(p));
    }
    CustomGrid->SetRowCount(int(cols.size()) + 1);
    // The current cell first: moving it later would store the editor's empty text.
    CustomGrid->SetCol(CustomGrid->GetColByColIndex(colUser));
    CustomGrid->ClearAllRows();
    int row = 1;
    for (const TGridCol* gc : cols) {
        // Widths go by position, so the design index is turned back into one; a width of -1 marks
        // a hidden column.
        const int p = grid_->GetColByColIndex(gc->ColIndex);
        CustomGrid->SetGridCell(colDefault, row, gc->DefaultCaption.isEmpty() ? gc->Caption() : gc->DefaultCaption);
        CustomGrid->SetGridCell(colUser, row, gc->Caption());
        CustomGrid->SetGridCell(colIndex, row, QString::number(gc->ColIndex));
        CustomGrid->SetGridCell(colVisible, row, grid_->GetColWidths(p) == -1 ? QStringLiteral("0") : QStringLiteral("1"));
        CustomGrid->SetGridCell(colFixed, row, gc->IsFixedVisible ? QStringLiteral("1") : QStringLiteral("0"));
        ++row;
    }
    CustomGrid->SortOptions.SortDirection = sdAscending;
    CustomGrid->SortByCol(CustomGrid->GetColByColIndex(colIndex));
    // Numbered only after the sort, so that 1, 2, 3 follow the final order of the rows.
    for (int r = 1; r < CustomGrid->RowCount(); ++r)
        CustomGrid->SetGridCell(colNo, r, QString::number(r));
}

namespace {
// After the program changed cells, the open editor shows the current cell's new text, so that
// it does not write back the old one.
void syncEditor(TStringExGrid* g)
{
    if (g->InplaceEditor())
        g->InplaceEditor()->SetTextSilently(g->GetEditText(g->Col(), g->Row()));
}
} // namespace

void TfrmGridCustom::sbAllNameClick()
{
    for (int r = 1; r < CustomGrid->RowCount(); ++r)
        CustomGrid->SetGridCell(colUser, r, CustomGrid->GetGridCell(colDefault, r));
    syncEditor(CustomGrid);
}

void TfrmGridCustom::sbAllVisibleClick()
{
    for (int r = 1; r < CustomGrid->RowCount(); ++r)
        CustomGrid->SetGridCell(colVisible, r, QStringLiteral("1"));
    syncEditor(CustomGrid);
}

void TfrmGridCustom::sbAllNoVisibleClick()
{
    // Starts at row 2, so the first listed column keeps its setting; fixed-visible columns keep
    // theirs through the test below.
    for (int r = 2; r < CustomGrid->RowCount(); ++r)
        if (CustomGrid->GetGridCell(colFixed, r) == QLatin1String("0"))
            CustomGrid->SetGridCell(colVisible, r, QStringLiteral("0"));
    syncEditor(CustomGrid);
}

void TfrmGridCustom::LayoutChosen(int index)
{
    // Default names and full visibility come first as the base, so a layout that is absent or does
    // not fit leaves the rows in that state, and columns it does not mention keep it.
    sbAllNameClick();
    sbAllVisibleClick();
    const TIniFile ini(GridLayoutFileName(), false);
    const QString section = grid_->LayoutKey + QLatin1Char('_') + QString::number(index);
    const int n = ini.ReadInteger(section, QStringLiteral("ColCount"), 0);
    // A layout stored for another number of columns is ignored, as its lists would describe a
    // different set.
    if (n <= 0 || n != grid_->ColCount())
        return;
    const QStringList idx = ini.ReadString(section, QStringLiteral("ColIndex")).split(QLatin1Char(','));
    const QStringList caps = ini.ReadString(section, QStringLiteral("ColCaption")).split(QLatin1Char(','));
    const QStringList vis = ini.ReadString(section, QStringLiteral("ColVisibe")).split(QLatin1Char(','));
    // The three lists run in parallel: entry k of each describes the same column. With indexes
    // "3,1" the second caption goes to the row whose ColIndex is 1, wherever that row stands.
    for (int k = 0; k < idx.size(); ++k) {
        bool ok = false;
        int di = idx[k].trimmed().toInt(&ok);
        if (!ok)
            di = -1;
        // Skips index 0 as well as entries that are not numbers, which were turned into -1 above.
        if (di <= 0)
            continue;
        for (int r = 1; r < CustomGrid->RowCount(); ++r) {
            if (CustomGrid->GetGridCell(colIndex, r) != QString::number(di))
                continue;
            // A list shorter than the indexes is allowed; the columns past its end keep the
            // default set above.
            if (k < caps.size())
                CustomGrid->SetGridCell(colUser, r, caps[k]);
            if (k < vis.size())
                CustomGrid->SetGridCell(colVisible, r, vis[k]);
            break;
        }
    }
    syncEditor(CustomGrid);
}

void TfrmGridCustom::sbSaveClick()
{
    // What the user typed in the open cell editor counts.
    if (CustomGrid->InplaceEditor() && CustomGrid->InplaceEditor()->isVisible())
        CustomGrid->UpdateText();
    bool any = false;
    for (int r = 1; r < CustomGrid->RowCount(); ++r)
        any = any || CustomGrid->GetGridCell(colVisible, r) == QLatin1String("1");
    // Checked before grid_ is touched, so a refused save leaves it as it was and the dialog open.
    if (!any) {
        GridMessage(QStringLiteral("提示"), QStringLiteral("至少显示一列，不能所有列都隐藏！"), TGridMsgKind::Information);
        return;
    }
    // Holds until EndUpdate below; an early return added between the two would leave the pair
    // unbalanced.
    grid_->BeginUpdate();
    for (int r = 1; r < CustomGrid->RowCount(); ++r) {
        bool ok = false;
        const int di = CustomGrid->GetGridCell(colIndex, r).toInt(&ok);
        const int p = ok ? grid_->GetColByColIndex(di) : -1;
        if (p < 0)
            continue;
        grid_->GridCol(p)->SetCaption(CustomGrid->GetGridCell(colUser, r).left(255));
        bool vok = false;
        const int v = CustomGrid->GetGridCell(colVisible, r).toInt(&vok);
        // Only a readable 0 hides the column; an empty or unreadable cell shows it.
        if (vok && v == 0)
            grid_->HideCol(p);
        else
            grid_->ShowCol(p);
    }
    if (Reverted) {
        // The visible columns go back into design order.
        for (int p = 0; p < grid_->ColCount() - 1; ++p) {
            // The pass ends at the first hidden column it reaches.
            if (grid_->GetColWidths(p) < 0)
                break;
            const int here = grid_->GridCol(p)->ColIndex;
            int best = -1;
            for (int q = p + 1; q < grid_->ColCount(); ++q) {
                if (grid_->GetColWidths(q) < 0)
                    continue;
                const int di = grid_->GridCol(q)->ColIndex;
                // Picks the nearest higher design index among the visible columns to the right.
                // With indexes 0 3 1 2, p = 0 finds 1 and moves it to position 1, giving 0 1 3 2;
                // p = 1 finds 2, giving 0 1 2 3. Position 0 is the starting point and is not
                // moved.
                if (di > here && (best < 0 || di < grid_->GridCol(best)->ColIndex))
                    best = q;
            }
            // Also false when nothing was found (-1) or when the right column already follows.
            if (best > p + 1)
                grid_->MoveColumn(best, p + 1, false);
        }
    }
    grid_->AutoFitColWidths();
    // The box reports -1 when nothing is chosen, which counts as the first layout.
    grid_->LayoutNo = qMax(0, cbxColSetup->currentIndex());
    grid_->SaveColCustom();
    grid_->EndUpdate();
    grid_->viewport()->update();
    accept();
}

void TfrmGridCustom::sbRevertClick()
{
    if (!GridMessage(QStringLiteral("提示"),
                     QStringLiteral("注意：恢复配置要退出当前窗口才能生效。\r你确认要恢复所有配置为默认配置吗？"),
                     TGridMsgKind::Question, true))
        return;
    TIniFile ini(GridLayoutFileName(), false);
    // The section name is built as in LayoutChosen, so only the layout chosen in the box is
    // erased.
    ini.EraseSection(grid_->LayoutKey + QLatin1Char('_') + QString::number(qMax(0, cbxColSetup->currentIndex())));
    ini.UpdateFile();
    // Must be set before sbSaveClick, which restores the design order only when it finds this
    // flag.
    Reverted = true;
    sbAllNameClick();
    sbAllVisibleClick();
    sbSaveClick();
}

bool ShowGridCustomDialog(TStringExGrid* grid)
{
    TfrmGridCustom dlg(grid);
    ExecGridDialog(dlg);
    // Tells whether the layout was reverted, not whether it was saved: a plain save and a cancel
    // both give false.
    return dlg.Reverted;
}
