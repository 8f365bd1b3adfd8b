#pragma once
// TGridHelper gives a plain string grid editors chosen per cell: one shared drop-down combo
// (typed edit, detail button, list, grid, dates) or one check-box panel, placed over the
// current cell when it is selected, whose text goes back into the cell.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "controls/grid/GridTypes.h"

class QCheckBox;
class QFrame;
class QPainter;
class QRect;
class TExComboBox;
class TStringExGrid;

class TGridHelper : public QObject {
    Q_OBJECT
public:
    enum Kind {
        ekNone = 0,      // edit type 0: no editor; else a plain typed edit
        ekDetail = 1,    // edit with a detail button
        ekCheck = 2,     // centred check box, the cell holds "1" or "0"
        ekList = 3,
        ekGrid = 4,
        ekDate = 5,
        ekDateTime = 6,
        ekTextDate = 7,  // may stay empty
    };
    struct TCellEditor {
        int Col = 0;  // design index
        int Row = 0;  // negative: every row
        int Kind = 0;
        int EditType = 0;
        bool NoWriteBack = true;
    };

    using TLoadData = std::function<void(QObject* sender, TStringExGrid* grid, TExComboBox* combo)>;
    using TSelectedData = TLoadData;

    explicit TGridHelper(QObject* owner = nullptr);
    ~TGridHelper() override;

    TStringExGrid* Grid() const { return grid_; }
    // Hooks the grid's select, enter and draw handlers; the ones it had run after the helper's.
    void SetGrid(TStringExGrid* grid);
    TLoadData OnLoadData;
    TSelectedData OnSelectedData;

    void AddCellEditor(int col, int row, int kind, bool noWriteBack, int editType);
    // The first record in order of registration for the cell; kind 0, edit type 0 and
    // no write-back without one.
    TCellEditor FindCellEditor(int col, int row) const;

    // The editors, created on first use (null before).
    TExComboBox* ExComboBox() const;
    QFrame* CheckPanel() const;
    QCheckBox* CheckBox() const;
    int EditedCol() const { return editedCol_; }
    int EditedRow() const { return editedRow_; }
    const QString& LastText() const { return lastText_; }

protected:
    // A character typed at the grid while the combo stands over the current cell goes to it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class THelperComboBox;
    friend class THelperCheckPanel;
    friend class THelperCheckBox;

    void selectCell(int col, int row);
    void drawCell(QPainter& p, int col, int row, const QRect& rect);
    void placeOver(QWidget* w, int col, int row);
    void ensureCombo();
    void ensurePanel();
    void comboChanged();
    void buttonClicked(bool dblClick);
    // Enter and the arrow keys of the editors go to the grid; true when taken.
    bool editorKey(int key, Qt::KeyboardModifiers mods);
    void editorLeft();
    void checkClicked();
    void followScroll();

    QPointer<TStringExGrid> grid_;
    std::vector<TCellEditor> editors_;
    QPointer<TExComboBox> combo_;
    QPointer<QFrame> panel_;
    QPointer<QCheckBox> box_;
    bool busy_ = false;
    int editedCol_ = 0, editedRow_ = 0;
    QString lastText_;

    std::function<void(QObject*, int, int, bool&)> prevSelectCell_;
    TNotifyEvent prevEnter_;
    std::function<void(QObject*, QPainter&, int, int, const QRect&, TGridDrawState)> prevDrawCell_;
    TNotifyEvent prevTopLeft_;
};
