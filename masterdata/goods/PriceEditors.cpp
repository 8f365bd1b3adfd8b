// "售价编辑" and "物价生成器": modal editors of the goods price lists. Neither computes or stores
// a price; the caller applies what they hand back. The formulas are remembered in the system
// parameter PriceCreatorConfig, read back from the server (the cached parameters hold only the
// first 100 characters, a full configuration needs more).
#include "masterdata/goods/PriceEditors.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Greys a combo out by hand as well as disabling it: the Base colour comes from the style's
// standard palette, not from the combo's present one, so switching back and forth restores the
// normal colour and never builds on an earlier change. A null combo is ignored.
void SetComboEnabled(QComboBox* combo, bool enabled)
{
    if (!combo)
        return;
    combo->setEnabled(enabled);
    QPalette p = combo->palette();
    p.setColor(QPalette::Base, enabled ? combo->style()->standardPalette().color(QPalette::Base)
                                       : combo->style()->standardPalette().color(QPalette::Midlight));
    combo->setPalette(p);
}

// Cuts once, at the first separator: "a,b,c" gives head "a" and rest "b,c", so a caller can feed
// rest back in to walk a list. head is written before rest is computed from text; text may
// therefore be the same object as rest, but not the same as head.
void SplitAtSeparator(const QString& text, const QString& separator, QString& head, QString& rest)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        head.clear();
        rest = text;
        return;
    }
    head = text.left(at);
    rest = text.mid(at + separator.size());
}

// A cell holding nothing but spaces counts as text, since the cells are not trimmed. The scan
// stops at the first filled cell.
bool IsGridRowEmpty(const TStringExGrid* grid, int row)
{
    if (!grid)
        return true;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (!grid->GetGridCell(c, row).isEmpty())
            return false;
    return true;
}

namespace priceeditors {

// A float edit: numbers only, its whole text selected when it takes the focus.
QLineEdit* priceFloatEdit(QWidget* parent, const QString& name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(hint);
    // The pattern has to let half-typed input through, so an empty text, "-" and "." all pass
    // although none is a number. It also binds typing only, not setText. Whoever reads the edit
    // must still convert the text with strictNumber. The pattern admits no comma, which is the
    // field separator of the stored formulas.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), e));
    return e;
}

// Holds no state, so one instance serves all the edits of a dialog. The selection is queued with a
// zero timer rather than made at once, because the mouse press that brought the focus is handled
// afterwards and would clear it. With the edit as the timer's context, the call is dropped if the
// edit is gone by then.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, e, &QLineEdit::selectAll);
        return QObject::eventFilter(watched, event);
    }
};

// The strict conversion: the whole text must be a number.
bool strictNumber(const QString& text, double* out)
{
    bool ok = false;
    // Uses the C locale, so the decimal point is "." whatever the system's settings. Surrounding
    // blanks are allowed, an empty text fails. On failure *out is left as it was, which
    // CheckAndStore relies on.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        *out = d;
    return ok;
}

void errorBox(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog, push buttons are auto-default unless told otherwise, and one with the focus
    // would then take over the Enter key. Switched off here, Enter stays with the button that is
    // explicitly made the default.
    b->setAutoDefault(false);
    return b;
}

// ---- 售价编辑 -----------------------------------------------------------------------------------

