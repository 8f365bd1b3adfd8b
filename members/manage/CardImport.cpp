/*
 * Brings new member cards from a workbook to the server in one call. RunCardImport checks the
 * right, asks the user, gets a file name from a replaceable chooser and hands it to
 * ImportMemberCards. That function first turns the non-blank rows into lists of values and then
 * sends them together, so a date or points cell it rejects stops the import before the server is
 * called. The reply carries a result code and the position of a refused card, which is traced back
 * to the row the user sees in the sheet.
 */
#include "members/manage/CardImport.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/XlsxSheet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <exception>

namespace ycb::members {

namespace {

constexpr int kImportRight = 569;

void warnBox(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
}

// A date cell: a "YYYY-MM-DD" text (with or without a time) or the workbook's day number.
QDate sheetDate(const QString& cell)
{
    // The time after the first blank is dropped and slashes become dashes: "2024/03/05 10:20" is
    // parsed as "2024-03-05".
    const QString t = cell.trimmed();
    QDate d = ParseDateText(t.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('/'), QLatin1Char('-')));
    if (d.isValid())
        return d;
    bool number = false;
    // 45000.75 becomes 2023-03-15, the cast cutting off the time. The upper bound admits day
    // 2958465, which is 9999-12-31.
    const double serial = t.toDouble(&number);
    // Day numbers of the workbooks count from 1899-12-30; fractions are the time of day.
    if (number && serial >= 1 && serial < 2958466)
        return QDate(1899, 12, 30).addDays(qint64(serial));
    // An invalid date leaves the decision to the caller: `required` throws, `optional` sends an
    // empty text.
    return {};
}

// Thrown by the cell checks in ImportMemberCards and caught there; it carries the finished message
// for the user.
struct SheetError {
    QString text;
};

// An unlisted code gives an empty text, and the caller then names the row without a reason.
QString refusalText(qint64 code)
{
    switch (code) {
    case -2: return QStringLiteral("会员卡号已存在");
    case -3: return QStringLiteral("发卡日期必须早于有效止期");
    case -4: return QStringLiteral("会员类型不存在");
    case -5: return QStringLiteral("往来单位不存在");
    case -7: return QStringLiteral("已开账，不能导入余额");
    case -8: return QStringLiteral("经手人不存在");
    case -9: return QStringLiteral("车牌号不存在");
    default: return QString();
    }
}

} // namespace

// Returns a reference to the one static chooser, so assigning to it replaces the file dialog for
// all later imports.
std::function<QString(QWidget*)>& CardImportFileChooser()
{
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        QFileDialog dialog(parent);
        dialog.setDefaultSuffix(QStringLiteral("xls"));
        dialog.setNameFilters({QStringLiteral("Microsof Excel 文件(*.xls)"), QStringLiteral("Microsof Excel 2013(*.xlsx)")});
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front() : QString();
    };
    return chooser;
}

