// The online client of the editor's tests attached to the fake service as
// an editor: editing on, the client's own messages and login dialog quiet.
#pragma once

#include "online_test_util.h"

namespace edtest {

class EditorServiceTest : public onlinetest::ServiceTest {
 protected:
  void AttachEditor() {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_editor"));
    Ini("FUNC", "EDIT", "1");
    krlayer::OnlineHost& h = krlayer::Host();
    h.message = [](int, int, int) {};
    h.message_arg = [](int, int, int, const char*) {};
    h.message_text = [](const char*, int) {};
    h.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
  }
};

}  // namespace edtest
