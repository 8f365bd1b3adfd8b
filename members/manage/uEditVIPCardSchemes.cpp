// The repair edition's scheme pages of the card type editor: the member package (repair items
// free a number of times), work-type discounts and item discounts of the type, each stored row
// by row through the server by its page's 保存.
#include "members/manage/CardTypeEditors.h"

#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Builds three grid pages that share one set of methods, told apart by a kind letter: G for the
// package, W for work types, M for items. The letter selects the grid, goes to the server with
// each load, save and delete, and sits on the grid as a property for the editor's event filter. A
// row's server id is held in the user data of column 0 and a picked item's id in that of column 1;
// a row id above 0 marks a stored row. Saving checks the whole page, sends its filled rows one by
// one and loads the grid again. Deleting a stored row takes effect on the server at once.
enum : int { kSrvQuerySchemeRows = 10181, kSrvSaveSchemeRow = 10182, kSrvDeleteSchemeRow = 10183 };
// The position in this list is the FreeType code: loading turns 2 into 每月次 and saving turns 每月次
// back into 2. Position 1 is also tested for the unlimited case, so reordering the texts would
// change what stored rows mean.
const QStringList& freeTypeTexts()
{
    static const QStringList texts{QStringLiteral("有限次"), QStringLiteral("无限次"), QStringLiteral("每月次")};
    return texts;
}

void schemeSay(const QString& text, const QString& caption = QStringLiteral("提示！"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// A cell that was never filled has no item at all; it reads as empty, the same as one holding only
// blanks.
QString schemeCell(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* it = g->item(row, col);
    return it ? it->text().trimmed() : QString();
}

// Creates the item on first use, so a caller can set text, data or flags on a cell nobody has
// touched. The grid takes ownership of the item.
QTableWidgetItem* schemeItem(QTableWidget* g, int row, int col)
{
    QTableWidgetItem* it = g->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        g->setItem(row, col, it);
    }
    return it;
}

// Column 0 is left out because it holds the row number and the row id, which stay when the user
// clears the other cells. Such a cleared stored row counts as empty: saving skips it, and removing
// it takes 删除记录.
bool schemeRowEmpty(const QTableWidget* g, int row)
{
    for (int c = 1; c < g->columnCount(); ++c)
        if (!schemeCell(g, row, c).isEmpty())
            return false;
    return true;
}

// The work-type cell: a drop-down of the known work types that also takes typed text.
class TWorkTypeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // With no lister set, the editor is still a combo box that takes typed text, just without a
    // list to drop down.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        if (WorkTypeNameLister())
            combo->addItems(WorkTypeNameLister()());
        return combo;
    }
    // Uses the edit text instead of selecting an entry, so a work type that is not in the list is
    // still shown when its cell is opened.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

} // namespace

// Returns the hook itself by reference, so it can be assigned as well as called. It starts out
// empty and must be tested before a call.
std::function<QStringList()>& WorkTypeNameLister()
{
    static std::function<QStringList()> lister;
    return lister;
}

// A hook like the lister above. The picker returns true when an item was chosen, with its id and
// name filled in; false leaves the cell unchanged.
std::function<bool(int& repairId, QString& name)>& RepairItemPicker()
{
    static std::function<bool(int&, QString&)> picker;
    return picker;
}

