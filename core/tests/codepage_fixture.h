// Sets the multibyte code page for one test and puts the old one back.
#pragma once

#include "bxrstr.h"
#include "kr_port.h"

class CodePage {
 public:
  explicit CodePage(int cp) : saved_(kr_get_mbcp()) { bxrbase_setmbcp(cp); }
  ~CodePage() { bxrbase_setmbcp(saved_); }
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

 private:
  int saved_;
};

// Double-byte characters whose trail byte is 0x5C, the backslash.
#define CP932_HYO "\x95\x5C"   // 表 in code page 932
#define CP932_SO "\x83\x5C"    // ソ in code page 932
#define CP936_CHENG "\xD5\x5C" // 誠 in code page 936; in 932 a half-width kana and '\'
