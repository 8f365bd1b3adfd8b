#pragma once
// Text receipts for POS printers without a page driver: a GBK template of header ("#H"), detail
// ("#D") and footer ("#F") lines whose ";"-separated segments keep their widths, filled from the
// caller's variables and detail rows and printed on a worker thread to a port or file, or line
// by line as raw jobs to a CUPS queue.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <atomic>

class TClientDataSet;

class TPosPrinter {
public:
    TPosPrinter();
    // Closes (does not free) the detail dataset.
    ~TPosPrinter();
    TPosPrinter(const TPosPrinter&) = delete;
    TPosPrinter& operator=(const TPosPrinter&) = delete;

    TClientDataSet* DataSet = nullptr;
    // "placeholder;value" (header and footer) and "placeholder;field name" (detail) entries.
    QStringList HeaderVariables, DetailVariables;
    QString TemplateFile;
    QString PrinterPort;
    bool RawMode = false;
    int Copies = 1;

    void SetDataSet(TClientDataSet* dataSet) { DataSet = dataSet; }
    void SetTemplateFile(const QString& path) { TemplateFile = path; }
    void SetPrinterPort(const QString& name) { PrinterPort = name; }

    // Loads, fills and starts the job; returns at once. An empty file name takes TemplateFile.
    void PrintReceipt(const QString& templateFile = {});
    // The lines a job would print (all copies); false with the message shown when the detail
    // rows or the template are missing.
    bool BuildReceipt(const QString& templateFile, QStringList& lines);
    static QString FormatDecimal(int decimals, double value);
    // Opens the template with the desktop's program for text files.
    void EditTemplate(const QString& templateFile = {});
    static QString LocalPath();

    // Widths are counted in the printer's bytes (GBK), as the template's columns are.
    static QString FullString(const QString& text, const QString& fill, int width);
    static QString StringReplace(const QString& text, const QString& oldText, const QString& newText);
    static QStringList SplitString(const QString& text, const QString& separator);
    // One template body filled with "placeholder;value" entries.
    static QString FillBody(const QString& body, const QStringList& variables);

    QStringList HeaderLines, DetailLines, FooterLines, TemplateLines, OutputLines;

private:
    bool LoadTemplate(const QString& path);
};

class TPrintThread : public QThread {
    Q_OBJECT
public:
    // Deletes itself when the job ends.
    TPrintThread(QStringList lines, bool createSuspended, bool rawMode, QString printerPort);
    ~TPrintThread() override;

    // The bytes the port mode writes for the lines (control lines turned into their commands,
    // every line ending in CR LF).
    static QByteArray PortBytes(const QStringList& lines);
    // The raw job of one line (LF only).
    static QByteArray RawLineBytes(const QString& line);
    // Jobs not finished yet, for the program's end and for tests.
    static int RunningJobs();

protected:
    void run() override;

private:
    bool printToPort();
    QStringList m_lines;
    bool m_rawMode;
    QString m_printerPort;
    static std::atomic<int> s_running;
};

// Powers the workstation off at once; a message tells why it cannot.
void ShutdownWindows();
