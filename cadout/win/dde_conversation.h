// One DDE conversation of a client with a running CAD, opened for one insert
// command and released before the caller returns; shared by krcad and krout.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <string>

namespace krcad {

class DdeConversation {
 public:
  DdeConversation() = default;
  ~DdeConversation() { Release(); }
  DdeConversation(const DdeConversation&) = delete;
  DdeConversation& operator=(const DdeConversation&) = delete;

  // Initialises DDEML as a client only; false when that fails.
  bool Initialize();
  // Connects to the service and topic, both of which must be non-blank
  // (blank names would connect to any server). True when the conversation
  // is open.
  bool Connect(const char* service, const char* topic);
  bool open() const { return conversation_ != nullptr; }
  // Executes the command bytes (their NUL included) asynchronously, without
  // waiting for the CAD. False only when the transaction failed with a DDE
  // error.
  bool Execute(const std::string& bytes);
  // Frees the service and topic names, disconnects and uninitialises, each
  // only when set.
  void Release();

 private:
  DWORD instance_ = 0;
  HSZ service_ = nullptr;
  HSZ topic_ = nullptr;
  HCONV conversation_ = nullptr;
};

// The DDE error box: resource text 214 followed by the service and topic
// names, caption text 10, error icon; nothing when text 214 cannot be loaded.
void ShowDDEError(HWND owner, const char* service, const char* topic);

}  // namespace krcad
