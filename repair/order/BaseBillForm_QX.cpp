/*
 * Runs the common part of a repair-order window: the toolbar, numbered header fields, tabbed
 * detail grids and the switch between browsing and editing. Header fields and grids are found by
 * number, so one table and a few loops fill, clear and lock them. LoadBill is the centre: it
 * clears the window, then sets defaults for a new order (id 0) or fills the header, Master and the
 * grids from the server. SetEditState decides which commands are live and takes the content
 * snapshot that closeEvent compares with. Saving, cancelling, deleting and stepping between orders
 * are passed on to repairordersave. Detail pages belong before the first LoadBill, because their
 * columns are set up once, in that call.
 */
#include "repair/order/BaseBillForm_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/StringExGrid.h"
#include "bills/framework/BillPayNumber.h"
#include "forms/FormContent.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/HtmlHelp.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridHelper_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairOrderSave_QX.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace repairform {

// This user is exempt from the field locks in SetBillReadOnly and is not entered as the person on
// a new order.
const QString kAdminId = QStringLiteral("00000");
// Shared by the date fields' display, HeaderText and the dates LoadBill writes to Master, so a
// time reads the same in all three.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The message form wants a place for its answer; with a single button the answer tells nothing and
// is dropped.
void tell(const QString& text, const QString& caption = QStringLiteral("提示信息"), const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Only the answer "myok" counts as yes, so any other way out of the dialog is a no.
bool askYesNo(const QString& text, const QString& caption)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// A header field's label carries the field's tag plus 10000, which its pop-up menu goes by.
QLabel* headerLabel(const QString& caption, int tag, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    // The name uses the plain tag and the property the shifted one: tag 1001 gives "lbl1001" and
    // 11001, so a label never matches a header tag.
    l->setObjectName(QStringLiteral("lbl%1").arg(tag));
    l->setProperty(TfrmBaseBillForm_QX::TagProperty, tag + 10000);
    return l;
}

// A null object or one without the property reads as 0. That matches no header tag but is a valid
// grid kind, so pages and grid helpers must carry their own number.
int tagOf(const QObject* o)
{
    const QVariant v = o ? o->property(TfrmBaseBillForm_QX::TagProperty) : QVariant();
    return v.isValid() ? v.toInt() : 0;
}

// The master-view column each header tag shows: "column", or "=" for the computed difference.
struct THeaderTag {
    int tag;
    const char* column;
    const char* field; // master-record field written when the control is left, or null
    char type;         // t text, n number, d date-time text, c check box, a amount
};

// One column may stand under several tags, as wLongName does under 1030 and 1046, but a tag may
// stand here only once because the first match wins. When a row is shown, only type 'a' is treated
// specially, by rounding; the other types go in as plain text.
const THeaderTag kHeaderTags[] = {
    {1001, "Number", "Number", 't'},           {1002, "cLongName", nullptr, 't'},
    {1003, "VinNumber", nullptr, 't'},         {1004, "CarTypeName", nullptr, 't'},
    {1005, "BrandName", nullptr, 't'},         {1006, "CarClassName", nullptr, 't'},
    {1007, "CarColorName", nullptr, 't'},      {1008, "LastInDate", nullptr, 't'},
    {1009, "ShouldMaintDate", nullptr, 't'},   {1010, "ShouldMaintMileage", nullptr, 't'},
    {1011, "GuestMemo", "GuestMemo", 't'},     {1012, "InDate", "InDate", 'd'},
    {1013, "InMileage", "InMileage", 'n'},     {1014, "OutMileage", "OutMileage", 'n'},
    {1015, "OilStatus", "OilStatus", 't'},     {1016, "ServiceType", "ServiceType", 't'},
    {1017, "RepairType", "RepairType", 't'},   {1018, "adLongName", nullptr, 't'},
    {1019, "InsureNo", "InsureNo", 't'},       {1020, "pLongName", nullptr, 't'},
    {1021, "PTelephone", nullptr, 't'},        {1022, "IsRecOldPart", "IsRecOldPart", 'c'},
    {1023, "RecOldPart", "RecOldPart", 't'},   {1024, "RepairStep", "RepairStep", 't'},
    {1025, "PlanOverDate", "PlanOverDate", 'd'}, {1026, "OwnNumber", "OwnNumber", 't'},
    {1027, "SaleCompany", nullptr, 't'},       {1028, "SaleDate", nullptr, 't'},
    {1029, "MileageOnSale", nullptr, 't'},     {1030, "wLongName", nullptr, 't'},
    {1031, "WTelephone", nullptr, 't'},        {1032, "EstimateSumTo", "EstimateSumTo", 'n'},
    {1033, "RepairBookSumTo", "RepairBookSumTo", 'n'}, {1034, "Memo", "Memo", 't'},
    {1035, "mLongName", nullptr, 't'},         {1036, "Movephone", nullptr, 't'},
    {1037, "PreReceiveSumTo", nullptr, 't'},   {1038, "ReceiveSumTo", nullptr, 't'},
    {1039, "SenderName", "SenderName", 't'},   {1040, "SenderSex", "SenderSex", 't'},
    {1041, "SenderTelePhone", "SenderTelePhone", 't'}, {1042, "SenderMovePhone", "SenderMovePhone", 't'},
    {1043, "SenderAddress", "SenderAddress", 't'}, {1044, "EconomyMan", nullptr, 't'},
    {1045, "OutDate", nullptr, 't'},           {1046, "wLongName", nullptr, 't'},
    {1047, "pLongName", nullptr, 't'},         {1048, "irLongName", nullptr, 't'},
    {1049, "CertNo", "CertNo", 't'},           {1050, "OverDate", "OverDate", 't'},
    {1051, "ConfirmSumTo", "ConfirmSumTo", 'n'}, {1052, "RepairPoint", "RepairPoint", 't'},
    {1053, "AssureDate", "AssureDate", 'd'},   {1054, "InvoiceType", "InvoiceType", 't'},
    {1055, "InvoiceNo", "InvoiceNo", 't'},     {1056, "InvoiceSumTo", "InvoiceSumTo", 'n'},
    {1057, "WarnNo", "WarnNo", 't'},           {1058, "WarnerName", "WarnerName", 't'},
    {1059, "DriverName", "DriverName", 't'},   {1060, "DriverMovephone", "DriverMovephone", 't'},
    {1061, "InsurePersonName", nullptr, 't'},  {1062, "InsurePersonMovePhone", "InsurePersonMovephone", 't'},
    {1063, "InsureAdventDate", "InsureAdventDate", 't'}, {1064, "WarnDate", "WarnDate", 't'},
    {1065, "InsureAdventAddress", "InsureAdventAddress", 't'}, {1066, "BreakSite", "BreakSite", 't'},
    {1067, "ConfirmerName", "ConfirmerName", 't'}, {1068, "ConfirmDate", "ConfirmDate", 't'},
    {1069, "RepairBillNumber", nullptr, 't'},  {1070, "EngineNo", nullptr, 't'},
    {1071, "Telephone", nullptr, 't'},         {1073, "PSumTo", nullptr, 't'},
    {1074, "Telephone", nullptr, 't'},         {1075, "CPayPPer", nullptr, 't'},
    {1076, "CPayPSumTo", nullptr, 't'},        {1077, "CarTypeName", nullptr, 't'},
    {1078, "UseFor", nullptr, 't'},            {1079, "mCodeName", nullptr, 't'},
    {1080, "LinkMan", nullptr, 't'},           {1081, "ShouldSumTo", "ShouldSumTo", 'a'},
    {1082, "=", nullptr, 'a'},                 {1083, "InsureOddsReason", "InsureOddsReason", 't'},
    {1084, "InsureState", "InsureState", 't'}, {1085, "RepairBillNumber", nullptr, 't'},
    {1086, "RepairBillNumber", nullptr, 't'},  {1087, "InsureReceiverDate", "InsureReceiverDate", 't'},
    {1088, "CheckOutDate", "CheckOutDate", 't'}, {1089, "RepairState", "RepairState", 't'},
    {1090, "CarcaseCode", nullptr, 't'},       {1091, "PrintCount", nullptr, 't'},
};

// Gives null for a tag that is not in the table, for example 1072, so the result has to be tested
// before use.
const THeaderTag* headerTag(int tag)
{
    for (const THeaderTag& t : kHeaderTags)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

} // namespace repairform

using namespace repairform;

TfrmBaseBillForm_QX::TfrmBaseBillForm_QX(QWidget* parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("汽修单据窗口"));
    // Closing destroys the window, which is what makes the destructor run CloseCallback.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    buildSkeleton();
    NumberEffect = int(ParseFloat(GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0"))));
    // Parameters arrive as text, with "0" as the default. A 0 here lets LoadBill draw a number as
    // soon as a new order opens, provided option 13 is on.
    NumberAtSave = int(ParseFloat(GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0"))));
}

// The callback receives the window while it is being destroyed: parts belonging to a derived
// window are already gone, and virtual calls reach only this class's versions. It should do little
// more than use the ids it is handed.
TfrmBaseBillForm_QX::~TfrmBaseBillForm_QX()
{
    if (CloseCallback) {
        // A destructor is noexcept by default, so an exception that got out of here would end the
        // program.
        try {
            CloseCallback(this, BillType, 0, BillID);
        } catch (...) {
            // The caller's refresh must not keep the window alive.
        }
    }
}

void TfrmBaseBillForm_QX::FormCreate()
{
    TfrmBaseForm::FormCreate();
    // The workstation shows the toolbar as icons and text (0), text only (1) or icons only (2).
    const int mode = LookSettings().ToolShowMode;
    for (QAction* a : TBToolbar1->actions())
        if (mode == 2 && !a->isSeparator())
            a->setText(QString());
    TBToolbar1->setToolButtonStyle(mode == 1 ? Qt::ToolButtonTextOnly
                                   : mode == 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    const int brand = Brand().BrandKind;
    if (brand == 2 || brand == 3 || brand == 4) {
        // Selecting by object name keeps the colour on the two panels themselves; without it the
        // controls inside them would take it too.
        for (QWidget* w : {static_cast<QWidget*>(pnlBottom), static_cast<QWidget*>(pnlCardInfo)})
            w->setStyleSheet(QStringLiteral("#%1 { background: #B7C7E1; }").arg(w->objectName()));
        BuildBottomButtons(pnlBottom, TBToolbar1);
    }
}

// The label itself is the running counter. LoadBill puts the stored count there, so "3" becomes 4,
// which is then shown and written back for the current order.
void TfrmBaseBillForm_QX::PrintPopupMenuAfterPrint()
{
    // Every print counts, whether it went through or not.
    const int count = int(ParseFloat(edtPrintCount->text())) + 1;
    edtPrintCount->setText(QString::number(count));
    SetBillPrintCount(BillID, BillType, count);
}

void TfrmBaseBillForm_QX::buildSkeleton()
{
    // Widgets appear in the order they are added: toolbar, header, card panel, print count, detail
    // pages, bottom panel. Only the detail pages get a stretch factor, so they take the spare
    // height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    layout->addWidget(TBToolbar1);
    // Creates one command and stores it in the member passed by reference; an empty key leaves it
    // without a shortcut and an empty hint without a tooltip of its own.
    const auto item = [this](QAction*& slot, const char* name, const QString& caption, const QKeySequence& key,
                             const QString& hint = {}) {
        slot = TBToolbar1->addAction(caption);
        slot->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            slot->setShortcut(key);
        if (!hint.isEmpty())
            slot->setToolTip(hint);
        return slot;
    };
    item(tbAdd, "tbAdd", QStringLiteral("增加"), QKeySequence(Qt::Key_Insert));
    item(tbOver, "tbOver", QStringLiteral("完工"), QKeySequence(Qt::Key_F9));
    item(tbSettle, "tbSettle", QStringLiteral("结算"), QKeySequence(Qt::Key_F10));
    item(tbPay, "tbPay", QStringLiteral("收银"), QKeySequence(Qt::Key_F11));
    item(tbOut, "tbOut", QStringLiteral("出厂"), QKeySequence(Qt::Key_F12));
    item(tbEdit, "tbEdit", QStringLiteral("修改"), QKeySequence(Qt::ALT | Qt::Key_E));
    item(tbSave, "tbSave", QStringLiteral("保存"), QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("审核"));
    item(tbClear, "tbClear", QStringLiteral("取消"), QKeySequence(Qt::ALT | Qt::Key_C));
    item(tbDel, "tbDel", QStringLiteral("删除"), QKeySequence(Qt::ALT | Qt::Key_D));
    item(tbOpen, "tbOpen", QStringLiteral("打开"), QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("打开"));
    item(tbLast, "tbLast", QStringLiteral("前单"), QKeySequence(Qt::CTRL | Qt::Key_Up), QStringLiteral("查看前一张单据"));
    item(tbNext, "tbNext", QStringLiteral("后单"), QKeySequence(Qt::CTRL | Qt::Key_Down), QStringLiteral("查看后一张单据"));
    item(tbDraft, "tbDraft", QStringLiteral("刷新"), QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("刷新"));
    item(tbQueryInFactoryItem, "tbQueryInFactoryItem", QStringLiteral("维修项目查询"), {});
    item(tbFind, "tbFind", QStringLiteral("查找"), {});
    item(tbSetup, "tbSetup", QStringLiteral("配置"), {}, QStringLiteral("表格配置"));
    item(tbUniteSameRow, "tbUniteSameRow", QStringLiteral("合并相同行"), {});
    item(tbHelp, "tbHelp", QStringLiteral("帮助"), QKeySequence(Qt::Key_F1));
    item(tbExport, "tbExport", QStringLiteral("导出"), {});
    // tbOut holds F12; the print command keeps its caption and menu.
    item(tbPrint, "tbPrint", QStringLiteral("打印"), {});
    item(tbExit, "tbExit", QStringLiteral("退出"), QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("退出"));
    for (QAction* a : TBToolbar1->actions())
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The step commands and the card are the windows'; the base keeps them hidden.
    for (QAction* a : {tbAdd, tbOver, tbSettle, tbPay, tbOut})
        a->setVisible(false);
    // The action is captured by value, so one handler serves all eight commands and EditClick
    // tells them apart by pointer.
    for (QAction* a : {tbEdit, tbSave, tbClear, tbDel, tbOpen, tbLast, tbNext, tbDraft})
        connect(a, &QAction::triggered, this, [this, a] { EditClick(a); });
    connect(tbFind, &QAction::triggered, this, &TfrmBaseBillForm_QX::tbFindClick);
    connect(tbSetup, &QAction::triggered, this, &TfrmBaseBillForm_QX::tbSetupClick);
    connect(tbHelp, &QAction::triggered, this, &TfrmBaseBillForm_QX::tbHelpClick);
    connect(tbUniteSameRow, &QAction::triggered, this, &TfrmBaseBillForm_QX::tbUniteSameRowClick);
    connect(tbPrint, &QAction::triggered, this, &TfrmBaseBillForm_QX::tbPrintClick);
    // Leaving by the button goes through closeEvent like any other close, so unsaved input is
    // asked about there.
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    connect(tbQueryInFactoryItem, &QAction::triggered, this, [] { CheckRight(925, 1, true); });
    // Each order window enables the workshop item list and printing when it sets them up.
    tbQueryInFactoryItem->setEnabled(false);
    tbPrint->setEnabled(false);
    // Browse state to begin with.
    for (QAction* a : {tbSave, tbClear, tbOpen, tbLast, tbNext, tbDel})
        a->setEnabled(false);
    PopupGridExport = new QMenu(this);
    mSaveToExcel = PopupGridExport->addAction(QStringLiteral("导出到Excel"));
    mSaveToDoc = PopupGridExport->addAction(QStringLiteral("导出到Word"));
    mSaveToHTML = PopupGridExport->addAction(QStringLiteral("导出到HTML"));
    tbExport->setMenu(PopupGridExport);
    // A click on the button itself does the same as its first menu entry, the Excel export.
    connect(tbExport, &QAction::triggered, this, [this] { mSaveToExcelClick(); });
    connect(mSaveToExcel, &QAction::triggered, this, [this] { mSaveToExcelClick(); });
    connect(mSaveToDoc, &QAction::triggered, this, [this] { mSaveToDocClick(); });
    connect(mSaveToHTML, &QAction::triggered, this, [this] { mSaveToHTMLClick(); });

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    HeaderGrid = new QGridLayout(pnlTop);
    // A caption stands against its field: the print pairs a field with the caption that ends at
    // most 4 pixels left of it.
    HeaderGrid->setHorizontalSpacing(3);
    layout->addWidget(pnlTop);
    pnlCardInfo = new QFrame(this);
    pnlCardInfo->setObjectName(QStringLiteral("pnlCardInfo"));
    auto* card = new QGridLayout(pnlCardInfo);
    // Each card entry takes two grid columns, caption and value. The "___" stands for no card and
    // is what ClearBill puts back.
    const auto cardLabel = [&](QLabel*& value, const char* name, const QString& caption, int col) {
        card->addWidget(new QLabel(caption, pnlCardInfo), 0, col * 2);
        value = new QLabel(QStringLiteral("___"), pnlCardInfo);
        value->setObjectName(QString::fromLatin1(name));
        value->setProperty(TagProperty, 88);
        card->addWidget(value, 0, col * 2 + 1);
    };
    cardLabel(edtCardNO, "edtCardNO", QStringLiteral("卡号"), 0);
    cardLabel(edtCardOdd, "edtCardOdd", QStringLiteral("余额"), 1);
    cardLabel(edtCardDis, "edtCardDis", QStringLiteral("折扣"), 2);
    cardLabel(edtCardType, "edtCardType", QStringLiteral("模式"), 3);
    cardLabel(edtCardIntegral, "edtCardIntegral", QStringLiteral("积分"), 4);
    cardLabel(edtMemberType, "edtMemberType", QStringLiteral("类型"), 5);
    pnlCardInfo->hide();
    layout->addWidget(pnlCardInfo);
    auto* plus = new QHBoxLayout();
    plus->addStretch();
    plus->addWidget(new QLabel(QStringLiteral("打印次"), this));
    edtPrintCount = new QLabel(this);
    edtPrintCount->setObjectName(QStringLiteral("edtPrintCount"));
    // The count is not one of the watched header controls; this tag lets HeaderControl and
    // fillHeaderFromRow treat it as header field 1091 all the same.
    edtPrintCount->setProperty(TagProperty, 1091);
    plus->addWidget(edtPrintCount);
    layout->addLayout(plus);
    pnlClient = new QFrame(this);
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    PageDetail = new QTabWidget(pnlClient);
    PageDetail->setObjectName(QStringLiteral("PageDetail"));
    client->addWidget(PageDetail);
    // Connected before there are any pages, so adding the first page already triggers
    // PageDetailChange.
    connect(PageDetail, &QTabWidget::currentChanged, this, &TfrmBaseBillForm_QX::PageDetailChange);
    layout->addWidget(pnlClient, 1);
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    layout->addWidget(pnlBottom);
}

// ---- building ---------------------------------------------------------------------------------

void TfrmBaseBillForm_QX::watchHeaderControl(QWidget* control, int tag)
{
    // Being listed here is what makes a control part of the header: filling, clearing and locking
    // all walk m_headerControls. If two controls share a tag, HeaderControl finds the one added
    // first.
    control->setProperty(TagProperty, tag);
    control->installEventFilter(this);
    m_headerControls << control;
}

// Here col counts caption and field pairs, not grid columns: col 2 puts the caption in grid column
// 4 and the field in 5. The other header builders count the same way.
TExEdit* TfrmBaseBillForm_QX::AddHeaderEdit(int tag, const QString& caption, int row, int col, bool withButton)
{
    HeaderGrid->addWidget(headerLabel(caption, tag, pnlTop), row, col * 2);
    auto* e = new TExEdit(pnlTop);
    e->setObjectName(QStringLiteral("edt%1").arg(tag));
    HeaderGrid->addWidget(e, row, col * 2 + 1);
    if (withButton) {
        e->Button().SetVisible(true);
        // The edit's button does the same as a double click. The handler is stored in the edit it
        // captures, so it cannot outlive it.
        e->OnButtonClick = [this, e](QObject*) { AllEditDblClick(e); };
    }
    watchHeaderControl(e, tag);
    return e;
}

TExComboBox* TfrmBaseBillForm_QX::AddHeaderCombo(int tag, const QString& caption, int row, int col)
{
    HeaderGrid->addWidget(headerLabel(caption, tag, pnlTop), row, col * 2);
    auto* c = new TExComboBox(pnlTop);
    c->setObjectName(QStringLiteral("cbx%1").arg(tag));
    HeaderGrid->addWidget(c, row, col * 2 + 1);
    watchHeaderControl(c, tag);
    return c;
}

QDateTimeEdit* TfrmBaseBillForm_QX::AddHeaderDate(int tag, const QString& caption, int row, int col)
{
    HeaderGrid->addWidget(headerLabel(caption, tag, pnlTop), row, col * 2);
    // Starts at the workstation's time; LoadBill later puts the server's time into the date fields
    // it presets.
    auto* d = new QDateTimeEdit(QDateTime::currentDateTime(), pnlTop);
    d->setObjectName(QStringLiteral("dtp%1").arg(tag));
    d->setDisplayFormat(kDateTimeFormat);
    HeaderGrid->addWidget(d, row, col * 2 + 1);
    watchHeaderControl(d, tag);
    return d;
}

QCheckBox* TfrmBaseBillForm_QX::AddHeaderCheck(int tag, const QString& caption, int row, int col)
{
    auto* c = new QCheckBox(caption, pnlTop);
    c->setObjectName(QStringLiteral("chk%1").arg(tag));
    // The box shows its own caption, so the caption column stays empty and the box lines up with
    // the other fields.
    HeaderGrid->addWidget(c, row, col * 2 + 1);
    watchHeaderControl(c, tag);
    return c;
}

// Null means the window has no field with this tag. HeaderText and SetHeaderText pass that on to
// qobject_cast, which accepts null, so asking for an absent field gives empty text and setting it
// does nothing.
QWidget* TfrmBaseBillForm_QX::HeaderControl(int tag) const
{
    for (QWidget* w : m_headerControls)
        if (tagOf(w) == tag)
            return w;
    return tag == 1091 ? edtPrintCount : nullptr;
}

QString TfrmBaseBillForm_QX::HeaderText(int tag) const
{
    QWidget* w = HeaderControl(tag);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        return d->dateTime().toString(kDateTimeFormat);
    // A check box reads as "1" or "0", the form in which SetHeaderText takes it back.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

void TfrmBaseBillForm_QX::SetHeaderText(int tag, const QString& text)
{
    QWidget* w = HeaderControl(tag);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        d->setDateTime(StrToDateTimeOrNow(text));
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(ParseFloat(text) == 1);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
}

// The grid kind is the key that ties a page together: page, grid and helper carry the same number,
// and Master.Grids holds the grid at that index. The kind must be below kGridSlots, or the page is
// shown but its grid is left out of loading, clearing and checking.
TStringExGrid* TfrmBaseBillForm_QX::AddDetailPage(int gridKind, const QString& caption)
{
    auto* page = new QWidget(PageDetail);
    // PageDetailChange, LoadBill and the Ctrl+` key get from a tab to its grid through this
    // number.
    page->setProperty(TagProperty, gridKind);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TStringExGrid(page);
    grid->setObjectName(QStringLiteral("Grid%1").arg(gridKind));
    // The hint names the grid's rows in a print ("明细数据_维修项目").
    grid->setToolTip(QStringLiteral("明细数据_") + caption);
    grid->PositionTag = gridKind;
    l->addWidget(grid);
    // The first page becomes current at once and runs PageDetailChange before RegisterGrid has
    // stored the grid; the null test there covers this.
    PageDetail->addTab(page, caption);
    wireGrid(grid);
    RegisterGrid(gridKind, grid);
    auto* helper = new TGridHelper(this);
    helper->setProperty(TagProperty, gridKind);
    helper->SetGrid(grid);
    // These handlers live in the helper they capture, and the helper belongs to the window, so
    // both pointers hold as long as a handler can be called.
    helper->OnLoadData = [this, helper](QObject*, TStringExGrid* g, TExComboBox* combo) {
        AllHelperLoadData(helper, g, combo);
    };
    helper->OnSelectedData = [this, helper](QObject*, TStringExGrid* g, TExComboBox* combo) {
        AllHelperSelectedData(helper, g, combo);
    };
    GridHelpers << helper;
    return grid;
}

void TfrmBaseBillForm_QX::RegisterGrid(int gridKind, TStringExGrid* grid)
{
    // A kind outside the slots is ignored without notice, and registering a kind again replaces
    // the earlier grid.
    if (gridKind >= 0 && gridKind < kGridSlots)
        Master.Grids[size_t(gridKind)] = grid;
}

void TfrmBaseBillForm_QX::wireGrid(TStringExGrid* grid)
{
    // The callbacks get the sender as a bare QObject, so each lambda captures the typed grid
    // instead. The cell button shares the double-click handler.
    grid->OnEnter = [this, grid](QObject*) { AllGridEnter(grid); };
    grid->OnExit = [this, grid](QObject*) { AllGridExit(grid); };
    grid->OnSelectCell = [this, grid](QObject*, int col, int row, bool&) { AllGridSelectCell(grid, col, row); };
    grid->OnKeyDown = [this, grid](QObject*, int& key, Qt::KeyboardModifiers) { AllGridKeyDown(grid, key); };
    grid->OnDblClick = [this, grid](QObject*) { AllGridDblClick(grid); };
    grid->OnButtonClick = [this, grid](QObject*) { AllGridDblClick(grid); };
}

// ---- hooks ------------------------------------------------------------------------------------

bool TfrmBaseBillForm_QX::GetGridModified(int kind) const
{
    // An out-of-range kind reads as not modified, just as SetGridModified ignores one.
    return kind >= 0 && kind < kGridSlots && GridModified[size_t(kind)];
}

void TfrmBaseBillForm_QX::SetGridModified(int kind, bool value)
{
    if (kind >= 0 && kind < kGridSlots)
        GridModified[size_t(kind)] = value;
}

// A reference has to refer to something, so the kind is clamped instead of refused: -1 gives the
// list of kind 0, and a kind that is too large gives the last list. Callers must pass a valid kind
// or they change another grid's list.
QStringList& TfrmBaseBillForm_QX::GetGridRowList(int kind)
{
    return GridRowLists[size_t(qBound(0, kind, kGridSlots - 1))];
}

// State 0 is browsing and 1 is editing; any other value is stored without touching buttons or
// fields. Asking for the current state returns at once, so this cannot be used to refresh the
// buttons.
void TfrmBaseBillForm_QX::SetEditState(int state)
{
    if (state == EditState)
        return;
    if (state == 0 || state == 1) {
        const bool browse = state == 0;
        const bool stored = HasStoredOrderCommands();
        tbEdit->setEnabled(browse);
        tbDraft->setEnabled(browse);
        for (QAction* a : {tbLast, tbNext, tbDel})
            a->setEnabled(browse);
        // Opening is the one command that also depends on HasStoredOrderCommands; the others
        // follow the state alone.
        tbOpen->setEnabled(browse && stored);
        tbSave->setEnabled(!browse);
        tbClear->setEnabled(!browse);
        // Set before the fields are locked or opened, so code that runs from there already sees
        // the new state.
        EditState = state;
        if (browse)
            SetBillReadOnly(true);
        else
            EnableBillEdit();
        // What the window holds at this moment counts as unchanged; closeEvent asks about unsaved
        // input only if the content differs from it.
        m_contentAtEdit = EnteredContent(this);
        return;
    }
    EditState = state;
}

// First sets all fields and grids to the wanted state, then tightens single fields by right and
// option. The order matters: run the other way round, the loop would reopen what the rights had
// closed.
void TfrmBaseBillForm_QX::SetBillReadOnly(bool readOnly)
{
    ReadOnlyState = readOnly;
    for (QWidget* w : m_headerControls) {
        if (auto* e = qobject_cast<TExEdit*>(w)) {
            // Edits become read-only, so their text can still be selected and copied, while date
            // fields and check boxes are disabled outright.
            e->setReadOnly(readOnly);
            e->Button().SetEnabled(!readOnly);
        } else if (qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QCheckBox*>(w)) {
            w->setEnabled(!readOnly);
        }
    }
    for (TStringExGrid* g : Master.Grids)
        if (g)
            g->SetReadOnly(readOnly || g->GradingTag == 1);
    const bool admin = GetUserID() == kAdminId;
    if (!admin && !readOnly)
        if (auto* e = qobject_cast<TExEdit*>(HeaderControl(1001)))
            e->setReadOnly(!CheckRight(552, 1, false));
    // Option 41 fixes the person in field 1018 for everyone but the administrator, whether the
    // order is being edited or not.
    if (!admin && SysOption(41))
        if (auto* e = qobject_cast<TExEdit*>(HeaderControl(1018))) {
            e->setReadOnly(true);
            e->Button().SetEnabled(false);
        }
}

void TfrmBaseBillForm_QX::ClearGrid(int kind)
{
    // The modified flag and the row list are reset even when the window has no grid of this kind,
    // so no state from the previous order remains in any slot.
    SetGridModified(kind, false);
    GetGridRowList(kind).clear();
    if (TStringExGrid* g = Grid(kind))
        ClearBillGridRows_QX(g, BillID, BillType, kind, &Master);
}

void TfrmBaseBillForm_QX::LoadGrid(int kind)
{
    // Id 0 is an order not yet stored, which has no rows on the server.
    if (BillID != 0)
        if (TStringExGrid* g = Grid(kind))
            LoadBillGridRows_QX(g, BillID, BillType, kind);
}

void TfrmBaseBillForm_QX::ClearBill()
{
    for (QWidget* w : m_headerControls) {
        // Only fields placed directly on the header panel are emptied; a watched control with
        // another parent keeps its content.
        if (w->parentWidget() != pnlTop)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            d->setDateTime(QDateTime::currentDateTime());
    }
    pnlCardInfo->hide();
    for (QLabel* l : {edtCardNO, edtCardType, edtCardDis, edtCardOdd, edtCardIntegral, edtMemberType})
        l->setText(QStringLiteral("___"));
    Master.Clear();
    // Comes after Master.Clear and before the loop, so grids assigned here are in place when
    // ClearGrid looks them up.
    AssignGrids();
    for (int k = 0; k < kGridSlots; ++k)
        ClearGrid(k);
    ShowBillStatus(0);
    LastEnteredEdit = nullptr;
    EditTextAtEnter.clear();
    SetEditState(0);
}

void TfrmBaseBillForm_QX::EnableBillEdit() { SetBillReadOnly(false); }

void TfrmBaseBillForm_QX::SetupGridsAndMenus()
{
    for (int k = 0; k < kGridSlots; ++k)
        if (TStringExGrid* g = Grid(k)) {
            // SetBillReadOnly relies on this tag, so its value is carried across the column setup
            // whatever that does to it.
            const int grading = g->GradingTag;
            InitBillGridColumns_QX(g, BillType, k);
            g->GradingTag = grading;
        }
    for (TGridHelper* h : GridHelpers)
        if (const int kind = tagOf(h); kind >= 0 && kind < kGridSlots)
            InitGridHelper_QX(h, BillType, kind);
}

int TfrmBaseBillForm_QX::GetBillStatus() const { return Master.BillStep; }

void TfrmBaseBillForm_QX::SetBillStatus(int step)
{
    if (Master.BillStep != step)
        Master.BillStep = step;
    // The title is refreshed even when the step is unchanged, because ClearBill or another load
    // may have written a different one there.
    ShowBillStatus(Master.BillStep);
}

void TfrmBaseBillForm_QX::ShowBillStatus(int step)
{
    QString caption = windowTitle();
    // The earlier status is cut off before the new one is added, otherwise the title would grow
    // with each change. Everything from the first "【" goes, so a window's own title must not
    // contain that sign.
    const int cut = caption.indexOf(QStringLiteral("【"));
    if (cut >= 0)
        caption.truncate(cut);
    setWindowTitle(caption + QStringLiteral("【工单状态-") + GetBillStepName_QX(BillType, step) + QStringLiteral("】"));
}

void TfrmBaseBillForm_QX::fillHeaderFromRow(const TClientDataSet& row)
{
    // A missing column and a null value both give empty text, so a field never keeps the previous
    // order's content.
    const auto text = [&](const char* column) {
        const TField* f = row.FindField(QString::fromLatin1(column));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    const auto amount = [&](const char* column) { return ParseFloat(text(column)); };
    // A copy, so that the print count is filled along with the rest without joining the watched
    // controls.
    QList<QWidget*> controls = m_headerControls;
    controls << edtPrintCount;
    for (QWidget* w : controls) {
        const THeaderTag* t = headerTag(tagOf(w));
        if (!t)
            continue;
        // This tag must be tested before the type, since it is an amount as well but names no real
        // column. With 500 in ShouldSumTo and 420 in ConfirmSumTo it shows 80; the difference is
        // taken first and rounded afterwards.
        if (t->tag == 1082)
            SetHeaderText(1082, RoundByKindText(3, amount("ShouldSumTo") - amount("ConfirmSumTo")));
        else if (t->type == 'a')
            SetHeaderText(t->tag, RoundByKindText(3, amount(t->column)));
        else
            SetHeaderText(t->tag, text(t->column));
    }
}

// Returns false if the user may not open a new order or the stored one yields no row. In both
// cases the window has already been cleared and the user told.
bool TfrmBaseBillForm_QX::LoadBill(int billId, int billType, QChar mode)
{
    // Once loaded, what the bill shows is what leaving it compares with.
    struct LoadDoneOnLeave {
        TfrmBaseBillForm_QX& form;
        // Runs on every way out, failures included. Without it a failed load would leave LoadDone
        // unset, and closeEvent would refuse to close the window.
        ~LoadDoneOnLeave()
        {
            form.LoadDone = true;
            form.m_contentAtEdit = EnteredContent(&form);
        }
    } leave{*this};
    // Taken from the server, so the dates preset on a new order do not depend on the workstation's
    // clock.
    ServerTimeAtLoad = GetServerTime();
    BillID = billId;
    BillType = billType;
    OpenMode = mode;
    // Done on the first load and not in the constructor, because a derived window can add its
    // pages only after the base has been built.
    if (FirstLoad) {
        FirstLoad = false;
        if (QWidget* page = PageDetail->currentWidget())
            CurGrid = Grid(tagOf(page));
        // Called directly because SetEditState(0), which ClearBill uses, does nothing when the
        // state is already 0.
        SetBillReadOnly(true);
        SetupGridsAndMenus();
        // Lets pending events run, such as painting. A close request delivered here during the
        // first load is turned down, as LoadDone is set only on leaving.
        QApplication::processEvents();
    }
    ClearBill();
    if (billId == 0) {
        if (!CheckRight(1001, 1, false)) {
            // The window's create function closes it once the load has left.
            tell(QStringLiteral("您没有接车登记的权限！"));
            return false;
        }
        // A number is drawn now only if option 13 asks for it and numbers are not left until
        // saving.
        if (SysOption(13) && NumberAtSave == 0)
            repairordersave::DrawBillNumber(*this);
        Master.Date = GetBusinessDateText();
        const QString now = ServerTimeAtLoad.toString(kDateTimeFormat);
        // All four dates start at the same server time, and the loop below shows it in their
        // fields: 1012, 1025, 1050 and 1053.
        Master.InDate = Master.PlanOverDate = Master.OverDate = Master.AssureDate = now;
        Master.Period = int(ParseFloat(GetSysParam(QStringLiteral("Period"), QStringLiteral("0"))));
        Master.AuditingMan = GetUserID();
        for (int tag : {1012, 1025, 1050, 1053})
            SetHeaderText(tag, now);
        if (GetUserID() != kAdminId) {
            Master.PersonID = GetUserID();
            SetHeaderText(1018, GetUserName());
        }
        EditTextAtEnter.clear();
        // A new order starts at step 2; ClearBill has just shown step 0 in the title.
        SetBillStatus(2);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TClientDataSet& ds = DataModule1->VchDataSet;
        // The data set is shared, and a filter left over from another use could hide the row, so
        // that an existing order would be reported as missing.
        ds.SetFilter(QString());
        ds.SetFiltered(false);
        int rows = 0;
        try {
            PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), [&] {
                return ResultCode(CallServer(10008, {GetUserID(), GetCompanyID(), billId, billType, 0}));
            });
            // A failed call and an empty answer both end as 0 rows and so give the same message.
            rows = ds.Active() ? ds.RecordCount() : 0;
        } catch (const std::exception&) {
            rows = 0;
        }
        if (rows == 0) {
            ds.Close();
            // Override cursors stack up, so each way out has to take back its own; here it happens
            // before the message, which should not appear under a wait cursor.
            QApplication::restoreOverrideCursor();
            tell(QStringLiteral("这张单据不存在,可能已经被其他用户删除！"));
            return false;
        }
        ds.First();
        // Header and Master are both read from the current row, so this has to happen before the
        // data set is closed.
        fillHeaderFromRow(ds);
        ReadBillMasterRecord(Master, ds);
        ds.Params.Clear();
        ds.Close();
        if (auto* e = qobject_cast<TExEdit*>(LastEnteredEdit))
            EditTextAtEnter = e->text();
        for (int k = 0; k < kGridSlots; ++k)
            LoadGrid(k);
        ShowBillStatus(Master.BillStep);
        SetEditState(0);
        QApplication::restoreOverrideCursor();
    }
    // Reached by new and stored orders alike; for a new one the field may still be empty if no
    // number has been drawn.
    BillNumberText = HeaderText(1001);
    ShowMemberCardInfo(billId, billType, mode);
    return true;
}

// Does nothing here. LoadBill calls it last on a successful load, when the header and Master are
// already filled.
void TfrmBaseBillForm_QX::ShowMemberCardInfo(int, int, QChar) {}

void TfrmBaseBillForm_QX::LoadCarInfo(int) {}

// Offers to open the car's unfinished order instead of starting another. True means the user chose
// that order and this window has switched to it; on false the caller carries on with the new one.
bool TfrmBaseBillForm_QX::CheckCarInFactory(int carId)
{
    if (carId == 0)
        return false;
    TClientDataSet& ds = DataModule1->QueryDataSet2;
    ds.Close();
    ds.Params.Clear();
    // Only orders of this window's type below step 9 count: one at step 8 is offered, one at step
    // 9 is not. The values put into the text are integers, so they need no quoting.
    const QString sql = QStringLiteral("Select BillID, Number FROM AAAABYW A LEFT JOIN AAAAABG B  ON A.STBillID = B.BillID "
                                       "WHERE CarID = %1 AND BillType = %2 AND BillStep < %3")
                            .arg(carId)
                            .arg(BillType)
                            .arg(9);
    // A query that fails is treated like one without a match, so it does not hold up a new order.
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    // Both values are copied out before the data set is closed, since the question that follows
    // keeps the program waiting and the set is shared. Only the first match is offered.
    const int id = int(ds.FieldByName(QStringLiteral("BillID")).AsInteger());
    const QString number = ds.FieldByName(QStringLiteral("Number")).AsString();
    ds.Close();
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"),
                    QStringLiteral("此车有在厂工单，工单号为【") + number + QStringLiteral("】，提取此单吗？") +
                        QLatin1Char('\r') + QStringLiteral("    是：提取此工单。") + QLatin1Char('\r') +
                        QStringLiteral("    否：开新工单。"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("Question"), QStringLiteral("mycancel"));
    if (answer != QLatin1String("myok"))
        return false;
    LoadBill(id, BillType, OpenMode);
    return true;
}

bool TfrmBaseBillForm_QX::ConfirmSaveBeforeLeave()
{
    if (EditState == 0)
        return true;
    // Saves through the toolbar command, just as a click would. Success is judged by the state
    // alone: if it is not back to 0 afterwards, the caller should stay on this order.
    tbSave->trigger();
    return EditState == 0;
}

// A stored order or a chosen car is enough; otherwise one filled cell in the first column of a
// linked grid decides.
bool TfrmBaseBillForm_QX::HasBillContent() const
{
    if (BillID != 0 || Master.CarID != 0)
        return true;
    for (TStringExGrid* g : Master.Grids) {
        TStringExGrid* link = g ? g->LinkGrid() : nullptr;
        if (!link)
            continue;
        // Row 0 is the heading. The shorter grid sets the limit: with 5 and 3 rows, only rows 1
        // and 2 are looked at.
        for (int r = 1; r < g->RowCount() && r < link->RowCount(); ++r)
            if (!IsBlank(link->GetGridCell(0, r)))
                return true;
    }
    return false;
}

void TfrmBaseBillForm_QX::AssignGrids() {}

bool TfrmBaseBillForm_QX::SaveBill() { return repairordersave::SaveBill(*this); }

bool TfrmBaseBillForm_QX::SaveGridRows(int newBillId, int kind) { return repairordersave::SaveGridRows(*this, newBillId, kind); }

bool TfrmBaseBillForm_QX::CheckAllGrids()
{
    // Stops at the first grid that fails, so later ones are not checked until that one is put
    // right. Kinds without a grid are passed over.
    for (int k = 0; k < kGridSlots; ++k)
        if (Grid(k) && !CheckGridRows(BillID, k))
            return false;
    return true;
}

bool TfrmBaseBillForm_QX::CheckGridRows(int billId, int kind) { return CheckGridRows_QX(Grid(kind), billId, BillType, kind, &Master); }

bool TfrmBaseBillForm_QX::SaveCommand() { return repairordersave::SaveCommand(*this); }

bool TfrmBaseBillForm_QX::EditCommand()
{
    SetEditState(1);
    return true;
}

bool TfrmBaseBillForm_QX::CancelCommand()
{
    // Unsaved input is dropped: a stored order is read again, a new one shows the latest order.
    return repairordersave::CancelCommand(*this);
}

bool TfrmBaseBillForm_QX::DeleteCommand() { return repairordersave::DeleteCommand(*this); }
// The second argument gives the direction: 0 for the previous order, 2 for the next.
bool TfrmBaseBillForm_QX::PrevBillCommand() { return repairordersave::NavigateCommand(*this, 0); }
bool TfrmBaseBillForm_QX::NextBillCommand() { return repairordersave::NavigateCommand(*this, 2); }
bool TfrmBaseBillForm_QX::OpenCommand() { return false; }

bool TfrmBaseBillForm_QX::RefreshCommand()
{
    // There is nothing to read again for an order that was never stored. Otherwise LoadBill
    // replaces the whole content, which costs no input because the button is live only while
    // browsing.
    if (BillID == 0) {
        tell(QStringLiteral("没有找到符合条件的单据！"));
        return false;
    }
    LoadBill(BillID, BillType, OpenMode);
    return true;
}

// ---- toolbar commands --------------------------------------------------------------------------

void TfrmBaseBillForm_QX::EditClick(QAction* sender)
{
    if (sender == tbEdit)
        EditCommand();
    else if (sender == tbSave)
        SaveCommand();
    else if (sender == tbClear)
        CancelCommand();
    else if (sender == tbDel)
        DeleteCommand();
    else if (sender == tbLast)
        PrevBillCommand();
    else if (sender == tbNext)
        NextBillCommand();
    else if (sender == tbOpen)
        OpenCommand();
    else if (sender == tbDraft)
        RefreshCommand();
}

void TfrmBaseBillForm_QX::tbFindClick()
{
    // Finding, column setup and the exports work on the current grid, and only if it has exactly
    // one fixed row.
    if (CurGrid && CurGrid->FixedRows() == 1)
        CurGrid->ShowFindDialog();
}

void TfrmBaseBillForm_QX::tbSetupClick()
{
    if (CurGrid && CurGrid->FixedRows() == 1)
        CurGrid->ShowColCustom();
}

QString TfrmBaseBillForm_QX::mSaveToExcelClick()
{
    // An empty text means there was no suitable grid to export.
    return CurGrid && CurGrid->FixedRows() == 1 ? CurGrid->ExportToExcel() : QString();
}

QString TfrmBaseBillForm_QX::mSaveToDocClick()
{
    return CurGrid && CurGrid->FixedRows() == 1 ? CurGrid->ExportToWord() : QString();
}

// A given file name is used as it stands; with an empty one the user is asked. The result is the
// path written, or empty text if there is no suitable grid, the dialog is cancelled or the export
// fails.
QString TfrmBaseBillForm_QX::mSaveToHTMLClick(const QString& fileName)
{
    if (!CurGrid || CurGrid->FixedRows() != 1)
        return {};
    QString target = fileName;
    if (target.isEmpty()) {
        QFileDialog dialog(this, QString(), GetExePath() + QStringLiteral("导出表格.Htm"),
                           QStringLiteral("Internet 超文本 (*.Htm *.Html)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        target = dialog.selectedFiles().first();
    }
    return CurGrid->ExportToHtml(target) ? target : QString();
}

void TfrmBaseBillForm_QX::tbHelpClick()
{
    ShowWindowHelp(windowTitle());
}

void TfrmBaseBillForm_QX::tbUniteSameRowClick()
{
    // Merging equal rows needs the grids' save rules; until then the command does nothing.
}

bool TfrmBaseBillForm_QX::PrintPopupMenuBeforePrint()
{
    // Both rights are needed: 557 and right 5 for this type of order.
    bool canPrint = CheckRight(557, 1, false) && CheckRight(BillType, 5, false);
    if (!canPrint) {
        tell(QStringLiteral("您没有打印草稿或打印单据的权限，请与管理员联系!"), QStringLiteral("提示"));
        return false;
    }
    // With option 209 on, an order at step 4 is refused and one at step 5 goes through. This comes
    // before the saved check, so a new order at step 2 gets this message even when option 210
    // applies as well.
    if (GetBillStatus() < 5 && SysOption(209)) {
        tell(QStringLiteral("系统设置为必须结算后才能打印接车单！"));
        return false;
    }
    if (BillID == 0 && SysOption(210)) {
        tell(QStringLiteral("系统设置为必须保存后才能打印接车单！"));
        return false;
    }
    return true;
}

void TfrmBaseBillForm_QX::tbPrintClick()
{
    // The order's print data comes with the print forms of the orders; the checks and the
    // count already apply.
    if (PrintPopupMenuBeforePrint())
        PrintPopupMenuAfterPrint();
}

void TfrmBaseBillForm_QX::PageDetailChange(int index)
{
    QWidget* page = PageDetail->widget(index);
    const int kind = tagOf(page);
    // Moves the keyboard focus into the grid of the page just opened, but only if it is enabled
    // and visible and so able to take it.
    if (kind >= 0 && kind < kGridSlots)
        if (TStringExGrid* g = Grid(kind); g && g->isEnabled() && g->isVisible())
            g->setFocus();
}

// ---- keys and closing --------------------------------------------------------------------------

void TfrmBaseBillForm_QX::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_Escape) {
        // Escape acts through the exit command, so a window that hides or disables it cannot be
        // left by this key. The key is used up either way and does not reach the base class.
        if (tbExit->isVisible() && tbExit->isEnabled())
            tbExit->trigger();
        return;
    }
    if (key == Qt::Key_F6) {
        PageDetail->setFocus();
        return;
    }
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right) && PageDetail->count() > 0) {
        const int n = PageDetail->count();
        // Wraps round at both ends. With 3 pages, Left on page 0 gives (0 + 2) % 3 = 2 and Right
        // on page 2 gives 3 % 3 = 0; the count test above keeps the divisor from being 0.
        PageDetail->setCurrentIndex((PageDetail->currentIndex() + (key == Qt::Key_Right ? 1 : n - 1)) % n);
        return;
    }
    if (ctrl && key == Qt::Key_QuoteLeft) {
        if (QWidget* page = PageDetail->currentWidget())
            if (TStringExGrid* g = Grid(tagOf(page)))
                g->setFocus();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

void TfrmBaseBillForm_QX::closeEvent(QCloseEvent* event)
{
    // Until the first load has left LoadBill the window must stay, because that call is still
    // working on it and lets events through.
    if (!LoadDone) {
        event->ignore();
        return;
    }
    // The question comes last, so it appears only while editing and only if the content has
    // changed since the snapshot. It asks whether to leave without saving, so yes closes and drops
    // the input.
    if (EditState == 1 && !m_closing && EnteredContent(this) != m_contentAtEdit &&
        !askYesNo(QStringLiteral("当前为修改状态，是否不保存直接退出！"), QStringLiteral("提示信息"))) {
        event->ignore();
        return;
    }
    // Keeps a further close event from asking the same question again.
    m_closing = true;
    event->accept();
}

// One picker shared by all these windows, created on first use and set by assigning to the
// returned reference. It is empty until then, and calling an empty std::function throws, so
// callers must test it first.
std::function<bool(QChar, const QString&, TfrmBaseBillForm_QX::TPicked&)>& TfrmBaseBillForm_QX::HeaderPicker()
{
    static std::function<bool(QChar, const QString&, TPicked&)> picker;
    return picker;
}
