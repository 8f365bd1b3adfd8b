/*
 * Sets how many audit levels a bill type goes through, what they are called and who audits at
 * each. Choosing a tree node runs ChooseTreeNode, which has readSetup and readAuditors fill the
 * labels and memos and then calls ApplyState to enable what the level count allows.
 * EditAuditLevels and SelectAuditors open the two dialogs and hand their results back by
 * reference; the window keeps them in its widgets with Modified set until SaveSetup sends them.
 * Its requests for setup data go through call1151, with BillType naming the type and 0 meaning
 * none chosen. Levels count from 1, array indexes from 0.
 */
#include "admin/period/uQueryBillAuditingSet.h"

#include "admin/period/SetupWindow.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace auditui {

const char* const kLevelWords[] = {"一", "二", "三", "四", "五"};

QString auditAsk(const QString& text, const QString& buttons = QStringLiteral("myok"))
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, buttons, answer, QStringLiteral("info"));
    return answer;
}

// The non-empty parts of a comma list, untrimmed as they were stored.
QStringList listParts(const QString& list)
{
    QStringList parts;
    for (const QString& p : list.split(u','))
        if (!p.trimmed().isEmpty())
            parts << p;
    return parts;
}

} // namespace auditui

// ---- the window ----

TfrmQueryBillAuditingSet::TfrmQueryBillAuditingSet(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryBillAuditingSet"));
    setWindowTitle(QStringLiteral("单据审核设置"));
    adminsetup::PrepareSetupWindow(*this, {{"tbEdit", QStringLiteral("审核等级")}, {"tbSave", QStringLiteral("保存")}});
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    QAction* save = ToolItem(QStringLiteral("tbSave"));
    connect(edit, &QAction::triggered, this, &TfrmQueryBillAuditingSet::tbEditClick);
    connect(save, &QAction::triggered, this, &TfrmQueryBillAuditingSet::tbSaveClick);

    auto* panel = new QWidget(SplitterTree);
    auto* top = new QVBoxLayout(panel);
    lblHint = new QLabel(panel);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    sbSelC = new QToolButton(panel);
    sbSelC->setObjectName(QStringLiteral("sbSelC"));
    sbSelC->setText(QStringLiteral("选择单据"));
    connect(sbSelC, &QToolButton::clicked, this, &TfrmQueryBillAuditingSet::sbSelCClick);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(lblHint, 1);
    hintRow->addWidget(sbSelC);
    top->addLayout(hintRow);
    gbFlow = new QGroupBox(QStringLiteral("[] 审核流程设置"), panel);
    auto* grid = new QGridLayout(gbFlow);
    // Row i belongs to level i + 1. Memo1 to Memo5 show the names, the hidden Memo11 to Memo15
    // hold the ids that are saved; both are comma lists in the same order, so entry k of one
    // belongs to entry k of the other.
    for (int i = 0; i < 5; ++i) {
        Labels[size_t(i)] = new QLabel(QStringLiteral("制单员%1").arg(i + 1), gbFlow);
        Labels[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Names[size_t(i)] = new QPlainTextEdit(gbFlow);
        Names[size_t(i)]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        Names[size_t(i)]->setReadOnly(true);
        Names[size_t(i)]->setMaximumHeight(48);
        Ids[size_t(i)] = new QPlainTextEdit(gbFlow);
        Ids[size_t(i)]->setObjectName(QStringLiteral("Memo%1").arg(i + 11));
        Ids[size_t(i)]->setReadOnly(true);
        Ids[size_t(i)]->hide();
        Setup[size_t(i)] = new QToolButton(gbFlow);
        Setup[size_t(i)]->setObjectName(QStringLiteral("sbSetup%1").arg(i + 1));
        Setup[size_t(i)]->setText(QStringLiteral("设置职员"));
        grid->addWidget(Labels[size_t(i)], i, 0);
        grid->addWidget(Names[size_t(i)], i, 1);
        grid->addWidget(Setup[size_t(i)], i, 2);
        // i is captured by value because the loop variable is gone by the time of a click;
        // SetupClick takes the level, 1 to 5.
        connect(Setup[size_t(i)], &QToolButton::clicked, this, [this, i] { SetupClick(i + 1); });
    }
    // Level 1 falls to the person who made the bill, as the label below says, so its names stay
    // hidden and ApplyState never enables its button.
    Names[0]->hide();
    grid->addWidget(new QLabel(QStringLiteral("一级审核默认为当前制单人！"), gbFlow), 5, 0, 1, 3);
    top->addWidget(gbFlow);
    top->addStretch();

    connect(TimerTree, &QTimer::timeout, this, &TfrmQueryBillAuditingSet::ChooseTreeNode);
    // The offer to save has to come before ChooseTreeNode replaces BillType, labels and memos,
    // which until then belong to the node being left.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (BillType != 0 && Modified
            && auditui::auditAsk(QStringLiteral("保存当前单据的审核设置吗？"), QStringLiteral("myyesno")) == QLatin1String("myok"))
            SaveSetup();
    });
}

