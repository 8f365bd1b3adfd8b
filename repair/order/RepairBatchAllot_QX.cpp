#include "repair/order/RepairBatchAllot_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"
#include "repair/order/RepairBillMenus_QX.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Where each value sits in the row: grid columns, and link-grid columns for the rest.
struct TAllotCells {
    int group, step, workType, mainName, mainQuantity;
    int idLink, nameLink, quantityLink; // the first of four ids; of three assistants
    int hoursBase, amountBase;
};

const TAllotCells& cellsOf(int kind)
{
    static const TAllotCells items{21, 14, 5, 22, 23, 11, 23, 34, 16, 8};
    static const TAllotCells free{13, 9, 8, 14, 15, 8, 20, 31, 11, 18};
    return kind == 2 ? items : free;
}

} // namespace

TfrmBatchAllot_QX::TfrmBatchAllot_QX(TStringExGrid* grid, int row, int gridKind, QWidget* parent)
    : QDialog(parent), m_grid(grid), m_row(row), m_kind(gridKind)
{
    setObjectName(QStringLiteral("TfrmBatchAllot_QX"));
    setWindowTitle(QStringLiteral("维修派工"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    box->addLayout(form);
    const char* lists[] = {"WorkTypeInfo", "GroupInfo", "RepairStepInfo"};
    const char* columns[] = {"工种名称", "班组名称", "进程名称"};
    const char* names[] = {"edtWorkType", "edtGroup", "edtRepairStep"};
    const char* captions[] = {"工    种", "班    组", "项目进程"};
    TExComboBox** combos[] = {&edtWorkType, &edtGroup, &edtRepairStep};
    for (int i = 0; i < 3; ++i) {
        auto* c = new TExComboBox(this);
        c->setObjectName(QLatin1String(names[i]));
        c->SetExStyle(ecsGrid);
        c->ColText = QString::fromUtf8(columns[i]);
        const QString list = QLatin1String(lists[i]);
        c->OnBeforLoadData = [this, c, list, i](QObject*) {
            m_lists[size_t(i)].SetData(LoadBasicInfo_QX(list));
            c->SetDataSet(m_lists[size_t(i)].Data() ? &m_lists[size_t(i)] : nullptr);
        };
        form->addRow(QString::fromUtf8(captions[i]), c);
        *combos[i] = c;
    }
    edtGroup->OnSelectedData = [this](QObject*) { GroupChosen(); };
    const char* workers[] = {"主 修 员", "辅修员一", "辅修员二", "辅修员三"};
    for (int n = 0; n < 4; ++n) {
        auto* line = new QHBoxLayout;
        auto* e = new TExEdit(this);
        e->setObjectName(QStringLiteral("edtWork%1").arg(n + 1));
        e->Button().SetVisible(true);
        e->OnButtonClick = [this, n](QObject*) { PickRepairer(n); };
        e->installEventFilter(this);
        auto* q = new QLineEdit(QStringLiteral("0"), this);
        q->setObjectName(QStringLiteral("edtWork%1Quantity").arg(n + 1));
        line->addWidget(e);
        line->addWidget(new QLabel(QStringLiteral("计    提"), this));
        line->addWidget(q);
        form->addRow(QString::fromUtf8(workers[n]), line);
        edtWork[size_t(n)] = e;
        edtWorkQuantity[size_t(n)] = q;
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TfrmBatchAllot_QX::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_row > 0)
        preset();
}

bool TfrmBatchAllot_QX::eventFilter(QObject* watched, QEvent* event)
{
    for (int n = 0; n < 4; ++n) {
        if (watched != edtWork[size_t(n)])
            continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            PickRepairer(n);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickRepairer(n);
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBatchAllot_QX::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmBatchAllot_QX::preset()
{
    const TAllotCells& c = cellsOf(m_kind);
    edtGroup->setText(m_grid->GetGridCell(c.group, m_row));
    edtRepairStep->setText(m_grid->GetGridCell(c.step, m_row));
    edtWorkType->setText(m_grid->GetGridCell(c.workType, m_row));
    edtWork[0]->setText(m_grid->GetGridCell(c.mainName, m_row));
    edtWorkQuantity[0]->setText(m_grid->GetGridCell(c.mainQuantity, m_row));
    for (int n = 0; n < 4; ++n)
        WorkID[size_t(n)] = RepairLinkCell_QX(m_grid, c.idLink + n, m_row);
    for (int n = 1; n < 4; ++n) {
        edtWork[size_t(n)]->setText(RepairLinkCell_QX(m_grid, c.nameLink + n - 1, m_row));
        edtWorkQuantity[size_t(n)]->setText(RepairLinkCell_QX(m_grid, c.quantityLink + n - 1, m_row));
    }
    for (int n = 0; n < 4; ++n)
        m_entryText[size_t(n)] = edtWork[size_t(n)]->text();
}

void TfrmBatchAllot_QX::PickRepairer(int n)
{
    TExEdit* e = edtWork[size_t(n)];
    const QString search = e->text() != m_entryText[size_t(n)] ? e->text() : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), SysOption(5) ? QLatin1Char('1') : QLatin1Char('2'), search,
                     QStringLiteral("00000"), QString(), 0, 0, picks) ||
        picks.isEmpty())
        return;
    e->setText(picks.first().LongName);
    m_entryText[size_t(n)] = e->text();
    WorkID[size_t(n)] = picks.first().SelfID;
}

void TfrmBatchAllot_QX::GroupChosen()
{
    if (m_row <= 0)
        return;
    const TAllotCells& c = cellsOf(m_kind);
    QString filter;
    if (const qint64 item = ParseInt(RepairLinkCell_QX(m_grid, 2, m_row)); item != 0)
        filter += QStringLiteral(" AND A.RepairID = %1").arg(item);
    if (!IsBlank(edtGroup->text())) {
        QString quoted = edtGroup->text();
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        filter += QStringLiteral(" AND A.GroupName LIKE '%%1%' ").arg(quoted);
    }
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('A'), nullptr, 1, picks, filter) || picks.isEmpty())
        return;
    const TBaseRecord_QX& rule = picks.first();
    const bool byHours = ParseInt(GetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString())) != 0;
    const double base = ParseFloat(m_grid->GetGridCell(byHours ? c.hoursBase : c.amountBase, m_row));
    const QString ids[] = {rule.Work1ID, rule.Work2ID, rule.Work3ID, rule.Work4ID};
    const QString names[] = {rule.Work1Name, rule.Work2Name, rule.Work3Name, rule.Work4Name};
    const double shares[] = {rule.Work1Per, rule.Work2Per, rule.Work3Per, rule.Work4Per};
    for (int n = 0; n < 4; ++n) {
        edtWork[size_t(n)]->setText(names[n]);
        m_entryText[size_t(n)] = names[n];
        WorkID[size_t(n)] = ids[n];
        edtWorkQuantity[size_t(n)]->setText(RoundByKindText(1, base * shares[n] / 100.0));
    }
}

