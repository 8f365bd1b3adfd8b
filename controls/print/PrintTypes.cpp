#include "controls/print/PrintTypes.h"

bool TPrintTable::AddField(const QString& name, TPrintFieldType type, int size)
{
    if (name.isEmpty() || FieldIndex(name) >= 0)
        return false;
    fields_.push_back({name, type, size});
    for (auto& r : rows_)
        r.append(QVariant());
    return true;
}

int TPrintTable::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TPrintTable::AppendRecord()
{
    QVariantList r;
    r.reserve(int(fields_.size()));
    for (size_t i = 0; i < fields_.size(); ++i)
        r.append(QVariant());
    rows_.push_back(std::move(r));
    return int(rows_.size()) - 1;
}

void TPrintTable::SetValue(int row, int field, const QVariant& value)
{
    if (row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return;
    rows_[size_t(row)][field] = value;
}

bool TPrintTable::SetValue(int row, const QString& field, const QVariant& value)
{
    const int f = FieldIndex(field);
    if (f < 0)
        return false;
    SetValue(row, f, value);
    return true;
}

QVariant TPrintTable::Value(int row, int field) const
{
    if (row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return {};
    return rows_[size_t(row)][field];
}

QVariant TPrintTable::Value(int row, const QString& field) const
{
    return Value(row, FieldIndex(field));
}

int GbkLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;  // a surrogate pair counts four, as GB18030 stores it
    return n;
}

QString TrimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() <= 0x20)
        ++from;
    while (to > from && text[to - 1].unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

QString GbkLeft(const QString& text, int maxBytes)
{
    int n = 0;
    int i = 0;
    for (; i < text.size(); ++i) {
        const int w = text[i].unicode() < 0x80 ? 1 : 2;
        if (n + w > maxBytes)
            break;
        n += w;
    }
    return text.left(i);
}

TPrintIDInfo CopyPrintIDInfo(const TPrintIDInfo& src)
{
    TPrintIDInfo r = src;
    r.PartnerID = GbkLeft(src.PartnerID, 25);
    r.EmployeeID = GbkLeft(src.EmployeeID, 25);
    r.OperatorName = GbkLeft(src.OperatorName, 25);
    return r;
}
