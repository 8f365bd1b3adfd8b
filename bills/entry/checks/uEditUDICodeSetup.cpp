/*
 * Edits a rule that says where each element of a UDI barcode starts and how long it is, and tries
 * it at once on a test code. Changes in a row go through rowChanged, which in automatic mode moves
 * the following starts, and end in ParseTestCode. Six rows are shown and tested, but loadRule and
 * btnOKClick handle only the first five. A row's place and the element chosen in it are separate
 * numbers: positions and lengths are stored by element, not by row.
 */
#include "bills/entry/checks/uEditUDICodeSetup.h"

#include "bills/entry/EntryCalls.h"
#include "forms/ModalHook.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace udirule {

// Element 1-5 and the AAAACIL columns of its first position and length; 6 (消毒码) is parsed
// in the test only.
const char* const kElementColumn[] = {nullptr, "WareCode", "ProduceDate", "ValidityDate", "BatchNumber", "SerialNumber"};
// Gives the combo boxes their object names and, for the first five, the columns that hold each
// row's chosen element. The sixth name has no column read here.
const char* const kRowNames[] = {"WareCode", "ProduceDate", "ValidityDate", "BatchNumber", "SerialNumber", "DisinfectSN"};
constexpr int kElements = 6;
const QString kBlank = QStringLiteral("__________________");

// A value that is not a number counts as 0.
int number(const QString& text)
{
    // Blank text and text such as "12a" give 0, which cut then treats as an element that is
    // absent.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int number(const QComboBox* box) { return number(box->currentText()); }

QString cut(const QString& code, int begin, int length)
{
    // Positions count from 1, so 0 means not set. From "0112345", begin 3 and length 5 give
    // "12345"; a code that ends early gives whatever is left of it.
    if (length <= 0 || begin <= 0)
        return {};
    return code.mid(begin - 1, length);
}

// Six characters YYMMDD shown as 20YY-MM-DD.
QString udiDateText(const QString& six)
{
    if (six.isEmpty())
        return {};
    // "251231" becomes "20251231" and then 2025-12-31. The digits are only cut apart, not checked
    // against a calendar, so a short "2512" shows as "2025-12-".
    const QString full = QStringLiteral("20") + six;
    return full.left(4) + QLatin1Char('-') + full.mid(4, 2) + QLatin1Char('-') + full.mid(6, 2);
}

} // namespace udirule

