#pragma once
// The client dataset: rows pulled from a server provider, read through fields by name, walked
// with a cursor, filtered, sorted and searched on the client.
#include "wire/Packet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class TClientDataSet;
class TSocketConnection;
class FilterExpr;

// Misuse of a dataset: an unknown field, a bad filter text, a closed dataset.
struct DataSetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One column of the open dataset; its values are those of the current record.
class TField {
public:
    TField(TClientDataSet* dataSet, int index, const wire::Field& def);

    const QString& FieldName() const { return m_def.name; }
    wire::FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    int Index() const { return m_index; }

    // The current record's value; null when there is no current record.
    const QVariant& Value() const;
    bool IsNull() const;
    QString AsString() const;
    // The text AsString gives for a value of this dataset (empty for a null).
    static QString ValueText(const QVariant& value);
    // What AsFloat reads from a value.
    static double ValueFloat(const QVariant& value);
    static bool ValueIsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;

private:
    TClientDataSet* m_dataSet;
    int m_index;
    wire::Field m_def;
};

class TParam {
public:
    QString Name;
    QVariant Value;
    QString AsString() const { return Value.toString(); }
    qint64 AsInteger() const { return Value.toLongLong(); }
    double AsFloat() const { return Value.toDouble(); }
    bool IsNull() const { return !Value.isValid() || Value.isNull(); }
};

// Parameters of a dataset, matched by name without regard to case.
class TParams {
public:
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TParam& operator[](int i) { return m_items[i]; }
    const TParam& operator[](int i) const { return m_items[i]; }
    TParam* FindParam(const QString& name);
    TParam& ParamByName(const QString& name); // throws DataSetError when absent
    TParam& CreateParam(const QString& name, const QVariant& value = {});
    QVariantMap pack() const;
    void unpack(const QVariantMap& map);

private:
    QList<TParam> m_items;
};

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

class TClientDataSet {
public:
    TClientDataSet();
    virtual ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    QString Name;
    QString ProviderName;
    QString CommandText;
    TSocketConnection* RemoteServer = nullptr;
    TParams Params;
    // Runs after the dataset closes (not when Close finds it already closed).
    std::function<void(TClientDataSet&)> AfterClose;

    // Opening and closing.
    bool Active() const { return m_active; }
    // Opens the dataset on `packet`; its rows are moved in, not copied.
    void SetData(wire::Packet packet);
    void Close();
    // Asks the provider named ProviderName for its prepared rows (the owner data goes along).
    std::optional<wire::Packet> DataRequest(const QVariant& data = {});
    // Pulls the rows prepared on `provider` and opens on them; false (and closed) when the
    // provider has nothing prepared.
    bool pullFrom(const QString& provider);
    // The first `rows` rows alone (TSocketConnection::PullFirstRows).
    bool pullFirstRows(const QString& provider, int rows, int* whole, QVariantList* sums);
    // Runs CommandText on the provider with Params packed; the returned params are unpacked.
    void Execute();
    virtual QVariant OwnerData() const { return {}; }

    // Fields.
    int FieldCount() const { return int(m_fields.size()); }
    TField& Fields(int index) const;
    TField* FindField(const QString& name) const; // case-insensitive; null when absent
    TField& FieldByName(const QString& name) const; // throws DataSetError when absent

    // Cursor over the visible records (after filter and index).
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const; // 1-based; -1 without a current record
    // The loaded row behind the current record (an index into Rows()); -1 without one.
    int CurrentRow() const;
    // The rows as loaded, shared: they stay as they are when the dataset closes or reloads;
    // null when closed.
    std::shared_ptr<const wire::RowSet> Rows() const { return m_rows; }
    // The value of column `index` in loaded row `row` (a null outside the rows).
    static const QVariant& RowValue(const QVariantList& row, int index);
    void SetRecNo(int recNo);
    // Keys are ";"-separated field names; values one per field (a QVariantList for several).
    bool Locate(const QString& keyFields, const QVariant& keyValues, int options = 0);

    // Filter: field op value with and/or/not, comparisons, LIKE, IS [NOT] NULL, arithmetic.
    const QString& Filter() const { return m_filterText; }
    void SetFilter(const QString& text);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // Sorts by the ";"-separated fields, ascending; rows with equal keys keep their order.
    const QString& IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);

    // The value at the current record of column `index` (used by TField).
    const QVariant& currentValue(int index) const;
    bool currentNumber(int index, double* out) const;

private:
    void clearData();
    void rebuildView();
    int rowIndexAt(int pos) const { return m_useView ? m_view[size_t(pos)] : pos; }
    void requireActive() const;

    bool m_active = false;
    QList<wire::Field> m_defs;
    std::shared_ptr<const wire::RowSet> m_rows;
    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> column
    std::vector<int> m_view;          // visible rows in order, when filtered or sorted
    bool m_useView = false;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<FilterExpr> m_filter;
    QString m_indexFieldNames;
};

// The base query form's dataset: every request carries ["TQueryDataSet", ProcedureName].
// A field's text, empty when the dataset has no such field.
inline QString FieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

class TQueryDataSet : public TClientDataSet {
public:
    QString ProcedureName;
    QVariant OwnerData() const override;
};
