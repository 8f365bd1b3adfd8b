#pragma once
// SQL text that carries the values of its `?` with it. A part built by one call and joined to
// another by a second call in the same expression would otherwise hand its values to a shared
// list in whatever order the compiler runs the two calls; here each part owns its values, so
// `a + b` and `where.add(a)` keep the text and the values in one order.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace store {

class Sql {
public:
    Sql() = default;
    Sql(QString text, QVariantList values) : m_text(std::move(text)), m_values(std::move(values)) {}
    // The text with one value for each of its `?`, in order.
    template <class... V>
    explicit Sql(QString text, const V&... values) : m_text(std::move(text)), m_values{QVariant(values)...}
    {
    }

    const QString& text() const { return m_text; }
    const QVariantList& values() const { return m_values; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // `pattern` with each %1 ... %9 replaced by its part in one pass (a part's own text is not
    // searched again). The values follow the text: a part whose mark comes first gives its values
    // first, a part marked twice gives them twice. The pattern itself holds no `?`.
    template <class... P>
    static Sql fill(const QString& pattern, const P&... parts)
    {
        return fillList(pattern, QList<Sql>{part(parts)...});
    }
    static Sql fillList(const QString& pattern, const QList<Sql>& parts);

    Sql& operator+=(const Sql& other);
    Sql& operator+=(const QString& text);
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }
    friend Sql operator+(Sql a, const QString& b) { return a += b; }
    friend Sql operator+(const QString& a, const Sql& b) { return Sql(a, QVariantList{}) += b; }

private:
    static const Sql& part(const Sql& s) { return s; }
    static Sql part(const QString& text) { return Sql(text, QVariantList{}); }
    static Sql part(QLatin1String text) { return Sql(QString(text), QVariantList{}); }
    static Sql part(const char* text) { return Sql(QString::fromUtf8(text), QVariantList{}); }

    QString m_text;
    QVariantList m_values;
};

// Conditions joined by AND (or by OR for `Where::any()`), each added with its own values.
class Where {
public:
    Where() = default;
    static Where any();

    Where& add(const Sql& condition); // nothing when its text is empty
    Where& add(const Where& condition); // in brackets; nothing when it is empty
    Where& add(const QString& condition, const QVariantList& values);
    template <class... V>
    Where& add(const QString& condition, const V&... values)
    {
        return add(Sql(condition, QVariantList{QVariant(values)...}));
    }

    bool isEmpty() const { return m_parts.isEmpty(); }
    // The joined conditions; without one "1" for AND (everything) and "0" for OR (nothing).
    Sql sql() const;
    QString text() const { return sql().text(); }
    QVariantList values() const { return m_values; }
    operator Sql() const { return sql(); }

private:
    bool m_any = false;
    QStringList m_parts;
    QVariantList m_values;
};

} // namespace store
