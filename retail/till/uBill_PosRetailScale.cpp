// The till's scales: the directly connected scale read into the current row, and the weighed
// goods written to the workbook that barcode-scale software imports.
#include "retail/till/uBill_PosRetail.h"

#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "devices/uSetupElectronicScale.h"

#include <QtCore/QDir>

namespace tillscale {

// Option that must be on before tbCreateElecBarFileClick does any work; reading the connected
// scale does not look at it.
constexpr int kOptionScales = 49;
// Used twice by ExportScaleGoods, as the header row and as the field names looked up in the
// result. The order here is the column order of the sheet, and each name also has to appear in the
// Select list there, or its column comes out blank.
const char* const kExportFields[] = {"CodeName", "LongName", "ShortName", "PriceRetail", "BarCode", "UsefulLifeDay"};

} // namespace tillscale

// Needs a current row above 0 whose SelfID is set; otherwise the reading is dropped without a
// message.
void TfrmBillPosRetail::tbElectronicScaleClick()
{
    double weight = 0, amount = 0;
    if (!ReadBillScale(weight, amount)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("初始化电子称失败，请检查电子称是否正确连接!"), QStringLiteral("myok"), answer);
        return;
    }
    const int row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    // The unit price is worked back from the two readings: an amount of 6 at a weight of 0.5 gives
    // 12. A weight of 0 would divide by zero, so the amount itself then stands as the price.
    const double price = weight == 0 ? amount : amount / weight;
    setCell(17, row, RoundByKindText(1, weight));
    // Mode 0, which is also what a missing or non-numeric setting gives, takes amount and price
    // from the scale. In other modes only the weight is written before the row is recalculated.
    if (ReadClientIni(QStringLiteral("ElectronicScaleMode"), QStringLiteral("0"), QStringLiteral("ClientConfig")).trimmed().toInt() == 0) {
        setCell(21, row, RoundByKindText(3, amount));
        setCell(20, row, RoundByKindText(2, price));
    }
    RecalcRetailRow(row, false);
    // The row is tested again because the index is used once more after the recalculation.
    if (size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty())
        LoadRowIntoEntryBoxes(row);
}

// Sets path before anything can fail, so the caller has it on either result. Returns false when
// the query fails or the sheet cannot be written.
bool TfrmBillPosRetail::ExportScaleGoods(QString& path)
{
    // The workbook is written as xlsx: its name says so.
    path = GetExePath() + QStringLiteral("Data/电子秤商品库.xlsx");
    QDir().mkpath(QFileInfo(path).absolutePath());
    TClientDataSet data;
    AttachToServer(data);
    QString user = GetUserID();
    // The user ID sits inside a quoted SQL literal, so each single quote is doubled: a'b becomes
    // a''b.
    user.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (PrepareSQLInto(data, QStringLiteral("Select CodeName,LongName,ShortName,PriceRetail,BarCode,UsefulLifeDay from AAAAANV('") + user
                                 + QStringLiteral("') where NodeSum = 0 And IsWeighWare=1 "))
        < 0)
        return false;
    QStringList header;
    for (const char* f : tillscale::kExportFields)
        header << QLatin1String(f);
    QList<QStringList> rows;
    for (data.First(); !data.Eof(); data.Next()) {
        QStringList cells;
        for (const char* f : tillscale::kExportFields) {
            const TField* field = data.FindField(QLatin1String(f));
            // A field absent from the result still adds an empty cell, which keeps the later cells
            // under their own headers.
            cells << (field ? field->AsString() : QString());
        }
        rows << cells;
    }
    return gridexport::WriteTextSheet(path, header, rows);
}

void TfrmBillPosRetail::tbCreateElecBarFileClick()
{
    QString answer;
    if (!SysOption(tillscale::kOptionScales)) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("开启系统配置中的使用电子称，才能使用该功能!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    // Shown before the export starts, because the query and the writing run in this same call and
    // the till does not respond meanwhile.
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("此功能会把全部商品条码导入到Excel文件中,商品数量过多时,请等待..."),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
    QString path;
    if (ExportScaleGoods(path))
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("文件产生成功，文件位置：") + QDir::toNativeSeparators(path),
                        QStringLiteral("myok"), answer, QStringLiteral("info"));
}
