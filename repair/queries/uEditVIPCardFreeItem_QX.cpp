/*
 * Looks up a member card by number, lists its free repair items and sends the typed changes to the
 * server. Each item fills one row in two grids: MemberGrid shows the name, the remaining uses and
 * the typed count, while its link grid holds the repair id at the same row index.
 * LoadCardFreeItems fills both and sets CardID, which Ok_ButtonClick needs before it stores
 * anything. Mode tells the server whether the counts are added or taken away. After a successful
 * change the card is loaded again to show the new remaining uses.
 */
#include "repair/queries/uEditVIPCardFreeItem_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace vipfreeitems {

// Pairs each label with the dataset field shown beside it. The constructor makes one read-only
// edit per entry and LoadCardFreeItems fills them by position, so this order is also the order of
// CardFields. A new entry needs a field of that name in the query's result.
const char* const kCardFields[][2] = {{"会员类型", "MemberTypeName"}, {"卡 状 态", "CardState"}, {"发卡日期", "HandOutDate"},
                                      {"有效日期", "ValidDate"},      {"往来单位", "ClientName"}, {"持 卡 人", "LinkMan"},
                                      {"移动电话", "MovePhone"},      {"车 牌 号", "CarNumber"},  {"免费项目", "RepairName"},
                                      {"免费类型", "FreeType"}};

// The server's answer when no card has the number.
constexpr int kNoSuchCard = -2;

void warn(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
}

} // namespace vipfreeitems

