/*
 * Moves member data between a card in the reader and the values of TRestaurantMember. OpenCard
 * must come first: it reads the workstation's settings, opens the device and adds the layout for
 * its kind. After that a field number goes through MapField to a layout line, which CustomCard
 * reads or writes. ReadCard stores what it read back into the layout, from which WriteCard writes
 * the whole card. The shared component and the two password texts live in function statics, so
 * their users all act on the same state.
 */
#include "masterdata/cards/CardComponent.h"

#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"

#include <type_traits>

namespace ycb::members {

namespace cardlayout {

// The position of a line is the field number, since MapField passes numbers through for this kind:
// cfHoldIdNo is 9, so the tenth line, offset 188 and length 18, holds it. A line put in between
// would shift the fields behind it.
const char* const k4428[] = {
    "32:12:0:VIP_TELE_INDEX",        "44:16::VIP_CARD_NO_INDEX",      "60:10:0:VIP_START_MONEY_INDEX",
    "70:10:0:VIP_OVER_DRAW_MONEY_INDEX", "80:10::VIP_BEGIN_DATE_INDEX", "90:10::VIP_END_DATE_INDEX",
    "100:12:0:VIP_STATE_INDEX",      "112:10:0:VIP_CLASS_INDEX",      "122:66::VIP_HOLD_NAME_INDEX",
    "188:18::VIP_HOLD_IDNO_INDEX",   "206:66::VIP_ADDRESS_INDEX",     "272:1:1:VIP_PRE_INDEX",
    "273:8::VIP_PASSWORD_INDEX",     "281:8:0:USE_COUNT_INDEX",       "389:10:0:SUM_MONEY_INDEX",
    "399:10:0:BALANCE_MONEY_INDEX",  "309:20::CORP_ID_INDEX",
};

// Ten lines laid end to end, each offset being the one before plus its length, as 44 + 16 = 60.
// k4442Fields names the field of each line in the same order, so the two lists must change
// together.
const char* const k4442[] = {
    "32:12:0:VIP_TELE_255_INDEX",      "44:16::VIP_CARD_NO_255_INDEX",      "60:10:0:VIP_START_MONEY_255_INDEX",
    "70:10:0:VIP_OVER_DRAW_MONEY_255_INDEX", "80:66::VIP_HOLD_NAME_255_INDEX", "146:18::VIP_HOLD_IDNO_255_INDEX",
    "164:1:1:VIP_PRE_255_INDEX",       "165:8::VIP_PASSWORD_255_INDEX",     "173:10:0:BALANCE_MONEY_255_INDEX",
    "183:20::CORP_ID_255_INDEX",
};

const char* const kRf[] = {
    "1:12:0:VIP_TELE_INDEX",         "2:16::VIP_CARD_NO_INDEX",       "4:16:0:VIP_START_MONEY_INDEX",
    "5:16:0:VIP_OVER_DRAW_MONEY_INDEX", "6:16::VIP_BEGIN_DATE_INDEX", "8:16::VIP_END_DATE_INDEX",
    "9:16:0:VIP_STATE_INDEX",        "10:16:0:VIP_CLASS_INDEX",       "12:16::VIP_HOLD_NAME_INDEX",
    "13:16::VIP_HOLD_IDNO_INDEX",    "14:16::VIP_ADDRESS_INDEX",      "16:11:1:VIP_PRE_INDEX",
    "17:16::VIP_PASSWORD_INDEX",     "18:8:0:USE_COUNT_INDEX",        "20:10:0:SUM_MONEY_INDEX",
    "21:10:0:BALANCE_MONEY_INDEX",   "22:17::CORP_ID_INDEX",          "24:2::VIP_HOLD_IDNO_INDEX_1",
};

// The fields of the 256-byte cards, by line.
const int k4442Fields[] = {cfTele, cfCardNo, cfStartMoney, cfOverdraft, cfHoldName, cfHoldIdNo,
                           cfPre,  cfPassword, cfBalance, cfCompanyMark};

template <size_t N>
QStringList lines(const char* const (&l)[N])
{
    QStringList out;
    for (const char* s : l)
        out << QLatin1String(s);
    return out;
}

// Settings and 256-byte-card figures that are not numbers raise.
template <typename T>
T strictNumber(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // toInt refuses "4.5" instead of cutting it, and empty text fails as well, so a blank figure
    // counts as an error and not as 0.
    const T v = std::is_same_v<T, int> ? T(t.toInt(&ok)) : T(t.toDouble(&ok));
    if (!ok)
        throw std::invalid_argument("not a number: " + text.toStdString());
    return v;
}

int strictInt(const QString& text)
{
    return strictNumber<int>(text);
}

double strictFloat(const QString& text)
{
    return strictNumber<double>(text);
}

// Dates go back into the layout in the card's own form: a workstation's short date would be
// written to the card by the next WriteCard and read there as no date at all.
QString cardDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

TRestaurantMember*& global()
{
    static TRestaurantMember* g = nullptr;
    return g;
}

} // namespace cardlayout

QStringList CardLayoutLines(ReadICTypeSet kind)
{
    if (kind == ReadICTypeSet::LK60X_MAG)
        return {};
    if (IsRfKind(kind))
        return cardlayout::lines(cardlayout::kRf);
    // A kind that is neither magnetic, contactless nor 4442 falls to the 4428 layout, so a new
    // kind with another layout needs its own test ahead of this line.
    return Is4442Kind(kind) ? cardlayout::lines(cardlayout::k4442) : cardlayout::lines(cardlayout::k4428);
}

QString& CardPasswordText()
{
    static QString t;
    return t;
}

QString& IssuePasswordText()
{
    static QString t;
    return t;
}

TRestaurantMember::TRestaurantMember() : CustomCard(std::make_unique<TSZDCMemoryCard>())
{
    IndexCount = int(CustomCard->IOList.size());
}

TRestaurantMember::~TRestaurantMember() = default; // the reader closes itself when opened

bool TRestaurantMember::OpenCard()
{
    try {
        const QString factory = GetSysParam(QStringLiteral("FactoryCardPassword"), QString());
        CardPasswordText() = factory.isEmpty() ? GetSysParam(QStringLiteral("MemberCardPassword"), QString()) : factory;
        const QString section = QStringLiteral("ClientConfig");
        TSZDCMemoryCard& r = *CustomCard;
        ReadICTypeFromText(ReadClientIni(QStringLiteral("CardDeviceType"), QStringLiteral("DC_4428"), section), r.ReadICType);
        r.Baud = cardlayout::strictInt(ReadClientIni(QStringLiteral("MemberCardBaud"), QStringLiteral("9600"), section));
        r.CardType = cardlayout::strictInt(ReadClientIni(QStringLiteral("MemberCardType"), QStringLiteral("4"), section));
        const QString portText = ReadClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("0"), section).trimmed();
        // Only the magnetic reader takes the port as a name: "1" becomes "COM1" there, 1 for
        // DH_MF_800 and 0 for the others. The default "0" gives -1 in the last case.
        if (r.ReadICType == ReadICTypeSet::LK60X_MAG)
            r.sPort = QStringLiteral("COM") + portText;
        else if (r.ReadICType == ReadICTypeSet::DH_MF_800)
            r.port = cardlayout::strictInt(portText);
        else
            r.port = cardlayout::strictInt(portText) - 1; // "USB" is -1, "COM1" 0
        r.FactoryPassword = CardPasswordText();
        r.Open();
        if (!r.Opened) {
            CloseCard();
            return false;
        }
        r.IOList << CardLayoutLines(r.ReadICType);
        IndexCount = int(r.IOList.size());
        return true;
    } catch (...) {
        try {
            CloseCard();
        } catch (...) {
        }
        return false;
    }
}

