#pragma once
// The documents a partner holds: business licence, operating or production permit, the
// supplier's authorisation letter with the goods it covers, and the contract. Each dialog loads
// and saves one document of the partner; afterwards it hands back the number and validity date
// ("YYYY-MM-DD") it showed.
#include <QtCore/QString>
#include <functional>

class QLabel;

void EditBusinessLicense(const QString& selfId, QString& number, QString& validDate);
// kind 0 operating permit, 1 production permit.
void EditApprobateLicense(int kind, const QString& selfId, QString& number, QString& validDate);
void EditAuthorizeLicense(const QString& selfId, QString& number, QString& validDate);
void EditContractNoteBook(const QString& selfId, QString& number, QString& validDate);

// The picture viewer of the documents' pictures (the picture area installs it): shows the
// label's picture and, when not read-only, may replace or clear it. Without it a click does nothing.
using TDocumentPictureViewer = std::function<bool(QLabel& image, bool readOnly)>;
void SetDocumentPictureViewer(TDocumentPictureViewer viewer);
