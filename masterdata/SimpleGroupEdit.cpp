// The colour and size group dialog: the group's header and its ordered members, chosen from the
// colours or sizes with the four move buttons, double-clicks and row drags. The header is saved
// first; the members then replace the stored ones in one server call, in the chosen grid's order.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds what differs between the colour and the size dialog: the table and column names the SQL is
// built from, the visible texts, and the server method number that stores the header. The visible
// texts are UTF-8 bytes and must be read through QString::fromUtf8.
struct GroupDialogKind {
    char kind;
    const char* groupTable;
    const char* memberTable;
    const char* itemColumn;
    const char* itemTable;
    const char* caption;
    const char* codeLabel;
    const char* nameLabel;
    const char* chosen;
    const char* available;
    const char* itemHeader;
    int saveMethod;
};

// The constructor picks an entry by position and does not search the kind field: '2' takes entry 1
// and any other kind takes entry 0. Reordering the entries would swap the two dialogs.
const GroupDialogKind kGroupDialogKinds[] = {
    {'1', "AAAAACB", "AAAAACA", "ColorID", "AAAAACC", "基本信息-颜色组录入框", "颜色组编号", "颜色组全名", "已选颜色",
     "可选颜色", "颜色", 1502},
    {'2', "AAAAAEB", "AAAAAEA", "SizeID", "AAAAAEC", "基本信息-尺码组录入框", "尺码组编号", "尺码组全名", "已选尺码",
     "可选尺码", "尺码", 1503},
};

// Smallest row count given to either grid, header row included, so a short list still shows 11
// lines.
constexpr int kGroupGridRows = 12;

class TfrmBasicInfoSimpleGroup : public TfrmMasterEditDialog {
public:
    explicit TfrmBasicInfoSimpleGroup(QChar kind)
        : TfrmMasterEditDialog(kind, QStringLiteral("基本信息-通用分组录入框")),
          m_kind(kind == '2' ? kGroupDialogKinds[1] : kGroupDialogKinds[0])
    {
        setWindowTitle(QString::fromUtf8(m_kind.caption));
        EditName = AddEdit(QStringLiteral("EditName"), QString::fromUtf8(m_kind.nameLabel), 0);
        EditCode = AddEdit(QStringLiteral("EditCode"), QString::fromUtf8(m_kind.codeLabel), 0);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        EditMemo = AddEdit(QStringLiteral("EditMemo"), QStringLiteral("备注"), 0);
        GridPanel = new QWidget(this);
        GridPanel->setObjectName(QStringLiteral("GridPanel"));
        auto* panel = new QHBoxLayout(GridPanel);
        SelectGrid = makeGrid(QStringLiteral("SelectGrid"));
        AllGrid = makeGrid(QStringLiteral("AllGrid"));
        auto* chosen = new QVBoxLayout;
        chosen->addWidget(new QLabel(QString::fromUtf8(m_kind.chosen), GridPanel));
        chosen->addWidget(SelectGrid, 1);
        panel->addLayout(chosen, 1);
        auto* moves = new QVBoxLayout;
        auto button = [&](const QString& name, const QString& text) {
            auto* b = new QPushButton(text, GridPanel);
            b->setObjectName(name);
            // A push button in a QDialog is auto-default unless told otherwise, and Enter in one
            // of the edits could then move a row.
            b->setAutoDefault(false);
            moves->addWidget(b);
            return b;
        };
        bt_SelectAll = button(QStringLiteral("bt_SelectAll"), QStringLiteral("全部选择"));
        bt_SelectOne = button(QStringLiteral("bt_SelectOne"), QStringLiteral("选择一个"));
        bt_CancelOne = button(QStringLiteral("bt_CancelOne"), QStringLiteral("取消一个"));
        bt_CancelAll = button(QStringLiteral("bt_CancelAll"), QStringLiteral("全部取消"));
        moves->addStretch(1);
        panel->addLayout(moves);
        auto* available = new QVBoxLayout;
        available->addWidget(new QLabel(QString::fromUtf8(m_kind.available), GridPanel));
        available->addWidget(AllGrid, 1);
        panel->addLayout(available, 1);
        AddField(QString(), GridPanel, 2);
        AddField(QString(), new QLabel(QStringLiteral("提示:直接拖拉表格的行号可改变排列顺序。"), this), 2);
        Ok_Button->setText(QStringLiteral("确定(F2)"));
        Ok_Button->setShortcut(QKeySequence(Qt::Key_F2));
        Cancel_Button->setText(QStringLiteral("取消(ESC)"));
        connect(bt_SelectOne, &QPushButton::clicked, this, [this] { MoveRow(AllGrid, SelectGrid, AllGrid->Row()); });
        connect(bt_CancelOne, &QPushButton::clicked, this, [this] { MoveRow(SelectGrid, AllGrid, SelectGrid->Row()); });
        connect(bt_SelectAll, &QPushButton::clicked, this, [this] { MoveAll(AllGrid, SelectGrid); });
        connect(bt_CancelAll, &QPushButton::clicked, this, [this] { MoveAll(SelectGrid, AllGrid); });
        // Double-clicks go through the button so that they obey its enabled state. With the
        // buttons disabled for 'R', a double-click moves nothing.
        AllGrid->OnDblClick = [this](QObject*) {
            if (bt_SelectOne->isEnabled())
                bt_SelectOne->click();
        };
        SelectGrid->OnDblClick = [this](QObject*) {
            if (bt_CancelOne->isEnabled())
                bt_CancelOne->click();
        };
        // editingFinished follows the user's Enter or loss of focus, not setText, so Open can load
        // a stored pinyin code without it being recalculated. Finishing the name edit later
        // replaces whatever the pinyin box holds.
        connect(EditName, &QLineEdit::editingFinished, this,
                [this] { EditBopomofo->setText(ycb::GetPinYinCode(EditName->text())); });
    }

