#pragma once
// TfrmEditInputCoomboBox: a modal box asking one number, typed or picked from a list.
#include "forms/BaseForm.h"

#include <QtCore/QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmEditInputCoomboBox : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditInputCoomboBox(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBoxText;
    QPushButton* ok_button;
    QPushButton* cancel_button;
    int Result = 0;
    int Mode = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

// Mode 1 hides 取消, mode 2 shows it. 1 when confirmed; `value` takes the number of the text in
// either case (0 for a text that is no number).
int InputComboValue(int mode, const QString& caption, const QString& prompt, const QStringList& choices, double& value);