// Builds the fixed argument list of request 1151: user, company, bill type, level, six texts, the
// operation and 0, twelve in all. value(i) pads a shorter text list with empty strings, so {}
// sends six blanks. A ServerError becomes -1.
int TfrmQueryBillAuditingSet::call1151(int level, const QStringList& texts, const QString& op)
{
    QVariantList args{GetUserID(), GetCompanyID(), BillType, level};
    for (int i = 0; i < 6; ++i)
        args << texts.value(i);
    args << op << 0;
    try {
        return ResultCode(CallServer(1151, args));
    } catch (const ServerError&) {
        return -1;
    }
}

// Expects AuditLevelCount to be 0 on entry, as ChooseTreeNode leaves it: on a failed request or an
// empty answer it stays 0, which means no levels set up. With several rows the last one wins.
void TfrmQueryBillAuditingSet::readSetup()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
        return call1151(AuditLevelCount, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                          QStringLiteral("5"), QStringLiteral("E")},
                        QStringLiteral("VS"));
    });
    if (code >= 0) {
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            AuditLevelCount = int(QueryDataSet.FieldByName(QStringLiteral("AuditingID")).AsInteger());
            for (int i = 0; i < 5; ++i)
                Labels[size_t(i)]->setText(QueryDataSet.FieldByName(QStringLiteral("AuditingName%1").arg(i + 1)).AsString().trimmed());
        }
        // readAuditors pulls into the same QueryDataSet, so it may run only after the loop above
        // has finished with the rows.
        if (AuditLevelCount > 0)
            readAuditors();
    }
    QGuiApplication::restoreOverrideCursor();
}

void TfrmQueryBillAuditingSet::readAuditors()
{
    const int code =
        PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] { return call1151(0, {}, QStringLiteral("IS")); });
    if (code < 0)
        return;
    // Collected for all levels first, so that a level with no rows gets empty memos and no earlier
    // text remains.
    std::array<QStringList, 5> ids, names;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const int level = int(QueryDataSet.FieldByName(QStringLiteral("Auditing")).AsInteger());
        // Level minus 1 indexes the lists below, so a value outside 1 to 5 has to be dropped here.
        if (level < 1 || level > 5)
            continue;
        const QString id = QueryDataSet.FieldByName(QStringLiteral("PersonID")).AsString().trimmed();
        ids[size_t(level - 1)] << id;
        names[size_t(level - 1)] << ycb::GetLongNameByID(QStringLiteral("AAAAADG"), id);
    }
    for (int i = 0; i < 5; ++i) {
        Ids[size_t(i)]->setPlainText(ids[size_t(i)].join(u','));
        Names[size_t(i)]->setPlainText(names[size_t(i)].join(u','));
    }
}

