// The item panel of the workshop board: one saved repair item of the current order, its progress,
// planned completion and hours (kept consistent with the begin time), begin and finish stamps,
// re-repair flag, and the job allotment of three groups with four mechanics and their shares.
// Everything is written into the repair grid's row; the row is stored by the board's 保存.
#include "repair/workshop/BillManage_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace workshoppanel {

// Repair-grid design columns and link columns of the panel's fields.
constexpr int kStepCol = 14, kUseCol = 16, kPlanQtyCol = 17, kStartCol = 18, kPlanOverCol = 19, kOverCol = 20;
constexpr int kGroupACol = 21, kWork1ANameCol = 22, kWork1AQtyCol = 23, kReRepairCol = 29, kMemoCol = 31, kSumToCol = 8;
constexpr int kRepairIdLink = 2;
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void panelSay(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

// Forwards the panel edits' focus, key and double-click events to the board.
class TPanelEvents : public QObject {
public:
    explicit TPanelEvents(TfrmBillManage_QX* board) : QObject(board), m_board(board) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::FocusIn: m_board->PanelEnter(w); break;
        case QEvent::FocusOut: m_board->PanelExit(w); break;
        case QEvent::MouseButtonDblClick:
            if (auto* edit = qobject_cast<TExEdit*>(w))
                m_board->PanelDblClick(edit);
            break;
        case QEvent::KeyPress:
            if (auto* edit = qobject_cast<TExEdit*>(w)) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    m_board->PanelKeyDown(edit, key);
                    return true;
                }
            }
            break;
        default: break;
        }
        return false;
    }

private:
    TfrmBillManage_QX* m_board;
};

QString hoursText(const QDateTime& later, const QDateTime& earlier)
{
    return RoundByKindText(1, HoursBetween_QX(later, earlier));
}

QString completionText(const QDateTime& begin, double hours)
{
    return begin.addSecs(qint64(qRound64(hours * 3600.0))).toString(kDateTimeFormat);
}

} // namespace workshoppanel

using namespace workshoppanel;

