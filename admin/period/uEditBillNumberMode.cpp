/*
 * Edits how bill numbers are formed: a ten-part style for each bill type, system-wide rules, and
 * this workstation's machine number and counters. A tree choice reaches TimerTreeTimer, which sets
 * BillType and has LoadStyle fill the tabs and ShowSample format the result. Typing in a style
 * field sets Changed, which makes the next tree move offer a save; m_loading mutes that while code
 * fills the fields. SaveStyle writes just the part that belongs to the tab in front, and BillType
 * 0 stands for no bill type chosen.
 */
#include "admin/period/uEditBillNumberMode.h"

#include "admin/period/SetupWindow.h"

#include "bills/framework/BillFrameCalls.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace numberui {

const char* const kTokens[] = {"c",    "d",     "dd",     "ddd",    "dddd",    "ddddd", "dddddd", "m",      "mm",   "mmm",
                               "mmmm", "yy",    "yyyy",   "h",      "hh",      "n",     "nn",     "s",      "ss",   "z",
                               "zzz",  "t",     "tt",     "am/pm",  "a/p",     "ampm",  "[00]",   "[000]",  "[0000]", "[00000]"};
// Suggestions for the fields at odd indexes, kTokens serving the even ones. The double quotes
// belong to the part itself, and the Chinese text is UTF-8, hence fromUtf8 where these are added.
const char* const kWords[] = {"\"年\"", "\"月\"", "\"日\"", "\"上午\"", "\"下午\"", "-", "/", ":"};

// One radio group on the rules tab. An item's position is the value stored under param, so
// BillNumberIncrease = 2 selects 每日编号递增; reordering items would change the meaning of values
// already stored.
struct RuleDef {
    const char* param;
    const char* caption;
    std::initializer_list<const char*> items;
};
// Loops run over the size of this table while Rules holds five groups, so a sixth entry needs a
// larger Rules array first.
const RuleDef kRules[] = {
    {"BillNumberSeries", "规则一", {"一种单据连续编号", "所有单据连续编号"}},
    {"BillNumberEffect", "规则二", {"编号不能废弃，每次使用都要生效", "编号可以废弃，过账后才生效", "编号可以废弃，保存后才生效"}},
    {"BillNumberIncrease", "规则三", {"全年编号递增", "每月编号递增", "每日编号递增"}},
    {"BillNumberNewBill", "规则四", {"新开单时立即生成单据编号", "保存单据时再生成单据编号"}},
    {"BillNumberFrontNum", "规则五", {"单据号不使用本地机器号", "使用设置本地机器号打头", "使用IP地址末尾三位打头"}},
};

QString numberAsk(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// Turns a ServerError into -1, so that it does not travel out of the Qt slots that call this.
int callByName(const QString& name, const QVariantList& args)
{
    try {
        return ResultCode(CallServerByName(name, args));
    } catch (const ServerError&) {
        return -1;
    }
}

} // namespace numberui