    // Needs Operation and CopyFlag set beforehand. Returns false when recNo, which counts from 1,
    // names no record in ds; the caller then drops the dialog without showing it. Only 'F' works
    // without a record, because it returns before that check.
    bool Open(TClientDataSet& ds, int recNo)
    {
        const bool fresh = Operation == 'A' || Operation == 'F';
        QString group;
        if (!fresh && ds.Active() && recNo >= 1 && recNo <= ds.RecordCount()) {
            ds.SetRecNo(recNo);
            group = ds.FieldByName(QStringLiteral("SelfID")).AsString();
            EditName->setText(text(ds, "LongName"));
            EditCode->setText(text(ds, "CodeName"));
            EditMemo->setText(text(ds, "Memo"));
            // The several-argument form of arg() replaces all the markers in one pass, so a
            // percent sign inside an inserted value is not taken for another marker. ColOrder
            // restores the saved member order.
            FillGrid(SelectGrid,
                     QStringLiteral("SELECT i.SelfID, i.CodeName, i.LongName FROM %1 m JOIN %2 i ON i.SelfID = m.%3 "
                                    "WHERE m.GroupID = %4 ORDER BY m.ColOrder")
                         .arg(QLatin1String(m_kind.memberTable), QLatin1String(m_kind.itemTable),
                              QLatin1String(m_kind.itemColumn), QuotedSql(group)));
        }
        // Offers items that are not deleted, have no children (NodeSum = 0) and are not the root.
        // For an existing group its members are left out, so an item starts in one grid only; for
        // 'A' and 'F' group is empty and nothing is excluded.
        FillGrid(AllGrid, QStringLiteral("SELECT SelfID, CodeName, LongName FROM %1 WHERE SelfID <> '00000' AND deleted = 0 "
                                         "AND NodeSum = 0%2 ORDER BY OrderNo, SelfID")
                              .arg(QLatin1String(m_kind.itemTable),
                                   group.isEmpty() ? QString()
                                                   : QStringLiteral(" AND SelfID NOT IN (SELECT %1 FROM %2 WHERE GroupID = %3)")
                                                         .arg(QLatin1String(m_kind.itemColumn),
                                                              QLatin1String(m_kind.memberTable), QuotedSql(group))));
        // Goes to the server with the header. It becomes 1 further down for 'M' and stays 0 for
        // the other operations.
        ModifyFlag = 0;
        Saved = false;
        if (Operation == 'F') {
            PositionID = QStringLiteral("00000");
            return true;
        }
        // Group 00001 cannot be changed from here: disabling the panel also disables the grids and
        // move buttons inside it, and the OK button goes with them.
        if (Operation == 'M' && group == QLatin1String("00001"))
            for (QWidget* w : {static_cast<QWidget*>(GridPanel), static_cast<QWidget*>(Ok_Button)})
                w->setEnabled(false);
        if (!ds.Active() || recNo < 1 || recNo > ds.RecordCount())
            return false;
        ds.SetRecNo(recNo);
        // A new group takes the parent of the record it was started from, so it lands beside that
        // record. The other operations point at the record itself.
        PositionID = ds.FieldByName(Operation == 'A' ? QStringLiteral("ParentID") : QStringLiteral("SelfID")).AsString();
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        // 'A' gets this far only as a copy. It takes the name and memo of the record but a newly
        // derived code, because the source's own code is already in use.
        EditName->setText(text(ds, "LongName"));
        EditCode->setText(Operation == 'A'
                              ? IncrementCode(GetMaxChildCode(QLatin1String(m_kind.groupTable), QStringLiteral("00000")))
                              : text(ds, "CodeName"));
        if (Operation != 'A')
            EditBopomofo->setText(text(ds, "Bopomofo"));
        EditMemo->setText(text(ds, "Memo"));
        if (Operation == 'R') {
            for (QLineEdit* e : {EditName, EditCode, EditMemo})
                e->setReadOnly(true);
            // Row dragging is an option of the grid, independent of the buttons, so a read-only
            // view has to switch off both.
            for (TStringExGrid* g : {SelectGrid, AllGrid})
                g->SetOptions(g->Options() - goRowMoving);
            for (QPushButton* b : {bt_SelectAll, bt_SelectOne, bt_CancelOne, bt_CancelAll, Ok_Button})
                b->setEnabled(false);
        }
        if (Operation == 'M')
            ModifyFlag = 1;
        return true;
    }

