// 编辑会员卡类型: the card type's discount, member price and discount levels, stored value and
// points, member days and birthday rules, extended limits and picture address, with the
// repair edition's item discount and member preference. The type is stored through the
// server; its counted goods, hidden in this edition, are written back unchanged with it.
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uEditBasicVIPCard.h"

#include "core/util/ObjectStorage.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/SysParams.h"
#include "bills/entry/pictures/uBasicPicture.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Edits one card type from opening to storage. ShowCardTypeEditor constructs the form, Prepare
// fills the level lists and, in modify mode, LoadCardType fills the fields from the chosen row;
// the level lists must come first because the row's codes are looked up in them. ApplyEnabling
// derives what is visible and enabled from the current choices and is run again after each change
// that matters. SaveCardType checks the input, stores the type, then the columns and goods that
// depend on its id, and last settles the picture files. Saved, not the dialog result, tells the
// caller whether anything was stored.
enum : int { kSrvSaveCardType = 1028, kSrvQueryCountedGoods = 3047, kSrvSaveCountedGoods = 3048 };

void typeSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// Missing and null fields read as an empty string. The text is not trimmed here, so callers that
// compare it trim it themselves.
QString typeField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Strips blanks at the end only; blanks at the front stay visible in the field.
QString trimmedRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Returns false for anything but a whole number that fits an int. QString::toInt gives 0 on
// failure, so value is then overwritten with 0 and a caller wanting another default has to set it
// again. "88" gives 88 and true; "88.5" gives 0 and false.
bool typeWhole(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Blank or unreadable text counts as 0, without a way for the caller to tell it from a typed 0.
double typeNumber(const QString& text)
{
    return text.trimmed().toDouble();
}

// The codes and names of a level table into a combo and its code list; false when unreadable.
bool cateringProfile()
{
    // These two industry codes switch on the category discount. Filling its list, loading it and
    // saving it all ask this same question, so they stay in step.
    return AppInfo().IndustryCode == QLatin1String("CY") || AppInfo().IndustryCode == QLatin1String("CL");
}

// Entry i of the combo box and codes[i] belong to the same record; saving relies on this when it
// turns the chosen index into a code. The table name is pasted into the SQL, so it must be a fixed
// name from the code and not input. A failed query returns before the old content is cleared.
bool loadLevels(const char* table, const char* codeField, const char* nameField, QComboBox* combo, QStringList& codes)
{
    TClientDataSet ds;
    if (PrepareSQLInto(ds, QStringLiteral("Select * from %1 ").arg(QLatin1String(table))) < 0)
        return false;
    combo->clear();
    codes.clear();
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Trimmed, because LoadCardType looks the codes up with trimmed field values.
            codes << typeField(ds, codeField).trimmed();
            combo->addItem(typeField(ds, nameField));
        }
    // Starts on the first entry, or on no selection for an empty table, which SaveCardType refuses
    // later.
    combo->setCurrentIndex(combo->count() ? 0 : -1);
    return true;
}

// The check-list picker of the member days.
class TfrmSelectListBoxValue : public TfrmBaseForm {
public:
    // Each entry of the comma-separated text becomes one box, unticked at the start. An entry can
    // therefore not contain a comma itself.
    TfrmSelectListBoxValue(const QString& caption, const QString& entries)
    {
        setObjectName(QStringLiteral("frmSelectListBoxValue"));
        setWindowTitle(caption);
        cbxListBox = new QListWidget(this);
        cbxListBox->setObjectName(QStringLiteral("cbxListBox"));
        cbxListBox->setViewMode(QListView::IconMode);
        cbxListBox->setFlow(QListView::LeftToRight);
        for (const QString& e : entries.split(QLatin1Char(','))) {
            auto* item = new QListWidgetItem(e, cbxListBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        auto* v = new QVBoxLayout(this);
        v->addWidget(cbxListBox);
        auto* row = new QHBoxLayout;
        // The first pair is spelled out to fix the element type of the list; the others follow it.
        // The numbers are the actions tested in the handler.
        for (const auto& [text, action] : {std::pair{"全选", 0}, {"全消", 1}, {"确定", 2}, {"取消", 3}}) {
            auto* b = new QPushButton(QString::fromUtf8(text), this);
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, a = action] {
                // Actions 0 and 1 tick or clear all boxes and keep the dialog open; 2 and 3 end
                // it.
                if (a < 2)
                    for (int i = 0; i < cbxListBox->count(); ++i)
                        cbxListBox->item(i)->setCheckState(a == 0 ? Qt::Checked : Qt::Unchecked);
                else if (a == 2)
                    accept();
                else
                    reject();
            });
        }
        v->addLayout(row);
    }
    QListWidget* cbxListBox;
};

} // namespace

