#pragma once
// TfrmSelectGetBillType: picks a bill type out of a category, and a company where the user has
// several ("选择单据类型"), for copying a draft into a draft of another type.
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// 'A' every bill type, 'G' the logistics bills; the other categories hold none.
bool IsBillTypeInCategory(QChar category, int billType);

class TfrmSelectGetBillType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectGetBillType(QWidget* parent = nullptr);
    ~TfrmSelectGetBillType() override;

    QComboBox *cbVchCategory = nullptr, *cbxCompany = nullptr;
    QLabel* lblCompany = nullptr;
    QListWidget* lbBillType = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QStringList CompanyIDs;
    QChar Category = QLatin1Char('A');
    struct TypeRow {
        int billType;
        QString shortName;
    };
    QList<TypeRow> Types;

    void SetCategory(QChar letter);
    void FillTypes();
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The chosen bill type (0 unless confirmed) and company; `companyId` in: the one to preselect.
bool SelectBillType(QChar category, int& billType, QString& companyId);
