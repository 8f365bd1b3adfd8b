#pragma once
// Cloud object storage behind one interface: the client of the OSS REST protocol (requests
// signed with HMAC-SHA1 of the access key secret) and the factory the picture functions use, so
// that tests put a local fake in its place. Keys and secrets are settings, never program text.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>
#include <memory>

struct TOssSettings {
    QString Endpoint;        // the regional endpoint host, e.g. "oss-cn-hangzhou.aliyuncs.com"
    QString Bucket;
    QString AccessKeyId;
    QString AccessKeySecret;
    // Complete when every value is set; an incomplete setting makes no request.
    bool IsComplete() const;
    // "http://" + bucket + "." + endpoint + "/": the start of every public address.
    QString PublicBase() const;
};

class TObjectStorage {
public:
    virtual ~TObjectStorage() = default;
    virtual bool PutObject(const QString& key, const QByteArray& data, const QString& contentType) = 0;
    virtual bool DeleteObject(const QString& key) = 0;
};

// The OSS client. `server` replaces the bucket's own address (a loopback fake in tests); the
// Host header and the signature still name the bucket.
class TOssClient : public TObjectStorage {
public:
    explicit TOssClient(TOssSettings settings, QUrl server = {});
    bool PutObject(const QString& key, const QByteArray& data, const QString& contentType) override;
    bool DeleteObject(const QString& key) override;
    // Milliseconds a request may take.
    int TimeoutMs = 30000;

    // The Authorization header value of a request (exposed for its known-answer test).
    static QByteArray Authorization(const TOssSettings& s, const QByteArray& verb, const QByteArray& contentMd5,
                                    const QByteArray& contentType, const QByteArray& date, const QString& key);

private:
    bool send(const QByteArray& verb, const QString& key, const QByteArray& data, const QString& contentType);
    TOssSettings m_settings;
    QUrl m_server;
};

using TObjectStorageFactory = std::function<std::unique_ptr<TObjectStorage>(const TOssSettings&)>;
// Installs the factory (empty restores the OSS client) and returns the one it replaces.
TObjectStorageFactory SetObjectStorageFactory(TObjectStorageFactory factory);

// A stored picture value that is the address of a cloud picture rather than its bytes.
bool IsPictureAddress(const QByteArray& stored);
// The bytes at a cloud picture's address; empty when they cannot be fetched within 15 s.
QByteArray FetchPictureAddress(const QString& address);
// A client for the settings from the installed factory.
std::unique_ptr<TObjectStorage> CreateObjectStorage(const TOssSettings& settings);