// Disables everything and then enables what the chosen type allows, so an early return leaves the
// window locked. With AuditLevelCount 3, the second loop enables levels 2 and 3 and disables 4 and
// 5; level 1 is not touched by it.
void TfrmQueryBillAuditingSet::ApplyState()
{
    for (int i = 0; i < 5; ++i) {
        Names[size_t(i)]->setEnabled(false);
        Setup[size_t(i)]->setEnabled(false);
    }
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(false);
    ToolItem(QStringLiteral("tbSave"))->setEnabled(false);
    gbFlow->setTitle(QStringLiteral("[] 审核流程设置"));
    if (BillType == 0 || BillName.trimmed().isEmpty())
        return;
    gbFlow->setTitle(QStringLiteral("[") + BillName + QStringLiteral("] 审核流程设置"));
    for (int n = 2; n <= 5; ++n) {
        const bool used = AuditLevelCount >= n;
        Names[size_t(n - 1)]->setEnabled(used);
        Setup[size_t(n - 1)]->setEnabled(used);
    }
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(true);
    ToolItem(QStringLiteral("tbSave"))->setEnabled(true);
}

void TfrmQueryBillAuditingSet::ChooseTreeNode()
{
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    // A bill type's node carries its type; the root and the bill classes carry none, wherever the
    // server's tree places them.
    if (const int type = TreeRecord(node).IndexID; type > 0) {
        BillType = type;
        BillName = node->text(0);
        // Emptied first, because readSetup writes nothing when the type has no stored setup; the
        // last type's data would remain otherwise.
        AuditLevelCount = 0;
        for (int i = 0; i < 5; ++i) {
            Labels[size_t(i)]->clear();
            Names[size_t(i)]->clear();
            Ids[size_t(i)]->clear();
        }
        readSetup();
        ApplyState();
        lblHint->setText(AuditLevelCount > 1 ? QStringLiteral("请设置审查等级或重新设置审核职员！") : QStringLiteral("请设置审查等级！"));
    } else {
        BillType = 0;
        BillName.clear();
        for (QPlainTextEdit* m : Names)
            m->clear();
        ApplyState();
    }
    Modified = false;
}

void TfrmQueryBillAuditingSet::tbEditClick()
{
    if (BillType == 0)
        return;
    if (AuditLevelCount == 0)
        AuditLevelCount = 1;
    // Only the names in use are passed; the rest stay empty and EditAuditLevels fills in its
    // defaults.
    std::array<QString, 5> names;
    for (int i = 0; i < AuditLevelCount; ++i)
        names[size_t(i)] = Labels[size_t(i)]->text();
    // A copy, so that cancelling the dialog leaves AuditLevelCount alone.
    int count = AuditLevelCount;
    if (!EditAuditLevels(count, names))
        return;
    AuditLevelCount = count;
    for (int i = 0; i < 5; ++i)
        Labels[size_t(i)]->setText(names[size_t(i)]);
    // The new count goes to the server at once, whereas the level names wait for SaveSetup; hence
    // Modified is set below.
    call1151(AuditLevelCount, {}, QStringLiteral("op"));
    ApplyState();
    readAuditors();
    lblHint->setText(QStringLiteral("请设置审核职员！"));
    Modified = true;
}

void TfrmQueryBillAuditingSet::SetupClick(int level)
{
    QString names = Names[size_t(level - 1)]->toPlainText(), ids = Ids[size_t(level - 1)]->toPlainText();
    if (!SelectAuditors(names, ids))
        return;
    Names[size_t(level - 1)]->setPlainText(names);
    Ids[size_t(level - 1)]->setPlainText(ids);
    if (level < 5)
        lblHint->setText(QStringLiteral("请设置下一级审核职员！"));
    Modified = true;
}

