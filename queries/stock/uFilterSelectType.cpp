/*
 * Lets the user pick filter records on one of four tab pages and returns their IDs. Each edit is
 * registered with a definition that names its selection kind and its slot in Slots; edits on
 * different pages share slots, so the caller reads the same six values whatever page was used.
 * Setup must run before the dialog is shown, as it chooses the visible pages. ChooseFor fills a
 * slot, emptying an edit clears it, and confirming tidies the current page and checks the
 * department.
 */
#include "queries/stock/uFilterSelectType.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kEmptyDepartmentRight = 591; // 报表条件允许空部门
}

TfrmFilterSelectType::TfrmFilterSelectType(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSelectType"));
    setWindowTitle(QStringLiteral("过滤条件"));
    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);
    // The tab widget takes ownership of the sheet. The order of these calls fixes the page indexes
    // 0 to 3 that Setup and OkActionExecute use.
    auto page = [this](const char* name) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), sheet);
        auto* outer = new QVBoxLayout(sheet);
        outer->addWidget(box);
        auto* grid = new QGridLayout(box);
        PageControl1->addTab(sheet, QStringLiteral("过滤方式"));
        return std::pair{sheet, grid};
    };
    auto [p1, g1] = page("TabSheet1");
    EditB = addEdit(p1, g1, 0, QStringLiteral("往来单位："), "EditB", {QLatin1Char('B'), sPartner});
    EditP = addEdit(p1, g1, 1, QStringLiteral("库存商品："), "EditP", {QLatin1Char('P'), sGoods});
    EditE = addEdit(p1, g1, 2, QStringLiteral("公司职员："), "EditE", {QLatin1Char('E'), sEmployee});
    EditK = addEdit(p1, g1, 3, QStringLiteral("存货仓库："), "EditK", {QLatin1Char('K'), sWarehouse});
    EditD = addEdit(p1, g1, 4, QStringLiteral("部　　门："), "EditD", {QLatin1Char('D'), sDepartment});
    auto [p2, g2] = page("TabSheet2");
    // Incoming warehouses have a slot of their own, while the outgoing one shares sWarehouse with
    // EditK of the first page.
    InStock_Edit = addEdit(p2, g2, 0, QStringLiteral("入库仓库："), "InStock_Edit", {QLatin1Char('K'), sInWarehouse});
    OutStock_Edit = addEdit(p2, g2, 1, QStringLiteral("出库仓库："), "OutStock_Edit", {QLatin1Char('K'), sWarehouse});
    PersonInfo_Edit = addEdit(p2, g2, 2, QStringLiteral("公司职员："), "PersonInfo_Edit", {QLatin1Char('E'), sEmployee});
    BranchInfo_Edit = addEdit(p2, g2, 3, QStringLiteral("部　　门："), "BranchInfo_Edit", {QLatin1Char('D'), sDepartment});
    auto [p3, g3] = page("TabSheet3");
    // The true marks a position: ChooseFor asks for a warehouse first, and the slot then receives
    // the ID of the position, not of the warehouse.
    InPosition_Edit = addEdit(p3, g3, 0, QStringLiteral("收货货位："), "InPosition_Edit", {QLatin1Char('O'), sInWarehouse, true});
    OutPosition_Edit = addEdit(p3, g3, 1, QStringLiteral("出货货位："), "OutPosition_Edit", {QLatin1Char('O'), sWarehouse, true});
    PersonInfo1_Edit = addEdit(p3, g3, 2, QStringLiteral("公司职员："), "PersonInfo1_Edit", {QLatin1Char('E'), sEmployee});
    BranchInfo1_Edit = addEdit(p3, g3, 3, QStringLiteral("部　　门："), "BranchInfo1_Edit", {QLatin1Char('D'), sDepartment});
    auto [p4, g4] = page("TabSheet4");
    EditP1 = addEdit(p4, g4, 0, QStringLiteral("库存商品："), "EditP1", {QLatin1Char('P'), sGoods});
    EditE1 = addEdit(p4, g4, 1, QStringLiteral("公司职员："), "EditE1", {QLatin1Char('E'), sEmployee});
    EditK1 = addEdit(p4, g4, 2, QStringLiteral("存货仓库："), "EditK1", {QLatin1Char('K'), sWarehouse});
    // The supplier shares the partner slot, but its sub-kind 2 keeps ChooseFor from replacing its
    // kind with PartnerKind.
    EditG = addEdit(p4, g4, 3, QStringLiteral("供 应 商："), "EditG", {QLatin1Char('B'), sPartner, false, 2});
    EditD1 = addEdit(p4, g4, 4, QStringLiteral("部　　门："), "EditD1", {QLatin1Char('D'), sDepartment});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("取消"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    root->addLayout(buttons);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmFilterSelectType::OkActionExecute);
    connect(Cancel_Button, &QPushButton::clicked, this, [this] {
        OKFlag = false;
        reject();
    });
    FormCreate();
}

