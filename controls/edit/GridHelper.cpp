/*
 * Lays editors over the current cell of a string grid: one shared combo for typed, list and date
 * cells, and one panel with a check box for 0/1 cells. SetGrid chains the helper in front of the
 * grid's own handlers, selectCell picks and fills the editor, and changes flow back through
 * comboChanged, checkClicked or editorLeft. The edited cell is remembered in editedCol_ and
 * editedRow_, with lastText_ as the text it should hold. Columns have two numberings: the position
 * on screen, and the design index (ColIndex) that editor entries, GetGridCell and SetGridCell use.
 */
#include "controls/edit/GridHelper.h"

#include "controls/edit/ExComboBox.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>

namespace {
const QString kDate = QStringLiteral("yyyy/MM/dd");
const QString kDateTime = QStringLiteral("yyyy/MM/dd hh:mm:ss");

// Kind 2 is the check box. Kind 0 needs the combo only when a value type is set: EditType 2
// (etFloat) gives a float edit without a button, while EditType 0 leaves the cell without an
// editor.
bool usesCombo(const TGridHelper::TCellEditor& e)
{
    return e.Kind == 1 || (e.Kind >= 3 && e.Kind <= 7) || (e.Kind == 0 && e.EditType != 0);
}

// The date (and time) of a text as the editors write it; an empty or unreadable text is now.
QString dateText(const QString& text, bool withTime)
{
    QDateTime v;
    if (text.trimmed().isEmpty() || !TCustomExGrid::ParseDateTimeText(text, v))
        v = QDateTime::currentDateTime();
    return v.toString(withTime ? kDateTime : kDate);
}

// How many objects under the parent already carry the word in their name, so that several
// helpers on one form give their editors distinct names.
int nameCount(const QWidget* parent, const QString& word)
{
    int n = 0;
    for (const QObject* o : parent->findChildren<QObject*>())
        if (o->objectName().contains(word))
            ++n;
    return n;
}

// These keys go from a focused editor to the grid, see editorKey.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Left || key == Qt::Key_Right;
}
} // namespace

// The shared combo: its keys, leaving and double click report to the helper.
class THelperComboBox : public TExComboBox {
public:
    THelperComboBox(TGridHelper* helper, QWidget* parent) : TExComboBox(parent), helper_(helper) {}
    // The editors are children of the grid's parent, not of the helper, so they can outlive it;
    // the pointer then turns null and the events fall through to the base class.
    QPointer<TGridHelper> helper_;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // While the drop-down is open its rows take the keys.
        if (!Dropped() && helper_ && helper_->editorKey(e->key(), e->modifiers())) {
            e->accept();
            return;
        }
        TExComboBox::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // The base class finishes its own leaving work first, because editorLeft reads the combo's
        // text.
        TExComboBox::focusOutEvent(e);
        if (helper_)
            helper_->editorLeft();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (helper_)
            helper_->buttonClicked(true);
        TExComboBox::mouseDoubleClickEvent(e);
    }
};

// Backs the check box across the whole cell and takes the focus for it. A press beside the box
// still toggles it, since click() emits the same clicked signal as a direct hit and so reaches
// checkClicked.
class THelperCheckPanel : public QFrame {
public:
    THelperCheckPanel(TGridHelper* helper, QWidget* parent) : QFrame(parent), helper_(helper) {}
    QPointer<TGridHelper> helper_;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QFrame::mousePressEvent(e);
        if (helper_ && helper_->box_)
            helper_->box_->click();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (helper_ && helper_->editorKey(e->key(), e->modifiers())) {
            e->accept();
            return;
        }
        QFrame::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QFrame::focusOutEvent(e);
        if (helper_)
            helper_->editorLeft();
    }
};

class THelperCheckBox : public QCheckBox {
public:
    THelperCheckBox(TGridHelper* helper, QWidget* parent) : QCheckBox(parent), helper_(helper) {}
    QPointer<TGridHelper> helper_;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (helper_ && helper_->editorKey(e->key(), e->modifiers())) {
            e->accept();
            return;
        }
        QCheckBox::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QCheckBox::focusOutEvent(e);
        if (helper_)
            helper_->editorLeft();
    }
};

TGridHelper::TGridHelper(QObject* owner) : QObject(owner) {}

