#pragma once
// TfrmEditComeAndGoClient (往来单位查询): the eight texts that narrow the partner analysis to the
// partners whose fields contain them.
#include "forms/BaseForm.h"

#include <array>

class QLineEdit;
class QPushButton;

class TfrmEditComeAndGoClient : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditComeAndGoClient(QWidget* parent = nullptr);

    // 全名, 简名, 编号, 开户行, 电话, 联系人, 地址, 备注.
    std::array<QLineEdit*, 8> Edits{};
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The eight texts in the order above; true on 确定, false (all eight empty) on 取消 or Esc.
bool AskComeAndGoClientFilter(std::array<QString, 8>& texts);
