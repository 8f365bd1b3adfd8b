/*
 * Turns the search kind chosen in a picker's combo and the typed text into a piece of an SQL where
 * clause. Each filter that searches fills the combo with captions whose position is the kind
 * number, and its condition method uses that same number to index a table of columns. Captions,
 * presets and column rows must therefore stay in the same order. A kind outside the table gives an
 * empty condition, which leaves the picker's query unrestricted.
 */
#include "repair/RepairFilters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace repairfilters {

const QString kQuick = QStringLiteral("快速查询");

QString likeLiteral(const QString& text)
{
    // The text is copied because replace changes its string in place. Doubling the quotes keeps a
    // quote from ending the literal early: O'Neil becomes '%O''Neil%'.
    QString t = text;
    return QStringLiteral("'%") + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("%'");
}

// Faults and additional items: code or name.
void codeOrName(int kind, const QString& text, QString& condition);

} // namespace repairfilters

QString ContainsCondition(const QStringList& columns, const QString& text)
{
    QStringList tests;
    for (const QString& c : columns)
        tests << c + QStringLiteral(" like ") + repairfilters::likeLiteral(text);
    // One test needs no brackets. With several, the brackets are essential: And binds tighter than
    // or in SQL, so without them the rest of the query would restrict the first test only.
    if (tests.size() == 1)
        return QStringLiteral(" And ") + tests.front();
    return QStringLiteral(" And (") + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

void TBasicFilter::FillFilterCombo(QComboBox& combo, QLineEdit& edit) const
{
    combo.clear();
    edit.setText(QString());
}

void TBasicFilter::BuildFilterSQL(int, const QString&, QString& condition) const
{
    condition.clear();
}

void TBasicFilter::fillWith(QComboBox& combo, QLineEdit& edit, const QStringList& captions,
                            const QStringList& presets) const
{
    // The qualified call runs the base version directly. A virtual call would land in the
    // override, which calls fillWith again without end.
    TBasicFilter::FillFilterCombo(combo, edit);
    combo.addItems(captions);
    for (int i = 0; i < presets.size(); ++i) {
        if (presets[i].isEmpty())
            continue;
        // A later preset overwrites the text of an earlier one. With only the third preset set to
        // AB, the edit ends with AB while the combo returns to kind 0, so the first search looks
        // for AB in the quick columns.
        combo.setCurrentIndex(i);
        edit.setText(presets[i]);
    }
    combo.setCurrentIndex(0);
}

void TCarFilter::FillFilterCombo(QComboBox& combo, QLineEdit& edit) const
{
    fillWith(combo, edit,
             {repairfilters::kQuick, QStringLiteral("档案号"), QStringLiteral("车牌号"), QStringLiteral("识别号"),
              QStringLiteral("客户名称")},
             {QuickText, FileNoText, PlateText, VinText, CustomerText});
}

void TCarFilter::BuildFilterSQL(int kind, const QString& text, QString& condition) const
{
    static const QStringList columns[] = {
        {QStringLiteral("A.CodeName"), QStringLiteral("A.LongName"), QStringLiteral("VinNumber"), QStringLiteral("C.LongName")},
        {QStringLiteral("A.CodeName")},
        {QStringLiteral("A.LongName")},
        {QStringLiteral("VinNumber")},
        {QStringLiteral("C.LongName")},
    };
    condition = kind >= 0 && kind < 5 ? ContainsCondition(columns[kind], text) : QString();
}

void TCodeNameFilter::FillFilterCombo(QComboBox& combo, QLineEdit& edit) const
{
    fillWith(combo, edit, {repairfilters::kQuick, QStringLiteral("项目编号"), QStringLiteral("项目全名")},
             {QuickText, CodeText, NameText});
}

void TRepairFilter::BuildFilterSQL(int kind, const QString& text, QString& condition) const
{
    // A name search also tests the Bopomofo column, so a row can match there although its name
    // does not contain the text.
    static const QStringList columns[] = {
        {QStringLiteral("A.CodeName"), QStringLiteral("A.LongName"), QStringLiteral("A.Bopomofo")},
        {QStringLiteral("A.CodeName")},
        {QStringLiteral("A.LongName"), QStringLiteral("A.Bopomofo")},
    };
    condition = kind >= 0 && kind < 3 ? ContainsCondition(columns[kind], text) : QString();
}

void TTroubleFilter::BuildFilterSQL(int kind, const QString& text, QString& condition) const
{
    repairfilters::codeOrName(kind, text, condition);
}

void TPlusFilter::BuildFilterSQL(int kind, const QString& text, QString& condition) const
{
    repairfilters::codeOrName(kind, text, condition);
}

void repairfilters::codeOrName(int kind, const QString& text, QString& condition)
{
    static const QStringList columns[] = {
        {QStringLiteral("A.CodeName"), QStringLiteral("A.LongName")},
        {QStringLiteral("A.CodeName")},
        {QStringLiteral("A.LongName")},
    };
    condition = kind >= 0 && kind < 3 ? ContainsCondition(columns[kind], text) : QString();
}

void TBillFilter::FillFilterCombo(QComboBox& combo, QLineEdit& edit) const
{
    fillWith(combo, edit, {repairfilters::kQuick, QStringLiteral("单据编号"), QStringLiteral("车牌号")},
             {QuickText, BillNoText, PlateText});
}

void TBillFilter::BuildFilterSQL(int kind, const QString& text, QString& condition) const
{
    // Quick search of a bill matches the bill number only.
    static const QStringList columns[] = {
        {QStringLiteral("A.Number")}, {QStringLiteral("A.Number")}, {QStringLiteral("c.LongName")}};
    condition = kind >= 0 && kind < 3 ? ContainsCondition(columns[kind], text) : QString();
}

std::unique_ptr<TBasicFilter> CreateBasicFilter(QChar kind)
{
    if (kind == QLatin1Char('J'))
        return std::make_unique<TRepairFilter>();
    if (kind == QLatin1Char('Y'))
        return std::make_unique<TCarFilter>();
    // Other kinds get no filter. The picker then keeps its two built-in captions and adds no
    // condition from the edit.
    return nullptr;
}
