#pragma once
// A goods item's four units (the base unit and up to three auxiliary units, each with the
// number of base units it holds) and the two ways a quantity column can show them: the unit
// relation ("1箱=10盒=100个") and the quantity spelled in units ("2箱3盒5个"). No widgets: the
// query windows and the bill windows share it.
#include <QtCore/QString>
#include <array>
#include <vector>

struct TRowUnit {
    QString Name;
    double Rate = 1;     // base units per unit; an absent rate reads as 1
    bool Exists = false; // a rate other than 0 and a name that is not blank
};
using TRowUnits = std::array<TRowUnit, 4>;

// A unit from its name and rate texts as a row keeps them.
TRowUnit MakeRowUnit(const QString& name, const QString& rateText);

enum TUnitMode { umText = 0, umRelation = 1, umQuantity = 2 };

// The text of `qtyText` in unit display `mode` for the row's units, with `unitNo` (0..3) the
// unit chosen for display: all four units count when it is 0, else that unit and the base
// unit. Any other mode gives `qtyText` unchanged.
QString FormatUnitQty(const TRowUnits& units, int unitNo, int mode, const QString& qtyText);

// Line quantities in several units added unit by unit: 3 箱 and 5 个 make "3箱5个", never 8.
// The units read largest first (by the most base units one of them holds), as a quantity
// spelled in units does; a unit whose lines cancel out is left out, and lines that all cancel
// out read "0".
class TUnitTotals {
public:
    void Add(const QString& unitName, double rate, double quantity);
    bool IsEmpty() const { return m_units.empty(); }
    QString Text() const;

private:
    struct Unit {
        QString name;
        double rate;
        double sum;
    };
    std::vector<Unit> m_units;
};