void TfrmBillManage_QX::buildItemPanel(QFrame* host)
{
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    ItemPanel = new QGroupBox(QStringLiteral("项目状态"), host);
    outer->addWidget(ItemPanel);
    auto* g = new QGridLayout(ItemPanel);
    auto* events = new TPanelEvents(this);
    const auto edit = [&](TExEdit*& e, const char* name, const QString& caption, int row, int col) {
        e = new TExEdit(ItemPanel);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(events);
        g->addWidget(new QLabel(caption, ItemPanel), row, col * 2);
        g->addWidget(e, row, col * 2 + 1);
    };
    edit(cbRepairStep, "cbRepairStep", QStringLiteral("项目进程"), 0, 0);
    edit(edtPlanOverDate, "edtPlanOverDate", QStringLiteral("计划完工"), 0, 1);
    edit(edtPlanQuantity, "edtPlanQuantity", QStringLiteral("计划时间"), 0, 2);
    edit(edtStartDate, "edtStartDate", QStringLiteral("开工时间"), 1, 0);
    edit(edtOverDate, "edtOverDate", QStringLiteral("完工时间"), 1, 1);
    edit(edtUseQuantity, "edtUseQuantity", QStringLiteral("考核工时"), 1, 2);
    cbGroup = new QComboBox(ItemPanel);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    cbGroup->addItems({QStringLiteral("班组1"), QStringLiteral("班组2"), QStringLiteral("班组3")});
    g->addWidget(cbGroup, 2, 0);
    cbGroupName = new TExEdit(ItemPanel);
    cbGroupName->setObjectName(QStringLiteral("cbGroupName"));
    cbGroupName->installEventFilter(events);
    g->addWidget(cbGroupName, 2, 1);
    const char* workCaptions[] = {"主修员", "辅修员一", "辅修员二", "辅修员三"};
    const char* shareCaptions[] = {"主修计提", "计提一", "计提二", "计提三"};
    for (int n = 0; n < 4; ++n) {
        edit(edtWork[size_t(n)], QStringLiteral("edtWork%1").arg(n + 1).toLatin1().constData(),
             QString::fromUtf8(workCaptions[n]), 3 + n, 0);
        edit(edtWorkQuantity[size_t(n)], QStringLiteral("edtWork%1Quantity").arg(n + 1).toLatin1().constData(),
             QString::fromUtf8(shareCaptions[n]), 3 + n, 1);
    }
    edit(edtMemo, "edtMemo", QStringLiteral("备注"), 7, 0);
    cbxReRepair = new QCheckBox(QStringLiteral("是否返修"), ItemPanel);
    cbxReRepair->setObjectName(QStringLiteral("cbxReRepair"));
    g->addWidget(cbxReRepair, 7, 2);
    btStart = new QPushButton(QStringLiteral("开工"), ItemPanel);
    btStart->setObjectName(QStringLiteral("btStart"));
    btOver = new QPushButton(QStringLiteral("完工"), ItemPanel);
    btOver->setObjectName(QStringLiteral("btOver"));
    btSave = new QPushButton(QStringLiteral("保存"), ItemPanel);
    btSave->setObjectName(QStringLiteral("btSave"));
    g->addWidget(btStart, 8, 1);
    g->addWidget(btOver, 8, 2);
    g->addWidget(btSave, 8, 3);
    connect(cbGroup, &QComboBox::currentIndexChanged, this, [this] { cbGroupChange(); });
    connect(cbxReRepair, &QCheckBox::clicked, this, [this] { cbxReRepairClick(); });
    connect(btStart, &QPushButton::clicked, this, [this] { AllBtClick(btStart); });
    connect(btOver, &QPushButton::clicked, this, [this] { AllBtClick(btOver); });
    connect(btSave, &QPushButton::clicked, this, [this] { SaveSectionClick(rgRepairItems); });
    // The group names come from the work-group list; choosing one allots the item.
    cbGroupName->OnButtonClick = [this](QObject*) {
        if (!cbGroupName->isEnabled())
            return;
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (TClientDataSet* groups = LoadBasicInfo_QX(QStringLiteral("GroupInfo"), QLatin1Char('C')))
            for (groups->First(); !groups->Eof(); groups->Next()) {
                const QString name = groups->FieldByName(QStringLiteral("班组名称")).AsString();
                menu->addAction(name, this, [this, name] { cbGroupNameSelectedData(name); });
            }
        menu->popup(cbGroupName->mapToGlobal(QPoint(0, cbGroupName->height())));
    };
}

// ---- the grid cells of the groups --------------------------------------------------------------

QString TfrmBillManage_QX::GroupField(int row, int group, char what, int mechanic) const
{
    TStringExGrid* link = RepairGrid->LinkGrid();
    const auto linkCell = [&](int col) { return link ? link->GetGridCell(col, row) : QString(); };
    switch (what) {
    case 'G': return group == 0 ? RepairGrid->GetGridCell(kGroupACol, row) : linkCell(group == 1 ? 9 : 10);
    case 'I': return linkCell(11 + group * 4 + mechanic - 1);
    case 'N':
        if (group == 0)
            return mechanic == 1 ? RepairGrid->GetGridCell(kWork1ANameCol, row) : linkCell(23 + mechanic - 2);
        return linkCell((group == 1 ? 26 : 30) + mechanic - 1);
    case 'Q':
        if (group == 0)
            return mechanic == 1 ? RepairGrid->GetGridCell(kWork1AQtyCol, row) : linkCell(34 + mechanic - 2);
        return linkCell((group == 1 ? 37 : 41) + mechanic - 1);
    default: return {};
    }
}

void TfrmBillManage_QX::SetGroupField(int row, int group, char what, int mechanic, const QString& text)
{
    switch (what) {
    case 'G':
        if (group == 0)
            setRowCell(kGroupACol, row, text);
        else
            setLinkCell(group == 1 ? 9 : 10, row, text);
        break;
    case 'I': setLinkCell(11 + group * 4 + mechanic - 1, row, text); break;
    case 'N':
        if (group == 0 && mechanic == 1)
            setRowCell(kWork1ANameCol, row, text);
        else
            setLinkCell(group == 0 ? 23 + mechanic - 2 : (group == 1 ? 26 : 30) + mechanic - 1, row, text);
        break;
    case 'Q':
        if (group == 0 && mechanic == 1)
            setRowCell(kWork1AQtyCol, row, text);
        else
            setLinkCell(group == 0 ? 34 + mechanic - 2 : (group == 1 ? 37 : 41) + mechanic - 1, row, text);
        break;
    default: break;
    }
}

