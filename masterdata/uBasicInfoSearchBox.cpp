/*
 * Lets the user edit the criteria of a master-data search in a modal dialog. ShowBasicInfoSearch
 * builds the dialog, hides the rows that do not suit the kind, fills in the caller's texts and
 * copies them back only after confirmation. The supplier takes a path of its own: its field shows
 * a name, while the id is kept beside it and comes only from the record picker. Enter never
 * confirms the dialog from a text field; it moves on, or opens the picker in the supplier field.
 */
#include "masterdata/uBasicInfoSearchBox.h"

#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "masterdata/RecordEdit.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widgets are public because ShowBasicInfoSearch fills and reads them directly. Their object
// names are what findChild looks them up by, so renaming one breaks such callers.
class TfrmBasicInfoSearch : public QDialog {
public:
    TfrmBasicInfoSearch()
    {
        setWindowTitle(QStringLiteral("基础信息搜索框"));
        auto* outer = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        outer->addLayout(grid);
        // Holds the addresses of the member pointers, so one loop can create and assign all eight
        // pairs. The pointers are unset until that loop has run; anything that uses a field has to
        // come after it.
        const struct {
            QLineEdit** edit;
            QLabel** label;
            const char* name;
            const char* labelName;
            const char* caption;
        } rows[] = {
            {&edtAllField, &Label1, "edtAllField", "Label1", "全部字段："},
            {&edtCodeName, &lblCodeName, "edtCodeName", "lblCodeName", "编  号："},
            {&edtLongName, &lblLongName, "edtLongName", "lblLongName", "全  名："},
            {&edtBarCode, &lblBarCode, "edtBarCode", "lblBarCode", "条  码："},
            {&edtStandard, &lblStandard, "edtStandard", "lblStandard", "规  格："},
            {&edtWareType, &lblWareType, "edtWareType", "lblWareType", "型  号："},
            {&edtClientID, &lblClientID, "edtClientID", "lblClientID", "供应商："},
            {&edtMemo, &lblMemo, "edtMemo", "lblMemo", "备  注："},
        };
        int r = 0;
        for (const auto& row : rows) {
            *row.label = new QLabel(QString::fromUtf8(row.caption), this);
            (*row.label)->setObjectName(QLatin1String(row.labelName));
            *row.edit = new QLineEdit(this);
            (*row.edit)->setObjectName(QLatin1String(row.name));
            grid->addWidget(*row.label, r, 0);
            grid->addWidget(*row.edit, r, 1);
            ++r;
        }
        QAction* pick = edtClientID->addAction(QIcon(), QLineEdit::TrailingPosition);
        pick->setText(QStringLiteral("…"));
        connect(pick, &QAction::triggered, this, [this] { PickSupplier(); });
        // The filter sees the field's events before the field does, which is how Enter and a
        // double click can open the picker there.
        edtClientID->installEventFilter(this);
        auto* buttons = new QHBoxLayout;
        bbYes = new QPushButton(QStringLiteral("确定"), this);
        bbYes->setObjectName(QStringLiteral("bbYes"));
        bbCancel = new QPushButton(QStringLiteral("取消"), this);
        bbCancel->setObjectName(QStringLiteral("bbCancel"));
        for (QPushButton* b : {bbYes, bbCancel}) {
            // An auto-default button would be pressed by Enter, which in this dialog is meant to
            // move the focus.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        outer->addLayout(buttons);
        connect(bbYes, &QPushButton::clicked, this, &QDialog::accept);
        connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit *edtAllField, *edtCodeName, *edtLongName, *edtBarCode, *edtStandard, *edtWareType, *edtClientID,
        *edtMemo;
    QLabel *Label1, *lblCodeName, *lblLongName, *lblBarCode, *lblStandard, *lblWareType, *lblClientID, *lblMemo;
    QPushButton *bbYes, *bbCancel;
    // Id behind the name shown in edtClientID. It starts empty and only PickSupplier sets it, so
    // text typed into the field does not by itself select a supplier.
    QString SupplierID;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edtClientID) {
            if (event->type() == QEvent::MouseButtonDblClick) {
                PickSupplier();
                // Returning true ends the event here; an Enter passed on would reach keyPressEvent
                // and move the focus as well.
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    PickSupplier();
                    return true;
                }
            }
        }
        return QDialog::eventFilter(watched, event);
    }

    // A line edit passes Enter on to its dialog, where it steps to the next widget. Other keys
    // keep QDialog's handling, so Escape still cancels.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void PickSupplier()
    {
        QString id, name;
        // Cancelling the picker, or leaving it without an id, keeps the earlier name and id, so
        // the two change together.
        if (!SelectBasicRecord('B', '0', QString(), 0, id, name) || id.isEmpty())
            return;
        edtClientID->setText(name);
        SupplierID = id;
    }
};

} // namespace

bool ShowBasicInfoSearch(QChar kind, QString& allField, QString& codeName, QString& longName, QString& barCode,
                         QString& standard, QString& wareType, QString& supplierId, QString& memo, bool showSupplier)
{
    TfrmBasicInfoSearch d;
    const bool goods = kind == 'P';
    for (QWidget* w : std::initializer_list<QWidget*>{d.edtBarCode, d.lblBarCode, d.edtStandard, d.lblStandard,
                                                      d.edtWareType, d.lblWareType})
        w->setVisible(goods);
    // The supplier field is not filled from `supplierId`: it opens blank even when the caller
    // passes an id.
    d.edtClientID->setVisible(goods && showSupplier);
    d.lblClientID->setVisible(goods && showSupplier);
    // Hidden fields are filled as well. Their texts are read back below, so criteria that the user
    // cannot see for this kind return as they came.
    d.edtAllField->setText(allField);
    d.edtCodeName->setText(codeName);
    d.edtLongName->setText(longName);
    d.edtBarCode->setText(barCode);
    d.edtStandard->setText(standard);
    d.edtWareType->setText(wareType);
    d.edtMemo->setText(memo);
    // Only the captions change here; the texts still go back through `codeName` and `longName`.
    if (AppInfo().IndustryCode == QLatin1String("QX") && kind == 'A') {
        d.lblCodeName->setText(QStringLiteral("档案号"));
        d.lblLongName->setText(QStringLiteral("车牌号"));
    }
    // Comes after the rows are hidden and the captions set, so the size fits what is left.
    d.adjustSize();
    // On cancel this returns before the first assignment, so none of the caller's variables
    // change.
    if (ExecModal(d) != QDialog::Accepted)
        return false;
    allField = d.edtAllField->text();
    codeName = d.edtCodeName->text();
    longName = d.edtLongName->text();
    barCode = d.edtBarCode->text();
    standard = d.edtStandard->text();
    wareType = d.edtWareType->text();
    memo = d.edtMemo->text();
    supplierId = d.SupplierID;
    return true;
}
