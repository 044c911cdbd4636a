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
    StartQuietClient();
  }
};

}  // namespace edtest