// Joins the ticked entries in list order, whatever order they were ticked in: ticking 15 and then
// 1 gives "1,15". Confirming with nothing ticked returns true with an empty result, which clears
// the caller's field; cancelling returns false and leaves result alone.
bool SelectListBoxValues(const QString& caption, const QString& entries, QString& result)
{
    TfrmSelectListBoxValue dialog(caption, entries);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    QStringList picked;
    for (int i = 0; i < dialog.cbxListBox->count(); ++i)
        if (dialog.cbxListBox->item(i)->checkState() == Qt::Checked)
            picked << dialog.cbxListBox->item(i)->text();
    result = picked.join(QLatin1Char(','));
    return true;
}

// Builds the pages, connects the signals and then sets the defaults of a new type. No database
// access happens here; Prepare does that and has to succeed before the form is shown.
TfrmEditVIPCardType::TfrmEditVIPCardType(QChar mode, int recNo, TClientDataSet& rows, QWidget* parent)
    : TfrmBaseForm(parent), m_mode(mode), m_recNo(recNo), m_rows(rows)
{
    setObjectName(QStringLiteral("frmEditVIPCardType"));
    setWindowTitle(QStringLiteral("编辑会员卡类型"));
    Pages = new QTabWidget(this);
    auto* basic = new QWidget;
    auto* grid = new QGridLayout(basic);
    // Two columns of fields: in one the page would be taller than the screen.
    int row = 0;
    int col = 0;
    // The three helpers share row and col by reference: each call fills the current grid row and
    // steps to the next, so the order of calls is the layout. A length of 0 leaves the field's
    // standard limit.
    const auto edit = [&](const char* name, const char* label, int length = 0) {
        auto* e = new QLineEdit(basic);
        e->setObjectName(QLatin1String(name));
        if (length)
            e->setMaxLength(length);
        grid->addWidget(new QLabel(QString::fromUtf8(label), basic), row, col);
        grid->addWidget(e, row++, col + 1);
        return e;
    };
    const auto check = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), basic);
        c->setObjectName(QLatin1String(name));
        grid->addWidget(c, row++, col + 1);
        return c;
    };
    const auto combo = [&](const char* name, const char* label) {
        auto* c = new QComboBox(basic);
        c->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(QString::fromUtf8(label), basic), row, col);
        grid->addWidget(c, row++, col + 1);
        return c;
    };
    edtName = edit("edtName", "类型名称", 20);
    rbFixedDiscount = new QRadioButton(QStringLiteral("不使用自动折扣"), basic);
    rbFixedDiscount->setObjectName(QStringLiteral("rbFixedDiscount"));
    rbAutoDiscount = new QRadioButton(QStringLiteral("使用自动折扣"), basic);
    rbAutoDiscount->setObjectName(QStringLiteral("rbAutoDiscount"));
    grid->addWidget(rbFixedDiscount, row, col);
    grid->addWidget(rbAutoDiscount, row++, col + 1);
    edtDiscount = edit("edtDiscount", "配件折扣");
    // The fixed rate goes out of sight with its label and unit while the bands set the rate.
    lblDiscount = qobject_cast<QLabel*>(grid->itemAtPosition(row - 1, col)->widget());
    // The field leaves its grid cell so that it can share that cell with the percent sign through
    // a layout of its own.
    grid->removeWidget(edtDiscount);
    auto* rate = new QHBoxLayout;
    rate->addWidget(edtDiscount);
    lblDiscountUnit = new QLabel(QStringLiteral("％"), basic);
    rate->addWidget(lblDiscountUnit);
    grid->addLayout(rate, row - 1, col + 1);
    edtItemDiscount = edit("edtItemDiscount", "项目折扣");
    cbxMemberTypeList = combo("cbxMemberTypeList", "会员优惠");
    // The position is what gets stored as the preference type, and position 2, 固定, is the one that
    // opens the item discount. Keep the order.
    cbxMemberTypeList->addItems({QStringLiteral("优惠项目"), QStringLiteral("优惠工种"), QStringLiteral("固定")});
    cbxPriceNameList = combo("cbxPriceNameList", "会 员 价");
    cbxDiscountNameList = combo("cbxDiscountNameList", "会员折扣");
    cbxCyDiscountNameList = combo("cbxCyDiscountNameList", "分类折扣");
    chkCanIntegral = check("chkCanIntegral", "允许积分");
    chkIsSaveCard = check("chkIsSaveCard", "使用储值卡");
    chkExtend = check("chkExtend", "应用扩展设置");
    edtLimitSumTo = edit("edtLimitSumTo", "最高消费金额");
    edtLimitCount = edit("edtLimitCount", "限制最大次数");
    cbxLimitPeriod = combo("cbxLimitPeriod", "限制日期模式");
    // The position is stored as the period. Position 5, 自定义, is tested by number to open the two
    // dates, and loading limits stored values to 0..5, so a new entry means changing those places
    // too.
    cbxLimitPeriod->addItems({QStringLiteral("每单"), QStringLiteral("每月"), QStringLiteral("每季"), QStringLiteral("每年"),
                              QStringLiteral("总额"), QStringLiteral("自定义")});
    dtpUserBegin = new QDateEdit(QDate::currentDate(), basic);
    dtpUserBegin->setObjectName(QStringLiteral("dtpUserBegin"));
    dtpUserEnd = new QDateEdit(QDate::currentDate(), basic);
    dtpUserEnd->setObjectName(QStringLiteral("dtpUserEnd"));
    for (QDateEdit* d : {dtpUserBegin, dtpUserEnd})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(new QLabel(QStringLiteral("自定义时段"), basic), row, col);
    auto* span = new QHBoxLayout;
    span->addWidget(dtpUserBegin);
    span->addWidget(new QLabel(QStringLiteral("至"), basic));
    span->addWidget(dtpUserEnd);
    grid->addLayout(span, row++, col + 1);
    edtMinRecharge = edit("edtMinRecharge", "每次最低充值");
    edtLargessSumTo = edit("edtLargessSumTo", "赠送金额");
    edtMaxDiscountSum = edit("edtMaxDiscountSum", "最高优惠金额");
    // Starts the second pair of columns at the top; the helpers keep using the same two variables.
    row = 0;
    col = 2;
    chkUseVipDay = check("chkUseVipDay", "会员日设置");
    edtVipDays = edit("edtVipDays", "选择单日为会员日");
    edtVipWeeks = edit("edtVipWeeks", "选择星期为会员日");
    edtVipDayDiscount = edit("edtVipDayDiscount", "会员日折扣");
    edtVipDayIntegral = edit("edtVipDayIntegral", "会员日倍积分");
    edtBirthDayDiscount = edit("edtBirthDayDiscount", "会员生日折扣");
    edtBirthDayIntegral = edit("edtBirthDayIntegral", "会员生日倍积分");
    chkBirthDayIsVip = check("chkBirthDayIsVip", "会员生日为会员日");
    chkBirthMonthIsVip = check("chkBirthMonthIsVip", "会员生日当月为会员日");
    chkDaySoleVipDiscount = check("chkDaySoleVipDiscount", "会员折扣仅会员日有效");
    chkDaySoleVipIntegral = check("chkDaySoleVipIntegral", "会员积分仅会员日有效");
    chkDaySoleVipPrice = check("chkDaySoleVipPrice", "会员价格仅会员日有效");
    edtMemo = edit("edtMemo", "备　  注", 255);
    // A stretching row below the last field takes up the spare height, so the fields stay together
    // at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    // Read-only because their lists come from the pick dialog that a double click opens.
    for (QLineEdit* e : {edtVipDays, edtVipWeeks})
        e->setReadOnly(true);
    Pages->addTab(basic, QStringLiteral("基本设置"));
    auto* picture = new QWidget;
    auto* pic = new QFormLayout(picture);
    chkIsPicture = new QCheckBox(QStringLiteral("是否图片"), picture);
    chkIsPicture->setObjectName(QStringLiteral("chkIsPicture"));
    edtOssPicUrl = new QLineEdit(picture);
    edtOssPicUrl->setObjectName(QStringLiteral("edtOssPicUrl"));
    edtOssPicUrl->setMaxLength(200);
    pic->addRow(chkIsPicture);
    pic->addRow(QStringLiteral("图片地址 (会员卡图片要求：JPG，推荐702X358)"), edtOssPicUrl);
    btnUploadPicture = new QPushButton(QStringLiteral("上传图片"), picture);
    btnUploadPicture->setObjectName(QStringLiteral("btnUploadPicture"));
    btnViewPicture = new QPushButton(QStringLiteral("查看图片"), picture);
    btnViewPicture->setObjectName(QStringLiteral("btnViewPicture"));
    auto* picButtons = new QHBoxLayout;
    picButtons->addWidget(btnUploadPicture);
    picButtons->addWidget(btnViewPicture);
    picButtons->addStretch();
    pic->addRow(picButtons);
    connect(btnUploadPicture, &QPushButton::clicked, this, &TfrmEditVIPCardType::UploadPicture);
    connect(btnViewPicture, &QPushButton::clicked, this, &TfrmEditVIPCardType::ViewPicture);
    Pages->addTab(picture, QStringLiteral("卡型图片"));
    // Must come after edtName and Pages are created, as the scheme pages use both.
    buildSchemePages();

    // This call supplies btnOK and btnCancel, so it has to stand before their signals are
    // connected.
    AddEditorButtons(this, Pages, nullptr, btnOK, QStringLiteral("确定(&O)"), btnCancel, QStringLiteral("关闭(&X)"));

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // SaveCardType returns the id of the stored type, or -1 after it has told the user why; in
        // that case the editor stays open.
        if (SaveCardType() > 0) {
            Saved = true;
            accept();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fixed rate is hidden in automatic mode, so it is put to 100, a value that SaveCardType
    // accepts, since the user could not correct it there.
    connect(rbAutoDiscount, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            edtDiscount->setText(QStringLiteral("100"));
        ApplyEnabling();
    });
    for (QCheckBox* c : {chkIsSaveCard, chkExtend, chkUseVipDay})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    connect(cbxLimitPeriod, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    connect(cbxMemberTypeList, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    // Price level and discount level exclude each other.
    connect(cbxPriceNameList, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            cbxDiscountNameList->setCurrentIndex(0);
    });
    connect(cbxDiscountNameList, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            cbxPriceNameList->setCurrentIndex(0);
    });
    // The item discount keeps its range also while the parts discount is hidden and never left.
    for (QLineEdit* e : {edtDiscount, edtItemDiscount})
        connect(e, &QLineEdit::editingFinished, this, [this] { DiscountLeft(); });
    for (QLineEdit* e : {edtLimitSumTo, edtMinRecharge, edtLargessSumTo, edtMaxDiscountSum})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (!e->text().trimmed().isEmpty())
                e->setText(RoundByKindText(3, typeNumber(e->text())));
        });
    connect(edtLimitCount, &QLineEdit::editingFinished, this, [this] {
        // Brings a typed fraction to a whole count, for example 2.6 to 3, as SaveCardType accepts
        // only whole numbers here.
        if (!edtLimitCount->text().trimmed().isEmpty())
            edtLimitCount->setText(QString::number(qRound64(typeNumber(edtLimitCount->text()))));
    });
    edtVipDays->installEventFilter(this);
    edtVipWeeks->installEventFilter(this);
    // The defaults of a new type start here: 100 percent means no discount, and 0 is set for the
    // limits and the points factors. In modify mode LoadCardType overwrites them.
    rbFixedDiscount->setChecked(true);
    edtDiscount->setText(QStringLiteral("100"));
    edtItemDiscount->setText(QStringLiteral("100"));
    edtVipDayDiscount->setText(QStringLiteral("100"));
    edtBirthDayDiscount->setText(QStringLiteral("100"));
    edtVipDayIntegral->setText(QStringLiteral("0"));
    edtBirthDayIntegral->setText(QStringLiteral("0"));
    for (QLineEdit* e : {edtLimitSumTo, edtLimitCount, edtMinRecharge, edtLargessSumTo, edtMaxDiscountSum})
        e->setText(QStringLiteral("0"));
    chkCanIntegral->setChecked(true);
    // Needed although the signals are connected: setting a default that a widget already has emits
    // nothing, so the first state has to be worked out once by hand.
    ApplyEnabling();
    FormCreate();
}

