// The retail post options: date, warehouse, stock-out order, merge and save mode, read from and
// written back to the workstation's ini. Drafts only where the account set allows retail bills
// to be saved as drafts; one warehouse only under the clothing and baby-goods profiles.
#include "retail/settlement/uFilterRetailCFG.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace retailcfg {

// Constructor and done() share this ini section, so a Retail_ key has to be spelled the same in
// both places or a choice is not found again when the dialog next opens.
const QString kSection = QStringLiteral("ClientConfig");
constexpr int kOptionRetailDrafts = 97;

// A missing key reads as "0", and toInt() also turns text that is no number into 0, so the result
// is the first choice in both cases. The range is not checked here: a stored 9 comes back as 9 and
// is left to the caller.
int iniChoice(const char* key)
{
    return ReadClientIni(QString::fromLatin1(key), QStringLiteral("0"), kSection).trimmed().toInt();
}

bool oneStockProfile()
{
    const QString p = AppInfo().IndustryCode;
    return p == QLatin1String("FZ") || p == QLatin1String("MY");
}

} // namespace retailcfg

using namespace retailcfg;

TfrmFilterRetailCFG::TfrmFilterRetailCFG(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterRetailCFG"));
    setWindowTitle(QStringLiteral("零售单过账选项"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("此功能将零售类单据按不同的结算方式，结算为销售") + QStringLiteral("类单据，过账后产生库存变化。"), this));
    // Builds one row of radio buttons whose group ids are their positions in items. Those ids are
    // what the ini stores and what the accessors return, so reordering the captions changes the
    // meaning of saved settings. The returned layout lets the caller append further widgets to the
    // same box.
    auto group = [this, layout](const QString& caption, const QStringList& items, QButtonGroup*& buttons, QWidget** box = nullptr) {
        auto* g = new QGroupBox(caption, this);
        auto* h = new QHBoxLayout(g);
        buttons = new QButtonGroup(g);
        for (int i = 0; i < items.size(); ++i) {
            auto* r = new QRadioButton(items[i], g);
            buttons->addButton(r, i);
            h->addWidget(r);
        }
        layout->addWidget(g);
        if (box)
            *box = g;
        return h;
    };
    QHBoxLayout* dates = group(QStringLiteral("日期方式"), {QStringLiteral("单据日期"), QStringLiteral("设置日期")}, rgDateMode);
    dtpBillDate = new QDateEdit(GetBusinessDate(), this);
    dtpBillDate->setObjectName(QStringLiteral("dtpBillDate"));
    dtpBillDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpBillDate->setCalendarPopup(true);
    dates->addWidget(new QLabel(QStringLiteral("单据日期"), this));
    dates->addWidget(dtpBillDate);
    QHBoxLayout* stocks = group(QStringLiteral("仓库方式"), {QStringLiteral("单仓库"), QStringLiteral("多仓库")}, rgStockMode, &pnlStockMode);
    lblTransMode = new QLabel(QStringLiteral("货位方式"), this);
    cbxTransMode = new QComboBox(this);
    cbxTransMode->setObjectName(QStringLiteral("cbxTransMode"));
    cbxTransMode->addItems({QStringLiteral("低价先出"), QStringLiteral("先进先出"), QStringLiteral("后进先出")});
    // Adding to this layout makes both widgets children of the group box, so hiding pnlStockMode
    // hides them as well.
    stocks->addWidget(lblTransMode);
    stocks->addWidget(cbxTransMode);
    group(QStringLiteral("合并方式"), {QStringLiteral("不合并"), QStringLiteral("操作员"), QStringLiteral("经手人")}, rgByOperator);
    group(QStringLiteral("保存方式"), {QStringLiteral("过账单据"), QStringLiteral("保存草稿")}, rgSaveMode);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // An id without a button falls back to the first one. With two date choices, a stored 5 finds
    // no button and selects id 0.
    auto choose = [](QButtonGroup* g, int i) {
        if (QAbstractButton* b = g->button(i))
            b->setChecked(true);
        else
            g->button(0)->setChecked(true);
    };
    choose(rgDateMode, iniChoice("Retail_DateMode"));
    choose(rgStockMode, iniChoice("Retail_StockMode"));
    const int trans = iniChoice("Retail_TransMode");
    cbxTransMode->setCurrentIndex(trans >= 0 && trans < 3 ? trans : 0);
    choose(rgByOperator, iniChoice("Retail_ByOperator"));
    // When the option is off the stored value is ignored and 0 is selected; done() then writes
    // that 0 back.
    choose(rgSaveMode, SysOption(kOptionRetailDrafts) ? iniChoice("Retail_SaveMode") : 0);
    // This must follow the ini read of the stock mode, since it overrides that value. The group is
    // hidden but still checked, so StockMode() returns 0 and done() stores 0.
    if (oneStockProfile()) {
        choose(rgStockMode, 0);
        pnlStockMode->setVisible(false);
    }
    // idClicked is emitted for user clicks and not for setChecked(), so choose() above does not
    // trigger these slots; that is why refreshEnabled() is also called once at the end.
    connect(rgDateMode, &QButtonGroup::idClicked, this, [this] { refreshEnabled(); });
    connect(rgStockMode, &QButtonGroup::idClicked, this, [this] { refreshEnabled(); });
    // Choosing drafts while the option is off shows the message and puts the selection back to id
    // 0. Setting it from code emits no idClicked, so the slot does not run again.
    connect(rgSaveMode, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != 1 || SysOption(kOptionRetailDrafts))
            return;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("当前配置不允许零售单存为草稿！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        rgSaveMode->button(0)->setChecked(true);
    });
    refreshEnabled();
    FormCreate();
}

void TfrmFilterRetailCFG::refreshEnabled()
{
    // Disabling only blocks editing: SetDate() and TransMode() return their values in every mode,
    // so a caller has to look at DateMode() and StockMode() as well.
    dtpBillDate->setEnabled(DateMode() == 1);
    cbxTransMode->setEnabled(StockMode() == 1);
}

// checkedId() is -1 while no button is checked; qMax turns that into 0, the first choice.
int TfrmFilterRetailCFG::DateMode() const { return qMax(0, rgDateMode->checkedId()); }
int TfrmFilterRetailCFG::StockMode() const { return qMax(0, rgStockMode->checkedId()); }
int TfrmFilterRetailCFG::TransMode() const { return qMax(0, cbxTransMode->currentIndex()); }
int TfrmFilterRetailCFG::MergeMode() const { return qMax(0, rgByOperator->checkedId()); }
int TfrmFilterRetailCFG::SaveMode() const { return qMax(0, rgSaveMode->checkedId()); }
QString TfrmFilterRetailCFG::SetDate() const { return dtpBillDate->date().toString(Qt::ISODate); }

// accept() and reject() both end in done(), which makes this the one place to save. The chosen
// date is not stored; dtpBillDate starts from the business date each time.
void TfrmFilterRetailCFG::done(int result)
{
    // The choices are kept however the dialog ends.
    WriteClientIni(QStringLiteral("Retail_DateMode"), QString::number(DateMode()), kSection);
    WriteClientIni(QStringLiteral("Retail_StockMode"), QString::number(StockMode()), kSection);
    WriteClientIni(QStringLiteral("Retail_TransMode"), QString::number(TransMode()), kSection);
    WriteClientIni(QStringLiteral("Retail_ByOperator"), QString::number(MergeMode()), kSection);
    WriteClientIni(QStringLiteral("Retail_SaveMode"), QString::number(SaveMode()), kSection);
    TfrmBaseForm::done(result);
}
