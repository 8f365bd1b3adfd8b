#pragma once
// The logical columns of every goods bill's detail grid: 62 columns plus N colour/size quantity
// columns after column 15. Code addresses a column through BillColumn(k), never by a literal
// design index, so that a colour/size layout shifts every later column for every form at once.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

namespace ycb::bills {

inline constexpr int kBillLogicalColumns = 62; // 0 .. 61

// N, the design index of logical column k and the grid's column count, process-wide.
int ColorSizeColumnCount();
int BillColumn(int logical);
int BillColumnCount();
// Grid mode 1-4 and a count (-1: from the mode; modes 2 and 3 take `maxSizesOrColours`).
void SetBillGridColumnLayout(int gridMode, int count, int maxSizesOrColours = 0);
// Logical columns a form adds after column 61, at design index k + N; every layout starts without
// them (SetBillGridColumnLayout), so only the form that sets them after its layout has them.
int BillExtraColumnCount();
void SetBillExtraColumnCount(int count);

enum class BillColumnEditor {
    None,
    Button,
    Date,
    DateMonth,
    CheckBox,
    Combo,
};
enum class BillColumnData {
    Text,
    OrderNo,
    Quantity,
    Price,
    Amount, // currency editor
    Discount,
    TaxRate,
};

// What the column rules read of the session.
struct BillGridSettings {
    std::function<bool(int option)> option;
    std::function<bool(int function, int kind)> right;
    int posSimpleMode = 0;
    bool usePos = false;       // parameter UsePos is "True"
    int posMode = 0;
    int figureMode = 0;        // BillFigureMode
    QString posName = QStringLiteral("货位");
    QString industry = QStringLiteral("QX");
    QString shelfLifeWord = QStringLiteral("保质期");
    QString batchWord1 = QStringLiteral("批号I");
    QString batchWord2 = QStringLiteral("批号II");
    QString serialWord = QStringLiteral("序列号");
    int gridTag = 0;           // the detail grid's Tag (11 the second grid of a two-grid bill)
    bool keepVisibility = false;

    bool opt(int n) const { return option && option(n); }
    bool has(int function, int kind) const { return !right || right(function, kind); }
    // From the system options, parameters, rights and the program's edition.
    static BillGridSettings FromSession();
};

// Per design index (0 .. BillColumnCount() - 1).
struct BillGridColumnSet {
    bool known = false; // false: the bill type has no column scheme
    int gridMode = 1;
    bool keepVisibility = false; // nothing is hidden: the user's visibility stays
    std::vector<QString> captions;
    std::vector<char> readOnly, system, shown, fixedVisible;
    std::vector<BillColumnEditor> editor;
    std::vector<BillColumnData> data;

    // By logical column.
    QString caption(int k) const { return captions[BillColumn(k)]; }
    bool isReadOnly(int k) const { return readOnly[BillColumn(k)]; }
    bool isSystem(int k) const { return system[BillColumn(k)]; }
    bool isShown(int k) const { return shown[BillColumn(k)]; }
    bool isFixed(int k) const { return fixedVisible[BillColumn(k)]; }
    // Visible once applied and the saved layout restored: always shown, or shown by default
    // and belonging to the bill type (the layout hides the system columns).
    bool isVisible(int k) const { return isFixed(k) || (isShown(k) && !isSystem(k)); }
};

// The captions and flags of the detail grid of `billType` in `gridMode` (the layout of
// SetBillGridColumnLayout must already be set).
BillGridColumnSet ComputeBillGridColumns(int billType, int gridMode, const BillGridSettings& s);

// The default caption of logical column k (the column table), for messages and tests.
QString BillColumnDefaultCaption(int k, const BillGridSettings& s, int gridMode = 1);

} // namespace ycb::bills
