/*
 * Creates reimbursement and claim bills out of repair orders and answers small read-only questions
 * about cars and bills. ExtractRepairBill_QX runs in a fixed order: the user picks an order, a
 * bill number is formatted, the server creates the bill, and the number is reported back only
 * after that succeeds. LoadCarPrintData_QX and GetBillStep_QX each read through a dataset of their
 * own. Exceptions from the server calls do not leave these functions: they turn into 0 or a record
 * set without rows.
 */
#include "repair/workshop/RepairExtract_QX.h"

#include "bills/framework/BillFrameCalls.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "wire/Packet.h"

int ExtractRepairBill_QX(int editTag, const QString& typedNumber)
{
    using namespace ycb::bills::frame;
    try {
        // The letter is one of three fixed values, never typed text.
        const QString letter = editTag == 1069 ? QStringLiteral("P") : editTag == 1085 ? QStringLiteral("W") : QString();
        // The letter decides the type of the new bill: P gives 254, W gives 253, and no letter
        // gives 252. The same letter later names the column that marks an order as extracted, with
        // N standing in for the blank one, so tag 1069 filters on ExtractedP.
        const int target = letter == QLatin1String("W") ? 253 : letter == QLatin1String("P") ? 254 : 252;
        QString condition = QStringLiteral(" AND (BillType = 251 OR BillType = 255) ");
        // Orders already extracted for this payer are offered only to a typed number.
        if (typedNumber.trimmed().isEmpty())
            condition += QStringLiteral(" AND Extracted%1 = 0").arg(letter.isEmpty() ? QStringLiteral("N") : letter);
        TBillFilter filter(QString(), typedNumber);
        TBaseArray_QX picks;
        // Cancelling the picker ends here, before a bill number has been worked out.
        if (!SelectBasic_QX(QLatin1Char('5'), &filter, 0, picks, condition) || picks.isEmpty())
            return 0;
        const QString prefix = BillNumberPrefix();
        const int counter = LastBillCounter(prefix, target);
        const QString number = ycb::FormatBillNumber(counter, BillNumberFormat(target), GetBusinessDate().startOfDay());
        const int result =
            ResultCode(CallServer(10041, {GetUserID(), GetCompanyID(), picks.first().IndexID, letter, number, 0}));
        if (result < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("单据提取发生错误，可能因为此单已经提取过！"),
                            QStringLiteral("myok"), answer);
            return 0;
        }
        // Reached only once the server has accepted the bill; a cancelled, refused or failed
        // extraction returns earlier and never makes this call.
        SrvBillNumber(prefix, 4, target, QString(), QString());
        return result;
    } catch (const std::exception&) {
        return 0;
    }
}

std::unique_ptr<TClientDataSet> LoadCarPrintData_QX(int carId)
{
    struct Field {
        const char* caption;
        int size;
        const char* column;
    };
    // This table drives the packet's fields, the SELECT list and the values of the row. All three
    // loops walk it in the same order, which keeps each value under its caption, so a new entry
    // needs a column that exists in AAAABZI.
    static const Field fields[] = {{"档案号", 26, "CodeName"},         {"车牌号", 60, "LongName"},
                                   {"发动机号", 25, "EngineNo"},       {"底盘走保编号", 60, "VINInsureNo"},
                                   {"车型名称", 60, "CarTypeName"},    {"车系名称", 60, "CarClassName"},
                                   {"车主", 60, "LinkMan"},            {"车主证件号码", 60, "LinkManCertNo"},
                                   {"车主手机", 60, "LinkManMovePhone"}, {"车主地址", 60, "LinkManLive"}};
    wire::Packet packet;
    for (const Field& f : fields)
        packet.fields.append({QString::fromUtf8(f.caption), wire::FieldType::Text, f.size});
    auto out = std::make_unique<TClientDataSet>();
    TClientDataSet car;
    QStringList columns;
    // Both %1 marks take the column name, giving for example ISNULL(EngineNo, '') AS EngineNo, so
    // a database null prints as blank text and the field can still be found by its plain name.
    for (const Field& f : fields)
        columns << QStringLiteral("ISNULL(%1, '') AS %1").arg(QLatin1String(f.column));
    int code = -1;
    try {
        code = PrepareSQLInto(car, QStringLiteral("SELECT %1 FROM AAAABZI WHERE IndexID = %2")
                                       .arg(columns.join(QStringLiteral(", ")))
                                       .arg(carId));
    } catch (const std::exception&) {
        code = -1;
    }
    // A car that does not exist reads as no rows (-2): its record stays empty.
    if (code >= 0 || code == -2) {
        QVariantList row;
        const bool found = car.Active() && car.RecordCount() > 0;
        if (found)
            car.First();
        for (const Field& f : fields)
            row << (found ? car.FieldByName(QLatin1String(f.column)).AsString() : QString());
        packet.rows.append(row);
    }
    // After a failed read the packet still carries its field definitions but no row, so the caller
    // gets a dataset and never a null pointer.
    out->SetData(std::move(packet));
    return out;
}

// The join checks the bill's type as well as its id, so an id that belongs to a bill of another
// type gives 0. A stored step of 0 cannot be told apart from a failed read.
int GetBillStep_QX(int billId, int billType)
{
    TClientDataSet ds;
    try {
        if (PrepareSQLInto(ds, QStringLiteral("SELECT Y.BillStep FROM AAAABYW Y JOIN AAAAABG B ON Y.STBillID = B.BillID "
                                              "WHERE Y.STBillID = %1 AND B.BillType = %2")
                                   .arg(billId)
                                   .arg(billType)) < 0 ||
            ds.RecordCount() == 0)
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    ds.First();
    return int(ds.FieldByName(QStringLiteral("BillStep")).AsInteger());
}

// Both ends of the range count: 251 and 255 pass with kind P, 250 and 256 do not.
bool IsRepairBillWareKind(int billType, QChar kind)
{
    return kind == QLatin1Char('P') && billType >= 251 && billType <= 255;
}

int GetHeaderLabelTag_QX(int tag) { return tag + 10000; }
