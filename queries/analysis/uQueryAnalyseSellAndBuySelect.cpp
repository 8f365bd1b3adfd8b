/*
 * Builds two modal condition dialogs in code and gives each a function that runs it. Both
 * functions take the same path: create the dialog on the stack, show the inputs the kind needs,
 * load the caller's in/out arguments, run ExecModal, then copy the dialog's state back. An ID and
 * its name change together, through a pick or an emptied edit; the edit merely displays the name,
 * so typed text serves as search text and does not become a condition itself. The OK and cancel
 * handlers set Confirmed, which decides the return value. IDs and names are written back after a
 * cancel too, so a false result does not mean the arguments are untouched.
 */
#include "queries/analysis/uQueryAnalyseSellAndBuySelect.h"

#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/cards/IdentityCard.h"
#include "queries/analysis/AnalysisKinds.h"
#include "queries/stock/StockReportCommon.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace {

// Ties pickBasic, PickRow and rowResult together: a picked record with this ID means no
// restriction, and it leaves the condition dialog as an empty ID and name.
const QString kRootID = QStringLiteral("00000");

// Days and base values take digits and backspace only.
class TDigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press, returning false lets the edit handle it. Only key
    // presses are looked at, so text set by code passes untouched.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        // Keys without printable text (arrows, Enter, Tab, control combinations) must pass, or the
        // edit could not be navigated or left. Of the printable ones a single 0 to 9 passes: "7"
        // is accepted, while "-" and "." are swallowed with the warning, so a sign or a fraction
        // cannot be typed.
        if (k->key() == Qt::Key_Backspace || text.isEmpty() || !text[0].isPrint() || (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
            return false;
        StockReportMessage(QStringLiteral("提示"), QStringLiteral("此处只能输入数字"), QStringLiteral("warning"));
        return true;
    }
};

// The picked record of a selection; false when the user cancelled.
bool pickBasic(QChar kind, QChar mode, quint16 flags, const QString& search, QString& id, QString& name)
{
    ycb::TBaseArray picks;
    // An accepted dialog with no record counts as cancelled, which also keeps first() off an empty
    // array. On false, id and name are left as they were.
    if (!SelectBasic(kind, mode, search, kRootID, QString(), 0, flags, picks) || picks.isEmpty())
        return false;
    id = picks.first().SelfID;
    name = picks.first().LongName;
    return true;
}

// The row's condition as handed back: nothing for the text for all, an empty or the root ID.
void rowResult(const TAnalyseConditionRow& row, QString& id, QString& name)
{
    // The name is compared as well as the ID, because a row can carry the text for all. For
    // example ID "00000" with 全部商品 gives two empty strings, and so does an ID without a name; the
    // two results are either both filled or both empty.
    if (row.name != row.allText && !row.id.isEmpty() && !row.name.isEmpty() && row.id != kRootID) {
        id = row.id;
        name = row.name;
    } else {
        id.clear();
        name.clear();
    }
}

// The 确定(&A) and 取消(&E) bar under a dialog; each sets `confirmed` and closes it.
void addConfirmButtons(QDialog* dialog, QVBoxLayout* root, QPushButton*& ok, QPushButton*& cancel, bool& confirmed,
                       const std::function<void()>& beforeOk)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = new QPushButton(QStringLiteral("确定(&A)"), dialog);
    ok->setObjectName(QStringLiteral("Bit_OK"));
    cancel = new QPushButton(QStringLiteral("取消(&E)"), dialog);
    cancel->setObjectName(QStringLiteral("Bit_Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    // The handler holds `confirmed` by reference, so the flag must live as long as the button;
    // both callers pass a member of the dialog itself. beforeOk is captured by copy because the
    // caller's argument is a temporary that is gone once this function returns.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &confirmed, beforeOk] {
        // Runs ahead of accept() so that the inputs are stored before the modal loop ends. An
        // empty function is allowed and skipped; the plan dialog passes one and has its inputs
        // read after closing.
        if (beforeOk)
            beforeOk();
        confirmed = true;
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, &confirmed] {
        confirmed = false;
        dialog->reject();
    });
}

} // namespace

