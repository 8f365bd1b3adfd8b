#include "devices/uScalePlu.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "devices/DevicePort.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibrary>

namespace scaleplu {

QByteArray zeros(int width, const QString& value) { return PadZeroLeft(width, value).toLatin1(); }

QByteArray firstBytes(const QString& text, int count) { return ToDeviceText(text).left(count); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

void showBox(const QString& caption, const QString& text, const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// The maker's library where the workstation has one (libDhScalePluNet.so).
class LibrarySender : public TScalePluSender {
public:
    using SendFn = int (*)();
    static std::unique_ptr<TScalePluSender> load()
    {
        auto lib = std::make_unique<QLibrary>(QStringLiteral("DhScalePluNet"));
        if (!lib->load())
            return nullptr;
        auto fn = reinterpret_cast<SendFn>(lib->resolve("dhSendPluDefault"));
        if (!fn)
            return nullptr;
        auto sender = std::make_unique<LibrarySender>();
        sender->m_lib = std::move(lib);
        sender->m_send = fn;
        return sender;
    }
    int dhSendPluDefault() override { return m_send(); }

private:
    std::unique_ptr<QLibrary> m_lib;
    SendFn m_send = nullptr;
};

std::unique_ptr<TScalePluSender>& sender()
{
    static std::unique_ptr<TScalePluSender> s;
    return s;
}

} // namespace scaleplu

QStringList ScaleTypeNames()
{
    return {QStringLiteral("TMBZ_5位单价条码秤"), QStringLiteral("TMBZ_6位单价条码秤"), QStringLiteral("TMA_07年新版条码秤")};
}

qint64 ScalePriceCents(double price)
{
    // Six decimals are enough to drop the representation error of a price such as 0.29.
    const QString cents = QString::number(price * 100.0, 'f', 6);
    return cents.section(QLatin1Char('.'), 0, 0).toLongLong();
}

QByteArray FormatScalePluLine(int scaleType, const TScalePluValues& v)
{
    using scaleplu::firstBytes;
    using scaleplu::zeros;
    const QString cents = QString::number(ScalePriceCents(v.UnitPrice));
    if (scaleType == 3) {
        const QByteArray name = firstBytes(v.GoodsName, 24);
        return "1P" + zeros(4, v.PluNumber) + 'A' + zeros(2, v.ShopNumber) + zeros(5, v.GoodsCode) + zeros(6, cents) + '0'
            + "000000" + zeros(3, v.ShelfLifeDays) + zeros(2, v.ShopNumber) + "00" + QByteArray(13, '0') + zeros(5, v.Tare)
            + "0000" + QByteArray(24, '0') + "##" + name + "##" + name + "##" + name;
    }
    return zeros(4, v.PluNumber) + zeros(6, v.GoodsCode) + zeros(scaleType == 2 ? 6 : 5, cents) + '0'
        + zeros(3, v.ShelfLifeDays) + zeros(2, v.ShopNumber) + zeros(5, v.Tare) + "0A" + firstBytes(v.GoodsName, 18) + 'B'
        + firstBytes(v.Memo, 26);
}

QByteArray FormatScalePluFile(int scaleType, const QList<TScalePluValues>& lines)
{
    QByteArray out;
    for (const TScalePluValues& v : lines)
        out += FormatScalePluLine(scaleType, v) + "\r\n";
    return out;
}

QString ScalePluLimitMessage(const QList<TScalePluValues>& lines)
{
    for (const TScalePluValues& v : lines) {
        if (v.PluNumber.size() > 4)
            return QStringLiteral("PLU码不能超过4位字符，请修改！");
        if (v.GoodsCode.size() > 5)
            return QStringLiteral("商品代码不能超过5位字符，请修改！");
    }
    return {};
}

bool CheckScalePluLimits(const QList<TScalePluValues>& lines)
{
    const QString message = ScalePluLimitMessage(lines);
    if (message.isEmpty())
        return true;
    scaleplu::showBox(QStringLiteral("错误"), message);
    return false;
}

bool WriteScaleUploadIni(const QString& pluFilePath, const QString& scaleType, const QString& ip)
{
    using scaleplu::writeFile;
    const QDir here = QDir::current();
    return writeFile(here.filePath(QStringLiteral("dhPluPathName.ini")),
                     "_PLU_PATH_\t" + ToDeviceText(QDir::toNativeSeparators(pluFilePath)) + "\r\n")
        && writeFile(here.filePath(QStringLiteral("dhPluVersion.ini")), "PLU_VERSION\t" + scaleType.toLatin1() + "\r\n")
        && writeFile(here.filePath(QStringLiteral("dhIP.ini")), ToDeviceText(ip) + '\t' + scaleType.toLatin1() + "\r\n");
}

TScalePluValues ScalePluValuesOf(const TClientDataSet& row)
{
    auto text = [&](const char* name) {
        const TField* f = row.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    TScalePluValues v;
    v.PluNumber = text("PLU_ID");
    v.GoodsCode = text("CodeName");
    v.GoodsName = text("LongName");
    bool ok = false;
    v.UnitPrice = text("PriceRetail").toDouble(&ok);
    if (!ok)
        v.UnitPrice = 0;
    v.ShelfLifeDays = text("UsefulLifeDay");
    v.ShopNumber = text("NetworkID");
    v.Tare = text("TareWeight");
    v.Memo = text("Memo");
    return v;
}

QByteArray FormatScaleGoodsLine(int scaleType, const TClientDataSet& row)
{
    return FormatScalePluLine(scaleType, ScalePluValuesOf(row));
}

QString ScaleGoodsFilePath() { return GetExePath() + QStringLiteral("电子称商品库.txt"); }

bool ExportScaleGoodsFile(int scaleType, int scaleId, TClientDataSet& dataSet)
{
    AttachToServer(dataSet);
    QByteArray out;
    if (PrepareSQLInto(dataSet, QStringLiteral("SELECT * FROM [AAAACGV] WHERE Choose=1 And ScaleID=%1").arg(scaleId)) >= 0) {
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            out += FormatScaleGoodsLine(scaleType, dataSet) + "\r\n";
    }
    return scaleplu::writeFile(ScaleGoodsFilePath(), out);
}

TScalePluSenderLoader& ScalePluSenderLoader()
{
    static TScalePluSenderLoader loader = [] { return scaleplu::LibrarySender::load(); };
    return loader;
}

void LoadScalePluDriver()
{
    if (!scaleplu::sender() && ScalePluSenderLoader())
        scaleplu::sender() = ScalePluSenderLoader()();
}

void ResetScalePluDriver() { scaleplu::sender().reset(); }

bool UploadScalePlu(const QString& pluFilePath, int scaleType, const QString& ip, const std::function<bool()>& writePlu)
{
    if (!WriteScaleUploadIni(pluFilePath, QString::number(scaleType), ip))
        return false;
    if (writePlu && !writePlu())
        return false;
    LoadScalePluDriver();
    return scaleplu::sender() && scaleplu::sender()->dhSendPluDefault() == 0;
}

bool SendScalePlu()
{
    LoadScalePluDriver();
    return scaleplu::sender() && scaleplu::sender()->dhSendPluDefault() == 0;
}

void ShowScaleUploadResult(bool ok)
{
    if (ok)
        scaleplu::showBox(QStringLiteral("提示"), QStringLiteral("上传商品到电子称成功！"), QStringLiteral("info"));
    else
        scaleplu::showBox(QStringLiteral("错误"), QStringLiteral("上传商品到电子称失败！"), QStringLiteral("info"));
}

QString BatchUploadScales(const QList<TScaleEntry>& scales, const std::function<bool(const TScaleEntry&)>& writePlu)
{
    QString good, bad;
    for (const TScaleEntry& s : scales) {
        const bool ok = UploadScalePlu(ScaleGoodsFilePath(), s.ScaleType, s.ScaleIP, [&] { return !writePlu || writePlu(s); });
        (ok ? good : bad) += QLatin1Char('|') + s.ScaleIP;
    }
    return QStringLiteral("上传成功IP:") + good + QLatin1Char('\r') + QStringLiteral("上传失败IP:") + bad;
}

QString RunBatchScaleUpload(const std::function<bool(const TScaleEntry&)>& writePlu)
{
    TClientDataSet scales;
    AttachToServer(scales);
    QList<TScaleEntry> list;
    if (PrepareSQLInto(scales, QStringLiteral("SELECT * FROM [AAAACGU]")) >= 0) {
        for (scales.First(); !scales.Eof(); scales.Next()) {
            TScaleEntry e;
            e.IndexID = scales.FieldByName(QStringLiteral("IndexID")).AsString().toInt();
            e.ScaleType = scales.FieldByName(QStringLiteral("ScaleType")).AsString().toInt();
            e.ScaleIP = scales.FieldByName(QStringLiteral("ScaleIP")).AsString();
            list << e;
        }
    }
    const QString message = BatchUploadScales(list, writePlu);
    scaleplu::showBox(QStringLiteral("提示"), message);
    return message;
}