// Sends level count and names first and, if that succeeds, the auditors. Returns false with no
// bill type or when the first request does not return a positive code.
bool TfrmQueryBillAuditingSet::SaveSetup()
{
    if (BillType == 0)
        return false;
    QStringList names;
    for (QLabel* l : Labels)
        names << l->text();
    names << QStringLiteral("E");
    const bool written = call1151(AuditLevelCount, names, QStringLiteral("VU")) > 0;
    if (written) {
        // The "ID" request precedes the "II" requests, which send the complete auditor lists
        // again, one call for each person. With ids "7,9" at level 2 there are two calls, both
        // with level 2 and the id in the sixth text slot.
        call1151(0, {}, QStringLiteral("ID"));
        for (int i = 0; i < 5; ++i)
            for (const QString& id : auditui::listParts(Ids[size_t(i)]->toPlainText()))
                call1151(i + 1, {QString(), QString(), QString(), QString(), QString(), id.trimmed()}, QStringLiteral("II"));
    }
    Modified = false;
    return written;
}

void TfrmQueryBillAuditingSet::tbSaveClick()
{
    if (BillType == 0)
        return;
    SaveSetup();
    // The setup is sent whatever this option says; the message points out that a choice in 录账配置 is
    // needed as well before it can be used.
    if (!SysOption(40))
        auditui::auditAsk(QStringLiteral("必须在录账配置里选择后才能使用!"));
}

void TfrmQueryBillAuditingSet::sbSelCClick()
{
    if (BillType == 0
        || auditui::auditAsk(QStringLiteral("你确定要保存当前修改并改变单据吗！"), QStringLiteral("myokcancel")) != QLatin1String("myok"))
        return;
    SaveSetup();
    // Let go of the bill type before the tree does, so that it does not ask to save again.
    BillType = 0;
    BillName.clear();
    AuditLevelCount = 0;
    for (int i = 0; i < 5; ++i) {
        Labels[size_t(i)]->clear();
        Names[size_t(i)]->clear();
        Ids[size_t(i)]->clear();
    }
    TreeView->setCurrentItem(nullptr);
    ApplyState();
    lblHint->setText(QStringLiteral("请先选择要审核的单据！"));
}

TfrmQueryBillAuditingSet* ShowBillAuditingSetup()
{
    // Has no parent and frees itself on closing, through WA_DeleteOnClose set in
    // PrepareSetupWindow; the returned pointer is valid only until then.
    auto* w = new TfrmQueryBillAuditingSet;
    w->AuditLevelCount = 0;
    for (QLabel* l : w->Labels)
        l->clear();
    w->lblHint->setText(QStringLiteral("请先选择要审核的单据！"));
    // Set before LoadClassTree so that the list is in place when the tree is built.
    w->HiddenBillTypes = {3, 117, 118};
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    w->TreeView->setCurrentItem(nullptr);
    w->ShowForm();
    QCoreApplication::processEvents();
    w->ApplyState();
    return w;
}

// ---- the level dialog ----