TfrmEditVIPCardType::~TfrmEditVIPCardType() = default;

// Serves two kinds of widgets: a double click on the member day fields opens the pick list, and
// key presses in the scheme grids go to SchemeGridKey. Other events pass on to the base form.
bool TfrmEditVIPCardType::eventFilter(QObject* watched, QEvent* event)
{
    const bool days = watched == edtVipDays, weeks = watched == edtVipWeeks;
    // An event filter sees the click before a disabled field discards it, so the enabled state has
    // to be tested here; otherwise the lists could be opened with the member days switched off.
    if ((days || weeks) && event->type() == QEvent::MouseButtonDblClick && static_cast<QLineEdit*>(watched)->isEnabled()) {
        QString picked;
        if (days ? SelectListBoxValues(QStringLiteral("选择单日为会员日"),
                                       QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31"),
                                       picked)
                 : SelectListBoxValues(QStringLiteral("选择星期为会员日"), QStringLiteral("星期一,星期二,星期三,星期四,星期五,星期六,星期日"),
                                       picked))
            static_cast<QLineEdit*>(watched)->setText(picked);
        // Swallowed after a cancelled pick as well; the field then keeps its former days.
        return true;
    }
    // The property exists just on the scheme grids, so its presence identifies them, and its text
    // is the kind letter the grid methods expect.
    if (event->type() == QEvent::KeyPress && watched->property("schemeKind").isValid()) {
        const QString kind = watched->property("schemeKind").toString();
        if (!kind.isEmpty() && SchemeGridKey(kind.front(), static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Escape in the name, parts discount or memo field asks whether to save first; elsewhere it goes
// to the base form. Enter moves to the next field, except on a button, where it also goes to the
// base form. Keys that a scheme grid has handled do not get this far.
void TfrmEditVIPCardType::keyPressEvent(QKeyEvent* event)
{
    QWidget* at = focusWidget();
    if (event->key() == Qt::Key_Escape && (at == edtName || at == edtDiscount || at == edtMemo)) {
        QString answer;
        ShowMessageForm(QStringLiteral("是否保存才编辑的基本信息？"), QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
        // Any answer but yes leaves without saving. After yes, a refused save keeps the editor
        // open so the input can be corrected.
        if (answer != QLatin1String("myok"))
            reject();
        else if (SaveCardType() > 0) {
            Saved = true;
            accept();
        }
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(at)) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

// Works out every state afresh from the present choices and remembers nothing, so it can be run in
// any order and as often as needed. Signals call it midway through loading too, which is harmless
// because LoadCardType runs it again at the end.
void TfrmEditVIPCardType::ApplyEnabling()
{
    const bool autoDiscount = rbAutoDiscount->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblDiscount, edtDiscount, lblDiscountUnit})
        w->setVisible(!autoDiscount);
    // A stored-value type keeps its discount mode; the radios say how to change it.
    const bool stored = chkIsSaveCard->isChecked();
    for (QRadioButton* r : {rbAutoDiscount, rbFixedDiscount}) {
        r->setEnabled(!stored);
        r->setToolTip(stored ? QStringLiteral("使用储值卡时折扣方式不能更改，取消“使用储值卡”后可以更改。") : QString());
    }
    const bool extend = chkExtend->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtLimitSumTo, edtLimitCount, cbxLimitPeriod, edtMinRecharge, edtLargessSumTo,
                                                      edtMaxDiscountSum})
        w->setEnabled(extend);
    // Both conditions are needed: the dates stay closed when the extended settings are off, even
    // if 自定义 is still selected. SaveCardType uses the same rule to decide whether dates are sent.
    const bool span = extend && cbxLimitPeriod->currentIndex() == 5;
    dtpUserBegin->setEnabled(span);
    dtpUserEnd->setEnabled(span);
    const bool vipDay = chkUseVipDay->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtVipDays, edtVipWeeks, edtVipDayDiscount, edtVipDayIntegral, edtBirthDayDiscount,
                                                      edtBirthDayIntegral, chkBirthDayIsVip, chkBirthMonthIsVip, chkDaySoleVipDiscount,
                                                      chkDaySoleVipIntegral, chkDaySoleVipPrice})
        w->setEnabled(vipDay);
    // SaveCardType reads this enabled state: a bad rate is reported when the field can be reached
    // and replaced by 100 when it cannot.
    edtItemDiscount->setEnabled(cbxMemberTypeList->currentIndex() == 2);
}

