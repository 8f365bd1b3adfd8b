// 编辑会员卡资料. Every check that guards the books is repeated by the server's card save; the
// client's checks give the user the message first and store nothing.
#include "members/manage/uEditBasicVIPCard.h"
#include "members/manage/MemberMethods.h"
#include "members/manage/uEditBasicVIPCard_QX.h"

#include "masterdata/cards/CardComponent.h"
#include "members/cards/CardMoneyBills.h"
#include "masterdata/cards/CardSettings.h"
#include "masterdata/cards/IdentityCard.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "masterdata/cards/MemberPrices.h"
#include "members/manage/uEditCardAddMoney.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/PostErrors.h"
#include "core/util/ObjectStorage.h"
#include "forms/gridutil/Pictures.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/Lunar.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/sms/uEditSMSSendSmall.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace cardeditor {

enum : int { kSrvSaveMemberCard = 1027 };

void warn(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("Warning"));
}

bool ask(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myokcancel"), answer, QStringLiteral("Question"));
    return answer == QLatin1String("myok");
}

QString field(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Runs a counting query whose result column must be named c. A query that cannot be opened also
// counts as 0, so the checks built on it then find no duplicate and the server's save has the last
// word.
qint64 count(const QString& sql)
{
    TClientDataSet ds;
    if (!OpenMemberDataSet(ds, sql) || ds.RecordCount() == 0)
        return 0;
    ds.First();
    return field(ds, "c").toLongLong();
}

// Asks the card table itself and not the operator's view that LoadCardByNumber reads, so a number
// also counts as taken when this operator cannot see the card.
bool cardNumberExists(const QString& cardNo)
{
    return count(QStringLiteral("SELECT count(*) as c FROM AAAAACW WHERE CardNo=%1").arg(CardSqlText(cardNo))) > 0;
}

// Option 165 switches the check off, and an empty number is never a duplicate. The card's own id
// is left out, so a loaded card can be saved again with its telephone unchanged.
bool holderPhoneExists(int cardId, const QString& tel)
{
    if (SysOption(165) || tel.isEmpty())
        return false;
    return count(QStringLiteral("SELECT count(*) as c FROM AAAAACW WHERE CardID<>%1 And HolderTel<>'' And HolderTel=%2")
                     .arg(cardId)
                     .arg(CardSqlText(tel)))
           > 0;
}

// These names have to match what GetLunarMonthName and GetLunarDayName return and what HolderLunar
// stores: the boxes are filled with setCurrentText, which leaves a non-editable box as it was when
// the text is not in its list.
const char* const kLunarMonths[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月"};
const char* const kLunarDayTens[] = {"初", "十", "廿", "三"};
const char* const kLunarDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Builds the 30 day names from a tens part and a digit part: day 15 gives 十 + 五, day 21 gives 廿 +
// 一. Days 10, 20 and 30 are written out because d % 10 - 1 would be -1 for them.
QStringList lunarDays()
{
    QStringList days;
    for (int d = 1; d <= 30; ++d) {
        if (d == 10)
            days << QStringLiteral("初十");
        else if (d == 20)
            days << QStringLiteral("二十");
        else if (d == 30)
            days << QStringLiteral("三十");
        else
            days << QString::fromUtf8(kLunarDayTens[d / 10]) + QString::fromUtf8(kLunarDigits[d % 10 - 1]);
    }
    return days;
}

} // namespace cardeditor

using namespace cardeditor;

// Builds and wires all controls and sets the defaults of a new card. Which of them stay usable
// depends on Mode, which the caller sets afterwards, so SetupEditorMode has to run before the
// editor is shown. The slots read Mode when they fire, not when they are connected.
TfrmEditBasicVIPCard::TfrmEditBasicVIPCard(QWidget* parent) : TfrmBaseForm(parent), m_types(new TClientDataSet)
{
    setObjectName(QStringLiteral("frmEditBasicVIPCard"));
    setWindowTitle(QStringLiteral("编辑会员卡资料"));
    Main_GroupBox = new QGroupBox(QStringLiteral("基本信息"), this);
    Main_GroupBox2 = new QGroupBox(QStringLiteral("相关信息"), this);
    auto* basic = new QFormLayout(Main_GroupBox);
    auto* more = new QFormLayout(Main_GroupBox2);
    const auto edit = [this](QFormLayout* form, const char* name, const char* label, int most) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (most > 0)
            e->setMaxLength(most);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    const auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    const auto date = [this](QFormLayout* form, const char* name, const char* label) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        form->addRow(QString::fromUtf8(label), d);
        return d;
    };
    edtCardNO = edit(basic, "edtCardNO", "会员卡号", 18);
    cbxCardType = combo("cbxCardType", {});
    basic->addRow(QStringLiteral("会员类型"), cbxCardType);
    edtHolderName = edit(basic, "edtHolderName", "会员姓名", 66);
    VIPTel_Edit = edit(basic, "VIPTel_Edit", "会员电话", 66);
    edtHolderID = edit(basic, "edtHolderID", "证件号码", 18);
    sbGetIdentityCard = new QPushButton(QStringLiteral("身\r\n份\r\n证"), this);
    sbGetIdentityCard->setObjectName(QStringLiteral("sbGetIdentityCard"));
    basic->addRow(QString(), sbGetIdentityCard);
    cbxHolderSex = combo("cbxHolderSex", {QStringLiteral("男"), QStringLiteral("女")});
    basic->addRow(QStringLiteral("会员性别"), cbxHolderSex);
    cbxHolderRank = combo("cbxHolderRank", {QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级")});
    // Editable, so that a rank stored outside the three listed ones still shows when a card is
    // loaded.
    cbxHolderRank->setEditable(true);
    basic->addRow(QStringLiteral("会员等级"), cbxHolderRank);
    dtpBirthday = date(basic, "dtpBirthday", "会员生日");
    QStringList years;
    // The calendar table reaches 2050; birthdays after 2017 need their years too.
    for (int y = 1920; y <= 2050; ++y)
        years << QString::number(y);
    QStringList months;
    for (const char* m : kLunarMonths)
        months << QString::fromUtf8(m);
    cbxNLYear = combo("cbxNLYear", years);
    cbxNLMonth = combo("cbxNLMonth", months);
    cbxNLDay = combo("cbxNLDay", lunarDays());
    cbxIsBirthLunar = new QCheckBox(QStringLiteral("按农历生日提醒"), this);
    auto* lunar = new QHBoxLayout;
    lunar->addWidget(cbxNLYear);
    lunar->addWidget(cbxNLMonth);
    lunar->addWidget(cbxNLDay);
    lunar->addWidget(cbxIsBirthLunar);
    sbToNewDate = new QToolButton(this);
    sbToNewDate->setObjectName(QStringLiteral("sbToNewDate"));
    sbToNewDate->setText(QStringLiteral("→"));
    lunar->addWidget(sbToNewDate);
    basic->addRow(QStringLiteral("农历生日"), lunar);
    VIPAddress_Edit = edit(basic, "VIPAddress_Edit", "会员地址", 66);

    dtCardBegin = date(more, "dtCardBegin", "发卡日期");
    dtCardEnd = date(more, "dtCardEnd", "有效止期");
    // A read-only text filled by its picker button.
    const auto picked = [this, more](const char* name, const char* label, QLineEdit*& text, QToolButton*& button) {
        text = new QLineEdit(this);
        text->setObjectName(QLatin1String(name));
        text->setReadOnly(true);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        auto* row = new QHBoxLayout;
        row->addWidget(text);
        row->addWidget(button);
        more->addRow(QString::fromUtf8(label), row);
    };
    picked("edtAddress", "往来单位", edtAddress, btnPartner);
    picked("edtPersonName", "经手人", edtPersonName, btnPerson);
    edtCardFareSumTo = edit(more, "edtCardFareSumTo", "会　费", 0);
    edtCardFareSumTo->setText(QStringLiteral("0"));
    mmSammary = new QPlainTextEdit(this);
    mmSammary->setObjectName(QStringLiteral("mmSammary"));
    more->addRow(QStringLiteral("备　注"), mmSammary);
    cbxCardStatus = combo("cbxCardStatus", {QStringLiteral("使用"), QStringLiteral("停用"), QStringLiteral("挂失")});
    more->addRow(QStringLiteral("卡状态"), cbxCardStatus);
    edtCardDiscount = edit(more, "edtCardDiscount", "卡折扣", 0);
    edtCardDiscount->setEnabled(false);
    cbxAutoDiscount = combo("cbxAutoDiscount", {QStringLiteral("否"), QStringLiteral("是")});
    cbxAutoDiscount->setEnabled(false);
    more->addRow(QStringLiteral("自动折扣"), cbxAutoDiscount);
    edtInitMoney = new QLineEdit(QStringLiteral("0"), this);
    edtInitMoney->setObjectName(QStringLiteral("edtInitMoney"));
    lblInitMoney = new QLabel(QStringLiteral("初次充值金额"), this);
    more->addRow(lblInitMoney, edtInitMoney);
    edtLargessSumTo = edit(more, "edtLargessSumTo", "赠送", 0);
    edtLargessSumTo->setText(QStringLiteral("0"));
    edtLimitOverdrawMoney = edit(more, "edtLimitOverdrawMoney", "透支额度", 0);
    edtLimitOverdrawMoney->setText(QStringLiteral("0"));
    edtUserPassword = edit(more, "edtUserPassword", "密码", 30);
    edtPassWordAgin = edit(more, "edtPassWordAgin", "确认密码", 30);
    edtUserPassword->setEchoMode(QLineEdit::Password);
    edtPassWordAgin->setEchoMode(QLineEdit::Password);
    edtOperatorName = edit(more, "edtOperatorName", "　操作员", 0);
    edtOperatorName->setReadOnly(true);
    chkPreSale = new QCheckBox(QStringLiteral("预售"), this);
    chkIcCard = new QCheckBox(QStringLiteral("读写"), this);
    chkIcCard->setObjectName(QStringLiteral("chkIcCard"));

    btnOK = new QPushButton(QStringLiteral("发卡"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnLots = new QPushButton(QStringLiteral("批量发卡"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPreSale);
    buttons->addWidget(chkIcCard);
    buttons->addStretch();
    buttons->addWidget(btnLots);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* groups = new QHBoxLayout;
    groups->addWidget(Main_GroupBox);
    groups->addWidget(Main_GroupBox2);
    GroupBox3 = new QGroupBox(QStringLiteral("会员照片"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    Image1 = new QLabel(GroupBox3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(120, 150);
    Image1->setScaledContents(true); // stretched to the frame
    Image1->setFrameShape(QFrame::Box);
    // A QLabel has no clicked signal, so presses on the photo are caught in eventFilter.
    Image1->installEventFilter(this);
    auto* photo = new QVBoxLayout(GroupBox3);
    photo->addWidget(Image1);
    photo->addStretch();
    groups->addWidget(GroupBox3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(groups);
    v->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (OkAction())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // One button has two jobs, told apart by its text: it starts a batch issue until
    // SetupEditorMode renames it to 读卡 for the modes F, M and B. A change of that caption has to
    // be made in both places.
    connect(btnLots, &QPushButton::clicked, this, [this] {
        if (btnLots->text() != QStringLiteral("读卡")) {
            if (Mode == QLatin1Char('A') && BatchIssue())
                accept();
            return;
        }
        // A magnetic card with check code is swiped into the member input box; cancelling it
        // leaves the editor as it was.
        if (IsMagCardCheckEnabled()) {
            QString swiped = edtCardNO->text();
            if (!ShowMemberInputBox(4, 1, QStringLiteral("储值卡号录入"), QStringLiteral("请输入储值卡号："), swiped))
                return;
            edtCardNO->setText(swiped);
        }
        // In mode B the card is looked up by number even with 读写 ticked, and so is a magnetic card
        // with check code, whose number the input box has just supplied. An empty number box falls
        // back to CardNoToSave.
        if (chkIcCard->isChecked() && Mode != QLatin1Char('B') && !IsMagCardCheckEnabled()) {
            if (!ReadAndLoadCard())
                return;
        } else if (!LoadCardByNumber(edtCardNO->text().trimmed().isEmpty() ? CardNoToSave : edtCardNO->text().trimmed())) {
            warn(QStringLiteral("错误！"), QStringLiteral("找不到该卡号或无权限，请检查卡号是否正确！"));
            return;
        }
        // Reloading the types empties the selection, so the type is selected again by the name the
        // card load left in CardTypeName, and the layout follows from it.
        if (LoadCardTypes()) {
            SelectCardTypeByName(CardTypeName);
            ApplyCardTypeKind();
        }
    });
    // 读写 decides where the number comes from: a new card's box follows option 184, a modified
    // card's number is typed only while no reader writes it.
    connect(chkIcCard, &QCheckBox::toggled, this, [this](bool on) {
        if (Mode == QLatin1Char('A'))
            edtCardNO->setReadOnly(SysOption(184));
        else if (Mode == QLatin1Char('M'))
            edtCardNO->setReadOnly(on);
    });
    connect(sbGetIdentityCard, &QPushButton::clicked, this, [this] { ReadHolderIdentity(); });
    // The lunar boxes follow the solar birthday; the arrow turns them back into a solar date.
    connect(dtpBirthday, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        cbxNLYear->setCurrentText(GetLunarYear(d));
        cbxNLMonth->setCurrentText(GetLunarMonthName(d));
        cbxNLDay->setCurrentText(GetLunarDayName(d));
    });
    connect(sbToNewDate, &QToolButton::clicked, this, [this] {
        const QDate solar = LunarToSolarDate(cbxNLYear->currentText(), cbxNLMonth->currentText(), cbxNLDay->currentText()).date();
        // Setting the date fires dateChanged, which writes the lunar boxes again from the solar
        // day. A lunar date that gives no valid day leaves the birthday as it was.
        if (solar.isValid())
            dtpBirthday->setDate(solar);
    });
    connect(btnPartner, &QToolButton::clicked, this, [this] { PickPartner(); });
    connect(btnPerson, &QToolButton::clicked, this, [this] { PickPerson(); });
    // Meant for the user's own choice; the loading code blocks the signal while it fills and
    // selects. In the modes M and R another type changes the discount shown but leaves amounts,
    // passwords and layout as loaded, which ApplyCardTypeKind could reset.
    connect(cbxCardType, &QComboBox::currentIndexChanged, this, [this] {
        if (Mode != QLatin1Char('M') && Mode != QLatin1Char('R'))
            ApplyCardTypeKind();
        ShowCardTypeDiscount();
    });

    // The account 00000 gets no default 经手人, so ValidateCard refuses its cards until a person is
    // picked or loaded.
    if (GetUserID() != QLatin1String("00000")) {
        PersonID = GetUserID();
        edtPersonName->setText(GetUserName());
    }
    edtOperatorName->setText(GetUserName());
    const QDate today = QDate::currentDate();
    dtpBirthday->setDate(today);
    dtCardBegin->setDate(today);
    // 1096 days make three calendar years when one of them is a leap year, otherwise a day more.
    dtCardEnd->setDate(today.addDays(1096));
    FormCreate();
}

// m_types is created without a parent, so the editor frees it itself.
TfrmEditBasicVIPCard::~TfrmEditBasicVIPCard()
{
    delete m_types;
}

// Turns the blank editor into the one for Mode: A issues, M modifies, B replaces a card, F takes
// one back, and other modes only view. Mode, CardNoToSave and the caller's rows must be set
// before. It gives false, before anything is loaded, when the company parameter is blank, and
// ShowMemberCardEditor then shows nothing.
bool TfrmEditBasicVIPCard::SetupEditorMode()
{
    CompanyMark = GetSysParam(QStringLiteral("MemberCardCompanyID"), QString());
    if (CompanyMark.trimmed().isEmpty())
        return false;
    if (Mode == QLatin1Char('B') || Mode == QLatin1Char('M'))
        btnPartner->setEnabled(false);
    if (Mode == QLatin1Char('A')) {
        // Option 184: new numbers come only from a reader.
        edtCardNO->setReadOnly(SysOption(184));
        if (LoadCardTypes())
            ApplyCardTypeKind();
        SetupModeControls();
        return true;
    }
    if (Mode == QLatin1Char('F')) {
        setWindowTitle(QStringLiteral("会员卡回收"));
        btnOK->setText(QStringLiteral("回收"));
        btnLots->setText(QStringLiteral("读卡"));
    }
    if (Mode == QLatin1Char('M') || Mode == QLatin1Char('B')) {
        btnOK->setText(Mode == QLatin1Char('M') ? QStringLiteral("保存") : QStringLiteral("补卡"));
        btnLots->setText(QStringLiteral("读卡"));
    }
    // A view from the caller's list shows its row; the types are loaded too, so that the card's
    // type shows and decides the layout.
    if (Mode == QLatin1Char('R') && CallerRows) {
        const bool types = LoadCardTypes();
        if (LoadCardFromDataSet(*CallerRows, CallerRow) && types)
            SelectCardTypeByName(CardTypeName);
        setViewOnly();
        ApplyCardTypeKind();
        SetupModeControls();
        return true;
    }
    // The types come first because the card load only leaves the type's name, which
    // SelectCardTypeByName looks up in the filled box. When no card is found the editor still
    // opens, and 读卡 can load one later in the modes F, M and B.
    if (LoadCardTypes() && LoadCardByNumber(CardNoToSave.trimmed())) {
        SelectCardTypeByName(CardTypeName);
        if (Mode == QLatin1Char('F'))
            cbxCardType->setEnabled(false);
        // A replacement keeps the card's type, balance, gift and overdraft limit, so these boxes
        // are locked while the group itself stays open.
        if (Mode == QLatin1Char('B')) {
            cbxCardType->setEnabled(false);
            Main_GroupBox2->setEnabled(true);
            edtLargessSumTo->setEnabled(false);
            edtInitMoney->setEnabled(false);
            edtLimitOverdrawMoney->setEnabled(false);
        }
        ApplyCardTypeKind();
    }
    // This has to follow ApplyCardTypeKind, which enables btnOK again in all modes but R.
    if (Mode != QLatin1Char('M') && Mode != QLatin1Char('B') && Mode != QLatin1Char('F'))
        setViewOnly();
    SetupModeControls();
    return true;
}

void TfrmEditBasicVIPCard::setViewOnly()
{
    Main_GroupBox->setEnabled(false);
    Main_GroupBox2->setEnabled(false);
    btnLots->setEnabled(false);
    btnOK->setEnabled(false);
}

// Fills the type box and CardTypeIDs side by side, in the order of m_types: box index i belongs to
// CardTypeIDs[i] and to record i + 1. Several methods rely on that, so nothing may sort or filter
// one of the three alone. False means no types; a call that throws gives it without a message.
bool TfrmEditBasicVIPCard::LoadCardTypes()
{
    m_types->Close();
    try {
        PullPrepared(AttachToServer(*m_types), QStringLiteral("BasicProvider"), [] {
            return ResultCode(CallServer(kSrvMemberCardLists, {GetUserID(), GetCompanyID(), QStringLiteral("T"), 0, 0}));
        });
    } catch (const std::exception&) {
        return false;
    }
    if (!m_types->Active() || m_types->RecordCount() == 0) {
        warn(QStringLiteral("警告！"), QStringLiteral("没有录入会员卡的类型！"));
        return false;
    }
    // Clearing and adding items would otherwise fire currentIndexChanged and could run
    // ApplyCardTypeKind for the first type added.
    const QSignalBlocker block(cbxCardType);
    cbxCardType->clear();
    CardTypeIDs.clear();
    for (m_types->First(); !m_types->Eof(); m_types->Next()) {
        cbxCardType->addItem(field(*m_types, "MemberTypeName").trimmed());
        CardTypeIDs << field(*m_types, "MemberTypeID").trimmed();
    }
    // Qt selects the first item added to an empty box; -1 takes that back, so that ValidateCard
    // can notice a type that was never chosen.
    cbxCardType->setCurrentIndex(-1);
    ShowCardTypeDiscount();
    return true;
}

// Selects without firing the change signal, so callers have to run ApplyCardTypeKind themselves
// when the layout should follow. An unknown name keeps the present selection.
void TfrmEditBasicVIPCard::SelectCardTypeByName(const QString& name)
{
    const int i = cbxCardType->findText(name.trimmed());
    if (i >= 0) {
        const QSignalBlocker block(cbxCardType);
        cbxCardType->setCurrentIndex(i);
    }
    ShowCardTypeDiscount();
}

void TfrmEditBasicVIPCard::ShowCardTypeDiscount()
{
    const int i = cbxCardType->currentIndex();
    if (i < 0 || !m_types->Active() || i >= m_types->RecordCount()) {
        edtCardDiscount->clear();
        cbxAutoDiscount->setCurrentIndex(-1);
        return;
    }
    m_types->SetRecNo(i + 1);
    edtCardDiscount->setText(field(*m_types, "Discount").trimmed());
    cbxAutoDiscount->setCurrentIndex(field(*m_types, "AutoDiscount").toInt() == 1 ? 1 : 0);
}

// Asks the type table whether the selected type holds stored value and fits layout, 读写 box,
// amounts and buttons to the answer. With no selection, as right after LoadCardTypes, or when the
// query cannot be opened, everything stays as it was, StoredValueType included.
void TfrmEditBasicVIPCard::ApplyCardTypeKind()
{
    const int i = cbxCardType->currentIndex();
    if (i < 0 || i >= CardTypeIDs.size())
        return;
    TClientDataSet ds;
    if (!OpenMemberDataSet(ds, QStringLiteral("Select IsNull(IsSaveCard,0) As IsSaveCard,IsNull(MemberTypeName,'') As MemberTypeName "
                                              "From AAAAACZ  Where MemberTypeID=%1 ")
                                   .arg(CardSqlText(CardTypeIDs.at(i).trimmed()))))
        return;
    ds.First();
    StoredValueType = ds.RecordCount() > 0 && field(ds, "IsSaveCard").toInt() == 1;
    showStoredValueLayout(StoredValueType);
    // A reader that works ticks 读写; without one the workstation parameter WriteData2Card decides.
    // ShowMemberCardEditor goes over the box again after SetupEditorMode, so this choice mainly
    // counts for types picked later.
    if (StoredValueType) {
        if (IsCardReaderEnabled(false)) {
            chkIcCard->setChecked(true);
        } else {
            chkIcCard->setChecked(GetSysParam(QStringLiteral("WriteData2Card"), QString()).trimmed() == QLatin1String("1"));
        }
    }
    // A type without stored value must not carry amounts or a password over from a type chosen
    // before, because the hidden boxes are still read by the save and the bill steps.
    if (!StoredValueType) {
        edtLargessSumTo->setText(QStringLiteral("0"));
        edtInitMoney->setText(QStringLiteral("0"));
        edtLimitOverdrawMoney->setText(QStringLiteral("0"));
        edtUserPassword->clear();
        edtPassWordAgin->clear();
    }
    if (Mode != QLatin1Char('R')) {
        btnOK->setEnabled(true);
        // Batch issue is closed for a stored-value type where IsCardReaderEnabled(false) reports a
        // reader, but in mode A alone, since the button reads cards in F, M and B.
        btnLots->setEnabled(!(StoredValueType && Mode == QLatin1Char('A') && IsCardReaderEnabled(false)));
    }
}

// Hides each box together with its form label, since the label would stay visible on its own.
// ValidateCard asks whether the password box is visible, so this also decides if the two passwords
// are compared.
void TfrmEditBasicVIPCard::showStoredValueLayout(bool on)
{
    Main_GroupBox2->setTitle(on ? QStringLiteral("储值卡充值") : QStringLiteral("相关信息"));
    for (QWidget* w : {static_cast<QWidget*>(edtLargessSumTo), static_cast<QWidget*>(edtInitMoney),
                       static_cast<QWidget*>(edtLimitOverdrawMoney), static_cast<QWidget*>(edtUserPassword),
                       static_cast<QWidget*>(edtPassWordAgin)}) {
        w->setVisible(on);
        if (auto* label = qobject_cast<QFormLayout*>(Main_GroupBox2->layout())->labelForField(w))
            label->setVisible(on);
    }
}

// Loads a card through the operator's view, so a card outside that view counts as not found just
// like a wrong number. False leaves the fields as they were. On success the number is kept in
// CardNoToSave, number and amounts are locked, and the photo becomes the reference for later
// changes.
bool TfrmEditBasicVIPCard::LoadCardByNumber(const QString& cardNo)
{
    if (cardNo.isEmpty())
        return false;
    TClientDataSet ds;
    if (!OpenMemberDataSet(ds, QStringLiteral(" SELECT M.CardID, M.CardNo, M.MemberTypeID, M.CardState, M.HandOutDATE, M.ValidDATE, "
                                              "M.HolderName, M.HolderID, M.HolderTEL, M.HolderADD, M.HolderBirth, M.HolderLunar, "
                                              "M.IsBirthLunar, M.HolderSex, M.HolderRank, M.ClientID, M.Memo, M.LimitOverdrawMoney, "
                                              "M.BalanceMoney, M.LargessSumTo, M.DirectSell, M.Password, M.CheckCode, M.UserImage, "
                                              "ISNULL(M.PersonID,'') AS PersonID, ISNULL(M.CardFareSumTo,0) AS CardFareSumTo, "
                                              "T.MemberTypeName, ISNULL(c.LongName,'') AS LongName, ISNULL(P.LongName,'') AS PersonName "
                                              "FROM AAAACHV(%1) M INNER JOIN  AAAAACZ T ON  M.MemberTypeID = T.MemberTypeID "
                                              "LEFT OUTER JOIN  AAAAABY c ON M.ClientID = c.SelfID  LEFT JOIN AAAAADG P ON M.PersonID = P.SelfID "
                                              " Where m.CardNO=%2")
                                   .arg(CardSqlText(GetUserID()), CardSqlText(cardNo)))
        || ds.RecordCount() == 0)
        return false;
    ds.First();
    fillCardFields(ds);
    CardNoToSave = edtCardNO->text();
    ClientID = field(ds, "ClientID");
    PersonID = field(ds, "PersonID");
    edtPersonName->setText(field(ds, "PersonName").trimmed());
    edtCardFareSumTo->setText(RoundByKindText(4, field(ds, "CardFareSumTo").toDouble()));
    // From here the box that takes a new card's first payment holds the balance; WriteIcCard adds
    // it to the gift when a replacement card is written.
    edtInitMoney->setText(RoundByKindText(3, field(ds, "BalanceMoney").toDouble()));
    edtLimitOverdrawMoney->setText(field(ds, "LimitOverdrawMoney"));
    edtUserPassword->setText(field(ds, "Password").trimmed());
    edtPassWordAgin->setText(field(ds, "Password").trimmed());
    CheckCode = field(ds, "CheckCode");
    lblInitMoney->setText(QStringLiteral("会员卡余额"));
    for (QLineEdit* e : {edtLargessSumTo, edtCardFareSumTo, edtInitMoney, edtLimitOverdrawMoney})
        e->setEnabled(false);
    edtCardNO->setReadOnly(true);
    const TField* photo = ds.FindField(QStringLiteral("UserImage"));
    ShowStoredPhoto(photo && !photo->IsNull() ? photo->Value() : QVariant());
    return true;
}

// The fields a card row fills alike from the card view and from a list's row.
void TfrmEditBasicVIPCard::fillCardFields(const TClientDataSet& ds)
{
    // Both ids start as the loaded card's. LoadedCardID goes to the server with the save and is
    // the card the telephone check leaves out; SavedCardID is replaced by the id the server
    // returns.
    LoadedCardID = SavedCardID = field(ds, "CardID").toInt();
    QString no = field(ds, "CardNo");
    while (no.endsWith(QLatin1Char(' ')))
        no.chop(1);
    edtCardNO->setText(no);
    edtHolderName->setText(field(ds, "HolderName"));
    VIPTel_Edit->setText(field(ds, "HolderTEL"));
    edtHolderID->setText(field(ds, "HolderID"));
    cbxHolderSex->setCurrentIndex(field(ds, "HolderSex").toInt() == 1 ? 1 : 0);
    cbxHolderRank->setCurrentText(field(ds, "HolderRank"));
    const auto setDate = [](QDateEdit* e, const QString& text) {
        // The first ten characters are the ISO day, so a time behind it is ignored; an empty or
        // unreadable text keeps the date already in the box.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            e->setDate(d);
    };
    setDate(dtpBirthday, field(ds, "HolderBirth"));
    setDate(dtCardBegin, field(ds, "HandOutDATE"));
    setDate(dtCardEnd, field(ds, "ValidDATE"));
    // Must stay behind the birthday: setting that date rewrites the lunar boxes through
    // dateChanged, and the stored lunar text, such as 1990-三月-初五, then has the last word. Text
    // without exactly three parts leaves the boxes as they are.
    const QStringList lunar = field(ds, "HolderLunar").split(QLatin1Char('-'));
    if (lunar.size() == 3) {
        cbxNLYear->setCurrentText(lunar[0]);
        cbxNLMonth->setCurrentText(lunar[1]);
        cbxNLDay->setCurrentText(lunar[2]);
    }
    cbxIsBirthLunar->setChecked(field(ds, "IsBirthLunar").toInt() == 1);
    VIPAddress_Edit->setText(field(ds, "HolderADD"));
    edtAddress->setText(field(ds, "LongName").trimmed());
    mmSammary->setPlainText(field(ds, "Memo"));
    // States outside 0 to 2 are pulled to the nearest entry, so 5 shows as 挂失 and -1 as 使用.
    cbxCardStatus->setCurrentIndex(qBound(0, field(ds, "CardState").toInt(), 2));
    edtLargessSumTo->setText(field(ds, "LargessSumTo"));
    CardTypeName = field(ds, "MemberTypeName");
    chkPreSale->setChecked(field(ds, "DirectSell").trimmed() == QLatin1String("2"));
}

// View mode from the caller's list: its row as it shows, the initial value box the stored value
// less the gift. The card's own row (through the operator's view) adds what a list does not
// carry: whether it is a stored-value card sold, and the photo. The password stays on the server.
bool TfrmEditBasicVIPCard::LoadCardFromDataSet(TClientDataSet& rows, int rowNumber)
{
    if (!rows.Active() || rowNumber < 1 || rowNumber > rows.RecordCount())
        return false;
    rows.SetRecNo(rowNumber);
    fillCardFields(rows);
    ClientID = field(rows, "ClientID");
    edtInitMoney->setText(RoundByKindText(3, field(rows, "SumTo").toDouble() - field(rows, "LargessSumTo").toDouble()));
    lblInitMoney->setText(QStringLiteral("会员卡余额"));
    TClientDataSet own;
    // When this lookup finds nothing the view still counts as loaded: the list's figures are
    // already shown, and just the stored-value layout and the photo are left out.
    if (OpenMemberDataSet(own, QStringLiteral(" SELECT * FROM AAAACHV(%1) WHERE CardNo=%2 ")
                                   .arg(CardSqlText(GetUserID()), CardSqlText(edtCardNO->text())))
        && own.RecordCount() > 0) {
        own.First();
        const QString sold = field(own, "DirectSell").trimmed();
        if (sold == QLatin1String("1") || sold == QLatin1String("2")) {
            showStoredValueLayout(true);
            edtUserPassword->setEnabled(false);
            edtPassWordAgin->setEnabled(false);
        }
        const TField* photo = own.FindField(QStringLiteral("UserImage"));
        ShowStoredPhoto(photo && !photo->IsNull() ? photo->Value() : QVariant());
    }
    return true;
}

// Takes every press on the photo: the right button picks a new file, any other opens the viewer.
// True ends the handling, so the label never sees the press.
bool TfrmEditBasicVIPCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            Image1MouseDown();
        else
            Image1Click();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditBasicVIPCard::Image1Click()
{
    ShowBasicPicture(*Image1, Mode == QLatin1Char('R'));
    Image1->setFixedSize(120, 150); // the viewer sizes the label to the picture
}

void TfrmEditBasicVIPCard::Image1MouseDown()
{
    if (Mode == QLatin1Char('R'))
        return;
    const QString file = PickPictureFile(this);
    if (!file.isEmpty())
        LoadPhotoFile(file);
}

// The pixmap and the ycbPictureBytes property have to change together: the pixmap is what the user
// sees, the property is what photoValue saves. An unreadable file gives false and leaves both
// alone.
bool TfrmEditBasicVIPCard::LoadPhotoFile(const QString& fileName)
{
    QByteArray bytes;
    QImage picture;
    if (!ReadPictureFile(fileName, bytes, picture))
        return false;
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setProperty("ycbPictureBytes", StoredPictureBytes(bytes, picture));
    return true;
}

// Shows the photo a card holds, either bytes or an address that is fetched first, and records two
// references: m_storedPhoto as it came and m_shownPhoto as displayed. A photo that cannot be
// fetched or decoded shows as empty, but since m_shownPhoto is then empty too, photoValue returns
// the stored value instead of wiping it.
void TfrmEditBasicVIPCard::ShowStoredPhoto(const QVariant& stored)
{
    m_storedPhoto = stored;
    const QByteArray value = stored.toByteArray();
    const QByteArray bytes = IsPictureAddress(value) ? FetchPictureAddress(QString::fromUtf8(value)) : value;
    const QImage picture = bytes.isEmpty() ? QImage() : PictureFromBytes(bytes);
    Image1->setProperty("ycbPictureBytes", picture.isNull() ? QByteArray() : bytes);
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));
    m_shownPhoto = Image1->property("ycbPictureBytes").toByteArray();
}

// An unchanged photo goes back as the card holds it; a new one as its bytes, or with cloud
// pictures (option 180) uploaded and named by its address, its bytes kept when the upload fails.
QVariant TfrmEditBasicVIPCard::photoValue()
{
    const QByteArray bytes = Image1->property("ycbPictureBytes").toByteArray();
    if (bytes == m_shownPhoto && !m_storedPhoto.isNull())
        return m_storedPhoto;
    if (bytes.isEmpty())
        return QVariant(QMetaType(QMetaType::QByteArray));
    // Keeps a second save attempt, after the first was refused, from uploading the same picture
    // again under a new name.
    if (m_uploadedPhoto.first == bytes)
        return m_uploadedPhoto.second;
    if (SysOption(180)) {
        const QString staged = OssStagingFolder() + CreateGuidText() + QStringLiteral(".jpg");
        QFile file(staged);
        QString address;
        // A short write counts as a failure, so a cut picture is not uploaded and the bytes
        // themselves are stored instead.
        const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        const bool uploaded = written && UploadFileToOss(staged, QFileInfo(staged).fileName(), address);
        QFile::remove(staged);
        if (uploaded) {
            m_uploadedPhoto = {bytes, address};
            return address;
        }
    }
    return bytes;
}

// Once the card is saved with another photo, a cloud photo it held goes from the storage unless
// another card (a batch's) still names it.
void TfrmEditBasicVIPCard::dropReplacedPhoto(const QVariant& saved)
{
    // Runs after the save, when the card's own row already names the new photo, so the count
    // covers other cards. Before the save this card would still be counted and the old photo would
    // never go. Afterwards the saved photo becomes the reference for the next change.
    const QByteArray old = m_storedPhoto.toByteArray();
    if (IsPictureAddress(old) && saved.toByteArray() != old
        && count(QStringLiteral("SELECT count(*) as c FROM AAAAACW WHERE UserImage=%1").arg(CardSqlText(QString::fromUtf8(old)))) == 0)
        DeleteOssFile(QString::fromUtf8(old));
    m_storedPhoto = saved;
    m_shownPhoto = Image1->property("ycbPictureBytes").toByteArray();
}

// Runs the client's checks in order and stops at the first that fails, with one message.
// BatchIssue switches off the number and telephone checks, since its numbers come later from the
// range dialog and its cards share one telephone.
bool TfrmEditBasicVIPCard::ValidateCard(bool checkNumber, bool checkPhone)
{
    const QString caption = QStringLiteral("警告！");
    const QString number = edtCardNO->text().trimmed();
    if (Mode == QLatin1Char('A') && checkNumber && !number.isEmpty() && cardNumberExists(number)) {
        warn(caption, QStringLiteral("此卡号已经存在,请选择其他的卡号！"));
        return false;
    }
    if ((Mode == QLatin1Char('A') || Mode == QLatin1Char('M')) && checkPhone
        && holderPhoneExists(LoadedCardID, VIPTel_Edit->text().trimmed())) {
        warn(caption, QStringLiteral("会员电话重复,请重新输入！"));
        return false;
    }
    if (checkNumber && number.isEmpty()) {
        warn(caption, QStringLiteral("卡号不能为空！"));
        return false;
    }
    if (edtAddress->text().trimmed().isEmpty()) {
        warn(caption, QStringLiteral("所有人不能为空"));
        return false;
    }
    // isVisibleTo asks whether the box would show along with the dialog, so the answer does not
    // depend on the dialog being on screen. For a type without stored value the hidden boxes are
    // not compared.
    if (edtPassWordAgin->isVisibleTo(this) && edtPassWordAgin->text().trimmed() != edtUserPassword->text().trimmed()) {
        warn(caption, QStringLiteral("【密码】和【确认新密码】不一致，请重新输入"));
        edtPassWordAgin->selectAll();
        return false;
    }
    if (cbxCardType->currentIndex() < 0) {
        warn(caption, QStringLiteral("请选择会员卡类型！"));
        return false;
    }
    if (edtPersonName->text().trimmed().isEmpty()) {
        warn(caption, QStringLiteral("经手人不能为空！"));
        return false;
    }
    return true;
}

// Sends the card to the server and gives its id, or -1 after a message. The first payment and the
// gift are only checked here, not sent; in mode A SaveCardBills and the card transaction carry
// them. A call that throws is treated like a refused one.
int TfrmEditBasicVIPCard::SaveCardRecord()
{
    const QString begin = dtCardBegin->date().toString(Qt::ISODate);
    const QString end = dtCardEnd->date().toString(Qt::ISODate);
    // Texts in the form yyyy-MM-dd sort like the dates they stand for, so comparing text is
    // enough; equal days are refused too.
    if (begin >= end) {
        warn(QStringLiteral("提示"), QStringLiteral("有效止期必须大于签发日期!"));
        return -1;
    }
    if (ParseFloat(edtInitMoney->text()) + ParseFloat(edtLargessSumTo->text()) < 0) {
        warn(QStringLiteral("提示"), QStringLiteral("充值金额不能为负数!"));
        return -1;
    }
    QVariantList values = cardValues(begin, end);
    // Position 27 is the photo, left empty by cardValues because photoValue may upload a file and
    // is not const.
    values[27] = photoValue();
    int result = -1;
    try {
        result = ResultCode(CallServer(kSrvSaveMemberCard, values));
    } catch (const std::exception&) {
        result = -1;
    }
    if (result > 0) {
        SavedCardID = result;
        dropReplacedPhoto(values[27]);
        return result;
    }
    warn(QStringLiteral("警告！"), QStringLiteral("写入数据会员信息失败！！"));
    return -1;
}

// The position of each value matters: index 2 is the mode, 3 the loaded row's id, 4 the number, 26
// the card fee, 27 the photo and 28 the closing 0. BatchIssue drops that last entry and appends
// its own behind the photo, so a value inserted in between would shift both callers.
QVariantList TfrmEditBasicVIPCard::cardValues(const QString& begin, const QString& end) const
{
    const int type = cbxCardType->currentIndex();
    return {GetUserID(), GetCompanyID(), QString(Mode), LoadedCardID, CardNoToSave, begin, end,
                                 type >= 0 && type < CardTypeIDs.size() ? CardTypeIDs.at(type).trimmed() : QString(),
                                 cbxCardStatus->currentIndex(), edtHolderName->text().trimmed(), edtHolderID->text().trimmed(),
                                 VIPTel_Edit->text().trimmed(), dtpBirthday->date().toString(Qt::ISODate),
                                 cbxNLYear->currentText() + QLatin1Char('-') + cbxNLMonth->currentText() + QLatin1Char('-') +
                                     cbxNLDay->currentText(),
                                 cbxIsBirthLunar->isChecked() ? 1 : 0, cbxHolderSex->currentText(), cbxHolderRank->currentText(),
                                 VIPAddress_Edit->text().trimmed(), mmSammary->toPlainText().trimmed(), ClientID, 0,
                                 QString::number(ParseFloat(edtLimitOverdrawMoney->text().trimmed())),
                                 chkPreSale->isChecked() ? QStringLiteral("2") : QStringLiteral("1"), edtPassWordAgin->text(),
                                 CheckCode, PersonID, ParseFloat(edtCardFareSumTo->text()), QVariant(), 0};
}

// Has to run before WriteCardMedium: it sets CardNoToSave, CheckCode and MagPassword from the
// number box. With 读写 ticked and check codes in use, MakeMagCardTrackParts makes the three parts;
// otherwise the number is taken as typed and the code is cleared, so that none is left from a
// previous card.
bool TfrmEditBasicVIPCard::PrepareCardNumber()
{
    MagPassword.clear();
    if (chkIcCard->isChecked() && IsMagCardCheckEnabled())
        return MakeMagCardTrackParts(edtCardNO->text().trimmed(), CardNoToSave, CheckCode, MagPassword);
    CardNoToSave = edtCardNO->text().trimmed();
    CheckCode.clear();
    return true;
}

bool TfrmEditBasicVIPCard::WriteCardMedium()
{
    return IsCardReaderEnabled(true) ? WriteIcCard() : WriteMagCard();
}

namespace cardeditor {

// The company mark on the card in the reader, as far as it is compared (20 characters); empty
// when the card cannot be read.
QString cardCompanyMark(TRestaurantMember& card)
{
    try {
        return card.ReadText(cfCompanyMark).trimmed().left(20);
    } catch (const std::exception&) {
        return QString();
    }
}

// A blank card holds only bytes 0 or 255.
bool cardIsIssued(const QString& mark)
{
    // The character '0' counts as blank as well: a mark of zeros alone is a blank card, while a
    // different character, as in 000A, marks it as issued.
    for (const QChar ch : mark)
        if (ch.unicode() != 0 && ch.unicode() != 255 && ch != QLatin1Char('0'))
            return true;
    return false;
}

// Runs a writing step on the open card, beeps and closes it; an error raised on the way is told
// and gives false.
bool runCardStep(TRestaurantMember& card, const std::function<void()>& step)
{
    // Both ways out close the card, so a step must not close it itself, and the caller must not
    // touch the card afterwards.
    try {
        step();
        card.CustomCard->Beep();
    } catch (const std::exception& e) {
        card.CloseCard();
        warn(QStringLiteral("提示"), QString::fromUtf8(e.what()));
        return false;
    }
    card.CloseCard();
    return true;
}

} // namespace cardeditor

// Writes the form onto a chip card. Two modes add a test of the card in the reader: a new issue
// wants a blank card, a change wants a card of this company. Each early return after the opening
// closes the card itself, because runCardStep does so only once it is reached.
bool TfrmEditBasicVIPCard::WriteIcCard()
{
    const QString caption = QStringLiteral("警告！");
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        warn(caption, QStringLiteral("IC卡设备或者IC卡未就绪！"));
        return false;
    }
    const QString issuePassword = GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed();
    if (issuePassword.isEmpty()) {
        card.CloseCard();
        warn(caption, QStringLiteral("IC卡设备密码不能为空，请先初始化！"));
        return false;
    }
    const QString mark = cardCompanyMark(card);
    if (Mode == QLatin1Char('A') && cardIsIssued(mark)) {
        card.CloseCard();
        warn(caption, QStringLiteral("请插入一张空卡，此卡已经发出！"));
        return false;
    }
    // The mark read is cut to 20 characters, so it is looked for inside CompanyMark instead of
    // compared as equal. An empty text is contained in everything, hence the separate test for a
    // card that cannot be read.
    if (Mode == QLatin1Char('M') && (mark.isEmpty() || !CompanyMark.contains(mark))) {
        card.CloseCard();
        warn(caption, QStringLiteral("不是本单位会员，请核实！"));
        return false;
    }
    return runCardStep(card, [&] {
        card.ReadCard();
        if (Mode == QLatin1Char('A'))
            card.ChangeCardPassword(true);
        // Mode M does not set balance, use count, spending and overdraft; an issue or a
        // replacement starts them anew. With 100 paid and 20 given, start money and balance both
        // become 120.
        const bool money = Mode != QLatin1Char('M');
        const QString value = RoundByKindText(3, ParseFloat(edtInitMoney->text()) + ParseFloat(edtLargessSumTo->text()));
        const QString idNo = edtHolderID->text().trimmed();
        const int type = cbxCardType->currentIndex();
        card.SetField(cfTele, VIPTel_Edit->text().trimmed());
        card.SetField(cfCardNo, edtCardNO->text().trimmed());
        if (money) {
            card.SetField(cfStartMoney, value);
            card.SetField(cfBalance, value);
            card.SetField(cfUsedCount, QStringLiteral("0"));
            card.SetField(cfSpendTotal, QStringLiteral("0"));
            const QString overdraft = edtLimitOverdrawMoney->text().trimmed();
            card.SetField(cfOverdraft, overdraft.isEmpty() ? QStringLiteral("0") : overdraft);
        }
        card.SetField(cfBeginDate, dtCardBegin->date().toString(Qt::ISODate));
        card.SetField(cfEndDate, dtCardEnd->date().toString(Qt::ISODate));
        card.SetField(cfClass, type >= 0 && type < CardTypeIDs.size() ? CardTypeIDs.at(type).trimmed() : QString());
        card.SetField(cfUseState, QString::number(cbxCardStatus->currentIndex()));
        card.SetField(cfHoldName, edtHolderName->text().trimmed());
        // The chip keeps the identity number in two fields: an 18-character number is split into
        // 16 and 2, one of 15 fits the first and empties the tail.
        card.SetField(cfHoldIdNo, idNo.left(16));
        card.SetField(cfHoldIdNoTail, idNo.size() > 16 ? idNo.mid(16, 2) : QString());
        card.SetField(cfAddress, VIPAddress_Edit->text().trimmed());
        card.SetField(cfPre, chkPreSale->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
        card.SetField(cfPassword, edtPassWordAgin->text().trimmed());
        card.SetField(cfCompanyMark, CompanyMark.trimmed());
        card.WriteCard(issuePassword);
    });
}

// Reads a chip card, checks that it carries this company's mark and the telephone of its card row,
// then loads the editor by the number on it. Every refusal closes the card before the message
// waits for the user.
bool TfrmEditBasicVIPCard::ReadAndLoadCard()
{
    const QString caption = QStringLiteral("警告！");
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        warn(caption, QStringLiteral("IC卡设备或者IC卡未就绪！"));
        return false;
    }
    const QString mark = cardCompanyMark(card);
    const bool own = !mark.isEmpty() && CompanyMark.contains(mark);
    const auto refuse = [&](const char* text) {
        card.CloseCard();
        warn(caption, QString::fromUtf8(text));
        return false;
    };
    if (!own)
        return refuse(Mode == QLatin1Char('M') ? "不是本单位会员，请核实！" : "该卡不是本公司所发售，请联系管理员！");
    QString number, phone;
    try {
        number = card.ReadText(cfCardNo).trimmed();
        phone = card.ReadText(cfTele).trimmed();
    } catch (const std::exception&) {
        return refuse("读卡错误，请重试，谢谢合作！");
    }
    // The holder's telephone on the card must be the card row's.
    TClientDataSet row;
    // Stays empty when the operator's view has no such card. A card with a telephone is then
    // refused as not verified; one without goes on to LoadCardByNumber and is reported as not
    // found.
    QString rowPhone;
    if (OpenMemberDataSet(row, QStringLiteral(" SELECT *  FROM AAAACHV(%1) where CardNO= %2").arg(CardSqlText(GetUserID()), CardSqlText(number)))
        && row.RecordCount() > 0) {
        row.First();
        rowPhone = field(row, "HolderTel").trimmed();
    }
    if (number.isEmpty() || rowPhone != phone)
        return refuse("持卡人身份验证失败，请核实！");
    const bool loaded = LoadCardByNumber(number);
    if (loaded)
        card.CustomCard->Beep();
    card.CloseCard();
    if (!loaded)
        warn(QStringLiteral("错误！"), QStringLiteral("找不到该卡号或无权限，请检查卡号是否正确！"));
    return loaded;
}

bool TfrmEditBasicVIPCard::WriteMagCard()
{
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        warn(QStringLiteral("警告！"), QStringLiteral("发卡设备或者卡未就绪！"));
        return false;
    }
    bool written = false;
    try {
        // The stripe holds number, check code and password in one text, so PrepareCardNumber has
        // to have run for this very card. Without check codes the last two are empty and just the
        // number is written.
        written = card.WriteMagTrack(CardNoToSave + CheckCode + MagPassword);
    } catch (const std::exception& e) {
        // A stripe that was not written must not leave with an issued card.
        warn(QStringLiteral("提示"), QString::fromUtf8(e.what()));
    }
    card.CloseCard();
    return written;
}

bool TfrmEditBasicVIPCard::ClearIcCard()
{
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        warn(QStringLiteral("警告！"), QStringLiteral("IC卡设备或者IC卡未就绪！"));
        return false;
    }
    return runCardStep(card, [&card] {
        card.ReadCard();
        for (int f : {cfTele, cfCardNo, cfStartMoney, cfOverdraft, cfBeginDate, cfEndDate, cfClass, cfUseState, cfHoldName, cfHoldIdNo,
                      cfAddress, cfPre, cfPassword, cfBalance, cfCompanyMark})
            card.SetField(f, QString());
        card.SetField(cfUsedCount, QStringLiteral("0"));
        card.SetField(cfSpendTotal, QStringLiteral("0"));
        // Written under the issue password, then the card goes back to its factory password.
        card.WriteCard(GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed());
        card.ChangeCardPassword(false);
    });
}

// Issues a range of cards that share all data but number and check code. The input and the money
// accounts are checked before the first card is written, because a refusal by the single server
// call at the end cannot undo a written card.
bool TfrmEditBasicVIPCard::BatchIssue()
{
    if (!ValidateCard(false, false))
        return false;
    QStringList numbers;
    if (!InputCardNumberRange(numbers))
        return false;
    const QString begin = dtCardBegin->date().toString(Qt::ISODate);
    const QString end = dtCardEnd->date().toString(Qt::ISODate);
    if (begin >= end) {
        warn(QStringLiteral("提示"), QStringLiteral("有效止期必须大于签发日期!"));
        return false;
    }
    const double initial = ParseFloat(edtInitMoney->text());
    const double gift = ParseFloat(edtLargessSumTo->text());
    const double fee = ParseFloat(edtCardFareSumTo->text());
    if (initial + gift < 0) {
        warn(QStringLiteral("提示"), QStringLiteral("充值金额不能为负数!"));
        return false;
    }
    // The small threshold keeps the rounding rest of a sum that is meant to be zero from making a
    // receipt; SaveCardBills uses the same one.
    const bool deposit = StoredValueType && initial + gift > 0.00001;
    if (deposit) {
        TClientDataSet accounts;
        if (!CheckCardMoneyAccounts(accounts)) {
            warn(QStringLiteral("提示信息"), QStringLiteral("零售单据必须先配置\"现金,银行,预收款\" 为 \"零售可用\"！"));
            return false;
        }
    }
    // With 读写 each card is written in turn before the one call stores them all, a number taken
    // told before its card is written; each stripe carries its own check code.
    QStringList lines;
    for (const QString& n : numbers) {
        // PrepareCardNumber and the card writers read the number box, so each number goes through
        // it; repaint shows the user which card comes next while the loop keeps Qt from painting.
        edtCardNO->setText(n);
        edtCardNO->repaint();
        if (!PrepareCardNumber())
            return false;
        if (chkIcCard->isChecked()) {
            if (cardNumberExists(CardNoToSave)) {
                warn(QStringLiteral("警告！"), QStringLiteral("此卡号已经存在,请选择其他的卡号！"));
                return false;
            }
            if (!WriteCardMedium()) {
                warn(QStringLiteral("警告！"), QStringLiteral("写卡不成功，请察看设备和卡是否就绪！"));
                return false;
            }
        }
        lines << (CheckCode.isEmpty() ? CardNoToSave : CardNoToSave + QLatin1Char('\t') + CheckCode);
    }
    // The batch is one server call that issues every card with its deposit receipt and card fee
    // bill, or nothing; the bills take the workstation's next numbers, whose counters the server
    // moves on with the batch.
    const QString prefix = bills::frame::BillNumberPrefix();
    // Gives one bill number per card, a line each, in the order of the numbers, or an empty text
    // when that kind of bill is not made.
    const auto billNumbers = [&](int billType, bool made) {
        QStringList list;
        if (!made)
            return QString();
        const int last = bills::frame::LastBillCounter(prefix, billType);
        const QString format = bills::frame::BillNumberFormat(billType);
        for (int i = 0; i < numbers.size(); ++i)
            list << FormatBillNumber(last + i, format, QDateTime(GetBusinessDate(), QTime(0, 0)));
        return list.join(QLatin1Char('\n'));
    };
    QVariantList values = cardValues(begin, end);
    values[27] = photoValue();
    // Drops the closing 0 at index 28, so that the batch's own parameters start there. The list
    // ends with 43 values: the card lines at 28, the amounts at 29 and 30, the bill numbers at 35
    // and 36, and the slots for a posting error from 37 to 41.
    values.removeLast();
    values << lines.join(QLatin1Char('\n')) << (deposit ? initial : 0.0) << (deposit ? gift : 0.0) << GetBusinessDateText()
           << GetShopID() << BranchID << prefix << billNumbers(171, deposit) << billNumbers(175, fee > 0) << 0 << QString() << QString()
           << QString() << QString() << 0;
    int result = -1;
    QVariantList reply;
    try {
        reply = CallServerByName(QStringLiteral("SrvBatchIssueMemberCards"), values);
        result = ResultCode(reply);
    } catch (const std::exception&) {
        result = -1;
    }
    if (result == -2) {
        warn(QStringLiteral("警告！"), QStringLiteral("此卡号已经存在,请选择其他的卡号！"));
        return false;
    }
    // The posting error comes back in slots 37 to 41, counted here from the end of the list (43 -
    // 6 = 37), and 41 is handed over before 40. Parameters appended behind them would shift these
    // positions. A shorter reply is not read.
    if (result == -6 && reply.size() >= values.size())
        bills::ShowPostError(reply.value(values.size() - 6).toInt(), reply.value(values.size() - 5).toString(),
                             reply.value(values.size() - 4).toString(), reply.value(values.size() - 2).toString(),
                             reply.value(values.size() - 3).toString());
    // Also reached after -6, so a posting error is followed by the general message.
    if (result <= 0) {
        warn(QStringLiteral("警告！"), QStringLiteral("向数据库保存数据失败！"));
        return false;
    }
    QString text = QStringLiteral("发卡成功，卡号为：\r\n");
    for (const QString& n : numbers)
        text += n + QStringLiteral("\r\n");
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("Question"));
    return Result = true;
}

// The workstation counter of a posted bill's type moves on, so that the next bill of that type
// takes the next number.
void TfrmEditBasicVIPCard::stampCounter(int billType)
{
    SrvPrepareSQL(QStringLiteral("Update AAAACEH set CountMax=CountMax+1 where MachineNum = %1 And BillType=%2")
                      .arg(CardSqlText(bills::frame::BillNumberPrefix()))
                      .arg(billType));
}

// Books the money side of a new card: a deposit receipt (171) for stored value and a fee bill
// (175) for the card fee, each moving its own counter on. billType and billId name the bill for
// the card transaction and stay 0 when there is none. In other modes just the checks run. The
// bills need SavedCardID, so SaveCardRecord comes first.
bool TfrmEditBasicVIPCard::SaveCardBills(int& billType, int& billId)
{
    billType = 0;
    billId = 0;
    if (dtCardBegin->date() >= dtCardEnd->date()) {
        warn(QStringLiteral("提示"), QStringLiteral("有效止期必须大于签发日期!"));
        return false;
    }
    const double initial = ParseFloat(edtInitMoney->text());
    const double gift = ParseFloat(edtLargessSumTo->text());
    if (initial + gift < 0) {
        warn(QStringLiteral("提示"), QStringLiteral("金额不能为负数!"));
        return false;
    }
    if (Mode != QLatin1Char('A'))
        return true;
    CardIssueBill card;
    card.cardId = SavedCardID;
    card.cardNo = edtCardNO->text().trimmed();
    card.partnerId = ClientID;
    card.employeeId = PersonID;
    card.departmentId = BranchID;
    card.storedValueType = StoredValueType;
    try {
        if (StoredValueType && initial + gift > 0.00001) {
            TClientDataSet accounts;
            if (!CheckCardMoneyAccounts(accounts)) {
                warn(QStringLiteral("提示信息"), QStringLiteral("零售单据必须先配置\"现金,银行,预收款\" 为 \"零售可用\"！"));
                return false;
            }
            if (!SaveCardDepositBill(card, SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")), QStringLiteral("【储值卡发卡收款】"),
                                     171, initial, gift, 1, 2))
                return false;
            billType = 171;
            billId = card.billId;
            stampCounter(171);
        }
        const double fee = ParseFloat(edtCardFareSumTo->text());
        if (fee > 0) {
            if (!SaveCardFeeBill(card, SystemAccountID(QStringLiteral("ACCOUNT_SERVER_INCOME_ID")),
                                 QStringLiteral("【购卡费用】 卡号：") + card.cardNo, 175, fee, 0, 0, 2))
                return false;
            // The issue transaction names the receipt that carries the stored value; the fee
            // bill is named only when it is the one bill.
            if (billId == 0) {
                // With 100 paid in and a fee of 5 both bills are made, but 171 stays the one
                // named; with the fee alone 175 is named.
                billType = 175;
                billId = card.billId;
            }
            stampCounter(175);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The save behind btnOK, Ctrl+S and the Escape question, one branch per mode. Result is cleared
// first and set on success alone. A card in the reader is written or cleared before the server is
// told, so a failing reader stops the save.
bool TfrmEditBasicVIPCard::OkAction()
{
    Result = false;
    TClientDataSet branch;
    GetEmployeeBranchID(branch, PersonID, BranchID);
    if (Mode == QLatin1Char('B')) {
        // A replacement card starts as 使用, also when the old one was stopped or lost; cardValues
        // sends this index.
        cbxCardStatus->setCurrentIndex(0);
        QString number = CardNoToSave;
        if (!ShowMemberInputBox(2, 0, QStringLiteral("新卡号录入"), QStringLiteral("请输入新的卡号："), number) || number.trimmed().isEmpty())
            return false;
        number = number.trimmed();
        // Mode B does not go through ValidateCard, whose test for a taken number is for mode A
        // alone, so number and telephone are checked here.
        if (cardNumberExists(number)) {
            warn(QStringLiteral("警告！"), QStringLiteral("卡号已经存在,请选择其他的卡号！"));
            return false;
        }
        if (holderPhoneExists(LoadedCardID, VIPTel_Edit->text().trimmed())) {
            warn(QStringLiteral("警告！"), QStringLiteral("会员电话重复,请重新输入！"));
            return false;
        }
        edtCardNO->setText(number);
        // LoadedCardID still names the card that was loaded, so the server gets that row's id
        // together with the new number.
        CardNoToSave = number;
        if (!PrepareCardNumber())
            return false;
        if (chkIcCard->isChecked() && !WriteCardMedium()) {
            warn(QStringLiteral("警告！"), QStringLiteral("请察看设备和卡是否就绪！"));
            return false;
        }
        if (SaveCardRecord() > 0)
            return Result = true;
        warn(QStringLiteral("警告！"), QStringLiteral("向数据库保存数据失败！"));
        return false;
    }
    if (Mode == QLatin1Char('M')) {
        if (!ValidateCard(true, true))
            return false;
        if (chkIcCard->isChecked() && (!PrepareCardNumber() || !WriteCardMedium())) {
            warn(QStringLiteral("警告！"), QStringLiteral("请察看设备和卡是否就绪！"));
            return false;
        }
        int billType = 0, billId = 0;
        // SaveCardBills makes no bill in mode M; it just repeats the date and amount checks.
        if (SaveCardRecord() > 0 && SaveCardBills(billType, billId))
            return Result = true;
        warn(QStringLiteral("警告！"), QStringLiteral("向数据库保存数据失败！"));
        return false;
    }
    if (Mode == QLatin1Char('F'))
        return recycle();
    if (Mode != QLatin1Char('A'))
        return Result = true;

    const QString discount = edtCardDiscount->text().trimmed();
    // With option 11 off, the question warns that the card's discount will not take effect. A
    // discount of 90 asks first; 100 or an empty box passes without asking.
    if (!SysOption(11) && !discount.isEmpty() && ParseFloat(discount) != 100
        && !ask(QStringLiteral("提示信息"), QStringLiteral("此卡含有折扣，请启用系统配置中显示折扣功能才能生效！\r是否强制发卡？")))
        return false;
    if (!PrepareCardNumber() || !ValidateCard(true, true))
        return false;
    // The card carries its data before the row is stored; the write step has told its fault.
    if (chkIcCard->isChecked() && !WriteCardMedium())
        return false;
    int billType = 0, billId = 0;
    TClientDataSet rows;
    if (SaveCardRecord() <= 0) {
        warn(QStringLiteral("警告！"), QStringLiteral("向数据库保存数据失败！"));
        return false;
    }
    if (!SaveCardBills(billType, billId)) {
        // The bill steps have taken the card back where a bill failed to post.
        try {
            // An exception here is swallowed, so that the user still gets the message about the
            // failed save.
            DeleteMemberCard(rows, CardNoToSave);
        } catch (const std::exception&) {
        }
        warn(QStringLiteral("警告！"), QStringLiteral("向数据库保存数据失败！"));
        return false;
    }
    const double initial = ParseFloat(edtInitMoney->text());
    const double gift = ParseFloat(edtLargessSumTo->text());
    // Puts the stored value on the card: change is payment plus gift, 120 for 100 and 20, with the
    // gift named on its own as well. billType and billId tie it to the bill SaveCardBills named.
    // Without an amount the step is left out.
    if (initial + gift > 0) {
        CardTransaction t;
        t.kind = 2;
        t.billType = billType;
        t.billId = billId;
        t.cardId = SavedCardID;
        t.partnerId = ClientID;
        t.accountId = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
        t.employeeId = PersonID;
        t.gift = gift;
        t.change = initial + gift;
        const qint64 r = SrvMemberCardTransaction(t);
        if (r < 0) {
            ShowResultCodeMessage(int(r));
            return false;
        }
    }
    warn(QStringLiteral("提示"), QStringLiteral("恭喜你，发卡成功！"));
    SendMemberCardSms(2, QString::number(SavedCardID), 4, 0, initial, gift);
    return Result = true;
}

// The card's value must be gone before it is stopped; the server tests state and balance again.
bool TfrmEditBasicVIPCard::recycle()
{
    const QString number = edtCardNO->text().trimmed();
    const QString caption = QStringLiteral("提示信息");
    if (number.isEmpty() || cbxCardType->currentText().isEmpty()) {
        warn(caption, QStringLiteral("请先读出卡信息,再回收！"));
        return false;
    }
    TClientDataSet ds;
    // The card view is asked again instead of relying on the form, since the card may have changed
    // after it was loaded; it must still be in state 0.
    if (!OpenMemberDataSet(ds, QStringLiteral(" SELECT * FROM AAAACHV(%1) Where  CardState=0 and CardNO= %2")
                                   .arg(CardSqlText(GetUserID()), CardSqlText(number)))
        || ds.RecordCount() == 0) {
        warn(caption, QStringLiteral("无此会员或者会员卡已停用,不能回收！"));
        return false;
    }
    ds.First();
    if (ParseFloat(field(ds, "BalanceMoney")) != 0) {
        warn(caption, QStringLiteral("卡内余额不为零,不能回收！"));
        return false;
    }
    if (!ask(QStringLiteral("提示"), QStringLiteral("会员信息将被冻结，卡内资料将被清除！")))
        return false;
    // Clearing applies to chip cards; without a working reader or with 读写 off the step is skipped.
    // It comes before the server call, so a card that cannot be cleared is not stopped either.
    if (chkIcCard->isChecked() && IsCardReaderEnabled(true) && !ClearIcCard()) {
        warn(QStringLiteral("警告！"), QStringLiteral("请察看设备和卡是否就绪！"));
        return false;
    }
    int result = -1;
    try {
        result = ResultCode(CallServerByName(QStringLiteral("SrvRecycleMemberCard"), {GetUserID(), GetCompanyID(), number, 0}));
    } catch (const std::exception&) {
        result = -1;
    }
    // -2 is the server's own balance test; any other negative code is told as a missing or stopped
    // card, and so is a call that threw.
    if (result == -2) {
        warn(caption, QStringLiteral("卡内余额不为零,不能回收！"));
        return false;
    }
    if (result < 0) {
        warn(caption, QStringLiteral("无此会员或者会员卡已停用,不能回收！"));
        return false;
    }
    SendMemberCardSms(2, QString::number(SavedCardID), 5, 0, ParseFloat(edtInitMoney->text()), ParseFloat(edtLargessSumTo->text()));
    return Result = true;
}

// Cancelling the selection, or an empty one, leaves the partner as it was; the id and the shown
// name have to change together, since the save sends the id.
void TfrmEditBasicVIPCard::PickPartner()
{
    TBaseArray picks;
    if (SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) && !picks.isEmpty()) {
        ClientID = picks.first().SelfID;
        edtAddress->setText(picks.first().LongName);
    }
}

void TfrmEditBasicVIPCard::PickPerson()
{
    TBaseArray picks;
    if (SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) && !picks.isEmpty()) {
        PersonID = picks.first().SelfID;
        edtPersonName->setText(picks.first().LongName);
    }
}

void TfrmEditBasicVIPCard::ReadHolderIdentity()
{
    TIdentityRecord person;
    if (!ReadIdentityCard(1001, person))
        return;
    // The identity number becomes the card number; 证件号码 stays as typed.
    edtCardNO->setText(person.identityNumber);
    edtCardNO->setReadOnly(true);
    edtHolderName->setText(person.name);
    cbxHolderSex->setCurrentIndex(cbxHolderSex->findText(person.sex));
    const QDate birth = QDate::fromString(person.birthDate, Qt::ISODate);
    if (birth.isValid())
        dtpBirthday->setDate(birth);
}

// Ctrl+S saves, Escape asks whether to save (in mode R it just leaves), and Enter walks from field
// to field. Handling Enter here also keeps QDialog from pressing its default button in the middle
// of the input.
void TfrmEditBasicVIPCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_S && event->modifiers() & Qt::ControlModifier) {
        if (OkAction())
            accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (Mode == QLatin1Char('R')) {
            reject();
            return;
        }
        QString answer;
        ShowMessageForm(QStringLiteral("是否保存才编辑的信息？"), QStringLiteral("是：保存信息，继续录入。\r否：不保存信息，并退出。"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
        // Any answer but myok drops the input; myok closes the dialog only if OkAction succeeds,
        // so a refused save brings the user back to the form.
        if (answer != QLatin1String("myok"))
            reject();
        else if (OkAction())
            accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* at = focusWidget();
        if (at == edtCardNO && Mode == QLatin1Char('B'))
            btnLots->click();
        else if (at == edtPassWordAgin)
            btnOK->setFocus();
        else if (!qobject_cast<QPushButton*>(at) && !qobject_cast<QPlainTextEdit*>(at))
            focusNextChild();
        else
            TfrmBaseForm::keyPressEvent(event);
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

// Asks for the first and last number of a batch. Confirmed is set only through btnLots with both
// boxes filled; with one empty the click does nothing and the dialog stays. InputCardNumberRange
// reads Confirmed, not the dialog's result code.
TfrmEditLotsMember::TfrmEditLotsMember(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditLotsMember"));
    setWindowTitle(QStringLiteral("批量销售会员卡"));
    auto* form = new QFormLayout;
    edtNoBegin = new QLineEdit(this);
    edtNoEnd = new QLineEdit(this);
    form->addRow(QStringLiteral("起始号码"), edtNoBegin);
    form->addRow(QStringLiteral("结束号码"), edtNoEnd);
    btnLots = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("提示:卡号长度必须相同"), this));
    buttons->addStretch();
    buttons->addWidget(btnLots);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(btnLots, &QPushButton::clicked, this, [this] {
        if (edtNoBegin->text().isEmpty() || edtNoEnd->text().isEmpty())
            return;
        Confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtNoEnd, &QLineEdit::returnPressed, btnLots, &QPushButton::click);
    FormCreate();
}

// Expands a range by splitting off the common start and counting through the rest. A098 to A102
// share A, so 98 to 102 are counted and padded to three digits: A098, A099, A100, A101, A102. With
// both ends swapped the list still ascends. An empty list means a message was shown.
QStringList ExpandCardNumberRange(const QString& first, const QString& last)
{
    int common = 0;
    while (common < first.size() && common < last.size() && first.at(common) == last.at(common))
        ++common;
    const QString prefix = last.left(common);
    const int width = int(last.size()) - common;
    // The last number is then wholly the start of the first, as when both are equal, and a single
    // number comes back.
    if (width <= 0)
        return {last};
    const auto rest = [](const QString& t) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok && v >= 0 ? v : -1;
    };
    // A first number that is just the common start counts from 1: A to A05 gives A01 to A05.
    const qint64 from = rest(first.mid(common).isEmpty() ? QStringLiteral("1") : first.mid(common));
    if (from < 0) {
        warn(QStringLiteral("提示"), QStringLiteral("输入的起始号后部分不是数字或不匹配！"));
        return {};
    }
    const qint64 to = rest(last.mid(common));
    if (to < 0) {
        warn(QStringLiteral("提示"), QStringLiteral("输入的结束号后部分不是数字或不匹配！"));
        return {};
    }
    QStringList numbers;
    // The zeros in front are cut to the width of the last number's rest: 7 with width 3 gives
    // 00000007, and its last three characters are 007.
    for (qint64 n = std::min(from, to); n <= std::max(from, to); ++n)
        numbers << prefix + (QStringLiteral("0000000") + QString::number(n)).right(width);
    return numbers;
}

bool InputCardNumberRange(QStringList& numbers)
{
    TfrmEditLotsMember dialog;
    ExecModal(dialog);
    if (!dialog.Confirmed)
        return false;
    numbers = ExpandCardNumberRange(dialog.edtNoBegin->text(), dialog.edtNoEnd->text());
    return !numbers.isEmpty();
}

// Opens the editor for one mode and returns whether it ended with success. Mode, number and rows
// are set before SetupEditorMode, which reads them. The rows are borrowed and must live until the
// modal dialog has closed; the editor moves their current record.
bool ShowMemberCardEditor(const QString& cardNo, int rowNumber, QChar mode, TClientDataSet* rows)
{
    if (!CheckOpeningClosed() || !CanUseMemberCard(true))
        return false;
    TfrmEditBasicVIPCard_QX editor;
    // The card medium: written where a reader works, else as the workstation is set.
    const QString writeToCard = GetSysParam(QStringLiteral("WriteData2Card"), QString()).trimmed();
    editor.chkIcCard->setChecked(IsCardReaderEnabled(true) || writeToCard == QLatin1String("1"));
    editor.Mode = mode;
    editor.CardNoToSave = cardNo;
    editor.CallerRows = rows;
    editor.CallerRow = rowNumber;
    if (!editor.SetupEditorMode())
        return false;
    // As it shows: the parameter 0 clears 读写, 1 ticks it, anything else leaves it.
    bool numeric = false;
    const int write = writeToCard.toInt(&numeric);
    // An empty or other non-numeric parameter clears the box as well, also where a reader works; a
    // number like 2 leaves what the steps above chose.
    if (!numeric || write == 0)
        editor.chkIcCard->setChecked(false);
    else if (write == 1)
        editor.chkIcCard->setChecked(true);
    ExecModal(editor);
    return editor.Result;
}

} // namespace ycb::members
