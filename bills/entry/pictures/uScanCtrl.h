#pragma once
// TfrmScanCtrl: one photo from a desk document camera (高拍仪), handed back as a picture. The
// camera is driven by the numbered operations of its control (TScanCtrlDevice::Invoke); the
// workstation installs the device it has, and without one a simulated camera stands in, which
// photographs a test card.
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <QtCore/QVariant>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The camera control's operations by their dispatch IDs: 3/4 video on/off, 5 resolution count,
// 6/7 width/height of a resolution, 8 scan-size capability, 9 take a photo into a JPEG file,
// 10-13 select resolution, scan size, rotation, colour mode, 15 property dialog, 40 device count,
// 41 device name, 42 select device, 92/93 zoom in/out, 101 deskew and crop, 102 background removal.
class TScanCtrlDevice {
public:
    virtual ~TScanCtrlDevice() = default;
    virtual QVariant Invoke(int dispId, const QVariantList& args) = 0;
    // Where the live video goes, once the dialog has its view.
    virtual void AttachView(QLabel*) {}
    // What the view shows before the video is on: empty, or why there is no camera.
    virtual QString Status() const { return {}; }
};

// The camera the dialog opens: the workstation's camera (NewCameraScanCtrl), or the simulated
// one when the client ini's [Library] section says ScanCtrl=simulated.
using TScanCtrlFactory = std::function<std::unique_ptr<TScanCtrlDevice>()>;
TScanCtrlFactory& ScanCtrlFactory();
// The simulated camera: one device "模拟高拍仪" with two resolutions and every scan size; a
// photo is a test card of the chosen resolution written as JPEG.
std::unique_ptr<TScanCtrlDevice> NewSimulatedScanCtrl();
// The cameras of the workstation through Qt Multimedia (V4L2 devices on Linux): their names,
// photo resolutions, live video and a photo, turned and coloured as the lists say. Without a
// camera the device list is empty and the view says so.
std::unique_ptr<TScanCtrlDevice> NewCameraScanCtrl();

class TfrmScanCtrl : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmScanCtrl(std::unique_ptr<TScanCtrlDevice> device, QWidget* parent = nullptr);
    ~TfrmScanCtrl() override;

    QLabel* ScanCtrl1 = nullptr; // where the control shows its video
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
                *Button6 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr,
              *ComboBox5 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;

    QImage Picture;
    QByteArray PictureBytes; // the photo's JPEG data
    bool Taken = false;

    void FormShow() override;
    // The resolution and scan-size lists of the current device.
    void FillCaptureLists();
    // 拍照确定(&Y): the photo into the picture and close; a camera that delivers no picture is
    // told and the dialog stays open.
    void Button4Click();

private:
    QVariant op(int dispId, const QVariantList& args = {});
    std::unique_ptr<TScanCtrlDevice> m_device;
    bool m_filling = false;
};

// Takes one photo; true when one was taken and loaded into `picture` (its JPEG bytes in `bytes`).
bool CaptureScanCtrlPicture(QImage& picture, QByteArray* bytes = nullptr);