// Corrects both discount fields, whichever of them was left. Parts are held to 0..100, so 150
// becomes 100 and -5 becomes 0. A blank counts as 0, which stays 0 for parts but becomes 1 for
// items. A parts rate of 0 is then refused by SaveCardType unless the type uses stored value.
void TfrmEditVIPCardType::DiscountLeft()
{
    const double d = typeNumber(edtDiscount->text());
    if (d > 100)
        edtDiscount->setText(QStringLiteral("100"));
    else if (!(d >= 0))
        edtDiscount->setText(QStringLiteral("0"));
    // The item discount keeps within 1..100 as well.
    const double item = typeNumber(edtItemDiscount->text());
    if (item > 100)
        edtItemDiscount->setText(QStringLiteral("100"));
    else if (!(item > 0))
        edtItemDiscount->setText(QStringLiteral("1"));
}

// Gets the editor ready to be shown; false means it must not be, and the caller drops it. The
// level lists are needed in add mode too, since both choices are compulsory on saving.
bool TfrmEditVIPCardType::Prepare()
{
    if (m_rows.Active() && m_rows.RecordCount() > 0)
        m_typeId = typeField(m_rows, "MemberTypeID").toInt();
    // The second list is not read when the first fails, and either failure gives the same message.
    if (!loadLevels("AAAACBH", "PriceCode", "PriceName", cbxPriceNameList, m_priceCodes)
        || !loadLevels("AAAACBG", "DiscountCode", "DiscountName", cbxDiscountNameList, m_discountCodes)) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("请正确升级数据库后再,添加和修改会员卡类型!"));
        return false;
    }
    const bool catering = cateringProfile();
    cbxCyDiscountNameList->setVisible(catering);
    // The combo helper keeps no pointer to the label it makes, so the label is found by its text.
    // Changing the caption in the constructor means changing it here as well.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QStringLiteral("分类折扣"))
            l->setVisible(catering);
    if (catering) {
        QStringList names;
        // The name is used as the code too, because this choice is loaded and stored by its text.
        // The code list is therefore dropped afterwards.
        if (!loadLevels("AAAAAJY", "BaseName", "BaseName", cbxCyDiscountNameList, names)) {
            typeSay(QStringLiteral("警告！"), QStringLiteral("请正确设置餐饮的分类折扣类型!"));
            return false;
        }
        // Adds a blank first entry, so that a type can go without a category discount.
        cbxCyDiscountNameList->insertItem(0, QString());
        cbxCyDiscountNameList->setCurrentIndex(0);
    }
    // Runs after the lists are filled, as it selects entries in them by code.
    if (m_mode == QLatin1Char('M') && !LoadCardType())
        return false;
    Pages->setCurrentIndex(0);
    edtName->setFocus();
    return true;
}