void TRestaurantMember::CloseCard()
{
    TSZDCMemoryCard& r = *CustomCard;
    // A reader that did not open is still powered down and closed, with errors dropped. For an
    // opened one the errors go to the caller, which has to catch them.
    if (!r.Opened) {
        try {
            r.PowerDown();
            r.Close();
        } catch (...) {
        }
        return;
    }
    r.PowerDown();
    r.Close();
}

bool TRestaurantMember::DetectCard()
{
    try {
        return CustomCard->RequestCard() >= 0;
    } catch (...) {
        return false;
    }
}

int TRestaurantMember::MapField(int field) const
{
    if (!Is4442Kind(CustomCard->ReadICType))
        return field;
    int line = 0;
    for (int f : cardlayout::k4442Fields) {
        if (f == field)
            return line;
        ++line;
    }
    return -1;
}

QString TRestaurantMember::ReadText(int field)
{
    return CustomCard->ReadField(MapField(field), CardPasswordText());
}

QString TRestaurantMember::ReadDate(int field)
{
    return CustomCard->ReadDateField(MapField(field));
}

QString TRestaurantMember::ReadNumber(int field)
{
    return CustomCard->ReadNumberField(MapField(field));
}

void TRestaurantMember::SetField(int field, const QString& value)
{
    CustomCard->SetFieldValue(MapField(field), value);
}