// Builds one labelled edit and registers it in m_defs and m_labels. The event filter, ChooseFor
// and the clearing code look edits up there, so an edit made any other way would take no part in
// the selection.
TExEdit* TfrmFilterSelectType::addEdit(QWidget* page, QGridLayout* grid, int row, const QString& label, const char* name,
                                       EditDef def)
{
    auto* l = new QLabel(label, page);
    auto* e = new TExEdit(page);
    e->setObjectName(QLatin1String(name));
    e->Button().SetVisible(true);
    // The button resets SelectMode first, so a '2' left by a pending Enter does not affect this
    // selection.
    e->OnButtonClick = [this, e](QObject*) {
        SelectMode = QLatin1Char('0');
        ChooseFor(e);
    };
    e->installEventFilter(this);
    // Erasing a name removes its condition.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
        if (e->text().isEmpty())
            Slots[m_defs.value(e).slot].clear();
    });
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    m_defs.insert(e, def);
    m_labels.insert(e, l);
    return e;
}

bool TfrmFilterSelectType::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<TExEdit*>(watched);
    if (e && m_defs.contains(e)) {
        // The preceding mouse press has already set SelectMode to '0'. Returning true keeps the
        // double click from also selecting a word in the edit.
        if (event->type() == QEvent::MouseButtonDblClick) {
            ChooseFor(e);
            SelectMode = QLatin1Char('0');
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            SelectMode = QLatin1Char('0');
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The selection opens with the typed text once the key has been handled.
                SelectMode = QLatin1Char('2');
                // Deferring the call lets this handler finish before a modal selection opens.
                // SelectMode has to stay '2' until then and is reset only after ChooseFor has used
                // it. With the dialog as context, the call is dropped if the dialog is gone.
                QTimer::singleShot(0, this, [this, e] {
                    ChooseFor(e);
                    SelectMode = QLatin1Char('0');
                });
                focusNextChild();
                return true;
            }
            SelectMode = QLatin1Char('0');
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Opens the selection for one edit and stores the first record picked: its ID in the slot, its
// name in the edit. Cancelling or picking nothing returns early and leaves both as they were.
void TfrmFilterSelectType::ChooseFor(TExEdit* edit)
{
    const EditDef def = m_defs.value(edit);
    ycb::TBaseArray picks;
    if (def.position) {
        ycb::TBaseArray stock;
        // Positions belong to a warehouse, so one is asked for first and its ID narrows the second
        // selection. The warehouse itself is not kept.
        if (!SelectBasic(QLatin1Char('K'), SelectMode, QString(), QString(), QString(), 0, 8, stock) || stock.isEmpty())
            return;
        if (!SelectBasic(QLatin1Char('O'), SelectMode, edit->text(), QString(), stock[0].SelfID, 0, 272, picks) || picks.isEmpty())
            return;
    } else {
        // PartnerKind applies only to partner edits without a sub-kind. A sub-kind also forces
        // mode '0' and the starting class 00000, so for EditG Enter and the button open the
        // selection in the same mode.
        const QChar kind = def.slot == sPartner && def.subKind == 0 ? PartnerKind : def.kind;
        if (!SelectBasic(kind, def.subKind ? QLatin1Char('0') : SelectMode, edit->text(), def.subKind ? QStringLiteral("00000") : QString(),
                         QString(), 0, 8, picks, def.subKind)
            || picks.isEmpty())
            return;
    }
    Slots[def.slot] = picks[0].SelfID;
    edit->setText(picks[0].LongName);
}

void TfrmFilterSelectType::Setup(QChar hiddenKind, QChar partnerKind, int mode)
{
    PartnerKind = partnerKind;
    const QHash<QChar, TExEdit*> hidden{{QLatin1Char('B'), EditB}, {QLatin1Char('E'), EditE}, {QLatin1Char('G'), EditG},
                                        {QLatin1Char('K'), EditK}, {QLatin1Char('P'), EditP}};
    // A kind that is not in the table gives a null pointer, and nothing is hidden.
    if (TExEdit* e = hidden.value(hiddenKind)) {
        e->hide();
        LabelOf(e)->hide();
    }
    // Modes 1 and 2 map to pages 0 and 1, mode 3 to page 0 again, mode 4 to page 2 and mode 5 to
    // page 3. Any other mode gives -1, which shows every page and starts on the first.
    const int shown = mode >= 1 && mode <= 5 ? (mode == 3 ? 0 : mode == 4 ? 2 : mode == 5 ? 3 : mode - 1) : -1;
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, shown < 0 || i == shown);
    PageControl1->setCurrentIndex(shown < 0 ? 0 : shown);
    // Mode 3 is the first page without its warehouse row.
    if (mode == 3) {
        EditK->hide();
        LabelOf(EditK)->hide();
    }
}