TfrmEditBillNumberMode::TfrmEditBillNumberMode(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmEditBillNumberMode"));
    setWindowTitle(QStringLiteral("单据编号规则及样式"));
    adminsetup::PrepareSetupWindow(*this, {{"tbClear", QStringLiteral("流水号复位")}, {"tbSave", QStringLiteral("保存样式")}});
    QAction* clear = ToolItem(QStringLiteral("tbClear"));
    QAction* save = ToolItem(QStringLiteral("tbSave"));
    connect(clear, &QAction::triggered, this, &TfrmEditBillNumberMode::tbClearClick);
    connect(save, &QAction::triggered, this, &TfrmEditBillNumberMode::tbSaveClick);

    PageCtrl = new QTabWidget(SplitterTree);
    PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
    TabSheet1 = new QWidget(PageCtrl);
    auto* style = new QGridLayout(TabSheet1);
    for (int i = 0; i < 10; ++i) {
        auto* cb = new QComboBox(TabSheet1);
        cb->setObjectName(QStringLiteral("cb%1").arg(i + 1));
        cb->setEditable(true);
        cb->addItem(QString());
        if (i % 2 == 0)
            for (const char* t : numberui::kTokens)
                cb->addItem(QLatin1String(t));
        else
            for (const char* w : numberui::kWords)
                cb->addItem(QString::fromUtf8(w));
        cb->setCurrentIndex(0);
        Fields[size_t(i)] = cb;
        style->addWidget(new QLabel(QString::number(i + 1), TabSheet1), 0, i);
        style->addWidget(cb, 1, i);
        // Connected after the list is filled, so the filling raises no change. Later fills by code
        // are covered by m_loading; without it, loading a style would look like an edit and prompt
        // for a save.
        connect(cb, &QComboBox::editTextChanged, this, [this] {
            if (m_loading)
                return;
            Changed = true;
            ShowSample();
        });
    }
    lblSample = new QLabel(TabSheet1);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    style->addWidget(new QLabel(QStringLiteral("编号演示："), TabSheet1), 2, 0, 1, 2);
    style->addWidget(lblSample, 2, 2, 1, 8);
    edtCounter = new QLineEdit(TabSheet1);
    edtCounter->setObjectName(QStringLiteral("edtCounter"));
    // Nine digits give at most 999999999, which fits in an int, so toInt in sbNumberMaxClick
    // cannot overflow.
    edtCounter->setMaxLength(9);
    sbNumberMax = new QToolButton(TabSheet1);
    sbNumberMax->setText(QStringLiteral("变更流水号"));
    style->addWidget(new QLabel(QStringLiteral("当前流水号"), TabSheet1), 3, 0, 1, 2);
    style->addWidget(edtCounter, 3, 2, 1, 4);
    style->addWidget(sbNumberMax, 3, 6, 1, 2);
    style->setRowStretch(4, 1);
    connect(sbNumberMax, &QToolButton::clicked, this, &TfrmEditBillNumberMode::sbNumberMaxClick);

    TabSheet2 = new QWidget(PageCtrl);
    auto* rules = new QVBoxLayout(TabSheet2);
    for (size_t r = 0; r < std::size(numberui::kRules); ++r) {
        auto* group = new QGroupBox(QString::fromUtf8(numberui::kRules[r].caption), TabSheet2);
        auto* row = new QHBoxLayout(group);
        Rules[r] = new QButtonGroup(group);
        int id = 0;
        for (const char* item : numberui::kRules[r].items) {
            auto* b = new QRadioButton(QString::fromUtf8(item), group);
            // Ids count from 0 in item order; LoadStyle looks a button up by the stored value and
            // SaveStyle stores checkedId, so both depend on this numbering.
            Rules[r]->addButton(b, id++);
            row->addWidget(b);
        }
        rules->addWidget(group);
    }
    rules->addStretch();

    TabSheet3 = new QWidget(PageCtrl);
    auto* local = new QHBoxLayout(TabSheet3);
    edtMachine = new QLineEdit(TabSheet3);
    edtMachine->setObjectName(QStringLiteral("edtMachine"));
    edtMachine->setMaxLength(10);
    local->addWidget(new QLabel(QStringLiteral("本地机器号"), TabSheet3));
    local->addWidget(edtMachine);
    local->addStretch();

    PageCtrl->addTab(TabSheet1, QStringLiteral("样式"));
    PageCtrl->addTab(TabSheet2, QStringLiteral("统一规则"));
    PageCtrl->addTab(TabSheet3, QStringLiteral("本机设置"));
    PageCtrl->setCurrentWidget(TabSheet2);
    // The tab change above happens before PageCtrlChange is connected, so the save item is set by
    // hand to the state that handler would give for the rules tab.
    save->setEnabled(true);
    connect(PageCtrl, &QTabWidget::currentChanged, this, &TfrmEditBillNumberMode::PageCtrlChange);
    connect(TimerTree, &QTimer::timeout, this, &TfrmEditBillNumberMode::TimerTreeTimer);
    // The question has to come before TimerTreeTimer replaces BillType and the fields; until then
    // both still belong to the bill type being left.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (BillType != 0 && Changed
            && numberui::numberAsk(QStringLiteral("提示"), QStringLiteral("保存当前单据的编号样式吗？"), QStringLiteral("myyesno"),
                                   QStringLiteral("info"))
                   == QLatin1String("myok"))
            SaveStyle(BillType);
    });
}