TfrmEditSetCheckLevel::TfrmEditSetCheckLevel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSetCheckLevel"));
    setWindowTitle(QStringLiteral("审查级数设置"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (int i = 1; i <= 5; ++i)
        ComboBox1->addItem(QString::number(i));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("审查级数："), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    for (int i = 0; i < 5; ++i) {
        Edits[size_t(i)] = new QLineEdit(this);
        Edits[size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        Edits[size_t(i)]->setMaxLength(50);
        grid->addWidget(new QLabel(QStringLiteral("级别名称%1：").arg(QString::fromUtf8(auditui::kLevelWords[i])), this), i + 1, 0);
        grid->addWidget(Edits[size_t(i)], i + 1, 1);
    }
    bbOk = new QPushButton(QStringLiteral("确   定"), this);
    bbCancel = new QPushButton(QStringLiteral("取　消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { setLevels(i + 1); });
    connect(bbOk, &QPushButton::clicked, this, &TfrmEditSetCheckLevel::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfrmEditSetCheckLevel::bbCancelClick);
}

// Reached both from EditAuditLevels and from the combo box. Its setCurrentIndex can fire the
// signal that calls it again, but the nested call sets the same index, which emits nothing, so it
// ends there. A count of 3 selects index 2 and enables the first three names; 0 becomes 1 and 7
// becomes 5.
void TfrmEditSetCheckLevel::setLevels(int count)
{
    count = qBound(1, count, 5);
    ComboBox1->setCurrentIndex(count - 1);
    // Runs even if the index did not change: the box starts at index 0, so setLevels(1) emits no
    // signal.
    for (int i = 0; i < 5; ++i)
        Edits[size_t(i)]->setEnabled(i < count);
}

void TfrmEditSetCheckLevel::bbOkClick()
{
    for (int i = 0; i < 5; ++i) {
        QLineEdit* e = Edits[size_t(i)];
        // Names above the chosen level count are disabled and may stay blank.
        if (e->isEnabled() && e->text().trimmed().isEmpty()) {
            auditui::auditAsk(QStringLiteral("级别名称%1不能为空！").arg(QString::fromUtf8(auditui::kLevelWords[i])));
            e->setFocus();
            return;
        }
    }
    accept();
}

void TfrmEditSetCheckLevel::bbCancelClick()
{
    for (QLineEdit* e : Edits)
        if (e->text().trimmed().isEmpty()) {
            auditui::auditAsk(QStringLiteral("请输入审查级别名称! "));
            return;
        }
    bbOkClick();
}

bool EditAuditLevels(int& count, std::array<QString, 5>& names)
{
    static const char* const kDefaults[] = {"审查人一", "审查人二", "审查人三", "审查人四", "审查人五"};
    TfrmEditSetCheckLevel dialog;
    // All five fields get a text, also those above the count, so raising the level later in the
    // dialog finds a name ready.
    for (int i = 0; i < 5; ++i)
        dialog.Edits[size_t(i)]->setText(names[size_t(i)].trimmed().isEmpty() ? QString::fromUtf8(kDefaults[i]) : names[size_t(i)]);
    if (count <= 0)
        count = 1;
    dialog.setLevels(count);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    count = dialog.ComboBox1->currentIndex() + 1;
    for (int i = 0; i < 5; ++i)
        names[size_t(i)] = dialog.Edits[size_t(i)]->text();
    return true;
}

// ---- the auditor picker ----

TfrmSelectCheckMan::TfrmSelectCheckMan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectCheckMan"));
    setWindowTitle(QStringLiteral("选择审核职员"));
    MainGrid = new QTableWidget(0, 1, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("职员名称")});
    MainGrid->horizontalHeader()->setStretchLastSection(true);
    // Names belong to the ids stored with them, so they must not be edited in the grid; a double
    // click adds a person instead.
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bbAdd = new QPushButton(QStringLiteral("新增"), this);
    bbDelete = new QPushButton(QStringLiteral("删除"), this);
    bbOk = new QPushButton(QStringLiteral("确定"), this);
    bbExit = new QPushButton(QStringLiteral("退出"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bbAdd, bbDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {bbOk, bbExit})
        buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(MainGrid, 1);
    top->addLayout(buttons);
    resize(300, 380);
    connect(bbAdd, &QPushButton::clicked, this, &TfrmSelectCheckMan::bbAddClick);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, &TfrmSelectCheckMan::bbAddClick);
    connect(bbDelete, &QPushButton::clicked, this, &TfrmSelectCheckMan::bbDeleteClick);
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(MainGrid, &QTableWidget::currentCellChanged, this, &TfrmSelectCheckMan::updateButtons);
    updateButtons();
}

// Pairs names and ids by position: "A,B" with "7,9" gives row A with id 7 and row B with id 9. The
// id goes into UserRole, where it stays with its row when others are deleted. value(r) yields an
// empty id when the id list is shorter.
void TfrmSelectCheckMan::setLists(const QString& names, const QString& ids)
{
    const QStringList n = auditui::listParts(names), i = auditui::listParts(ids);
    MainGrid->setRowCount(0);
    for (int r = 0; r < n.size(); ++r) {
        MainGrid->insertRow(r);
        auto* item = new QTableWidgetItem(n[r]);
        item->setData(Qt::UserRole, i.value(r));
        MainGrid->setItem(r, 0, item);
    }
    updateButtons();
}

// Adds the employees whose SelfID starts with selfId, so one pick can add several rows. For 00001
// the pattern is '00001%', which also matches 0000100002.
void TfrmSelectCheckMan::addEmployees(const QString& selfId)
{
    QString pattern = selfId;
    // Both values are placed inside quoted SQL literals, where a single quote has to be doubled or
    // it would end the literal: a'b becomes a''b.
    pattern.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString user = GetUserID();
    user.replace(QLatin1Char('\''), QStringLiteral("''"));
    TClientDataSet found;
    // arg(user, pattern) fills both places in one pass, so a %2 inside the user id is not
    // replaced; the % after %2 is the LIKE wildcard.
    if (PrepareSQLInto(AttachToServer(found), QStringLiteral("SELECT [SelfID], [LongName] FROM AAAAAND('%1') WHERE [NodeSum] = 0 AND "
                                                             "[Deleted] = 0 AND [SelfID] LIKE '%2%'")
                                                  .arg(user, pattern))
        < 0)
        return;
    // Ids already in the grid; each added id joins the list, so neither an earlier row nor a
    // repeat in the result is entered twice.
    QStringList listed;
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        if (QTableWidgetItem* item = MainGrid->item(r, 0))
            listed << item->data(Qt::UserRole).toString().trimmed();
    for (found.First(); !found.Eof(); found.Next()) {
        const QString id = found.FieldByName(QStringLiteral("SelfID")).AsString().trimmed();
        if (listed.contains(id))
            continue;
        listed << id;
        auto* item = new QTableWidgetItem(found.FieldByName(QStringLiteral("LongName")).AsString());
        item->setData(Qt::UserRole, id);
        const int row = MainGrid->rowCount();
        MainGrid->insertRow(row);
        MainGrid->setItem(row, 0, item);
        // Makes the new row current, so 删除 acts on the person added last.
        MainGrid->setCurrentCell(row, 0);
    }
    updateButtons();
}

void TfrmSelectCheckMan::bbAddClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char(' '), QString(), QStringLiteral("00000"), QString(), 0, quint16(0x0008), picks)
        || picks.isEmpty())
        return;
    addEmployees(picks.first().SelfID);
}