TfrmQueryAnalyseSellAndBuySelect::TfrmQueryAnalyseSellAndBuySelect(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAnalyseSellAndBuySelect"));
    setWindowTitle(QStringLiteral("过滤条件"));
    auto* root = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* grid = new QGridLayout(GroupBox1);
    root->addWidget(GroupBox1);
    setupRow(Ware, 0, "商品：", "edtWare", QLatin1Char('P'), "全部商品");
    setupRow(Client, 1, "往来单位：", "edtClient", QLatin1Char('B'), "全部单位");
    setupRow(Person, 2, "职员：", "edtPerson", QLatin1Char('E'), "全部职员");
    setupRow(Stock, 3, "仓库：", "edtStock", QLatin1Char('K'), "全部仓库");
    lblCardNo = new QLabel(QStringLiteral("会员卡号："), GroupBox1);
    edtCardNo = new QLineEdit(GroupBox1);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    bbGetIdentity = new QPushButton(QStringLiteral("身份证"), GroupBox1);
    bbGetIdentity->setObjectName(QStringLiteral("bbGetIdentity"));
    grid->addWidget(lblCardNo, 4, 0);
    grid->addWidget(edtCardNo, 4, 1);
    grid->addWidget(bbGetIdentity, 4, 2);
    // The card row starts hidden; ArrangeConditionRows shows it for kinds with the arCard bit.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCardNo, edtCardNo, bbGetIdentity})
        w->hide();
    // CardNo is taken from the edit on OK alone, so after a cancel it is still empty and must not
    // be copied to the caller.
    addConfirmButtons(this, root, Bit_OK, Bit_Cancel, Confirmed, [this] { CardNo = edtCardNo->text(); });
    connect(bbGetIdentity, &QPushButton::clicked, this, &TfrmQueryAnalyseSellAndBuySelect::bbGetIdentityClick);
    FormCreate();
}

// Needs GroupBox1 with its grid layout in place, since the layout is fetched by an unchecked cast.
// The row's id and name stay empty here; SelectSellBuyCondition loads them later.
void TfrmQueryAnalyseSellAndBuySelect::setupRow(TAnalyseConditionRow& row, int line, const char* label, const char* name,
                                                 QChar kind, const char* allText)
{
    auto* grid = static_cast<QGridLayout*>(GroupBox1->layout());
    row.label = new QLabel(QString::fromUtf8(label), GroupBox1);
    row.edit = new QLineEdit(GroupBox1);
    row.edit->setObjectName(QLatin1String(name));
    row.button = new QToolButton(GroupBox1);
    row.button->setText(QStringLiteral("..."));
    row.kind = kind;
    row.allText = QString::fromUtf8(allText);
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.edit, line, 1);
    grid->addWidget(row.button, line, 2);
    // The lambdas keep the row's address, which holds because the rows are members of this dialog
    // and live as long as its connections.
    TAnalyseConditionRow* r = &row;
    connect(row.button, &QToolButton::clicked, this, [this, r] { PickRow(*r, QString()); });
    connect(row.edit, &QLineEdit::returnPressed, this, [this, r] { PickRow(*r, r->edit->text()); });
    connect(row.edit, &QLineEdit::editingFinished, this, [this, r] { LeaveRow(*r); });
}

void TfrmQueryAnalyseSellAndBuySelect::ArrangeConditionRows(QChar kind)
{
    const TAnalyseKind* k = FindAnalyseKind(kind);
    // The default for an unknown kind and for stock kinds: the four master-data rows without
    // arCard, so the card number stays hidden. Any other kind brings its own bit mask.
    int rows = arGoods | arPartner | arEmployee | arWarehouse;
    if (k && !k->isStock())
        rows = k->rows;
    const struct {
        TAnalyseConditionRow* row;
        int bit;
    } all[] = {{&Ware, arGoods}, {&Client, arPartner}, {&Person, arEmployee}, {&Stock, arWarehouse}};
    // Hiding a row does not clear it. Its ID and name still take part in the write-back, so a
    // condition the caller passed in for a hidden row survives the dialog.
    for (const auto& a : all)
        for (QWidget* w : std::initializer_list<QWidget*>{a.row->label, a.row->edit, a.row->button})
            w->setVisible((rows & a.bit) != 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCardNo, edtCardNo, bbGetIdentity})
        w->setVisible((rows & arCard) != 0);
    adjustSize();
}

void TfrmQueryAnalyseSellAndBuySelect::PickRow(TAnalyseConditionRow& row, const QString& search)
{
    QString id, name;
    if (!pickBasic(row.kind, QLatin1Char('8'), 25, search, id, name)) {
        // On cancel the typed search text gives way to the last picked name, which keeps the
        // display in step with row.id.
        row.edit->setText(row.name);
        return;
    }
    row.id = id;
    // The whole kind picked reads as the text for all.
    row.name = id == kRootID ? row.allText : name;
    row.edit->setText(row.name);
}

void TfrmQueryAnalyseSellAndBuySelect::LeaveRow(TAnalyseConditionRow& row)
{
    // Blanks count as empty, so wiping the edit is the way to drop a condition without opening the
    // selection. Text typed but not searched is replaced by the name below, since no ID belongs to
    // it.
    if (row.edit->text().trimmed().isEmpty()) {
        row.id.clear();
        row.name.clear();
    }
    row.edit->setText(row.name);
}

