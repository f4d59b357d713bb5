/*
 * Builds a throwaway PKI in memory with OpenSSL: the constructor makes a self-signed CA and keeps
 * it only as PEM text, and Issue parses that PEM again on each call to sign a new P-256 server
 * certificate. Make does all certificate assembly, choosing CA or server extensions and the
 * signer, and Identity turns a certificate and key into PEM and DER.
 */
#include "support/TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <memory>
#include <stdexcept>

namespace sitekeep::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Copies the memory BIO's contents out and frees the BIO, so the caller hands over ownership of
// bio.
std::string BioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(size));
    BIO_free(bio);
    return text;
}

// Each BIO is consumed by BioText; i2d_X509 allocates der itself because der starts null, hence
// OPENSSL_free.
TlsIdentity Identity(X509* cert, EVP_PKEY* key)
{
    TlsIdentity identity;
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, cert);
    identity.certificatePem = BioText(out);
    out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    identity.keyPem = BioText(out);
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    identity.der.assign(reinterpret_cast<const char*>(der), static_cast<size_t>(size));
    OPENSSL_free(der);
    return identity;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names the issuer and subject certificates for extensions that need them; a
    // self-signed certificate passes itself as issuer.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!extension)
        throw std::runtime_error("TestCa: bad extension " + value);
    // X509_add_ext stores a copy, so the local extension is freed here.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for commonName with key, signed by issuerKey (as issuer; itself when null).
Cert Make(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool authority)
{
    Cert cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the 64-bit random serial positive as a DER INTEGER.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Valid from an hour ago to a day ahead, so small clock differences do not reject it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Sitekeep tests"), -1,
                               -1, 0);
    // With no issuer, the subject name doubles as the issuer name, which makes the certificate
    // self-signed.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509_set_pubkey(cert.get(), key);
    X509* signer = issuer ? issuer : cert.get();
    if (authority) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        unsigned char address[16];
        // A name that parses as IPv4 or IPv6 gets an IP subjectAltName, otherwise a DNS one;
        // address only receives the unused parse result.
        const bool ip = ::inet_pton(AF_INET, commonName.c_str(), address) == 1 ||
                        ::inet_pton(AF_INET6, commonName.c_str(), address) == 1;
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, (ip ? "IP:" : "DNS:") + commonName);
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    // A zero return means signing failed; throwing releases cert through its deleter.
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        throw std::runtime_error("TestCa: cannot sign");
    return cert;
}

Key NewKey()
{
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("TestCa: no key");
    return key;
}

Cert ReadCert(const std::string& pem)
{
    // The BIO reads pem's buffer in place, and a parse failure yields a null pointer.
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    Cert cert(PEM_read_bio_X509(in, nullptr, nullptr, nullptr), X509_free);
    BIO_free(in);
    return cert;
}

Key ReadKey(const std::string& pem)
{
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    Key key(PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr), EVP_PKEY_free);
    BIO_free(in);
    return key;
}

} // namespace

TestCa::TestCa()
{
    Key key = NewKey();
    Cert cert = Make("Sitekeep test CA", key.get(), nullptr, nullptr, true);
    m_ca = Identity(cert.get(), key.get());
}

// Each call parses the CA from PEM and makes a new key, so every issued certificate has its own
// key and random serial.
TlsIdentity TestCa::Issue(const std::string& name) const
{
    Cert ca = ReadCert(m_ca.certificatePem);
    Key caKey = ReadKey(m_ca.keyPem);
    Key key = NewKey();
    Cert cert = Make(name, key.get(), ca.get(), caKey.get(), false);
    return Identity(cert.get(), key.get());
}

// Needs no CA: uses the server extensions, with the certificate as its own issuer and signer.
TlsIdentity TestCa::SelfSigned(const std::string& name)
{
    Key key = NewKey();
    Cert cert = Make(name, key.get(), nullptr, nullptr, false);
    return Identity(cert.get(), key.get());
}

} // namespace sitekeep::test