void TfrmBillManage_QX::setRowCell(int col, int row, const QString& text) { RepairGrid->SetGridCell(col, row, text); }

void TfrmBillManage_QX::setLinkCell(int col, int row, const QString& text)
{
    if (TStringExGrid* link = RepairGrid->LinkGrid())
        link->SetGridCell(col, row, text);
}

int TfrmBillManage_QX::PanelRow() const
{
    const int row = RepairGrid->Row();
    TStringExGrid* link = RepairGrid->LinkGrid();
    if (BillID == 0 || !link || row < 1 || row >= link->RowCount())
        return 0;
    const QString id = link->GetGridCell(0, row);
    return IsBlank(id) || id == QLatin1String("0") ? 0 : row;
}

// ---- filling -----------------------------------------------------------------------------------

void TfrmBillManage_QX::ClearItemPanel()
{
    if (!ItemPanel)
        return;
    for (TExEdit* e : {cbRepairStep, cbGroupName, edtPlanOverDate, edtPlanQuantity, edtStartDate, edtOverDate,
                       edtUseQuantity, edtMemo})
        e->clear();
    for (size_t n = 0; n < 4; ++n) {
        edtWork[n]->clear();
        edtWorkQuantity[n]->clear();
    }
    const QSignalBlocker block(cbGroup);
    cbGroup->setCurrentIndex(0);
    ReRepairArmed = false;
    cbxReRepair->setChecked(false);
    ReRepairArmed = true;
}

void TfrmBillManage_QX::ShowItemPanel(int row)
{
    TStringExGrid* link = RepairGrid->LinkGrid();
    if (BillID == 0 || !link || row < 1 || row >= link->RowCount())
        return;
    const QString id = link->GetGridCell(0, row);
    if (IsBlank(id) || id == QLatin1String("0"))
        return;
    const auto cell = [&](int col) { return RepairGrid->GetGridCell(col, row); };
    cbRepairStep->setText(cell(kStepCol));
    edtPlanOverDate->setText(cell(kPlanOverCol));
    ReRepairArmed = false;
    cbxReRepair->setChecked(cell(kReRepairCol) == QLatin1String("1"));
    ReRepairArmed = true;
    edtStartDate->setText(cell(kStartCol));
    edtOverDate->setText(cell(kOverCol));
    edtPlanQuantity->setText(cell(kPlanQtyCol));
    edtUseQuantity->setText(cell(kUseCol));
    edtMemo->setText(cell(kMemoCol));
    const QSignalBlocker block(cbGroup);
    cbGroup->setCurrentIndex(0);
    cbGroupName->setText(GroupField(row, 0, 'G'));
    for (int n = 1; n <= 4; ++n) {
        edtWork[size_t(n - 1)]->setText(GroupField(row, 0, 'N', n));
        edtWorkQuantity[size_t(n - 1)]->setText(GroupField(row, 0, 'Q', n));
    }
}

void TfrmBillManage_QX::cbGroupChange()
{
    const int row = RepairGrid->Row();
    const int group = qMax(0, cbGroup->currentIndex());
    cbGroupName->setText(GroupField(row, group, 'G'));
    for (int n = 1; n <= 4; ++n) {
        edtWork[size_t(n - 1)]->setText(GroupField(row, group, 'N', n));
        edtWorkQuantity[size_t(n - 1)]->setText(GroupField(row, group, 'Q', n));
    }
}

// ---- editing -----------------------------------------------------------------------------------

void TfrmBillManage_QX::PanelEnter(QWidget* control)
{
    if (auto* e = qobject_cast<TExEdit*>(control))
        PanelTextAtEnter = e->text();
    ActiveControl = control;
}

