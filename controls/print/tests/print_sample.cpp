// Writes the preview of a sample sales bill (eight rows, generated layout) to a PDF for a person
// to look at: `scripts/build --target print_sample && build/controls/print/tests/print_sample out.pdf`.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "controls/print/ReportRender.h"
#include "PrintTestSupport.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_sample OUT.pdf\n");
        return 2;
    }
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    TempHome home;
    bool written = false;
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) { written = RenderReportToPdf(r, out); });
    TPrintIDInfo info;
    info.PartnerID = QStringLiteral("00001");
    info.OperatorName = QStringLiteral("李会计");
    PrintFormData(billForm(8), paPreview, 1, fmBill, tmStandard, nullptr, info, {});
    SetReportOutputHook(previous);
    if (!written) {
        std::fprintf(stderr, "print_sample: no page was written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
