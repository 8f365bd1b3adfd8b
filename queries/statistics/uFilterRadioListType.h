#pragma once
// TfrmFilterRadioListType (列表方式): the whole goods list or the goods of the current class.
#include <QtWidgets/QDialog>

class QPushButton;
class QRadioButton;

class TfrmFilterRadioListType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterRadioListType(QWidget* parent = nullptr);
    QRadioButton* rdBtn1;
    QRadioButton* rdBtn2;
    QPushButton* frmFilterListType; // 确定
    QPushButton* CancelBtn;
    int Choice = 1;

    void SetCaption1(const QString& text);
    void SetCaption2(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
};