void TfrmBillManage_QX::syncPlan(bool fromQuantity)
{
    const int row = PanelRow();
    const bool begun = !IsBlank(edtStartDate->text());
    // The planned hours count from the begin time: before the item is begun the two stand as
    // typed, so a completion planned for today does not turn into hours before now.
    if (fromQuantity) {
        if (IsBlank(edtPlanQuantity->text())) {
            edtPlanOverDate->clear();
        } else {
            const double hours = RoundByKind(1, ParseFloat(edtPlanQuantity->text()));
            edtPlanQuantity->setText(RoundByKindText(1, hours));
            if (begun)
                edtPlanOverDate->setText(completionText(StrToDateTimeOrNow(edtStartDate->text()), hours));
        }
    } else {
        if (IsBlank(edtPlanOverDate->text())) {
            edtPlanQuantity->clear();
        } else {
            edtPlanOverDate->setText(ReformatDateTimeText(edtPlanOverDate->text(), kDateTimeFormat));
            if (!IsBlank(edtPlanOverDate->text()) && begun)
                edtPlanQuantity->setText(
                    hoursText(StrToDateTimeOrNow(edtPlanOverDate->text()), StrToDateTimeOrNow(edtStartDate->text())));
        }
    }
    setRowCell(kPlanOverCol, row, edtPlanOverDate->text());
    setRowCell(kPlanQtyCol, row, edtPlanQuantity->text());
}

void TfrmBillManage_QX::PanelExit(QWidget* control)
{
    auto* e = qobject_cast<TExEdit*>(control);
    const int row = PanelRow();
    if (!e || row == 0 || !DetailEditable(rgRepairItems) || e->text() == PanelTextAtEnter)
        return;
    PanelTextAtEnter = e->text();
    const int group = qMax(0, cbGroup->currentIndex());
    GridModified[rgRepairItems] = true;
    if (e == cbRepairStep) {
        setRowCell(kStepCol, row, e->text());
    } else if (e == cbGroupName) {
        SetGroupField(row, group, 'G', 1, e->text());
    } else if (e == edtPlanOverDate) {
        syncPlan(false);
    } else if (e == edtPlanQuantity) {
        syncPlan(true);
    } else {
        for (int n = 1; n <= 4; ++n)
            if (e == edtWorkQuantity[size_t(n - 1)])
                SetGroupField(row, group, 'Q', n, RoundByKindText(1, ParseFloat(e->text())));
    }
}

void TfrmBillManage_QX::PanelDblClick(TExEdit* edit)
{
    const int row = PanelRow();
    if (row == 0 || !DetailEditable(rgRepairItems))
        return;
    int n = 0;
    for (int i = 1; i <= 4; ++i)
        if (edit == edtWork[size_t(i - 1)])
            n = i;
    if (n == 0)
        return;
    const QString search = edit->text() != PanelTextAtEnter ? edit->text() : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), search, QStringLiteral("00000"), QString(), 0, 0, picks) ||
        picks.isEmpty())
        return;
    const int group = qMax(0, cbGroup->currentIndex());
    edit->setText(picks.first().LongName);
    PanelTextAtEnter = edit->text();
    SetGroupField(row, group, 'I', n, picks.first().SelfID);
    SetGroupField(row, group, 'N', n, picks.first().LongName);
    GridModified[rgRepairItems] = true;
}

void TfrmBillManage_QX::PanelKeyDown(TExEdit* edit, int)
{
    bool mechanic = false;
    for (TExEdit* e : edtWork)
        mechanic = mechanic || e == edit;
    if (mechanic && (IsBlank(edit->text()) || edit->text() != PanelTextAtEnter))
        PanelDblClick(edit);
    focusNextChild();
}