void TfrmQueryAnalyseSellAndBuySelect::bbGetIdentityClick()
{
    ycb::members::TIdentityRecord card;
    // A failed read or a card without a number leaves what was already typed.
    if (ycb::members::ReadIdentityCard(1001, card) && !card.identityNumber.isEmpty())
        edtCardNo->setText(card.identityNumber);
}

// The names come in another order than the IDs, and all are QString references, so the compiler
// will not notice two swapped arguments.
bool SelectSellBuyCondition(QChar kind, QString& stockId, QString& wareId, QString& personId, QString& clientId,
                            QString& clientName, QString& personName, QString& stockName, QString& wareName, QString& cardNo)
{
    TfrmQueryAnalyseSellAndBuySelect dlg;
    dlg.ArrangeConditionRows(kind);
    // One table pairs each row with its two arguments and serves both the loading and the
    // write-back, so a row added here is handled in both directions.
    const struct {
        TAnalyseConditionRow* row;
        QString* id;
        QString* name;
    } rows[] = {{&dlg.Stock, &stockId, &stockName}, {&dlg.Person, &personId, &personName}, {&dlg.Ware, &wareId, &wareName},
                {&dlg.Client, &clientId, &clientName}};
    for (const auto& r : rows) {
        r.row->id = *r.id;
        r.row->name = *r.name;
        r.row->edit->setText(*r.name);
    }
    dlg.edtCardNo->setText(cardNo);
    ExecModal(dlg);
    // Runs whatever button closed the dialog. It also normalises arguments nobody touched: a
    // passed-in root ID comes back empty.
    for (const auto& r : rows)
        rowResult(*r.row, *r.id, *r.name);
    if (dlg.Confirmed)
        cardNo = dlg.CardNo;
    return dlg.Confirmed;
}

// ---------------------------------------------------------------------------- plan set-up

TfrmEditWareSupplyPlanSetup::TfrmEditWareSupplyPlanSetup(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditWareSupplyPlanSetup"));
    setWindowTitle(QStringLiteral("商品智能补货设置"));
    auto* root = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("商品智能补货设置"), this);
    auto* grid = new QGridLayout(GroupBox1);
    root->addWidget(GroupBox1);
    Label1 = new QLabel(QStringLiteral("补货仓库："), GroupBox1);
    edtStock = new QLineEdit(GroupBox1);
    edtStock->setObjectName(QStringLiteral("edtStock"));
    btnStock = new QToolButton(GroupBox1);
    btnStock->setText(QStringLiteral("..."));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtStock, 0, 1, 1, 3);
    grid->addWidget(btnStock, 0, 4);
    Label2 = new QLabel(QStringLiteral("需求量 ="), GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    Label3 = new QLabel(QStringLiteral("×"), GroupBox1);
    edtSupplyWarePlan = new QLineEdit(GroupBox1);
    edtSupplyWarePlan->setObjectName(QStringLiteral("edtSupplyWarePlan"));
    Label4 = new QLabel(QStringLiteral("天"), GroupBox1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(edtSupplyWarePlan, 1, 3);
    grid->addWidget(Label4, 1, 4);
    Label5 = new QLabel(QStringLiteral("截至日期："), GroupBox1);
    DateTimePicker1 = new QDateEdit(GroupBox1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1, 1, 3);
    Label6 = new QLabel(QStringLiteral("基数值："), GroupBox1);
    edtBaseValue = new QLineEdit(GroupBox1);
    edtBaseValue->setObjectName(QStringLiteral("edtBaseValue"));
    grid->addWidget(Label6, 3, 0);
    grid->addWidget(edtBaseValue, 3, 1, 1, 3);
    // One filter object serves both edits and is owned by the dialog.
    auto* digits = new TDigitsOnly(this);
    edtSupplyWarePlan->installEventFilter(digits);
    edtBaseValue->installEventFilter(digits);
    addConfirmButtons(this, root, Bit_OK, Bit_Cancel, Confirmed, {});
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmEditWareSupplyPlanSetup::ComboBox1Change);
    connect(btnStock, &QToolButton::clicked, this, [this] { PickStock(QString()); });
    connect(edtStock, &QLineEdit::returnPressed, this, [this] { PickStock(edtStock->text()); });
    connect(edtStock, &QLineEdit::editingFinished, this, [this] {
        if (edtStock->text().trimmed().isEmpty()) {
            StockID.clear();
            StockName.clear();
        }
        edtStock->setText(StockName);
    });
    FormCreate();
}

