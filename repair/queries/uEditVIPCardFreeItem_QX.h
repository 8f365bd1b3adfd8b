#pragma once
// 会员免费项目次数编辑: a card found by its number, its free items with the uses that remain,
// and the uses to add (mode 'A') or take away (mode 'D') per item, stored by OK.
#include "forms/BaseForm.h"

#include "core/server/ClientDataSet.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TStringExGrid;

class TfrmEditVIPCardFreeItem_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditVIPCardFreeItem_QX(QWidget* parent = nullptr);

    QLineEdit* edtCardNo;
    QToolButton* spbQuery;
    // 会员类型, 卡状态, 发卡日期, 有效日期, 往来单位, 持卡人, 移动电话, 车牌号, 免费项目, 免费类型.
    QList<QLineEdit*> CardFields;
    TStringExGrid* MemberGrid;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;
    TClientDataSet SQLDataSet; // QueryProvider

    qint64 CardID = 0;
    QChar Mode = QLatin1Char('A');

    void FormShow() override;
    void SetMode(QChar mode);
    void LoadCardFreeItems();
    void Ok_ButtonClick();
};

void EditVIPCardFreeItem_QX(const QString& cardNo, QChar mode);
