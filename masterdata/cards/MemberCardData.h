#pragma once
// Finding a member card and checking it before use: every lookup goes through the operator's
// card view, so an operator never reaches a card the view hides. The card table itself is
// read here and written only by the server.
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QLineEdit;
class TClientDataSet;

namespace ycb::members {

// The server's result for a query that ran and found no row.
inline constexpr int kNoRowsResult = -2;

// A value inside SQL text: quoted, embedded quotes doubled.
QString CardSqlText(const QString& value);

// Closes the dataset, prepares `sql` through 1223 and opens it on the rows; false (closed) for
// an empty text or a negative result. True says the query ran, not that it found a row.
bool OpenMemberDataSet(TClientDataSet& ds, const QString& sql);
// Every column of the card view for the card whose number (trailing blanks removed) is
// `cardNo` and that the operator may see, in any state. The caller tests the row count.
bool LoadMemberCard(TClientDataSet& ds, const QString& cardNo);
// An active card (state 0) of this number that the operator may see.
bool CheckMemberCardVisible(TClientDataSet& ds, const QString& cardNo);
// Stops the card (state 1); true when the server took the change.
bool LockMemberCard(const QString& cardNo);
// Takes back the row of a card just issued; true when the server deleted it. A card with logged
// value, points or bills stays. Failures of the call raise "出错，请重试！".
bool DeleteMemberCard(TClientDataSet& ds, const QString& cardNo);
// The number of the first active card the operator may see whose number, holder telephone,
// holder identity number or holder name is `text`; empty when none, unchanged for a blank text
// or a failed query.
void FindCardNoByHolder(const QString& text, QString& cardNo);
// The same for the cards of the cars whose name contains `text`.
void FindCardNoByCar(const QString& text, QString& cardNo);
// The department of an employee of any company; empty when none.
void GetEmployeeBranchID(TClientDataSet& ds, const QString& employeeId, QString& branchId);
// Asks the holder's password for the active card and has the server compare it; on success
// the card is reloaded into `ds`.
bool CheckMemberCardPassword(TClientDataSet& ds, const QString& cardNo);
// The holder's partner of the active card; empty when none.
void GetCardClientID(TClientDataSet& ds, const QString& cardNo, QString& clientId);

// The message of a card check code (see ShowMemberCardCheckError).
QString MemberCardCheckMessage(int code, const QString& suffix, double limit);
// One message box ("提示信息") with the text of the code; only the discount codes take `suffix`.
void ShowMemberCardCheckError(int code, const QString& suffix, double limit);

// Card features need the online mode and a configured card medium.
bool CanUseMemberCard(bool showMessage);
// The card in a reader decides (instead of a typed number and the table) only with a chip
// medium and the workstation's reader switched on.
bool IsCardReaderEnabled(bool showMessage);

// The holder types the card's password; the typed text goes to the server to compare.
class TfrmEditVIPCardPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditVIPCardPassWord(QWidget* parent = nullptr);
    QLineEdit* edtPassword = nullptr;
};
// The typed password, trimmed; false when the holder cancelled.
bool AskCardPassword(QString& typed);

} // namespace ycb::members
