// 编辑会员卡资料 of the repair edition: the base editor with the car and introducer of the card.
// The link is stored by the server after the card itself, in the card's own mode right.
#include "members/manage/uEditBasicVIPCard_QX.h"

#include "masterdata/cards/MemberCardData.h"

#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace ycb::members {

namespace cardeditorqx {

// Adds a car and an introducer to the base card editor by widening its load, save and mode steps.
// Loading runs the base load and then a second query, which fills the ids and the boxes that show
// them. The pickers change only these members and boxes; SaveCardBills later sends CarID and
// IntroducerID, not the box texts, so text typed without a pick never changes the link. Printing
// stands apart from saving: its tables are built anew from the selected card type each time the
// print menu asks for them.
enum : int { kQxSchemeRowsMethod = 10181 };

// A missing column and a NULL both give an empty string, so callers that convert the result to a
// number get 0 in either case.
QString qxField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Matches the whole caption, not a part of it. A caption that no label carries changes nothing and
// gives no error, so the texts passed here must follow the captions of the base form.
void renameLabel(QWidget& form, const char* from, const char* to)
{
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(from))
            l->setText(QString::fromUtf8(to));
}

// Indexed directly by the FreeType value of a scheme row, so the order matters.
// BuildSchemePrintSet checks the range 0 to 2 before it reads an entry.
const char* const kFreeTypeNames[] = {"有限次", "无限次", "每月次"};

} // namespace cardeditorqx

using namespace cardeditorqx;

// The base constructor has already built its widgets and layouts when this body runs, which is why
// captions can be renamed and rows appended here.
TfrmEditBasicVIPCard_QX::TfrmEditBasicVIPCard_QX(QWidget* parent) : TfrmEditBasicVIPCard(parent)
{
    setObjectName(QStringLiteral("frmEditBasicVIPCard_QX"));
    renameLabel(*this, "会员姓名", "持有人");
    renameLabel(*this, "会员电话", "持有人电话");
    renameLabel(*this, "往来单位", "所有人");
    auto* basic = qobject_cast<QFormLayout*>(Main_GroupBox->layout());
    // The box and the button are passed as references to the member pointers, so the call itself
    // fills the members. The event filter makes Enter or a double click in the box do the same as
    // its button.
    const auto withButton = [this, basic](const char* name, const char* label, QLineEdit*& text, QToolButton*& button) {
        text = new QLineEdit(this);
        text->setObjectName(QLatin1String(name));
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        auto* row = new QHBoxLayout;
        row->addWidget(text);
        row->addWidget(button);
        basic->addRow(QString::fromUtf8(label), row);
        text->installEventFilter(this);
    };
    withButton("edtIntroducer", "介绍人", edtIntroducer, btnIntroducer);
    // The name can come only from a load or a pick, which keeps it in step with IntroducerID. The
    // two car boxes stay open to typing because their text presets the car picker.
    edtIntroducer->setReadOnly(true);
    withButton("edtVINNumber", "识别号", edtVINNumber, btnVIN);
    withButton("edtCarNumber", "车牌号", edtCarNumber, btnCar);
    connect(btnIntroducer, &QToolButton::clicked, this, [this] { PickIntroducer(); });
    connect(btnVIN, &QToolButton::clicked, this, [this] { PickCar(false); });
    connect(btnCar, &QToolButton::clicked, this, [this] { PickCar(true); });

    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    // The tables are built when a print is asked for, not here, because the card type can still
    // change while the editor is open.
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { PrintPopupMenuBeforePrint(canPrint); };
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    // Expects the last item of the outer layout to be the button row and puts the print button
    // just before btnLots. If btnLots is not in that row, indexOf gives -1 and Qt appends the
    // button at the end.
    if (auto* v = qobject_cast<QBoxLayout*>(layout()))
        if (auto* row = qobject_cast<QBoxLayout*>(v->itemAt(v->count() - 1)->layout()))
            row->insertWidget(row->indexOf(btnLots), btnPrint);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintPopupMenu->DropBelow(*btnPrint, 0); });
}

TfrmEditBasicVIPCard_QX::~TfrmEditBasicVIPCard_QX() = default;

// Only the VIN text box is locked in modes B and M. The plate box and both car buttons are left as
// they are, so a car can still be picked there.
void TfrmEditBasicVIPCard_QX::SetupModeControls()
{
    if (Mode == QLatin1Char('B') || Mode == QLatin1Char('M'))
        edtVINNumber->setEnabled(false);
    // The owner may change in every mode of this edition.
    btnPartner->setEnabled(Mode != QLatin1Char('R'));
}

