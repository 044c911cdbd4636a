// The HTTPS servers of the certificate tests (testing/tls_test_server.py,
// started by the ctest fixture "tls_service"): their ports and request logs,
// and their certificates, trusted for the life of an object.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>

namespace krtest {

// The folder of the servers (KR_BUILD_DIR/tls-service), "" outside ctest.
std::string TlsServerFolder();
// "https://127.0.0.1:<port>" of the named server ("http://" for "plain"), ""
// when it is not running.
std::string TlsServerBase(const char* name);
// The request lines that reached the named server so far.
std::string TlsServerLog(const char* name);

// Adds the self-signed certificates of the "trusted", "expired" and
// "wrongname" servers to the machine's root store, so that each of
// them has no fault but its own, and takes them away again when destroyed.
// (A certificate trusted as a root needs no revocation check.)
class TrustedTestCertificates {
 public:
  TrustedTestCertificates();
  ~TrustedTestCertificates();
  TrustedTestCertificates(const TrustedTestCertificates&) = delete;
  TrustedTestCertificates& operator=(const TrustedTestCertificates&) = delete;
  bool ok() const { return count_ == 3; }

 private:
  HCERTSTORE store_ = nullptr;
  PCCERT_CONTEXT added_[3] = {};
  int count_ = 0;
};

}  // namespace krtest