void TfrmBillManage_QX::cbGroupNameSelectedData(const QString& name)
{
    const int row = RepairGrid->Row();
    const int group = qMax(0, cbGroup->currentIndex());
    cbGroupName->setText(name);
    SetGroupField(row, group, 'G', 1, name);
    GridModified[rgRepairItems] = true;
    QStringList conditions;
    TStringExGrid* link = RepairGrid->LinkGrid();
    const int repairId = link ? ParseInt(link->GetGridCell(kRepairIdLink, row)) : 0;
    if (repairId != 0)
        conditions << QStringLiteral("A.RepairID = %1").arg(repairId);
    if (!IsBlank(name)) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        conditions << QStringLiteral("A.GroupName LIKE '%%1%'").arg(quoted);
    }
    const QString filter = conditions.isEmpty() ? QString() : QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND "));
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('A'), nullptr, 0, picks, filter) || picks.isEmpty())
        return;
    const TBaseRecord_QX& rule = picks.first();
    const bool byHours = ParseInt(GetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString())) != 0;
    const double base = byHours ? ParseFloat(edtUseQuantity->text()) : ParseFloat(RepairGrid->GetGridCell(kSumToCol, row));
    const QString ids[] = {rule.Work1ID, rule.Work2ID, rule.Work3ID, rule.Work4ID};
    const QString names[] = {rule.Work1Name, rule.Work2Name, rule.Work3Name, rule.Work4Name};
    const double pers[] = {rule.Work1Per, rule.Work2Per, rule.Work3Per, rule.Work4Per};
    for (int n = 1; n <= 4; ++n) {
        const QString share = RoundByKindText(1, base * pers[n - 1] / 100.0);
        edtWork[size_t(n - 1)]->setText(names[n - 1]);
        edtWorkQuantity[size_t(n - 1)]->setText(share);
        SetGroupField(row, group, 'I', n, ids[n - 1]);
        SetGroupField(row, group, 'N', n, names[n - 1]);
        SetGroupField(row, group, 'Q', n, share);
    }
}

void TfrmBillManage_QX::AllBtClick(QPushButton* button)
{
    if (BillID == 0) {
        panelSay(QStringLiteral("请选择单据！"));
        return;
    }
    const int row = PanelRow();
    if (row == 0) {
        panelSay(QStringLiteral("请选择维修项目！"));
        return;
    }
    const QString now = QDateTime::currentDateTime().toString(kDateTimeFormat);
    if (button == btStart) {
        edtStartDate->setText(now);
        setRowCell(kStartCol, row, now);
        const QDateTime begin = StrToDateTimeOrNow(now);
        const bool planned = !IsBlank(edtPlanOverDate->text());
        if (planned && StrToDateTimeOrNow(edtPlanOverDate->text()) >= begin) {
            edtPlanQuantity->setText(hoursText(StrToDateTimeOrNow(edtPlanOverDate->text()), begin));
        } else {
            // A completion left before the begin (the reception time it defaults to) would plan
            // negative hours: it follows from the begin with the planned hours, else the item's
            // assessed hours.
            const double typed = ParseFloat(edtPlanQuantity->text());
            const double hours = RoundByKind(1, typed > 0 ? typed : qMax(0.0, ParseFloat(edtUseQuantity->text())));
            if (planned || hours > 0) {
                edtPlanOverDate->setText(completionText(begin, hours));
                edtPlanQuantity->setText(RoundByKindText(1, hours));
                setRowCell(kPlanOverCol, row, edtPlanOverDate->text());
            }
        }
        setRowCell(kPlanQtyCol, row, edtPlanQuantity->text());
    } else {
        edtOverDate->setText(now);
        cbRepairStep->setText(QStringLiteral("完工"));
        setRowCell(kOverCol, row, now);
        setRowCell(kStepCol, row, QStringLiteral("完工"));
    }
    GridModified[rgRepairItems] = true;
}

// A planned completion before the begin time gives negative hours, which no plan can take.
bool TfrmBillManage_QX::planTimesValid(TStringExGrid* grid)
{
    for (int r = 1; grid && r < grid->RowCount(); ++r) {
        if (ParseFloat(grid->GetGridCell(kPlanQtyCol, r)) >= 0)
            continue;
        panelSay(QStringLiteral("第%1行 计划时间不能小于0：计划完工不能早于开工时间！").arg(r));
        return false;
    }
    return true;
}

void TfrmBillManage_QX::cbxReRepairClick()
{
    if (!ReRepairArmed)
        return;
    if (BillID == 0) {
        panelSay(QStringLiteral("请选择单据！"));
        return;
    }
    if (const int row = PanelRow())
        setRowCell(kReRepairCol, row, cbxReRepair->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
