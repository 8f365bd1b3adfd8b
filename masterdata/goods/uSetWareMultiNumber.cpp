/*
 * Lets the user edit a list of code and barcode pairs in a modal grid. EditWareExtraCodes copies
 * the pairs into the grid, runs the dialog and, on OK, reads the rows back into the caller's list.
 * While the dialog is open, each finished cell edit is cleaned, may add a row at the end, and is
 * looked up in the database if it is a barcode. Nothing is stored here: the database is only
 * queried, and saving is left to the caller.
 */
#include "masterdata/goods/uSetWareMultiNumber.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/TextUtils.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counts the heading row, so an empty grid offers six lines for entry.
constexpr int kDesignRows = 7;

class TfrmSetWareMultiNumber : public QDialog {
public:
    TfrmSetWareMultiNumber()
    {
        setWindowTitle(QStringLiteral("请设置商品编码"));
        auto* outer = new QVBoxLayout(this);
        outer->addWidget(new QLabel(QStringLiteral("提示：不使用多单位条码，单位可以为空！"), this));
        MainGrid = new TStringExGrid(this);
        MainGrid->setObjectName(QStringLiteral("MainGrid"));
        MainGrid->SetColCount(3);
        MainGrid->SetRowCount(kDesignRows);
        MainGrid->SetFixedCols(1);
        MainGrid->SetFixedRows(1);
        MainGrid->SetupGridCols(3, QStringList(), {QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("条码")},
                                {}, {}, {}, {}, {});
        MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
        outer->addWidget(MainGrid, 1);
        auto* buttons = new QHBoxLayout;
        btnOK = button("btnOK", "确定");
        btnCancel = button("btnCancel", "取消");
        btnDeleteRow = button("btnDeleteRow", "删除行");
        btnClear = button("btnClear", "清空");
        for (QPushButton* b : {btnDeleteRow, btnClear, btnOK, btnCancel})
            buttons->addWidget(b);
        outer->addLayout(buttons);
        btnOK->setDefault(true);
        connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        // Row numbers are plain cell text in column 0, so they must be written again after a row
        // is removed.
        connect(btnDeleteRow, &QPushButton::clicked, this, [this] { MainGrid->DeleteRow(MainGrid->Row()); Number(); });
        connect(btnClear, &QPushButton::clicked, this, [this] {
            MainGrid->ClearAllRows();
            MainGrid->SetRowCount(kDesignRows);
            Number();
        });
        // Keeps the text from before the edit, so that KnownBarcode can let an unchanged barcode
        // pass. Otherwise a barcode already stored would be reported as a duplicate of itself.
        MainGrid->OnEditing = [this](QObject*) { m_editingText = MainGrid->GetCells(MainGrid->Col(), MainGrid->Row()); };
        MainGrid->OnEdited = [this](QObject*) { MainGridEdited(); };
    }

    void Number()
    {
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            MainGrid->SetCells(0, r, QString::number(r));
    }

    TStringExGrid* MainGrid;
    QPushButton *btnOK, *btnCancel, *btnDeleteRow, *btnClear;

private:
    QPushButton* button(const char* name, const char* caption)
    {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    }

    void MainGridEdited()
    {
        const int col = MainGrid->Col(), row = MainGrid->Row();
        if (row < 1)
            return;
        // An edit in the last row adds another below it, so entry can go on without a button. With
        // 7 rows, editing row 6 makes 8, and Number() labels the new one 7.
        if (row == MainGrid->RowCount() - 1) {
            MainGrid->SetRowCount(MainGrid->RowCount() + 1);
            Number();
        }
        // Apostrophes are dropped and the result is written back, so the lookup and the list
        // returned on OK use the same text.
        const QString text = MainGrid->GetCells(col, row).remove(QLatin1Char('\''));
        MainGrid->SetCells(col, row, text);
        if (!KnownBarcode(col, text))
            return;
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("数据库中已经有相同的") + MainGrid->GetCells(col, 0) + QStringLiteral("！"),
                        QStringLiteral("myok"), answer);
        MainGrid->SetCells(col, row, QString());
    }

    // The cheap tests come first and spare a server query: column 1 holds codes, which are not
    // looked up, and system option 80 switches the check on. Both %1 marks in the query are filled
    // by the one arg() call.
    bool KnownBarcode(int col, const QString& text) const
    {
        if (text.isEmpty() || text == m_editingText || col == 1 || !SysOption(80))
            return false;
        // Anything but "no rows" counts as known, so a failing check never lets a barcode through.
        return SrvPrepareSQL(QStringLiteral("SELECT BarCode FROM AAAAAFV WHERE MultiMode = 2 AND BarCode = %1 "
                                            "UNION SELECT BarCode FROM AAAAAFT WHERE ISNULL(deleted, 0) <> 1 "
                                            "AND BarCode = %1")
                                 .arg(QuotedSql(text)))
               != -2;
    }

    QString m_editingText;
};

} // namespace

// codes is both input and output. On cancel it keeps its old content and the result is false; on
// OK it is replaced as a whole, possibly by an empty list.
bool EditWareExtraCodes(QList<QPair<QString, QString>>& codes)
{
    TfrmSetWareMultiNumber dialog;
    // Two more than the number of codes leaves room for the heading and one blank line: 10 codes
    // give 12 rows, while 3 codes stay at the minimum of 7.
    dialog.MainGrid->SetRowCount(std::max<int>(kDesignRows, int(codes.size()) + 2));
    for (int i = 0; i < codes.size(); ++i) {
        dialog.MainGrid->SetCells(1, i + 1, codes[i].first);
        dialog.MainGrid->SetCells(2, i + 1, codes[i].second);
    }
    dialog.Number();
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    QList<QPair<QString, QString>> kept;
    for (int r = 1; r < dialog.MainGrid->RowCount(); ++r) {
        const QString code = dialog.MainGrid->GetCells(1, r), barcode = dialog.MainGrid->GetCells(2, r);
        // One filled cell is enough to keep a row. Blank rows are dropped wherever they stand, and
        // the others keep their order.
        if (!code.isEmpty() || !barcode.isEmpty())
            kept.append({code, barcode});
    }
    codes = kept;
    return true;
}
