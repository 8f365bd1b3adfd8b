// The storage position dialog "基本信息--<term>录入框" and the batch generation "生成货位". The
// word shown for positions is the system parameter PosName ("货位" when empty).
#include "masterdata/PositionEdit.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

// Display text only: it is shown in the warehouse field in place of the root class's own name,
// while the ID kept and saved stays "00000".
const QString kAllStock = QStringLiteral("全部仓库");

// The parameter is read on each call and not kept, so a dialog built after PosName changes shows
// the new word.
QString positionTerm()
{
    const QString t = GetSysParam(QStringLiteral("PosName"), QString());
    return t.isEmpty() ? QStringLiteral("货位") : t;
}

// A picked warehouse: the root class stands for every warehouse.
QString pickedStockName(const QString& selfId, const QString& name)
{
    return selfId == QLatin1String("00000") ? kAllStock : name;
}

// The warehouse field of both dialogs: the trailing button and a double-click pick with an empty
// search text, Enter with the typed text; leaving it puts the chosen name back, or clears the
// choice when it was emptied.
class StockPicker : public QObject {
public:
    StockPicker(QLineEdit* field, QObject* parent) : QObject(parent), m_field(field)
    {
        QAction* pick = field->addAction(QIcon(), QLineEdit::TrailingPosition);
        connect(pick, &QAction::triggered, this, [this] { Pick(QString()); });
        field->installEventFilter(this);
        connect(field, &QLineEdit::editingFinished, this, [this] { Leave(); });
    }

    // A cancelled or failed selection returns false and leaves the ID, the name and the field as
    // they were. On success all three change together, with the name passed through
    // pickedStockName first, so picking "00000" shows 全部仓库.
    void Pick(const QString& text)
    {
        QString id, name;
        if (SelectBasicRecord('K', '2', text, 17, id, name)) {
            StockID = id;
            StockName = pickedStockName(id, name);
            m_field->setText(StockName);
        }
    }

    // Typed text alone never becomes a choice: it is replaced by StockName, so after typing "abc"
    // over a chosen warehouse and tabbing away the old name is back. Blanks count as empty here
    // and clear both ID and name. With nothing chosen yet, StockName is empty and the field ends
    // up empty too.
    void Leave()
    {
        if (m_field->text().trimmed().isEmpty()) {
            StockID.clear();
            StockName.clear();
        } else {
            m_field->setText(StockName);
        }
    }

    // Takes the display name as given, without the root class mapping, so the caller passes it
    // through pickedStockName beforehand. setText does not emit editingFinished, so this does not
    // run Leave.
    void Set(const QString& id, const QString& name)
    {
        StockID = id;
        StockName = name;
        m_field->setText(name);
    }