// Detaching first gives the grid its handlers back. The combo may live on with the form, and its
// callbacks capture this helper, so they are cleared as well; the signal connections end with the
// QObject.
TGridHelper::~TGridHelper()
{
    SetGrid(nullptr);
    if (combo_) {
        combo_->OnBeforLoadData = nullptr;
        combo_->OnSelectedData = nullptr;
        combo_->OnButtonClick = nullptr;
    }
}

TExComboBox* TGridHelper::ExComboBox() const { return combo_; }
QFrame* TGridHelper::CheckPanel() const { return panel_; }
QCheckBox* TGridHelper::CheckBox() const { return box_; }

// Attaches to a grid, or detaches with null. Detaching puts back the handlers found at attach
// time, so a handler assigned to the grid in between is overwritten; set handlers before
// attaching.
void TGridHelper::SetGrid(TStringExGrid* grid)
{
    if (grid == grid_)
        return;
    if (grid_) {
        // Hand the grid its own handlers back, so that it never calls a helper that is gone.
        grid_->OnSelectCell = std::move(prevSelectCell_);
        grid_->OnEnter = std::move(prevEnter_);
        grid_->OnDrawCell = std::move(prevDrawCell_);
        grid_->OnTopLeftChanged = std::move(prevTopLeft_);
    }
    // A moved-from std::function has no defined content, so these are emptied explicitly; the
    // hooks below test them before calling.
    prevSelectCell_ = nullptr;
    prevEnter_ = nullptr;
    prevDrawCell_ = nullptr;
    prevTopLeft_ = nullptr;
    if (grid_)
        grid_->removeEventFilter(this);
    grid_ = grid;
    if (!grid)
        return;
    grid->installEventFilter(this);
    prevSelectCell_ = std::move(grid->OnSelectCell);
    prevEnter_ = std::move(grid->OnEnter);
    prevDrawCell_ = std::move(grid->OnDrawCell);
    prevTopLeft_ = std::move(grid->OnTopLeftChanged);
    // The helper moves its editor before the earlier handler runs, and leaves canSelect to that
    // handler.
    grid->OnSelectCell = [this](QObject* sender, int col, int row, bool& canSelect) {
        selectCell(col, row);
        if (prevSelectCell_)
            prevSelectCell_(sender, col, row, canSelect);
    };
    // Gaining the focus shows the current cell's editor.
    grid->OnEnter = [this](QObject* sender) {
        // selectCell may itself give the focus to the grid; busy_ keeps that from starting a
        // second selection inside the first.
        if (!busy_ && grid_) {
            bool canSelect = true;
            const int col = grid_->Col(), row = grid_->Row();
            selectCell(col, row);
            if (prevSelectCell_)
                prevSelectCell_(grid_, col, row, canSelect);
        }
        if (prevEnter_)
            prevEnter_(sender);
    };
    grid->OnDrawCell = [this](QObject* sender, QPainter& p, int col, int row, const QRect& rect, TGridDrawState st) {
        drawCell(p, col, row, rect);
        if (prevDrawCell_)
            prevDrawCell_(sender, p, col, row, rect, st);
    };
    grid->OnTopLeftChanged = [this](QObject* sender) {
        followScroll();
        if (prevTopLeft_)
            prevTopLeft_(sender);
    };
}

// Typing while the grid has the focus goes on in the visible combo.
bool TGridHelper::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a grid being destroyed still sends events, and then is no grid.
    if (event->type() != QEvent::KeyPress || watched != grid_ || !combo_ || combo_->isHidden())
        return QObject::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const QString text = k->text();
    // Backspace (8) and characters from 32 up count as typing; Return (13) and Escape (27) stay
    // with the grid, and so do Ctrl combinations.
    const bool typed = !text.isEmpty() && (text[0].unicode() == 8 || text[0].unicode() >= 32) &&
                       !(k->modifiers() & Qt::ControlModifier);
    // The combo must belong to the grid's current cell, or the key would change another one.
    if (!typed || grid_->GetCurColIndex() != editedCol_ || grid_->Row() != editedRow_)
        return QObject::eventFilter(watched, event);
    combo_->setFocus();
    // The key was aimed at the grid, so moving the focus is not enough: it is delivered by hand,
    // and returning true keeps the grid from handling it too.
    QCoreApplication::sendEvent(combo_, k);
    return true;
}

void TGridHelper::AddCellEditor(int col, int row, int kind, bool noWriteBack, int editType)
{
    editors_.push_back({col, row, kind, editType, noWriteBack});
}