TfrmEditVIPCardFreeItem_QX::TfrmEditVIPCardFreeItem_QX(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditVIPCardFreeItem_QX"));
    setWindowTitle(QStringLiteral("会员免费项目次数编辑"));
    auto* root = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    edtCardNo = new QLineEdit(this);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    spbQuery = new QToolButton(this);
    spbQuery->setObjectName(QStringLiteral("spbQuery"));
    spbQuery->setText(QStringLiteral("搜索"));
    head->addWidget(new QLabel(QStringLiteral("会员卡号"), this), 0, 0);
    head->addWidget(edtCardNo, 0, 1);
    head->addWidget(spbQuery, 0, 2);
    int i = 0;
    for (const auto& f : vipfreeitems::kCardFields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(f[1]));
        e->setReadOnly(true);
        CardFields << e;
        // Two label and edit pairs share a grid row below the card number: entry 0 goes to row 1,
        // columns 0 and 1, and entry 3 to row 2, columns 2 and 3.
        head->addWidget(new QLabel(QString::fromUtf8(f[0]), this), 1 + i / 2, (i % 2) * 2);
        head->addWidget(e, 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    root->addLayout(head);
    MemberGrid = new TStringExGrid(this);
    MemberGrid->setObjectName(QStringLiteral("MemberGrid"));
    MemberGrid->SetCreateLinkGrid(true);
    // Only the uses to add or take away are typed.
    MemberGrid->SetupGridCols(4, {QStringLiteral("RowNo"), QStringLiteral("RepairName"), QStringLiteral("LeftQuantity"), QStringLiteral("Count")},
                              {QStringLiteral("行号"), QStringLiteral("项目"), QStringLiteral("剩余次数"), QStringLiteral("增加次数")},
                              {40, 200, 80, 80}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0});
    MemberGrid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing, goAlwaysShowEditor});
    // One heading row and twelve item rows. The link grid gets the same number, since both are
    // addressed by the same row index.
    MemberGrid->SetRowCount(13);
    MemberGrid->SetColColor(1, QColor(236, 233, 216));
    MemberGrid->SetColColor(2, QColor(236, 233, 216));
    // Column 1 takes the repair id and column 2 the FreeCount; column 0 stays empty.
    MemberGrid->LinkGrid()->SetColCount(3);
    MemberGrid->LinkGrid()->SetRowCount(13);
    root->addWidget(MemberGrid, 1);
    auto* buttons = new QHBoxLayout;
    Ok_Button = new QPushButton(QStringLiteral("增加(&A)"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("取消(&E)"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Ok_Button->setAutoDefault(false);
    Cancel_Button->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    root->addLayout(buttons);
    connect(spbQuery, &QToolButton::clicked, this, &TfrmEditVIPCardFreeItem_QX::LoadCardFreeItems);
    connect(edtCardNo, &QLineEdit::returnPressed, this, &TfrmEditVIPCardFreeItem_QX::LoadCardFreeItems);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditVIPCardFreeItem_QX::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // Only the uses to add or take away are typed; the cursor starts there.
    resize(620, 520);
    FormCreate();
}

void TfrmEditVIPCardFreeItem_QX::FormShow()
{
    TfrmBaseForm::FormShow();
    // The cursor starts on the count; placed before the grid had its width, it would scroll the
    // item and its remaining uses out of sight.
    MemberGrid->SetLeftCol(1);
    MemberGrid->FocusCell(3, 1, true);
}

// Any mode other than 'D' becomes 'A'. Only the wording and the letter sent to the server change:
// taking five uses away is typed as 5 with mode 'D', not as -5.
void TfrmEditVIPCardFreeItem_QX::SetMode(QChar mode)
{
    Mode = mode == QLatin1Char('D') ? mode : QLatin1Char('A');
    const bool add = Mode == QLatin1Char('A');
    setWindowTitle(add ? QStringLiteral("免费项目次数增加") : QStringLiteral("免费项目次数减少"));
    if (TGridCol* col = MemberGrid->GridCol(MemberGrid->GetColByColIndex(3)))
        col->SetCaption(add ? QStringLiteral("增加次数") : QStringLiteral("减少次数"));
    // The heading is written into row 0 as well as into the column, so the visible text changes
    // with the mode.
    MemberGrid->SetGridCell(3, 0, add ? QStringLiteral("增加次数") : QStringLiteral("减少次数"));
    Ok_Button->setText(add ? QStringLiteral("增加(&A)") : QStringLiteral("减少(&D)"));
}

void TfrmEditVIPCardFreeItem_QX::LoadCardFreeItems()
{
    const QString number = edtCardNo->text().trimmed();
    // An empty number leaves the form as it is, with the card loaded before still chosen.
    if (number.isEmpty())
        return;
    SQLDataSet.Close();
    const int code = CallRepairQuery(10208, {number}, SQLDataSet);
    // A number no card has leaves no card chosen, so OK asks for one.
    CardID = 0;
    for (QLineEdit* e : CardFields)
        e->clear();
    // Both grids are emptied together, otherwise ids of the previous card would remain behind and
    // OK would send them with the new one.
    MemberGrid->ClearAllRows();
    MemberGrid->LinkGrid()->ClearAllRows();
    MemberGrid->SetRowCount(13);
    MemberGrid->LinkGrid()->SetRowCount(13);
    if (code == vipfreeitems::kNoSuchCard) {
        vipfreeitems::warn(QStringLiteral("无此会员卡,请核实！"));
        return;
    }
    // CardID is still 0 at this point, so after a failed or empty query OK refuses to store.
    if (code < 0 || !SQLDataSet.Active() || SQLDataSet.RecordCount() == 0)
        return;
    SQLDataSet.First();
    // The card's own data is taken from the first record; the records after it matter only for
    // their items.
    CardID = SQLDataSet.FieldByName(QStringLiteral("CardID")).AsInteger();
    int i = 0;
    for (const auto& f : vipfreeitems::kCardFields)
        CardFields[i++]->setText(SQLDataSet.FieldByName(QString::fromLatin1(f[1])).AsString());
    // Counts the records that name an item, to size the grids before filling them. Five items keep
    // the 13 rows, while 15 items need 16 with the heading.
    int rows = 0;
    for (; !SQLDataSet.Eof(); SQLDataSet.Next())
        if (SQLDataSet.FieldByName(QStringLiteral("RepairID")).AsInteger() > 0)
            ++rows;
    MemberGrid->SetRowCount(qMax(13, rows + 1));
    MemberGrid->LinkGrid()->SetRowCount(MemberGrid->RowCount());
    int r = 1;
    // The count above ended behind the last record, so the dataset goes back to the first. The row
    // number grows only for records with an item, which leaves no gaps in the grid.
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        const int repair = SQLDataSet.FieldByName(QStringLiteral("RepairID")).AsInteger();
        if (repair <= 0)
            continue;
        MemberGrid->SetGridCell(0, r, QString::number(r));
        MemberGrid->SetGridCell(1, r, SQLDataSet.FieldByName(QStringLiteral("RepairName")).AsString());
        // Shown as a whole number, rounded to the nearest: 2.5 appears as 3.
        MemberGrid->SetGridCell(2, r, QString::number(qRound64(SQLDataSet.FieldByName(QStringLiteral("LeftQuantity")).AsFloat())));
        // Ok_ButtonClick recognises an item row by this id, so it must stand in the same row as
        // the name.
        MemberGrid->LinkGrid()->SetGridCell(1, r, QString::number(repair));
        MemberGrid->LinkGrid()->SetGridCell(2, r, SQLDataSet.FieldByName(QStringLiteral("FreeCount")).AsString());
        ++r;
    }
}

void TfrmEditVIPCardFreeItem_QX::Ok_ButtonClick()
{
    if (CardID == 0) {
        vipfreeitems::warn(QStringLiteral("请录入正确的会员卡后点搜索！"));
        return;
    }
    // Two parallel lists, where position n of one belongs to position n of the other. Each item
    // row is sent, also those without a count: ids 11 and 12 with "3" and a blank give (11, 12)
    // and (3, 0).
    QVariantList items, counts;
    for (int r = 1; r < MemberGrid->RowCount(); ++r) {
        const QString repair = MemberGrid->LinkGrid()->GetGridCell(1, r).trimmed();
        if (repair.isEmpty())
            continue;
        items << ParseInt(repair);
        const QString typed = MemberGrid->GetGridCell(3, r).trimmed();
        bool ok = false;
        const int n = typed.toInt(&ok);
        // Blank text or anything that is not a whole number, such as "1.5", counts as 0. A
        // negative number does parse and is left to the server to judge.
        counts << (ok ? n : 0);
    }
    // The server rewrites the card's counts in one step: all of them or, on a failure, none.
    const int code = CallRepairQueryOnly(10209, {CardID, QString(Mode), items, counts});
    // Ends without a message of its own; the typed counts stay in the grid, as they do after the
    // failures below.
    if (code == kRepairQueryRefused)
        return;
    // The codes with their own message are tested before the general check for negative values,
    // which would otherwise catch them too.
    if (code == -4) {
        vipfreeitems::warn(QStringLiteral("减少数量已经小于发卡数量.请重新录入！"));
        return;
    }
    // A count the server does not take (not a whole number of 0 to 9999): nothing was changed.
    if (code == -3) {
        vipfreeitems::warn(QStringLiteral("次数必须是0到9999之间的整数，请重新录入！"));
        return;
    }
    if (code < 0) {
        vipfreeitems::warn(QStringLiteral("修改会员卡免费次数失败,请检查会员卡号,再重试！"));
        return;
    }
    // Loading clears the rows too, but it returns early if the number field has been emptied
    // meanwhile. Clearing here keeps a second OK from applying the same counts again.
    for (int r = 1; r < MemberGrid->RowCount(); ++r)
        MemberGrid->SetGridCell(3, r, QString());
    LoadCardFreeItems();
}

// Loads the card before the dialog is shown, so it opens filled in. A number without a card brings
// its warning first and the dialog then opens with no card chosen; an empty number opens it blank
// for a search.
void EditVIPCardFreeItem_QX(const QString& cardNo, QChar mode)
{
    TfrmEditVIPCardFreeItem_QX form;
    form.edtCardNo->setText(cardNo);
    form.SetMode(mode);
    form.LoadCardFreeItems();
    ExecModal(form);
}
