#pragma once
// The directly connected weighing scale: the PS1X kind through its maker's library, the
// XK3190-A9 kind through a serial line that sends weight frames all the time; and its settings
// dialog 设置电子称硬件参数 (ClientConfig keys of the client ini).
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The maker's library of the PS1X kind (PS1DLL), entry points by their own names.
class TScaleLibrary {
public:
    virtual ~TScaleLibrary() = default;
    virtual void CreateComm() = 0;
    virtual void destoryComm() = 0;
    virtual bool openport(const QByteArray& port, int baud) = 0;
    virtual void closeport() = 0;
    // No text when the scale gives none.
    virtual std::optional<QByteArray> GetWeight() = 0;
    virtual std::optional<QByteArray> GetTotalValue() = 0;
};
// Loads the library; null when it or an entry point is missing. Tests put a simulated scale here.
using TScaleLibraryLoader = std::function<std::unique_ptr<TScaleLibrary>()>;
TScaleLibraryLoader& ScaleLibraryLoader();

void InitElectronicScale();
void FreeElectronicScale();
bool OpenScalePort();
void CloseScalePort();
double GetScaleWeight();
double GetScaleAmount();
// Every block the serial line receives; a block without one whole frame clears the weight.
void ParseScaleFrame(QObject* sender, const QByteArray& received, quint16 count);
// The weight text of a 12-byte XK3190-A9 frame at the first STX of the block; none when the
// block holds no whole, well-formed frame there.
std::optional<QString> ScaleFrameWeight(const QByteArray& block);
// The reading the bills and the till take: false when the scale is not prepared or not open, or
// has given no readable weight since its last data, so that nothing is entered as a weight.
bool ReadScale(double& weight, double& amount);
// The reading of 读取毛重 / 读取皮重 / 读取净重 in the bills: a scale set to start with the bills is
// prepared and opened at the first reading when nothing has done so yet.
bool ReadBillScale(double& weight, double& amount);
// The kind prepared (0 PS1X, 1 XK3190-A9), -1 before preparation.
int PreparedScaleKind();

class TfrmSetupElectronicScale : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetupElectronicScale(QWidget* parent = nullptr);

    QComboBox *cbxFixAndType, *cbxFixPort;
    QLineEdit* edtBaud;
    QRadioButton *rbReadAll, *rbReadQuantity;
    QCheckBox* chbAutoOpen;
    QPushButton *btnOK, *btnCancel;
    QToolButton* sbTextOpen;

    void WriteInClick();
    void CancelButtonClick();
    void sbTextOpenClick();

private:
    void loadSettings();
};

void ShowScaleSetup();
