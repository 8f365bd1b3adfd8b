#include "members/manage/uEditMemberFreeWareItem.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/cards/MemberCardData.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <exception>

namespace ycb::members {

namespace {

enum FreeCol { fRowNo, fName, fRemaining, fChange, fWareID, fCols };

void freeItemBox(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

QString freeCell(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

TfrmEditMemberFreeWareItem::TfrmEditMemberFreeWareItem(QChar mode, QWidget* parent) : TfrmBaseForm(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmEditMemberFreeWareItem"));
    const bool raise = mode != QLatin1Char('D');
    setWindowTitle(raise ? QStringLiteral("免费项目次数增加") : QStringLiteral("免费项目次数减少"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    auto* cardRow = new QHBoxLayout;
    edtCardNo = new QLineEdit(this);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    edtCardNo->setMaxLength(50);
    spbQuery = new QPushButton(QStringLiteral("搜索"), this);
    spbQuery->setObjectName(QStringLiteral("spbQuery"));
    cardRow->addWidget(edtCardNo);
    cardRow->addWidget(spbQuery);
    form->addRow(QStringLiteral("会员卡号"), cardRow);
    const auto shown = [&](QLineEdit*& e, const char* name, const QString& caption) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        form->addRow(caption, e);
    };
    shown(edtCardType, "edtCardType", QStringLiteral("会员类型"));
    shown(edtMovePhone, "edtMovePhone", QStringLiteral("移动电话"));
    shown(edtCardState, "edtCardState", QStringLiteral("卡 状 态"));
    shown(edtHandOutDate, "edtHandOutDate", QStringLiteral("发卡日期"));
    shown(edtValidDate, "edtValidDate", QStringLiteral("有效日期"));
    shown(edtClientName, "edtClientName", QStringLiteral("往来单位"));
    shown(edtLinkMan, "edtLinkMan", QStringLiteral("持 卡 人"));
    MemberGrid = new QTableWidget(13, fCols, this);
    MemberGrid->setObjectName(QStringLiteral("MemberGrid"));
    MemberGrid->setToolTip(QStringLiteral("明细数据"));
    MemberGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("商品名称"), QStringLiteral("剩余次数"),
                                           raise ? QStringLiteral("增加次数") : QStringLiteral("减少次数"), QStringLiteral("WareID")});
    MemberGrid->setColumnHidden(fWareID, true);
    MemberGrid->verticalHeader()->hide();
    root->addWidget(MemberGrid);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(raise ? QStringLiteral("增加(&A)") : QStringLiteral("减少(&D)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(spbQuery, &QPushButton::clicked, this, [this] { LoadCard(); });
    connect(edtCardNo, &QLineEdit::returnPressed, this, [this] { LoadCard(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmEditMemberFreeWareItem::LoadCard()
{
    const QString cardNo = edtCardNo->text().trimmed();
    if (cardNo.isEmpty())
        return;
    TClientDataSet card;
    AttachToServer(card);
    const bool found = LoadMemberCard(card, cardNo) && card.RecordCount() > 0;
    const auto f = [&](const char* name) {
        const TField* field = card.FindField(QLatin1String(name));
        return found && field ? field->AsString().trimmed() : QString();
    };
    CardID = found ? f("CardID").toInt() : 0;
    static const QStringList kStates{QStringLiteral("正常"), QStringLiteral("停用"), QStringLiteral("挂失")};
    edtCardType->setText(f("MemberTypeName"));
    edtCardState->setText(found ? kStates.value(f("CardState").toInt()) : QString());
    edtHandOutDate->setText(f("HandOutDate").left(10));
    edtValidDate->setText(f("ValidDate").left(10));
    edtClientName->setText(found && !f("ClientID").isEmpty() ? ycb::GetLongNameByID(QStringLiteral("AAAAABY"), f("ClientID")) : QString());
    edtLinkMan->setText(f("HolderName"));
    edtMovePhone->setText(f("HolderTel"));
    MemberGrid->clearContents();
    MemberGrid->setRowCount(13);
    if (CardID <= 0)
        return;
    TClientDataSet goods;
    AttachToServer(goods);
    if (PrepareSQLInto(goods, QStringLiteral("SELECT A.WareID, C.CardID, B.CodeName AS PCodeName, B.LongName AS PLongName, "
                                             "(CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE D.FreeCount END) AS FreeCount "
                                             "FROM AAAAACW C INNER JOIN AAAACFF A ON C.MemberTypeID = A.CardTypeID "
                                             "INNER JOIN AAAAAFT B ON A.WareID = B.SelfID "
                                             "LEFT JOIN AAAACFG D ON A.WareID = D.WareID AND C.CardID = D.VipCardID WHERE C.CardID = %1")
                                  .arg(CardID))
        < 0)
        return;
    MemberGrid->setRowCount(std::max(13, goods.RecordCount() + 1));
    int row = 0;
    for (goods.First(); !goods.Eof(); goods.Next(), ++row) {
        const QStringList texts{QString::number(row + 1), goods.FieldByName(QStringLiteral("PLongName")).AsString(),
                                goods.FieldByName(QStringLiteral("FreeCount")).AsString(), QString(),
                                goods.FieldByName(QStringLiteral("WareID")).AsString()};
        for (int c = 0; c < fCols; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c != fChange)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            MemberGrid->setItem(row, c, item);
        }
    }
}

void TfrmEditMemberFreeWareItem::btnOKClick()
{
    if (CardID <= 0)
        return freeItemBox(QStringLiteral("系统提示"), QStringLiteral("请录入正确的会员卡后点搜索！"), QStringLiteral("warning"));
    bool lastFailed = false;
    for (int r = 0; r < MemberGrid->rowCount(); ++r) {
        const QString ware = freeCell(MemberGrid, r, fWareID).trimmed();
        if (ware.isEmpty())
            continue;
        bool ok = false;
        int remaining = freeCell(MemberGrid, r, fRemaining).trimmed().toInt(&ok);
        if (!ok)
            remaining = 0;
        int change = freeCell(MemberGrid, r, fChange).trimmed().toInt(&ok);
        if (!ok)
            change = 0;
        if (m_mode == QLatin1Char('D'))
            change = -change;
        if (remaining + change < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"),
                            QStringLiteral("[") + freeCell(MemberGrid, r, fName) + QStringLiteral("]减少数量已经小于发卡数量.请重新录入！"),
                            QStringLiteral("myok"), answer);
            continue;
        }
        int result = -1;
        try {
            result = ResultCode(CallServer(3051, {GetUserID(), GetCompanyID(), 0, ware, CardID, change, 0}));
        } catch (const std::exception&) {
            result = -1;
        }
        lastFailed = result < 0;
        if (!lastFailed && MemberGrid->item(r, fChange))
            MemberGrid->item(r, fChange)->setText(QString());
    }
    if (lastFailed)
        return freeItemBox(QStringLiteral("系统提示"), QStringLiteral("修改会员卡免费次数失败,请检查会员卡号,再重试！"), QStringLiteral("warning"));
    LoadCard();
}

void ShowMemberFreeItemEdit(const QString& cardNo, QChar mode)
{
    TfrmEditMemberFreeWareItem dialog(mode);
    dialog.edtCardNo->setText(cardNo);
    dialog.LoadCard();
    ExecModal(dialog);
}

} // namespace ycb::members
