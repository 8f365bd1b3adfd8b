#pragma once
// The totals line of a window's print: the print run through `print` with the report's output
// caught instead of made, and the texts of the line whose caption reads "合　计", the caption
// left out (empty when the print had no such line).
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"

#include <QtCore/QStringList>

#include <functional>

namespace testsupport {

inline QStringList PrintedTotalsLine(const std::function<void()>& print)
{
    const QString caption = QString::fromUtf8("合　计");
    QStringList printed;
    TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        for (const TReportLine& line : r.Layout().Lines) {
            QStringList texts;
            bool totals = false;
            for (const TReportCell& c : line.Cells) {
                const QString v = EvaluateCellText(r, c.Text, 1, 1);
                totals = totals || v == caption;
                if (!v.isEmpty() && v != caption)
                    texts << v;
            }
            if (totals)
                printed = texts;
        }
    });
    print();
    SetReportOutputHook(previous);
    return printed;
}

} // namespace testsupport
