// 积分处理. The card's points move only through the card transaction, which writes the log row;
// the memo then goes onto that row.
#include "members/manage/uEditIntegralDispose.h"
#include "members/manage/uEditCardAddMoney.h"

#include "masterdata/cards/CardComponent.h"
#include "members/cards/CardMoneyBills.h"
#include "masterdata/cards/CardSettings.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberPrices.h"

#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "online/sms/SmsGateway.h"
#include "online/sms/uEditSMSSendSmall.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Both rights are asked twice: in the constructor to enable the radio buttons, and again in Save
// for the direction that is checked.
constexpr int kPointsAddRight = 327, kPointsTakeRight = 328;

void disposeSay(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

void disposeWarn(const QString& text, const QString& caption = QStringLiteral("系统提示"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("Warning"));
}

// A missing column and a null both come back as an empty string, so a caller that converts the
// result, as LoadCard does with CardState, reads them as 0.
QString disposeField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The figure columns with their edits, in the order of the group.
struct PointsFigure {
    const char* points;
    const char* money;
};
// LoadCard builds its column list from this table and fills the edits by index, so the row order
// must match the edit arrays in LoadCard and the captions in the constructor. The loops there run
// to a fixed 5; a new row needs those arrays and bounds extended too.
const PointsFigure kFigures[] = {{"IntegralFirst", "IntegralFirstMoney"},
                                 {"IntegralIncSumTo", "IntegralIncSumToMoney"},
                                 {"IntegralDecSumTo", "IntegralDecSumToMoney"},
                                 {"IntegralLastSumTo", "IntegralLastSumToMoney"},
                                 {"IntegralSumValue", "IntegralSumValueMoney"}};

// The first six characters of a typed number, as the number they read as.
QString cutNumber(QLineEdit* e)
{
    // The shortened text is written back into the edit, so the user sees the number that was
    // really converted: 1234567 becomes 123456. The decimal point counts as a character, so
    // 12.34567 becomes 12.345.
    if (e->text().size() > 6)
        e->setText(e->text().left(6));
    // The text is parsed and formatted again because the result is pasted unquoted into the SQL of
    // the two conversions, where it has to be a plain number.
    return QString::number(ParseFloat(e->text()), 'g', 15);
}

} // namespace

