/*
 * Turns a base-unit quantity into text by walking a row's units from index 3 down to the base unit
 * at index 0, or shows how the units relate. Separately, it totals lines that are already counted
 * in named units, without converting between them.
 */
#include "forms/UnitDisplay.h"

#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <algorithm>
#include <cmath>

TRowUnit MakeRowUnit(const QString& name, const QString& rateText)
{
    TRowUnit u;
    u.Name = name;
    const double rate = ParseFloat(rateText);
    u.Exists = rate != 0 && !name.trimmed().isEmpty();
    // Rate never stays 0, since the formatting divides by it; Exists still records that the rate
    // was 0.
    u.Rate = rate == 0 ? 1 : rate;
    return u;
}

namespace {

bool counts(int unit, int unitNo) { return unitNo == 0 || unit == unitNo || unit == 0; }

QString relationText(const TRowUnits& units, int unitNo)
{
    double reference = 0;
    bool found = false;
    // The highest existing unit is the reference. With rates 1, 10 and 100 it is 100, and the
    // parts 100, 10 and 1 are put in front of one another, so the largest unit reads first.
    for (int i = 3; i >= 0 && !found; --i)
        if (counts(i, unitNo) && units[size_t(i)].Exists) {
            reference = units[size_t(i)].Rate;
            found = true;
        }
    if (!found)
        return {};
    QString text;
    for (int i = 0; i <= 3; ++i) {
        const TRowUnit& u = units[size_t(i)];
        if (!counts(i, unitNo) || !u.Exists)
            continue;
        const QString part = RoundByKindText(dkQuantity, reference / u.Rate) + u.Name;
        text = text.isEmpty() ? part : part + QLatin1Char('=') + text;
    }
    return text;
}

QString quantityText(const TRowUnits& units, int unitNo, const QString& qtyText)
{
    double q = ParseFloat(qtyText);
    // The smallest magnitude the quantity format still shows a digit for, one place further.
    const double threshold = std::pow(10.0, -(GetKindDecimals(dkQuantity) + 1));
    QString text;
    for (int i = 3; i >= 0; --i) {
        const TRowUnit& u = units[size_t(i)];
        if (!counts(i, unitNo) || !u.Exists)
            continue;
        double n;
        // A chosen unit takes the whole quantity, fractions included: 235 at rate 10 is 23.5. The
        // base unit gets its turn when the chosen one does not exist.
        if (unitNo > 0) {
            n = q / u.Rate;
            q = 0;
        } else if (i > 0) {
            // For 235 with rates 100, 10 and 1, this takes 2 and leaves 35, then takes 3 and
            // leaves 5 for the base unit. A zero quantity gives an empty text.
            n = TruncFloat(q / u.Rate);
            q -= n * u.Rate;
        } else {
            n = RoundByKind(dkQuantity, q);
            q = 0;
        }
        if (std::fabs(n) > threshold)
            text += RoundByKindText(dkQuantity, n) + u.Name;
        if (q == 0)
            break;
    }
    return text;
}

} // namespace

QString FormatUnitQty(const TRowUnits& units, int unitNo, int mode, const QString& qtyText)
{
    if (unitNo < 0 || unitNo > 3)
        unitNo = 0;
    switch (mode) {
    case umRelation: return relationText(units, unitNo);
    case umQuantity: return quantityText(units, unitNo, qtyText);
    default: return qtyText;
    }
}

void TUnitTotals::Add(const QString& unitName, double rate, double quantity)
{
    const QString name = unitName.trimmed();
    for (Unit& u : m_units)
        if (u.name == name) {
            // The rate decides the order in Text and does not scale the sum, so differing rates
            // under one name are harmless to the total.
            u.rate = std::max(u.rate, rate);
            u.sum += quantity;
            return;
        }
    m_units.push_back({name, rate, quantity});
}

QString TUnitTotals::Text() const
{
    if (m_units.empty())
        return {};
    std::vector<Unit> units = m_units;
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.rate > b.rate; });
    QString text;
    for (const Unit& u : units)
        if (const double n = RoundByKind(dkQuantity, u.sum); n != 0)
            text += RoundByKindText(dkQuantity, n) + u.name;
    return text.isEmpty() ? RoundByKindText(dkQuantity, 0) : text;
}