// Copies one record into the fields, then reads the three scheme grids from the server. It returns
// false when the record cannot be reached; a scheme grid that fails to load stays blank and does
// not stop the editor.
bool TfrmEditVIPCardType::LoadCardType()
{
    m_rows.SetRecNo(m_recNo);
    // Checks that the move worked, so that a record number that no longer fits does not open the
    // editor on some other type.
    if (m_rows.RecNo() != m_recNo)
        return false;
    const TClientDataSet& r = m_rows;
    m_typeId = typeField(r, "MemberTypeID").toInt();
    // The columns use two notations: most switches hold 1, while UseVipDay and Extend hold T.
    // SaveCardType writes each one back in the same notation.
    const auto flag = [&r](const char* f) { return typeField(r, f).trimmed() == QLatin1String("1"); };
    const auto letter = [&r](const char* f) { return typeField(r, f).trimmed() == QLatin1String("T"); };
    edtName->setText(trimmedRight(typeField(r, "MemberTypeName")));
    // A name that is no longer in the list gives -1, which qMax turns into the blank entry at 0.
    if (cateringProfile())
        cbxCyDiscountNameList->setCurrentIndex(qMax(0, cbxCyDiscountNameList->findText(typeField(r, "CyDiscountName").trimmed())));
    edtMemo->setText(trimmedRight(typeField(r, "Memo")));
    // Set before the discount mode on purpose of order: when the next line switches to automatic,
    // its handler replaces this text with 100.
    edtDiscount->setText(RoundByKindText(4, typeField(r, "DISCOUNT").toDouble()));
    (flag("AUTODISCOUNT") ? rbAutoDiscount : rbFixedDiscount)->setChecked(true);
    chkCanIntegral->setChecked(flag("CanIntegral"));
    chkIsSaveCard->setChecked(flag("IsSaveCard"));
    chkBirthDayIsVip->setChecked(flag("BirthDayIsVip"));
    chkBirthMonthIsVip->setChecked(flag("BirthMonthIsVip"));
    chkDaySoleVipDiscount->setChecked(flag("DaySoleVipDiscount"));
    chkDaySoleVipIntegral->setChecked(flag("DaySoleVipIntegral"));
    chkDaySoleVipPrice->setChecked(flag("DaySoleVipPrice"));
    chkIsPicture->setChecked(flag("IsPicture"));
    chkUseVipDay->setChecked(letter("UseVipDay"));
    chkExtend->setChecked(letter("Extend"));
    const std::pair<QLineEdit*, const char*> texts[] = {
        {edtLimitSumTo, "LimitSumTo"},         {edtLimitCount, "LimitCount"},           {edtMinRecharge, "MinRecharge"},
        {edtLargessSumTo, "LargessSumTo"},     {edtMaxDiscountSum, "MaxDiscountSum"},   {edtVipDays, "VipDayArrays"},
        {edtVipWeeks, "VipDayWeeks"},          {edtVipDayDiscount, "VipDayDiscount"},   {edtVipDayIntegral, "VipDayIntegral"},
        {edtBirthDayDiscount, "BirthDayDiscount"}, {edtBirthDayIntegral, "BirthDayIntegral"}, {edtOssPicUrl, "OssPicUrl"},
        {edtItemDiscount, "RepairDiscount"},
    };
    for (const auto& [e, f] : texts)
        e->setText(typeField(r, f));
    // An unknown code gives -1 and so no selection. Saving then refuses until the user chooses a
    // level, instead of quietly storing the first one.
    cbxPriceNameList->setCurrentIndex(m_priceCodes.indexOf(typeField(r, "PriceFieldName").trimmed()));
    cbxDiscountNameList->setCurrentIndex(m_discountCodes.indexOf(typeField(r, "DiscountFieldName").trimmed()));
    // Keeps a stored number inside the list: 9 becomes 5, and a blank field reads as 0, 每单.
    cbxLimitPeriod->setCurrentIndex(qBound(0, typeField(r, "LimitPeriodTime").toInt(), 5));
    cbxMemberTypeList->setCurrentIndex(qBound(0, typeField(r, "MemberPreferentialType").toInt(), 2));
    const auto day = [](const QString& text) {
        // A blank date shows today, so the field has a valid date to start from once the custom
        // period is chosen.
        return text.trimmed().isEmpty() ? QDate::currentDate() : DayNumberToDate(DateTextToDay(text.trimmed(), true));
    };
    dtpUserBegin->setDate(day(typeField(r, "LimitUserBegin")));
    dtpUserEnd->setDate(day(typeField(r, "LimitUserEnd")));
    // Remembers the stored picture address. UploadPicture uses it to spare that file, and
    // SaveCardType to remove it once the type names another.
    m_loadedPicUrl = edtOssPicUrl->text();
    edtFree->setText(typeField(r, "MemberPreferentialName"));
    edtWorkType->setText(typeField(r, "WorkTypePreferentialName"));
    edtRepair->setText(typeField(r, "RepairPreferentialName"));
    ApplyEnabling();
    // Needs m_typeId from above, as the grids are queried by it.
    for (const QChar kind : {QLatin1Char('G'), QLatin1Char('W'), QLatin1Char('M')})
        LoadSchemeGrid(kind);
    return true;
}