void TRestaurantMember::ReadCard()
{
    const ReadICTypeSet k = CustomCard->ReadICType;
    if (k == ReadICTypeSet::LK60X_MAG)
        return;
    // Each of the three helpers puts the value it read back into the layout, so a later WriteCard
    // writes the fields nobody changed as they were read.
    auto text = [this](int field, QString& into) {
        into = ReadText(field);
        SetField(field, into);
    };
    auto money = [this](int field, double& into, bool strict) {
        const QString t = ReadNumber(field);
        into = strict ? cardlayout::strictFloat(t) : ParseFloat(t);
        SetField(field, RoundByKindText(3, into));
    };
    auto date = [this](int field, QDate& into) {
        into = DayNumberToDate(DateTextToDay(ReadDate(field), true));
        SetField(field, cardlayout::cardDate(into));
    };
    text(cfTele, VIPTele);
    text(cfCardNo, VIPCardNO);
    const bool small = Is4442Kind(k);
    money(cfStartMoney, VIPStartMoney, small);
    money(cfOverdraft, VIPOverdrawMoney, small);
    // The small layout has no dates, class, state, address, use count or spending total; ReadCard
    // returns early and those members keep the values they had.
    if (small) {
        text(cfHoldName, VIPHoldName);
        text(cfHoldIdNo, VIPHoldIDNO);
        text(cfPre, VIPPre);
        text(cfPassword, VIPPassWord);
        money(cfBalance, BalanceMoney, true);
        text(cfCompanyMark, CorpID);
        return;
    }
    date(cfBeginDate, VIPBeginDate);
    date(cfEndDate, VIPEndDate);
    text(cfClass, VIPClass);
    text(cfUseState, VIPUseState);
    text(cfHoldName, VIPHoldName);
    text(cfHoldIdNo, VIPHoldIDNO);
    if (k == ReadICTypeSet::DH_MF_800) {
        text(cfHoldIdNoTail, HoldIdNoTail);
        // An 18-character number arrives as 16 + 2. It is joined only in the member, after both
        // parts went into the layout, because the layout keeps them on separate lines.
        VIPHoldIDNO += HoldIdNoTail;
    }
    text(cfAddress, VIPAddress);
    text(cfPre, VIPPre);
    text(cfPassword, VIPPassWord);
    bool ok = false;
    UseCounter = ReadNumber(cfUsedCount).toInt(&ok);
    if (!ok)
        UseCounter = 0;
    SetField(cfUsedCount, QString::number(UseCounter));
    money(cfSpendTotal, SumMoney, false);
    money(cfBalance, BalanceMoney, false);
    text(cfCompanyMark, CorpID);
}

void TRestaurantMember::WriteField(int field, const QString& value)
{
    const int line = MapField(field);
    // A field the card has no line for is skipped without an error, such as cfUsedCount on a 4442
    // card.
    if (line < 0)
        return;
    // Both passwords are members that OpenCard does not fill; the caller must have set them, as
    // OpenCardReader does.
    CustomCard->WriteField(line, IsRfKind(CustomCard->ReadICType) ? FactoryPassWord : WriteCardPassWord, value);
}

void TRestaurantMember::WriteCard(const QString& password)
{
    if (IsRfKind(CustomCard->ReadICType))
        CustomCard->WriteAllFieldsByKey(FactoryPassWord);
    else
        CustomCard->WriteAllFields(password);
}

bool TRestaurantMember::ChangeCardPassword(bool toIssuePassword)
{
    if (IsRfKind(CustomCard->ReadICType))
        return true;
    return toIssuePassword ? CustomCard->ReplacePassword(FactoryPassWord, WriteCardPassWord)
                           : CustomCard->ReplacePassword(WriteCardPassWord, FactoryPassWord);
}

QString TRestaurantMember::ReadMagTrack()
{
    return CustomCard->ReadMagTrack();
}

bool TRestaurantMember::WriteMagTrack(const QString& text)
{
    return CustomCard->WriteMagTrack(text);
}

TRestaurantMember* GlobalCardComponent()
{
    return cardlayout::global();
}

void OpenCardReader()
{
    TRestaurantMember*& g = cardlayout::global();
    // The component is kept even when OpenCard fails, so a non-null GlobalCardComponent does not
    // mean a ready reader, and a later call tries the same object again.
    if (!g)
        g = new TRestaurantMember;
    if (!g->OpenCard()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("读卡器初始化失败，请检查是否正确连接读卡器或正确设置参数,如果不使用硬件读卡器。请更改会员配置。"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // The stored-value functions write single fields: they need both passwords.
    g->FactoryPassWord = GetSysParam(QStringLiteral("FactoryCardPassword"), QString());
    g->WriteCardPassWord = GetSysParam(QStringLiteral("MemberCardPassword"), QString());
}

void CloseCardReader()
{
    TRestaurantMember*& g = cardlayout::global();
    if (!g)
        return;
    // An error while closing must not stop the delete below. Pointers taken from
    // GlobalCardComponent before this call are dead afterwards.
    try {
        if (g->CustomCard->Opened)
            g->CloseCard();
    } catch (...) {
    }
    delete g;
    g = nullptr;
}

} // namespace ycb::members