void TfrmFilterSelectType::OkActionExecute()
{
    const int page = PageControl1->currentIndex();
    // One list per page, in page order. Only the current page is examined because slots are
    // shared: an empty edit on another page must not erase an ID chosen on this one. The last page
    // has no entries and relies on the clearing done when editing finishes.
    const QList<QList<TExEdit*>> cleared{{EditP, EditB, EditE, EditK},
                                         {OutStock_Edit, InStock_Edit, PersonInfo_Edit},
                                         {OutPosition_Edit, InPosition_Edit, PersonInfo1_Edit},
                                         {}};
    for (TExEdit* e : cleared.value(page))
        if (e->text().trimmed().isEmpty())
            Slots[m_defs.value(e).slot].clear();
    const TExEdit* departments[] = {EditD, BranchInfo_Edit, BranchInfo1_Edit, EditD1};
    // The index is checked because currentIndex is -1 when no page is current; the department then
    // counts as empty.
    const QString department = page >= 0 && page < 4 ? departments[page]->text() : QString();
    // Without right 591 a department must be filled in. The test looks at the text of the edit,
    // and a refusal leaves the dialog open with OKFlag still false.
    if (CheckRight(kEmptyDepartmentRight, 1, false) || !department.trimmed().isEmpty()) {
        OKFlag = true;
        accept();
        return;
    }
    StockReportMessage(QStringLiteral("提示"), QStringLiteral("该用户不允许查看所有部门数据，请在查询条件中录入部门！"), QString());
}

bool SelectQueryFilter(QChar hiddenKind, QChar partnerKind, QString& goodsId, QString& partnerId, QString& employeeId,
                       QString& departmentId, QString& stockId, QString& inStockId, int mode)
{
    TfrmFilterSelectType dlg;
    dlg.Setup(hiddenKind, partnerKind, mode);
    ExecModal(dlg);
    using S = TfrmFilterSelectType;
    // The slots are copied after any kind of closing, so the returned flag is what separates a
    // confirmed filter from an abandoned one.
    goodsId = dlg.Slots[S::sGoods];
    partnerId = dlg.Slots[S::sPartner];
    employeeId = dlg.Slots[S::sEmployee];
    departmentId = dlg.Slots[S::sDepartment];
    stockId = dlg.Slots[S::sWarehouse];
    inStockId = dlg.Slots[S::sInWarehouse];
    return dlg.OKFlag;
}