// Needs edtName and Pages to exist already, since each page mirrors the type name and adds itself
// as a tab. The TfrmEditVIPCardType constructor calls it after creating both.
void TfrmEditVIPCardType::buildSchemePages()
{
    // The last three pointers are references to members, so each call also sets the grid, name
    // field and save button that the other methods use. The kind is captured by value in the
    // button handlers, which outlive this call.
    const auto page = [this](const QString& title, const char* grid, const QStringList& captions, const char* nameEdit,
                             const char* nameLabel, const char* okName, QTableWidget*& g, QLineEdit*& name, QPushButton*& ok, QChar kind) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        auto* form = new QFormLayout;
        name = new QLineEdit(w);
        name->setObjectName(QLatin1String(nameEdit));
        auto* typeName = new QLineEdit(w);
        typeName->setReadOnly(true);
        typeName->setObjectName(QStringLiteral("edtTypeName%1").arg(kind));
        // Keeps the read-only type name in step with the basic page. edtName is still empty here,
        // so both start equal and no first copy is needed.
        connect(edtName, &QLineEdit::textChanged, typeName, &QLineEdit::setText);
        form->addRow(QString::fromUtf8(nameLabel), name);
        form->addRow(QStringLiteral("会员类型"), typeName);
        v->addLayout(form);
        g = new QTableWidget(18, int(captions.size()), w);
        g->setObjectName(QLatin1String(grid));
        g->setHorizontalHeaderLabels(captions);
        g->verticalHeader()->setVisible(false);
        v->addWidget(g);
        auto* buttons = new QHBoxLayout;
        auto* add = new QPushButton(QStringLiteral("增加记录"), w);
        auto* del = new QPushButton(QStringLiteral("删除记录"), w);
        ok = new QPushButton(QStringLiteral("保存"), w);
        ok->setObjectName(QLatin1String(okName));
        for (QPushButton* b : {add, del, ok})
            buttons->addWidget(b);
        v->addLayout(buttons);
        connect(add, &QPushButton::clicked, this, [this, kind] { AddSchemeRow(kind); });
        connect(del, &QPushButton::clicked, this, [this, kind] { DeleteSchemeRow(kind); });
        connect(ok, &QPushButton::clicked, this, [this, kind] {
            // SaveSchemePage returning false means the page must stay open for correction; true
            // closes the whole editor as saved.
            if (SaveSchemePage(kind)) {
                Saved = true;
                accept();
            }
        });
        g->installEventFilter(this);
        // The editor's event filter recognises a scheme grid by this property and reads the kind
        // letter from it, so a grid without it would not get the key handling of SchemeGridKey.
        g->setProperty("schemeKind", QString(kind));
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, kind](int row, int col) {
            // Items are picked from any column on the item discount page, but on the package page
            // just from column 1, as its other columns are typed by hand.
            if (kind == QLatin1Char('M') || (kind == QLatin1Char('G') && col == 1))
                PickRepairItem(kind, row);
        });
        Pages->addTab(w, title);
    };
    page(QStringLiteral("会员套餐"), "MemberGrid", {QStringLiteral("行号"), QStringLiteral("项目"), QStringLiteral("免费次数"), QStringLiteral("免费类别")},
         "edtFree", "会员套餐", "FOKBt", MemberGrid, edtFree, FOKBt, QLatin1Char('G'));
    page(QStringLiteral("工种优惠"), "WorkTypeGrid", {QStringLiteral("行号"), QStringLiteral("工种"), QStringLiteral("折扣")}, "edtWorkType",
         "工种优惠", "WOKBt", WorkTypeGrid, edtWorkType, WOKBt, QLatin1Char('W'));
    page(QStringLiteral("项目优惠"), "RepairGrid", {QStringLiteral("行号"), QStringLiteral("项目"), QStringLiteral("折扣")}, "edtRepair",
         "项目优惠", "ROKBt", RepairGrid, edtRepair, ROKBt, QLatin1Char('M'));
    WorkTypeGrid->setItemDelegateForColumn(1, new TWorkTypeDelegate(WorkTypeGrid));
    // An unlimited package row has no count to type.
    connect(MemberGrid, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        // The row is -1 when the grid has no current cell left.
        if (row < 0)
            return;
        const bool unlimited = schemeCell(MemberGrid, row, 3) == freeTypeTexts()[1];
        QTableWidgetItem* count = schemeItem(MemberGrid, row, 2);
        // The 0 fills the count, so the page check on saving does not refuse the row for an empty
        // cell.
        if (unlimited)
            count->setText(QStringLiteral("0"));
        // Just the row moved to is looked at. A row changed to 无限次 therefore has its count locked
        // at the next move within it or back to it, and unlocked the same way after another
        // choice.
        count->setFlags(unlimited ? count->flags() & ~Qt::ItemIsEditable : count->flags() | Qt::ItemIsEditable);
    });
}

// A letter other than G or W yields the item discount grid.
QTableWidget* TfrmEditVIPCardType::SchemeGrid(QChar kind) const
{
    return kind == QLatin1Char('G') ? MemberGrid : kind == QLatin1Char('W') ? WorkTypeGrid : RepairGrid;
}

