// The sums of a report's rows per ID, kept in the method while its last statement reads them.
#pragma once

#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// Sums per ID (goods, partners, employees), added up here from rows (the ID, then `terms`
// numbers) and, for the goods class reports, into every class above the goods (five characters a
// level). The report's last statement reads them as ycb_id_sum(id, term) (0 for an ID without
// rows) and ycb_id_has(id) while this lives: SQLite spends most of such a report in the union,
// the grouping, the sorts and the recursive roll-up of ten thousand goods, none of which is
// needed for this.
class IdSums {
public:
    IdSums(sqlite3* h, int terms)
        : m_h(h), m_terms(terms), m_functions(h, this, {{"ycb_id_sum", 2, sumFunction}, {"ycb_id_has", 1, hasFunction}})
    {
    }
    IdSums(const IdSums&) = delete;
    IdSums& operator=(const IdSums&) = delete;

    // Adds the rows of `sql`, an ID and the terms; a row without an ID adds nothing, as it would
    // join no goods.
    void add(const QString& sql, const QVariantList& binds, bool toClasses)
    {
        addRows(sql, binds, toClasses, [this](sqlite3_stmt* s, std::vector<double>& v) {
            for (int i = 0; i < m_terms; ++i)
                v[size_t(i)] = sqlite3_column_double(s, i + 1);
        });
    }
    // Days from `from` up to (without) `to` add a row's negated quantity and amount to the pair of
    // terms from `term` on.
    struct Span {
        QByteArray from, to;
        int term;
    };
    // Adds rows of an ID, a day, a quantity and an amount, each one as it comes (no grouping to
    // sort): negated to the pair from `allTerm` on and to that of each span holding its day.
    void addDated(const QString& sql, const QVariantList& binds, const std::vector<Span>& spans, int allTerm)
    {
        addRows(sql, binds, false, [&](sqlite3_stmt* s, std::vector<double>& v) {
            const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const std::string_view day(d ? d : "", d ? size_t(sqlite3_column_bytes(s, 1)) : 0);
            const double q = 0.0 - sqlite3_column_double(s, 2), a = 0.0 - sqlite3_column_double(s, 3);
            std::fill(v.begin(), v.end(), 0.0);
            v[size_t(allTerm)] = q;
            v[size_t(allTerm) + 1] = a;
            for (const Span& span : spans)
                if (d && day >= std::string_view(span.from.constData(), size_t(span.from.size())) &&
                    day < std::string_view(span.to.constData(), size_t(span.to.size()))) {
                    v[size_t(span.term)] = q;
                    v[size_t(span.term) + 1] = a;
                }
        });
    }
    // Adds the sums `other` added up, on another connection, of as many terms.
    void add(const IdSums& other)
    {
        for (const auto& [id, at] : other.m_index)
            addTo(id, other.m_values.data() + at);
        m_lastKnown = false;
    }
    // Runs read(part, sums) for `parts` parts, each into sums of its own on a spare connection, all
    // at once from one moment of the books, and adds theirs to these in part order; one after the
    // other into these where the spares are not to be had.
    template <class Read>
    void addInParts(Call& c, int parts, Read read)
    {
        const md::SpareReads reads(c, md::coresToRunOn() > 1 ? parts : 0);
        if (!reads.ok()) {
            for (int p = 0; p < parts; ++p)
                read(p, *this);
            return;
        }
        std::vector<std::unique_ptr<IdSums>> sums;
        for (int p = 0; p < parts; ++p)
            sums.push_back(std::make_unique<IdSums>(reads.handle(p), m_terms));
        reads.run([&](int p) { read(p, *sums[size_t(p)]); });
        for (const auto& s : sums)
            add(*s);
    }
    // The sums of `id`; null for an ID without rows.
    const double* sumsOf(std::string_view id)
    {
        m_lastKnown = false;
        m_lastId.assign(id);
        const auto it = m_index.find(m_lastId);
        return it == m_index.end() ? nullptr : m_values.data() + it->second;
    }
    // Adds every goods' sums to each class above it, the goods in their IDs' order: what adding
    // the goods' grouped rows to their classes gives.
    void rollUpToClasses()
    {
        std::vector<std::pair<std::string, size_t>> goods(m_index.begin(), m_index.end());
        std::sort(goods.begin(), goods.end());
        std::vector<double> v(size_t(m_terms), 0.0);
        for (const auto& [id, at] : goods) {
            std::copy_n(m_values.data() + at, m_terms, v.data());
            addToClasses(id, v.data());
        }
        m_lastKnown = false;
    }

private:
    template <class Fill>
    void addRows(const QString& sql, const QVariantList& binds, bool toClasses, Fill fill)
    {
        if (!m_functions.ok())
            throw MethodError("the report's functions cannot be registered");
        store::Stmt st(m_h, sql);
        st.bindAll(binds);
        sqlite3_stmt* s = st.handle();
        std::vector<double> v(size_t(m_terms), 0.0);
        std::string id;
        while (st.step()) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (!p)
                continue;
            id.assign(p, size_t(sqlite3_column_bytes(s, 0)));
            fill(s, v);
            addTo(id, v.data());
            if (toClasses)
                addToClasses(id, v.data());
        }
        if (!st.error().isEmpty())
            throw MethodError(st.error().toStdString());
        m_lastKnown = false;
    }
    // The classes as SQLite's substr counts: by characters.
    void addToClasses(const std::string& id, const double* v)
    {
        const QString text = QString::fromStdString(id);
        for (qsizetype n = text.size(); n > 5;) {
            n -= 5;
            addTo(text.left(n).toStdString(), v);
        }
    }
    void addTo(const std::string& id, const double* v)
    {
        auto [it, fresh] = m_index.try_emplace(id, m_values.size());
        if (fresh)
            m_values.resize(m_values.size() + size_t(m_terms), 0.0);
        double* into = m_values.data() + it->second;
        for (int i = 0; i < m_terms; ++i)
            into[i] += v[i];
    }
    // The sums of the ID in argv[0], the last one found kept for the next term of the same row.
    const double* find(sqlite3_value* arg)
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(arg));
        if (!p)
            return nullptr;
        const std::string_view id(p, size_t(sqlite3_value_bytes(arg)));
        if (m_lastKnown && id == m_lastId)
            return m_last;
        m_lastId.assign(id);
        m_lastKnown = true;
        const auto it = m_index.find(m_lastId);
        m_last = it == m_index.end() ? nullptr : m_values.data() + it->second;
        return m_last;
    }
    static void sumFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* self = static_cast<IdSums*>(sqlite3_user_data(ctx));
        const double* v = self->find(argv[0]);
        const int term = sqlite3_value_int(argv[1]);
        sqlite3_result_double(ctx, v && term >= 0 && term < self->m_terms ? v[term] : 0.0);
    }
    static void hasFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        sqlite3_result_int(ctx, static_cast<IdSums*>(sqlite3_user_data(ctx))->find(argv[0]) ? 1 : 0);
    }

    sqlite3* m_h;
    const int m_terms;
    md::ScopedSqlFunctions m_functions;
    std::unordered_map<std::string, size_t> m_index;
    std::vector<double> m_values;
    std::string m_lastId;
    bool m_lastKnown = false;
    const double* m_last = nullptr;
};

} // namespace server
