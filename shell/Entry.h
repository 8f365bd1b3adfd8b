#pragma once
// The program entry: edition values, the command line, the splash, the data module and the
// auto-repair main window, then the message loop.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QApplication;
class QLabel;

struct TCommandLine {
    QString firstParam; // passed on at a restart only
    QChar mode = 'w';
    QChar cloud = 'H';
};
// Parameters after the program name, each led by a dash.
TCommandLine ParseCommandLine(const QStringList& params);
// The first parameter's value as the entry kept it.
QString GetFirstParamValue();

// Branding, edition code and version, product title and the command line. False ends the
// program before anything is shown.
bool PrepareProgram(const QStringList& params);
// The whole entry on a running application: returns the message loop's exit code.
int RunProgram(QApplication& app);

// The splash shown while the data module and the main window are created.
class TfrmLoginFace : public QWidget {
    Q_OBJECT
public:
    TfrmLoginFace();
    QLabel* Image1;
    QLabel* lblVersion;
};
