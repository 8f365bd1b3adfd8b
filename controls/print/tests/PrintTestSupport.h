/*
 * Two pieces of process-wide state, the YCB_HOME variable and the print message hook, are
 * redirected for the length of a test and put back in destructors, so these guards belong in local
 * scopes. The data builders stack up: a plain control is the base of the editable ones, and the
 * bill combines them with a grid that a control refers to by index. The fake server answers from
 * public fields that a test sets before the call, and it holds the text of a refusal until
 * somebody takes it.
 */
#pragma once
// Shared pieces of the print tests: a workstation folder of their own, answers for the message
// box, the text of a PDF, and a bill-like window as print data.
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <utility>

#include "controls/print/FormPrint.h"
#include "controls/print/PrintFiles.h"

// Readable failures: texts print as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The old value is read by a member initializer, so before the constructor body overwrites the
// variable. The destructor body runs before `dir` is destroyed, so YCB_HOME no longer names the
// folder when it is deleted.
struct TempHome {
    QTemporaryDir dir;
    QByteArray old = qgetenv("YCB_HOME");
    TempHome() { qputenv("YCB_HOME", dir.path().toUtf8()); }
    ~TempHome()
    {
        // qgetenv gives an empty array for an unset variable and for an empty one alike. Both
        // cases fall back to the value of YCB_TEST_HOME, not to an unset variable.
        if (old.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", old);
    }
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
};

// Records every message and answers with `answer`.
struct MessageLog {
    QStringList texts;
    QString answer = QStringLiteral("myok");
    TPrintMessageHook previous;
    MessageLog()
    {
        // The hook holds `this`, so a log must stay at its address while it is installed. `answer`
        // is read when a message arrives, which lets a test change it after construction.
        previous = SetPrintMessageHook([this](const QString&, const QString& text, const QString&) {
            texts << text;
            return answer;
        });
    }
    // Logs may be nested if the inner one ends first, since each puts back the hook it found.
    ~MessageLog() { SetPrintMessageHook(previous); }
};

// The "-" makes pdftotext write to standard output. If the tool cannot be started the result is an
// empty text, so a text not found can also mean a missing tool.
inline QString pdfText(const QString& file, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline TPrintControl label(const QString& name, const QString& text, int left, int top,
                           int width = 60, int height = 16)
{
    TPrintControl c;
    c.Name = name;
    c.Kind = TPrintControlKind::Label;
    c.Text = text;
    c.Left = left, c.Top = top, c.Width = width, c.Height = height;
    // Half the height is added to the top: 12 + 16 / 2 and 10 + 20 / 2 both give 20, so a label
    // and the field beside it in billForm get the same Y.
    c.X = left, c.Y = top + height / 2;
    c.ParentName = QStringLiteral("Panel1");
    c.ParentKey = 1;
    return c;
}

inline TPrintControl edit(const QString& name, const QString& text, int left, int top,
                          int width = 120, int height = 20,
                          TPrintControlKind kind = TPrintControlKind::Edit)
{
    TPrintControl c = label(name, text, left, top, width, height);
    c.Kind = kind;
    return c;
}

inline TPrintGridColumn column(const QString& caption, TPrintColumnType type, int width = 80)
{
    TPrintGridColumn c;
    c.Caption = caption;
    // The first bar splits the caption: "A|B-C" gives Upper "A" and Lower "B_C". Without a bar the
    // whole caption goes to Lower and Upper stays empty. Caption itself keeps its bar and hyphens.
    const int bar = caption.indexOf(QLatin1Char('|'));
    c.Upper = bar >= 0 ? caption.left(bar) : QString();
    c.Lower = bar >= 0 ? caption.mid(bar + 1) : caption;
    c.Upper.replace(QLatin1Char('-'), QLatin1Char('_'));
    c.Lower.replace(QLatin1Char('-'), QLatin1Char('_'));
    c.Type = type;
    c.Width = width;
    return c;
}

// A sales bill: number, date and partner in the header, a grid of goods with an amount total.
inline TPrintFormData billForm(int rows)
{
    TPrintFormData f;
    f.Caption = QStringLiteral("销售出库单【草稿】");
    f.Controls.push_back(label(QStringLiteral("Label1"), QStringLiteral("单据编号："), 10, 12, 60));
    f.Controls.push_back(edit(QStringLiteral("edtBillNo"), QStringLiteral("XS-2024-0001"), 72, 10));
    f.Controls.push_back(label(QStringLiteral("Label2"), QStringLiteral("日期："), 210, 12, 36));
    f.Controls.push_back(edit(QStringLiteral("dtpDate"), QStringLiteral("2024-05-06"), 248, 10, 100, 20,
                              TPrintControlKind::DatePicker));
    f.Controls.push_back(label(QStringLiteral("Label3"), QStringLiteral("购买单位："), 10, 42, 60));
    f.Controls.push_back(edit(QStringLiteral("edtPartner"), QStringLiteral("华南汽配商行"), 72, 40, 200));
    TPrintGridData g;
    g.Name = QStringLiteral("BillGrid");
    g.Hint = QStringLiteral("明细数据");
    g.PrintFixCols = 1;
    g.DrawFooter = true;
    g.Columns = {column(QStringLiteral("序号"), TPrintColumnType::String, 30),
                 column(QStringLiteral("商品名称"), TPrintColumnType::String, 160),
                 column(QStringLiteral("数量"), TPrintColumnType::Quantity),
                 column(QStringLiteral("单价"), TPrintColumnType::Price),
                 column(QStringLiteral("金额"), TPrintColumnType::Currency)};
    // The captions take row 0 of Cells, so the grid has rows + 1 entries, and `rows` of 0 still
    // leaves this one.
    g.Cells.push_back({QString(), QStringLiteral("商品名称"), QStringLiteral("数量"),
                       QStringLiteral("单价"), QStringLiteral("金额")});
    // Quantities cycle through 1 to 7: row 1 has 2 and the amount "25.00", row 7 is back at 1 with
    // "12.50".
    for (int r = 1; r <= rows; ++r)
        g.Cells.push_back({QString::number(r), QStringLiteral("刹车片%1").arg(r, 4, 10, QLatin1Char('0')),
                           QString::number(r % 7 + 1), QStringLiteral("12.50"),
                           QString::number((r % 7 + 1) * 12.5, 'f', 2)});
    f.Grids.push_back(g);
    TPrintControl gc;
    gc.Name = g.Name;
    gc.Kind = TPrintControlKind::Grid;
    // Index into f.Grids, where the grid pushed above is the first.
    gc.Grid = 0;
    gc.Left = 10, gc.Top = 80, gc.Width = 600, gc.Height = 300;
    gc.X = 10, gc.Y = 230;
    gc.ParentName = QStringLiteral("Panel1");
    gc.ParentKey = 1;
    f.Controls.push_back(gc);
    return f;
}

// A server that knows one company and one partner.
class FakePrintServer : public TPrintServer {
public:
    int goodsCalls = 0;
    int partnerResult = 0;
    TPrintTable goods;
    int PrintQueryBasicInfo(const QString&, TPrintTable& rows) override
    {
        ++goodsCalls;
        rows = goods;
        return goods.RecordCount() ? 0 : -2;
    }
    int QuerySingleBasicInfo(const QString& kind, const QString& id, TPrintTable& rows) override
    {
        // A negative result returns before `rows` is touched.
        if (partnerResult < 0)
            return partnerResult;
        // The values below go in by column number, 0 to 3, so `rows` has to arrive without fields.
        rows.AddField(QStringLiteral("CodeName"), TPrintFieldType::Text, 100);
        rows.AddField(QStringLiteral("LongName"), TPrintFieldType::Text, 200);
        rows.AddField(QStringLiteral("ReceiveSumTo"), TPrintFieldType::Float);
        rows.AddField(QStringLiteral("PayableSumTo"), TPrintFieldType::Float);
        const int r = rows.AppendRecord();
        rows.SetValue(r, 0, kind + id);
        rows.SetValue(r, 1, kind == QLatin1String("B") ? QStringLiteral("华南汽配商行有限公司")
                                                       : QStringLiteral("张三"));
        rows.SetValue(r, 2, 500.0);
        if (payable)
            rows.SetValue(r, 3, 200.0);
        return 0;
    }
    bool GetSystemValue(const QString& name, QString& value) override
    {
        // A refusal leaves its reason in `pending`, while an unknown name further down returns
        // false without one. A second refusal replaces the first.
        if (!refuseWith.isEmpty()) {
            pending = QStringLiteral("GetSystemValue5000：") + refuseWith;
            return false;
        }
        if (name == QLatin1String("CO_LongName"))
            value = QStringLiteral("易车宝汽车服务有限公司");
        else if (name == QLatin1String("CO_Telephone"))
            value = QStringLiteral("020-12345678");
        else
            return false;
        return true;
    }
    // Handing the text over also clears it, so the same refusal is not reported twice.
    QString TakeRefusals() override { return std::exchange(pending, QString()); }
    bool payable = true;
    QString refuseWith;  // the system values are refused with this reason
    QString pending;
};
