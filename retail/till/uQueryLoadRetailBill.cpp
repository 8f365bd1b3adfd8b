// The list of parked till bills and of posted retail sales.
#include "retail/till/uQueryLoadRetailBill.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "core/server/ClientDataSet.h"
#include "retail/till/TillCalls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tillparkedlist {

QToolButton* listButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

} // namespace tillparkedlist

// Builds the widgets, sets the type box, connects the handlers and loads the list last, because
// LoadList needs the grid, the delete button, the mode and m_billType to be in place.
TfrmQueryLoadRetailBill::TfrmQueryLoadRetailBill(const QString& mode, int billType, const QString& dateFrom, const QString& dateTo,
                                                 QWidget* parent)
    : QDialog(parent), m_mode(mode), m_from(dateFrom), m_to(dateTo)
{
    using tillparkedlist::listButton;
    setObjectName(QStringLiteral("frmQueryLoadRetailBill"));
    setWindowTitle(QStringLiteral("零售提单"));
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tbSelect = listButton(this, "tbSelect", QStringLiteral("选择"));
    tbDel = listButton(this, "tbDel", QStringLiteral("删除"));
    tbExit = listButton(this, "tbExit", QStringLiteral("退出"));
    cbxBillType = new QComboBox(this);
    cbxBillType->setObjectName(QStringLiteral("cbxBillType"));
    cbxBillType->addItems({QStringLiteral("零售单"), QStringLiteral("零售退货单")});
    for (QWidget* w : std::initializer_list<QWidget*>{tbSelect, tbDel, tbExit})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(new QLabel(QStringLiteral("单据类型"), this));
    tools->addWidget(cbxBillType);
    root->addLayout(tools);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetColCount(9);
    const QStringList captions{QStringLiteral("行号"), QStringLiteral("零售单号"), QStringLiteral("单据名称"), QStringLiteral("购买单位"),
                               QStringLiteral("发货仓库"), QStringLiteral("经手人"), QStringLiteral("日期"), QStringLiteral("金额"),
                               QStringLiteral("备注")};
    MainGrid->SetRowCount(2);
    for (int i = 0; i < captions.size(); ++i)
        MainGrid->SetCells(i, 0, captions[i]);
    root->addWidget(MainGrid, 1);
    tbDel->setVisible(mode != QLatin1String("D"));
    // A return picks its source among the sales.
    cbxBillType->setCurrentIndex(billType == 118 && mode == QLatin1String("G") ? 1 : 0);
    // In mode "G" a billType of 118 selects the second entry and gives 118 here. In mode "D" the
    // index stays 0, so the list starts with 117 even when the caller passed 118.
    m_billType = cbxBillType->currentIndex() == 1 ? 118 : 117;
    connect(tbSelect, &QToolButton::clicked, this, [this] { tbSelectClick(); });
    connect(tbDel, &QToolButton::clicked, this, [this] { tbDelClick(); });
    connect(tbExit, &QToolButton::clicked, this, &QDialog::reject);
    // Connected only after the starting index is set; otherwise opening with 118 would load the
    // list once from the signal and again at the end of the constructor.
    connect(cbxBillType, &QComboBox::currentIndexChanged, this, [this] { cbxBillTypeChange(); });
    MainGrid->OnDblClick = [this](QObject*) {
        if (MainGrid->Row() >= 1)
            tbSelectClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            tbSelectClick();
        else if (key == Qt::Key_Delete)
            tbDel->click();
    };
    // m_ids is empty until the first LoadList, so the size test must come before the lookup. Row 0
    // and the blank filler rows hold 0, which disables the button there.
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { tbDel->setEnabled(row >= 1 && row < m_ids.size() && m_ids[row] > 0); };
    LoadList();
}

// Refills the grid and m_ids together: grid row n and m_ids[n] must describe the same bill, since
// selecting and deleting find the ID by row alone.
void TfrmQueryLoadRetailBill::LoadList()
{
    MainGrid->ClearAllRows();
    TClientDataSet rows;
    // Any mode other than "D" counts as parked, not just "G".
    const bool parked = m_mode != QLatin1String("D");
    ycb::retail::SrvLoadParkedRetailBills(parked ? QString() : QStringLiteral("%"), parked ? 4 : 0, m_billType, m_from, m_to, rows);
    // One row is added for the captions, and at least 18 are kept: 5 bills give 18 rows with 12 of
    // them blank, while 30 bills give 31.
    MainGrid->SetRowCount(std::max(18, rows.RecordCount() + 1));
    // Sized from the grid and zeroed on every load, so no ID of the previous list survives on a
    // row that is now blank.
    m_ids.fill(0, MainGrid->RowCount());
    int row = 1;
    static const char* const fields[] = {"Number", "BillName", "bLongName", "kLongName", "eLongName", "Date", "SumTo", "Summary"};
    for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
        MainGrid->SetCells(0, row, QString::number(row));
        for (int i = 0; i < 8; ++i)
            MainGrid->SetCells(i + 1, row, FieldText(rows, fields[i]));
        m_ids[row] = FieldText(rows, "BillID").toLongLong();
    }
    MainGrid->SetRow(1);
    tbDel->setEnabled(!MainGrid->Cells(1, MainGrid->Row()).trimmed().isEmpty());
}

// Gives 0 for the caption row, for a blank filler row and for a row outside m_ids, so callers can
// treat 0 as no bill.
qint64 TfrmQueryLoadRetailBill::currentId() const
{
    const int row = MainGrid->Row();
    return row >= 1 && row < m_ids.size() ? m_ids[row] : 0;
}

void TfrmQueryLoadRetailBill::tbSelectClick()
{
    // ChosenBillID depends on this flag and not on the dialog's result code. Selecting a blank row
    // still closes the dialog, and the caller then gets 0.
    m_chosen = true;
    accept();
}

void TfrmQueryLoadRetailBill::tbDelClick()
{
    const qint64 id = currentId();
    if (MainGrid->Cells(1, MainGrid->Row()).trimmed().isEmpty() || id <= 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Delete"), QStringLiteral("您是否确定要删除该张挂起的零售单？"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ExecModal(box) != QMessageBox::Yes)
        return;
    try {
        ycb::retail::SrvDeleteRetailBill(id);
    } catch (const std::exception&) {
    }
    // Runs whether or not the delete call threw, so the grid shows what the server returns now
    // instead of assuming the bill is gone.
    LoadList();
}

void TfrmQueryLoadRetailBill::cbxBillTypeChange()
{
    m_billType = cbxBillType->currentIndex() == 1 ? 118 : 117;
    LoadList();
}

// Reads the grid's current row at the time of the call, so it has to be asked while the dialog
// object still exists.
qint64 TfrmQueryLoadRetailBill::ChosenBillID() const { return m_chosen ? currentId() : 0; }

void TfrmQueryLoadRetailBill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

qint64 ShowSuspendedRetailBills(const QString& mode, int billType)
{
    QString from = QStringLiteral("1999-01-01"), to = GetBusinessDateText();
    // Only mode "D" asks for a range, and cancelling that returns 0 without opening the list.
    // Other modes search from 1999-01-01 to the business date.
    if (mode == QLatin1String("D") && !SelectDateRange(QStringLiteral("请选择查询日期范围"), from, to, false))
        return 0;
    TfrmQueryLoadRetailBill dialog(mode, billType, from, to);
    ExecModal(dialog);
    return dialog.ChosenBillID();
}
