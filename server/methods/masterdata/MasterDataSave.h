#pragma once
// The common save of a master-data record, for the handlers of kinds kept outside
// masterdata.cpp: the value specs of a call, reading and checking them, and the tree write.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace server {

class Call;

namespace md {

enum class FieldType { Text, Real, Int, Bool, Date, Bytes };

struct FieldSpec {
    int arg;           // 0-based position in the call
    const char* column;
    FieldType type;
    int maxLength;     // texts only; 0 = no limit
    const char* caption = nullptr; // numbers: the dialog's caption, which a refusal names
};

// What one save method writes: the code and name positions are checked for -4, the rest go in
// as they come after their own checks.
struct SaveSpec {
    QString table;
    int modifyArg = 0, workingArg = 0;
    QList<FieldSpec> fields;
};

struct SaveOutcome {
    qint64 code = 0;
    QString selfId;
};

// (values, SelfID being modified or empty for an add) -> 0, or the refusing code.
using SaveCheck = std::function<qint64(const QVariantMap&, const QString& selfId)>;

// Reads the values of a save call; -1 on an over-long or malformed value, -4 on a blank name.
qint64 readSaveValues(Call& c, const SaveSpec& spec, QVariantMap* values);
// Adds under or modifies the working ID with the table and record rights checked; codes -1, -2,
// -3, -4, -8 as the master-data saves answer them, or the check's own.
SaveOutcome saveTreeRecord(Call& c, const SaveSpec& spec, QVariantMap values, const SaveCheck& extraCheck = {});
// Writes the new SelfID (the var before the result) and the result code.
void finishTreeSave(Call& c, const SaveOutcome& out);

} // namespace md
} // namespace server