void TfrmBatchAllot_QX::writeRow(int row)
{
    const TAllotCells& c = cellsOf(m_kind);
    TStringExGrid* link = m_grid->LinkGrid();
    m_grid->SetGridCell(c.group, row, edtGroup->text());
    m_grid->SetGridCell(c.step, row, edtRepairStep->text());
    m_grid->SetGridCell(c.workType, row, edtWorkType->text());
    m_grid->SetGridCell(c.mainName, row, edtWork[0]->text());
    m_grid->SetGridCell(c.mainQuantity, row, edtWorkQuantity[0]->text());
    for (int n = 0; n < 4; ++n)
        link->SetGridCell(c.idLink + n, row, WorkID[size_t(n)]);
    for (int n = 1; n < 4; ++n) {
        link->SetGridCell(c.nameLink + n - 1, row, edtWork[size_t(n)]->text());
        link->SetGridCell(c.quantityLink + n - 1, row, edtWorkQuantity[size_t(n)]->text());
    }
}

void TfrmBatchAllot_QX::Confirm()
{
    if (m_grid->LinkGrid()) {
        const int first = m_row > 0 ? m_row : 1;
        const int last = m_row > 0 ? m_row : m_grid->RowCount() - 1;
        for (int r = first; r <= last && r < m_grid->RowCount(); ++r)
            if (RepairRowHasId_QX(m_grid, r))
                writeRow(r);
    }
    Confirmed = true;
    accept();
}

bool ShowBatchAllot(TStringExGrid* grid, int row, int, int, int gridKind, const TBillMasterRecord&)
{
    if (!grid || (row > 0 && !RepairRowHasId_QX(grid, row)))
        return false;
    TfrmBatchAllot_QX d(grid, row, gridKind);
    ExecModal(d);
    return d.Confirmed;
}