    // The two change as a pair. Saves send StockID, never the field's text; StockName is what
    // Leave restores.
    QString StockID, StockName;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The type first: a field being destroyed still sends events, and then is no line edit.
        const bool handled = e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::KeyPress;
        if (handled && watched == m_field && !m_field->isReadOnly()) {
            if (e->type() == QEvent::MouseButtonDblClick) {
                Pick(QString());
                // The event is consumed, so the line edit does not also select the word under the
                // mouse.
                return true;
            }
            if (e->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    // The pick runs before the line edit sees the key. Once false is returned, the
                    // line edit handles Enter and emits editingFinished, and Leave then shows the
                    // picked name or, after a cancelled pick, puts the previous one back over the
                    // typed text.
                    Pick(m_field->text());
                    return false; // the dialog moves on to the next field
                }
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // Not owned: the field and the picker are both children of the dialog.
    QLineEdit* m_field;
};

// Edits one position. The caller sets the operation and IDs first, then calls Open to fill the
// fields, then runs the dialog; SaveRecord is the override that checks and sends what was entered.
// The operation letter decides what is loaded, what is locked and which ID is sent.
class TfrmBasicInfoPosition : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoPosition() : TfrmMasterEditDialog('O', QStringLiteral("基本信息--") + positionTerm() + QStringLiteral("录入框"))
    {
        const QString term = positionTerm();
        edtLongName = AddEdit(QStringLiteral("edtLongName"), term + QStringLiteral("全名"), 66);
        edtCodeName = AddEdit(QStringLiteral("edtCodeName"), term + QStringLiteral("编号"), 26);
        edtShortName = AddEdit(QStringLiteral("edtShortName"), term + QStringLiteral("简称"), 30);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        // The warehouse takes a whole row, so the shelf cell's X and Y share the next one.
        edtStock = new QLineEdit(this);
        edtStock->setObjectName(QStringLiteral("edtStock"));
        edtStock->setMaxLength(30);
        AddField(QStringLiteral("所属仓库"), edtStock, 2);
        m_stock = new StockPicker(edtStock, this);
        // The cell of the warehouse's shelf grid (column X, row Y) where the position stands; the
        // position graph draws its goods there. Empty is no cell.
        edtCapacityX = AddEdit(QStringLiteral("edtCapacityX"), QStringLiteral("货架位置X"), 2);
        edtCapacityY = AddEdit(QStringLiteral("edtCapacityY"), QStringLiteral("货架位置Y"), 2);
        // The pattern admits an empty box or up to two digits, so toInt in SaveRecord gives 0 to
        // 99, with 0 for an empty box.
        for (QLineEdit* e : {edtCapacityX, edtCapacityY})
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), e));
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备　注"), EditMemo, 2);
        // The pinyin code and the short name are derived when editing of the full name finishes.
        // LoadRecord fills the full name with setText, which does not emit this signal, so loading
        // a record keeps its stored values.
        connect(edtLongName, &QLineEdit::editingFinished, this, [this] {
            EditBopomofo->setText(ycb::GetPinYinCode(edtLongName->text()));
            edtShortName->setText(ShortNameOf(edtLongName->text()));
        });
    }

    bool Open()
    {
        // A new record (A with CopyFlag 0) and operation F start with blank fields. Every other
        // case, including A as a copy, must load the record, and a failed load makes the whole
        // opening fail.
        if (Operation != 'F' && (Operation != 'A' || CopyFlag != 0)) {
            if (!LoadRecord())
                return false;
            if (Operation == 'R') {
                for (QLineEdit* e : {edtLongName, edtCodeName, edtShortName, edtCapacityX, edtCapacityY})
                    e->setReadOnly(true);
                EditMemo->setReadOnly(true);
                Ok_Button->setEnabled(false);
            }
            // Sent with the save; the batch generation passes 0 in the same place.
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        edtLongName->setFocus();
        return true;
    }

    // Handed to FinishSave as a callback that supplies the saved row's column values from the edit
    // fields. Hidden columns go to LinkValue instead. A column not listed, such as 3, returns
    // false and leaves text untouched.
    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        switch (column) {
        case 1: text = edtCodeName->text(); return true;
        case 2: text = edtLongName->text(); return true;
        case 4: text = edtShortName->text(); return true;
        case 5: text = edtStock->text(); return true;
        case 6: text = EditMemo->toPlainText(); return true;
        default: return false;
        }
    }

    // Filled by LoadRecord except when adding. Typing in the boxes does not update them, and
    // SaveRecord reads the boxes.
    int CapacityX = 0, CapacityY = 0;

