#pragma once
// Two changes to a saved repair order outside its edit state: 修改备注 (the remarks of a reception
// order, the driver and accident data of an insurance order) and 主车信息 (the master car of an
// accident, its order and its insured person). Both are written by the server; true when written.
#include <QDialog>
#include <array>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TExEdit;
struct TBillMasterRecord;

bool ShowBillModification(int billId, int billType, const TBillMasterRecord& master);

class TfrmBillMaster_QX : public QDialog {
    Q_OBJECT
public:
    TfrmBillMaster_QX(int billId, int billType, QWidget* parent = nullptr);

    // The stored link; false when the order cannot be read.
    bool Load();
    void PickCar();
    void PickOrder();
    void PickInsurePerson();
    // The pop-up of the label (1-4) as it shows; null when nothing applies.
    QMenu* CaptionMenu(int labelTag);
    bool Save();

    TExEdit *edtCarRegisterNo = nullptr, *edtCarVINNumber = nullptr, *edtBillNumber = nullptr, *edtInsurePerson = nullptr;
    QPushButton* btnOK = nullptr;
    int MasterCarID = 0, MasterBillID = 0;
    QString MasterInsureID;
    bool ReadOnly = false;
    bool Saved = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveEdit(TExEdit* e);

    int m_billId, m_billType;
    QMenu* m_caption = nullptr;
};

bool ShowBillMaster(int billId, int billType, const TBillMasterRecord& master);
