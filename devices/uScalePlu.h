#pragma once
// Barcode scales of the 大华TM family: the PLU file they take (one fixed-format GBK line per
// goods, by scale type), the three one-line ini files that tell the maker's sender where the file
// is, which format it has and which scale it goes to, and the upload through that sender. The
// sender is a library of our own choosing behind an interface; tests put a simulated scale there.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>

class TClientDataSet;

// ScaleType 1 TMBZ 5-digit price, 2 TMBZ 6-digit price, 3 TMA; list position = type - 1.
QStringList ScaleTypeNames();

struct TScalePluValues {
    QString PluNumber, GoodsCode, GoodsName;
    double UnitPrice = 0;
    QString ShelfLifeDays, ShopNumber, Tare, Memo;
};

// The price in cents, without the floating-point error (0.29 gives 29).
qint64 ScalePriceCents(double price);
// One PLU line without its line end, GBK.
QByteArray FormatScalePluLine(int scaleType, const TScalePluValues& values);
// The whole file: every line ended by CR LF.
QByteArray FormatScalePluFile(int scaleType, const QList<TScalePluValues>& lines);
// The first line whose PLU number is over 4 characters or goods code over 5 (in that order for
// each line): its message; empty when every line fits.
QString ScalePluLimitMessage(const QList<TScalePluValues>& lines);
// Shows that message (caption 错误) and answers false when a line does not fit.
bool CheckScalePluLimits(const QList<TScalePluValues>& lines);

// The upload files in the current folder, replacing earlier ones.
bool WriteScaleUploadIni(const QString& pluFilePath, const QString& scaleType, const QString& ip);

// The values of the current row of a scale-goods dataset (AAAACGV columns).
TScalePluValues ScalePluValuesOf(const TClientDataSet& row);
QByteArray FormatScaleGoodsLine(int scaleType, const TClientDataSet& row);
// The program folder's 电子称商品库.txt.
QString ScaleGoodsFilePath();
// Writes ScaleGoodsFilePath from the chosen goods of one scale on the server.
bool ExportScaleGoodsFile(int scaleType, int scaleId, TClientDataSet& dataSet);

// The maker's sender: reads the upload files and the PLU file and sends the list; 0 = sent.
class TScalePluSender {
public:
    virtual ~TScalePluSender() = default;
    virtual int dhSendPluDefault() = 0;
};
using TScalePluSenderLoader = std::function<std::unique_ptr<TScalePluSender>()>;
TScalePluSenderLoader& ScalePluSenderLoader();
// Binds the sender when it is not bound yet (the windows call it when they open).
void LoadScalePluDriver();
void ResetScalePluDriver();

// Upload of one scale: upload files, then the PLU file through `writePlu`, then the sender.
bool UploadScalePlu(const QString& pluFilePath, int scaleType, const QString& ip, const std::function<bool()>& writePlu);
// The sender alone, with the upload files as they were last written.
bool SendScalePlu();
// Shows the outcome of one upload as the windows do.
void ShowScaleUploadResult(bool ok);

struct TScaleEntry {
    int IndexID = 0;
    int ScaleType = 1;
    QString ScaleIP;
};
// Every scale in turn; the message lists "|ip" per success and per failure.
QString BatchUploadScales(const QList<TScaleEntry>& scales, const std::function<bool(const TScaleEntry&)>& writePlu);
// The 批量上传 buttons: every scale of AAAACGU, then the message (caption 提示); answers it.
QString RunBatchScaleUpload(const std::function<bool(const TScaleEntry&)>& writePlu);