class TfrmEditSalsPrice : public QDialog {
public:
    TfrmEditSalsPrice()
    {
        setObjectName(QStringLiteral("frmEditSalsPrice"));
        setWindowTitle(QStringLiteral("售价编辑"));
        struct Row {
            QString edit, label, hint;
        };
        // The position in this list is the index into TWareSalePrices, so the rows must be
        // appended in exactly that order: 0 retail, 1-6 preset, 7 latest purchase, 8-10 its three
        // variants, 11 minimum, 12 and 13 distribution, 14-17 member, 18 market. That makes the
        // nineteen entries the loop below reads; a row added here needs kSalePriceCount and the
        // array's users changed with it.
        QList<Row> rows{{QStringLiteral("edtPriceRetail"), QStringLiteral("零 售 价："), QStringLiteral("零 售 价")}};
        for (int i = 1; i <= 6; ++i)
            rows.append({QStringLiteral("edtPrepPrice%1").arg(i), QStringLiteral("预售价 %1：").arg(i),
                         QStringLiteral("预售价 %1").arg(i)});
        rows.append({QStringLiteral("edtIntoPrice"), QStringLiteral("最近进价："), QStringLiteral("最近进价")});
        for (int i = 1; i <= 3; ++i)
            rows.append({QStringLiteral("edtIntoPrice%1").arg(i), QStringLiteral("最近进价%1：").arg(i),
                         QStringLiteral("最近进价%1").arg(i)});
        rows.append({QStringLiteral("edtMinPrice"), QStringLiteral("最低售价："), QStringLiteral("最低售价")});
        rows.append({QStringLiteral("edtShopPrice"), QStringLiteral("自营配送价："), QStringLiteral("自营配送价")});
        rows.append({QStringLiteral("edtAllotPrice"), QStringLiteral("加盟配送价："), QStringLiteral("加盟配送价")});
        for (int i = 1; i <= 4; ++i)
            rows.append({QStringLiteral("edtMemPrice%1").arg(i), QStringLiteral("会员价 %1：").arg(i),
                         QStringLiteral("会员价 %1").arg(i)});
        rows.append({QStringLiteral("edtMemPrice5"), QStringLiteral("市场价："), QStringLiteral("市场价")});

        auto* outer = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        auto* select = new SelectAllOnFocus(this);
        for (int i = 0; i < kSalePriceCount; ++i) {
            auto* label = new QLabel(rows[i].label, this);
            m_edits[i] = priceFloatEdit(this, rows[i].edit, rows[i].hint);
            m_edits[i]->setText(QStringLiteral("0"));
            m_edits[i]->installEventFilter(select);
            label->setBuddy(m_edits[i]);
            // Ten prices to a column pair, label left and edit right: index 12 lands in row 2,
            // columns 2 and 3.
            grid->addWidget(label, i % 10, (i / 10) * 2);
            grid->addWidget(m_edits[i], i % 10, (i / 10) * 2 + 1);
            // Without the three further purchase prices (option 50) they pass through unseen.
            if (i >= 8 && i <= 10 && !SysOption(50)) {
                label->hide();
                m_edits[i]->hide();
            }
        }
        outer->addLayout(grid);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        btnOK = dialogButton(this, "btnOK", QStringLiteral("确定"));
        btnCancel = dialogButton(this, "btnCancel", QStringLiteral("取消"));
        btnOK->setDefault(true);
        buttons->addWidget(btnOK);
        buttons->addWidget(btnCancel);
        outer->addLayout(buttons);
        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Must run before the dialog is shown, otherwise the edits start at 0. The edits get rounded
    // text while m_values keeps the exact numbers. Once OK is pressed m_values is read back from
    // the texts, so even a price nobody touched returns as its displayed text reads.
    void SetValues(const TWareSalePrices& prices)
    {
        for (int i = 0; i < kSalePriceCount; ++i) {
            m_values[i] = prices[i];
            m_edits[i]->setText(RoundByKindText(2, prices[i]));
        }
    }

    const TWareSalePrices& Values() const { return m_values; }

private:
    void btnOKClick()
    {
        // Reads into a local array first, so one bad field leaves m_values whole and the dialog
        // open. The loop includes the hidden edits and stops at the first text that is no number;
        // the edit's tooltip supplies the field name for the message.
        TWareSalePrices read{};
        for (int i = 0; i < kSalePriceCount; ++i)
            if (!strictNumber(m_edits[i]->text(), &read[i])) {
                m_edits[i]->setFocus();
                errorBox(QStringLiteral("[") + m_edits[i]->toolTip() + QStringLiteral("]输入错误"));
                return;
            }
        m_values = read;
        accept();
    }

    std::array<QLineEdit*, kSalePriceCount> m_edits{};
    TWareSalePrices m_values{};
    QPushButton *btnOK, *btnCancel;
};

// ---- 物价生成器 ---------------------------------------------------------------------------------

const char* const kFormulaTargets[kPriceFormulaRows] = {"零售价",   "预设售价1", "预设售价2", "预设售价3", "预设售价4",
                                                        "预设售价5", "预设售价6", "最低售价",  "自营配送价", "加盟配送价",
                                                        "会员价1",   "会员价2",   "会员价3",   "会员价4",    "市场价"};
// Captions in front of the rows. kFormulaTargets holds the names of the same rows for error
// messages, so both arrays must keep one order, which is also the row order of TPriceCreatorRecord
// and of the stored text.
const char* const kFormulaLabels[kPriceFormulaRows] = {
    "零 售 价 =", "预设售价1 =", "预设售价2 =", "预设售价3 =", "预设售价4 =", "预设售价5 =", "预设售价6 =", "最低售价  =",
    "自营配送价=", "加盟配送价=", "会 员 价1 =", "会 员 价2 =", "会 员 价3 =", "会 员 价4 =", "市 场 场 ="};
const QString kPriceCreatorParam = QStringLiteral("PriceCreatorConfig");
// Each formula is stored as an empty field, the base code, the operator code and the value, joined
// by commas. Fifteen rows make 60 fields; row k starts at field 4k, and its base is field 4k + 1.
constexpr int kFieldsPerFormula = 4;

// m_rows is the truth and the widgets mirror it: user input arrives through the signals, loaded
// text through LoadConfig, and both pass through SetBase, SetOperator and SetValue. The order of
// use is LoadConfig, then the modal run, in which OK calls CheckAndStore, then Fill after
// acceptance.
class TfrmEditPriceCreator : public QDialog {
public:
    TfrmEditPriceCreator()
    {
        setObjectName(QStringLiteral("frmEditPriceCreator"));
        setWindowTitle(QStringLiteral("物价生成器"));
        auto* outer = new QVBoxLayout(this);
        auto* group = new QGroupBox(QStringLiteral("物价公式"), this);
        auto* grid = new QGridLayout(group);
        QStringList bases{QStringLiteral("(无公式)"), QStringLiteral("最近进价"), QStringLiteral("商品成本"),
                          QStringLiteral("零售价")};
        for (int i = 1; i <= 6; ++i)
            bases << QStringLiteral("预设售价%1").arg(i);
        for (int i = 1; i <= 5; ++i)
            bases << QStringLiteral("会员价%1").arg(i);
        // The purchase price and the cost are the cost right's to see, and so to price from.
        m_seesCost = CheckRight(529, 1, false);
        const QStringList operators{QStringLiteral("加"), QStringLiteral("减"), QStringLiteral("乘"), QStringLiteral("除")};
        auto* select = new SelectAllOnFocus(this);
        for (int k = 0; k < kPriceFormulaRows; ++k) {
            grid->addWidget(new QLabel(QString::fromUtf8(kFormulaLabels[k]), group), k, 0);
            cbBase[k] = new QComboBox(group);
            cbBase[k]->setObjectName(QStringLiteral("cbBase%1").arg(k));
            for (int b = 0; b < bases.size(); ++b)
                if (offered(b))
                    cbBase[k]->addItem(bases[b], b);
            cbOperator[k] = new QComboBox(group);
            cbOperator[k]->setObjectName(QStringLiteral("cbOperator%1").arg(k));
            cbOperator[k]->addItems(operators);
            edtValue[k] = priceFloatEdit(group, QStringLiteral("edtValue%1").arg(k), QString());
            edtValue[k]->installEventFilter(select);
            grid->addWidget(cbBase[k], k, 1);
            grid->addWidget(cbOperator[k], k, 2);
            grid->addWidget(edtValue[k], k, 3);
            // Matches the initial state of a row, base 0. SetBase returns early when the base is
            // unchanged, so it would not disable these two for a row that stays without a formula.
            SetComboEnabled(cbOperator[k], false);
            edtValue[k]->setEnabled(false);
            // Connected after the items were added, so filling the combos does not reach the row
            // state.
            connect(cbBase[k], &QComboBox::currentIndexChanged, this, [this, k](int i) {
                m_rows[k].kept.clear(); // the operator's choice replaces a formula he could not see
                SetBase(k, cbBase[k]->itemData(i).toInt());
            });
            connect(cbOperator[k], &QComboBox::currentIndexChanged, this, [this, k](int o) { SetOperator(k, o); });
            connect(edtValue[k], &QLineEdit::textChanged, this, [this, k](const QString& v) { SetValue(k, v); });
        }
        outer->addWidget(group);
        auto* warning = new QLabel(QStringLiteral("注意：本操作会应用到当前列表中的所有商品，请谨慎操作！"), this);
        warning->setObjectName(QStringLiteral("lblWarning"));
        outer->addWidget(warning);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        btnOK = dialogButton(this, "btnOK", QStringLiteral("确定"));
        btnCancel = dialogButton(this, "btnCancel", QStringLiteral("取消"));
        btnOK->setDefault(true);
        buttons->addWidget(btnOK);
        buttons->addWidget(btnCancel);
        outer->addLayout(buttons);
        connect(btnOK, &QPushButton::clicked, this, [this] {
            if (CheckAndStore())
                accept();
        });
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Serves both directions. The new base is stored before the combo is moved, so the signal this
    // raises comes back with the same code and ends at the first check. Code and index are matched
    // through findData. Operator and value are merely disabled for base 0; what they hold stays in
    // the row.
    void SetBase(int k, int b)
    {
        if (b == m_rows[k].base || b < 0)
            return;
        m_rows[k].base = b;
        if (const int i = cbBase[k]->findData(b); cbBase[k]->currentIndex() != i)
            cbBase[k]->setCurrentIndex(i);
        SetComboEnabled(cbOperator[k], b != 0);
        edtValue[k]->setEnabled(b != 0);
    }

    // Operators are listed in full for everyone, so here index and code are the same, unlike with
    // the bases. -1, a combo without a selection, is ignored.
    void SetOperator(int k, int o)
    {
        if (o == m_rows[k].op || o < 0)
            return;
        m_rows[k].op = o;
        if (cbOperator[k]->currentIndex() != o)
            cbOperator[k]->setCurrentIndex(o);
    }

    void SetValue(int k, const QString& v)
    {
        if (v == m_rows[k].value)
            return;
        m_rows[k].value = v;
        if (edtValue[k]->text() != v)
            edtValue[k]->setText(v);
    }

    void LoadConfig()
    {
        QString rest = FetchSysParam(kPriceCreatorParam).toString();
        QString fields[kPriceFormulaRows * kFieldsPerFormula];
        // Peels off one field per pass, and the last one takes whatever remains. When the commas
        // run out early, each further head is empty and the leftover moves on to the last field.
        // An empty parameter thus yields 60 empty fields and fifteen rows without a formula.
        for (int i = 0; i < kPriceFormulaRows * kFieldsPerFormula; ++i) {
            if (i == kPriceFormulaRows * kFieldsPerFormula - 1) {
                fields[i] = rest;
                break;
            }
            QString head, tail;
            SplitAtSeparator(rest, QStringLiteral(","), head, tail);
            fields[i] = head;
            rest = tail;
        }
        for (int k = 0; k < kPriceFormulaRows; ++k) {
            // f[0] is the empty leading field and is not read.
            const QString* f = fields + k * kFieldsPerFormula;
            const int base = codeOf(f[1], kBaseCount);
            // Tested before SetBase, since the combo has no item for such a base and findData
            // would give -1. The row's own base stays 0, which is what Fill later reports.
            if (!offered(base)) {
                // Shown as no formula and not applied, but stored again as it was.
                m_rows[k].kept = {f[1], f[2], f[3]};
                continue;
            }
            SetBase(k, base);
            SetOperator(k, codeOf(f[2], cbOperator[k]->count()));
            SetValue(k, f[3]);
        }
    }

    // Builds the complete text first, then checks it, and only then sends it, so a refused row
    // leaves the stored configuration unchanged. True means that the server call returned 0; the
    // OK handler closes the dialog on nothing else.
    bool CheckAndStore()
    {
        QStringList fields;
        for (int k = 0; k < kPriceFormulaRows; ++k) {
            const Formula& row = m_rows[k];
            QString value;
            if (!row.value.isEmpty()) {
                double d = 0;
                // The result is not needed: for text such as a lone "-" d remains 0 and the row is
                // stored with the value 0.
                strictNumber(row.value, &d);
                value = RoundByKindText(2, d);
            }
            // A kept row is written back as its three original texts, without rounding or
            // checking. Together with the empty leading field that is again four entries, so the
            // offsets of the rows after it hold.
            if (!row.kept.isEmpty())
                fields << QString() << row.kept;
            else
                fields << QString() << QString::number(value.isEmpty() ? 0 : row.base) << QString::number(row.op) << value;
        }
        for (int k = 0; k < kPriceFormulaRows; ++k) {
            const QString* f = fields.constData() + k * kFieldsPerFormula;
            // Tests the rounded text, not the typed one, so a divisor that rounds to zero is
            // refused too. Rows stored without a base are skipped, and so are kept rows, whose
            // value the user cannot see or correct.
            if (m_rows[k].kept.isEmpty() && f[1] != QLatin1String("0") && f[2] == QLatin1String("3") && ParseFloat(f[3]) == 0) {
                errorBox(QStringLiteral("%1公式错误： 当操作符为除时，参数不能为0！").arg(QString::fromUtf8(kFormulaTargets[k])));
                edtValue[k]->setFocus();
                edtValue[k]->selectAll();
                return false;
            }
        }
        if (SetSysParam(kPriceCreatorParam, fields.join(QLatin1Char(',')), QStringLiteral("物价生成器公式")) != 0) {
            errorBox(QStringLiteral("物价公式保存失败，请重试！"));
            return false;
        }
        return true;
    }

    // Hands over the typed text, not the rounded one that went into the parameter. The casts
    // cannot lose anything, as bases stay below 15 and operators below 4.
    void Fill(TPriceCreatorRecord& record) const
    {
        for (int k = 0; k < kPriceFormulaRows; ++k) {
            record.Bases[k] = quint8(m_rows[k].base);
            record.Operators[k] = quint8(m_rows[k].op);
            record.Values[k] = m_rows[k].value;
        }
    }

    QComboBox *cbBase[kPriceFormulaRows], *cbOperator[kPriceFormulaRows];
    QLineEdit* edtValue[kPriceFormulaRows];

private:
    // A stored code: 0 when missing, not a number or not in the list.
    static int codeOf(const QString& text, int count)
    {
        // With count 15, "3" gives 3, while "15", "-1", "x" and an empty text all give 0.
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        return ok && n >= 0 && n < count ? n : 0;
    }

    // Must equal the length of the bases list in the constructor: four fixed entries, six preset
    // prices and five member prices.
    static constexpr int kBaseCount = 15;
    // The bases 最近进价 (1) and 商品成本 (2) only with the cost right.
    bool offered(int base) const { return m_seesCost || (base != 1 && base != 2); }

    // A non-empty kept marks a row whose stored formula is hidden; base is then 0. Choosing
    // another base in the combo empties it, and from then on the row counts like the others.
    struct Formula {
        int base = 0, op = 0;
        QString value;
        QStringList kept; // a stored formula on a base the operator may not see: base, operator, value
    };
    bool m_seesCost = true;
    Formula m_rows[kPriceFormulaRows];
    QPushButton *btnOK, *btnCancel;
};

} // namespace priceeditors

bool EditWareSalePrices(TWareSalePrices& prices)
{
    priceeditors::TfrmEditSalsPrice dialog;
    dialog.SetValues(prices);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    prices = dialog.Values();
    return true;
}

// The incoming content of record is not used as a starting point; the dialog opens on the stored
// configuration. Saving happens inside the OK click, so by the time ExecModal reports Accepted the
// formulas are already on the server.
bool EditPriceCreator(TPriceCreatorRecord& record)
{
    priceeditors::TfrmEditPriceCreator dialog;
    dialog.LoadConfig();
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    dialog.Fill(record);
    return true;
}