// The first match wins, and a negative row matches the whole column. An entry for a single row
// must therefore be added before the entry for its column.
TGridHelper::TCellEditor TGridHelper::FindCellEditor(int col, int row) const
{
    for (const TCellEditor& e : editors_)
        if (e.Col == col && (e.Row == row || e.Row < 0))
            return e;
    TCellEditor none;
    none.Col = col;
    none.Row = row;
    return none;
}

// Takes the on-screen column. The editors are siblings of the grid, so the cell's viewport
// coordinates are mapped to the common parent.
void TGridHelper::placeOver(QWidget* w, int col, int row)
{
    if (!grid_ || col < 0)
        return;
    const QRect cell = grid_->CellRect(col, row);
    // A cell scrolled out of sight has no rectangle; the editor follows when it scrolls in.
    if (cell.isEmpty() && !w->isHidden())
        return;
    const QPoint at = grid_->viewport()->mapTo(grid_->parentWidget(), cell.topLeft());
    w->setGeometry(at.x(), at.y(), cell.width(), cell.height());
}

// Builds the combo on first need and keeps it for later cells. Without a parent widget on the grid
// none is made, and selectCell then falls back to showing no editor.
void TGridHelper::ensureCombo()
{
    if (combo_ || !grid_ || !grid_->parentWidget())
        return;
    QWidget* parent = grid_->parentWidget();
    const QString word = QStringLiteral("HelperExComboBox");
    auto* c = new THelperComboBox(this, parent);
    c->setObjectName(word + QString::number(nameCount(parent, word)));
    c->hide();
    combo_ = c;
    connect(c, &QLineEdit::textChanged, this, &TGridHelper::comboChanged);
    c->OnBeforLoadData = [this](QObject*) {
        if (OnLoadData)
            OnLoadData(this, grid_, combo_);
    };
    c->OnSelectedData = [this](QObject*) {
        if (OnSelectedData)
            OnSelectedData(this, grid_, combo_);
    };
    c->OnButtonClick = [this](QObject*) { buttonClicked(false); };
}

void TGridHelper::ensurePanel()
{
    if (panel_ || !grid_ || !grid_->parentWidget())
        return;
    QWidget* parent = grid_->parentWidget();
    const QString word = QStringLiteral("HelperCheckBox");
    // Counted once, before either object is named, so panel and box share a number. Both names
    // contain the word, so pairs under one parent are numbered 0, 2, 4.
    const QString n = QString::number(nameCount(parent, word));
    auto* panel = new THelperCheckPanel(this, parent);
    panel->setObjectName(QStringLiteral("Panel") + word + n);
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setAutoFillBackground(true);
    panel->hide();
    auto* box = new THelperCheckBox(this, panel);
    box->setObjectName(word + n);
    panel_ = panel;
    box_ = box;
    // clicked, unlike toggled, is not emitted by setChecked, so loading a cell's state in
    // selectCell does not write to the grid.
    connect(box, &QCheckBox::clicked, this, &TGridHelper::checkClicked);
}

