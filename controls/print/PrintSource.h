#pragma once
// What a print run reads of a window, as plain values: the header controls with their place,
// text and Tag, and the printable grids with their columns and cells. CollectPrintForm fills it
// from a live window; a grid enters through the grid reader.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

enum class TPrintControlKind { Label, Edit, Combo, DatePicker, CheckBox, Grid };

struct TPrintControl {
    QString Name;
    QString ParentName;
    quintptr ParentKey = 0;  // identity of the parent (names may repeat or be empty)
    QString ClassName;
    TPrintControlKind Kind = TPrintControlKind::Label;
    QString Text;  // label caption, edit or combo text, check box caption, date as YYYY-MM-DD
    bool Checked = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;  // in the parent
    int X = 0, Y = 0;  // the left edge and the vertical centre in window coordinates
    int Tag = 0;
    QFont Font;
    bool Printable = true;
    int Grid = -1;  // index into TPrintFormData::Grids for a grid
};

// Column kinds as the print data distinguishes them.
enum class TPrintColumnType { String, Integer, Decimal, Quantity, Price, Currency, Other };

struct TPrintGridColumn {
    QString Caption;  // the whole caption, "|" between the upper and lower text
    QString Upper;    // upper and lower header texts, ";" line marks still in, "-" as "_"
    QString Lower;
    int Width = 64;
    int Alignment = 0;  // Qt::Alignment of the cells
    TPrintColumnType Type = TPrintColumnType::String;
    bool IsSystemID = false;
    bool SaveColCustom = true;  // false: a generated colour or size column
    int PrintFlag = 0;
    // The footer shows a total the window gave (Total, possibly empty), not the sum of the cells.
    bool FixedTotal = false;
    QString Total;
};

struct TPrintGridData {
    QString Name;
    QString Hint;  // the table name of the grid's rows
    QFont Font;
    int PrintFixCols = 0;
    bool DrawFooter = false;
    int PrintFlag = 0;  // grid level: 1 lets a grid that links to this one print its columns
    std::vector<TPrintGridColumn> Columns;
    std::vector<QStringList> Cells;  // Cells[row][position]; row 0 is the header row
    std::shared_ptr<TPrintGridData> LinkGrid;

    int RowCount() const { return int(Cells.size()); }
    int ColCount() const { return int(Columns.size()); }
    QString Cell(int position, int row) const;
};

struct TPrintFormData {
    QString Caption;
    std::vector<TPrintControl> Controls;  // in the window's component order
    std::vector<TPrintGridData> Grids;
};

// A control takes part when it and every parent up to the window are visible and tagged
// outside 99..999, or when its own Tag is 102, 112 or 113. The Tag is the "Tag" property.
bool IsPrintableWidget(const QWidget* control, const QWidget* form);
int WidgetTag(const QWidget* w);

// Reads a grid widget into print data; false when the widget is no grid. Without a reader of
// its own the print code reads TStringExGrid (GridPrintAdapter.h).
using TPrintGridReader = std::function<bool(QWidget* widget, TPrintGridData& out)>;
TPrintGridReader SetPrintGridReader(TPrintGridReader reader);
TPrintFormData CollectPrintForm(QWidget* form);