// Returns the id of the stored type, or -1 when nothing was stored. The order matters: all checks
// first, then the counted goods are read, then the type is written, and after that come the parts
// that need its id. Once the type is written, a failure further down is reported or passed over,
// but the id is still returned.
int TfrmEditVIPCardType::SaveCardType()
{
    const QString name = edtName->text().trimmed();
    if (name.isEmpty()) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("VIP卡类型全名不能为空!"));
        return -1;
    }
    int discount = 100;
    // typeWhole has set the value to 0 on failure, so the default is put back here; a blank rate
    // counts as no discount.
    if (!typeWhole(edtDiscount->text(), discount))
        discount = 100;
    // The range is checked just for types without stored value; with stored value the rate is sent
    // as typed.
    if (!chkIsSaveCard->isChecked() && (discount > 100 || discount < 1)) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("VIP卡折扣比率只能为 1..100 !"));
        return -1;
    }
    const bool extend = chkExtend->isChecked();
    int limitSum = 0, limitCount = 0;
    // The limits are read only when the extended settings are on, so a bad text left in a disabled
    // field does not block saving.
    if (extend && !typeWhole(edtLimitSumTo->text(), limitSum)) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("输入数字超过规定长度6位!"));
        return -1;
    }
    if (extend && !typeWhole(edtLimitCount->text(), limitCount)) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("输入数字超过规定长度4位!"));
        return -1;
    }
    if (!extend)
        limitSum = limitCount = 0;
    const int price = cbxPriceNameList->currentIndex(), disc = cbxDiscountNameList->currentIndex();
    // The index must be valid in the code lists as well as in the combo boxes, because it is used
    // on them below without another check.
    if (price < 0 || disc < 0 || price >= m_priceCodes.size() || disc >= m_discountCodes.size()) {
        typeSay(QStringLiteral("提示信息"), QStringLiteral("会员价和会员折扣为必选项！"));
        return -1;
    }
    // The item discount counts only with the fixed preference: there it must be 1..100, like the
    // server takes it; with another preference the field cannot be reached, and the unused rate
    // goes as no discount.
    int itemDiscount = 100;
    if (!typeWhole(edtItemDiscount->text(), itemDiscount))
        itemDiscount = 100;
    if (itemDiscount < 1 || itemDiscount > 100) {
        if (edtItemDiscount->isEnabled()) {
            typeSay(QStringLiteral("警告！"), QStringLiteral("项目折扣比率只能为 1..100 !"));
            edtItemDiscount->setFocus();
            return -1;
        }
        itemDiscount = 100;
    }
    const int period = cbxLimitPeriod->currentIndex();
    const bool span = extend && period == 5;
    // Without a custom period both dates go as empty text, whatever the disabled date fields show.
    const QString begin = span ? dtpUserBegin->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QString end = span ? dtpUserEnd->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const auto flag = [](const QCheckBox* c) { return c->isChecked() ? 1 : 0; };
    int vipDayDiscount = 100, birthDayDiscount = 100;
    typeWhole(edtVipDayDiscount->text(), vipDayDiscount);
    typeWhole(edtBirthDayDiscount->text(), birthDayDiscount);
    // The values are passed by position, so their order is part of the call and has to stay as it
    // is. Extend and UseVipDay go as T or F, the other switches as 1 or 0.
    const QVariantList args{GetUserID(), GetCompanyID(), QString(m_mode), m_typeId, name, discount, rbAutoDiscount->isChecked() ? 1 : 0,
                            edtMemo->text(), extend ? QStringLiteral("T") : QStringLiteral("F"), limitSum, limitCount, period, begin,
                            end, flag(chkCanIntegral), flag(chkIsSaveCard), m_priceCodes[price], m_discountCodes[disc],
                            chkUseVipDay->isChecked() ? QStringLiteral("T") : QStringLiteral("F"), edtVipDays->text(),
                            edtVipWeeks->text(), vipDayDiscount, typeNumber(edtVipDayIntegral->text()), birthDayDiscount,
                            typeNumber(edtBirthDayIntegral->text()), flag(chkBirthDayIsVip), flag(chkBirthMonthIsVip),
                            flag(chkDaySoleVipDiscount), flag(chkDaySoleVipIntegral), flag(chkDaySoleVipPrice),
                            typeNumber(edtMinRecharge->text()), typeNumber(edtLargessSumTo->text()),
                            typeNumber(edtMaxDiscountSum->text()), flag(chkIsPicture), edtOssPicUrl->text().trimmed(), 0};
    // The counted goods go back with the type as they were loaded.
    TClientDataSet counted;
    // Read before the type is written, so that the rows are those from before the save. If the
    // call throws, the set stays without rows and the rewriting below is skipped, which leaves the
    // stored goods untouched.
    if (m_mode == QLatin1Char('M')) {
        try {
            PullPrepared(AttachToServer(counted), QStringLiteral("QueryProvider"), [this] {
                return ResultCode(CallServer(kSrvQueryCountedGoods, {GetUserID(), GetCompanyID(), m_typeId, 0}));
            });
        } catch (const std::exception&) {
        }
    }
    int id = -1;
    try {
        id = ResultCode(CallServer(kSrvSaveCardType, args));
    } catch (const std::exception&) {
        id = -1;
    }
    // An accepted save gives an id of at least 1. A call that throws counts as -1 and ends here
    // too, before any of the dependent parts are sent.
    if (id < 1) {
        typeSay(QStringLiteral("警告！"), QStringLiteral("写入数据会员类型信息失败！！"));
        return -1;
    }
    // The type is stored by now: a refused extra column is named, and the dialog still closes as saved.
    const auto extra = [](const char* method, const QVariantList& values, const char* what) {
        int code = -1;
        try {
            code = ResultCode(CallServerByName(QLatin1String(method), values));
        } catch (const std::exception&) {
        }
        if (code < 0)
            typeSay(QStringLiteral("警告！"), QStringLiteral("会员卡类型已保存，但%1没有保存！").arg(QString::fromUtf8(what)));
    };
    // Uses the id just returned and not m_typeId, which is not updated until the end and does not
    // yet name a newly added type.
    extra("SrvSaveCardTypeRepair", {GetUserID(), GetCompanyID(), id, itemDiscount, cbxMemberTypeList->currentIndex(), 0},
          "项目折扣和会员优惠");
    if (cateringProfile())
        extra("SrvSaveCardTypeCategory", {GetUserID(), GetCompanyID(), id, cbxCyDiscountNameList->currentText(), 0}, "分类折扣");
    try {
        if (counted.Active() && counted.RecordCount() > 0) {
            CallServer(kSrvSaveCountedGoods, {GetUserID(), GetCompanyID(), QStringLiteral("D"), 0, QString(), id, 0, 0, QString(), 0, 0});
            int n = 0;
            for (counted.First(); !counted.Eof(); counted.Next()) {
                const int code = ResultCode(CallServer(kSrvSaveCountedGoods, {GetUserID(), GetCompanyID(), QStringLiteral("I"), 0,
                                                                              typeField(counted, "WareID"), id, 0,
                                                                              typeField(counted, "FreeCount").toInt(),
                                                                              typeField(counted, "Memo"), ++n, 0}));
                if (code < 0) {
                    ShowResultCodeMessage(code);
                    break;
                }
            }
        }
    } catch (const std::exception&) {
    }
    // The picture the type had when it was loaded goes from the storage once the saved type no
    // longer names it (cleared or replaced by an upload).
    if (!m_loadedPicUrl.trimmed().isEmpty() && edtOssPicUrl->text().trimmed() != m_loadedPicUrl.trimmed())
        DeleteOssFile(m_loadedPicUrl.trimmed());
    // From here on the saved address counts as the stored one, so another save without a change
    // does not try to remove the file again.
    m_loadedPicUrl = edtOssPicUrl->text().trimmed();
    m_typeId = id;
    return id;
}