// Finishes the cell being left, then shows, fills and focuses the editor of the new one, or hides
// both editors. col is the on-screen position.
void TGridHelper::selectCell(int col, int row)
{
    if (!grid_)
        return;
    // Mutes comboChanged while the combo is cleared and refilled below; otherwise those texts
    // would be written to the grid's current cell.
    busy_ = true;
    int design = 0;
    if (!grid_->ReadOnly()) {
        // The edited cell gets the editor's last text back, whatever a handler did to it.
        const TCellEditor left = FindCellEditor(editedCol_, editedRow_);
        // Skipped for NoWriteBack entries, for cells without the combo, for row 0, and for a row
        // or column that is no longer there.
        if (!left.NoWriteBack && usesCombo(left) && editedRow_ > 0 && editedRow_ < grid_->RowCount() &&
            grid_->GetColByColIndex(editedCol_) >= 0 && grid_->GetGridCell(editedCol_, editedRow_) != lastText_)
            grid_->SetGridCell(editedCol_, editedRow_, lastText_);

        const bool inCells = col >= 0 && col < grid_->GridCols().Count() && row >= grid_->FixedRows() &&
                             row < grid_->RowCount();
        design = col >= 0 && col < grid_->GridCols().Count() ? grid_->GridCol(col)->ColIndex : col;
        // Fixed rows and positions outside the grid get a blank entry, which leads to the branch
        // that hides both editors.
        const TCellEditor e = inCells ? FindCellEditor(design, row) : TCellEditor{design, row, 0, 0, true};
        if (usesCombo(e)) {
            ensureCombo();
        } else if (e.Kind == 2) {
            ensurePanel();
        }
        if (usesCombo(e) && combo_) {
            placeOver(combo_, col, row);
            combo_->FocusColor = QApplication::palette().color(QPalette::Base);
            // Emptied before the type and style change, so that they do not meet the previous
            // cell's text.
            combo_->setText(QString());
            // The registered number is clamped to the enum: 9 would become etDate (4).
            combo_->SetEditType(TEditType(qBound(0, e.EditType, int(etDate))));
            // Indexed by Kind, so a new kind needs an entry here as well as in usesCombo. The
            // entry for Kind 2 is a filler, as that kind uses the panel.
            static const TExComboBoxStyle styles[8] = {ecsNone, ecsNone, ecsNone, ecsList,
                                                       ecsGrid, ecsDate, ecsDateTime, ecsTextDate};
            combo_->SetExStyle(styles[e.Kind]);
            combo_->Button().SetGlyphMode(e.Kind == 1 ? bmDETAIL : bmDOWN);
            combo_->Button().SetVisible(e.Kind != 0);
            QString text = grid_->GetGridCell(design, row);
            // Numbers are shown normalised. The grid is not written here, but lastText_ takes the
            // normalised text, so moving to another cell stores it unless NoWriteBack is set.
            if (e.EditType == etInteger)
                text = QString::number(ParseInt(text));
            else if (e.EditType == etFloat)
                text = FloatToStr(TCustomExEdit::TextToFloatDef(text, 0));
            // Kinds 5 and 6 are stored at once: just selecting an empty cell fills in the current
            // date, or date and time. Kind 7 leaves it empty.
            if (e.Kind == 5 || e.Kind == 6) {
                text = dateText(text, e.Kind == 6);
                grid_->SetGridCell(design, row, text);
            }
            combo_->setText(text);
            lastText_ = text;
            combo_->show();
            combo_->raise();
            if (panel_)
                panel_->hide();
            combo_->setFocus();
            // As the grid's own editor does: the first key typed replaces the cell's text.
            combo_->selectAll();
        } else if (e.Kind == 2 && panel_) {
            placeOver(panel_, col, row);
            QColor colour = grid_->Color.isValid() ? grid_->Color : grid_->palette().color(QPalette::Base);
            // The panel covers the cell, so it copies the row's colour: with zebra on, row 4 takes
            // ZebraColor and row 3 the grid's colour.
            if (grid_->DrawZebra && row % 2 == 0 && grid_->ZebraColor.isValid())
                colour = grid_->ZebraColor;
            QPalette pal = panel_->palette();
            pal.setColor(QPalette::Window, colour);
            panel_->setPalette(pal);
            // Exactly "1" is checked; an empty cell or other text shows as unchecked.
            box_->setChecked(grid_->GetGridCell(design, row) == QLatin1String("1"));
            box_->adjustSize();
            box_->move((panel_->width() - box_->width()) / 2, (panel_->height() - box_->height()) / 2);
            panel_->show();
            panel_->raise();
            if (combo_)
                combo_->hide();
            panel_->setFocus();
        } else {
            if (combo_)
                combo_->hide();
            if (panel_)
                panel_->hide();
            grid_->setFocus();
        }
    }
    busy_ = false;
    // Set last, because hiding the old editor above can trigger editorLeft, which must still find
    // the cell being left. On a read-only grid the column becomes 0, which editorLeft ignores.
    editedCol_ = design;
    editedRow_ = row;
}

void TGridHelper::followScroll()
{
    if (!grid_)
        return;
    // Looked up afresh from the design index, as the on-screen position can differ from the one at
    // selection time; a negative result makes placeOver do nothing.
    const int col = grid_->GetColByColIndex(editedCol_);
    if (combo_ && !combo_->isHidden())
        placeOver(combo_, col, editedRow_);
    if (panel_ && !panel_->isHidden())
        placeOver(panel_, col, editedRow_);
}