// Meant to run once per dialog: it hides the other kind's inputs and retitles for the non-'D'
// case, and nothing here undoes that for a later call with a different kind.
void TfrmEditWareSupplyPlanSetup::PrepareSupplyPlanSetup(QChar kind, const QString& basis, int planNumber)
{
    Kind = kind;
    const bool plan = kind == QLatin1Char('D');
    // Clearing and filling the list would fire currentIndexChanged on half-built contents. With
    // the signals blocked, ComboBox1Change has to be called by hand below.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    if (plan) {
        ComboBox1->addItems({QStringLiteral("当日销量"), QStringLiteral("库存上限"), QStringLiteral("库存下限"), QStringLiteral("每日销量")});
        for (QWidget* w : std::initializer_list<QWidget*>{Label5, DateTimePicker1, Label6, edtBaseValue})
            w->hide();
        // A stored 0 is offered as 1 day; the other branch shows 0 as it is.
        edtSupplyWarePlan->setText(QString::number(planNumber == 0 ? 1 : planNumber));
    } else {
        setWindowTitle(QStringLiteral("库存积压统计条件设置"));
        GroupBox1->setTitle(QStringLiteral("统计条件设置"));
        Label2->setText(QStringLiteral("积压基数："));
        ComboBox1->addItems({QStringLiteral("库存上限"), QStringLiteral("库存下限"), QStringLiteral("月平均销量"), QStringLiteral("上月销量"),
                             QStringLiteral("自定义")});
        for (QWidget* w : std::initializer_list<QWidget*>{Label3, edtSupplyWarePlan, Label4})
            w->hide();
        edtBaseValue->setText(QString::number(planNumber));
    }
    // A basis not in this kind's list, such as an empty one on first use, gives -1 and falls back
    // to the first item.
    const int at = ComboBox1->findText(basis);
    ComboBox1->setCurrentIndex(at < 0 ? 0 : at);
    ComboBox1Change();
    adjustSize();
}

void TfrmEditWareSupplyPlanSetup::ComboBox1Change()
{
    // Items are recognised by their text, so a caption changed in PrepareSupplyPlanSetup must
    // change here too. Kind must already be set. A hidden number edit keeps its text, and
    // SelectSupplyPlanSetup reads it regardless of the item chosen.
    const QString item = ComboBox1->currentText();
    if (Kind == QLatin1Char('D')) {
        const bool days = item == QStringLiteral("当日销量") || item == QStringLiteral("每日销量");
        for (QWidget* w : std::initializer_list<QWidget*>{Label3, edtSupplyWarePlan, Label4})
            w->setVisible(days);
    } else {
        const bool own = item == QStringLiteral("自定义");
        Label6->setVisible(own);
        edtBaseValue->setVisible(own);
    }
}

void TfrmEditWareSupplyPlanSetup::PickStock(const QString& search)
{
    QString id, name;
    if (pickBasic(QLatin1Char('K'), QLatin1Char('0'), 17, search, id, name)) {
        StockID = id;
        StockName = name;
    }
    // Runs for both outcomes: it shows the new pick, or puts the previous name back over the
    // search text after a cancel.
    edtStock->setText(StockName);
}

bool SelectSupplyPlanSetup(QChar kind, QString& stockId, QString& stockName, int& planNumber, QString& planBasis,
                           QString& planDate)
{
    TfrmEditWareSupplyPlanSetup dlg;
    dlg.PrepareSupplyPlanSetup(kind, planBasis, planNumber);
    dlg.StockID = stockId;
    dlg.StockName = stockName;
    dlg.edtStock->setText(stockName);
    const QString business = GetBusinessDate().toString(Qt::ISODate);
    if (planDate.trimmed().isEmpty())
        planDate = business;
    // Keeps the date part alone, so "2024-05-31 00:00:00" is parsed as "2024-05-31".
    dlg.DateTimePicker1->setDate(QDate::fromString(planDate.left(10), Qt::ISODate));
    ExecModal(dlg);
    planBasis = dlg.ComboBox1->currentText();
    bool ok = true;
    if (kind == QLatin1Char('D')) {
        const QString days = dlg.edtSupplyWarePlan->text().trimmed();
        // An empty edit means 1 day here and a base of 0 below. When toInt fails it returns 0 and
        // clears ok, so planNumber is then 0 and the function returns false even after OK.
        planNumber = days.isEmpty() ? 1 : days.toInt(&ok);
        // The date input is hidden for 'D', so the plan takes the business date whatever date was
        // passed in.
        planDate = business;
    } else {
        const QString base = dlg.edtBaseValue->text().trimmed();
        planNumber = base.isEmpty() ? 0 : base.toInt(&ok);
        planDate = dlg.DateTimePicker1->date().toString(Qt::ISODate);
    }
    // Here the choice of all warehouses is recognised by its name and handed back as an empty ID
    // and name.
    if (dlg.StockName != QStringLiteral("全部仓库")) {
        stockId = dlg.StockID;
        stockName = dlg.StockName;
    } else {
        stockId.clear();
        stockName.clear();
    }
    // A number too large for an integer is no plan.
    return dlg.Confirmed && ok;
}
