/*
 * Joins pieces of SQL and appends their values in the same step, so the n-th ? keeps the n-th
 * value. Where collects conditions the same way and turns them into one Sql when asked.
 */
#include "server/store/Sql.h"

#include <QStringList>

namespace store {

Sql Sql::fillList(const QString& pattern, const QList<Sql>& parts)
{
    Sql out;
    qsizetype from = 0;
    // With two parts, "%2 AND %1" appends part 2, " AND " and part 1, and the values in that
    // order. A mark without a part, here %3 or %0, stays in the text as it is.
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%'))
            continue;
        const int n = pattern[i + 1].digitValue();
        if (n < 1 || n > parts.size())
            continue;
        out += pattern.mid(from, i - from);
        out += parts[n - 1];
        from = i + 2;
        ++i;
    }
    out += pattern.mid(from);
    return out;
}

Sql& Sql::operator+=(const Sql& other)
{
    m_text += other.m_text;
    m_values += other.m_values;
    return *this;
}

Sql& Sql::operator+=(const QString& text)
{
    m_text += text;
    return *this;
}

Where Where::any()
{
    Where w;
    w.m_any = true;
    return w;
}

Where& Where::add(const Sql& condition)
{
    if (condition.isEmpty())
        return *this;
    m_parts << condition.text();
    m_values += condition.values();
    return *this;
}

Where& Where::add(const Where& condition)
{
    if (condition.isEmpty())
        return *this;
    // The brackets keep an OR group whole inside an AND list: a, then any() with b and c, gives a
    // AND (b OR c).
    const Sql inner = condition.sql();
    return add(Sql(QLatin1Char('(') + inner.text() + QLatin1Char(')'), inner.values()));
}

Where& Where::add(const QString& condition, const QVariantList& values)
{
    return add(Sql(condition, values));
}

Sql Where::sql() const
{
    if (m_parts.isEmpty())
        return Sql(m_any ? QStringLiteral("0") : QStringLiteral("1"), QVariantList{});
    return Sql(m_parts.join(m_any ? QStringLiteral(" OR ") : QStringLiteral(" AND ")), m_values);
}

} // namespace store