void TfrmSelectCheckMan::bbDeleteClick()
{
    const int row = MainGrid->currentRow();
    if (row >= 0 && MainGrid->item(row, 0))
        MainGrid->removeRow(row);
    updateButtons();
}

void TfrmSelectCheckMan::updateButtons()
{
    const int row = MainGrid->currentRow();
    // A row may exist without an item, as between insertRow and setItem, so the pointer is tested
    // before its text.
    bbDelete->setEnabled(row >= 0 && MainGrid->item(row, 0) && !MainGrid->item(row, 0)->text().isEmpty());
}

// Same row filter as ids(), so the two results line up entry by entry for SetupClick to store.
QString TfrmSelectCheckMan::names() const
{
    QStringList out;
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        if (QTableWidgetItem* item = MainGrid->item(r, 0); item && !item->text().isEmpty())
            out << item->text();
    return out.join(u',');
}

QString TfrmSelectCheckMan::ids() const
{
    QStringList out;
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        if (QTableWidgetItem* item = MainGrid->item(r, 0); item && !item->text().isEmpty())
            out << item->data(Qt::UserRole).toString();
    return out.join(u',');
}

// Both strings are replaced together, and only when the picker is confirmed.
bool SelectAuditors(QString& names, QString& ids)
{
    TfrmSelectCheckMan dialog;
    dialog.setLists(names, ids);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    names = dialog.names();
    ids = dialog.ids();
    return true;
}
