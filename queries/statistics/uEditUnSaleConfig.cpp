/*
 * Lets the user set which quantity a sales percentage is based on, plus a percentage and a
 * discount threshold. EditUnsaleConfig loads the caller's values into the dialog, runs it, and
 * writes them back if Ok_Button set Confirmed. The caller keeps both thresholds as fractions while
 * the spin boxes show whole percents, so UnsaleSpinValue converts on the way in and a division by
 * 100 on the way out.
 */
#include "queries/statistics/uEditUnSaleConfig.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {
// Indexed in step with RadioButton1 to RadioButton4, so index 2 pairs RadioButton3 with 'E'.
// CheckedBasis and SetBasis both list the buttons in this order, and a reordering has to be made
// in all three places.
const char kBases[4] = {'B', 'N', 'E', 'O'};
}

TfrmEditUnSaleConfig::TfrmEditUnSaleConfig(QChar mode, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditUnSaleConfig"));
    // A mode other than 'F' gets the unsalable wording. The mode changes the title and the
    // direction of the percentage label (greater or less than), not the values handled.
    const bool best = mode == QLatin1Char('F');
    setWindowTitle(best ? QStringLiteral("畅销商品配置窗口") : QStringLiteral("滞销商品配置窗口"));
    auto* group = new QGroupBox(QStringLiteral("请选择做为计算销售百分比的基数"), this);
    auto* radios = new QVBoxLayout(group);
    RadioButton1 = new QRadioButton(QStringLiteral("本期进货为基数"), group);
    RadioButton2 = new QRadioButton(QStringLiteral("本期库存为基数"), group);
    RadioButton3 = new QRadioButton(QStringLiteral("上期库存+本期进货"), group);
    RadioButton4 = new QRadioButton(QStringLiteral("本期入库"), group);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        radios->addWidget(r);
    Percent_Label = new QLabel(best ? QStringLiteral("销售比例大于（0…100）%") : QStringLiteral("销售比例小于（0…100）%"), this);
    Discount_Label = new QLabel(QStringLiteral("销售折扣大于（0…100）%"), this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit2 = new QSpinBox(this);
    for (QSpinBox* s : {SpinEdit1, SpinEdit2})
        s->setRange(0, 100);
    auto* values = new QGridLayout;
    values->addWidget(Percent_Label, 0, 0);
    values->addWidget(SpinEdit1, 0, 1);
    values->addWidget(Discount_Label, 1, 0);
    values->addWidget(SpinEdit2, 1, 1);
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("退出"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(values);
    top->addLayout(buttons);
    connect(Ok_Button, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

QChar TfrmEditUnSaleConfig::CheckedBasis() const
{
    const QRadioButton* r[4] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i)
        if (r[i]->isChecked())
            return QLatin1Char(kBases[i]);
    return QChar();
}

// A letter outside kBases, the null character included, checks nothing. In a fresh dialog
// CheckedBasis then returns null until the user picks a button.
void TfrmEditUnSaleConfig::SetBasis(QChar basis)
{
    QRadioButton* r[4] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i)
        if (basis == QLatin1Char(kBases[i]))
            r[i]->setChecked(true);
}

// NaN, infinite and negative input gives 0, and anything above 100 percent gives 100. The rest is
// printed with nine decimals and cut at the point: 0.29 * 100 falls just under 29 in binary but
// prints as 29.000000000, giving 29, while 0.299 prints as 29.900000000 and also gives 29.
int UnsaleSpinValue(double fraction)
{
    const double v = fraction * 100.0;
    if (!std::isfinite(v) || v < 0)
        return 0;
    // The integer part of the value's 15-digit text: 0.29 shows 29, not 28.
    return v > 100 ? 100 : QString::number(v, 'f', 9).section(QLatin1Char('.'), 0, 0).toInt();
}

bool EditUnsaleConfig(QChar mode, QChar& basis, double& percent, double& discount)
{
    TfrmEditUnSaleConfig dlg(mode);
    dlg.SetBasis(basis);
    dlg.SpinEdit1->setValue(UnsaleSpinValue(percent));
    dlg.SpinEdit2->setValue(UnsaleSpinValue(discount));
    ExecModal(dlg);
    // Leaving by Cancel_Button or by closing the window keeps Confirmed false, so the caller's
    // three values stay untouched.
    if (!dlg.Confirmed)
        return false;
    if (!dlg.CheckedBasis().isNull())
        basis = dlg.CheckedBasis();
    // A shown 35 goes back as 0.35.
    percent = dlg.SpinEdit1->value() / 100.0;
    discount = dlg.SpinEdit2->value() / 100.0;
    return true;
}
