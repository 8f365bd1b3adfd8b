#pragma once
// The member card in a reader and the stored-value payment on it. No vendor reader library
// exists on this platform: the workstation has no reader unless its ini names the simulated one
// (ClientConfig CardDeviceType = simulated), an in-memory card for tests and demonstrations.
// Without a reader the card table decides and the posted bill changes it on the server.
#include <QtCore/QHash>
#include <QtCore/QString>

namespace ycb::members {

// Fields of the on-card layout that the payment uses.
enum TCardField : int {
    cfCardNo = 1,
    cfOverdraft = 3,
    cfUsedCount = 13,
    cfSpendTotal = 14,
    cfBalance = 15,
    cfCompanyMark = 16,
};

class TCardReader {
public:
    virtual ~TCardReader() = default;
    virtual bool Ready() const = 0;
    virtual bool ReadField(int field, QString& value) const = 0;
    virtual bool WriteField(int field, const QString& value) = 0;
    // Contactless cards keep use count and spending total on the card as well.
    virtual bool KeepsCounts() const = 0;
};

// The in-memory card of the simulated reader; `present` false is a reader without a card.
struct TSimulatedCard : TCardReader {
    bool present = true;
    bool contactless = true;
    bool failWrites = false;
    QHash<int, QString> fields;
    bool Ready() const override { return present; }
    bool ReadField(int field, QString& value) const override;
    bool WriteField(int field, const QString& value) override;
    bool KeepsCounts() const override { return contactless; }
};
TSimulatedCard& SimulatedCard();

// The workstation's reader, or null when it has none (the default).
TCardReader* GlobalCardReader();

// The card's number from the reader, checked with VerifyIcCard.
bool ReadIcCardNo(QString& cardNo);
// Balance (field 15) and overdraft (field 3) read from the card; both 0 on failure.
bool ReadIcCardBalance(double& balance, double& overdraft);
// The card in the reader is this company's card of this number and has a holder; always true
// without a reader once cards may be used.
bool VerifyIcCard(const QString& cardNo);
// After a bill with a card payment posts: checks the card and its cover for `signedAmount`
// (negative pays, positive refunds) and writes balance, count and total to the card. False,
// after its own message, when it cannot. The card table is the server's to change.
bool ApplyIcCardPayment(const QString& cardNo, double signedAmount);

} // namespace ycb::members
