#pragma once
// The 35 report kinds of the sales and purchase analysis: what each one's letter selects (title,
// menu right, family, row dimension, condition rows, tree) and its grid columns (captions,
// fields, rounding, number types, masking), so that the window is driven by one table.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

enum class TAnalyseFamily { Detail, Statistics, Distribution, Stock };
enum class TAnalyseDim { None, Goods, Employee, Partner, Warehouse };

// The condition rows of the dialog and the title panel.
enum TAnalyseRow : int { arGoods = 1, arPartner = 2, arEmployee = 4, arWarehouse = 8, arCard = 16 };

struct TAnalyseKind {
    QChar letter;
    QString title;
    int right = 0;
    TAnalyseFamily family = TAnalyseFamily::Detail;
    TAnalyseDim dim = TAnalyseDim::None; // statistics and distributions: the rows; detail: the group
    bool sales = false;
    int rows = 0;                        // TAnalyseRow bits the condition dialog shows
    bool isDetail() const { return family == TAnalyseFamily::Detail; }
    bool isStock() const { return family == TAnalyseFamily::Stock; }
    bool isDistribution() const { return family == TAnalyseFamily::Distribution; }
    bool navigates() const { return family == TAnalyseFamily::Statistics || family == TAnalyseFamily::Distribution; }
    // The class tree's kind letter ('P', 'E', 'B', 'K'); null without a tree.
    QChar treeKind() const;
    // The column objects of a distribution.
    TAnalyseDim objects() const;
};

// Null for a letter outside the 35 kinds.
const TAnalyseKind* FindAnalyseKind(QChar letter);
const QList<TAnalyseKind>& AnalyseKinds();

// One grid column from design index 1 on. `round` is the decimal kind the fill writes the field
// with (0 text, 1 quantity, 2 price, 3 amount, 4 discount); `negate` marks the quantities and
// amounts that a consignment-in settlement line shows negated.
struct TAnalyseColumn {
    QString caption;
    QString field;
    int round = 0;
    bool negate = false;
    int dataType = 0;   // TDataTypePro
    bool currency = false;
};

struct TAnalyseLayout {
    QList<TAnalyseColumn> columns; // design index 1 onward
    bool footer = false;
    QList<int> summed;             // detail lists: the design indexes of the subtotals
    QString groupField, titleField; // detail lists: the grouping object and its title
};

// The fixed layout of a kind (distributions: empty columns, built from their objects).
TAnalyseLayout AnalyseLayout(QChar letter);

// The captions of a distribution over `objects` (long names), from design index 1 on.
QStringList DistributionCaptions(const QStringList& objects);
// The number type of a distribution column and of the 'S'/'X'/'G'/'P'/'Q'/'R' groups: a
// quantity, an amount, or neither.
bool DistributionIsAmount(int designIndex);

// The columns "..." covers without the cost right, for a grid of `colCount` columns.
QList<int> MaskedColumns(QChar letter, int colCount);

// The parent of a class ID ("00000" for a first-level class).
QString ParentClassID(const QString& classId);
