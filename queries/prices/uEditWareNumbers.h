#pragma once
// The two dialogs of the one-goods-many-codes window: one partner code of a goods (修改商品编号)
// and the copy of a partner's codes to another partner (复制商品编号).
#include "forms/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfrmEditModifyWareNumber : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditModifyWareNumber(QWidget* parent = nullptr);
    QLineEdit *editClientInfo, *edtWareInfo, *edtPCode, *editNewCode;
    QPushButton *bbYes, *bbExit;
    bool Accepted = false;
    void bbYesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the goods, the partner and the old code; `code` receives the new code's text on every
// return; true when 确   定 was accepted. The IDs and `spare` are kept as they are.
bool ShowModifyWareNumber(QString& wareName, QString& clientName, QString& wareId, QString& clientId, QString& code,
                          QString& newCodeDefault, QString& spare);

class TfrmEditWareMultiNumberCopy : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWareMultiNumberCopy(const QString& sourceId, QWidget* parent = nullptr);
    QPlainTextEdit* memo;
    QLineEdit* edtClient;
    QToolButton* btnClient;
    QPushButton *bbYes, *bbExit;
    QString SourceID, TargetID;
    bool Copied = false;
    void PickClient();
    void bbYesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Replaces the codes of a chosen partner by those of `sourceId`; true after a copy.
bool ShowCopyWareMultiNumber(const QString& sourceId);
