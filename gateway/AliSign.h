#pragma once
// RSA signatures (PKCS #1 v1.5 over SHA-256) with an unencrypted PEM private key, for the
// Alipay requests. The key is read for every signature and never kept.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace ycb::pay {

// The raw signature of `data` (as many bytes as the key's modulus). Empty without an error when
// the key file does not exist; empty with `error` set when the key cannot be read (an encrypted
// key is refused, never prompted for) or the signing fails.
QByteArray RsaSha256Sign(const QByteArray& data, const QString& keyFile, QString* error);
// The same with the PEM text itself; an empty text counts as no key (empty, no error).
QByteArray RsaSha256SignPem(const QByteArray& data, const QByteArray& pem, QString* error);

// True when `signature` is the RSA-SHA256 signature of `data` under the PEM public key (or
// certificate-free "PUBLIC KEY" block) `pemPublic`; false for an unreadable key.
bool RsaSha256VerifyPem(const QByteArray& data, const QByteArray& signature, const QByteArray& pemPublic);

// The text of the oldest error in OpenSSL's queue of this thread (consumed); empty when none.
QString GetOpenSslErrorText();

} // namespace ycb::pay
