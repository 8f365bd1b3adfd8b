#pragma once
// The personal title with its opening picture, and the navigation diagram settings.
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The opening picture: the program's file name with ".jpg" in the workstation folder.
QString OpeningPictureFile();
// The text the navigation page shows for a function the operator cannot use.
QString NoCanMessage();
QString DefaultNoCanMessage();
// The navigation module strings: key "Top" (modules) and "Top1".."Top5" (their items), with
// the profiles' fixed replacements of "Top1".
QString NavigateModules(int module);

void ShowCustomSoftTitle();
void ShowCustomNavigate();

class TfrmEditCustomSoftTitle : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditCustomSoftTitle(QWidget* parent = nullptr);

    QLineEdit* edtShortName;
    QCheckBox* cbxUseCustomPic;
    QLabel* Image1;
    QPushButton* bbYes;
    QPushButton* bbCancel;

    // The chooser's pick, or a file given by a test.
    void LoadPicture(const QString& file);
    void bbYesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_hasPicture = false;
};

class TfrmEditCustomNavigate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditCustomNavigate(QWidget* parent = nullptr);

    // cbxTop_1..5 and cbxLeft_<module>_<item>, found by name.
    QCheckBox* Top(int module) const;
    QCheckBox* Item(int module, int item) const;
    QPlainTextEdit* Memo1;
    QPushButton* bbYes;
    QPushButton* bbCancel;
    QPushButton* bbDefault;

    void bbYesClick();
    void bbDefaultClick();

private:
    void topChanged(int module);
};