protected:
    // The checks run in order and stop at the first failure, putting the focus on the field
    // concerned and returning false before anything is sent to the server.
    bool SaveRecord() override
    {
        // An add sends the parent under which the new position goes; any other operation sends the
        // record's own ID.
        const QString position = Operation == 'A' ? ParentID : SelfID;
        // The warehouse is mandatory only when PosMode is 0; in other modes an empty StockID is
        // sent as it is.
        if (SessionSettings().PosMode == 0 && m_stock->StockID.isEmpty()) {
            Warn(QStringLiteral("警告！"), QStringLiteral("所属仓库不能为空!"));
            edtStock->setFocus();
            return false;
        }
        if (edtLongName->text().trimmed() == QStringLiteral("全部货位")) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为全部货位!"));
            edtLongName->setFocus();
            return false;
        }
        if (IsBlank(edtLongName->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            edtLongName->setFocus();
            return false;
        }
        NewID.clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The values are positional: full name, short name, code, memo, pinyin, row, warehouse, X,
        // Y after the five leading ones. CreateBatchPositions builds the same list by hand, so a
        // change of order or count must be made in both places.
        const int code = SrvSaveBasicRecord(
            1275,
            {GetUserID(), GetCompanyID(), ModifyFlag, position, QStringLiteral("AAAAADI"), edtLongName->text(),
             edtShortName->text(), edtCodeName->text(), EditMemo->toPlainText(), EditBopomofo->text(), RowNo,
             m_stock->StockID, edtCapacityX->text().toInt(), edtCapacityY->text().toInt()},
            NewID);
        // Qt stacks override cursors, so each set needs its restore. It comes before FinishSave so
        // that the wait cursor is gone when the result is handled.
        QApplication::restoreOverrideCursor();
        return FinishSave(code, PositionSaveMessages(), [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    // Fills the fields from the record SelfID. When copying (A), the code is made anew, and the
    // pinyin code and shelf cell are not taken over, while the full name, warehouse and memo are.
    bool LoadRecord()
    {
        if (!LoadBasicInfoRecord('O', SelfID, m_data))
            return false;
        // A field absent from the data set reads as an empty string, so the code below needs no
        // null checks.
        auto field = [this](const char* name) {
            TField* f = m_data.FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        edtLongName->setText(field("LongName"));
        // A copy takes the highest code among the children of ParentID and increments it, since
        // the source's own code is already in use.
        edtCodeName->setText(Operation == 'A' ? IncrementCode(GetMaxChildCode(GetBasicInfoTable('O'), ParentID))
                                              : field("CodeName"));
        if (Operation != 'A') {
            EditBopomofo->setText(field("Bopomofo"));
            // Going through double accepts a number written with decimals: "3.00" gives 3, where
            // QString::toInt would fail and give 0. Empty text also gives 0.
            CapacityX = int(field("CapacityX").toDouble());
            CapacityY = int(field("CapacityY").toDouble());
            // Zero means no cell and is shown as an empty box, which SaveRecord turns back into 0,
            // so an unset cell survives a load and save unchanged.
            edtCapacityX->setText(CapacityX > 0 ? QString::number(CapacityX) : QString());
            edtCapacityY->setText(CapacityY > 0 ? QString::number(CapacityY) : QString());
        }
        m_stock->Set(field("StockID"), pickedStockName(field("StockID"), field("StockName")));
        // Only CopyFlag 1 drops the short name; a copy with another flag keeps the source's.
        edtShortName->setText(Operation == 'A' && CopyFlag == 1 ? QString() : field("ShortName"));
        EditMemo->setPlainText(field("Memo"));
        return true;
    }

    QLineEdit *edtLongName, *edtCodeName, *edtShortName, *EditBopomofo, *edtStock, *edtCapacityX, *edtCapacityY;
    QPlainTextEdit* EditMemo;
    StockPicker* m_stock;
    TClientDataSet m_data;
};

// ---- batch generation ---------------------------------------------------------------------------

QStringList numberList(int digits)
{
    QStringList out;
    int top = 1;
    for (int i = 0; i < digits; ++i)
        top *= 10;
    // Counting starts at 1 and stops before the power of ten: 1 digit gives 1 to 9, 3 digits give
    // 1 to 999. The items carry no leading zeros; PadWithZeros adds those when the codes are
    // built.
    for (int n = 1; n < top; ++n)
        out << QString::number(n);
    return out;
}

// Generates one position for each combination of area, shelf, floor and cell in the chosen ranges,
// all under one parent and in one warehouse. The digit counts set both the numbers on offer and
// the width to which they are padded.
class TfrmBatchPosition : public QDialog {
public:
    explicit TfrmBatchPosition(const QString& parentId) : m_parentId(parentId)
    {
        setWindowTitle(QStringLiteral("生成货位"));
        auto* grid = new QGridLayout(this);
        edtWareStock = new QLineEdit(this);
        edtWareStock->setObjectName(QStringLiteral("edtWareStock"));
        m_stock = new StockPicker(edtWareStock, this);
        grid->addWidget(new QLabel(QStringLiteral("仓库"), this), 0, 0);
        grid->addWidget(edtWareStock, 0, 1, 1, 4);
        QStringList letters;
        for (char ch = 'A'; ch <= 'Z'; ++ch)
            letters << QString(QLatin1Char(ch));
        auto range = [&](int row, const char* caption, const QString& name, const QStringList& items) {
            auto* from = new QComboBox(this);
            auto* to = new QComboBox(this);
            from->setObjectName(QStringLiteral("cbo%1StartNo").arg(name));
            to->setObjectName(QStringLiteral("cbo%1EndNo").arg(name));
            for (QComboBox* b : {from, to})
                b->addItems(items);
            grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
            grid->addWidget(from, row, 1);
            grid->addWidget(new QLabel(QStringLiteral("~"), this), row, 2);
            grid->addWidget(to, row, 3);
            return std::pair{from, to};
        };
        // range adds the boxes row by row and returns the start and end box, which std::tie stores
        // in the two members. Both boxes begin on the first item, so the default range is A to A.
        std::tie(cboAreaStartNo, cboAreaEndNo) = range(1, "区", QStringLiteral("Area"), letters);
        std::tie(cboShelfStartNo, cboShelfEndNo) = range(2, "架", QStringLiteral("Shelf"), letters);
        // One digit matches the spin boxes, whose initial value is 1; their signals are connected
        // later, so the lists need this first filling.
        std::tie(cboFloorStartNo, cboFloorEndNo) = range(3, "层", QStringLiteral("Floor"), numberList(1));
        std::tie(cboCellStartNo, cboCellEndNo) = range(4, "位", QStringLiteral("Cell"), numberList(1));
        auto digits = [&](int row, const QString& name, int max) {
            auto* s = new QSpinBox(this);
            s->setObjectName(name);
            s->setRange(1, max);
            // Typing is blocked and only stepping remains, so the lists are not refilled for
            // half-typed values.
            s->findChild<QLineEdit*>()->setReadOnly(true);
            grid->addWidget(s, row, 4);
            return s;
        };
        edtFloorNoBit = digits(3, QStringLiteral("edtFloorNoBit"), 3);
        edtCellNoBit = digits(4, QStringLiteral("edtCellNoBit"), 4);
        // Both ends go back to the first item whenever the digit count changes: stepping from 1 to
        // 2 digits offers 1 to 99 and resets the range to 1 to 1, even if 3 to 7 was chosen.
        auto refill = [](QComboBox* a, QComboBox* b, int d) {
            const QStringList items = numberList(d);
            for (QComboBox* box : {a, b}) {
                box->clear();
                box->addItems(items);
                box->setCurrentIndex(0);
            }
        };
        connect(edtFloorNoBit, &QSpinBox::valueChanged, this,
                [this, refill](int d) { refill(cboFloorStartNo, cboFloorEndNo, d); });
        connect(edtCellNoBit, &QSpinBox::valueChanged, this,
                [this, refill](int d) { refill(cboCellStartNo, cboCellEndNo, d); });
        btnCreate = new QPushButton(QStringLiteral("生成"), this);
        btnCreate->setObjectName(QStringLiteral("btnCreate"));
        btnCancle = new QPushButton(QStringLiteral("取消"), this);
        btnCancle->setObjectName(QStringLiteral("btnCancle"));
        // With autoDefault on, a focused button would take Enter as a click; off, the key reaches
        // keyPressEvent and moves the focus on.
        for (QPushButton* b : {btnCreate, btnCancle})
            b->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(btnCreate);
        buttons->addWidget(btnCancle);
        grid->addLayout(buttons, 5, 0, 1, 5);
        connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
        connect(btnCancle, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* edtWareStock;
    QComboBox *cboAreaStartNo, *cboAreaEndNo, *cboShelfStartNo, *cboShelfEndNo, *cboFloorStartNo, *cboFloorEndNo,
        *cboCellStartNo, *cboCellEndNo;
    QSpinBox *edtFloorNoBit, *edtCellNoBit;
    QPushButton *btnCreate, *btnCancle;

protected:
    // Enter acts as Tab. A line edit handles the key first and then passes it up, so the warehouse
    // field has already picked and settled its text when the focus moves.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void btnCreateClick()
    {
        // Required here whatever PosMode is, unlike in the single position dialog.
        if (m_stock->StockID.isEmpty()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("仓库不能为空，请选择仓库！"), QStringLiteral("myok"),
                            answer, QStringLiteral("info"));
            return;
        }
        // The dialog closes only when the whole run went through; after a failure it stays open
        // with the ranges as chosen.
        if (CreateBatchPositions())
            accept();
    }

    // Returns false at the first code the server refuses for a reason other than -4. Codes saved
    // before that are not taken back, and running the same ranges again passes over them.
    bool CreateBatchPositions()
    {
        auto letter = [](QComboBox* b) { return b->currentText().isEmpty() ? QChar() : b->currentText().at(0); };
        auto number = [](QComboBox* b) { return b->currentText().toInt(); };
        // One save per code as the codes come: the ranges may hold millions of them.
        return ForEachPositionCode(
            letter(cboAreaStartNo), letter(cboAreaEndNo), letter(cboShelfStartNo), letter(cboShelfEndNo),
            number(cboFloorStartNo), number(cboFloorEndNo), number(cboCellStartNo), number(cboCellEndNo),
            edtFloorNoBit->value(), edtCellNoBit->value(), [this](const QString& code) {
                QString newId;
                // The code serves as both full name and code, and the pinyin code is derived from
                // it; short name and memo are empty, and row and shelf cell are 0.
                const int r = SrvSaveBasicRecord(1275,
                                                 {GetUserID(), GetCompanyID(), 0, m_parentId, QStringLiteral("AAAAADI"),
                                                  code, QString(), code, QString(), ycb::GetPinYinCode(code), 0,
                                                  m_stock->StockID, 0, 0},
                                                 newId);
                // This test comes before the message lookup, because -4 also has an entry in
                // PositionSaveMessages and would otherwise stop the run with a message.
                if (r == -4 || r >= 0)
                    return true; // a code already made is passed over
                const QHash<int, QString> messages = PositionSaveMessages();
                if (messages.contains(r)) {
                    QString answer;
                    ShowMessageForm(QStringLiteral("提示信息"), messages.value(r), QStringLiteral("myok"), answer);
                }
                return false;
            });
    }

    QString m_parentId;
    StockPicker* m_stock;
};

} // namespace

// Shared by both dialogs: keys are the negative results of the save call, values the text shown to
// the user.
QHash<int, QString> PositionSaveMessages()
{
    return {{-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有库存商品或草稿中有数据,不能再分类！")},
            {-1, QStringLiteral("数据库操作失败！")}};
}

// Pads on the left and never cuts: "7" with width 3 gives "007", while "1234" with width 3 stays
// "1234". Surrounding blanks are removed before the length is measured.
QString PadWithZeros(const QString& text, int width)
{
    const QString t = text.trimmed();
    return t.size() >= width ? t : QString(width - t.size(), QLatin1Char('0')) + t;
}

// Builds the codes one at a time and hands each to visit, with the place running fastest and the
// area slowest. Areas A to A, shelves B to B, layers 1 to 2, places 9 to 10 with 1 and 2 digits
// give A-B-1-09, A-B-1-10, A-B-2-09, A-B-2-10. The result is false only when visit returned false,
// which ends all four loops at once.
bool ForEachPositionCode(QChar areaFrom, QChar areaTo, QChar shelfFrom, QChar shelfTo, int layerFrom, int layerTo,
                         int placeFrom, int placeTo, int layerDigits, int placeDigits,
                         const std::function<bool(const QString&)>& visit)
{
    // No start letter means no codes, which counts as success. A start past its end likewise
    // yields none and returns true.
    if (areaFrom.isNull() || shelfFrom.isNull())
        return true;
    for (char16_t a = areaFrom.unicode(); a <= areaTo.unicode(); ++a)
        for (char16_t s = shelfFrom.unicode(); s <= shelfTo.unicode(); ++s)
            for (int l = layerFrom; l <= layerTo; ++l) {
                // The part shared by all places of a layer is built once, outside the innermost
                // loop.
                const QString head = QString(QChar(a)) + QLatin1Char('-') + QChar(s) + QLatin1Char('-')
                    + PadWithZeros(QString::number(l), layerDigits) + QLatin1Char('-');
                for (int c = placeFrom; c <= placeTo; ++c)
                    if (!visit(head + PadWithZeros(QString::number(c), placeDigits)))
                        return false;
            }
    return true;
}

// Collects the same codes in the same order into a list. The whole list is held in memory, so
// large ranges are better served by ForEachPositionCode.
QStringList PositionCodes(QChar areaFrom, QChar areaTo, QChar shelfFrom, QChar shelfTo, int layerFrom, int layerTo,
                          int placeFrom, int placeTo, int layerDigits, int placeDigits)
{
    QStringList codes;
    ForEachPositionCode(areaFrom, areaTo, shelfFrom, shelfTo, layerFrom, layerTo, placeFrom, placeTo, layerDigits,
                        placeDigits, [&codes](const QString& code) {
                            codes << code;
                            return true;
                        });
    return codes;
}

// Returns true only when the dialog reports a save, and newId is then the saved record's ID. It is
// emptied before opening, so a failed load or a cancelled dialog leaves it empty.
bool EditBasicInfoPosition(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                           QString& newId)
{
    TfrmBasicInfoPosition dialog;
    // Must precede Open, which reads the operation, the copy flag and the record ID to decide what
    // to load.
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    newId.clear();
    if (!dialog.Open())
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}

// An empty parent stands for the root "00000". True means the run completed, which includes runs
// where some or all codes already existed.
bool ShowBatchPosition(const QString& parentId, int)
{
    TfrmBatchPosition dialog(parentId.isEmpty() ? QStringLiteral("00000") : parentId);
    return ExecModal(dialog) == QDialog::Accepted;
}