// Stores a chosen file in the cloud and puts its address in the field; the type itself gets it
// with the next SaveCardType. Example: the type has picture A. Uploading B leaves A alone,
// uploading C then removes B, and saving with C removes A.
void TfrmEditVIPCardType::UploadPicture()
{
    // A picture needs a type that is already stored, so uploading is refused in add mode.
    if (m_mode != QLatin1Char('M') || m_typeId == 0) {
        typeSay(QStringLiteral("提示"), QStringLiteral("必须先保存后修改模式才能上传图片！"));
        return;
    }
    const QString file = PickPictureFile(this);
    if (file.isEmpty())
        return;
    // A failed upload (or cloud storage switched off) keeps the field as it was, silently.
    QString address;
    // Each upload gets a new GUID name, so it cannot overwrite the picture the stored type still
    // points to.
    if (!UploadFileToOss(file, CreateGuidText() + QStringLiteral(".jpg"), address))
        return;
    // An earlier upload of this session goes at once; the stored picture only when the type is
    // saved with the new one, so that a cancelled editor leaves the type's picture in place.
    const QString before = edtOssPicUrl->text().trimmed();
    if (!before.isEmpty() && before != m_loadedPicUrl.trimmed())
        DeleteOssFile(before);
    edtOssPicUrl->setText(address);
}

// Shows the picture at the address now in the field, which may be one not saved yet. An empty
// address, a failed fetch and bytes that do not decode all end without a message.
void TfrmEditVIPCardType::ViewPicture()
{
    const QString url = edtOssPicUrl->text().trimmed();
    if (url.isEmpty())
        return;
    const QByteArray bytes = FetchPictureAddress(url);
    QImage face;
    if (bytes.isEmpty() || !face.loadFromData(bytes, "JPEG"))
        return;
    QLabel image;
    image.setPixmap(QPixmap::fromImage(face));
    ShowBasicPicture(image, true);
}

// Returns Saved and not the result of the dialog. It is set by 确定, by a yes to the question on
// Escape and by a scheme page's 保存. False also covers a failed Prepare, where the editor is never
// shown.
bool ShowCardTypeEditor(int recNo, QChar mode, TClientDataSet& rows)
{
    TfrmEditVIPCardType editor(mode, recNo, rows);
    if (!editor.Prepare())
        return false;
    ExecModal(editor);
    return editor.Saved;
}

} // namespace ycb::members
