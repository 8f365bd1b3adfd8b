#pragma once
// The texts the user sees when posting a bill, auditing a voucher or saving a bill's lines
// fails with a negative result code.
#include <QtCore/QString>
#include <functional>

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
// What the discard of a partly saved bill did: removed it, found the server had put a stored
// draft's earlier version back (nothing of the refused save is left), or failed (part is stored).
enum class Discarded { Removed, StoredVersionKept, Failed };
// The message's line for a stored draft the refused save left as it was.
QString StoredDraftKeptText();
// A stored draft whose old lines the server did not clear (`code`, its answer to the clearing):
// -2, the server put the stored draft back as it was; else its header is the new one, its lines
// the old ones.
QString DraftLinesNotClearedText(int code);
// The stored lines of an order, plan or count sheet saved again were not cleared: the save
// failed, and the server put the stored version back as it was.
QString OrderLinesNotClearedText();
// `discarded` false: the partly saved bill could not be removed, and the message says so.
ErrorMessage SaveRowErrorMessage(int code, const QString& goodsName, bool discarded = true);

// What the two show routines need from the session and the desktop.
struct ErrorReportHooks {
    // Ids to display texts; unset, or a failed look-up, leaves the ids in the message.
    std::function<void(PostErrorNames& names, const QString& goodsId, const QString& partnerId,
                       const QString& warehouseId, const QString& accountId)>
        resolveNames;
    std::function<void(const ErrorMessage& message)> showMessage;
    // Asked to throw away the partly saved bill.
    std::function<Discarded(SaveDiscard how, int billType, int billId)> discard;
};
ErrorReportHooks& ErrorHooks();

// The fifth value is an account id, or the server's own text for -1099.
void ShowPostError(int code, const QString& goodsId, const QString& partnerId,
                   const QString& warehouseId, const QString& fifth);
// Discards the partly saved bill first, then shows the failure; `afterwards` (when given) says on
// a line of its own what the discard took with it, or, when the server kept a stored draft's
// earlier version, the message says that. False when the discard failed: part of the bill is
// still stored, and the message says that instead. `kept` (when given) tells the stored version stands.
bool ShowSaveRowError(QChar familyLetter, int billType, int billId, const QString& goodsName,
                      int code, const QString& afterwards = QString(), bool* kept = nullptr);

} // namespace ycb::bills