// Builds the controls first, then sets which of them are usable from the online state, the two
// rights and option 178, and connects the signals last.
TfrmEditIntegralDispose::TfrmEditIntegralDispose(int mode, QWidget* parent) : TfrmBaseForm(parent), Mode(mode)
{
    setObjectName(QStringLiteral("frmEditIntegralDispose"));
    setWindowTitle(QStringLiteral("积分处理"));
    // Each logical column takes two grid columns, the label in col * 2 and the edit right of it.
    // Column 1 therefore puts its label in grid column 2 and its edit in 3.
    const auto edit = [this](QGridLayout* grid, const char* name, const char* label, int row, int col, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        if (label)
            grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, col * 2);
        grid->addWidget(e, row, col * 2 + 1);
        return e;
    };
    auto* cardBox = new QGroupBox(QStringLiteral("会员卡信息"), this);
    auto* cardGrid = new QGridLayout(cardBox);
    edtCardNO = edit(cardGrid, "edtCardNO", "卡号", 0, 0, false);
    ReadCardNo = new QPushButton(QStringLiteral("读储值卡(&R)"), this);
    cardGrid->addWidget(ReadCardNo, 0, 2);
    edtCardTypeName = edit(cardGrid, "edtCardTypeName", "卡类型", 1, 0, true);
    edtHolderName = edit(cardGrid, "edtHolderName", "会员名称", 1, 1, true);
    edtHolderID = edit(cardGrid, "edtHolderID", "证件号码", 2, 0, true);
    edtHolderTel = edit(cardGrid, "edtHolderTel", "联系电话", 2, 1, true);
    auto* figureBox = new QGroupBox(QStringLiteral("当前积分概况"), this);
    auto* figures = new QGridLayout(figureBox);
    // These arrays hold the addresses of the member pointers, so the loop below can create each
    // edit and store it in its member.
    QLineEdit** points[] = {&edtIntegalFrirst, &edtIntagalInc, &edtIntegalDec, &edtIntegalLastSumto, &edtIntegalSumto};
    QLineEdit** values[] = {&edtMoneyFirst, &edtMoneyInc, &edtMoneyDec, &edtMoneyLastSumto, &edtMoneySumto};
    const char* const captions[] = {"初始积分", "增加积分", "已用积分", "上次积分", "剩余积分"};
    const char* const pointNames[] = {"edtIntegalFrirst", "edtIntagalInc", "edtIntegalDec", "edtIntegalLastSumto", "edtIntegalSumto"};
    const char* const valueNames[] = {"edtMoneyFirst", "edtMoneyInc", "edtMoneyDec", "edtMoneyLastSumto", "edtMoneySumto"};
    for (int i = 0; i < 5; ++i) {
        *points[i] = edit(figures, pointNames[i], captions[i], i, 0, true);
        *values[i] = edit(figures, valueNames[i], "价值", i, 1, true);
    }
    auto* doBox = new QGroupBox(QStringLiteral("本次处理"), this);
    auto* doGrid = new QGridLayout(doBox);
    edtDisposeIntegral = edit(doGrid, "edtDisposeIntegral", "积分", 0, 0, false);
    edtDisposeMoney = edit(doGrid, "edtDisposeMoney", "价值", 0, 1, false);
    edtDisposeMoney->setToolTip(QStringLiteral("双击可以通用价值反算积分"));
    rbIntegralDec = new QRadioButton(QStringLiteral("减少"), this);
    rbIntegralAdd = new QRadioButton(QStringLiteral("增加"), this);
    // Taking points is the default direction. It stays checked even when the right for it is
    // missing and the button is disabled below, which is why Save tests the checked direction
    // again.
    rbIntegralDec->setChecked(true);
    doGrid->addWidget(new QLabel(QStringLiteral("处理方式"), this), 1, 0);
    doGrid->addWidget(rbIntegralDec, 1, 1);
    doGrid->addWidget(rbIntegralAdd, 1, 2);
    ModalMemo = new QPlainTextEdit(this);
    ModalMemo->setObjectName(QStringLiteral("ModalMemo"));
    doGrid->addWidget(ModalMemo, 2, 0, 1, 4);
    tbnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    tbnCancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    bbSmsVerify = new QPushButton(QStringLiteral("短信验证"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbSmsVerify);
    buttons->addStretch();
    buttons->addWidget(tbnSave);
    buttons->addWidget(tbnCancel);
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cardBox, figureBox, doBox})
        v->addWidget(w);
    v->addLayout(buttons);

    // Points are booked through a server call, so without a connection the save button is hidden
    // altogether.
    if (!DataModule1 || !DataModule1->IsOnline)
        tbnSave->setVisible(false);
    rbIntegralAdd->setEnabled(CheckRight(kPointsAddRight, 1, false));
    rbIntegralDec->setEnabled(CheckRight(kPointsTakeRight, 1, false));
    // With option 178 on, saving starts locked and SmsVerify unlocks it after the right code.
    // Otherwise one of the two rights is enough to enable the button, and the verification button
    // disappears.
    if (SysOption(178)) {
        tbnSave->setEnabled(false);
        bbSmsVerify->setEnabled(true);
    } else {
        tbnSave->setEnabled(rbIntegralAdd->isEnabled() || rbIntegralDec->isEnabled());
        bbSmsVerify->setVisible(false);
    }
    connect(tbnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(tbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbSmsVerify, &QPushButton::clicked, this, [this] { SmsVerify(); });
    connect(ReadCardNo, &QPushButton::clicked, this, [this] {
        edtCardNO->setFocus();
        TRestaurantMember card;
        // On failure OpenMemberDialogCard has already closed the card again, so this early return
        // needs no CloseCard.
        if (!OpenMemberDialogCard(card)) {
            disposeWarn(QStringLiteral("IC卡设备或者IC卡未就绪！"), QStringLiteral("警告！"));
            return;
        }
        try {
            card.ReadCard();
            edtCardNO->setText(card.VIPCardNO.trimmed());
            LoadCard();
            // The beep confirms that the reader delivered a card; LoadCard reports an unknown or
            // stopped card by message, not by a return value.
            card.CustomCard->Beep();
        } catch (const std::exception&) {
            disposeWarn(QStringLiteral("读卡错误，请重试，谢谢合作！"), QStringLiteral("警告！"));
        }
        // Placed after the try block so that the card is closed both after a good read and after a
        // caught read error.
        card.CloseCard();
    });
    // editingFinished is not emitted by setText, so the points that MoneyToPoints fills in do not
    // trigger the reverse conversion at once.
    connect(edtDisposeIntegral, &QLineEdit::editingFinished, this, [this] { PointsToMoney(); });
    edtCardNO->installEventFilter(this);
    edtDisposeMoney->installEventFilter(this);
    FormCreate();
}

