#pragma once
// The over-limit warning shown before posting when a bill brings a partner's receivable or
// payable to or over its limit, and the advance-receipt test of a bill paid from the partner's
// advance. Only the trading bill window uses them.
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

class TfrmEditPayAndReceiveLimit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditPayAndReceiveLimit(QWidget* parent = nullptr);
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPushButton* BitBtn1; // "允许过账"
    QPushButton* BitBtn2; // "不允许过账"
    bool Allowed = false;
};

// True to go on with the posting; side 'R' receivable, 'P' payable.
bool CheckReceivePayLimit(const QString& partnerId, const QString& partnerName, QChar side,
                          double amount, const QString& companyId);
// True, after its message, when the advance taken on the bill exceeds the partner's advance.
bool IsPreReceiveOverBalance(const QString& partnerId, const QString& accountId, double amount);
