/*
 * Lets the user tick the bill types a statistic counts and returns their numbers in nine fixed
 * slots. A slot's position ties together its check box, its type number and its ini key.
 * SelectStatBillTypes sets the boxes, runs the dialog and copies the result out only if it was
 * confirmed, while done() stores the ticks on the way out.
 */
#include "queries/statistics/uSelectBuySaleVch.h"

#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/util/IniFile.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace buysalevch {
namespace {

// One slot of the dialog; type 0 marks an unused slot, whose box is hidden and never saved.
struct VchBox {
    const char* caption;
    int type;
};
// The position is what the ini file remembers: entry 0 is stored as SelectBillType1. Reordering
// the entries would apply a stored tick to a different bill type.
const VchBox kBuyBoxes[9] = {{"估价入库单", 122}, {"进货入库单", 112}, {"进货退货单", 113}, {"借转进货单", 163}, {"受托结算单", 156},
                             {"进货换货单", 119}, {"配送入库单", 224}, {"配送入库退货单", 225}, {"费用分摊单", 150}};
// The empty last entry pads the table to nine, the count every loop here runs to for either table.
const VchBox kSaleBoxes[9] = {{"销售出库单", 115}, {"销售退货单", 116}, {"借转销售单", 166}, {"委托结算单", 152}, {"销售组合单", 121},
                              {"销售换货单", 120}, {"配送出库单", 226}, {"配送出库退货单", 227}, {"", 0}};

// 'B', 'I' and 'J' use the purchase table; every other letter falls to the sales table.
bool buyMode(QChar m) { return m == QLatin1Char('B') || m == QLatin1Char('I') || m == QLatin1Char('J'); }

// Mode 'B' gives "SelectBillTypeBoxB", so modes that share a table still remember their ticks
// apart.
QString section(QChar mode) { return QStringLiteral("SelectBillTypeBox") + mode; }

} // namespace
} // namespace buysalevch

TfrmSelectBuySaleVch::TfrmSelectBuySaleVch(QChar mode, QWidget* parent) : TfrmBaseForm(parent), Mode(mode)
{
    setObjectName(QStringLiteral("frmSelectBuySaleVch"));
    setWindowTitle(QStringLiteral("选择单据"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("单据类型"), this);
    auto* boxes = new QVBoxLayout(group);
    const auto* defs = buysalevch::buyMode(mode) ? buysalevch::kBuyBoxes : buysalevch::kSaleBoxes;
    for (int i = 0; i < 9; ++i) {
        VchSelect_Box[size_t(i)] = new QCheckBox(QString::fromUtf8(defs[i].caption), group);
        VchSelect_Box[size_t(i)]->setObjectName(QStringLiteral("VchSelect_Box%1").arg(i + 1));
        VchSelect_Box[size_t(i)]->setVisible(defs[i].type != 0);
        BoxTypes[size_t(i)] = defs[i].type;
        boxes->addWidget(VchSelect_Box[size_t(i)]);
    }
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Cancel_Button = new QPushButton(QStringLiteral("退出"), this);
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    root->addLayout(buttons);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmSelectBuySaleVch::OkActionExecute);
    connect(Cancel_Button, &QPushButton::clicked, this, &TfrmSelectBuySaleVch::CloseActionExecute);
}

// SelectStatBillTypes looks at Confirmed and not at the dialog's result code; a way out that skips
// this slot leaves it at false.
void TfrmSelectBuySaleVch::OkActionExecute()
{
    Confirmed = true;
    accept();
}

void TfrmSelectBuySaleVch::CloseActionExecute()
{
    Confirmed = false;
    reject();
}

// QDialog sends accept() and reject() through done(), so one override catches both. After a cancel
// the ticks are therefore remembered, although the caller's types stay as they were.
void TfrmSelectBuySaleVch::done(int r)
{
    // Both ways out keep the boxes' state for the next time. Every write replaces the whole file
    // on disk and waits for it: the boxes that changed are written at once, none if none did.
    TIniFile ini(GetClientIniPath(), false);
    const QString section = buysalevch::section(Mode);
    bool changed = false;
    for (int i = 0; i < 9; ++i) {
        if (BoxTypes[size_t(i)] == 0)
            continue;
        const QString key = QStringLiteral("SelectBillType%1").arg(i + 1);
        const QString value = VchSelect_Box[size_t(i)]->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        // A missing key is written whatever its box shows, so the first close fills in the whole
        // section for this mode.
        if (!ini.ValueExists(section, key) || ini.ReadString(section, key) != value) {
            ini.WriteString(section, key, value);
            changed = true;
        }
    }
    if (changed)
        ini.UpdateFile();
    TfrmBaseForm::done(r);
}

bool SelectStatBillTypes(QChar mode, std::array<int, 9>& types)
{
    TfrmSelectBuySaleVch dlg(mode);
    for (int i = 0; i < 9; ++i) {
        // For a used slot the ini value replaces this preset, with "True" as the fallback for a
        // missing key; the preset lasts only in the hidden slots.
        dlg.VchSelect_Box[size_t(i)]->setChecked(types[size_t(i)] > 0);
        if (dlg.BoxTypes[size_t(i)] != 0)
            dlg.VchSelect_Box[size_t(i)]->setChecked(
                ReadClientIni(QStringLiteral("SelectBillType%1").arg(i + 1), QStringLiteral("True"), buysalevch::section(mode))
                    .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    // In a sales mode with only the first two boxes offered as ticked and unticked, the result
    // starts 115, 0. Unused slots come out as 0 even when their hidden box is checked, because
    // their type is 0.
    for (int i = 0; i < 9; ++i)
        types[size_t(i)] = dlg.VchSelect_Box[size_t(i)]->isChecked() ? dlg.BoxTypes[size_t(i)] : 0;
    return true;
}