// Puts the name in the cell and the id behind it. SaveSchemePage sends both, taking the id from
// the user role.
void TfrmEditVIPCardType::PickRepairItem(QChar kind, int row)
{
    int id = 0;
    QString name;
    if (!RepairItemPicker() || !RepairItemPicker()(id, name))
        return;
    QTableWidgetItem* it = schemeItem(SchemeGrid(kind), row, 1);
    it->setText(name);
    it->setData(Qt::UserRole, id);
}

// Handles a key pressed in a grid; true tells the event filter to swallow it. Escape closes the
// editor, Down on the last row appends a row, and Enter walks the cells. In the package grid Enter
// goes from column 1 to 2 to 3, then to column 1 of the next row, and from the last cell out to
// the next widget.
bool TfrmEditVIPCardType::SchemeGridKey(QChar kind, int key)
{
    QTableWidget* g = SchemeGrid(kind);
    const int row = g->currentRow(), col = g->currentColumn();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // This also covers a grid with no rows: the current row is -1 and rowCount() - 1 is -1 too, so
    // a row is added and row 0 becomes current.
    if (key == Qt::Key_Down && row == g->rowCount() - 1) {
        AddSchemeRow(kind);
        // Column 0 is the row number, so the cursor is placed in column 1 at the least.
        g->setCurrentCell(row + 1, qMax(col, 1));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The picker comes first and the cursor moves on afterwards, even when the picker is
    // cancelled, so Enter always advances.
    if (row >= 0 && (kind == QLatin1Char('M') || (kind == QLatin1Char('G') && col == 1)))
        PickRepairItem(kind, row);
    if (col < g->columnCount() - 1)
        g->setCurrentCell(qMax(row, 0), col + 1);
    else if (row < g->rowCount() - 1)
        g->setCurrentCell(row + 1, 1);
    else
        g->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    return true;
}

// The new row has no items yet, so it counts as empty and is not saved until something is entered.
void TfrmEditVIPCardType::AddSchemeRow(QChar kind)
{
    QTableWidget* g = SchemeGrid(kind);
    g->setRowCount(g->rowCount() + 1);
}

// Asks the server for the rows of one kind for m_typeId and rebuilds the grid from them. On
// failure it returns false before touching the grid, which keeps its former content.
bool TfrmEditVIPCardType::LoadSchemeGrid(QChar kind)
{
    TClientDataSet ds;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvQuerySchemeRows, {GetUserID(), GetCompanyID(), QString(kind), m_typeId, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    // Exceptions are caught above, so this line is reached on failure too and the wait cursor
    // cannot stick.
    QApplication::restoreOverrideCursor();
    if (code < 0)
        return false;
    QTableWidget* g = SchemeGrid(kind);
    g->clearContents();
    const int count = ds.Active() ? ds.RecordCount() : 0;
    // At least 18 rows, and always one blank row after the data: 5 stored rows give 18, while 18
    // stored rows give 19.
    g->setRowCount(qMax(18, count + 1));
    const auto text = [&ds](const char* f) {
        const TField* field = ds.FindField(QString::fromLatin1(f));
        return field && !field->IsNull() ? field->AsString() : QString();
    };
    int n = 0;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next(), ++n) {
            schemeItem(g, n, 0)->setText(QString::number(n + 1));
            // The row id travels with the row number cell; a later save or delete finds it here
            // and knows the row is a stored one.
            schemeItem(g, n, 0)->setData(Qt::UserRole, text("IndexID").toInt());
            if (kind == QLatin1Char('W')) {
                schemeItem(g, n, 1)->setText(text("WorkTypeName"));
            } else {
                schemeItem(g, n, 1)->setText(text("RepairName"));
                schemeItem(g, n, 1)->setData(Qt::UserRole, text("RepairID").toInt());
            }
            if (kind == QLatin1Char('G')) {
                schemeItem(g, n, 2)->setText(text("Quantity"));
                // value() gives an empty text for a code outside the list, so an unknown FreeType
                // shows as a blank cell, which the check on saving then refuses.
                schemeItem(g, n, 3)->setText(freeTypeTexts().value(text("FreeType").toInt()));
            } else {
                schemeItem(g, n, 2)->setText(text("Discount"));
            }
        }
    return true;
}

// Runs over the rows twice. The first pass only checks, so a faulty row is reported before
// anything has been sent; the second sends each filled row. True means the editor may close, false
// that the user has to act first.
bool TfrmEditVIPCardType::SaveSchemePage(QChar kind)
{
    // In add mode the card type is not stored yet, so there is no type the rows could belong to.
    if (m_mode == QLatin1Char('A')) {
        schemeSay(QStringLiteral("请先保存会员卡资料，再编辑会员套餐、工种优惠和项目优惠！"));
        return false;
    }
    QTableWidget* g = SchemeGrid(kind);
    for (int r = 0; r < g->rowCount(); ++r) {
        if (schemeRowEmpty(g, r))
            continue;
        // A blank count in the package is taken as 0 and not refused, unlike the other cells of a
        // filled row.
        if (kind == QLatin1Char('G') && schemeCell(g, r, 2).isEmpty())
            schemeItem(g, r, 2)->setText(QStringLiteral("0"));
        for (int c = 1; c < g->columnCount(); ++c)
            if (schemeCell(g, r, c).isEmpty()) {
                schemeSay(QStringLiteral("第") + QString::number(r + 1) + QStringLiteral("行数据录入有误！"));
                g->setCurrentCell(r, 1);
                return false;
            }
    }
    for (int r = 0; r < g->rowCount(); ++r) {
        if (schemeRowEmpty(g, r))
            continue;
        const QTableWidgetItem* first = g->item(r, 0);
        const int index = first ? first->data(Qt::UserRole).toInt() : 0;
        const QTableWidgetItem* item = g->item(r, 1);
        // Work types are identified by name alone, so their item id goes as 0. For the other kinds
        // a name typed without the picker also has no id and goes as 0.
        const int repair = kind == QLatin1Char('W') || !item ? 0 : item->data(Qt::UserRole).toInt();
        // A text that is not in the list gives -1, which qMax lifts to 0, the limited type.
        const int freeType = kind == QLatin1Char('G') ? qMax(0, int(freeTypeTexts().indexOf(schemeCell(g, r, 3)))) : 0;
        int code = -1;
        try {
            // A row id above 0 is sent as a change (M), others as an addition (A). The names of
            // all three preference pages go with each row, so a page without filled rows sends no
            // names either.
            code = ResultCode(CallServer(kSrvSaveSchemeRow,
                                         {GetUserID(), GetCompanyID(), index > 0 ? QStringLiteral("M") : QStringLiteral("A"), QString(kind), index,
                                          QString(), schemeCell(g, r, 1), repair, QString(), schemeCell(g, r, 2), m_typeId, freeType,
                                          edtFree->text().trimmed(), edtWorkType->text().trimmed(), edtRepair->text().trimmed(), 0}));
        } catch (const std::exception&) {
            code = -1;
        }
        if (code < 0) {
            ShowResultCodeMessage(code);
            return true; // the rows before stay stored; the dialog ends as after a save
        }
    }
    // The rows are stored by now, so a failed reload still reports success to the caller and just
    // drops the confirmation. A good reload gives new rows their server ids.
    if (!LoadSchemeGrid(kind))
        return true;
    schemeSay(QStringLiteral("数据保存成功。"));
    return true;
}

void TfrmEditVIPCardType::DeleteSchemeRow(QChar kind)
{
    QTableWidget* g = SchemeGrid(kind);
    const int row = g->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* first = g->item(row, 0);
    const int index = first ? first->data(Qt::UserRole).toInt() : 0;
    // A row without a server id exists only in the grid, so it goes without a question or a call.
    if (index <= 0) {
        g->removeRow(row);
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    int code = -1;
    try {
        // This acts on the server right away and does not wait for 保存; closing the editor with 关闭
        // afterwards does not bring the row back.
        code = ResultCode(CallServer(kSrvDeleteSchemeRow, {GetUserID(), GetCompanyID(), QString(kind), index, 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    if (code == -1) {
        schemeSay(QStringLiteral("数据库中已有会员在使用此类会员卡，不能删除数据！"), QStringLiteral("提示信息"));
        return;
    }
    g->removeRow(row);
}

} // namespace ycb::members
