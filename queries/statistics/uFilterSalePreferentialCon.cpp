/*
 * Collects an optional partner, employee and warehouse for the sales preferential statistics.
 * Three parallel rows, addressed by index 0 to 2, share one pick method that writes straight into
 * Conditions. A row's button clears its name and lists everything, while Enter searches with the
 * typed text; both then go through PickCondition. SelectPreferentialCondition copies the whole
 * structure out only after OK.
 */
#include "queries/statistics/uFilterSalePreferentialCon.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The position is the row index: 0 partner, 1 employee, 2 warehouse. Captions, object names,
// edits() and the choices in PickCondition follow the same order, so a change here has to be made
// in all of them.
constexpr char kKinds[3] = {'B', 'E', 'K'};
}

TfrmFilterSalePreferentialCon::TfrmFilterSalePreferentialCon(const QString& kind, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSalePreferentialCon"));
    setWindowTitle(QStringLiteral("条件选择"));
    GroupBox1 = new QGroupBox(QStringLiteral("选择查询条件(默认为全部)"), this);
    auto* grid = new QGridLayout(GroupBox1);
    const char* const captions[3] = {"单位：", "职员：", "仓库："};
    const char* const names[3] = {"edtClientInfo", "edtEType", "edtKType"};
    // Addresses of the member pointers, so that the loop can create the widgets and store them in
    // the named members.
    QLabel** labels[3] = {&lblClientInfo, &lblEType, &lblKType};
    TExEdit** fields[3] = {&edtClientInfo, &edtEType, &edtKType};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(captions[i]), GroupBox1);
        TExEdit* e = *fields[i] = new TExEdit(GroupBox1);
        e->setObjectName(QLatin1String(names[i]));
        e->Button().SetVisible(true);
        e->setMinimumWidth(240);
        e->installEventFilter(this);
        // The index is captured by value because the handler runs long after the loop variable is
        // gone.
        e->OnButtonClick = [this, i](QObject*) {
            // The button starts from an empty name: the whole list.
            (i == 0 ? Conditions.ClientName : i == 1 ? Conditions.ETypeName : Conditions.KTypeName).clear();
            PickCondition(i);
        };
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(e, i, 1);
        // The report's own kind is its rows: no condition on it.
        const bool own = kind.size() == 1 && kind.at(0).toLatin1() == kKinds[i];
        (*labels[i])->setVisible(!own);
        // A hidden row is still created, so edits() has no null entry. Kind "E" matches index 1
        // and hides the employee row; "D" matches none and leaves all three visible.
        e->setVisible(!own);
    }
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a dialog, push buttons are auto-default and could be triggered by Enter; here that key
    // belongs to the search.
    for (QPushButton* b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(GroupBox1);
    top->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmFilterSalePreferentialCon::PickCondition(int which)
{
    // Both are references into Conditions, so the assignments below change the stored condition
    // directly.
    QString& id = which == 0 ? Conditions.ClientID : which == 1 ? Conditions.ETypeID : Conditions.KTypeID;
    QString& name = which == 0 ? Conditions.ClientName : which == 1 ? Conditions.ETypeName : Conditions.KTypeName;
    // The ID is dropped before the picker opens, so a refused pick cannot leave the ID of an
    // earlier choice behind. The name is kept because it is the search text.
    id.clear();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char(kKinds[which]), QLatin1Char('8'), name, QString(), QString(), 0, 8, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    name = picks.first().LongName;
    edits()[size_t(which)]->setText(name);
    // Reached only after a successful pick; otherwise the focus stays, and the user can correct
    // the text and try again.
    focusNextChild();
}

void TfrmFilterSalePreferentialCon::btnOKClick()
{
    Confirmed = true;
    accept();
}

void TfrmFilterSalePreferentialCon::btnCancelClick()
{
    Confirmed = false;
    reject();
}

bool TfrmFilterSalePreferentialCon::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != edits()[size_t(i)])
            continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Calling the button's own handler gives a double click the same start from an empty
            // name.
            edits()[size_t(i)]->OnButtonClick(watched);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter searches with what was typed.
                (i == 0 ? Conditions.ClientName : i == 1 ? Conditions.ETypeName : Conditions.KTypeName) = edits()[size_t(i)]->text();
                PickCondition(i);
                return true;
            }
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectPreferentialCondition(const QString& kind, TSPConditions& conditions)
{
    // The dialog begins with empty conditions, not with the caller's. On OK the assignment below
    // replaces all six fields, so rows left untouched come back empty.
    TfrmFilterSalePreferentialCon dlg(kind);
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    conditions = dlg.Conditions;
    return true;
}