TfrmEditUDICodeSetup::TfrmEditUDICodeSetup(qint64 ruleId, QWidget* parent) : QDialog(parent), ruleId_(ruleId)
{
    using namespace udirule;
    setObjectName(QStringLiteral("frmEditUDICodeSetup"));
    setWindowTitle(QStringLiteral("UDI条码规则设置"));
    auto* v = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(50);
    edtMemo = new QLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaxLength(200);
    edtCodeLength = new QLineEdit(this);
    edtCodeLength->setObjectName(QStringLiteral("edtCodeLength"));
    head->addWidget(new QLabel(QStringLiteral("规则名称"), this), 0, 0);
    head->addWidget(edtName, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("规则备注"), this), 1, 0);
    head->addWidget(edtMemo, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("条码长度"), this), 2, 0);
    head->addWidget(edtCodeLength, 2, 1);
    v->addLayout(head);

    auto* mode = new QGroupBox(this);
    mode->setObjectName(QStringLiteral("rgInputMode"));
    auto* modeRow = new QHBoxLayout(mode);
    rbAutoStart = new QRadioButton(QStringLiteral("自动起始位"), mode);
    rbManual = new QRadioButton(QStringLiteral("手工录入"), mode);
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbAutoStart, 0);
    modes->addButton(rbManual, 1);
    modeRow->addWidget(rbAutoStart);
    modeRow->addWidget(rbManual);
    // The automatic mode is the start for a new rule; loadRule may replace it with the stored one.
    rbAutoStart->setChecked(true);
    v->addWidget(mode);

    const QStringList elements{QString(),
                               QStringLiteral("商品条码(01)"),
                               QStringLiteral("生产日期(11)"),
                               QStringLiteral("失效日期(17)"),
                               QStringLiteral("生产批号(10)"),
                               QStringLiteral("序列号(21)"),
                               QStringLiteral("消毒码(91)")};
    // These are only suggestions, since the boxes are editable and other numbers can be typed.
    // Index 0 is blank, so a fresh row has no position.
    const QStringList begins{QString(), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("19"), QStringLiteral("27"),
                             QStringLiteral("35"), QStringLiteral("45")};
    const QStringList lengths{QString(), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("13"),
                              QStringLiteral("16")};
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("起始位"), this), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("位数"), this), 0, 2);
    for (int r = 0; r < kRows; ++r) {
        TRuleRow& row = Rows[size_t(r)];
        const QString base = QStringLiteral("cbx") + QLatin1String(kRowNames[r]);
        row.Item = new QComboBox(this);
        row.Item->setObjectName(base + QLatin1Char('I'));
        row.Item->addItems(elements);
        // Entry 0 of the list is blank, so the combo index is the element number itself, and row r
        // starts with element r + 1. Reordering the list would change the meaning of stored rules.
        row.Item->setCurrentIndex(r + 1);
        row.Begin = new QComboBox(this);
        row.Begin->setObjectName(base + QLatin1Char('B'));
        row.Begin->setEditable(true);
        row.Begin->addItems(begins);
        row.Begin->setCurrentIndex(0);
        row.Length = new QComboBox(this);
        row.Length->setObjectName(base + QLatin1Char('E'));
        row.Length->setEditable(true);
        row.Length->addItems(lengths);
        row.Length->setCurrentIndex(0);
        rows->addWidget(row.Item, r + 1, 0);
        rows->addWidget(row.Begin, r + 1, 1);
        rows->addWidget(row.Length, r + 1, 2);
        // Connected only after the start values are set: the handlers reach into the next row and
        // the test labels, which do not exist yet at this point.
        connect(row.Item, &QComboBox::currentIndexChanged, this, [this] { ParseTestCode(); });
        connect(row.Begin, &QComboBox::currentTextChanged, this, [this, r] { rowChanged(r); });
        connect(row.Length, &QComboBox::currentTextChanged, this, [this, r] { rowChanged(r); });
    }
    v->addLayout(rows);
    v->addWidget(new QLabel(QStringLiteral("提示：商品条码(01) 生产日期(11) 失效日期(17) 批号(10) 序列号(21)"), this));

    auto* test = new QGroupBox(QStringLiteral("条码测试"), this);
    auto* testGrid = new QGridLayout(test);
    edtBarCodeTest = new QLineEdit(test);
    edtBarCodeTest->setObjectName(QStringLiteral("edtBarCodeTest"));
    edtBarCodeTest->setMaxLength(200);
    testGrid->addWidget(edtBarCodeTest, 0, 0, 1, 2);
    // The captions must keep the order of the results array in ParseTestCode, which fills the
    // labels by index; the batch comes before the two dates here, unlike in the element numbers.
    const char16_t* captions[] = {u"产品条码", u"生产批号", u"生产日期", u"失效日期", u"序列号", u"消毒码"};
    for (int i = 0; i < 6; ++i) {
        testGrid->addWidget(new QLabel(QString::fromUtf16(captions[i]), test), i + 1, 0);
        TestResults[size_t(i)] = new QLabel(kBlank, test);
        testGrid->addWidget(TestResults[size_t(i)], i + 1, 1);
    }
    v->addWidget(test);
    connect(edtBarCodeTest, &QLineEdit::textChanged, this, [this] { ParseTestCode(); });

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(modes, &QButtonGroup::idClicked, this, [this] { applyInputMode(); });

    // The rule is loaded before the mode is applied because it can switch the radio button, and
    // idClicked fires only on a user's click, not on setChecked.
    loadRule();
    applyInputMode();
}

int TfrmEditUDICodeSetup::InputMode() const { return rbManual->isChecked() ? 1 : 0; }

void TfrmEditUDICodeSetup::applyInputMode()
{
    // Automatic mode leaves the elements selectable and only the first start open, as the later
    // ones are calculated. Manual mode opens all starts and locks the elements. Lengths can be
    // edited in both, and switching the mode recalculates nothing.
    const bool manual = InputMode() == 1;
    for (int r = 0; r < kRows; ++r) {
        Rows[size_t(r)].Item->setEnabled(!manual);
        if (r > 0)
            Rows[size_t(r)].Begin->setEnabled(manual);
    }
}

void TfrmEditUDICodeSetup::rowChanged(int row)
{
    // In the automatic mode the next element starts behind this one and its two-digit identifier.
    if (!loading_ && InputMode() == 0 && row + 1 < kRows) {
        // Begin 3 with length 14 puts the next start at 3 + 14 + 2 = 19. Setting that text fires
        // the next row's own handler, so with length 6 there the row after it starts at 27, and so
        // on down to the last row.
        const TRuleRow& r = Rows[size_t(row)];
        Rows[size_t(row + 1)].Begin->setCurrentText(
            QString::number(udirule::number(r.Begin) + udirule::number(r.Length) + 2));
    }
    ParseTestCode();
}

