#pragma once
// The desktop identity-card reader: the holder's identity number, name, sex and birth date
// read from a resident identity card or a foreigner's permanent residence card through the
// reader maker's library. This platform has no such library: the reader is the simulated one
// when the client ini says so (section "Library", "sdtapi" = "simulated"), or what
// SetIdentityLibraryLoader installs.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>

namespace ycb::members {

struct TIdentityRecord {
    QString identityNumber; // 18 characters, a permanence card's 15
    QString name;           // a permanence card's English name, cut to 30
    QString sex;            // "男" or "女"
    QString birthDate;      // "yyyy-mm-dd"
};

// The reader library's five calls; each opens and closes the port itself. Results as the
// library gives them: 144 success, 159 a card found, 33 no fingerprint data.
class TIdentityCardLibrary {
public:
    virtual ~TIdentityCardLibrary() = default;
    virtual int GetSAMIDToStr(int port) = 0;
    virtual int StartFindIDCard(int port) = 0;
    virtual int SelectIDCard(int port) = 0;
    // The 256 bytes of UTF-16 text of the card into `text`.
    virtual int ReadBaseFPMsg(int port, QByteArray& text) = 0;
    virtual int ReadBaseMsg(int port, QByteArray& text) = 0;
};

using TIdentityLibraryLoader = std::function<std::unique_ptr<TIdentityCardLibrary>()>;
// Installs the loader of the library (empty: the ini's choice).
void SetIdentityLibraryLoader(TIdentityLibraryLoader loader);

// The simulated reader: whether it is attached, the card that lies on it.
struct TSimulatedIdentityReader {
    bool attached = true;
    bool cardPresent = true;
    bool fingerprint = true; // false: the full read answers 33 and the plain read is used
    QByteArray text;         // the card's 256 bytes
};
TSimulatedIdentityReader& SimulatedIdentityReader();
// The 256 bytes of a card as the reader gives them (tests and the simulated reader).
QByteArray IdentityCardText(const QString& name, const QString& sexCode, const QString& birthDigits, const QString& number,
                            bool permanence);

// Decodes the card's text into the record.
void DecodeIdentityText(const QByteArray& text, TIdentityRecord& record);
// Reads the card on the reader at `port` (1001, the first USB port); a failing step shows its
// message and answers false, leaving the record as it was.
bool ReadIdentityCard(int port, TIdentityRecord& record);

} // namespace ycb::members
