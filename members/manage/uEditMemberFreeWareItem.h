#pragma once
// 会员免费项目次数编辑: raises (mode 'A') or lowers (mode 'D') the remaining free counts of one
// card's counted goods, goods by goods.
#include "forms/BaseForm.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ycb::members {

class TfrmEditMemberFreeWareItem : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditMemberFreeWareItem(QChar mode, QWidget* parent = nullptr);

    QLineEdit *edtCardNo = nullptr, *edtCardType = nullptr, *edtMovePhone = nullptr, *edtCardState = nullptr,
              *edtHandOutDate = nullptr, *edtValidDate = nullptr, *edtClientName = nullptr, *edtLinkMan = nullptr;
    QPushButton *spbQuery = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
    // 0 行号, 1 商品名称, 2 剩余次数, 3 增加次数 / 减少次数, then the hidden goods ID.
    QTableWidget* MemberGrid = nullptr;
    int CardID = 0;

    void LoadCard();
    void btnOKClick();

private:
    QChar m_mode;
};

void ShowMemberFreeItemEdit(const QString& cardNo, QChar mode);

} // namespace ycb::members