// The base load has to come first, because the query below selects by LoadedCardID. A failure of
// either part makes the whole load fail.
bool TfrmEditBasicVIPCard_QX::LoadCardByNumber(const QString& cardNo)
{
    if (!TfrmEditBasicVIPCard::LoadCardByNumber(cardNo))
        return false;
    TClientDataSet ds;
    // The left joins keep the card row when it has no car or introducer, and ISNULL turns the gaps
    // into '0' or an empty text. An empty result therefore means that the card row itself was not
    // found.
    if (!OpenMemberDataSet(ds, QStringLiteral("SELECT ISNULL(M.CarID,'0') AS CarID, ISNULL(M.IntroducerID,'') AS IntroducerID, "
                                              "ISNULL(I.LongName,'') AS IntroducerName, ISNULL(Q.LongName,'') AS CarNumber, "
                                              "ISNULL(Q.VINNumber,'') AS VINNumber, ISNULL(M.BalanceMoney,0) AS BalanceMoney, "
                                              "ISNULL(M.DirectSell,'') AS DirectSell FROM AAAAACW M "
                                              "LEFT JOIN AAAABZI Q ON M.CarID = Q.IndexID LEFT JOIN AAAAABY I ON M.IntroducerID = I.SelfID "
                                              "WHERE M.CardID = %1")
                                   .arg(LoadedCardID))
        || ds.RecordCount() == 0)
        return false;
    ds.First();
    CarID = qxField(ds, "CarID").trimmed();
    // "0" stands for no car throughout this class, so a blank id is brought to the same value.
    if (CarID.isEmpty())
        CarID = QStringLiteral("0");
    IntroducerID = qxField(ds, "IntroducerID").trimmed();
    IntroducerName = qxField(ds, "IntroducerName").trimmed();
    VINNumber = qxField(ds, "VINNumber").trimmed();
    CarNumber = qxField(ds, "CarNumber").trimmed();
    edtIntroducer->setText(IntroducerName);
    edtVINNumber->setText(VINNumber);
    edtCarNumber->setText(CarNumber);
    // The box that takes the opening amount of a new card shows the current balance of a loaded
    // one.
    edtInitMoney->setText(qxField(ds, "BalanceMoney"));
    // The stored value and the password change only through their own dialogs.
    for (QLineEdit* e : {edtUserPassword, edtPassWordAgin})
        e->setEnabled(false);
    // Both "1" and "2" change the group title, but only "2" ticks chkPreSale. With other values
    // the title and the tick stay as the base load left them.
    const QString sell = qxField(ds, "DirectSell").trimmed();
    if (sell == QLatin1String("2") || sell == QLatin1String("1")) {
        Main_GroupBox2->setTitle(QStringLiteral("储值卡充值"));
        chkPreSale->setChecked(sell == QLatin1String("2"));
    }
    return true;
}

bool TfrmEditBasicVIPCard_QX::SaveCardBills(int& billType, int& billId)
{
    // The link goes first: a refused link then takes back an issued card before any bill posts.
    if (Mode == QLatin1Char('A') || Mode == QLatin1Char('M')) {
        // A thrown call and a negative server code are treated alike: the method returns false
        // before the base bills run, with billType and billId untouched. Modes other than A and M
        // skip the link and go straight to the base.
        int result = -1;
        try {
            // SavedCardID must already hold the id of the saved card. A new card for which nothing
            // was picked sends "0" as the car and an empty introducer.
            result = ResultCode(CallServerByName(QStringLiteral("SrvLinkMemberCardCar"),
                                                 {GetUserID(), GetCompanyID(), QString(Mode), SavedCardID,
                                                  CarID.trimmed().isEmpty() ? QStringLiteral("0") : CarID.trimmed(), IntroducerID, 0}));
        } catch (const std::exception&) {
            result = -1;
        }
        if (result < 0)
            return false;
    }
    return TfrmEditBasicVIPCard::SaveCardBills(billType, billId);
}

// Only the box the user came from goes into the filter, so text left in the other box cannot
// narrow the search.
void TfrmEditBasicVIPCard_QX::PickCar(bool byPlate)
{
    TCarFilter filter;
    if (byPlate)
        filter.PlateText = edtCarNumber->text();
    else
        filter.VinText = edtVINNumber->text();
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Y'), &filter, 1, picks) || picks.isEmpty()) {
        // The boxes empty; the card keeps the car it is linked to.
        edtCarNumber->clear();
        edtVINNumber->clear();
        return;
    }
    TCarInfoRecord car;
    // A record that cannot be loaded, or one with id 0, leaves the link and the boxes unchanged,
    // since 0 would mean no car.
    if (!LoadCarInfoRecord(picks.first().IndexID, car) || car.IndexID == 0)
        return;
    VINNumber = car.VinNumber;
    CarID = QString::number(car.IndexID);
    CarNumber = car.LongName;
    edtCarNumber->setText(CarNumber);
    edtVINNumber->setText(VINNumber);
    // The pick overwrites holder name, phone and certificate number with the car's contact, even
    // if they were typed by hand. ClientID is replaced together with the owner's name in
    // edtAddress, so the shown owner and the id agree.
    edtHolderName->setText(car.LinkMan);
    VIPTel_Edit->setText(car.LinkManTelephone);
    edtHolderID->setText(car.LinkManCertNo);
    ClientID = car.ClientID;
    edtAddress->setText(car.cLongName);
}

