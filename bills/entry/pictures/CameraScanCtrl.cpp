// The document camera through Qt Multimedia: any camera the system offers (a desk document
// camera is a USB video device) in place of the maker's control.
#include "bills/entry/pictures/uScanCtrl.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QImageCapture>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace {

// How long a camera may take to start or to deliver a photo.
constexpr int kCameraWaitMs = 10000;

// Drives one camera at a time through a capture session that feeds two outputs: the sink for the
// live view and the image capture for photos. The caller reaches it by command number through
// Invoke. The device list is read once, at construction, so a camera plugged in later does not
// appear in this object.
class CameraScanCtrl : public TScanCtrlDevice {
public:
    CameraScanCtrl() : m_devices(QMediaDevices::videoInputs())
    {
        m_session.setImageCapture(&m_capture);
        m_session.setVideoSink(&m_sink);
        // The sink is sender and context at once, so the connection ends with it. Frames are
        // dropped while no view is attached, and the label is held by a guarded pointer because it
        // may be deleted first.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) {
            if (!m_view || !frame.isValid())
                return;
            const QImage image = frame.toImage();
            if (!image.isNull())
                m_view->setPixmap(QPixmap::fromImage(image.scaled(m_view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
        // With no camera found this returns false and leaves m_camera null, which start and
        // capture test for.
        selectDevice(0);
    }

    ~CameraScanCtrl() override
    {
        if (m_camera)
            m_camera->stop();
    }

    void AttachView(QLabel* view) override { m_view = view; }

    QString Status() const override
    {
        return m_devices.isEmpty() ? QStringLiteral("没有找到摄像头，请接好高拍仪后再打开。") : QString();
    }

    // The first argument is read as an index, 0 when it is missing. The answer's type depends on
    // the command: a count, a size, a text or a bool. An index out of range gives 0, an empty text
    // or false.
    QVariant Invoke(int dispId, const QVariantList& args) override
    {
        const int i = args.isEmpty() ? 0 : args[0].toInt();
        switch (dispId) {
        case 3: return start();
        case 4:
            if (m_camera)
                m_camera->stop();
            return {};
        case 5: return int(m_sizes.size());
        case 6: return i >= 0 && i < m_sizes.size() ? m_sizes[i].width() : 0;
        case 7: return i >= 0 && i < m_sizes.size() ? m_sizes[i].height() : 0;
        case 8: return 1; // no paper sizes: the whole picture or a custom one
        // A missing argument becomes an empty file name, which capture refuses.
        case 9: return capture(args.value(0).toString());
        case 10:
            if (i < 0 || i >= m_sizes.size())
                return false;
            m_capture.setResolution(m_sizes[i]);
            return true;
        // Counts quarter turns. Values are clamped, not wrapped: 5 becomes 3, not 1.
        case 12: m_rotation = std::clamp(i, 0, 3); return true;
        case 13: m_colour = std::clamp(i, 0, 2); return true;
        case 40: return int(m_devices.size());
        case 41: return i >= 0 && i < m_devices.size() ? m_devices[i].description() : QString();
        case 42: return selectDevice(i);
        default: return false; // paper size, zoom, deskew and background removal are the maker's
        }
    }

private:
    bool selectDevice(int i)
    {
        if (i < 0 || i >= m_devices.size())
            return false;
        const bool running = m_camera && m_camera->isActive();
        // The session must let go of the old camera before the assignment below destroys it.
        m_session.setCamera(nullptr);
        m_camera = std::make_unique<QCamera>(m_devices[i]);
        m_session.setCamera(m_camera.get());
        m_sizes = m_devices[i].photoResolutions();
        // Some devices report no photo sizes, so the video sizes stand in. Several formats can
        // share one resolution, hence the duplicate test.
        if (m_sizes.isEmpty())
            for (const QCameraFormat& f : m_devices[i].videoFormats())
                if (!m_sizes.contains(f.resolution()))
                    m_sizes << f.resolution();
        // Commands 6, 7 and 10 index this order. 1920x1080 (2073600 pixels) comes before 1280x720
        // (921600), and the first entry becomes the default.
        std::sort(m_sizes.begin(), m_sizes.end(),
                  [](const QSize& a, const QSize& b) { return qint64(a.width()) * a.height() > qint64(b.width()) * b.height(); });
        if (!m_sizes.isEmpty())
            m_capture.setResolution(m_sizes.first());
        if (running)
            m_camera->start();
        return true;
    }

    bool start()
    {
        if (!m_camera)
            return false;
        m_camera->start();
        return m_camera->isActive();
    }

    // Runs the event loop until `done` or the wait is over.
    template <class Done>
    static bool waitFor(Done done)
    {
        // Events are still delivered during the wait, so the preview goes on and other handlers
        // can run before this returns. The condition is polled every 20 ms.
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(kCameraWaitMs, &loop, &QEventLoop::quit);
        tick.start(20);
        // A condition already met skips the loop. The last call to it decides the result, so a
        // timeout gives false.
        if (!done())
            loop.exec();
        return done();
    }

    bool capture(const QString& file)
    {
        if (!m_camera || file.isEmpty())
            return false;
        if (!m_camera->isActive())
            m_camera->start();
        // A camera error ends the wait early; the second test then tells it from readiness.
        if (!waitFor([this] { return m_capture.isReadyForCapture() || m_camera->error() != QCamera::NoError; })
            || m_camera->error() != QCamera::NoError)
            return false;
        QImage photo;
        bool failed = false;
        const int id = m_capture.capture();
        if (id < 0)
            return false;
        const QMetaObject::Connection got = QObject::connect(&m_capture, &QImageCapture::imageCaptured, &m_capture,
                                                             [&](int which, const QImage& image) {
                                                                 // The id keeps out a late photo from an earlier
                                                                 // request that timed out.
                                                                 if (which == id)
                                                                     photo = image;
                                                             });
        const QMetaObject::Connection error = QObject::connect(&m_capture, &QImageCapture::errorOccurred, &m_capture,
                                                               [&](int which, QImageCapture::Error, const QString&) {
                                                                   failed = failed || which == id;
                                                               });
        waitFor([&] { return !photo.isNull() || failed; });
        // Both handlers refer to local variables, so they must be disconnected before this
        // function returns.
        QObject::disconnect(got);
        QObject::disconnect(error);
        if (photo.isNull())
            return false;
        // Turns the photo by 90 degrees per step: 3 gives 270. The live view is not turned.
        if (m_rotation > 0)
            photo = photo.transformed(QTransform().rotate(90.0 * m_rotation));
        if (m_colour == 1)
            photo = photo.convertToFormat(QImage::Format_Grayscale8);
        else if (m_colour == 2)
            photo = photo.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        // The format is given outright, so the file is JPEG whatever its extension.
        return photo.save(file, "JPG", 90);
    }

    QList<QCameraDevice> m_devices;
    QList<QSize> m_sizes; // photo resolutions of the chosen device, largest first
    // The session goes first: it holds the camera, the capture and the sink.
    std::unique_ptr<QCamera> m_camera;
    QImageCapture m_capture;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    QPointer<QLabel> m_view;
    int m_rotation = 0, m_colour = 0;
};

} // namespace

std::unique_ptr<TScanCtrlDevice> NewCameraScanCtrl() { return std::make_unique<CameraScanCtrl>(); }
