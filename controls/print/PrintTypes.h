#pragma once
// What a window hands to printing: the modes of a run, the identifiers of what is printed and
// the named in-memory tables that report cells refer to.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>
#include <vector>

enum TFormMode { fmBill = 0, fmQuery = 1, fmInfo = 2, fmBarCode = 3 };
enum TTitleMode { tmStandard = 0, tmCombine = 1 };

enum class TPrintFieldType { Text, Float, Memo, Picture };

struct TPrintField {
    QString Name;
    TPrintFieldType Type = TPrintFieldType::Text;
    int Size = 0;  // bytes of a text field; 0 for the other types
};

// A table of typed fields and rows of values (QString, double, QByteArray or null). Field names
// compare without regard to case; a duplicate name is refused.
class TPrintTable {
public:
    bool AddField(const QString& name, TPrintFieldType type, int size = 0);
    int FieldIndex(const QString& name) const;  // -1 when absent
    int FieldCount() const { return int(fields_.size()); }
    const TPrintField& Field(int index) const { return fields_[size_t(index)]; }
    const std::vector<TPrintField>& Fields() const { return fields_; }

    int RecordCount() const { return int(rows_.size()); }
    int AppendRecord();  // a row of nulls; returns its index
    void SetValue(int row, int field, const QVariant& value);
    bool SetValue(int row, const QString& field, const QVariant& value);  // false: no such field
    QVariant Value(int row, int field) const;
    QVariant Value(int row, const QString& field) const;
    void ClearRecords() { rows_.clear(); }

private:
    std::vector<TPrintField> fields_;
    std::vector<QVariantList> rows_;
};

// One table handed to a run: the table is not owned; Name is the name the report knows it by.
struct TPrintDataSet {
    const TPrintTable* DataSet = nullptr;
    QString Name;
};

struct TPrintIDInfo {
    QString PartnerID;
    QString EmployeeID;
    int BillType = 0;
    int BillID = 0;
    int Extra1 = 0;
    int Extra2 = 0;
    QString OperatorName;
    bool CanDesign = false;
    bool CanRestore = false;
    QString WareIDs;
};

// The record as every holder keeps it: the short texts cut to 25 bytes (GBK).
TPrintIDInfo CopyPrintIDInfo(const TPrintIDInfo& src);

// Byte length of a text in GBK: one byte for ASCII, two for everything else.
int GbkLength(const QString& text);
// The longest head of a text that fits in maxBytes GBK bytes.
QString GbkLeft(const QString& text, int maxBytes);
// The text without the control characters and spaces (up to U+0020) at its ends. A field name
// keeps its ideographic spaces: windows set two columns of one caption apart with one (U+3000),
// which QString::trimmed() would take away and so give both columns one field.
QString TrimBlanks(const QString& text);

// Errors a print run raises to its caller (the folder Report that cannot be created, ...).
class EPrintError : public std::runtime_error {
public:
    explicit EPrintError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};
