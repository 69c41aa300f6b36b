/*
 * Builds a throwaway TLS identity in a fresh temporary folder: an elliptic-curve key and a
 * self-signed X.509 v3 certificate for the loopback address, each written as a PEM file. The
 * deleters let unique_ptr free every OpenSSL object and FILE on any path. require turns each
 * failed OpenSSL step into an exception that names the step. If a step throws after the folder
 * exists, the folder is removed before rethrowing; otherwise the destructor removes it with
 * everything inside.
 */
#include "platform/http/tests/support/TestCertificate.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform::http::testing {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const noexcept { X509_free(certificate); }
};
struct ExtensionDeleter {
    void operator()(X509_EXTENSION* extension) const noexcept { X509_EXTENSION_free(extension); }
};
struct FileCloser {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};

// Every failure carries the same prefix plus the name of the step, e.g. "cannot make the test
// certificate: the signature".
void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("cannot make the test certificate: ") + what);
    }
}

// Callers use the returned pointer as a temporary, so the file is closed, and its data flushed, at
// the end of the statement that wrote it.
std::unique_ptr<FILE, FileCloser> create(const std::filesystem::path& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
    require(file != nullptr, "a file cannot be created");
    return file;
}

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const std::unique_ptr<X509_EXTENSION, ExtensionDeleter> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "an extension");
}

} // namespace

TestCertificate::TestCertificate() {
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a mutable string
    // that is read back afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-tls-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    m_folder = pattern;
    m_certificate = m_folder / "certificate.pem";
    m_key = m_folder / "key.pem";
    try {
        const std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
        require(key != nullptr, "the key");
        const std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
        require(certificate != nullptr, "the certificate");
        X509* x = certificate.get();
        // Version value 2 means X.509 v3, which the extensions added below require.
        require(X509_set_version(x, 2) == 1, "the version");
        require(ASN1_INTEGER_set(X509_get_serialNumber(x), 1) == 1, "the serial number");
        // Validity runs from 60 seconds before now to 24 * 3600 = 86400 seconds after now.
        require(X509_gmtime_adj(X509_getm_notBefore(x), -60) != nullptr, "the start");
        require(X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600) != nullptr, "the end");
        require(X509_set_pubkey(x, key.get()) == 1, "the public key");
        X509_NAME* name = X509_get_subject_name(x);
        require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                           reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                           0) == 1,
                "the name");
        // Issuer name equals subject name, and the signature below uses the certificate's own key,
        // so it verifies against itself.
        require(X509_set_issuer_name(x, name) == 1, "the issuer");
        addExtension(x, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, NID_subject_alt_name, "IP:127.0.0.1");
        require(X509_sign(x, key.get(), EVP_sha256()) > 0, "the signature");

        require(PEM_write_PrivateKey(create(m_key).get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
                    1,
                "the key file");
        require(PEM_write_X509(create(m_certificate).get(), x) == 1, "the certificate file");
    } catch (...) {
        // remove_all takes an error_code here so that cleanup cannot throw over the exception
        // being rethrown.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        throw;
    }
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace platform::http::testing