// Shows check cells that have no editor over them as a tick or a blank, in place of their 0/1
// text.
void TGridHelper::drawCell(QPainter& p, int col, int row, const QRect& rect)
{
    if (!grid_ || col >= grid_->GridCols().Count() || row < grid_->FixedRows())
        return;
    const int design = grid_->GridCol(col)->ColIndex;
    if (FindCellEditor(design, row).Kind != 2)
        return;
    p.fillRect(rect, p.brush());
    if (grid_->Cells(col, row) == QLatin1String("1")) {
        // Starts the tick 4 pixels left of the centre: left 100 and width 60 give 130 - 4 = 126.
        const int x = qRound((rect.left() + rect.left() + rect.width()) / 2.0) - 4;
        p.drawText(QRect(x, rect.top() + 2, rect.width(), rect.height()), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("√"));
    }
}

// Stores the combo's text on each change, into the grid's current cell.
void TGridHelper::comboChanged()
{
    if (busy_ || !grid_ || !combo_ || combo_->isHidden())
        return;
    const int design = grid_->GetCurColIndex();
    const int row = grid_->Row();
    if (design < 0 || row < grid_->FixedRows() || row >= grid_->RowCount())
        return;
    grid_->SetGridCell(design, row, combo_->text());
    // Read back from the grid, since selectCell later compares lastText_ with what the grid
    // returns.
    lastText_ = grid_->GetGridCell(design, row);
}

// Runs the grid's handler for the button or the double click, then takes over a value it put into
// the cell.
void TGridHelper::buttonClicked(bool dblClick)
{
    if (!grid_)
        return;
    const int design = grid_->GetCurColIndex();
    const int row = grid_->Row();
    if (design < 0)
        return;
    const QString before = grid_->GetGridCell(design, row);
    if (dblClick) {
        if (grid_->OnDblClick)
            grid_->OnDblClick(grid_);
    } else if (grid_->OnButtonClick) {
        grid_->OnButtonClick(grid_);
    }
    // The handler may have detached the grid, so it is tested again.
    if (!grid_ || !combo_)
        return;
    const QString after = grid_->GetGridCell(design, row);
    // Setting the text runs comboChanged, which also updates lastText_; without this, the next
    // selection would put the old text back over the handler's value.
    if (after != before)
        combo_->setText(after);
}

// Returns true when the grid took the key, and the editor then drops it; Left and Right thus move
// between cells, not within the text.
bool TGridHelper::editorKey(int key, Qt::KeyboardModifiers mods)
{
    if (!grid_ || !isNavigationKey(key))
        return false;
    // KeyDown gets a copy, so the test for Return below still sees the key that was pressed.
    int k = key;
    grid_->KeyDown(k, mods);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_ && grid_->AutoNext) {
        const int design = grid_->GetCurColIndex();
        const int row = grid_->Row();
        // With AutoNext, Return goes to the next design column, and from the last one to the first
        // unfixed column of the next row. With 5 columns, index 2 leads to 3, and index 4 in row 2
        // leads to row 3; in the last row it stays.
        if (design >= grid_->ColCount() - 1) {
            if (row < grid_->RowCount() - 1)
                grid_->FocusCell(grid_->FixedCols(), row + 1, true);
        } else {
            const int next = grid_->GetColByColIndex(design + 1);
            if (next >= 0)
                grid_->FocusCell(next, row, true);
        }
    }
    return true;
}

void TGridHelper::checkClicked()
{
    if (!grid_ || !panel_ || panel_->isHidden())
        return;
    const int design = grid_->GetCurColIndex();
    const int row = grid_->Row();
    if (design < 0 || row < grid_->FixedRows() || row >= grid_->RowCount())
        return;
    grid_->SetGridCell(design, row, box_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Rewrites date cells in their final form when the focus leaves an editor; other kinds were
// already stored by comboChanged or checkClicked. Row 0 and design column 0 are passed over.
void TGridHelper::editorLeft()
{
    if (!grid_ || editedCol_ <= 0 || editedRow_ <= 0 || editedRow_ >= grid_->RowCount() ||
        grid_->GetColByColIndex(editedCol_) < 0)
        return;
    const TCellEditor e = FindCellEditor(editedCol_, editedRow_);
    const QString text = combo_ ? combo_->text() : QString();
    QString written;
    bool write = true;
    if (e.Kind == 5 || e.Kind == 6)
        written = dateText(text, e.Kind == 6);
    else if (e.Kind == 7)
        written = text.trimmed().isEmpty() ? QString() : dateText(text, false);
    else
        write = false;
    if (write) {
        grid_->SetGridCell(editedCol_, editedRow_, written);
        // What was written is what the editor left; a later selection must not undo it.
        lastText_ = written;
    }
    grid_->ShowEditor();
}