// A cancelled pick keeps the former introducer, unlike PickCar, which empties its boxes.
void TfrmEditBasicVIPCard_QX::PickIntroducer()
{
    TBaseArray picks;
    if (SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) && !picks.isEmpty()) {
        IntroducerID = picks.first().SelfID;
        IntroducerName = picks.first().LongName;
        edtIntroducer->setText(IntroducerName);
    }
}

bool TfrmEditBasicVIPCard_QX::eventFilter(QObject* watched, QEvent* event)
{
    const bool carBox = watched == edtVINNumber || watched == edtCarNumber;
    if (carBox || watched == edtIntroducer) {
        const bool enter = event->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::MouseButtonDblClick) {
            if (carBox)
                PickCar(watched == edtCarNumber);
            else
                PickIntroducer();
            // Consuming the event keeps Enter from also reaching the dialog, where it could press
            // a default button.
            return true;
        }
    }
    return TfrmEditBasicVIPCard::eventFilter(watched, event);
}

void TfrmEditBasicVIPCard_QX::PrintPopupMenuBeforePrint(bool& canPrint)
{
    canPrint = true;
    // The list holds plain pointers into the tables owned by the m_ members, so it is emptied
    // before those tables are replaced.
    PrintPopupMenu->PrintDataSets.clear();
    const int i = cbxCardType->currentIndex();
    // Card types and CardTypeIDs run in parallel by index. Without a valid selection the print
    // goes on with no tables, as canPrint is already true.
    if (i < 0 || i >= CardTypeIDs.size())
        return;
    const int typeId = CardTypeIDs.at(i).trimmed().toInt();
    // The tables are kept as members because the menu still reads them through plain pointers
    // after this handler has returned.
    m_typePrint = CreateCardTypePrintSet(typeId);
    m_packagePrint = BuildSchemePrintSet(QLatin1Char('G'), typeId);
    m_workPrint = BuildSchemePrintSet(QLatin1Char('W'), typeId);
    m_itemPrint = BuildSchemePrintSet(QLatin1Char('M'), typeId);
    PrintPopupMenu->PrintDataSets = {{m_typePrint.get(), QStringLiteral("会员卡类型")},
                                     {m_packagePrint.get(), QStringLiteral("会员套餐")},
                                     {m_workPrint.get(), QStringLiteral("工种优惠")},
                                     {m_itemPrint.get(), QStringLiteral("项目优惠")}};
}

std::unique_ptr<TPrintTable> BuildSchemePrintSet(QChar kind, int cardTypeId)
{
    auto table = std::make_unique<TPrintTable>();
    const bool work = kind == QLatin1Char('W');
    const bool package = kind == QLatin1Char('G');
    // The order of the AddField calls fixes the column numbers used by SetValue below: 0 is the
    // name, 1 the count or discount, and 2 the free kind, which only packages have.
    table->AddField(work ? QStringLiteral("工种") : QStringLiteral("项目"), TPrintFieldType::Text, 20);
    if (package) {
        table->AddField(QStringLiteral("免费次数"), TPrintFieldType::Float);
        table->AddField(QStringLiteral("免费类别"), TPrintFieldType::Text, 20);
    } else {
        table->AddField(QStringLiteral("折扣"), TPrintFieldType::Float);
    }
    TClientDataSet ds;
    int code = -1;
    try {
        // An exception becomes -1 and shares the path of a refused query. No message is shown, so
        // one failed scheme does not stop the printing of the others.
        code = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kQxSchemeRowsMethod, {GetUserID(), GetCompanyID(), QString(kind), cardTypeId, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    if (code < 0 || !ds.Active() || ds.RecordCount() == 0)
        return table;
    ds.First();
    const int row = table->AppendRecord();
    if (work) {
        table->SetValue(row, 0, qxField(ds, "WorkTypeName"));
    } else {
        table->SetValue(row, 0, qxField(ds, "RepairName"));
    }
    if (package) {
        table->SetValue(row, 1, qxField(ds, "Quantity").toDouble());
        const int free = qxField(ds, "FreeType").toInt();
        // FreeType 1 prints 无限次, and a value such as 5 prints an empty text. A NULL reads as 0 and
        // so prints 有限次.
        table->SetValue(row, 2, free >= 0 && free <= 2 ? QString::fromUtf8(kFreeTypeNames[free]) : QString());
    } else {
        table->SetValue(row, 1, double(qxField(ds, "Discount").toInt()));
    }
    return table;
}

} // namespace ycb::members
