/*
 * Asks which warehouse, employee, position and end date a count covers and leaves the answers in
 * public fields that the caller reads after the modal run. Picking a warehouse or an employee
 * stores its ID with its name, then looks up the stored rows of that pair, and the result decides
 * whether the date and the whole-stock box stay open. The constructor takes the employee from the
 * login, so one warehouse pick is enough for that lookup. Accepted turns true in bbYesClick once a
 * warehouse is set, and cancelling leaves it false. ClearStockCheckData stands outside the class,
 * asks its own question and then purges rows on the server.
 */
#include "bills/stocktake/uEditCheckOptions.h"

#include "bills/stocktake/StocktakeCalls.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Doubles each single quote so that the value can stand between quotes in SQL text: A'1 becomes
// A''1. Values pasted into a statement without it would end the literal early.
QString checkOptionsQuoted(const QString& s)
{
    QString t = s;
    return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

// Tries the formats in turn and returns the first valid date, or an invalid QDate when none fits.
// A one-digit month written with dashes fails the first format, which wants two digits, and is
// caught by the second.
QDate checkOptionsParseDate(const QString& text)
{
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyyMMdd", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Runs the basic-data picker and takes the first record of the result. id and name are written on
// success alone, so a cancelled pick, or one that returns an empty list, leaves the caller's
// earlier choice as it was.
bool pickOne(QChar kind, const QString& stockFilter, quint16 flags, QString& id, QString& name)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), stockFilter, 0, flags, picks) || picks.isEmpty())
        return false;
    id = picks.first().SelfID;
    name = picks.first().LongName;
    return true;
}

} // namespace