void TfrmEditUDICodeSetup::loadRule()
{
    using namespace udirule;
    TClientDataSet ds;
    // An id of 0 or below means a new rule and is not looked up. A failed or empty read also
    // leaves the constructor's defaults in place.
    if (ruleId_ <= 0 || ycb::entry::PrepareEntrySQL(ds, QStringLiteral("SELECT * FROM AAAACIL WHERE IndexID=%1").arg(ruleId_)) < 0
        || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    auto field = [&](const QString& name) { return ds.FieldByName(name).AsString(); };
    // While this is set, rowChanged calculates no starts, so stored ones stand and a row without a
    // stored position does not receive one from the row above.
    loading_ = true;
    edtName->setText(field(QStringLiteral("Name")));
    edtMemo->setText(field(QStringLiteral("Memo")));
    (number(field(QStringLiteral("InputMode"))) == 1 ? rbManual : rbAutoStart)->setChecked(true);
    edtCodeLength->setText(field(QStringLiteral("CodeLength")));
    for (int r = 0; r < 5; ++r) {
        TRuleRow& row = Rows[size_t(r)];
        // If the first row's column WareCodeI holds 4, that row shows the batch number, and its
        // position and length come from BatchNumberB and BatchNumberE. A number outside 0 to 6
        // selects the blank entry.
        const int element = number(field(QLatin1String(kRowNames[r]) + QLatin1Char('I')));
        row.Item->setCurrentIndex(element >= 0 && element <= kElements ? element : 0);
        if (element < 1 || element > 5)
            continue;
        const QString column = QLatin1String(kElementColumn[element]);
        row.Begin->setCurrentText(field(column + QLatin1Char('B')));
        row.Length->setCurrentText(field(column + QLatin1Char('E')));
    }
    // Has to be reset before the user edits, or automatic starts would stay switched off.
    loading_ = false;
}

void TfrmEditUDICodeSetup::ParseTestCode()
{
    using namespace udirule;
    // Zeroed, so an element that no row selects is cut to nothing. The arrays have one spare place
    // because elements count from 1.
    int begin[kElements + 1] = {}, length[kElements + 1] = {};
    for (const TRuleRow& row : Rows) {
        const int element = row.Item->currentIndex();
        if (element < 1 || element > kElements)
            continue;
        // When two rows select the same element, the lower row overwrites the upper one.
        begin[element] = number(row.Begin);
        length[element] = number(row.Length);
    }
    const QString code = edtBarCodeTest->text();
    // The test cuts purely by position and does not look for the two-digit identifiers in the
    // code.
    auto part = [&](int element) { return cut(code, begin[element], length[element]); };
    // Labels: goods code, batch, production date, expiry date, serial, disinfection code.
    const QString results[] = {part(1).left(120), part(4).left(30), udiDateText(part(2)).left(12),
                               udiDateText(part(3)).left(12), part(5).left(30), part(6).left(30)};
    for (int i = 0; i < 6; ++i)
        TestResults[size_t(i)]->setText(results[i].isEmpty() ? kBlank : results[i]);
}

void TfrmEditUDICodeSetup::btnOKClick()
{
    using namespace udirule;
    // item is indexed by row from 0, begin and length by element from 1, with index 0 unused.
    // Elements that are not selected are sent with position and length 0.
    int item[5] = {}, begin[6] = {}, length[6] = {};
    for (int r = 0; r < 5; ++r) {
        const TRuleRow& row = Rows[size_t(r)];
        item[r] = row.Item->currentIndex();
        if (item[r] >= 1 && item[r] <= 5) {
            begin[item[r]] = number(row.Begin);
            length[item[r]] = number(row.Length);
        }
    }
    // The server call takes its arguments by position: five head values, five groups of three and
    // a closing 0, 21 in all. If the first row holds element 4 at 27 with length 8, the first
    // group starts with 4, while 27 and 8 travel in the fourth group.
    QVariantList args{ruleId_, edtName->text(), edtMemo->text(), InputMode(), number(edtCodeLength->text())};
    // Row n's element goes with element n's position and length, as the columns are laid out.
    for (int e = 1; e <= 5; ++e)
        args << item[e - 1] << begin[e] << length[e];
    args << 0;
    // A negative result keeps the dialog open with the input intact and Saved still false, so the
    // user can try again.
    if (ResultCode(CallServerByName(QStringLiteral("SaveUDICodeRule"), args)) < 0)
        return;
    Saved = true;
    accept();
}

bool EditUDICodeRule(qint64 ruleId)
{
    TfrmEditUDICodeSetup dlg(ruleId);
    ExecModal(dlg);
    // True only after the server call succeeded; a cancel after failed attempts still returns
    // false.
    return dlg.Saved;
}