bool ImportMemberCards(const QString& fileName)
{
    QList<QStringList> sheet;
    if (!ReadXlsxSheet(fileName, QStringLiteral("Sheet1"), sheet) || sheet.isEmpty()) {
        warnBox(QStringLiteral("写入数据会员信息失败！！"));
        return false;
    }
    // Captions are matched exactly and untrimmed; a heading with a stray blank counts as a missing
    // column.
    const QStringList head = sheet.first();
    const auto has = [&](const char* caption) { return head.contains(QString::fromUtf8(caption)); };
    if (has("余额"))
        warnBox(QStringLiteral("表格列中包含余额，注意余额只能期初状态时才能导入！"));
    // Decides whether balances are sent: outside the opening stage each card goes out with 0, even
    // if the sheet has a 余额 column.
    const bool opening = IsOpeningPending();
    const bool repair = AppInfo().IndustryCode == QLatin1String("QX");

    QVariantList rows;
    // Runs parallel to `rows`, because blank rows are skipped. With cards in sheet rows 2 and 4, a
    // refusal of card 2 has to be reported as row 4.
    QList<int> sheetRows; // the sheet's row number of each card sent
    try {
        for (int r = 1; r < sheet.size(); ++r) {
            const QStringList& cells = sheet[r];
            if (std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); }))
                continue;
            // A missing column gives an empty text, and so does a row shorter than the heading,
            // since value() tolerates an index past the end.
            const auto raw = [&](const char* caption) {
                const int i = head.indexOf(QString::fromUtf8(caption));
                return i >= 0 ? cells.value(i) : QString();
            };
            const auto cell = [&](const char* caption) { return raw(caption).trimmed(); };
            // A name column missing from the sheet sends null: nothing to look up.
            const auto name = [&](const char* caption) { return has(caption) ? QVariant(cell(caption)) : QVariant(); };
            // A missing column passes as empty text, but once the column exists each non-blank row
            // needs a valid date in it.
            const auto required = [&](const char* caption) {
                if (!has(caption))
                    return QString();
                const QDate d = sheetDate(cell(caption));
                if (!d.isValid())
                    throw SheetError{QStringLiteral("第%1行【%2】“%3”不是有效的日期！").arg(r + 1).arg(QString::fromUtf8(caption), cell(caption))};
                return DateToText(d);
            };
            // Birthdays are lenient: a cell that is no date is sent as empty text and does not
            // stop the import.
            const auto optional = [&](const char* caption) {
                const QDate d = sheetDate(cell(caption));
                return d.isValid() ? DateToText(d) : QString();
            };
            QVariant points = 0.0;
            if (has("初始积分") && !cell("初始积分").isEmpty()) {
                bool ok = false;
                points = cell("初始积分").toDouble(&ok);
                if (!ok)
                    throw SheetError{QStringLiteral("第%1行【初始积分】“%2”不是有效的数字！").arg(r + 1).arg(cell("初始积分"))};
            }
            // The server gets these 21 values by position, so absent columns still fill their
            // place. The outer QVariant keeps the row one element; a bare list would be appended
            // value by value. 农历提醒 is compared untrimmed with 是.
            rows << QVariant(QVariantList{cell("会员卡号"), required("发卡日期"), required("有效止期"), name("会员类型"), cell("会员姓名"),
                                          cell("证件号码"), cell("会员电话"), optional("会员生日"), optional("农历生日"),
                                          raw("农历提醒") == QStringLiteral("是") ? 1 : 0, cell("会员性别"), cell("会员等级"),
                                          cell("会员地址"), cell("备注"), name("往来单位"), opening ? ParseFloat(cell("余额")) : 0.0,
                                          ParseFloat(cell("透支额度")), name("经手人"), ParseFloat(cell("会费")), points,
                                          repair ? name("车牌号") : QVariant()});
            sheetRows << r + 1;
        }
    } catch (const SheetError& e) {
        warnBox(e.text);
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QVariantList reply;
    QString error;
    try {
        // The two trailing zeros are places for the answer: they come back as reply[3], the
        // refused card counted from 1, and reply[4], the result.
        reply = CallServerByName(QStringLiteral("SrvImportMemberCards"), {GetUserID(), GetCompanyID(), rows, 0, 0});
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    // After an exception the reply is empty and the result becomes -1, which has no refusal text;
    // the exception's own text is added below instead.
    const qint64 result = reply.size() == 5 ? reply[4].toLongLong() : -1;
    // A sheet with a heading but no cards counts as a failure whatever the server answered.
    if (rows.isEmpty() || result < 1) {
        // The refused row is named so that the sheet can be put right; nothing was stored.
        const int refused = reply.size() == 5 ? reply[3].toInt() : 0;
        QString text = QStringLiteral("写入数据会员信息失败！！");
        const QString why = refusalText(result);
        if (refused > 0 && refused <= sheetRows.size())
            text += QStringLiteral("\n第%1行%2").arg(sheetRows[refused - 1]).arg(why.isEmpty() ? QString() : QStringLiteral("：") + why);
        if (!error.isEmpty())
            text += QStringLiteral("\n") + error;
        warnBox(text);
        return false;
    }
    return true;
}

bool RunCardImport(QWidget* parent)
{
    if (!CheckRight(kImportRight, 1, true))
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("该操作会从Excel文件中导入新的数据到当前会员卡信息中，\r\n提示选择的Excel文件列头必须和当前表格中的列名相同。\r\n是否确定要执行该操作？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    // Any other answer, including a closed box, ends here before a file is asked for.
    if (answer != QLatin1String("myok"))
        return false;
    const QString file = CardImportFileChooser()(parent);
    return !file.isEmpty() && ImportMemberCards(file);
}

} // namespace ycb::members