TfrmEditCheckOptions::TfrmEditCheckOptions(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditCheckOptions"));
    setWindowTitle(QStringLiteral("盘点选项"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Builds one row of label, edit and button and hands the widgets back through the reference
    // parameters, so the member pointers are set before the connect calls further down use them.
    // The edit is read-only because its text is the name belonging to a picked ID; typed text
    // would have no ID behind it.
    const auto picker = [this, grid](int row, const QString& label, QLabel*& l, QLineEdit*& edit, QToolButton*& button,
                                     const char* name) {
        l = new QLabel(label, this);
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        grid->addWidget(l, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
    };
    picker(0, QStringLiteral("仓库名称："), Label1, edtPickEdit1, btnPickStock, "edtPickEdit1");
    picker(1, QStringLiteral("职员："), Label2, PersonEdit, btnPickPerson, "PersonEdit");
    picker(2, GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位")) + QStringLiteral("："), Label3, PositionEdit,
           btnPickPosition, "PositionEdit");
    Label4 = new QLabel(QStringLiteral("结束日期："), this);
    DateEdit = new QLineEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    // This edit accepts typing, unlike the three above. Its filter serves the double-click that
    // moves the focus to the date picker.
    DateEdit->installEventFilter(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(DateEdit, 3, 1);
    grid->addWidget(DateTimePicker1, 3, 2);
    root->addLayout(grid);
    cbAll = new QCheckBox(QStringLiteral("全部商品"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    root->addWidget(cbAll);

    auto* buttons = new QHBoxLayout;
    btnClear = new QPushButton(QStringLiteral("清空盘点数据"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setToolTip(QStringLiteral("清空当前仓库的盘点数据"));
    // Stays closed until lookUpCheckDate has run once, that is, until a warehouse or an employee
    // was picked.
    btnClear->setEnabled(false);
    PopupMenuClear = new QMenu(this);
    N1 = PopupMenuClear->addAction(QStringLiteral("清空指定职员和仓库的盘点"));
    N2 = PopupMenuClear->addAction(QStringLiteral("清空指定仓库下的所有盘点"));
    N3 = PopupMenuClear->addAction(QStringLiteral("清空所有仓库职员盘点数据"));
    bbYes = new QPushButton(QStringLiteral("确定"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);

    connect(btnPickStock, &QToolButton::clicked, this, &TfrmEditCheckOptions::PickStock);
    connect(btnPickPerson, &QToolButton::clicked, this, &TfrmEditCheckOptions::PickPerson);
    connect(btnPickPosition, &QToolButton::clicked, this, &TfrmEditCheckOptions::PickPosition);
    connect(DateEdit, &QLineEdit::editingFinished, this, &TfrmEditCheckOptions::DateEditExit);
    // The link goes one way: the picker writes into the text field, and nothing here writes the
    // text back to the picker. EndDate therefore reads the text field.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { DateEdit->setText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { PopupMenuClear->popup(btnClear->mapToGlobal(btnClear->rect().bottomLeft())); });
    connect(N1, &QAction::triggered, this, [this] { ClearMenuClick(1); });
    connect(N2, &QAction::triggered, this, [this] { ClearMenuClick(2); });
    connect(N3, &QAction::triggered, this, [this] { ClearMenuClick(3); });
    connect(bbYes, &QPushButton::clicked, this, &TfrmEditCheckOptions::bbYesClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
    PersonID = GetUserID();
    PersonName = GetUserName();
    PersonEdit->setText(PersonName);
    {
        // Without the blocker dateChanged would copy today into DateEdit. The field has to start
        // empty, because an empty end date tells the sheet that no date was chosen.
        const QSignalBlocker quiet(DateTimePicker1);
        DateTimePicker1->setDate(QDate::currentDate());
    }
    // With positions switched off the user can't reach this row, and PositionID keeps its empty
    // start value.
    if (!TextToBool(GetSysParam(QStringLiteral("UsePos"), QStringLiteral("False")))) {
        Label3->hide();
        PositionEdit->hide();
        btnPickPosition->hide();
    }
}

QString TfrmEditCheckOptions::EndDate() const
{
    return DateEdit->text().trimmed();
}

// Tests enabled as well as checked: a box ticked before the pick stays ticked when lookUpCheckDate
// closes it, and the tick alone would ask for the whole stock although stored rows exist.
bool TfrmEditCheckOptions::AllGoods() const
{
    return !ViewMode && cbAll->isEnabled() && cbAll->isChecked();
}

void TfrmEditCheckOptions::showEvent(QShowEvent* event)
{
    // Decided at show time because the caller sets ViewMode after the constructor has run.
    cbAll->setVisible(!ViewMode);
    TfrmBaseForm::showEvent(event);
}

bool TfrmEditCheckOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The key tests come after the KeyPress test, so a mouse event is not cast to QKeyEvent.
    if (event->type() == QEvent::MouseButtonDblClick || (event->type() == QEvent::KeyPress &&
                                                          (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))) {
        // A handled event returns true and goes no further, so Enter in a pick field opens the
        // picker instead of travelling on to the dialog. Enter in DateEdit falls into the last
        // branch and takes the normal way through the base form.
        if (watched == edtPickEdit1)
            PickStock();
        else if (watched == PersonEdit)
            PickPerson();
        else if (watched == PositionEdit)
            PickPosition();
        else if (watched == DateEdit && event->type() == QEvent::MouseButtonDblClick && DateEdit->isEnabled())
            DateTimePicker1->setFocus();
        else
            return TfrmBaseForm::eventFilter(watched, event);
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditCheckOptions::PickStock()
{
    if (!pickOne(QLatin1Char('K'), QString(), 0, StockID, StockName))
        return;
    edtPickEdit1->setText(StockName);
    // The stored date depends on both warehouse and employee, so a change of either one asks for
    // it again.
    lookUpCheckDate();
}

void TfrmEditCheckOptions::PickPerson()
{
    if (!pickOne(QLatin1Char('E'), QString(), 0, PersonID, PersonName))
        return;
    PersonEdit->setText(PersonName);
    lookUpCheckDate();
}

void TfrmEditCheckOptions::PickPosition()
{
    // StockID goes along as the filter, which the other two picks leave empty. No date lookup
    // follows, because the query in lookUpCheckDate does not use the position.
    if (!pickOne(QLatin1Char('O'), StockID, 272, PositionID, PositionName))
        return;
    PositionEdit->setText(PositionName);
}

// An employee who already has stored rows of the warehouse keeps their check date: the date
// and the whole-stock choice stay closed until those rows are discarded.
void TfrmEditCheckOptions::lookUpCheckDate()
{
    TClientDataSet rows;
    // The three-value arg fills its markers in one pass, so a value that itself holds %2 is not
    // expanded again.
    const int rc = PrepareSQLInto(rows, QStringLiteral("Select Distinct [Date] from AAAAAEH where StockID ='%1' AND CompanyID = '%2' "
                                                       "AND PersonID = '%3'")
                                            .arg(checkOptionsQuoted(StockID), checkOptionsQuoted(GetCompanyID()),
                                                 checkOptionsQuoted(PersonID)));
    // Emptied first, so that a date found for the previous pick, or one typed before this pick,
    // does not carry over to the new pair.
    DateEdit->clear();
    // Stays true when the query fails, finds no row, or finds an empty date in the first row.
    bool free = true;
    if (rc >= 0 && rows.Active() && rows.RecordCount() > 0) {
        rows.First();
        // Ten characters hold the date part; a time after it is cut off.
        const QString stored = rows.Fields(0).AsString().trimmed().left(10);
        free = stored.isEmpty();
        if (!free)
            DateEdit->setText(stored);
    }
    rows.Close();
    DateEdit->setEnabled(free);
    DateTimePicker1->setEnabled(free);
    cbAll->setEnabled(free);
    // Opened after an employee pick too, when StockID may still be empty. ClearMenuClick then does
    // nothing for items 1 and 2.
    btnClear->setEnabled(true);
}

// Rewrites typed text as yyyy-MM-dd and empties text that fits no known format. After it has run
// EndDate gives a well-formed date or nothing.
void TfrmEditCheckOptions::DateEditExit()
{
    const QString t = DateEdit->text().trimmed();
    if (t.isEmpty()) {
        DateEdit->clear();
        return;
    }
    const QDate d = checkOptionsParseDate(t);
    DateEdit->setText(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

// Item 1 purges one employee's rows of the warehouse, item 2 those of all employees in it, and
// item 3 sends "%" for both and so needs no warehouse.
void TfrmEditCheckOptions::ClearMenuClick(int item)
{
    bool done = false;
    if (item == 3)
        done = ClearStockCheckData(QStringLiteral("%"), QStringLiteral("%"));
    else if (!StockID.isEmpty())
        done = ClearStockCheckData(item == 1 ? PersonID : QStringLiteral("%"), StockID);
    if (!done)
        return;
    // The discarded rows were what held the date fixed, so the controls closed by lookUpCheckDate
    // are opened and its date is removed, without a second lookup.
    cbAll->setEnabled(true);
    DateEdit->setEnabled(true);
    DateTimePicker1->setEnabled(true);
    DateEdit->clear();
}

void TfrmEditCheckOptions::bbYesClick()
{
    // Normalises the date however the button was reached. A second run changes nothing, since a
    // date in the first format parses to itself.
    DateEditExit();
    if (StockID.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("必需输入仓库名称！"), QStringLiteral("myok"), answer);
        return;
    }
    // ShowStockCheckSheet tests this flag and not the dialog's result code.
    Accepted = true;
    accept();
}

bool ClearStockCheckData(const QString& personId, const QString& stockId)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告"), QStringLiteral("确定清空当前仓库的全部盘点数据吗？删除后不能恢复！"), QStringLiteral("myyesno"),
                    answer, QStringLiteral("j"), QStringLiteral("initiatcancel"));
    // Whatever differs from "myok" counts as no, and nothing is deleted.
    if (answer != QLatin1String("myok"))
        return false;
    // The 0 ties this discard to no save. SaveCheckSheet calls the same function with a tag or its
    // negative.
    ycb::stocktake::SrvPurgeCheckRows(personId, stockId, 0);
    return true;
}
