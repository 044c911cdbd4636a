// The HTTPS servers of the certificate tests (see kr_tls_servers.h).
#include "kr_tls_servers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace krtest {

namespace {

// Reads the file as raw bytes. A missing or unreadable file gives "", because nothing reaches the
// stream.
std::string SlurpTlsFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

std::string TlsServerFolder() {
  // With KR_BUILD_DIR unset this returns "", so every path built on it becomes a root-relative
  // name such as "/ports", which is normally absent.
  const char* build = std::getenv("KR_BUILD_DIR");
  return build ? std::string(build) + "/tls-service" : std::string();
}

std::string TlsServerBase(const char* name) {
  std::istringstream ports(SlurpTlsFile(TlsServerFolder() + "/ports"));
  const std::string key = std::string(name) + "=";
  for (std::string line; std::getline(ports, line);)
    if (line.compare(0, key.size(), key) == 0)
      return (std::string(name) == "plain" ? "http://127.0.0.1:" : "https://127.0.0.1:") +
             line.substr(key.size());
  // No ports file, or no line for the name.
  return "";
}

std::string TlsServerLog(const char* name) {
  return SlurpTlsFile(TlsServerFolder() + "/" + name + ".log");
}

TrustedTestCertificates::TrustedTestCertificates() {
  store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
  if (!store_) return;
  for (const char* name : {"trusted", "expired", "wrongname"}) {
    const std::string der = SlurpTlsFile(TlsServerFolder() + "/" + name + ".der");
    // The first missing or rejected certificate ends the loop before the commit below, leaving
    // count_ under 3 so that ok() is false. The contexts added so far are still deleted by the
    // destructor.
    if (der.empty() ||
        !CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING,
                                          reinterpret_cast<const BYTE*>(der.data()),
                                          static_cast<DWORD>(der.size()),
                                          CERT_STORE_ADD_REPLACE_EXISTING, &added_[count_]))
      return;
    // count_ is the number of contexts in added_ that the destructor must delete.
    ++count_;
  }
  // The store keeps its changes in memory until they are committed; the
  // chain engine reads the registry.
  CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
}

TrustedTestCertificates::~TrustedTestCertificates() {
  // Deleting frees each context.
  for (int i = 0; i < count_; ++i) CertDeleteCertificateFromStore(added_[i]);
  // The store is closed only after its certificates have been deleted from it.
  if (store_) CertCloseStore(store_, 0);
}

}  // namespace krtest
