#include "bills/framework/SupervisionCodes.h"

#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QXmlStreamWriter>

namespace {

constexpr int kSrvSerialNoQuery = 1262;
constexpr int kReplyBufferSize = 20480;
constexpr int kAccepted = 100;

// The supervision authority's namespace address; a system parameter where the authority names
// another.
QString supervisionNamespace()
{
    const QString v = GetSysParam(QStringLiteral("SpuerviseBureauNamespace"), QString()).trimmed();
    return v.isEmpty() ? QStringLiteral("http://www.w3.org/2001/XMLSchema-instance") : v;
}

QString field(TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

QString SupervisionBillCode(int billType, bool retail, const QString& status)
{
    const bool in = status == QStringLiteral("入库");
    switch (billType) {
    // The till's bills are retail sales and returns whatever flag they carry.
    case 115: case 117: return retail || billType == 117 ? QStringLiteral("321") : QStringLiteral("209");
    case 116: case 118: return retail || billType == 118 ? QStringLiteral("322") : QStringLiteral("210");
    case 112: return QStringLiteral("102");
    case 113: return QStringLiteral("103");
    case 136: return in ? QStringLiteral("104") : QStringLiteral("203");
    case 135: return in ? QStringLiteral("101") : QStringLiteral("208");
    case 141: return QStringLiteral("323");
    default: return QString();
    }
}

QString BuildSupervisionXml(const QList<TSupervisionRow>& rows)
{
    QString body;
    QXmlStreamWriter w(&body);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1); // one tab per level
    w.writeStartElement(QStringLiteral("Document"));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), supervisionNamespace());
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("3.0"));
    w.writeAttribute(QStringLiteral("SN"), QStringLiteral("computer"));
    w.writeAttribute(QStringLiteral("License"), QStringLiteral("license"));
    QString number;
    bool open = false;
    for (const TSupervisionRow& r : rows) {
        if (!open || r.BillNumber != number) {
            if (open) {
                w.writeEndElement(); // DataField
                w.writeEndElement(); // Bill
                w.writeEndElement(); // Event
            }
            open = true;
            number = r.BillNumber;
            const bool in = r.Status == QStringLiteral("入库");
            w.writeStartElement(QStringLiteral("Event"));
            w.writeAttribute(QStringLiteral("ID"), in ? QStringLiteral("StockIn") : QStringLiteral("StockOut"));
            w.writeStartElement(QStringLiteral("Bill"));
            w.writeAttribute(QStringLiteral("Name"), SupervisionBillCode(r.BillType, r.Retail, r.Status));
            w.writeAttribute(QStringLiteral("BillID"), r.BillID);
            w.writeAttribute(QStringLiteral("CorpOrderID"), r.BillNumber);
            w.writeAttribute(QStringLiteral("Actor"), r.Person);
            w.writeAttribute(QStringLiteral("ActDate"), r.BillDate);
            w.writeAttribute(in ? QStringLiteral("FromCorpID") : QStringLiteral("ToCorpID"), r.CorpID);
            w.writeStartElement(QStringLiteral("DataField"));
        }
        w.writeEmptyElement(QStringLiteral("Data"));
        w.writeAttribute(QStringLiteral("Code"), r.Code);
    }
    w.writeEndDocument();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + body + QLatin1Char('\n');
}

bool BuildBillSupervisionXml(TClientDataSet& ds, int billId, int billType, QString& document)
{
    const QVariantList args{GetUserID(), GetCompanyID(), 6,      QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                            billType,    billId,         0,      0,         0,         0,         0};
    ds.SetIndexFieldNames(QString());
    if (PullPrepared(ds, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvSerialNoQuery, args)); }) < 0
        || !ds.Active() || ds.IsEmpty())
        return false;
    // The bill's head comes from its first code row.
    ds.First();
    TSupervisionRow head;
    head.BillID = field(ds, "BillID");
    head.BillNumber = field(ds, "BillNumber");
    head.BillDate = field(ds, "BillDate");
    head.Person = field(ds, "PersonName");
    head.CorpID = field(ds, "FromCorpID");
    head.Status = field(ds, "Status");
    head.BillType = field(ds, "BillType").toInt();
    head.Retail = field(ds, "IsRetailBill").toInt() == 1;
    QList<TSupervisionRow> rows;
    for (; !ds.Eof(); ds.Next()) {
        TSupervisionRow r = head;
        r.Code = field(ds, "SerialNo");
        rows << r;
    }
    ds.Close();
    document = BuildSupervisionXml(rows);
    return true;
}

void MarkBillSupervisionUploaded(int billType, int billId)
{
    CallServerByName(QStringLiteral("SrvMarkBillSupervisionUploaded"), {GetUserID(), GetCompanyID(), billType, billId, 0});
}

bool SendSupervisionDocument(const QString& document, QString& message)
{
    ycb::LoadSuperviseLibrary();
    const QString request = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("fileContent"), document}}).toJson(QJsonDocument::Compact));
    QString reply;
    const bool called = ycb::CallSuperviseBureau(QStringLiteral("uploadInOutBillInfo"), request, kReplyBufferSize, reply);
    const QJsonObject answer = QJsonDocument::fromJson(reply.toUtf8()).object();
    // A service that fails answers in text ("失败:" and why); that text is shown as it is.
    message = answer.contains(QStringLiteral("retMessage")) ? answer.value(QStringLiteral("retMessage")).toString() : reply;
    return called && answer.value(QStringLiteral("retCode")).toInt() == kAccepted;
}

int UploadBillSupervisionCodes(TClientDataSet& dataSet, int billId, int billType, QString& message)
{
    const QString unread = QStringLiteral("读取单据出错或该单据没有监管码可上传,请检查后重新上传监管服务器!");
    message = unread;
    QString document;
    if (!BuildBillSupervisionXml(dataSet, billId, billType, document))
        return -1;
    QString said;
    if (SendSupervisionDocument(document, said)) {
        MarkBillSupervisionUploaded(billType, billId);
        message = QStringLiteral("成功:当前选择的单据上传成功!");
        return 1;
    }
    message = said.isEmpty() ? unread : said;
    return -1;
}
