/*
 * Builds Certificate values from an OpenSSL certificate or from DER bytes. FromDer parses the
 * bytes and hands the result to FromX509. FromX509 re-encodes the DER, fills the subject, issuer
 * and validity texts through NameText and TimeText, and fingerprints the stored DER. A null or
 * unencodable certificate gives an Empty value.
 */
#include "tls/Certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <ctime>

namespace sitekeep::tls {

namespace {

std::string NameText(const X509_NAME* name)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    // One line, RFC 2253 order turned round to read as people write it, UTF-8 kept as it is.
    X509_NAME_print_ex(bio, name, 0, (XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) | ASN1_STRFLGS_UTF8_CONVERT);
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer, so the text is copied into a string before
    // BIO_free.
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(size > 0 ? size : 0));
    BIO_free(bio);
    return text;
}

std::string TimeText(const ASN1_TIME* time)
{
    std::tm tm{};
    // An absent or unparsable time gives an empty text, not a made-up date.
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return {};
    // "2026-12-13 04:20:00 UTC" is 23 characters plus NUL, so 32 bytes fits any four-digit year.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

} // namespace

std::string Sha256Fingerprint(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Each byte gives two digits, high nibble first: bytes 0xAB, 0x0C give "AB:0C". SHA-256's 32
    // bytes give 95 characters.
    for (unsigned int i = 0; i < size; ++i) {
        if (i > 0)
            text += ':';
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

Certificate Certificate::FromX509(const x509_st* cert)
{
    Certificate c;
    if (!cert)
        return c;
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    // A non-positive size means encoding failed, and c is returned still Empty.
    if (size <= 0)
        return c;
    c.der.assign(reinterpret_cast<const char*>(der), static_cast<size_t>(size));
    // The buffer came from OpenSSL, so it is released with OPENSSL_free once copied.
    OPENSSL_free(der);
    c.subject = NameText(X509_get_subject_name(cert));
    c.issuer = NameText(X509_get_issuer_name(cert));
    c.notBefore = TimeText(X509_get0_notBefore(cert));
    c.notAfter = TimeText(X509_get0_notAfter(cert));
    // The fingerprint covers the stored DER, so it equals Sha256Fingerprint of the same bytes when
    // they are kept in the trust store.
    c.fingerprint = Sha256Fingerprint(c.der);
    return c;
}

Certificate Certificate::FromDer(const std::string& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (!cert)
        return {};
    Certificate c = FromX509(cert);
    // FromX509 has copied out all it needs, so the parsed certificate is freed here.
    X509_free(cert);
    return c;
}

} // namespace sitekeep::tls