    // The SelfIDs of the chosen grid from the top.
    QStringList ChosenIDs() const
    {
        QStringList ids;
        for (int r = 1; r < SelectGrid->RowCount(); ++r) {
            // The IDs live in the one-column link grid under the same row numbers as the visible
            // rows. Blank padding rows are skipped, so rows holding A, blank, B give the list A,
            // B.
            const QString id = SelectGrid->LinkGrid()->GetGridCell(0, r).trimmed();
            if (!id.isEmpty())
                ids << id;
        }
        return ids;
    }

    QString PositionID;
    QLineEdit *EditName, *EditCode, *EditBopomofo, *EditMemo;
    QWidget* GridPanel;
    TStringExGrid *SelectGrid, *AllGrid;
    QPushButton *bt_SelectAll, *bt_SelectOne, *bt_CancelOne, *bt_CancelAll;

protected:
    bool SaveRecord() override
    {
        if (IsBlank(EditName->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            EditName->setFocus();
            return false;
        }
        // Collected before anything is sent, so an empty choice is refused while the stored header
        // is still untouched.
        const QStringList members = ChosenIDs();
        if (members.isEmpty()) {
            Warn(QStringLiteral("警告！"), QStringLiteral("必须至少录入一条数据!"));
            return false;
        }
        // NewID identifies the group in the member call below, which is why the header has to be
        // saved first.
        int code = SrvSaveBasicRecord(m_kind.saveMethod,
                                      {GetUserID(), GetCompanyID(), ModifyFlag, PositionID, EditName->text(),
                                       EditCode->text(), EditMemo->text(), EditBopomofo->text(), RowNo},
                                      NewID);
        // A negative header code skips the member call and is reported as it is. Otherwise code is
        // overwritten with the member result, so the message reflects the last call made.
        if (code >= 0)
            code = ResultCode(CallServerByName(QStringLiteral("SrvSaveGroupMembers"),
                                               {GetUserID(), GetCompanyID(), QString(KindLetter), NewID,
                                                members.join(QLatin1Char(',')), 0}));
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有库存数量！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        return ReportSaveResult(code, messages);
    }

private:
    // Both grids share this layout because MoveRow copies cells column by column between them. The
    // link grid's single column carries the SelfID, which the user does not see, and its row count
    // must follow that of the visible grid.
    TStringExGrid* makeGrid(const QString& name)
    {
        auto* g = new TStringExGrid(GridPanel);
        g->setObjectName(name);
        g->SetCreateLinkGrid(true);
        g->SetOptions(g->Options() + goRowSelect + goRowMoving);
        g->SetDrawFooter(false);
        g->SetColCount(3);
        g->LinkGrid()->SetColCount(1);
        g->GridCol(0)->SetCaption(QStringLiteral("行号"));
        g->GridCol(1)->SetCaption(QStringLiteral("条码"));
        g->GridCol(2)->SetCaption(QString::fromUtf8(m_kind.itemHeader));
        g->SetRowCount(kGroupGridRows);
        g->LinkGrid()->SetRowCount(kGroupGridRows);
        return g;
    }

    // A column missing from the result gives an empty string, which lets records with different
    // column sets share the same loading code.
    static QString text(TClientDataSet& ds, const char* column)
    {
        TField* f = ds.FindField(QLatin1String(column));
        return f ? f->AsString() : QString();
    }

    // Does not clear old cells, so it relies on Open calling it once for each newly made grid.
    // When the query fails the grid keeps its 12 empty rows.
    void FillGrid(TStringExGrid* grid, const QString& sql)
    {
        TClientDataSet ds;
        int row = 1;
        if (PrepareBasicSQL(ds, sql) >= 0 && ds.Active()) {
            // One row is added for the header: 5 records still give 12 rows, 20 records give 21.
            grid->SetRowCount(std::max(ds.RecordCount() + 1, kGroupGridRows));
            grid->LinkGrid()->SetRowCount(grid->RowCount());
            for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
                grid->SetGridCell(0, row, QString::number(row));
                grid->SetGridCell(1, row, text(ds, "CodeName"));
                grid->SetGridCell(2, row, text(ds, "LongName"));
                grid->LinkGrid()->SetGridCell(0, row, text(ds, "SelfID"));
            }
        }
    }