void TfrmEditBillNumberMode::TimerTreeTimer()
{
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    BillType = 0;
    m_loading = true;
    for (QComboBox* cb : Fields)
        cb->setEditText(QString());
    m_loading = false;
    // A bill type's node carries its type; the root and the classes none.
    if (const int type = TreeRecord(node).IndexID; type > 0) {
        BillType = type;
        PageCtrl->setTabText(0, node->text(0) + QStringLiteral("样式"));
        LoadStyle(type);
        // LoadStyle fills the fields with the change handler muted, so the sample has to be
        // refreshed here.
        ShowSample();
        ToolItem(QStringLiteral("tbSave"))->setEnabled(true);
    } else {
        PageCtrl->setTabText(0, QStringLiteral("样式"));
        ToolItem(QStringLiteral("tbSave"))->setEnabled(PageCtrl->currentWidget() != TabSheet1);
    }
    Changed = false;
}

// With a bill type it loads style, rules, machine number and counter; with 0 the style and counter
// are left alone. Rules and machine number are read again on each call, so unsaved choices on
// those tabs are replaced.
void TfrmEditBillNumberMode::LoadStyle(int billType)
{
    m_loading = true;
    if (billType != 0) {
        PageCtrl->setCurrentWidget(TabSheet1);
        // The stored style alone: shown with the workstation prefix in front, each save would
        // carry that prefix into the style once more.
        TClientDataSet rows;
        QStringList parts;
        if (PrepareSQLInto(AttachToServer(rows), QStringLiteral("SELECT SNFormat FROM AAAAABQ WHERE BillType=%1").arg(billType)) >= 0
            && rows.RecordCount() > 0) {
            rows.First();
            const QString style = rows.Fields(0).AsString();
            // \r\n comes first in the pattern so that the pair counts as one break. Ten blank
            // fields are sent as nine separators, not as an empty string, so they split into ten
            // empty parts and do not bring back the default below.
            if (!style.isEmpty())
                parts = style.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        }
        // Default when the query fails or gives no style: quoted initials of the type's name, then
        // yyyy, mm, dd and [0000] with dashes between. These are nine parts, so the tenth field
        // gets the empty string that value(9) returns; parts after the tenth would be dropped.
        if (parts.isEmpty() && TreeView->currentItem())
            parts = QStringList{QLatin1Char('"') + ycb::GetPinYinInitials(ycb::GetBillTypeName(billType)) + QLatin1Char('"'),
                     QStringLiteral("-"), QStringLiteral("yyyy"), QStringLiteral("-"), QStringLiteral("mm"), QStringLiteral("-"),
                     QStringLiteral("dd"), QStringLiteral("-"), QStringLiteral("[0000]")};
        for (int i = 0; i < 10; ++i)
            Fields[size_t(i)]->setEditText(parts.value(i));
    }
    // A missing or non-numeric parameter reads as 0, the first option. A number with no matching
    // button leaves the group's selection as it is.
    for (size_t r = 0; r < std::size(numberui::kRules); ++r) {
        const int value = GetSysParam(QLatin1String(numberui::kRules[r].param), QStringLiteral("0")).trimmed().toInt();
        if (QAbstractButton* b = Rules[r]->button(value))
            b->setChecked(true);
    }
    edtMachine->setText(ReadClientIni(QStringLiteral("MachineNumber"), QString(), QStringLiteral("ClientConfig")));
    if (billType != 0)
        edtCounter->setText(QString::number(ycb::bills::frame::LastBillCounter(ycb::bills::frame::BillNumberPrefix(), billType)));
    m_loading = false;
}

