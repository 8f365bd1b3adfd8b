/*
 * Signs and verifies byte arrays with SHA-256 digests through OpenSSL's EVP interface. Signing
 * from a file only reads the key and passes its text on to the PEM variant, which does the work.
 * Each OpenSSL object sits in a unique_ptr with its own deleter, so every early return frees it.
 * The error queue belongs to the thread, so failures empty it to keep old errors out of later
 * messages.
 */
#include "gateway/AliSign.h"

#include <QtCore/QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace ycb::pay {

namespace {

// No pass phrase is ever supplied: an encrypted key fails instead of prompting.
int PemPasswordCallback(char*, int, int, void*)
{
    // The result is the length of the pass phrase. With a null callback OpenSSL would use its own,
    // which asks on the terminal.
    return 0;
}

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

} // namespace

QString GetOpenSslErrorText()
{
    const unsigned long code = ERR_get_error();
    if (!code)
        return {};
    char buf[256];
    // Cuts a longer message to fit and always terminates it.
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

QByteArray RsaSha256Sign(const QByteArray& data, const QString& keyFile, QString* error)
{
    if (error)
        error->clear();
    if (!QFile::exists(keyFile))
        return {};
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Unable to read private key. ") + f.errorString();
        return {};
    }
    const QByteArray pem = f.readAll();
    // An empty file has to be caught here as an error, because RsaSha256SignPem takes empty text
    // for "no key" and reports nothing.
    if (pem.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unable to read private key. ");
        return {};
    }
    return RsaSha256SignPem(data, pem, error);
}

QByteArray RsaSha256SignPem(const QByteArray& data, const QByteArray& pem, QString* error)
{
    if (error)
        error->clear();
    if (pem.isEmpty())
        return {};
    // The callers build the text, OpenSSL's oldest error included, before this runs, so clearing
    // the rest of the queue loses nothing they report.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        ERR_clear_error();
        return QByteArray();
    };
    // The BIO reads the caller's bytes in place without copying, so `pem` must outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return fail(QStringLiteral("Unable to read private key. ") + GetOpenSslErrorText());
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPasswordCallback, nullptr));
    if (!key)
        return fail(QStringLiteral("Unable to read private key. ") + GetOpenSslErrorText());

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    // The final call with a null buffer only asks for the largest possible size; the signature
    // itself is made by the second call below.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSignUpdate(ctx.get(), data.constData(), size_t(data.size())) != 1
        || EVP_DigestSignFinal(ctx.get(), nullptr, &size) != 1)
        return fail(QStringLiteral("Unable to sign. ") + GetOpenSslErrorText());
    QByteArray sig(qsizetype(size), Qt::Uninitialized);
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size) != 1)
        return fail(QStringLiteral("Unable to sign. ") + GetOpenSslErrorText());
    // The second call sets the actual length, which may be below the size first reported.
    sig.resize(qsizetype(size));
    return sig;
}

bool RsaSha256VerifyPem(const QByteArray& data, const QByteArray& signature, const QByteArray& pemPublic)
{
    if (pemPublic.isEmpty() || signature.isEmpty())
        return false;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pemPublic.constData(), int(pemPublic.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, PemPasswordCallback, nullptr)
                                               : nullptr);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // A null key or context ends the chain before OpenSSL sees it, so an unreadable key simply
    // gives false.
    const bool ok = key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
            == 1;
    // A rejected signature or key can leave errors queued, which the next GetOpenSslErrorText
    // would otherwise report.
    ERR_clear_error();
    return ok;
}

} // namespace ycb::pay
