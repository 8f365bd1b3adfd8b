#pragma once
// The member card as the rest of the program sees it when it lies in the reader: reads the
// workstation's reader settings, opens the reader, lays out the member fields on the card for
// the reader kind, reads the whole card into its values and writes fields or the whole card
// back. The till and the bill forms share one global component (OpenCardReader and
// CloseCardReader); the card editor and the card dialogs make their own.
#include "masterdata/cards/MemoryCard.h"

#include <QtCore/QDate>

namespace ycb::members {

// The field numbers under which values travel between card and component.
enum TCardField : int {
    cfTele = 0,
    cfCardNo = 1,
    cfStartMoney = 2,
    cfOverdraft = 3,
    cfBeginDate = 4,
    cfEndDate = 5,
    cfClass = 6,
    cfUseState = 7,
    cfHoldName = 8,
    cfHoldIdNo = 9,
    cfAddress = 10,
    cfPre = 11,
    cfPassword = 12,
    cfUsedCount = 13,
    cfSpendTotal = 14,
    cfBalance = 15,
    cfCompanyMark = 16,
    cfHoldIdNoTail = 17,
};

// The layout lines of a kind ("offset:length:value:name"), in line order; none for the magnetic kind.
QStringList CardLayoutLines(ReadICTypeSet kind);

class TRestaurantMember {
public:
    TRestaurantMember();
    ~TRestaurantMember();
    TRestaurantMember(const TRestaurantMember&) = delete;
    TRestaurantMember& operator=(const TRestaurantMember&) = delete;

    QString VIPTele, VIPCardNO;
    double VIPStartMoney = 0, VIPOverdrawMoney = 0;
    QDate VIPBeginDate, VIPEndDate;
    QString VIPClass, VIPUseState, VIPHoldName, VIPHoldIDNO, VIPAddress, VIPPre, VIPPassWord;
    int UseCounter = 0;
    double SumMoney = 0, BalanceMoney = 0;
    QString CorpID;
    QString HoldIdNoTail; // field 17: characters 17 and 18 of an identity number on contactless cards
    QString VIPCardID, FactoryPassWord, WriteCardPassWord;
    std::unique_ptr<TSZDCMemoryCard> CustomCard;
    int IndexCount = 0;

    // Reads the settings and opens the reader; true with the layout built. Never raises.
    bool OpenCard();
    void CloseCard();
    bool DetectCard();
    // The layout line of a field; -1 when the card's layout has none.
    int MapField(int field) const;
    QString ReadText(int field);
    QString ReadDate(int field);
    QString ReadNumber(int field);
    void SetField(int field, const QString& value);
    // Every field into the values, each stored back into the layout; reader errors pass.
    void ReadCard();
    void WriteField(int field, const QString& value);
    void WriteCard(const QString& password);
    // Memory cards: the card password from the factory one to the issue one (issuing) or back.
    bool ChangeCardPassword(bool toIssuePassword);
    QString ReadMagTrack();
    bool WriteMagTrack(const QString& text);
};

// The program's card password (the factory password, else the issue password) and issue password.
QString& CardPasswordText();
QString& IssuePasswordText();

// The global component of the till and the bill forms; null while none is open.
TRestaurantMember* GlobalCardComponent();
void OpenCardReader();
void CloseCardReader();

} // namespace ycb::members
