#pragma once
// The texts the user sees when posting a bill, auditing a voucher or saving a bill's lines
// fails with a negative result code.
#include <QtCore/QString>

namespace ycb::bills {

// Display texts of the ids the server returned with a posting failure.
struct PostErrorNames {
    QString goodsName;
    QString goodsCode;
    QString partnerName;
    QString rawPartner;    // the partner value as sent: a serial number for -51 and -52
    QString warehouseName;
    QString accountName;
    QString fifthText;     // the server's own text for -1099
    QString serialWord = QStringLiteral("序列号");
};

struct ErrorMessage {
    QString caption;
    QString text;
};

ErrorMessage PostErrorMessage(int code, const PostErrorNames& names);

// How the partly saved bill is discarded before the save failure is shown.
enum class SaveDiscard {
    None,
    DeleteDraft, // goods bills ('B')
    Method1062,  // order bills ('O')
    Method1059,  // retail bills ('R')
};
SaveDiscard SaveRowDiscardOf(QChar familyLetter);
ErrorMessage SaveRowErrorMessage(int code, const QString& goodsName);

} // namespace ycb::bills