// Blank fields are kept, so the result has nine separators between parts and part i returns to
// field i in LoadStyle. Fields yyyy, - and mm with seven blanks give those three parts followed by
// seven empty ones.
QString TfrmEditBillNumberMode::Style() const
{
    QStringList parts;
    for (const QComboBox* cb : Fields)
        parts << cb->currentText();
    return parts.join(QChar(13));
}

void TfrmEditBillNumberMode::ShowSample()
{
    lblSample->setText(ycb::FormatBillNumber(0, Style(), QDateTime::currentDateTime()));
}

void TfrmEditBillNumberMode::SaveStyle(int billType)
{
    if (PageCtrl->currentWidget() == TabSheet1 && billType != 0)
        numberui::callByName(QStringLiteral("SrvSaveBillNumberStyle"), {GetUserID(), GetCompanyID(), billType, Style(), 0});
    if (PageCtrl->currentWidget() == TabSheet2) {
        // checkedId is -1 when no button is selected; qMax stores that as 0, the first option.
        for (size_t r = 0; r < std::size(numberui::kRules); ++r)
            SetSysParam(QLatin1String(numberui::kRules[r].param), qMax(0, Rules[r]->checkedId()), QString());
        LoadSysParams();
    }
    if (PageCtrl->currentWidget() == TabSheet3)
        WriteClientIni(QStringLiteral("MachineNumber"), edtMachine->text(), QStringLiteral("ClientConfig"));
    Changed = false;
    numberui::numberAsk(QStringLiteral("提示"), QStringLiteral("保存成功！"), QStringLiteral("myok"), QString());
}

void TfrmEditBillNumberMode::tbSaveClick()
{
    SaveStyle(BillType);
}

void TfrmEditBillNumberMode::tbClearClick()
{
    if (numberui::numberAsk(QStringLiteral("警告"), QStringLiteral("将当前单据类型的编号计数器设置为'0',确定要继续吗？"),
                            QStringLiteral("myyesno"), QStringLiteral("warning"))
        != QLatin1String("myok"))
        return;
    numberui::callByName(QStringLiteral("SrvSetBillCounter"),
                         {GetUserID(), GetCompanyID(), ycb::bills::frame::BillNumberPrefix(), BillType, 0, 0});
}

void TfrmEditBillNumberMode::sbNumberMaxClick()
{
    if (BillType == 0
        || numberui::numberAsk(QStringLiteral("警告"), QStringLiteral("手动改变当前单据的流水号，请谨慎修改，确定要继续吗？"),
                               QStringLiteral("myyesno"), QStringLiteral("warning"))
               != QLatin1String("myok"))
        return;
    bool ok = false;
    int next = edtCounter->text().trimmed().toInt(&ok);
    // Blank, non-numeric, zero or negative input becomes 1: " 25 " gives 25, "abc" and "0" give 1.
    if (!ok || next < 1)
        next = 1;
    numberui::callByName(QStringLiteral("SrvSetBillCounter"),
                         {GetUserID(), GetCompanyID(), ycb::bills::frame::BillNumberPrefix(), BillType, next, 0});
}

void TfrmEditBillNumberMode::PageCtrlChange()
{
    // Saving needs a bill type on the style tab alone; rules and machine number can be saved with
    // BillType 0.
    ToolItem(QStringLiteral("tbSave"))->setEnabled(PageCtrl->currentWidget() != TabSheet1 || BillType != 0);
}

TfrmEditBillNumberMode* ShowBillNumberMode()
{
    // No parent owns the window: PrepareSetupWindow set WA_DeleteOnClose, so it frees itself on
    // closing and the returned pointer is valid only until then.
    auto* w = new TfrmEditBillNumberMode;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    w->TreeView->setCurrentItem(nullptr);
    w->ShowForm();
    QCoreApplication::processEvents();
    w->LoadStyle(0);
    return w;
}