    // Appends row r of one grid to the end of the other's list. The header, an index past the end
    // and a blank padding row are ignored, so a button pressed with no item selected does no harm.
    void MoveRow(TStringExGrid* from, TStringExGrid* to, int r)
    {
        if (r < 1 || r >= from->RowCount())
            return;
        const QString id = from->LinkGrid()->GetGridCell(0, r);
        if (id.trimmed().isEmpty())
            return;
        // Finds the first row without an ID. If there is none, target ends equal to RowCount and
        // the resize below adds that row: with 11 items in 12 rows, target is 12 and the count
        // becomes 13.
        int target = 1;
        while (target < to->RowCount() && !to->LinkGrid()->GetGridCell(0, target).trimmed().isEmpty())
            ++target;
        to->SetRowCount(std::max(target + 1, kGroupGridRows));
        to->LinkGrid()->SetRowCount(to->RowCount());
        to->SetGridCell(0, target, QString::number(target));
        to->SetGridCell(1, target, from->GetGridCell(1, r));
        to->SetGridCell(2, target, from->GetGridCell(2, r));
        to->LinkGrid()->SetGridCell(0, target, id);
        // Deleting comes last because the copy above still reads the cells of row r.
        from->DeleteRow(r);
        // Deletion shortens the grid, so it is padded back to the minimum: 12 rows drop to 11 and
        // return to 12.
        if (from->RowCount() < kGroupGridRows) {
            from->SetRowCount(kGroupGridRows);
            from->LinkGrid()->SetRowCount(kGroupGridRows);
        }
    }

    // Takes row 1 each time because the rows below move up, which also keeps the source order. The
    // number of rounds is fixed at the start, since padding keeps RowCount from reaching zero: 3
    // items in 12 rows give 11 calls, of which 8 find a blank row and return.
    void MoveAll(TStringExGrid* from, TStringExGrid* to)
    {
        for (int n = from->RowCount() - 1; n > 0; --n)
            MoveRow(from, to, 1);
    }

    // Refers into the static table, so it stays valid for the life of the dialog.
    const GroupDialogKind& m_kind;
};

} // namespace

// Runs the dialog modally for one group and returns whether it was saved. Open and SaveRecord read
// the three fields set here, so they must be filled before Open. Open also moves dataSet to recNo.
bool EditBasicInfoSimpleGroup(QChar kind, QChar op, TClientDataSet& dataSet, int recNo, int copyFlag, int rowNo,
                              QString& newId)
{
    TfrmBasicInfoSimpleGroup dialog(kind);
    dialog.Operation = op;
    dialog.CopyFlag = copyFlag;
    dialog.RowNo = rowNo;
    // Cleared first so that a caller finds no leftover ID when Open refuses or the user cancels.
    newId.clear();
    if (!dialog.Open(dataSet, recNo))
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}
