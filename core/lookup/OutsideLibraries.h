#pragma once
// Entry points to things outside the client: the desktop calculator, the drug-supervision code
// service library, the barcode payment library and the matching of goods against the published
// medical-insurance drug database on the server. Each vendor library sits behind a driver
// interface: the real one loads a shared library with the vendor's exported functions (path in
// the client ini, section "Library"; the value "simulated" picks the simulated device), the
// simulated one serves tests and demonstrations. None of these raises to its caller.
#include <QtCore/QString>
#include <functional>
#include <memory>

namespace ycb {

// Starts the first desktop calculator found on the PATH, or brings the one it started to the
// front while it runs; says which calculators it looks for when none is installed. `launch`
// replaces the starter (tests): it returns the started process ID, or 0 when nothing could be
// started.
void RunCalculator();
using TCalculatorLauncher = std::function<qint64()>;
void SetCalculatorLauncher(TCalculatorLauncher launch);

class TSuperviseLibrary {
public:
    virtual ~TSuperviseLibrary() = default;
    virtual bool Load() = 0;
    virtual void InitServer(const QString& host, int port) = 0;
    // 0 on success; the reply (at most `size` bytes) in `reply`.
    virtual int Command(const QString& command, const QString& data, QString& reply, int size) = 0;
    virtual QString LastError(int size) = 0;
};

class TBarcodePayLibrary {
public:
    virtual ~TBarcodePayLibrary() = default;
    virtual bool Load() = 0;
    virtual QString CodeBarPay(const QString& payCode, const QString& extra, qint64 cents, int flag) = 0;
    virtual int CancelPay(const QString& payNumber, qint64 cents) = 0;
    virtual void Unload() = 0;
};

// The simulated devices: the supervision service answers "OK:" + command, or fails for the
// command "FAIL"; the payment answers a payment number "W" + 18 digits for any code but one
// starting with "0" (refused), and refunds every number it handed out.
std::unique_ptr<TSuperviseLibrary> CreateSimulatedSuperviseLibrary();
std::unique_ptr<TBarcodePayLibrary> CreateSimulatedBarcodePayLibrary();
// Installs the driver (null: the configured one again).
void SetSuperviseLibrary(std::unique_ptr<TSuperviseLibrary> library);
void SetBarcodePayLibrary(std::unique_ptr<TBarcodePayLibrary> library);

// Loads the supervision library once; false when it cannot be loaded.
bool LoadSuperviseLibrary();
// A command to the supervision bureau (parameters "SpuerviseBureauIP"/"SpuerviseBureauPort");
// a failure sets the reply to "失败:" and the library's error text.
bool CallSuperviseBureau(const QString& command, const QString& data, int bufferSize, QString& reply);

// Pays by the customer's payment code; true with the payment number, after the message.
bool PayByBarCode(const QString& payCode, QString& payNumber, double amount);
bool RefundBarCodePay(const QString& payNumber, double amount);

// A connection test of a SQL Server database (settings dialogs): mode 1 Windows authentication,
// else a SQL login. The connector opens the connection (5 seconds at most) or fills the error;
// without an installed connector no SQL Server client is available and the test fails with a
// message saying so.
struct TSqlServerLogin {
    int Mode = 0;
    QString Server, Database, UserName, Password;
};
using TSqlServerConnector = std::function<bool(const TSqlServerLogin& login, QString& error)>;
void SetSqlServerConnector(TSqlServerConnector connector);
bool TestSqlServerConnection(int mode, const QString& server, const QString& database, const QString& userName,
                             const QString& password, QString& error);

// Updates the goods' insurance codes from the published drug database after the operator agrees;
// true when the matching ran.
bool MatchInsuranceDrugCodes();

} // namespace ycb