// Returning true consumes the event. For Enter in the card number this keeps the key from also
// pressing a default button of the dialog; for the double click it replaces the edit's own word
// selection.
bool TfrmEditIntegralDispose::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCardNO && event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        LoadCard();
        return true;
    }
    if (watched == edtDisposeMoney && event->type() == QEvent::MouseButtonDblClick) {
        MoneyToPoints();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Finds the card by its number and fills the dialog. ClientID and CardID, which Save books with,
// are set only after the card was found and its state accepted.
void TfrmEditIntegralDispose::LoadCard()
{
    QStringList columns{QStringLiteral("A.CardState"), QStringLiteral("A.ClientID"), QStringLiteral("A.CardID"), QStringLiteral("A.CardNO"),
                        QStringLiteral("A.HolderTel"), QStringLiteral("A.MemberTypeName"), QStringLiteral("A.HolderName"),
                        QStringLiteral("A.HolderID")};
    // Each figure column is selected under its own name, for example (A.IntegralFirst) AS
    // IntegralFirst, so disposeField can find it by the names in kFigures.
    for (const PointsFigure& f : kFigures)
        for (const char* c : {f.points, f.money})
            columns << QStringLiteral("(A.%1) AS %1").arg(QLatin1String(c));
    TClientDataSet ds;
    // The inner join keeps just the cards that the function returns for the current user. The
    // three-argument arg fills all markers in one pass, so a percent marker inside a typed card
    // number is not expanded.
    const int r = PrepareSQLInto(ds, QStringLiteral("SELECT %1 FROM AAAACBE A INNER JOIN AAAACHV(%2) m ON A.CardID = m.CardID WHERE A.CardNO = %3")
                                         .arg(columns.join(QStringLiteral(", ")), CardSqlText(GetUserID()), CardSqlText(edtCardNO->text().trimmed())));
    // A failed query, an unknown number and a card outside the user's set all end in the same
    // message.
    if (r < 0 || !ds.Active() || ds.RecordCount() == 0) {
        disposeWarn(QStringLiteral("没有查找到该卡的数据，请检查卡号是否录入正确！"));
        edtCardNO->setFocus();
        return;
    }
    ds.First();
    // Any state other than 0 is refused. The stored number is shown first because the message
    // quotes it from the edit.
    if (disposeField(ds, "CardState").toInt() != 0) {
        edtCardNO->setText(disposeField(ds, "CardNO"));
        disposeWarn(QStringLiteral("该卡[") + edtCardNO->text() + QStringLiteral("]已经停用或挂失，请在会员卡资料中检查！"));
        return;
    }
    ClientID = disposeField(ds, "ClientID");
    CardID = disposeField(ds, "CardID").toInt();
    edtCardNO->setText(disposeField(ds, "CardNO"));
    edtHolderTel->setText(disposeField(ds, "HolderTel"));
    edtCardTypeName->setText(disposeField(ds, "MemberTypeName"));
    edtHolderName->setText(disposeField(ds, "HolderName"));
    edtHolderID->setText(disposeField(ds, "HolderID"));
    QLineEdit* points[] = {edtIntegalFrirst, edtIntagalInc, edtIntegalDec, edtIntegalLastSumto, edtIntegalSumto};
    QLineEdit* values[] = {edtMoneyFirst, edtMoneyInc, edtMoneyDec, edtMoneyLastSumto, edtMoneySumto};
    // The index ties the three lists together: entry i of kFigures supplies the columns for entry
    // i of both edit arrays.
    for (int i = 0; i < 5; ++i) {
        points[i]->setText(disposeField(ds, kFigures[i].points));
        values[i]->setText(disposeField(ds, kFigures[i].money));
    }
}

namespace {

// The first column of the rebate rule's row for `sql` into `target`; unchanged without one.
void rebateInto(const QString& sql, QLineEdit* target)
{
    TClientDataSet ds;
    // A failed query or an empty rule table leaves the target as the user typed it; with several
    // rows the first one counts.
    if (PrepareSQLInto(ds, sql) >= 0 && ds.Active() && ds.RecordCount() > 0) {
        ds.First();
        target->setText(ds.FieldCount() ? ds.Fields(0).AsString() : QString());
    }
}

} // namespace

// Value = Money * points / PerIntegral, cut to whole units because the third argument of Round
// makes it truncate. With Money 1 and PerIntegral 100, 250 points give 2, not 3. A zero or null
// PerIntegral divides by 1.
void TfrmEditIntegralDispose::PointsToMoney()
{
    if (!edtDisposeIntegral->text().trimmed().isEmpty())
        rebateInto(QStringLiteral("Select Round(Money*") + cutNumber(edtDisposeIntegral) +
                       QStringLiteral("/case when PerIntegral=0 then 1 when PerIntegral is null then 1 else PerIntegral end ,0,1) from AAAAACR "),
                   edtDisposeMoney);
}

// Points = PerIntegral * value / Money, kept to 8 decimals. It does not exactly undo
// PointsToMoney: with Money 1 and PerIntegral 100, 250 points become value 2, and value 2 becomes
// 200 points.
void TfrmEditIntegralDispose::MoneyToPoints()
{
    if (!edtDisposeMoney->text().trimmed().isEmpty())
        rebateInto(QStringLiteral("Select Convert(NUMERIC(28, 8),PerIntegral*") + cutNumber(edtDisposeMoney) +
                       QStringLiteral("/ (case when Money =0 then 1 when Money is null then 1 else Money end) ) from AAAAACR "),
                   edtDisposeIntegral);
}

// Checks the rights and the amount, books the transaction, and only after a successful booking
// stores the memo and sends the notice. Each refusal returns false before anything is booked.
bool TfrmEditIntegralDispose::Save()
{
    if (!rbIntegralAdd->isEnabled() && !rbIntegralDec->isEnabled()) {
        disposeSay(QStringLiteral("你没有积分增加和积分减少的权限!"));
        return false;
    }
    const bool add = rbIntegralAdd->isChecked();
    if (!CheckRight(add ? kPointsAddRight : kPointsTakeRight, 1, true))
        return false;
    const double points = ParseFloat(edtDisposeIntegral->text());
    // Negative input is refused in both directions, since the sign comes from the radio buttons.
    // Taking is also limited by the remaining points shown: with 100 left, 100 passes and 150 is
    // refused.
    if (points < 0 || (!add && ParseFloat(edtIntegalSumto->text()) - points < 0)) {
        disposeSay(QStringLiteral("超出可处理积分数量，请重试!"));
        return false;
    }
    CardTransaction t;
    t.kind = add ? 13 : 14;
    t.cardId = CardID;
    t.partnerId = ClientID;
    t.employeeId = GetUserID();
    // The amount is signed by direction, so taking 50 points is sent as -50, together with the
    // matching kind 14.
    t.points = add ? points : -points;
    // A negative result is an error code for the message below; a positive one identifies the log
    // row that receives the memo. A result of 0 counts as success but has no row, so the memo is
    // skipped.
    const qint64 result = SrvMemberCardTransaction(t);
    if (result < 0) {
        ShowResultCodeMessage(int(result));
        return false;
    }
    if (result >= 1)
        SetCardLogMemo(ModalMemo->toPlainText(), result);
    // The notice gets the unsigned points; 6 or 7 tells adding from taking. Its outcome is not
    // looked at, so it cannot turn a finished booking into a failure.
    SendMemberCardSms(1, QString::number(CardID), add ? 6 : 7, points, ParseFloat(edtDisposeMoney->text()), 0);
    disposeSay(QStringLiteral("积分变动完成，请点取消退出!"));
    return true;
}

void TfrmEditIntegralDispose::SmsVerify()
{
    // The upper bound is exclusive, so the code runs from 100000 to 999999 and has six digits
    // without padding.
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    const bool add = rbIntegralAdd->isChecked();
    const QString text = QStringLiteral("尊敬的客户：你卡号为【") + edtCardNO->text() +
                         (add ? QStringLiteral("】的会员卡正在进行积分增加，积分增加验证码:【") : QStringLiteral("】的会员卡正在进行积分兑换，积分兑换验证码:【")) +
                         code + (add ? QStringLiteral("】 增加金额价值是【") : QStringLiteral("】 兑换金额价值是【")) + edtDisposeMoney->text() +
                         QStringLiteral("】元。");
    if (!ycb::sms::SendSmsMessage(edtHolderTel->text(), text)) {
        disposeWarn(QStringLiteral("发送短信失败！"), QStringLiteral("错误"));
        return;
    }
    QString prompt = QStringLiteral("请输入正确的短信验证码！"), answer;
    // The same code stays valid for every retry. A wrong entry changes the prompt and asks again;
    // closing the input box with a result other than 1 ends the loop and leaves the save button as
    // it was.
    while (InputTextBox(2, QStringLiteral("短信验证"), prompt, answer) == 1) {
        if (answer.trimmed() == code) {
            tbnSave->setEnabled(true);
            return;
        }
        prompt = QStringLiteral("验证码错误，请重新输入！");
    }
}

// A given card number is loaded before the dialog is shown, so its figures, or the message that it
// cannot be used, appear first. A blank number opens an empty dialog for typing or reading a card.
void ShowPointsAdjust(int mode, const QString& cardNo)
{
    if (!CheckOpeningClosed())
        return;
    TfrmEditIntegralDispose dialog(mode);
    if (!cardNo.trimmed().isEmpty()) {
        dialog.edtCardNO->setText(cardNo.trimmed());
        dialog.LoadCard();
    }
    ExecModal(dialog);
}

} // namespace ycb::members
